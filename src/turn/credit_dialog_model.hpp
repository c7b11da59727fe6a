#pragma once
// The credit dialog: the credit offers of the banks, the details of one, and the offers taken
// over into a second list. "OK" takes one credit per row of that list, each for the offer's
// maximum sum.
#include <cstdint>
#include <string>
#include <vector>

#include "turn/command_dialog.hpp"

namespace ovrel::turn {

// Where a credit offer keeps what the record does not name: the maximum sum (the value after the
// bank's further values, where a loan keeps its amount) and the rating the bank asks for, in
// hundredths of a percent of the sum.
inline constexpr size_t kCreditOfferMaximumIndex = 4;
inline constexpr size_t kCreditOfferRatingIndex = 5;

class CreditDialogModel : public CommandDialog {
 public:
  CreditDialogModel(const StateIndex& index, state::OwnerRef borrower);

  static constexpr std::string_view kTitle = "Kredit aufnehmen";
  [[nodiscard]] std::string openStatus() const override { return std::string(kTitle); }

  // Columns "Name", "Bank", "Zins", "max. Summe", "Laufzeit" (both lists).
  [[nodiscard]] static std::vector<std::string> columns();
  // Every credit offer: name | bank | HundredthsText(rate × 10) | MoneyText(maximum) | term;
  // id = offer id.
  [[nodiscard]] const std::vector<DialogRow>& offers() const { return offers_; }
  // The details of offer row `row`, one line each: the offer, the bank, the maximum, the rate, the
  // term, the interest over the whole term, the repayment, the rating asked for and its share of
  // the sum. "" for no such row.
  [[nodiscard]] std::string details(size_t row) const;

  // A double click on an offer: the offer is copied into the taken list, once per call. Nothing
  // else takes an offer (not opening the dialog, not selecting or right-clicking a row), so that
  // only a credit the player asked for enters the turn.
  void take(size_t row);
  [[nodiscard]] const std::vector<DialogRow>& taken() const { return taken_; }
  // A right click on a taken row removes it.
  void removeTaken(size_t row);

  // "OK" needs a taken offer; nothing to refuse beyond that.
  [[nodiscard]] bool okEnabled() const override { return !taken_.empty(); }
  [[nodiscard]] std::optional<DialogMessage> refusal() const override { return std::nullopt; }
  // "OK": one "Fi;KA" per taken row, in list order, with the row's "max. Summe" text as amount.
  std::vector<Command> commit(Turn& turn, platform::DateValue now) override;

 private:
  const StateIndex& index_;
  state::OwnerRef borrower_;
  std::vector<DialogRow> offers_;
  std::vector<DialogRow> taken_;
};

}  // namespace ovrel::turn
