#pragma once
// "Zug prüfen": the turn read against the round's world before it is sent. A turn is evaluated only
// once the round closes, so a line that names a machine sold last round, a worker sent to two
// machines or an order nobody can pay shows its mistake a round late. The check lists such lines.
//
// Two severities: a Fehler is a line that cannot do what it says (it names something the world
// does not hold or the actor does not control, or it contradicts another line of the turn in a way
// the evaluation cannot carry out); a Hinweis is a line that is likely a mistake, where the
// server's rules decide (money, crossing prices, orders twice, lines side by side that contradict).
//
// The check reads the state and the turn and changes neither. Its cost is linear in the turn: the
// records are found through the StateIndex, and the few tables it needs beyond that (current
// accounts, logging rights, names of companies and banks) are built once per check, and only when a
// line asks for them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "state/game_state.hpp"
#include "turn/command.hpp"
#include "turn/state_index.hpp"

namespace ovrel::turn {

enum class Severity : uint8_t { Fehler = 0, Hinweis = 1 };

// "Fehler" or "Hinweis".
std::string_view severityText(Severity severity);

struct Finding {
  Severity severity = Severity::Fehler;
  // The command's actor as the turn gives it.
  state::OwnerRef actor;
  // The command's position in the turn, 0-based (the command list shows it as row position + 1).
  size_t position = 0;
  // DescribeCommand of the line.
  std::string description;
  // What is wrong, and by how much, in one or two German sentences.
  std::string message;

  friend bool operator==(const Finding&, const Finding&) = default;
};

struct TurnCheck {
  // In the order of the turn's commands; the findings of one command in the order they were found.
  std::vector<Finding> findings;
  size_t errors = 0;  // findings of severity Fehler
  size_t hints = 0;   // findings of severity Hinweis
};

// Checks every command of the turn against the world of the index. `player` is the signed-in
// player: with it, a command given for anyone the player does not act for (another player, or a
// company or bank whose controller is not the player) is a Fehler; nullptr leaves that out (a state
// of the full variant has no player of its own).
//
// A long turn is checked on two threads: its lines are cut into parts that relate to no line of
// another part (a group of codes that share the check's tables, or a slice of the lines that
// relate to none), each thread takes the next part while there is one and checks it with tables
// of its own, and the findings are merged; only the money an actor commits is added up across.
TurnCheck CheckTurn(const StateIndex& index, const Turn& turn, const state::Player* player);

// Below about this many lines a second thread saves nothing.
inline constexpr size_t kCheckHelperFrom = 1024;
// CheckTurn with a helper from `helperFrom` lines on (0: always; SIZE_MAX: never). The findings are
// the same either way, which is what tests compare.
TurnCheck CheckTurn(const StateIndex& index, const Turn& turn, const state::Player* player, size_t helperFrom);

}  // namespace ovrel::turn
