/*
 * Builds the financial tables of the game window as Views of text rows, reading the GameState
 * afresh through the ViewContext on every call. The tables are the private balance sheet, the
 * company list, the warehouse, company and bank balance sheets, loans, current accounts and the
 * profit and loss statement. Amounts are combined with plus, minus, times and quotient in 64 bits,
 * then formatted with MoneyText or HundredthsText. Owners are matched by a kind number, where 0 is
 * a player, 1 a company and 2 a bank, as controllerName looks them up. The profit and loss
 * functions share lineAmounts, which sums the plain lines first and then derives the subtotals
 * from subtotalTerms.
 */
#include "views/balance_views.hpp"

#include <string>
#include <vector>

#include "state/formatting.hpp"
#include "state/lookups.hpp"
#include "state/names.hpp"
#include "views/private_views.hpp"
#include "views/view_sums.hpp"

namespace ovrel::views {

using detail::minus;
using detail::plus;
using state::HundredthsText;
using state::MoneyText;

namespace {

// The id defaults to 0, so rows with no record behind them (padding, separators, totals) carry id
// 0.
Row cellsRow(std::vector<std::string> cells, int64_t id = 0) {
  Row row;
  row.cells = std::move(cells);
  row.id = id;
  return row;
}

// Two cells, label and formatted amount: the shape of every row in the private sheet and in the
// profit and loss list.
Row labelAmount(std::string_view label, int64_t amount) {
  return cellsRow({std::string(label), MoneyText(amount)});
}

// Separator text placed above the totals, in both cells of a two-column row.
const std::string kRule = "----------";

}  // namespace

// ---- private balance sheet

PrivateBalance privateBalance(const ViewContext& ctx) {
  // The columns are set before the player check, so even without a viewing player both views keep
  // their headers.
  PrivateBalance b;
  b.aktiva.columns = {"Aktiv", ""};
  b.passiva.columns = {"Passiv", ""};
  const state::Player* p = ctx.player;
  if (p == nullptr) return b;
  const state::GameState& s = ctx.state();
  auto& act = b.aktiva.rows;
  auto& pas = b.passiva.rows;

  // The passiva total starts at equity; the loans and debt collections below are added to it, each
  // group also getting its own total row.
  int64_t passiva = p->equity();
  pas.push_back(labelAmount("Eigenkapital", p->equity()));
  int64_t loans = 0;
  for (const state::Loan& l : s.loans) {
    // Only loans whose borrower has kind 0 and this player's id count; each gets its own row
    // before "Kredite ges.".
    if (l.borrowerKind() != 0 || l.borrowerId() != p->id()) continue;
    pas.push_back(labelAmount(l.name, l.amount()));
    loans += l.amount();
  }
  passiva = plus(passiva, loans);
  pas.push_back(labelAmount("Kredite ges.", loans));
  // Kind 0 here as well: the debt collections against this player.
  const int64_t debts = state::debtCollectionSum(s, p->id(), 0);
  passiva = plus(passiva, debts);
  pas.push_back(labelAmount("Schulden ges.", debts));

  // The aktiva total is cash plus the market value of shares and funds plus the player's savings
  // balances.
  int64_t aktiva = p->cash();
  act.push_back(labelAmount("Kasse", p->cash()));
  const int64_t shares = detail::sharesValue(ctx, &p->shareHoldings);
  aktiva = plus(aktiva, shares);
  act.push_back(labelAmount("Aktien ges.", shares));
  const int64_t funds = detail::fundsValue(ctx, &p->fundHoldings);
  aktiva = plus(aktiva, funds);
  act.push_back(labelAmount("Fonds", funds));
  int64_t savings = 0;
  for (const state::SavingsAccount& a : s.savingsAccounts) {
    // Savings accounts of this player only, each labelled with its bank's name.
    if (a.ownerKind() != 0 || a.ownerId() != p->id()) continue;
    act.push_back(labelAmount(ctx.index.bankName(a.bankId()), a.balance()));
    savings += a.balance();
  }
  act.push_back(labelAmount("Spareinlage ges.", savings));
  aktiva = plus(aktiva, savings);

  while (act.size() < pas.size()) act.push_back(cellsRow({" "}));
  while (pas.size() < act.size()) pas.push_back(cellsRow({" "}));

  // The padding loops have made both lists equally long, so separators and totals line up; e.g.
  // one savings account and no loans give 5 aktiva rows against 3 passiva rows, so passiva gets 2
  // rows " ".
  act.push_back(cellsRow({kRule, kRule}));
  act.push_back(labelAmount("Aktiva ges.", aktiva));
  pas.push_back(cellsRow({kRule, kRule}));
  pas.push_back(labelAmount("Passiva ges.", passiva));

  int64_t total = 0;
  // A tie counts as profit: "Gewinn" 0. Example: aktiva 12'000 and passiva 10'000 give "Gewinn"
  // 2'000 on the passiva side, a blank row on the aktiva side to keep the lengths equal, and
  // "Bilanzsumme" 12'000 on both sides.
  if (aktiva >= passiva) {
    pas.push_back(labelAmount("Gewinn", minus(aktiva, passiva)));
    act.push_back(cellsRow({" "}));
    total = aktiva;
  } else {
    act.push_back(labelAmount("Verlust", minus(passiva, aktiva)));
    pas.push_back(cellsRow({" "}));
    total = passiva;
  }
  // Both lists end with the same separator and the larger total, so they still have equal row
  // counts.
  for (auto* rows : {&act, &pas}) {
    rows->push_back(cellsRow({kRule, kRule}));
    rows->push_back(labelAmount("Bilanzsumme", total));
  }
  return b;
}

// Each wrapper builds the whole sheet and keeps one side, so showing both sides computes it twice.
View privateAktiva(const ViewContext& ctx) { return privateBalance(ctx).aktiva; }
View privatePassiva(const ViewContext& ctx) { return privateBalance(ctx).passiva; }

// ---- company list

std::optional<CompanyFilter> companyFilterFromCaption(std::string_view caption) {
  // Exact, case-sensitive comparison with the caption table; the first match wins.
  for (const auto& [text, filter] : kCompanyFilterCaptions) {
    if (text == caption) return filter;
  }
  return std::nullopt;
}

namespace {

// Resolves the controller by kind: 0 a player, 1 a company, 2 a bank; any other kind gives an
// empty name.
template <typename Firm>
std::string_view controllerName(const ViewContext& ctx, const Firm& c) {
  switch (c.controllerKind()) {
    case 0:
      return ctx.index.playerName(c.controllerId());
    case 1:
      return ctx.index.companyName(c.controllerId());
    case 2:
      return ctx.index.bankName(c.controllerId());
    default:
      return {};
  }
}

}  // namespace

View companyList(const ViewContext& ctx, CompanyFilter filter) {
  View v;
  v.columns = {"Name", "Aktien", "Kurs", "%", "Anteile", "Besitzer"};
  // The viewing player's holdings by stock name, read once for all companies.
  const detail::HeldCounts held = detail::heldCounts(ctx.player ? &ctx.player->shareHoldings : nullptr);
  // The viewer's id is compared with the company's controller code below.
  const int64_t viewer = ctx.playerId();
  for (const state::Company& c : ctx.state().companies) {
    // The code is controllerId + controllerKind × 65536. A company controlled by player 7 (kind 0)
    // gives 7 and matches a viewer id of 7; one controlled by company 7 (kind 1) gives 65543 and
    // is left out under OnlyOwn.
    const int64_t code = int64_t{c.controllerId()} + int64_t{c.controllerKind()} * 65536;
    // Without a viewing player, OnlyOwn shows no companies at all.
    if (filter == CompanyFilter::OnlyOwn && (ctx.player == nullptr || code != viewer)) continue;
    const state::Stock* stock = ctx.index.stock(c.stockId());
    // A missing stock gives zero shares and price 0, and the held count stays 0 because the lookup
    // needs the stock's name.
    const int64_t total = stock ? stock->totalShares() : 0;
    const int64_t price = stock ? stock->price() : 0;
    int64_t count = 0;
    if (stock != nullptr) {
      if (const auto it = held.find(stock->name); it != held.end()) count = it->second;
    }
    std::string name = c.name;
    // flagS takes precedence, so a company with both flags shows only " (S)".
    if (c.flagS() == 1) {
      name += " (S)";
    } else if (c.flagW() == 1) {
      name += " (W)";
    }
    // Example: 250 held of 1'000 shares gives 25'000 / 1'000 = 25. With 0 shares quotient yields
    // nothing and the cell stays empty.
    const auto percent = quotient(times(count, 100), total);
    Row& row = v.rows.emplace_back();
    row.cells = {name,
                 MoneyText(total),
                 MoneyText(price),
                 percent ? MoneyText(*percent) : "",
                 MoneyText(count),
                 controllerName(ctx, c)};
    row.id = c.id();
    row.icon = logoIcon(1, c.id());
  }
  for (const state::Bank& b : ctx.state().banks) {
    // Banks are filtered with actsFor on kind 2, not with the controller code used for companies.
    if (filter == CompanyFilter::OnlyOwn && (ctx.player == nullptr || !ctx.actsFor(2, b.id()))) continue;
    const state::Stock* stock = ctx.index.stock(b.stockId());
    const int64_t total = stock ? stock->totalShares() : 0;
    int64_t count = 0;
    if (stock != nullptr) {
      if (const auto it = held.find(stock->name); it != held.end()) count = it->second;
    }
    const auto percent = quotient(times(count, 100), total);
    Row& row = v.rows.emplace_back();
    row.cells = {b.name + " (Bank)",
                 MoneyText(total),
                 MoneyText(stock ? stock->price() : 0),
                 percent ? MoneyText(*percent) : "",
                 MoneyText(count),
                 controllerName(ctx, b)};
    // The participant row id makes selecting this row select the bank, which a plain bank id would
    // not distinguish from a company id.
    row.id = participantRowId(state::OwnerRef::of(state::OwnerKind::Bank, b.id()));
    row.icon = logoIcon(2, b.id());
  }
  return v;
}

// ---- warehouse

View warehouse(const ViewContext& ctx, int32_t companyId) {
  View v;
  v.columns = {"Besitzer", "Anz", "%"};
  const state::Company* c = ctx.index.company(companyId);
  // Storage is shown only to a viewer acting for the company as kind 1.
  if (c == nullptr || !ctx.actsFor(1, companyId)) {
    // Nobody's storage is shown: the frame keeps its captions only.
    v.texts = {"Lager: ", "Änderungen", "Lager (neu): ", "Kosten: fix: ", "0"};
    return v;
  }
  const state::GameState& s = ctx.state();
  const int64_t houses = c->warehouses();
  std::string stockText;
  if (houses > 0) {
    int64_t used = 0;
    // Slots are bounded by the length of arrayA, whatever bits valueC has set beyond it.
    for (int slot = 0; slot < static_cast<int>(c->arrayA.size()); ++slot) {
      // Slot s is shown when bit s + 1 of valueC is set, so bit 0 is never consulted; e.g. valueC
      // 6 (binary 110) shows slots 0 and 1.
      if ((static_cast<uint32_t>(s.valueC) >> (slot + 1) & 1u) == 0) continue;
      // The client knows no capacity; the slots are shown on the same scale as the load of the
      // whole store below (as if a warehouse held 10'000 units), so that they add up to it.
      const int32_t quantity = c->arrayA[static_cast<size_t>(slot)];
      // The goods number is slot + 2 and is also the row id. The share is an integer quotient:
      // 5'000 units in 2 warehouses pass 2'500 to HundredthsText.
      Row row = cellsRow({std::string(state::goodsName(slot + 2)), MoneyText(quantity),
                          HundredthsText(quantity / houses)},
                         slot + 2);
      row.icon = goodsIcon(slot + 2);
      v.rows.push_back(std::move(row));
      // Only the shown slots add to the load, so the rows add up to the total below.
      used += quantity;
    }
    // This branch runs only with houses > 0, which keeps both divisions from dividing by zero.
    stockText = "Lager: " + MoneyText(houses) + "     (" + HundredthsText(used / houses) + "% ausgelastet)";
  } else {
    // The text closes its parenthesis like the one with warehouses does.
    stockText = "Lager: " + MoneyText(0) + "     (kein Lager)";
  }
  // Fixed cost is warehouses × valueA. valueB is shown as the building price, the same
  // per-warehouse amount companyBalance uses for "Immobilien".
  v.texts = {std::move(stockText), "Änderungen", "Lager (neu): ",
             "Kosten: fix: " + MoneyText(times(houses, s.valueA)) + "    Bau: " + MoneyText(s.valueB), "0"};
  return v;
}

// ---- company balance sheet

namespace {

// An asset-only row has just two cells; the liability columns are left unset rather than filled
// with blanks.
Row assetRow(std::string_view label, int64_t amount) { return labelAmount(label, amount); }
// Five cells, with an empty spacer at index 2 between the asset and liability sides.
Row bothSides(std::string_view asset, int64_t assetAmount, std::string_view liability,
              int64_t liabilityAmount) {
  return cellsRow(
      {std::string(asset), MoneyText(assetAmount), "", std::string(liability), MoneyText(liabilityAmount)});
}

}  // namespace

View companyBalance(const ViewContext& ctx, int32_t companyId) {
  View v;
  v.columns = {"Aktiva", "", "", "Passiva", ""};
  const state::Company* c = ctx.index.company(companyId);
  if (c == nullptr) return v;
  const state::GameState& s = ctx.state();
  const int32_t id = c->id();
  const state::Stock* stock = ctx.index.stock(c->stockId());
  const int64_t totalShares = stock ? stock->totalShares() : 0;
  const int64_t price = stock ? stock->price() : 0;
  // The market value is totalShares × price, computed in 64 bits.
  v.texts = {"Anz. Aktien: " + MoneyText(totalShares), "Dividende / Aktie: " + MoneyText(c->dividend()),
             "Börsenwert: " + MoneyText(times(totalShares, price))};

  const int64_t shares = detail::sharesValue(ctx, &c->shareHoldings);
  const int64_t funds = detail::fundsValue(ctx, &c->fundHoldings);
  // Loans, interest, savings, machines, computers, forests and logging rights come from the
  // index's per-owner totals for kind 1.
  const turn::OwnerTotals& own = ctx.index.ownerTotals(id, 1);
  const int64_t loans = own.loans;
  const int64_t interest = own.loanInterest;
  const int64_t savings = own.savings;
  // The company's own initial shares at nominal value count as an asset; without a stock they
  // count as 0.
  const int64_t initial = stock ? times(stock->initialShares(), stock->nominalValue()) : 0;
  const int64_t debts = state::debtCollectionSum(s, id, 1);
  const int64_t machines = own.machines;
  const int64_t computers = own.computers;
  // Each warehouse is valued at valueB.
  const int64_t buildings = times(c->warehouses(), s.valueB);
  const int64_t forests = own.forests;
  const int64_t rights = own.loggingRights;
  int64_t goods = 0;
  // Goods are valued at the first goods market record's slot prices; with no market records they
  // stay 0, and empty slots are skipped.
  if (!s.goodsMarket.empty()) {
    for (size_t slot = 0; slot < c->arrayA.size(); ++slot) {
      if (c->arrayA[slot] != 0)
        goods = plus(goods, times(c->arrayA[slot], s.goodsMarket.front().slotPrice(slot)));
    }
  }

  int64_t aktiva = 0;
  int64_t passiva = 0;
  // The eleven asset amounts, the same ones shown in the rows below; a loss is added later.
  for (const int64_t a : {int64_t{c->cash()}, shares, funds, savings, initial, machines, computers, buildings,
                          forests, rights, goods}) {
    aktiva = plus(aktiva, a);
  }
  // The liability side is equity, loans, interest and debts; a profit is added below.
  for (const int64_t p : {int64_t{c->equity()}, loans, interest, debts}) passiva = plus(passiva, p);

  auto& rows = v.rows;
  rows.push_back(bothSides("Kasse", c->cash(), "Eigenkapital", c->equity()));
  rows.push_back(assetRow("Aktien", shares));
  rows.push_back(bothSides("Fonds", funds, "Kredite", loans));
  rows.push_back(bothSides("Spareinlagen", savings, "Kreditzinsen", interest));
  rows.push_back(bothSides("Initialaktien", initial, "Schulden", debts));
  rows.push_back(assetRow("Maschinen", machines));
  rows.push_back(assetRow("Computer", computers));
  rows.push_back(assetRow("Immobilien", buildings));
  rows.push_back(assetRow("Wald", forests));
  rows.push_back(assetRow("Aholzungsrechte", rights));
  rows.push_back(assetRow("Waren", goods));
  rows.push_back(cellsRow({kRule, "", "", kRule}));
  if (c->profit() > 0) {
    rows.push_back(cellsRow({"", "", "", "Gewinn", MoneyText(c->profit())}));
    passiva = plus(passiva, c->profit());
  } else {
    // A loss stands on the asset side as a positive amount and balances the sheet there, just as a
    // profit does on the liability side.
    const int64_t loss = -int64_t{c->profit()};
    // A profit of 0 lands here and shows "Verlust" 0. Example: profit −300 gives loss 300, which
    // is added to aktiva.
    rows.push_back(assetRow("Verlust", loss));
    aktiva = plus(aktiva, loss);
  }
  rows.push_back(cellsRow({kRule, "", "", kRule}));
  // Both totals include the profit or loss row, so a sheet whose other items balance shows equal
  // sums.
  rows.push_back(bothSides("Bilanzsumme", aktiva, "Bilanzsumme", passiva));
  return v;
}

View bankBalance(const ViewContext& ctx, int32_t bankId) {
  View v;
  v.columns = {"Aktiva", "", "", "Passiva", ""};
  const state::Bank* b = ctx.index.bank(bankId);
  if (b == nullptr) return v;
  const state::Stock* stock = ctx.index.stock(b->stockId());
  const int64_t totalShares = stock ? stock->totalShares() : 0;
  const int64_t price = stock ? stock->price() : 0;
  v.texts = {"Anz. Aktien: " + MoneyText(totalShares), "Dividende / Aktie: ",
             "Börsenwert: " + MoneyText(times(totalShares, price))};
  // The same per-owner totals as for a company, here for kind 2.
  const turn::OwnerTotals& own = ctx.index.ownerTotals(bankId, 2);
  const int64_t initial = stock ? times(stock->initialShares(), stock->nominalValue()) : 0;
  auto& rows = v.rows;
  rows.push_back(bothSides("Aktien", detail::sharesValue(ctx, &b->shareHoldings), "Eigenkapital", b->equity()));
  rows.push_back(bothSides("Fonds", detail::fundsValue(ctx, &b->fundHoldings), "Kredite", own.loans));
  rows.push_back(bothSides("Spareinlagen", own.savings, "Kreditzinsen", own.loanInterest));
  rows.push_back(bothSides("Initialaktien", initial, "Schulden", state::debtCollectionSum(ctx.state(), bankId, 2)));
  rows.push_back(assetRow("Maschinen", own.machines));
  rows.push_back(assetRow("Computer", own.computers));
  rows.push_back(assetRow("Wald", own.forests));
  rows.push_back(assetRow("Aholzungsrechte", own.loggingRights));
  return v;
}

View firmBalance(const ViewContext& ctx, state::OwnerRef firm) {
  if (firm.is(state::OwnerKind::Company)) return companyBalance(ctx, firm.id);
  if (firm.is(state::OwnerKind::Bank)) return bankBalance(ctx, firm.id);
  View v;
  v.columns = {"Aktiva", "", "", "Passiva", ""};
  return v;
}

// ---- company loans and current accounts

View companyLoans(const ViewContext& ctx, state::OwnerRef borrower) {
  View v;
  v.columns = {"Name", "Zins", "Summe", "Fällig"};
  // Anything that is not a firm gets the columns only.
  if (!borrower.isFirm()) return v;
  for (const state::Loan& l : ctx.state().loans) {
    // Both id and kind must match, so a company and a bank with the same id are kept apart.
    if (l.borrowerId() != borrower.id || l.borrowerKind() != borrower.kind) continue;
    // The stored rate is multiplied by 10 before HundredthsText. The rounds left are computed in
    // 64 bits from the term and the elapsed rounds.
    v.rows.push_back(
        cellsRow({l.name, HundredthsText(int64_t{l.interestRate()} * 10) + "%", MoneyText(l.amount()),
                  std::to_string(int64_t{l.termRounds()} - l.elapsedRounds())},
                 l.id()));
  }
  return v;
}

View companyAccounts(const ViewContext& ctx, state::OwnerRef owner) {
  View v;
  v.columns = {"Bank", "Stand", "Zinsen"};
  if (!owner.isFirm()) return v;
  for (const state::CurrentAccount& a : ctx.state().currentAccounts) {
    if (a.ownerId() != owner.id || a.ownerKind() != owner.kind) continue;
    // The row id is the bank id, which the account commands use to name the account.
    Row row = cellsRow(
        {std::string(ctx.index.bankName(a.bankId())), MoneyText(a.balance()),
         HundredthsText(int64_t{a.rateB()} * 10) + "/ " + HundredthsText(int64_t{a.overdraftRate()} * 10)},
        a.bankId());
    // Accounts in debit are coloured blue; all others keep the default colour.
    if (a.balance() < 0) row.colour = kBlue;
    v.rows.push_back(std::move(row));
  }
  return v;
}

// ---- profit and loss

const std::array<std::string_view, kProfitLossLines + 1> kProfitLossLineNames = {
    "",
    "Umsatzerlös",
    "Bestandsveränderung",
    "Aktiv. Eigenleist.",
    "sonst. betr. Erträge",
    "Materialaufwand",
    "Rohergebniss",
    "Personalaufwand",
    "Abschreibungen",
    "sonst. betr. Aufwendungen",
    "Betriebsergebnis",
    "Ertrag Beteiligungen",
    "Ertrag Finanzen",
    "Zinsertrag",
    "Abschreib. Wertpapiere",
    "Zinsaufwand",
    "Ergebnis gew. Geschäftstät.",
    "ausserord. Ertrag",
    "ausserord. Aufwand",
    "ausserord. Ergebnis",
    "Steuern Gewinn",
    "sonst. Steuern",
    "Saldo",
};

namespace {

// One summand of a subtotal: the line it reads, and whether that line is added or subtracted.
struct Term {
  int line;
  int sign;  // +1 added, -1 subtracted
};

// The lines each subtotal is made of, in the order of the statement.
std::vector<Term> subtotalTerms(int line) {
  // Each subtotal draws only on lower-numbered lines, which lineAmounts relies on when it computes
  // them in ascending order.
  switch (line) {
    case 6:
      return {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, -1}};
    case 10:
      return {{6, 1}, {7, -1}, {8, -1}, {9, -1}};
    case 16:
      return {{10, 1}, {11, 1}, {12, 1}, {13, 1}, {14, -1}, {15, -1}};
    case 19:
      return {{16, 1}, {17, 1}, {18, -1}};
    case 22:
      return {{19, 1}, {20, -1}, {21, -1}};
    default:
      return {};
  }
}

bool ownedBy(const state::ProfitLossLine& l, int32_t ownerId, int32_t ownerKind) {
  return l.ownerId() == ownerId && l.ownerKind() == ownerKind;
}

// The 22 shown amounts (index = line number): plain lines summed from the records, subtotals
// computed in order from the lines before them.
std::array<int64_t, kProfitLossLines + 1> lineAmounts(const ViewContext& ctx, int32_t ownerId,
                                                      int32_t ownerKind) {
  // Zero-initialised, so lines without records show 0; index 0 stays unused.
  std::array<int64_t, kProfitLossLines + 1> sums{};
  for (const state::ProfitLossLine& l : ctx.state().profitLossLines) {
    if (!ownedBy(l, ownerId, ownerKind)) continue;
    const int line = l.lineNumber();
    // Records with a number outside 1..22, or stored under a subtotal's number, are ignored.
    if (line < 1 || line > kProfitLossLines || isProfitLossSubtotal(line)) continue;
    sums[static_cast<size_t>(line)] = plus(sums[static_cast<size_t>(line)], l.amount());
  }
  for (int line = 1; line <= kProfitLossLines; ++line) {
    if (!isProfitLossSubtotal(line)) continue;
    int64_t total = 0;
    for (const Term& t : subtotalTerms(line)) {
      const int64_t amount = sums[static_cast<size_t>(t.line)];
      total = t.sign > 0 ? plus(total, amount) : minus(total, amount);
    }
    sums[static_cast<size_t>(line)] = total;
  }
  return sums;
}

}  // namespace

bool isProfitLossSubtotal(int line) {
  return line == 6 || line == 10 || line == 16 || line == 19 || line == 22;
}

View profitAndLoss(const ViewContext& ctx, int32_t ownerId, int32_t ownerKind) {
  View v;
  v.columns = {"Rechnungspunkt", "Betrag"};
  v.texts = {"Gewinn- und Verlustrechnung"};
  const auto sums = lineAmounts(ctx, ownerId, ownerKind);
  for (int line = 1; line <= kProfitLossLines; ++line) {
    // The row id is the line number, which profitAndLossDetail takes to open that line; subtotals
    // are emphasised.
    Row row = labelAmount(kProfitLossLineNames[static_cast<size_t>(line)], sums[static_cast<size_t>(line)]);
    row.id = line;
    row.emphasis = isProfitLossSubtotal(line);
    v.rows.push_back(std::move(row));
  }
  return v;
}

View profitAndLossDetail(const ViewContext& ctx, int32_t ownerId, int32_t ownerKind, int line) {
  View v;
  v.columns = {"Art", "Betrag"};
  // Out-of-range lines get the columns only.
  if (line < 1 || line > kProfitLossLines) return v;
  if (isProfitLossSubtotal(line)) {
    const auto sums = lineAmounts(ctx, ownerId, ownerKind);
    for (const Term& t : subtotalTerms(line)) {
      const int64_t amount = sums[static_cast<size_t>(t.line)];
      Row row = labelAmount(kProfitLossLineNames[static_cast<size_t>(t.line)],
                            t.sign > 0 ? amount : minus(0, amount));
      row.id = t.line;
      v.rows.push_back(std::move(row));
    }
    return v;
  }
  // A plain line lists its raw records in state order, with their own labels and row id 0.
  for (const state::ProfitLossLine& l : ctx.state().profitLossLines) {
    if (ownedBy(l, ownerId, ownerKind) && l.lineNumber() == line)
      v.rows.push_back(labelAmount(l.label, l.amount()));
  }
  return v;
}

}  // namespace ovrel::views
