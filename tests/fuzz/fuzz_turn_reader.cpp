// The readers of the player's turn files: any bytes must end in a result without a crash, a hang,
// a read outside the input or an allocation beyond its size, and what was read must be written
// and read back unchanged. The commands read are described against a small world, so that every
// description row meets lines of any shape.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "net/statistics.hpp"
#include "net/turn_file.hpp"
#include "turn/describe.hpp"
#include "turn/standing_commands.hpp"
#include "turn/state_index.hpp"

namespace {

using namespace ovrel;

const state::GameState& smallWorld() {
  static const state::GameState world = [] {
    state::GameState s;
    for (int32_t id = 0; id < 4; ++id) {
      state::Player p;
      p.name = "P" + std::to_string(id);
      p.id() = id;
      s.players.push_back(p);
      state::Company c;
      c.name = "C" + std::to_string(id);
      c.id() = id;
      c.stockId() = id;
      c.controllerId() = id;
      c.controllerKind() = id % 3;
      s.companies.push_back(c);
      state::Bank b;
      b.name = "B" + std::to_string(id);
      b.id() = id;
      b.stockId() = id + 10;
      s.banks.push_back(b);
      state::Machine m;
      m.id() = id;
      m.kind() = id * 5 - 3;
      m.ownerId() = id;
      m.ownerKind() = id % 4;
      s.machines.push_back(m);
      state::Stock st;
      st.name = "S" + std::to_string(id);
      st.values = {id, 0, 0, id - 1, 7, 0, id * 3, 0};
      s.stocks.push_back(st);
      state::MarketOffer o;
      o.values = {id, 0, 0, 0, 0, 0, id + 3, id};
      s.marketOffers.push_back(o);
      state::LawInitiative li;
      li.values = {id, id * 9, id - 2, id, 0, 0, 0, 0};
      s.lawInitiatives.push_back(li);
      state::Worker w;
      w.name = "W";
      w.employerRef() = id;
      s.workers.push_back(w);
    }
    // Machines and offers with ids far apart, so that their ids are looked up by hash.
    for (const int32_t id : {1000000, -7, 2147483647, -2147483647 - 1, 99}) {
      state::Machine m;
      m.id() = id;
      m.kind() = id % 11;
      m.ownerId() = 1;
      m.ownerKind() = 1;
      s.machines.push_back(m);
      state::MarketOffer o;
      o.values = {id, 0, 0, 0, 0, 0, 3, id};
      s.marketOffers.push_back(o);
    }
    return s;
  }();
  return world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  turn::Turn turn;
  net::parseTurnFile(bytes, turn);
  // A record takes at least 13 bytes after the 20 of the header.
  if (turn.commands.size() > size / 13) __builtin_trap();
  turn::Turn again;
  if (net::parseTurnFile(net::serializeTurnFile(turn, 7), again).status != turn::ReadStatus::Read ||
      again.commands != turn.commands || again.sendCounter != turn.sendCounter) {
    __builtin_trap();
  }
  const turn::StateIndex index(smallWorld());
  for (const auto& c : turn.commands) turn::DescribeCommand(index, c.text);

  turn::StandingCommands standing;
  turn::parseStandingCommands(bytes, standing);
  // A record takes at least 9 bytes: a line end and two numbers.
  if (standing.commands.size() > size / 9) __builtin_trap();
  turn::StandingCommands standingAgain;
  if (turn::parseStandingCommands(turn::serializeStandingCommands(standing), standingAgain).status !=
          turn::ReadStatus::Read ||
      standingAgain.commands != standing.commands) {
    __builtin_trap();
  }

  net::StatisticsFile statistics;
  net::parseStatistics(bytes, statistics);
  net::StatisticsFile statisticsAgain;
  if (net::parseStatistics(net::serializeStatistics(statistics), statisticsAgain).status != turn::ReadStatus::Read ||
      !(statisticsAgain.lists == statistics.lists) || statisticsAgain.game != statistics.game) {
    __builtin_trap();
  }
  return 0;
}
