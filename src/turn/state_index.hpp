#pragma once
// Fast finding of the records a command line names. Describing the commands of a turn, or every
// pending command in a view, looks up several records per line; on a world of 10^5 machines a
// walk along the list for each of them makes a command list crawl. The index answers exactly what
// the lookups of state/lookups.hpp answer (the first record of a list with the id; stock and fund
// id 0 never match), from hash tables built on first use, one per list.
//
// The index reads the GameState it was built for; it must not outlive it, and it is stale once the
// state changes (the loader replaces a state only as a whole, so build a new index after loading).
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "state/game_state.hpp"

namespace ovrel::turn {

class StateIndex {
 public:
  explicit StateIndex(const state::GameState& state) : state_(state) {}
  StateIndex(const StateIndex&) = delete;
  StateIndex& operator=(const StateIndex&) = delete;

  [[nodiscard]] const state::GameState& state() const { return state_; }

  // Ids come from command lines as 64-bit numbers; one outside the 32-bit range names nothing.
  const state::Player* player(int64_t id) const;
  const state::Company* company(int64_t id) const;
  const state::Bank* bank(int64_t id) const;
  const state::Machine* machine(int64_t id) const;
  const state::Computer* computer(int64_t id) const;
  const state::Stock* stock(int64_t id) const;
  const state::Fund* fund(int64_t id) const;
  const state::Loan* loan(int64_t id) const;
  const state::CreditOffer* creditOffer(int64_t id) const;
  const state::SavingsAccount* savingsAccount(int64_t id) const;
  const state::LawInitiative* lawInitiative(int64_t id) const;
  const state::MarketOffer* marketOffer(int64_t id) const;
  // Direct index into the worker table (number 0 is no worker).
  const state::Worker* worker(int64_t number) const;

  // Appends participantName(id, kind): "Spieler '", "Firma '", "Bank '" or "Arbeiter '" + name +
  // "' " for kind 0..3 (an id that names no record gives the prefix with an empty name), nothing
  // for any other kind.
  void appendParticipantName(std::string& out, int64_t id, int64_t kind) const;
  [[nodiscard]] std::string participantName(int64_t id, int64_t kind) const;

 private:
  using Map = std::unordered_map<int32_t, uint32_t>;
  // Builds the map of list on first use: id -> position of the first record with that id.
  template <typename List>
  const typename List::value_type* find(std::optional<Map>& map, const List& list, int64_t id,
                                        bool zeroIsNone = false) const;

  const state::GameState& state_;
  mutable std::optional<Map> players_, companies_, banks_, machines_, computers_, stocks_, funds_, loans_,
      creditOffers_, savingsAccounts_, lawInitiatives_, marketOffers_;
};

}  // namespace ovrel::turn
