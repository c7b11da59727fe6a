/*
 * Turns the holdings, accounts and loans of the viewing player or a firm into View rows. Row
 * builders shared by the "Privat" and "Firmen" lists sit in the anonymous namespace: shareRows and
 * fundRows number rows by holding position, and savingsRows filters savings accounts by owner id
 * and kind. participantRowId and participantOfRow pack a company or bank into one 64-bit row id
 * and back, and actingParticipants uses that packing to mix companies and banks in one list.
 */
#include "views/private_views.hpp"

#include <string>
#include <vector>

#include "state/formatting.hpp"
#include "views/view_sums.hpp"

namespace ovrel::views {

using state::HundredthsText;
using state::MoneyText;

namespace {

// Every row in this file is built here, so id and icon are always set together.
Row iconRow(std::vector<std::string> cells, int64_t id, RowIcon icon) {
  Row row;
  row.cells = std::move(cells);
  row.id = id;
  row.icon = icon;
  return row;
}

// Share holdings as rows; withTerm puts the empty "Laufzeit" cell of the company lists in.
void shareRows(const ViewContext& ctx, const std::vector<state::Holding>& holdings, bool withTerm, View& v) {
  for (size_t pos = 0; pos < holdings.size(); ++pos) {
    const state::Holding& h = holdings[pos];
    // The issuer's kind is passed to the name and stock lookups and to the logo, so a company or a
    // bank issuer each resolves through its own kind.
    const int32_t issuerId = h.values[0];
    const int32_t issuerKind = h.values[1];
    const int32_t count = h.values[state::kHeldCountIndex];
    const state::Stock* stock = detail::issuerStock(ctx, issuerKind, issuerId);
    std::vector<std::string> cells = {std::string(detail::issuerName(ctx, issuerKind, issuerId)),
                                      MoneyText(count)};
    // The empty cell goes before the value, so the value lands under "Wert" after the "Laufzeit"
    // column.
    if (withTerm) cells.emplace_back();
    cells.push_back(stock ? MoneyText(times(count, stock->price())) : "");
    v.rows.push_back(
        iconRow(std::move(cells), static_cast<int64_t>(pos) + 1, logoIcon(issuerKind, issuerId)));
  }
}

void fundRows(const ViewContext& ctx, const std::vector<state::Holding>& holdings, bool withTerm, View& v) {
  for (size_t pos = 0; pos < holdings.size(); ++pos) {
    const state::Holding& h = holdings[pos];
    const int32_t units = h.values[state::kHeldCountIndex];
    const state::Fund* fund = ctx.index.fund(h.values[0]);
    std::vector<std::string> cells = {fund ? fund->name : "", MoneyText(units)};
    if (withTerm) cells.emplace_back();
    cells.push_back(fund ? MoneyText(times(units, fund->unitPrice())) : "");
    // Funds get the default icon, while shares and accounts show an issuer or bank logo.
    v.rows.push_back(iconRow(std::move(cells), static_cast<int64_t>(pos) + 1, RowIcon{}));
  }
}

void savingsRows(const ViewContext& ctx, int32_t ownerId, int32_t ownerKind, View& v) {
  for (const state::SavingsAccount& a : ctx.state().savingsAccounts) {
    // The player lists pass owner kind 0 and the "Firmen" lists pass the firm's own kind, so an
    // account matches only when both id and kind agree.
    if (a.ownerId() != ownerId || a.ownerKind() != ownerKind) continue;
    v.rows.push_back(iconRow({std::string(ctx.index.bankName(a.bankId())), HundredthsText(a.interestRate()),
                              MoneyText(a.balance())},
                             a.id(), logoIcon(2, a.bankId())));
  }
}

}  // namespace

// ---- "Privat" tab

View privateShares(const ViewContext& ctx) {
  View v;
  v.columns = {"Aktien", "Anz", "Wert"};
  if (ctx.player != nullptr) shareRows(ctx, ctx.player->shareHoldings, false, v);
  return v;
}

View privateFunds(const ViewContext& ctx) {
  View v;
  v.columns = {"Fond", "Anz", "Wert"};
  if (ctx.player != nullptr) fundRows(ctx, ctx.player->fundHoldings, false, v);
  return v;
}

View privateAccounts(const ViewContext& ctx) {
  View v;
  v.columns = {"Bank", "Summe", "Zins", "Limite"};
  if (ctx.player == nullptr) return v;
  const int32_t id = ctx.player->id();
  for (const state::CurrentAccount& a : ctx.state().currentAccounts) {
    if (a.ownerId() != id || a.ownerKind() != 0) continue;
    // Both rates are multiplied by 10 in 64 bits before HundredthsText, so a stored rate of 45 is
    // passed as 450 hundredths; the overdraft rate follows in parentheses.
    v.rows.push_back(iconRow({std::string(ctx.index.bankName(a.bankId())), MoneyText(a.balance()),
                              HundredthsText(int64_t{a.interestRate()} * 10) + " (" +
                                  HundredthsText(int64_t{a.overdraftRate()} * 10) + ")",
                              MoneyText(a.limit())},
                             a.bankId(), logoIcon(2, a.bankId())));
  }
  return v;
}

View privateSavings(const ViewContext& ctx) {
  View v;
  v.columns = {"Bank", "Zins", "Summe"};
  if (ctx.player != nullptr) savingsRows(ctx, ctx.player->id(), 0, v);
  return v;
}

View privateLoans(const ViewContext& ctx) {
  View v;
  v.columns = {"Kredit", "Zins", "Zinsen gesamt", "Laufzeit", "Belastung"};
  if (ctx.player == nullptr) return v;
  const int32_t id = ctx.player->id();
  for (const state::Loan& l : ctx.state().loans) {
    if (l.borrowerId() != id || l.borrowerKind() != 0) continue;
    // Rounds left are termRounds − elapsedRounds, computed in 64 bits; for example, a term of 12
    // with 5 rounds elapsed shows 7.
    v.rows.push_back(
        iconRow({l.name, HundredthsText(int64_t{l.interestRate()} * 10) + "%", MoneyText(l.interestDue()),
                 std::to_string(int64_t{l.termRounds()} - l.elapsedRounds()), MoneyText(l.amount())},
                l.id(), logoIcon(2, l.lenderBankId())));
  }
  return v;
}

View actingCompanies(const ViewContext& ctx) {
  View v;
  if (ctx.player == nullptr) return v;
  const int64_t viewer = ctx.player->id();
  for (const state::Company& c : ctx.state().companies) {
    // The controller is packed as id + kind × 65536 and compared with the player id: a controller
    // of kind 0 and id 7 matches player 7, and one of kind 1 and id 7 matches only player 65543.
    if (int64_t{c.controllerId()} + int64_t{c.controllerKind()} * 65536 != viewer) continue;
    v.rows.push_back(iconRow({c.name}, c.id(), logoIcon(1, c.id())));
  }
  return v;
}

View actingParticipants(const ViewContext& ctx) {
  View v = actingCompanies(ctx);
  // actingCompanies is already empty without a player; this return only skips the bank scan.
  if (ctx.player == nullptr) return v;
  for (const state::Bank& b : ctx.state().banks) {
    // Banks are chosen by actsFor, not by the controller packing used for companies.
    if (!ctx.actsFor(2, b.id())) continue;
    v.rows.push_back(
        iconRow({b.name}, participantRowId(state::OwnerRef::of(state::OwnerKind::Bank, b.id())), logoIcon(2, b.id())));
  }
  return v;
}

int64_t participantRowId(state::OwnerRef firm) {
  if (firm.is(state::OwnerKind::Company)) return firm.id;
  // The id goes through uint32_t, so a negative id fills only the lower half and leaves the kind
  // bits intact; for example, bank kind 2 with id 5 gives 2 × 2^32 + 5.
  return (int64_t{firm.kind} << 32) | static_cast<uint32_t>(firm.id);
}

state::OwnerRef participantOfRow(int64_t rowId) {
  const auto kind = static_cast<int32_t>(rowId >> 32);
  const auto id = static_cast<int32_t>(static_cast<uint32_t>(rowId & 0xFFFFFFFF));
  // An upper half of 0 is read back as a company, which is why participantRowId stores companies
  // as their plain id.
  if (kind == 0) return state::OwnerRef::of(state::OwnerKind::Company, static_cast<int32_t>(rowId));
  return {id, kind};
}

// ---- "Firmen" tab

namespace {

// The record of a company or bank, if there is one.
bool firmExists(const ViewContext& ctx, state::OwnerRef owner) {
  if (owner.is(state::OwnerKind::Company)) return ctx.index.company(owner.id) != nullptr;
  if (owner.is(state::OwnerKind::Bank)) return ctx.index.bank(owner.id) != nullptr;
  return false;
}

}  // namespace

View companySavings(const ViewContext& ctx, state::OwnerRef owner) {
  View v;
  v.columns = {"Name", "Zins", "Summe"};
  if (firmExists(ctx, owner)) savingsRows(ctx, owner.id, owner.kind, v);
  return v;
}

View companyShares(const ViewContext& ctx, state::OwnerRef owner) {
  View v;
  v.columns = {"Firma", "Anz", "Laufzeit", "Wert"};
  if (!firmExists(ctx, owner)) return v;
  // A null holdings table also leaves only the columns.
  if (const auto* holdings = shareHoldingsOf(ctx.index, owner.kind, owner.id)) shareRows(ctx, *holdings, true, v);
  return v;
}

View companyFunds(const ViewContext& ctx, state::OwnerRef owner) {
  View v;
  v.columns = {"Name", "Anz", "Laufzeit", "Wert"};
  if (!firmExists(ctx, owner)) return v;
  if (const auto* holdings = fundHoldingsOf(ctx.index, owner.kind, owner.id)) fundRows(ctx, *holdings, true, v);
  return v;
}

View companyGroup(const ViewContext& ctx, int32_t companyId) {
  View v;
  v.columns = {"Firma", "%", "Status"};
  const state::Company* c = ctx.index.company(companyId);
  if (c == nullptr) return v;
  for (const state::Holding& h : c->shareHoldings) {
    if (h.values[1] != 1) continue;
    const int32_t heldId = h.values[0];
    const state::Company* held = ctx.index.company(heldId);
    const state::Stock* stock = held ? ctx.index.stock(held->stockId()) : nullptr;
    // The percentage is count × 100 over the stock's total shares, so 250 of 1000 gives 25; it
    // stays empty when the held company or its stock is missing or the quotient yields nothing.
    const auto percent =
        stock ? quotient(times(h.values[state::kHeldCountIndex], 100), stock->totalShares()) : std::nullopt;
    std::string status;
    if (held != nullptr) {
      // Bankruptcy is checked first, so a controlled company in proceedings shows
      // "Konkursverfahren" and not "Tochterfirma".
      if (held->bankruptcy() != 0) {
        status = "Konkursverfahren";
      } else if (held->controllerKind() == 1 && held->controllerId() == companyId) {
        status = "Tochterfirma";
      } else {
        status = "Beteiligung";
      }
    }
    // Unlike the other holding lists, the row id here is the held company's id, not the entry
    // position.
    v.rows.push_back(iconRow({held ? held->name : "", percent ? MoneyText(*percent) : "", std::move(status)},
                             heldId, logoIcon(1, heldId)));
  }
  return v;
}

}  // namespace ovrel::views
