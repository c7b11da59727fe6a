#pragma once
// The demo: a few games to try the client against, with their settings and worlds, and the small
// changes a world goes through from one round to the next. The server evaluates nothing; a new
// round only moves things a little so that the client has something new to show.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.hpp"
#include "state/game_state.hpp"
#include "store/game_settings.hpp"

namespace ovrel::devserver {

struct DemoGame {
  store::Game settings;
  state::GameState world;  // the round of settings.round
};

// Names of the demo games.
inline constexpr std::string_view kDemoRunning = "Waldmark";            // running, a few rounds in
// The round the running game is in: five evaluated rounds before it give the charts their lines.
inline constexpr int32_t kDemoRunningRound = 6;
inline constexpr std::string_view kDemoWaiting = "Neue Lichtung";       // waiting for players
inline constexpr std::string_view kDemoInvitation = "Eichenhöhe";       // by invitation only
// Running and open to everyone; its name holds an umlaut and "&", which its messages, folders and
// uploads must carry unchanged.
inline constexpr std::string_view kDemoUmlaut = "Wälder & Auen";
// Who is invited to the invitation-only game (names in the game, or e-mail addresses).
inline constexpr std::string_view kDemoInvitedName = "Anna";
inline constexpr std::string_view kDemoInvitedEmail = "bruno@example.org";

// The demo games, dated relative to now: the running game began some rounds ago and its round is
// due within the week.
std::vector<DemoGame> demoGames(platform::DateValue now);

// A player who joins: a Player record with the next free id and starting money, and a current
// account at the first bank. Returns the new player's id.
int32_t addJoiningPlayer(state::GameState& world, const std::string& name);

// Moves the world to the next round: trees grow and seedlings appear, cash moves, machines age,
// loans run on, savings earn interest, goods in stock and goods prices move, the first initiative
// put to the vote passes, a notice tells of the round, and every company's equity is what balances
// its balance sheet again. Deterministic.
void advanceWorld(state::GameState& world);

}  // namespace ovrel::devserver
