#pragma once
// The bankruptcy dialog of a company or bank: how fast the proceedings run.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "turn/command_dialog.hpp"

namespace ovrel::turn {

class BankruptcyDialogModel : public CommandDialog {
 public:
  BankruptcyDialogModel(const StateIndex& index, state::OwnerRef debtor);

  static constexpr std::string_view kTitle = "Konkurs anmelden";
  static constexpr std::string_view kHeading = "Konkursverfahren";
  static constexpr std::array<std::string_view, 5> kOptions = {
      "sehr schnell (2 Runden)", "schnell (3 Runden)", "normal (5 Runden)", "langsam (7 Runden)",
      "sehr langsam (9 Runden)"};
  static constexpr std::array<int, 5> kRounds = {2, 3, 5, 7, 9};

  // "Konkurs für " + participantName + " anmelden".
  [[nodiscard]] std::string openStatus() const override;
  // "Doch keinen Konkurs anmelden".
  [[nodiscard]] std::string cancelStatus() const override { return "Doch keinen Konkurs anmelden"; }

  // The chosen option (0 .. 4); preset "normal (5 Runden)".
  [[nodiscard]] size_t option() const { return option_; }
  void setOption(size_t option);

  // An option is always chosen: nothing to wait for or refuse.
  [[nodiscard]] bool okEnabled() const override { return true; }
  [[nodiscard]] std::optional<DialogMessage> refusal() const override { return std::nullopt; }
  // "OK": "Au;FK" with the option's rounds.
  std::vector<Command> commit(Turn& turn, platform::DateValue now) override;

 private:
  const StateIndex& index_;
  state::OwnerRef debtor_;
  size_t option_ = 2;
};

}  // namespace ovrel::turn
