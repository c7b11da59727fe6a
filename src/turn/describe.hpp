#pragma once
// The German one-line description of a command line, as the command list, the status bar and the
// views show it. Records named by the line are looked up in the current GameState; a record that
// does not exist leaves its name empty and the description is still produced. Unknown codes and
// the codes that have no description give "".
#include <cstdint>
#include <string>
#include <string_view>

#include "state/game_state.hpp"
#include "turn/state_index.hpp"

namespace ovrel::turn {

// Describes one line. The index makes describing many lines against a large world cheap; keep one
// per loaded GameState.
std::string DescribeCommand(const StateIndex& index, std::string_view line);
// Describes one line with a throw-away index (only the lists the line needs are indexed).
std::string DescribeCommand(const state::GameState& state, std::string_view line);

// The execution window of an order: " sofort " for fromRound 0, " von Runde " + from + " bis " +
// to + " " when toRound is greater, otherwise " in Runde " + from + " ".
std::string TimeWindowText(int64_t fromRound, int64_t toRound);

// The machine's kind name, " - " and its id ("Säge - 17"); a kind outside the table gives an empty
// kind name.
std::string MachineLabel(const state::Machine& machine);

// Training a worker in a skill: its cost and its duration in rounds. The figures come from the
// per-kind table of crew sizes and base figures, addressed by the bit value of the machine kind
// the skill works (Maschinist-Säge 1 ... Maschinist-Werkzeugmaschine 128, Computer 256) and by the
// two values left over for the two skills without a machine (Werbung 512, Vertrieb 1024): the
// base figure is the cost, the crew size the duration. A skill outside 1..11 has cost 1 and
// duration 1, the table's figures for any other value.
int32_t trainingCost(int64_t skill);
int32_t trainingRounds(int64_t skill);

// Where a LawInitiative keeps the proposal it puts to the vote: its law number, the setting and
// the second value, in the order of a proposal line, right after its id.
inline constexpr size_t kInitiativeLawIndex = 1;
inline constexpr size_t kInitiativeSettingIndex = 2;
inline constexpr size_t kInitiativeExtraIndex = 3;

}  // namespace ovrel::turn
