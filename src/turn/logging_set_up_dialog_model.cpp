/*
 * Holds the logging set-up of one copy of a machine: the chosen forest id, a bit set of age
 * classes and a typed tree quantity. The forest list comes from the injected fill function. It is
 * rebuilt on every filter change and is given the current forest so that forest can be selected
 * again. forest() reports the id only while the current list holds it. commit() checks refusal()
 * and adds the "Pr;MD" command for the owner. Only when the command is added does it write the
 * forest, the age classes and the quantity × 100 into the copy that plannedMachines() returns.
 */
#include "turn/logging_set_up_dialog_model.hpp"

#include <algorithm>

#include "turn/describe.hpp"
#include "turn/machine_set_up_dialog_model.hpp"

namespace ovrel::turn {

namespace {
// The low kAgeClassCount bits are set; for twelve classes (1 << 12) - 1 = 4095.
constexpr int32_t kAllAgeClasses = (1 << state::kAgeClassCount) - 1;
}

LoggingSetUpDialogModel::LoggingSetUpDialogModel(const state::Machine& machine, LoggingForestFn forests)
    : machine_(machine), fill_(std::move(forests)) {
  // Any negative stored forest becomes -1, the "none" value that forest() and selectForest use.
  forest_ = machine.loggingForest() >= 0 ? machine.loggingForest() : -1;
  // Masking drops stored bits above the age classes, so ageClassSet() never carries them.
  ages_ = machine.loggingSettings(0) & kAllAgeClasses;
  // The record keeps trees × 100, so a stored 2500 presets 25 trees.
  setQuantity(machine.loggingSettings(1) / 100);
  // This must follow the forest_ assignment, because the fill function gets forest_ to build the
  // first list.
  setFilter(0);
}

std::string LoggingSetUpDialogModel::openStatus() const {
  return "Abholzen von  Maschine '" + MachineLabel(machine_) + "'";
}

void LoggingSetUpDialogModel::setFilter(int filter) {
  // For example, 5 becomes 2 and -1 becomes 0.
  filter_ = std::clamp(filter, 0, 2);
  // Without a fill function the list stays empty, so forest() gives -1 and refusal() objects.
  forests_ = fill_ ? fill_(filter_, forest_) : LoggingForestRows{};
}

std::optional<size_t> LoggingSetUpDialogModel::forestRow() const {
  for (size_t r = 0; r < forests_.rows.size(); ++r) {
    if (forests_.rows[r].id == forest_ && forest_ >= 0) return r;
  }
  return std::nullopt;
}

void LoggingSetUpDialogModel::selectForest(std::optional<size_t> row) {
  // The row's id is kept, not its index, so the choice survives a refill that moves or hides the
  // row.
  forest_ = row && *row < forests_.rows.size() ? static_cast<int32_t>(forests_.rows[*row].id) : -1;
}

void LoggingSetUpDialogModel::setAgeClass(size_t ageClass, bool chosen) {
  // Classes out of range are ignored without a message.
  if (ageClass >= state::kAgeClassCount) return;
  const int32_t bit = int32_t{1} << ageClass;
  // For example, ages_ 0b101 with class 1 chosen gives 0b111; with class 0 unchosen it gives
  // 0b100.
  ages_ = chosen ? (ages_ | bit) : (ages_ & ~bit);
}

void LoggingSetUpDialogModel::chooseAllAgeClasses() { ages_ = kAllAgeClasses; }

bool LoggingSetUpDialogModel::ageClass(size_t ageClass) const {
  return ageClass < state::kAgeClassCount && ((ages_ >> ageClass) & 1) != 0;
}

void LoggingSetUpDialogModel::setQuantity(int64_t quantity) {
  quantity_.setValue(std::clamp<int64_t>(quantity, 0, kQuantityMax));
}

void LoggingSetUpDialogModel::setMaximum() { setQuantity(machine_.productionQuantity()); }

std::optional<DialogMessage> LoggingSetUpDialogModel::refusal() const {
  // This uses forest(), so a forest that the filter hides counts as missing.
  if (forest() < 0 || ages_ == 0) {
    return DialogMessage{"Fehlende Einstellungen",
                         "Sie müssen einen Wald und mindestens eine Altergruppe wählen"};
  }
  return quantity_.refusal();
}

std::vector<Command> LoggingSetUpDialogModel::commit(Turn& turn, platform::DateValue now) {
  if (refusal()) return {};
  // The command carries the quantity as typed, in trees; only the record gets × 100.
  const std::string line = "Pr;MD;" + std::to_string(machine_.id()) + ";" + std::to_string(forest()) + ";" +
                           std::to_string(ages_) + ";" + std::to_string(quantity());
  // When the command is not added, the machine copy and committed_ stay unchanged.
  if (AddCommand(turn, machine_.ownerId(), machine_.ownerKind(), line, now) != AddResult::Added) return {};
  machine_.loggingForest() = forest();
  machine_.loggingSettings(0) = ages_;
  // For example, 25 trees are stored as 2500.
  machine_.loggingSettings(1) = plannedAmountOf(quantity(), true);
  committed_ = true;
  return {turn.commands.back()};
}

std::vector<state::Machine> LoggingSetUpDialogModel::plannedMachines() const {
  if (!committed_) return {};
  return {machine_};
}

}  // namespace ovrel::turn
