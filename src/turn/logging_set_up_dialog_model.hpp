#pragma once
// "Einstellungen Abholzen" of a sawing machine: the forest to fell in (with three filters), the age
// classes of the trees to fell and how many trees. "OK" plans the machine's record (the forest,
// the age classes and the quantity × 100, which "Wald abholzen" takes up again) and adds "Pr;MD"
// with the quantity as entered.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "turn/command_dialog.hpp"
#include "turn/typed_number.hpp"

namespace ovrel::turn {

// The forest list of the dialog as the forest views build it: the rows (id = forest number) and
// the row of the forest chosen before, when the filter keeps it.
struct LoggingForestRows {
  std::vector<std::string> columns;
  std::vector<DialogRow> rows;
  std::optional<size_t> reselect;
};
// Fills the list for a filter (0 "alles", 1 "öffentlicher Wald", 2 "nur eigener Wald") and the
// forest chosen before (-1: none).
using LoggingForestFn = std::function<LoggingForestRows(int filter, int32_t chosenForest)>;

class LoggingSetUpDialogModel : public CommandDialog {
 public:
  LoggingSetUpDialogModel(const state::Machine& machine, LoggingForestFn forests);

  static constexpr std::string_view kTitle = "Einstellungen Abholzen";
  static constexpr std::string_view kAgeCaption = "Alter der zu fällenden Bäume";
  static constexpr std::string_view kQuantityCaption = "Menge der Bäume";
  // "Abholzen von  Maschine '" + MachineLabel + "'".
  [[nodiscard]] std::string openStatus() const override;

  // The filter (preset 0, "alles"); refilling selects the forest chosen before again.
  void setFilter(int filter);
  [[nodiscard]] int filter() const { return filter_; }
  [[nodiscard]] const LoggingForestRows& forests() const { return forests_; }
  // The row of the chosen forest in the list as it is (nothing when filtered out or none chosen).
  [[nodiscard]] std::optional<size_t> forestRow() const;
  void selectForest(std::optional<size_t> row);
  // The forest chosen, -1 for none: the machine's own at first. A forest the filter leaves out
  // of the list is not chosen, but is chosen again when a filter shows it.
  [[nodiscard]] int32_t forest() const { return forestRow() ? forest_ : -1; }

  // The twelve age classes of AgeClassNames, the machine's own at first; "Alle" chooses all.
  void setAgeClass(size_t ageClass, bool chosen);
  void chooseAllAgeClasses();
  [[nodiscard]] bool ageClass(size_t ageClass) const;
  // Bit i set for age class i.
  [[nodiscard]] int32_t ageClassSet() const { return ages_; }

  // "Menge der Bäume": 0 .. 100,000 trees, preset the record's planned amount ÷ 100; "Max" sets
  // the machine's maximum quantity.
  static constexpr int64_t kQuantityMax = 100'000;
  [[nodiscard]] int64_t quantity() const { return quantity_.value(); }
  // A preset (the record's amount, "Max"): held within 0 .. kQuantityMax.
  void setQuantity(int64_t quantity);
  void setMaximum();
  // What the player typed: a text outside 0 .. kQuantityMax is refused at "OK", never cut.
  void setQuantityText(std::string_view text) { quantity_.setText(text); }
  [[nodiscard]] const std::string& quantityText() const { return quantity_.text(); }

  // "Fehlende Einstellungen" / "Sie müssen einen Wald und mindestens eine Altergruppe wählen"
  // without a forest or without any age class; else the refusal of a typed quantity.
  [[nodiscard]] std::optional<DialogMessage> refusal() const override;
  // "OK" is always pressable: what is missing is said by refusal(), not by a disabled button.
  [[nodiscard]] bool okEnabled() const override { return true; }
  // "OK": "Pr;MD;" machine ";" forest ";" age class set ";" quantity for the owner, unless refused.
  std::vector<Command> commit(Turn& turn, platform::DateValue now) override;
  // The record with the forest, the age class set and the quantity × 100, once committed.
  [[nodiscard]] std::vector<state::Machine> plannedMachines() const override;

 private:
  state::Machine machine_;
  LoggingForestFn fill_;
  int filter_ = 0;
  LoggingForestRows forests_;
  int32_t forest_ = -1;
  int32_t ages_ = 0;
  TypedValue quantity_{{"Menge der Bäume", 0, kQuantityMax}, 0};
  bool committed_ = false;
};

}  // namespace ovrel::turn
