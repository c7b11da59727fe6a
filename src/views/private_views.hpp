#pragma once
// The lists that show what the viewing player owns and owes (the inner tabs of "Privat"), the
// "für Firma" selectors, and the simple inner lists of the "Firmen" tab for the selected company:
// its savings, shares, funds and the companies it holds shares in ("Konzern").
//
// Rows that stand for a holdings entry carry the entry's 1-based position in the holder's table as
// their id (0 stays "nothing selected"), so a dialog reads the entry at id − 1. A holdings entry or
// account that names a missing record is still shown, with an empty name; a value that cannot be
// computed because the stock or fund is missing is an empty cell.
#include <cstdint>

#include "views/view.hpp"

namespace ovrel::views {

// ---- "Privat" tab; without a viewing player each list has its columns and no rows

// "Aktien": columns "Aktien", "Anz", "Wert"; per entry of the player's share holdings, in table
// order: icon the issuer's logo, the issuer's (company's or bank's) name | count | count × the price
// of the issuer's stock. id = position of the entry.
View privateShares(const ViewContext& ctx);

// "Fonds": columns "Fond", "Anz", "Wert"; per fund holding: the name of the fund with the entry's
// fund id | units | units × unit price. id = position of the entry.
View privateFunds(const ViewContext& ctx);

// "Kontokorrent": columns "Bank", "Summe", "Zins", "Limite"; per current account of the player:
// icon the bank's logo, bank name | balance | HundredthsText(interestRate × 10) + " (" +
// HundredthsText(overdraftRate × 10) + ")" | limit. id = bank id (one account per bank and owner;
// the commands on an account name its bank).
View privateAccounts(const ViewContext& ctx);

// "Sparkonten": columns "Bank", "Zins", "Summe"; per savings account of the player: icon the bank's
// logo, bank name | HundredthsText(interestRate) | balance. id = savings account id.
View privateSavings(const ViewContext& ctx);

// "Kredite": columns "Kredit", "Zins", "Zinsen gesamt", "Laufzeit", "Belastung"; per loan of the
// player: icon the lending bank's logo, loan name | HundredthsText(interestRate × 10) + "%" | the
// interest due | rounds left (termRounds − elapsedRounds) | amount. id = loan id.
View privateLoans(const ViewContext& ctx);

// The "für Firma" selectors: every company the viewing player acts for (its controller passed
// through participantCode equals the player's id), in list order: icon its logo, its name;
// id = company id. No columns. Empty without a viewing player.
View actingCompanies(const ViewContext& ctx);
// The same, followed by every bank the player acts for (icon its logo, its name, id =
// participantRowId of the bank): who the game window's selectors let act.
View actingParticipants(const ViewContext& ctx);

// A company or bank as one row id: a company by its id, a bank by its id with the bank's kind in
// the upper 32 bits, so that one list can hold both. participantOfRow reads it back.
int64_t participantRowId(state::OwnerRef firm);
state::OwnerRef participantOfRow(int64_t rowId);

// ---- inner lists of the "Firmen" tab for one company or bank (OwnerRef); a missing record or
// any other kind gives the columns only

// "Sparen": columns "Name", "Zins", "Summe"; per savings account of the company: icon the bank's
// logo, bank name | HundredthsText(interestRate) | balance. id = savings account id.
View companySavings(const ViewContext& ctx, state::OwnerRef owner);
inline View companySavings(const ViewContext& ctx, int32_t companyId) {
  return companySavings(ctx, state::OwnerRef::of(state::OwnerKind::Company, companyId));
}

// "Aktien": columns "Firma", "Anz", "Laufzeit", "Wert"; per entry of the company's share holdings:
// icon the issuer's logo, issuer name | count | "" (shares have no term) | count × price.
// id = position of the entry.
View companyShares(const ViewContext& ctx, state::OwnerRef owner);
inline View companyShares(const ViewContext& ctx, int32_t companyId) {
  return companyShares(ctx, state::OwnerRef::of(state::OwnerKind::Company, companyId));
}

// "Fonds": columns "Name", "Anz", "Laufzeit", "Wert"; per fund holding: fund name | units | "" |
// units × unit price. id = position of the entry.
View companyFunds(const ViewContext& ctx, state::OwnerRef owner);
inline View companyFunds(const ViewContext& ctx, int32_t companyId) {
  return companyFunds(ctx, state::OwnerRef::of(state::OwnerKind::Company, companyId));
}

// "Konzern": columns "Firma", "%", "Status"; per entry of the company's share holdings whose issuer
// is a company (banks are no group members): icon its logo, its name | count × 100 / totalShares of
// its stock (empty when the stock is missing or has no shares) | the status:
//   "Konkursverfahren" while the held company's bankruptcy proceedings run,
//   else "Tochterfirma" when the company controls it (controller = this company),
//   else "Beteiligung";
// a held company that does not exist gives empty name and status. id = the held company's id.
View companyGroup(const ViewContext& ctx, int32_t companyId);

}  // namespace ovrel::views
