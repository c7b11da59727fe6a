#pragma once
// The financial lists of the game window: the viewing player's private balance sheet, the company
// list of the "Firmen" tab with a company's warehouse, balance sheet, loans and current accounts,
// and the profit and loss statement with its detail list.
//
// Every figure is computed from the GameState each time a list is built; nothing is stored. Money
// is shown with MoneyText, rates with HundredthsText. Sums and products are taken in 64 bits.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "views/view.hpp"

namespace ovrel::views {

// ---- private balance sheet

// The two lists of the private panel, each with the columns {"Aktiv", ""} / {"Passiv", ""}
// (label, amount) and no texts.
//   Aktiva: "Kasse", "Aktien ges.", "Fonds", one row per savings account of the player (bank name
//   | balance), "Spareinlage ges.".
//   Passiva: "Eigenkapital", one row per loan of the player (loan name | amount), "Kredite ges.",
//   "Schulden ges." (debt collections against the player).
// The shorter list is padded with rows " " to the length of the other; then both get a separator
// row {"----------", "----------"} and their total ("Aktiva ges." / "Passiva ges."). When aktiva >=
// passiva the passiva list shows "Gewinn" | aktiva − passiva and the aktiva list a row " ";
// otherwise the aktiva list shows "Verlust" | passiva − aktiva and the passiva list " ". Both end
// with a separator and "Bilanzsumme" | the larger total, so the two lists always have the same
// number of rows. Without a viewing player both lists have their columns and no rows.
struct PrivateBalance {
  View aktiva;
  View passiva;
};
PrivateBalance privateBalance(const ViewContext& ctx);
View privateAktiva(const ViewContext& ctx);
View privatePassiva(const ViewContext& ctx);

// ---- company list of the "Firmen" tab

enum class CompanyFilter { All, OnlyOwn };
// "nur eigene" (the check box) gives OnlyOwn; "Alles" stands for the box left unchecked (the box
// has no caption of its own for that state). Anything else gives nothing.
std::optional<CompanyFilter> companyFilterFromCaption(std::string_view caption);
inline constexpr std::array<std::pair<std::string_view, CompanyFilter>, 2> kCompanyFilterCaptions = {{
    {"Alles", CompanyFilter::All},
    {"nur eigene", CompanyFilter::OnlyOwn},
}};

// Columns "Name", "Aktien", "Kurs", "%", "Anteile", "Besitzer"; one row per company in list order
// (OnlyOwn: those the viewing player acts for), id = company id, icon the company's logo:
//   name + " (S)" when flagS is 1, else + " (W)" when flagW is 1 | totalShares of its stock | price
//   | held × 100 / totalShares (empty when totalShares is 0) | held, the shares of that stock the
//   viewing player holds | the controller's plain name (a player's, company's or bank's by
//   controllerKind; "" for any other kind or a missing record).
// A company whose stock is missing is shown as if its stock had no shares and price 0.
// After the companies, the banks in list order (OnlyOwn: those the player acts for), in the same
// columns: icon the bank's logo, name + " (Bank)" | its stock's figures as above | its controller;
// id = participantRowId of the bank (see private_views.hpp), so that selecting the row selects the
// bank.
View companyList(const ViewContext& ctx, CompanyFilter filter);
inline View companyList(const ViewContext& ctx, bool onlyOwn) {
  return companyList(ctx, onlyOwn ? CompanyFilter::OnlyOwn : CompanyFilter::All);
}

// The warehouse ("Warenlager") of a company: columns "Besitzer", "Anz", "%". Only for a company the
// viewing player acts for; for any other (or a missing) company the view has its columns, no rows,
// and the bare captions as texts: "Lager: ", "Änderungen", "Lager (neu): ", "Kosten: fix: ", "0".
// Rows, when the company has warehouses (> 0): per goods slot i = 0..9 whose bit i + 1 is set in
// GameState::valueC: icon of goods i + 2, goods name i + 2 ("" for slot 9, which names no goods)
// | the quantity in stock | HundredthsText(quantity / warehouses), on the scale of the load below so
// that the slots add up to it; id = the goods number i + 2.
// texts, in order:
//   0 "Lager: " + warehouses + "     (" + HundredthsText(used / warehouses) + "% ausgelastet)",
//     used being the quantities of the shown slots added up; without warehouses
//     "Lager: 0     (kein Lager)"
//   1 "Änderungen"
//   2 "Lager (neu): "
//   3 "Kosten: fix: " + warehouses × valueA + "    Bau: " + valueB
//   4 "0", the change field's initial value
View warehouse(const ViewContext& ctx, int32_t companyId);

// The balance list of the "Finanz-Info" frame: columns "Aktiva", "", "", "Passiva", "" (asset label,
// asset amount, spacer, liability label, liability amount). Rows:
//   "Kasse" | cash                          "Eigenkapital" | equity
//   "Aktien" | shares held × price
//   "Fonds" | fund units held × unit price  "Kredite" | loan amounts
//   "Spareinlagen" | savings balances       "Kreditzinsen" | interest due on the loans
//   "Initialaktien" | initial shares × nominal value of its own stock
//                                           "Schulden" | debt collections against it
//   "Maschinen", "Computer" | book values of what it owns
//   "Immobilien" | warehouses × GameState::valueB
//   "Wald" | book values of its forests
//   "Aholzungsrechte" | values of its logging rights
//   "Waren" | goods in stock valued at the first goods market record's prices
// Rows with an asset side only have two cells. Then {"----------", "", "", "----------"}; then
// {"", "", "", "Gewinn", profit} when profit > 0 (added to passiva), else {"Verlust", loss} with the
// loss as a positive amount (−profit, "0" when the profit is 0), added to aktiva so that a loss
// balances the sheet the way a profit does; then the separator again and {"Bilanzsumme", aktiva,
// "", "Bilanzsumme", passiva}.
// texts: "Anz. Aktien: " + totalShares, "Dividende / Aktie: " + dividend, "Börsenwert: " +
// totalShares × price. A missing own stock counts as a stock of zeros. A missing company gives the
// columns only.
View companyBalance(const ViewContext& ctx, int32_t companyId);
// The "Finanz-Info" of a bank, in the same columns: the state keeps no cash, profit, storage or goods
// for a bank, so its list names what it holds ("Aktien", "Fonds", "Spareinlagen", "Initialaktien",
// "Maschinen", "Computer", "Wald", "Aholzungsrechte") and what it owes ("Eigenkapital", "Kredite",
// "Kreditzinsen", "Schulden"), without totals that could not add up. texts: "Anz. Aktien: ",
// "Dividende / Aktie: " (none is kept for a bank), "Börsenwert: " of its stock.
View bankBalance(const ViewContext& ctx, int32_t bankId);
// companyBalance for a company, bankBalance for a bank; the columns only for anyone else.
View firmBalance(const ViewContext& ctx, state::OwnerRef firm);

// The company's loans ("Kredite" tab): columns "Name", "Zins", "Summe", "Fällig"; per loan of the
// company: name | HundredthsText(rate × 10) + "%" | amount | rounds left (termRounds −
// elapsedRounds); id = loan id.
View companyLoans(const ViewContext& ctx, state::OwnerRef borrower);
inline View companyLoans(const ViewContext& ctx, int32_t companyId) {
  return companyLoans(ctx, state::OwnerRef::of(state::OwnerKind::Company, companyId));
}

// The company's current accounts ("KontoKorrent" tab): columns "Bank", "Stand", "Zinsen"; per
// account of the company: bank name | balance | HundredthsText(rateB × 10) + "/ " +
// HundredthsText(overdraftRate × 10); a row in debit (balance < 0) is blue. The id is the bank id:
// an owner has at most one current account per bank, and the commands that close an account or
// change its limit name the bank.
View companyAccounts(const ViewContext& ctx, state::OwnerRef owner);
inline View companyAccounts(const ViewContext& ctx, int32_t companyId) {
  return companyAccounts(ctx, state::OwnerRef::of(state::OwnerKind::Company, companyId));
}

// ---- profit and loss

inline constexpr int kProfitLossLines = 22;
// Line names by line number 1..22; entry 0 is unused.
extern const std::array<std::string_view, kProfitLossLines + 1> kProfitLossLineNames;
// True for the lines computed from others: 6, 10, 16, 19, 22.
bool isProfitLossSubtotal(int line);

// "Gesamtrechnung": columns "Rechnungspunkt", "Betrag"; 22 rows, line name | amount, id = line
// number. The amount of a plain line is the sum of the owner's ProfitLossLine records with that
// number; the subtotals are computed from the lines and shown emphasised (records stored under a
// subtotal's number are ignored):
//   6 = 1 + 2 + 3 + 4 − 5, 10 = 6 − 7 − 8 − 9, 16 = 10 + 11 + 12 + 13 − 14 − 15, 19 = 16 + 17 − 18,
//   22 = 19 − 20 − 21.
// texts: the window title "Gewinn- und Verlustrechnung".
View profitAndLoss(const ViewContext& ctx, int32_t ownerId, int32_t ownerKind);

// "Detailaufstellung" for one line: columns "Art", "Betrag".
//   A plain line: per record of the owner with that number, in list order: label | amount; id 0.
//   A subtotal: the lines it is made of, name | the amount as it enters the subtotal (subtracted
//   lines negated), so that the rows add up to the subtotal; id = that line's number.
//   Any other line number: no rows.
View profitAndLossDetail(const ViewContext& ctx, int32_t ownerId, int32_t ownerKind, int line);

}  // namespace ovrel::views
