/*
 * Builds the credit dialog's offer rows from the game state's credit offers, writes the detail
 * text of one offer, keeps the offers the player took in a second list, and on commit turns each
 * taken row into one "Fi;KA" command added to the turn. The constructor builds offers_ in the same
 * order as state().creditOffers, so details() uses a row number directly as an index into that
 * state list. take and removeTaken change only taken_; commit reads taken_, adds the commands and
 * then empties it.
 */
#include "turn/credit_dialog_model.hpp"

#include "state/formatting.hpp"

namespace ovrel::turn {

namespace {

using state::HundredthsText;
using state::MoneyText;

// n / 1000 rounded half away from zero.
int64_t perMilleRounded(int64_t n) { return n >= 0 ? (n + 500) / 1000 : -((-n + 500) / 1000); }

}  // namespace

CreditDialogModel::CreditDialogModel(const StateIndex& index, state::OwnerRef borrower)
    : index_(index), borrower_(borrower) {
  for (const auto& o : index_.state().creditOffers) {
    offers_.push_back(
        {{o.name, std::string(index_.bankName(o.bankId())), HundredthsText(int64_t{o.interestRate()} * 10),
          MoneyText(o.values[kCreditOfferMaximumIndex]), std::to_string(o.termRounds())},
         o.id(),
         ""});
  }
}

std::vector<std::string> CreditDialogModel::columns() {
  return {"Name", "Bank", "Zins", "max. Summe", "Laufzeit"};
}

std::string CreditDialogModel::details(size_t row) const {
  if (row >= offers_.size()) return "";
  // offers_ holds one row per offer in this same order, so the bound checked against offers_ also
  // holds for creditOffers as long as that list has not changed since construction.
  const state::CreditOffer& o = index_.state().creditOffers[row];
  const int64_t max = o.values[kCreditOfferMaximumIndex];
  const int64_t rate = o.interestRate();  // tenths of a percent per round
  const int64_t term = o.termRounds();
  const int64_t rating = o.values[kCreditOfferRatingIndex];  // hundredths of a percent of the sum
  // The product is in tenths of a percent, so it is divided by 1000 with rounding. Example: max
  // 10000, term 10 rounds, rate 50 (5%): 10000 × 10 × 50 = 5000000, which gives 5000 in interest
  // and a repayment of 15000.
  const int64_t interest = perMilleRounded(max * term * rate);
  std::string out;
  out += "Kredit: " + o.name + "\n";
  out += "Kreditgebende Bank: " + std::string(index_.bankName(o.bankId())) + "\n";
  out += "Maximale Kreditsumme: " + MoneyText(max) + "\n";
  out += "zu einem Zinssatz: " + HundredthsText(rate * 10) + "% pro Runde\n\n";
  out += "maximale Laufzeit: " + std::to_string(term) + " Runden\n\n";
  out += "Zinsen bei voller Laufzeit: " + MoneyText(interest) + "\n";
  out += "Rückzahlung bei Fälligkeit: " + MoneyText(max + interest) + "\n";
  // The rating is a share of the sum in hundredths of a percent, as the next line shows it.
  out += "die erforderliche Bonität ist " + MoneyText(max * rating / 10000) + "\n";
  out += "Das entspricht " + HundredthsText(rating) + "% der Kreditsumme";
  return out;
}

void CreditDialogModel::take(size_t row) {
  if (row < offers_.size()) taken_.push_back(offers_[row]);
}

void CreditDialogModel::removeTaken(size_t row) {
  if (row < taken_.size()) taken_.erase(taken_.begin() + static_cast<std::ptrdiff_t>(row));
}

std::vector<Command> CreditDialogModel::commit(Turn& turn, platform::DateValue now) {
  std::vector<Command> added;
  // The id and kind prefix is shared by every line. Borrower 7 of kind 1 taking offer 3 with a
  // maximum of 10'000 gives "Fi;KA;7;1;3;10'000".
  const std::string who = std::to_string(borrower_.id) + ";" + std::to_string(borrower_.kind) + ";";
  for (const auto& row : taken_) {
    // The amount is the list's money text ("10'000"), as the evaluation reads it.
    const std::string line = "Fi;KA;" + who + std::to_string(row.id) + ";" + row.cells[3];
    // Only a command reported as Added is returned. It is read as the last entry of turn.commands.
    if (AddCommand(turn, borrower_.id, borrower_.kind, line, now) == AddResult::Added) {
      added.push_back(turn.commands.back());
    }
  }
  // The taken list is emptied even when AddCommand refused some of its rows, so a refused row must
  // be taken again.
  taken_.clear();
  return added;
}

}  // namespace ovrel::turn
