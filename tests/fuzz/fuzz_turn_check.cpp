// The turn check over any state and any turn: no crash, no read outside a record or a table,
// whatever ids, kinds, amounts and codes the lines hold; and the result keeps its promises (the
// turn unchanged, every finding at a command of the turn with that command's actor, the counts
// adding up). Each turn is also checked with a helper thread preparing its lines, as a long turn
// is: the findings must be the same.
// Input: one mode byte (bit 0: without a signed-in player), two bytes (little-endian) giving the
// length of the turn text that follows (one command per line: actor id ";" actor kind ";" line),
// then a state file of the player variant.
#include <cstdint>
#include <string>
#include <string_view>

#include "state/state_loader.hpp"
#include "turn/command.hpp"
#include "turn/command_fields.hpp"
#include "turn/turn_check.hpp"
#include "views/turn_check_view.hpp"
#include "world_and_turn.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ovrel;
  auto input = fuzzplay::readWorldAndTurn(data, size);
  if (!input) return 0;
  const uint8_t mode = input->mode;
  const state::GameState& s = input->state;

  // Lines go in directly, as a damaged or hand-made turn file may hold them, not through the key
  // rule: the check must cope with any list.
  turn::Turn t;
  fuzzplay::forEachLine(input->turnText, [&](std::string_view line) {
    const turn::CommandFields f(line);
    const size_t first = line.find(';');
    const size_t second = first == std::string_view::npos ? first : line.find(';', first + 1);
    const std::string_view text = second == std::string_view::npos ? std::string_view() : line.substr(second + 1);
    t.commands.push_back({std::string(text), static_cast<int32_t>(f.number(1)), static_cast<int32_t>(f.number(2)), 0});
  });
  const turn::Turn before = t;

  const turn::StateIndex index(s);
  const state::Player* player = nullptr;
  if ((mode & 1) == 0) {
    for (const auto& p : s.players) {
      if (p.name == s.playerName) player = &p;
    }
  }
  const auto check = turn::CheckTurn(index, t, player);
  if (!(t.commands == before.commands)) __builtin_trap();
  if (check.errors + check.hints != check.findings.size()) __builtin_trap();
  size_t last = 0;
  for (const auto& finding : check.findings) {
    if (finding.position >= t.commands.size() || finding.position < last) __builtin_trap();
    last = finding.position;
    const auto& c = t.commands[finding.position];
    if (finding.actor.id != c.actorId || finding.actor.kind != c.actorKind || finding.message.empty()) __builtin_trap();
  }
  const auto helped = turn::CheckTurn(index, t, player, 0);
  if (!(helped.findings == check.findings) || helped.errors != check.errors) __builtin_trap();
  const auto list = views::turnCheckList(index, check);
  if (list.rows.size() != check.findings.size()) __builtin_trap();
  return 0;
}
