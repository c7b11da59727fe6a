#include "turn/turn_history.hpp"

#include <gtest/gtest.h>

namespace ovrel::turn {
namespace {

// Commands named by one letter (with its actor, so that equal texts of two actors differ).
std::vector<Command> commands(std::string_view letters, int32_t actor = 1) {
  std::vector<Command> out;
  for (char c : letters) out.push_back(Command{std::string(1, c), actor, 0, 0});
  return out;
}

std::string letters(const std::vector<Command>& list) {
  std::string out;
  for (const auto& c : list) out += c.text;
  return out;
}

// Every kind of change gives an edit that redoes and undoes it exactly, and the ones the game
// window makes keep no more lines than they touched.
TEST(CommandsEdit, RedoesAndUndoesEveryChangeAndKeepsOnlyWhatItTouched) {
  struct Case {
    const char* what;
    std::string before, after;
    size_t kept;  // lines the edit holds at most
  };
  const Case cases[] = {
      {"added at the end", "abcd", "abcde", 1},
      {"replaced by key (taken out, the new one at the end)", "abcdef", "acdefx", 2},
      {"replaced the only line", "a", "x", 2},
      {"several taken out", "abcdefgh", "bdeh", 4},
      {"everything taken out", "abc", "", 3},
      {"into an empty list", "", "ab", 2},
      {"one replaced in place", "abcde", "abxde", 2},
      {"put in in the middle", "abcd", "abxcd", 1},
      {"duplicates around the change", "aaba", "aaa", 1},
      {"taken out and added twice (a dialog's commit)", "abcdef", "bcefxy", 4},
      {"nothing", "abc", "abc", 0},
      {"reordered (any change is still right)", "abcd", "dcba", 8},
  };
  for (const Case& c : cases) {
    const auto before = commands(c.before);
    const auto after = commands(c.after);
    const CommandsEdit edit = diffCommands(before, after);
    EXPECT_LE(edit.removed.size() + edit.inserted.size(), c.kept) << c.what;
    auto list = before;
    redoEdit(list, edit);
    EXPECT_EQ(list, after) << c.what;
    undoEdit(list, edit);
    EXPECT_EQ(list, before) << c.what;
  }
  // A line equal in text but of another actor is another line.
  const CommandsEdit actor = diffCommands(commands("ab", 1), commands("ab", 2));
  EXPECT_EQ(actor.removed.size(), 2u);
}

TEST(TurnHistory, UndoRedoAndANewChangeDropsWhatWasUndone) {
  Turn turn;
  StandingCommands standing;
  TurnHistory history;
  EXPECT_FALSE(history.canUndo());
  EXPECT_FALSE(history.canRedo());
  EXPECT_EQ(history.undo(turn, standing), nullptr);

  // Three steps: two lines added, a standing command, one line taken out.
  auto step = [&](std::string_view turnAfter, std::string_view standingAfter, const char* text) {
    TurnStep s;
    s.turn = diffCommands(turn.commands, commands(turnAfter));
    s.standing = diffCommands(standing.commands, commands(standingAfter));
    s.text = text;
    turn.commands = commands(turnAfter);
    standing.commands = commands(standingAfter);
    history.record(std::move(s));
  };
  step("ab", "", "zwei");
  step("ab", "a", "abonniert");
  step("b", "a", "gelöscht");
  history.record(TurnStep{});  // nothing changed: no step
  ASSERT_TRUE(history.canUndo());

  const TurnStep* undone = history.undo(turn, standing);
  ASSERT_NE(undone, nullptr);
  EXPECT_EQ(undone->text, "gelöscht");
  EXPECT_EQ(letters(turn.commands), "ab");
  EXPECT_EQ(history.undo(turn, standing)->text, "abonniert");
  EXPECT_EQ(letters(standing.commands), "");
  EXPECT_TRUE(history.canRedo());
  EXPECT_EQ(history.redo(turn, standing)->text, "abonniert");
  EXPECT_EQ(letters(standing.commands), "a");
  EXPECT_EQ(letters(turn.commands), "ab");

  // A new change after an undo: "gelöscht" can no longer be redone.
  step("abc", "a", "dazu");
  EXPECT_FALSE(history.canRedo());
  EXPECT_EQ(history.redo(turn, standing), nullptr);
  EXPECT_EQ(history.undo(turn, standing)->text, "dazu");
  EXPECT_EQ(history.undo(turn, standing)->text, "abonniert");
  EXPECT_EQ(history.undo(turn, standing)->text, "zwei");
  EXPECT_FALSE(history.canUndo());
  EXPECT_EQ(letters(turn.commands), "");
  EXPECT_EQ(letters(standing.commands), "");
  for (const char* redone : {"zwei", "abonniert", "dazu"}) EXPECT_EQ(history.redo(turn, standing)->text, redone);
  EXPECT_EQ(letters(turn.commands), "abc");
  EXPECT_EQ(letters(standing.commands), "a");
}

}  // namespace
}  // namespace ovrel::turn
