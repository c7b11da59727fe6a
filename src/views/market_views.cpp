/*
 * Builds the list views of the market, production, trade, research, trade history and notice
 * panels from the state in ctx. Several of them lay the command lines of the turn being composed
 * over the stored figures. forEachPending parses each line into CommandFields. readMachineLines
 * gathers the production lines into one PendingMachine per machine id plus the crew moves, and
 * productionGoods and machineList prefer these over the machine records. machineMarket shows
 * pending bids, and researchList shows pending investments. Without a turn, every view shows the
 * stored state alone.
 */
#include "views/market_views.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/memory.hpp"
#include "platform/saturating.hpp"
#include "state/formatting.hpp"
#include "state/lookups.hpp"
#include "state/names.hpp"
#include "turn/command_fields.hpp"
#include "turn/machine_set_up_dialog_model.hpp"
#include "turn/order_item.hpp"

namespace ovrel::views {

namespace {

using state::MoneyText;
using turn::CommandFields;

constexpr int32_t kComputerKind = 8;  // the machine kind name and icon of computers

// Compares fields 1 and 2 of a command line; field 0 is not looked at.
bool isCode(const CommandFields& f, std::string_view group, std::string_view code) {
  return f[1] == group && f[2] == code;
}

// Calls fn(fields) for every command line of the turn being composed.
template <typename Fn>
void forEachPending(const ViewContext& ctx, Fn&& fn) {
  // Without a turn being composed there are no pending lines, so callers fall back to the stored
  // values.
  if (ctx.turn == nullptr) return;
  for (const auto& command : ctx.turn->commands) fn(CommandFields(command.text));
}

bool fitsInt32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

using platform::saturatingAdd;

// Gives a kind outside the name table the default icon instead of indexing past the table.
RowIcon kindIcon(int32_t kind) {
  return kind >= 0 && static_cast<size_t>(kind) < state::MachineKindNames.size() ? machineIcon(kind)
                                                                                 : RowIcon{};
}

// Maps a caption to the enum value with the same index. The captions must therefore be in enum
// order; an unknown caption gives nothing.
template <typename Enum, size_t N>
std::optional<Enum> fromCaption(const std::array<std::string_view, N>& captions, std::string_view caption) {
  for (size_t i = 0; i < N; ++i) {
    if (captions[i] == caption) return static_cast<Enum>(i);
  }
  return std::nullopt;
}

// What the turn changes about one machine.
struct PendingMachine {
  bool setUp = false;  // "Pr;ME"
  int64_t input = 0, output = 0;
  // Empty when the set-up line carries no quantity, so the machine's stored production quantity
  // applies.
  std::optional<int64_t> quantity;
  bool logging = false;  // "Pr;MD"
  // forest −1 means no forest is chosen. planned holds the trees × 100, as the machine record
  // keeps them.
  int64_t forest = -1, planned = 0;
  bool produce = false;  // "Pr;Pr"
  bool repair = false;   // "Pr;Mr"
  int64_t repairCost = 0;
};

// The crew moves of the turn: where each worker goes, and who arrives at each machine in the
// order of the lines.
struct CrewMoves {
  std::unordered_map<int64_t, int64_t> target;                 // worker -> machine, -1 released
  std::unordered_map<int64_t, std::vector<int64_t>> arrivals;  // machine -> workers
};

// Later lines for the same machine reuse its map entry, so a second set-up or logging line
// overwrites the first. Repair costs are summed instead, with negative amounts counted as 0.
void readMachineLines(const ViewContext& ctx, std::unordered_map<int64_t, PendingMachine>& machines,
                      CrewMoves& crew) {
  std::vector<std::pair<int64_t, int64_t>> assignments;  // worker, machine, in turn order
  forEachPending(ctx, [&](const CommandFields& f) {
    if (f[1] != "Pr") return;
    if (isCode(f, "Pr", "ME")) {
      auto& m = machines[f.number(3)];
      m.setUp = true;
      m.input = f.number(4);
      m.output = f.number(5);
      if (f.count() >= 6) {
        m.quantity = f.number(6);
      } else {
        m.quantity.reset();
      }
    } else if (isCode(f, "Pr", "MD")) {
      auto& m = machines[f.number(3)];
      m.logging = true;
      m.forest = f.number(4);
      // The player types trees and the record keeps trees × 100, so 30 typed becomes 3000.
      m.planned = times(f.number(6), 100);
    } else if (isCode(f, "Pr", "Pr")) {
      // The production line names its machine in field 4, unlike the other machine lines, which
      // use field 3.
      machines[f.number(4)].produce = true;
    } else if (isCode(f, "Pr", "Mr")) {
      auto& m = machines[f.number(3)];
      m.repair = true;
      m.repairCost = saturatingAdd(m.repairCost, std::max<int64_t>(f.number(4), 0));
    } else if (isCode(f, "Pr", "A")) {
      assignments.emplace_back(f.number(3), f.number(4));
      // A later assignment of the same worker overwrites the earlier one, so target keeps the last
      // move.
      crew.target[f.number(3)] = f.number(4);
    }
  });
  // Only a worker's last assignment counts; it arrives in the order of that line.
  std::unordered_map<int64_t, size_t> seen;
  // Walking backwards, the first hit for a worker is its last line; a release (−1) is still
  // recorded in seen but adds no arrival. For example, the lines w7→M1, w8→M1, w7→M2 give M2 = [7]
  // and M1 = [8].
  for (size_t i = assignments.size(); i-- > 0;) {
    const auto [worker, machine] = assignments[i];
    if (!seen.emplace(worker, i).second || machine == -1) continue;
    crew.arrivals[machine].push_back(worker);
  }
  // The backward walk filled each list in reverse, so reversing restores the order of the lines.
  for (auto& [machine, workers] : crew.arrivals) std::reverse(workers.begin(), workers.end());
}

// Condition points paid for by a repair of `cost`: cost / (price × 1.05) to the nearest point,
// within 0 .. the impairment.
int64_t repairedPoints(int64_t cost, int32_t price, int32_t condition) {
  const int64_t impairment = std::max<int64_t>(0, 100 - int64_t{condition});
  // Without a usable price the whole impairment counts as repaired. A condition above 100 gives an
  // impairment of 0.
  if (price <= 0) return impairment;
  // cost × 100 / (price × 105), rounded half up.
  const __int128 divisor = static_cast<__int128>(price) * 105;
  // Doubling the numerator and adding the divisor rounds half up. For example, cost 2100 at price
  // 100 gives (420,000 + 10,500) / 21,000 = 20 points, capped by the impairment.
  const __int128 points = (static_cast<__int128>(std::max<int64_t>(cost, 0)) * 200 + divisor) / (2 * divisor);
  return points < impairment ? static_cast<int64_t>(points) : impairment;
}

std::string goodsText(int64_t goodsNumber) {
  // A goods number outside int32 shows an empty cell instead of being narrowed.
  return fitsInt32(goodsNumber) ? std::string(state::goodsName(static_cast<int32_t>(goodsNumber))) : "";
}

void appendNumber(std::string& text, int32_t value) {
  // Twelve chars hold any int32, including the eleven of its most negative value.
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text.append(digits, end);
}

// Writes "v0/v1 - v2/v3:  text" without building temporary strings.
void appendNoticeText(std::string& text, const state::Notice& n) {
  appendNumber(text, n.values[0]);
  text += '/';
  appendNumber(text, n.values[1]);
  text += " - ";
  appendNumber(text, n.values[2]);
  text += '/';
  appendNumber(text, n.values[3]);
  text += ":  ";
  text += n.text;
}

}  // namespace

std::optional<int32_t> itemKindFromCaption(std::string_view caption) {
  for (size_t i = 0; i < kItemKindCaptions.size(); ++i) {
    // The first caption stands for all kinds; each other caption's index is the item kind itself.
    if (kItemKindCaptions[i] == caption) return i == 0 ? kAllItemKinds : static_cast<int32_t>(i);
  }
  return std::nullopt;
}

View itemKindFilter(const ViewContext&, int32_t viewerKind) {
  View view;
  // A viewer of kind 1 is offered every item kind; any other viewer gets only the first three
  // captions.
  const size_t count = viewerKind == 1 ? kItemKindCaptions.size() : 3;
  for (size_t i = 0; i < count; ++i) {
    Row row;
    row.cells = {std::string(kItemKindCaptions[i])};
    row.id = i == 0 ? kAllItemKinds : static_cast<int64_t>(i);
    if (i != 0) row.icon = itemKindIcon(static_cast<int32_t>(i));
    view.rows.push_back(std::move(row));
  }
  return view;
}

std::optional<MarketChoice> marketChoiceFromCaption(std::string_view caption) {
  return fromCaption<MarketChoice>(kMarketChoiceCaptions, caption);
}

View machineMarket(const ViewContext& ctx, MarketChoice choice, bool ownOffersOnly) {
  const bool computers = choice == MarketChoice::Computers;
  const auto itemKind =
      static_cast<int32_t>(computers ? state::ItemKind::Computer : state::ItemKind::Machine);
  std::unordered_map<int64_t, int64_t> bids;  // offer id -> the last bid
  forEachPending(ctx, [&](const CommandFields& f) {
    // Field 5 names the offer and field 6 the amount. A later bid on the same offer overwrites the
    // earlier one, so the last bid is shown.
    if (isCode(f, "Ha", "MK") || isCode(f, "Ha", "CK")) bids[f.number(5)] = f.number(6);
  });

  View view;
  view.columns = {"Art", "Alter", "Preis", "Besitzer", "Status"};
  // Own offers need a selected company; without one the view keeps its columns but has no rows.
  if (ownOffersOnly && ctx.selectedCompany == 0) return view;
  for (const auto& o : ctx.state().marketOffers) {
    if (o.itemKind() != itemKind) continue;
    if (ownOffersOnly && (o.sellerId() != ctx.selectedCompany || o.sellerKind() != 1)) continue;
    Row row;
    row.id = o.id();
    std::string kindName, age;
    // Computer offers show a fixed kind name and icon and no age. A machine offer whose machine is
    // not found gets empty kind and age cells and the default icon.
    if (computers) {
      kindName = state::machineKindName(kComputerKind);
      row.icon = machineIcon(kComputerKind);
    } else if (const auto* m = ctx.index.machine(o.itemId())) {
      kindName = state::machineKindName(m->kind());
      age = std::to_string(m->age());
      row.icon = kindIcon(m->kind());
    }
    std::string status;
    if (const auto bid = bids.find(o.id()); bid != bids.end()) status = "Gebot: " + MoneyText(bid->second);
    row.cells = {std::move(kindName), std::move(age), MoneyText(o.price()),
                 ctx.index.participantName(o.sellerId(), o.sellerKind()), std::move(status)};
    view.rows.push_back(std::move(row));
  }
  return view;
}

View productionGoods(const ViewContext& ctx, int32_t companyId) {
  View view;
  view.columns = {"Ware", "Lager", "nötig", "neu"};
  const state::Company* company = ctx.index.company(companyId);
  // Rows are only built for a company the viewer acts for; otherwise only the columns come back.
  if (company == nullptr || !ctx.actsFor(1, companyId)) return view;
  std::unordered_map<int64_t, PendingMachine> pending;
  CrewMoves crew;
  readMachineLines(ctx, pending, crew);
  // What the machines that produce this round take and make, by goods number.
  std::array<int64_t, 12> needed{}, made{};
  for (const auto& m : ctx.state().machines) {
    if (m.ownerId() != companyId || m.ownerKind() != 1) continue;
    const auto it = pending.find(m.id());
    // Only machines with a pending production line take or make goods this round.
    if (it == pending.end() || !it->second.produce) continue;
    const PendingMachine& p = it->second;
    const int64_t input = p.setUp ? p.input : state::bitIndex(m.inputGoods());
    const int64_t output = p.setUp ? p.output : state::bitIndex(m.outputGoods());
    // A pending quantity overrides the stored one, and negative quantities count as 0.
    const int64_t quantity = std::max<int64_t>(0, p.quantity.value_or(m.productionQuantity()));
    // Goods numbers outside the 12-entry tables, such as a negative bitIndex result, are dropped.
    if (input >= 0 && input < static_cast<int64_t>(needed.size())) needed[static_cast<size_t>(input)] += quantity;
    if (output >= 0 && output < static_cast<int64_t>(made.size())) made[static_cast<size_t>(output)] += quantity;
  }
  for (size_t slot = 0; slot < company->arrayA.size(); ++slot) {
    // Stock slot s holds goods s + 2 and is listed only while bit s + 1 of valueC is set; slot 0,
    // for example, reads bit 1 for goods 2.
    if (((static_cast<uint32_t>(ctx.state().valueC) >> (slot + 1)) & 1u) == 0) continue;
    const size_t goods = slot + 2;
    const int64_t stock = company->arrayA[slot];
    Row row;
    row.cells = {std::string(state::goodsName(static_cast<int32_t>(goods))), MoneyText(stock), MoneyText(needed[goods]),
                 MoneyText(stock - needed[goods] + made[goods])};
    row.id = static_cast<int64_t>(goods);
    row.icon = goodsIcon(static_cast<int>(goods));
    view.rows.push_back(std::move(row));
  }
  return view;
}

View machineList(const ViewContext& ctx, int32_t companyId) {
  std::unordered_map<int64_t, PendingMachine> pending;
  CrewMoves crew;
  readMachineLines(ctx, pending, crew);

  View view;
  view.columns = {"ID", "Art", "ProdKosten", "Arbeiter", "Anz", "Input", "Output", "Status"};
  for (const auto& m : ctx.state().machines) {
    if (m.ownerId() != companyId || m.ownerKind() != 1) continue;
    const auto it = pending.find(m.id());
    // A machine without pending lines reads its stored set-up through this all-default entry.
    const PendingMachine none;
    const PendingMachine& p = it != pending.end() ? it->second : none;

    const int64_t input = p.setUp ? p.input : state::bitIndex(m.inputGoods());
    const int64_t output = p.setUp ? p.output : state::bitIndex(m.outputGoods());
    const int64_t maximum = p.setUp && p.quantity ? *p.quantity : m.productionQuantity();
    const int64_t forest = p.logging ? p.forest : m.loggingForest();
    const int64_t planned = p.logging ? p.planned : m.loggingSettings(1);

    std::string kind(state::machineKindName(m.kind()));
    // The repair share is shown only together with production; a repair line alone leaves the kind
    // text unchanged.
    if (p.produce && p.repair) {
      kind += " (P/R:" + std::to_string(repairedPoints(p.repairCost, m.price(), m.condition())) + "%)";
    } else if (p.produce) {
      kind += " (P)";
    }

    // A worker whose last move leads elsewhere, or who is released, leaves his slot. Arrivals then
    // fill empty slots in line order and are dropped once all three are full. For example, slots
    // [5, 6, 0] with 6 moved away and arrivals [9, 10] become [5, 9, 10].
    std::array<int64_t, 3> slots{};
    for (size_t i = 0; i < slots.size(); ++i) {
      const int64_t w = m.workers(i);
      const auto moved = w != 0 ? crew.target.find(w) : crew.target.end();
      // A worker assigned to the machine he already works on keeps his slot.
      slots[i] = moved != crew.target.end() && moved->second != m.id() ? 0 : w;
    }
    if (const auto arriving = crew.arrivals.find(m.id()); arriving != crew.arrivals.end()) {
      for (const int64_t w : arriving->second) {
        // A worker already in a slot is not added a second time.
        if (std::find(slots.begin(), slots.end(), w) != slots.end()) continue;
        const auto empty = std::find(slots.begin(), slots.end(), 0);
        if (empty != slots.end()) *empty = w;
      }
    }
    std::string workers;
    for (const int64_t w : slots) {
      if (w == 0) {
        workers += " - /";
      } else {
        workers += ctx.index.workerName(w);
        workers += "/";
      }
    }

    std::string status;
    // A condition of 70 or less shows the damage whatever the set-up. Input goods 1 shows the
    // logging state instead of readiness.
    if (m.condition() <= 70) {
      status = "Maschinenschaden";
    } else if (input == 1) {
      status = forest < 0 ? "kein Wald zum abholzen ausgewählt" : "holzt in Wald " + std::to_string(forest);
    } else {
      status = "Produktionsbereit";
    }
    // The condition is appended whenever it is below 100, after any of the three texts.
    if (m.condition() < 100) status += " (" + std::to_string(m.condition()) + "%)";

    Row row;
    row.id = m.id();
    row.icon = kindIcon(m.kind());
    row.cells = {std::to_string(m.id()),
                 std::move(kind),
                 MoneyText(m.productionCost()),
                 std::move(workers),
                 // The record keeps a felling machine's trees × 100; the player typed trees.
                 MoneyText(turn::typedQuantityOf(planned, input == turn::kFellingGoods)) + "/" +
                     MoneyText(maximum),
                 goodsText(input),
                 goodsText(output),
                 std::move(status)};
    view.rows.push_back(std::move(row));
  }
  return view;
}

bool goodsTradeEnabled(const ViewContext& ctx, int32_t companyId) {
  return ctx.index.company(companyId) != nullptr && ctx.actsFor(1, companyId);
}

View goodsTradeList(const ViewContext& ctx, int32_t companyId) {
  const auto& s = ctx.state();
  // Only when enabled is true is company known to be non-null, so the stock cell below depends on
  // that check.
  const bool enabled = goodsTradeEnabled(ctx, companyId);
  const state::Company* company = ctx.index.company(companyId);
  View view;
  view.columns = {"Ware", "Preis", "Lager"};
  for (size_t i = 0; i < 10; ++i) {
    const int32_t bit = int32_t{1} << (i + 1);
    if ((s.valueC & bit) == 0) continue;
    Row row;
    // The row id is the goods bit 1 << (i + 1), not the goods number: i = 0 gives id 2 for goods
    // 2.
    row.id = bit;
    row.icon = goodsIcon(static_cast<int>(i) + 2);
    row.cells = {std::string(state::goodsName(static_cast<int32_t>(i) + 2)),
                 s.goodsMarket.empty() ? std::string() : MoneyText(s.goodsMarket.front().slotPrice(i))};
    // Without trading rights a row has only name and price.
    if (enabled) row.cells.push_back(MoneyText(company->arrayA[i]));
    view.rows.push_back(std::move(row));
  }
  return view;
}

View shareTradeList(const ViewContext& ctx, state::OwnerRef actor) {
  // The first entry of a name counts, as for sharesHeld.
  std::unordered_map<std::string_view, int32_t> held;
  if (const auto* holdings = shareHoldingsOf(ctx.index, actor.kind, actor.id)) {
    // emplace keeps the first entry of a duplicate name. The string_view keys point into the
    // holdings, which stay alive throughout this call.
    for (const auto& h : *holdings) held.emplace(h.key, h.values[state::kHeldCountIndex]);
  }
  View view;
  view.columns = {"Name", "Insg", "Kurs", "Besitz"};
  for (const auto& stock : ctx.state().stocks) {
    const auto count = held.find(stock.name);
    Row row;
    row.id = stock.id();
    row.cells = {stock.name, MoneyText(stock.totalShares()), MoneyText(stock.price()),
                 MoneyText(count != held.end() ? count->second : 0)};
    view.rows.push_back(std::move(row));
  }
  return view;
}

View researchList(const ViewContext& ctx, int32_t companyId) {
  View view;
  view.columns = {"Bereich", "Niveau", "Investiert", "Aktuell"};
  const state::Company* c = ctx.index.company(companyId);
  if (c == nullptr) return view;

  constexpr size_t kKinds = 9;
  std::array<std::array<std::optional<int64_t>, 4>, kKinds> planned{};
  forEachPending(ctx, [&](const CommandFields& f) {
    // Only investment lines for this company count. Field 4 is the kind (0 .. 8), field 5 the area
    // (0 .. 3) and field 6 the amount; lines out of range are skipped, and amounts are summed with
    // saturation.
    if (!isCode(f, "Fo", "I") || f.number(3) != companyId) return;
    const int64_t kind = f.number(4);
    const int64_t area = f.number(5);
    if (kind < 0 || kind >= static_cast<int64_t>(kKinds) || area < 0 || area > 3) return;
    auto& sum = planned[static_cast<size_t>(kind)][static_cast<size_t>(area)];
    sum = saturatingAdd(sum.value_or(0), f.number(6));
  });

  const auto add = [&](size_t kind, size_t area, std::vector<std::string> cells, bool icon) {
    Row row;
    // The row id packs kind and area: kind 2, area 3 gives 2 × 65536 + 3 = 131075.
    row.id = static_cast<int64_t>(kind) * 65536 + static_cast<int64_t>(area);
    if (icon) row.icon = machineIcon(static_cast<int32_t>(kind));
    if (const auto& sum = planned[kind][area]) {
      // With a pending investment the cells are cut or padded to three, the sum becomes the
      // fourth, and the row is emphasised.
      cells.resize(3);
      cells.push_back(MoneyText(*sum));
      row.emphasis = true;
    }
    row.cells = std::move(cells);
    view.rows.push_back(std::move(row));
  };
  static constexpr std::array<std::string_view, 3> kAreas = {"   Effizienz", "   Rationalisierung",
                                                             "   Automatisierung"};
  for (size_t i = 0; i < kKinds; ++i) {
    const std::string name(state::MachineKindNames[i]);
    // An unresearched kind gets only its area-0 row, so pending investments in areas 1 .. 3 of it
    // are not shown.
    if (c->arrayB[i] == 0) {
      add(i, 0, {name, "Nicht erforscht", MoneyText(c->arrayC[i])}, true);
      continue;
    }
    add(i, 0, {name, "erforscht auf: " + std::to_string(c->arrayB[i])}, true);
    const std::array<int32_t, 3> levels = {c->arrayD[i], c->arrayE[i], c->arrayF[i]};
    for (size_t a = 0; a < 3; ++a) {
      add(i, a + 1,
          {std::string(kAreas[a]), std::to_string(levels[a]), MoneyText(c->arrayC[9 * (a + 1) + i])}, false);
    }
  }
  return view;
}

View tradesList(const ViewContext& ctx, state::OwnerRef participant, int32_t itemKind) {
  View view;
  view.columns = {"Name", "Anz", "Preis", "Summe", "Zeit"};
  // Participant id 0 has no trades listed.
  if (participant.id == 0) return view;
  const auto& trades = ctx.state().trades;
  for (size_t i = 0; i < trades.size(); ++i) {
    const auto& t = trades[i];
    // Each side matches on both id and kind, so a participant of another kind with the same id is
    // not counted.
    const bool partyA = t.partyAId() == participant.id && t.partyAKind() == participant.kind;
    const bool partyB = t.partyBId() == participant.id && t.partyBKind() == participant.kind;
    if (!partyA && !partyB) continue;
    if (itemKind != kAllItemKinds && t.itemKind() != itemKind) continue;
    Row row;
    // The row id is the trade's index in the state's trade list.
    row.id = static_cast<int64_t>(i);
    row.cells = {turn::OrderItemName(ctx.index, t.itemKind(), t.itemId()), std::to_string(t.quantity()),
                 MoneyText(t.price()), MoneyText(t.total())};
    view.rows.push_back(std::move(row));
  }
  return view;
}

std::optional<NoticeMode> noticeModeFromCaption(std::string_view caption) {
  return fromCaption<NoticeMode>(kNoticeModeCaptions, caption);
}

View noticeList(const ViewContext& ctx, NoticeMode mode, int32_t panel) {
  View view;
  view.columns = {"Meldungen"};
  view.texts = {"Zusammenfassung"};
  const int32_t company = ctx.selectedCompany;
  const auto passes = [&](const state::Notice& n) {
    const auto& v = n.values;
    switch (mode) {
      case NoticeMode::All:
        return true;
      case NoticeMode::PerPanel:
        // In per-panel mode the company test applies only while a company is selected.
        return v[2] == panel && (company == 0 || v[3] == company);
      case NoticeMode::PerCompany:
        // Without a selected company, per-company mode keeps the notices whose second value is 0.
        if (company == 0) return v[1] == 0;
        // With a company selected, a notice counts when its fourth value names the company, or
        // when its first value does and the second is 1.
        return v[3] == company || (v[0] == company && v[1] == 1);
    }
    return false;
  };
  const auto& notices = ctx.state().notices;
  std::vector<uint32_t> at;
  for (size_t i = 0; i < notices.size(); ++i) {
    if (passes(notices[i])) at.push_back(static_cast<uint32_t>(i));
  }
  fillRows(ctx, view.rows, std::move(at), {}, [ctx](uint32_t i, Row& row) {
    std::string text;
    appendNoticeText(text, ctx.state().notices[i]);
    row.cells = {text};
  });
  // The hint row goes last, after any notice rows.
  if (mode == NoticeMode::PerCompany && company == 0) {
    Row row;
    row.cells = {"(aktuell keine Firma ausgewählt)"};
    view.rows.push_back(std::move(row));
  }
  return view;
}

}  // namespace ovrel::views
