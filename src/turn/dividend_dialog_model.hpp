#pragma once
// The dividend dialog of a company: how much of its profit it pays out, a slider and a typed
// amount from 0 to the profit that always show the same amount.
#include <cstdint>
#include <string>

#include "turn/command_dialog.hpp"
#include "turn/typed_number.hpp"

namespace ovrel::turn {

class DividendDialogModel : public CommandDialog {
 public:
  DividendDialogModel(const StateIndex& index, state::OwnerRef payer);

  // "Dividende ausschütten für " + name.
  [[nodiscard]] std::string title() const;
  static constexpr std::string_view kHeading = "Gewinnanteil als Dividende";
  // "Dividende für " + participantName + " festlegen".
  [[nodiscard]] std::string openStatus() const override;

  // The profit (a bank's record keeps none: 0); the range of the amount is 0 .. max(profit, 0).
  [[nodiscard]] int64_t profit() const { return profit_; }
  [[nodiscard]] int64_t maximum() const { return profit_ > 0 ? profit_ : 0; }
  [[nodiscard]] int64_t amount() const { return amount_.value(); }
  // The slider: held within 0 .. maximum().
  void setAmount(int64_t amount);
  // The typed amount ("Dividende"): a text that does not read within 0 .. maximum() is refused at
  // "OK", never cut into the range.
  void setAmountText(std::string_view text) { amount_.setText(text); }
  [[nodiscard]] const std::string& amountText() const { return amount_.text(); }
  [[nodiscard]] std::optional<DialogMessage> refusal() const override { return amount_.refusal(); }

  // The read-only lines: "Gewinn" MoneyText(profit); "Anteil je Aktie"
  // HundredthsText(amount × 100 / shares) ("" without shares); "Erhöhung Eigenkapitals"
  // MoneyText(profit − amount).
  [[nodiscard]] std::string profitText() const;
  [[nodiscard]] std::string perShareText() const;
  [[nodiscard]] std::string equityText() const;

  // "OK": "Fi;DA" with the amount, unless refused.
  std::vector<Command> commit(Turn& turn, platform::DateValue now) override;

 private:
  const StateIndex& index_;
  state::OwnerRef payer_;
  int64_t profit_ = 0;
  int64_t shares_ = 0;
  TypedValue amount_{{"Dividende", 0, 0}, 0};
};

}  // namespace ovrel::turn
