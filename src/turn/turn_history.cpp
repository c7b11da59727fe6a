/*
 * Finds the edit between two command lists, applies it either way, and keeps a linear undo/redo
 * stack of such edits. diffCommands trims the equal ends and then walks the middle greedily; apply
 * rebuilds a list in one pass from one set of positioned lines to drop and one to put in, and
 * undoEdit only swaps the two sets. TurnHistory::record cuts off the undone steps before
 * appending, and undo and redo move the done_ boundary by one step while applying the step to both
 * the turn and the standing commands.
 */
#include "turn/turn_history.hpp"

#include <algorithm>

namespace ovrel::turn {

CommandsEdit diffCommands(const std::vector<Command>& before, const std::vector<Command>& after) {
  CommandsEdit edit;
  const size_t shorter = std::min(before.size(), after.size());
  size_t prefix = 0;
  while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
  size_t suffix = 0;
  // The suffix is bounded by shorter - prefix so that the two ends never claim the same line.
  // Example: before [a,b,c], after [a,c]: prefix 1, suffix 1, so b at position 1 is removed and
  // nothing is inserted.
  while (suffix < shorter - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
    ++suffix;
  }
  const size_t beforeEnd = before.size() - suffix;
  const size_t afterEnd = after.size() - suffix;
  size_t j = prefix;
  for (size_t i = prefix; i < beforeEnd; ++i) {
    if (j < afterEnd && before[i] == after[j]) {
      ++j;
    } else {
      // Positions of removed lines refer to `before`; those of inserted lines (below) refer to
      // `after`, which is what apply expects.
      edit.removed.emplace_back(i, before[i]);
    }
  }
  for (; j < afterEnd; ++j) edit.inserted.emplace_back(j, after[j]);
  return edit;
}

namespace {

// Rebuilds the list in one pass: the lines at the positions `out` names are dropped, the kept
// ones move over in order, and the lines of `in` stand at their positions of the result.
void apply(std::vector<Command>& list, const std::vector<std::pair<size_t, Command>>& out,
           const std::vector<std::pair<size_t, Command>>& in) {
  std::vector<Command> result;
  result.reserve(list.size() - out.size() + in.size());
  auto nextOut = out.begin();
  auto nextIn = in.begin();
  for (size_t i = 0; i < list.size(); ++i) {
    // `out` positions index the list as it stands and must ascend; a position never reached is
    // simply not dropped.
    if (nextOut != out.end() && nextOut->first == i) {
      ++nextOut;
      continue;
    }
    while (nextIn != in.end() && nextIn->first == result.size()) result.push_back((nextIn++)->second);
    result.push_back(std::move(list[i]));
  }
  while (nextIn != in.end()) result.push_back((nextIn++)->second);
  list = std::move(result);
}

}  // namespace

void redoEdit(std::vector<Command>& list, const CommandsEdit& edit) { apply(list, edit.removed, edit.inserted); }

void undoEdit(std::vector<Command>& list, const CommandsEdit& edit) { apply(list, edit.inserted, edit.removed); }

void TurnHistory::record(TurnStep step) {
  if (step.empty()) return;
  // Drops the steps undone before, so redo can only replay what follows the steps in effect.
  steps_.resize(done_);
  steps_.push_back(std::move(step));
  done_ = steps_.size();
}

const TurnStep* TurnHistory::undo(Turn& turn, StandingCommands& standing) {
  if (!canUndo()) return nullptr;
  // The returned pointer points into steps_ and stays valid only until the next record, which may
  // reallocate the vector.
  const TurnStep& step = steps_[--done_];
  undoEdit(turn.commands, step.turn);
  undoEdit(standing.commands, step.standing);
  return &step;
}

const TurnStep* TurnHistory::redo(Turn& turn, StandingCommands& standing) {
  if (!canRedo()) return nullptr;
  const TurnStep& step = steps_[done_++];
  redoEdit(turn.commands, step.turn);
  redoEdit(standing.commands, step.standing);
  return &step;
}

}  // namespace ovrel::turn
