#pragma once
// The dividend dialog of a company: how much of its profit it pays out, a slider and a spin box
// from 0 to the profit that always show the same amount.
#include <cstdint>
#include <string>

#include "turn/command_dialog.hpp"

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
  [[nodiscard]] int64_t amount() const { return amount_; }
  void setAmount(int64_t amount);  // held within 0 .. maximum()

  // The read-only lines: "Gewinn" MoneyText(profit); "Anteil je Aktie"
  // HundredthsText(amount × 100 / shares) ("" without shares); "Erhöhung Eigenkapitals"
  // MoneyText(profit − amount).
  [[nodiscard]] std::string profitText() const;
  [[nodiscard]] std::string perShareText() const;
  [[nodiscard]] std::string equityText() const;

  // "OK": "Fi;DA" with the amount.
  std::vector<Command> commit(Turn& turn, platform::DateValue now) override;

 private:
  const StateIndex& index_;
  state::OwnerRef payer_;
  int64_t profit_ = 0;
  int64_t shares_ = 0;
  int64_t amount_ = 0;
};

}  // namespace ovrel::turn
