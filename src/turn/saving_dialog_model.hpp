#pragma once
// The saving dialog: the banks with their savings rates; a double click asks how much to save at
// the bank and adds a row; "OK" saves one amount per row.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "turn/command_dialog.hpp"
#include "turn/typed_number.hpp"

namespace ovrel::turn {

class SavingDialogModel : public CommandDialog {
 public:
  SavingDialogModel(const StateIndex& index, state::OwnerRef saver);

  static constexpr std::string_view kTitle = "Sparen";
  [[nodiscard]] std::string openStatus() const override { return std::string(kTitle); }

  // "Bank", "Zins": every bank with HundredthsText(savings rate × 10); id = bank id.
  [[nodiscard]] static std::vector<std::string> bankColumns();
  [[nodiscard]] const std::vector<DialogRow>& banks() const { return banks_; }
  // "Bank: " + name + "\n" + "Zinssatz: " + rate + " pro Runde\n"; "" for no such row.
  [[nodiscard]] std::string details(size_t row) const;

  // The input box of a double click on bank row `row`: title "Bei " + bank + " Geld sparen".
  [[nodiscard]] std::string inputTitle(size_t row) const;
  static constexpr std::string_view kInputPrompt = "Geben Sie an, welche Summe Sie sparen wollen";
  static constexpr std::string_view kInputPreset = "1000";
  // The answer of that box ("Summe", 1 .. 2'147'483'647, read by readTypedNumber) adds a row
  // bank | rate | MoneyText(amount). Anything else adds nothing and gives the message to show;
  // no such bank row adds nothing and gives no message.
  std::optional<DialogMessage> addSaving(size_t row, std::string_view typed);
  static constexpr NumberField kAmountField{"Summe", 1, INT32_MAX};

  // "Bank", "Zins", "Summe".
  [[nodiscard]] static std::vector<std::string> savingColumns();
  [[nodiscard]] const std::vector<DialogRow>& savings() const { return savings_; }
  // A right click removes a row.
  void removeSaving(size_t row);

  // "OK" needs a saving row; the amounts were checked as they were typed.
  [[nodiscard]] bool okEnabled() const override { return !savings_.empty(); }
  [[nodiscard]] std::optional<DialogMessage> refusal() const override { return std::nullopt; }
  // "OK": one "Fi;GS" per row, in list order, with the row's amount text.
  std::vector<Command> commit(Turn& turn, platform::DateValue now) override;

 private:
  const StateIndex& index_;
  state::OwnerRef saver_;
  std::vector<DialogRow> banks_;
  std::vector<DialogRow> savings_;
};

}  // namespace ovrel::turn
