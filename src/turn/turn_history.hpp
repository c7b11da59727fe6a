#pragma once
// The undo history of the turn being composed: every change of the turn and the standing commands
// (a command added, one that replaced an older line by key, lines deleted, standing commands
// subscribed or deleted, a dialog's commit) is one step that can be undone and redone.
//
// A step keeps only what it changed, never a copy of the turn: the lines it took out (with their
// positions before the change) and the lines it put in (with their positions after it). A turn of
// 10^4 lines so costs a step the lines it touched in memory and one pass over the turn in time,
// for recording, undoing and redoing alike.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "state/game_state.hpp"
#include "turn/command.hpp"

namespace ovrel::turn {

// What one change did to a list of commands.
struct CommandsEdit {
  // The lines taken out, by ascending position in the list before the change.
  std::vector<std::pair<size_t, Command>> removed;
  // The lines put in, by ascending position in the list after the change.
  std::vector<std::pair<size_t, Command>> inserted;
  [[nodiscard]] bool empty() const { return removed.empty() && inserted.empty(); }
};

// An edit that turns `before` into `after`. The lines equal at both ends are kept; between them a
// line of `before` is kept while it matches the next line of `after` and taken out otherwise, and
// what is left of `after` is put in. That is the smallest edit for the changes the game window
// makes (lines taken out anywhere, lines added at the end, one line replaced in place); any other
// change still gives a correct edit, only a larger one.
CommandsEdit diffCommands(const std::vector<Command>& before, const std::vector<Command>& after);
// Applies the edit to the list as it was before the change (the list becomes as after it).
void redoEdit(std::vector<Command>& list, const CommandsEdit& edit);
// Takes the edit back from the list as it was after the change (the list becomes as before it).
void undoEdit(std::vector<Command>& list, const CommandsEdit& edit);

// One change of the turn.
struct TurnStep {
  CommandsEdit turn;
  CommandsEdit standing;
  // Machine records of the world that the change replaced (the set-up dialogs plan them), as they
  // were before and after it; the window's lists show the planned set-up.
  std::vector<state::Machine> machinesBefore;
  std::vector<state::Machine> machinesAfter;
  // What the status bar said of the change ("1 Befehl gelöscht").
  std::string text;
  [[nodiscard]] bool empty() const {
    return turn.empty() && standing.empty() && machinesBefore.empty() && machinesAfter.empty();
  }
};

class TurnHistory {
 public:
  // Records a change made after the steps in effect; the steps undone before it can no longer be
  // redone. An empty step is not recorded.
  void record(TurnStep step);
  [[nodiscard]] bool canUndo() const { return done_ > 0; }
  [[nodiscard]] bool canRedo() const { return done_ < steps_.size(); }
  // Takes the newest step in effect back from the turn and the standing commands; the step (the
  // caller restores its machinesBefore), or null when there is none.
  const TurnStep* undo(Turn& turn, StandingCommands& standing);
  // Makes the step undone last again; the step (the caller restores its machinesAfter), or null.
  const TurnStep* redo(Turn& turn, StandingCommands& standing);

 private:
  std::vector<TurnStep> steps_;
  size_t done_ = 0;  // steps_[0, done_) are in effect
};

}  // namespace ovrel::turn
