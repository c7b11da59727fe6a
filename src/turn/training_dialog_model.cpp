/*
 * Lists every skill from number 1 of SkillNames with its training rounds and cost, and keeps the
 * worker's name and trained-skill bits. The selected row drives the title and whether OK is
 * enabled; commit adds an "Ar;U;" line for the company and returns it.
 */
#include "turn/training_dialog_model.hpp"

#include "state/formatting.hpp"
#include "state/names.hpp"
#include "turn/describe.hpp"

namespace ovrel::turn {

TrainingDialogModel::TrainingDialogModel(const StateIndex& index, int32_t workerNumber, int32_t companyId)
    : worker_(workerNumber), company_(companyId) {
  // An unknown worker leaves the name empty and the bits 0, so no skill counts as held.
  if (const state::Worker* w = index.worker(workerNumber)) {
    name_ = w->name;
    trained_ = w->trainedSkills();
  }
  for (int32_t skill = 1; skill < static_cast<int32_t>(state::SkillNames.size()); ++skill) {
    rows_.push_back({{std::string(state::SkillNames[static_cast<size_t>(skill)]),
                      std::to_string(trainingRounds(skill)), state::MoneyText(trainingCost(skill))},
                     skill,
                     ""});
  }
}

std::vector<std::string> TrainingDialogModel::columns() { return {"Ausbildung", "Dauer", "Kosten"}; }

std::string TrainingDialogModel::title() const {
  if (!selected_) return name_ + " ausbilden für ";
  if (hasSkill(*selected_)) return name_ + " hat diese Ausbildung schon";
  return name_ + " ausbilden für " + rows_[*selected_].cells[0];
}

void TrainingDialogModel::select(std::optional<size_t> row) {
  // A row past the end clears the selection instead of keeping it.
  selected_ = row && *row < rows_.size() ? row : std::nullopt;
}

bool TrainingDialogModel::hasSkill(size_t row) const {
  // Bit `id` of trained_: for example trained_ = 4 (binary 100) means skill 2 is held.
  return row < rows_.size() && ((static_cast<uint32_t>(trained_) >> rows_[row].id) & 1u) != 0;
}

bool TrainingDialogModel::okEnabled() const { return selected_ && !hasSkill(*selected_); }

std::vector<Command> TrainingDialogModel::commit(Turn& turn, platform::DateValue now) {
  if (!okEnabled()) return {};
  const std::string line = "Ar;U;" + std::to_string(worker_) + ";" + std::to_string(rows_[*selected_].id);
  // Nothing is returned unless AddCommand reports Added; then the turn's last command is returned.
  if (AddCommand(turn, company_, 1, line, now) != AddResult::Added) return {};
  return {turn.commands.back()};
}

}  // namespace ovrel::turn
