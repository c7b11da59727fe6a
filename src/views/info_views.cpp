/*
 * Builds the read-only information lists for one company and one machine from the index and state
 * in ctx. Each row comes from infoRow. companyInfo adds the company's figures, then its current
 * accounts, and lists its share holdings only while law setting 14 is 1. machineInfo adds the
 * machine record, a repair row from repairCost, and one row for each goods in the machine's goods
 * bit masks.
 */
#include "views/info_views.hpp"

#include <string>
#include <vector>

#include "state/formatting.hpp"
#include "state/names.hpp"
#include "views/view_sums.hpp"

namespace ovrel::views {

using state::HundredthsText;
using state::MoneyText;

namespace {

Row infoRow(std::string label, std::string value) {
  Row row;
  row.cells = {std::move(label), std::move(value)};
  return row;
}
// The one-cell form is used for headings, blank separators and rows whose single text holds both
// label and value.
Row infoRow(std::string label) {
  Row row;
  row.cells = {std::move(label)};
  return row;
}

}  // namespace

View companyInfo(const ViewContext& ctx, int32_t companyId) {
  const state::Company* c = ctx.index.company(companyId);
  if (c == nullptr) return {};
  View v;
  v.columns = {"Information", ""};
  v.texts = {"Infos zur Firma '" + c->name + "'"};
  auto& rows = v.rows;
  rows.push_back(infoRow("Firma ", c->name));
  if (c->bankruptcy() != 0) rows.push_back(infoRow("Konkurs ", "Verfahren läuft"));
  rows.push_back(infoRow("Konventionalstrafen ", std::to_string(c->penalties())));
  rows.push_back(infoRow("Gewinn ", MoneyText(c->profit())));
  rows.push_back(infoRow("Vermoegen ", MoneyText(c->assets())));
  rows.push_back(infoRow("Eigenkapital ", MoneyText(c->equity())));
  rows.push_back(infoRow("Dividende ", MoneyText(c->dividend())));

  for (const state::CurrentAccount& a : ctx.state().currentAccounts) {
    // An account belongs to the company only when the owner id matches and the owner kind is 1, so
    // a participant of another kind with the same id is skipped.
    if (a.ownerId() != c->id() || a.ownerKind() != 1) continue;
    const std::string bank = ctx.index.participantName(a.bankId(), 2);
    rows.push_back(infoRow("Konto bei " + bank, MoneyText(a.balance())));
    // The rate is widened to 64 bits before the × 10, so the product cannot overflow int32.
    rows.push_back(infoRow(bank, HundredthsText(int64_t{a.interestRate()} * 10) + "%"));
    rows.push_back(infoRow("Limite", MoneyText(a.limit())));
    rows.push_back(infoRow("Überziehungszinsen", HundredthsText(int64_t{a.overdraftRate()} * 10) + "%"));
  }

  if (ctx.state().laws.setting(14) == 1) {
    rows.push_back(infoRow(""));
    rows.push_back(infoRow("Aktien"));
    for (const state::Holding& h : c->shareHoldings) {
      const int32_t count = h.values[state::kHeldCountIndex];
      const state::Stock* stock = detail::issuerStock(ctx, h.values[1], h.values[0]);
      std::string held = std::to_string(count);
      // Without issued shares there is no share to give: the count stands alone.
      if (stock != nullptr) {
        // Share in hundredths of a percent. For example, 250 held of 1000 gives 2,500,000 / 1000 =
        // 2500. When quotient yields nothing, as on a total of 0, the count stands alone.
        if (const auto share = quotient(times(count, 10000), stock->totalShares())) {
          held += " (" + HundredthsText(*share) + "%)";
        }
      }
      rows.push_back(infoRow(stock ? stock->name : "", std::move(held)));
    }
  }
  return v;
}

int64_t repairCost(int32_t condition, int32_t price) {
  // × 1.05 is × 105 / 100; in 128 bits nothing overflows, and the result (at most about 1.05 × 2^62)
  // fits in 64.
  const __int128 scaled = static_cast<__int128>(100 - int64_t{condition}) * price * 105;
  // Integer division truncates toward zero, so adding or subtracting 50 first rounds halves away
  // from zero. Condition 99 and price 7 give 735, then 785 / 100 = 7. Condition 101 gives −735,
  // then −785 / 100 = −7.
  const __int128 rounded = scaled >= 0 ? (scaled + 50) / 100 : (scaled - 50) / 100;
  return static_cast<int64_t>(rounded);
}

View machineInfo(const ViewContext& ctx, int32_t machineId) {
  const state::Machine* m = ctx.index.machine(machineId);
  if (m == nullptr) return {};
  const std::string kindName(state::machineKindName(m->kind()));
  View v;
  v.columns = {"Information", ""};
  v.texts = {"Infos zu Maschine '" + kindName + " - " + std::to_string(m->id()) + "'"};
  auto& rows = v.rows;
  rows.push_back(infoRow("Firma ", ctx.index.participantName(m->ownerId(), m->ownerKind())));
  rows.push_back(infoRow("Art", kindName));
  rows.push_back(infoRow("Kaufpreis", MoneyText(m->price())));
  rows.push_back(infoRow("Alter", std::to_string(m->age())));
  rows.push_back(infoRow("ZeitWert", MoneyText(m->value())));
  rows.push_back(infoRow("Produktionskosten", MoneyText(m->productionCost())));
  rows.push_back(infoRow("ProduktionsMenge", MoneyText(m->productionQuantity())));
  rows.push_back(infoRow("Funktionseinschränkung: " + std::to_string(100 - int64_t{m->condition()})));
  // A machine in full condition (100) gets no repair row.
  if (m->condition() < 100) {
    rows.push_back(infoRow("Reparaturkosten: " + MoneyText(repairCost(m->condition(), m->price()))));
  }

  // Bit i of `possible` stands for goods number i + 1, so a mask of 0b101 lists goods 1 and 3. A
  // goods whose bit is also set in `current` is greyed.
  const auto goodsRows = [&rows](std::string heading, int32_t possible, int32_t current) {
    rows.push_back(infoRow(std::move(heading)));
    for (int bit = 0; bit < 10; ++bit) {
      // The cast to unsigned keeps the shift well defined for a negative mask; only the low ten
      // bits are read.
      if ((static_cast<uint32_t>(possible) >> bit & 1u) == 0) continue;
      Row row = infoRow("", std::string(state::goodsName(bit + 1)));
      row.icon = goodsIcon(bit + 1);
      if ((static_cast<uint32_t>(current) >> bit & 1u) != 0) row.colour = kGrey;
      rows.push_back(std::move(row));
    }
  };
  goodsRows("Mögliche Rohwaren", m->rawGoods(), m->inputGoods());
  goodsRows("Mögliche Fertigwaren", m->finishedGoods(), m->outputGoods());

  rows.push_back(infoRow("Status", std::to_string(m->condition()) + "%"));
  rows.push_back(infoRow("Effizienz", std::to_string(m->efficiency())));
  // Integer division truncates: automation 150 gives 3 − 1 = 2 workers, and 300 gives 0.
  rows.push_back(infoRow("benötigte Arbeiter", std::to_string(3 - int64_t{m->automation()} / 100)));
  rows.push_back(infoRow("Rationalisierung", std::to_string(m->rationalisation())));
  return v;
}

}  // namespace ovrel::views
