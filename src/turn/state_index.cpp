#include "turn/state_index.hpp"

#include <limits>

namespace ovrel::turn {

namespace {

bool fitsId(int64_t id) {
  return id >= std::numeric_limits<int32_t>::min() && id <= std::numeric_limits<int32_t>::max();
}

}  // namespace

template <typename List>
const typename List::value_type* StateIndex::find(std::optional<Map>& map, const List& list, int64_t id,
                                                  bool zeroIsNone) const {
  if (!fitsId(id) || (zeroIsNone && id == 0)) return nullptr;
  if (!map) {
    map.emplace();
    map->reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) map->emplace(list[i].id(), static_cast<uint32_t>(i));
  }
  const auto it = map->find(static_cast<int32_t>(id));
  return it == map->end() ? nullptr : &list[it->second];
}

const state::Player* StateIndex::player(int64_t id) const { return find(players_, state_.players, id); }
const state::Company* StateIndex::company(int64_t id) const { return find(companies_, state_.companies, id); }
const state::Bank* StateIndex::bank(int64_t id) const { return find(banks_, state_.banks, id); }
const state::Machine* StateIndex::machine(int64_t id) const { return find(machines_, state_.machines, id); }
const state::Computer* StateIndex::computer(int64_t id) const { return find(computers_, state_.computers, id); }
const state::Stock* StateIndex::stock(int64_t id) const { return find(stocks_, state_.stocks, id, true); }
const state::Fund* StateIndex::fund(int64_t id) const { return find(funds_, state_.funds, id, true); }
const state::Loan* StateIndex::loan(int64_t id) const { return find(loans_, state_.loans, id); }
const state::CreditOffer* StateIndex::creditOffer(int64_t id) const {
  return find(creditOffers_, state_.creditOffers, id);
}
const state::SavingsAccount* StateIndex::savingsAccount(int64_t id) const {
  return find(savingsAccounts_, state_.savingsAccounts, id);
}
const state::LawInitiative* StateIndex::lawInitiative(int64_t id) const {
  return find(lawInitiatives_, state_.lawInitiatives, id);
}
const state::MarketOffer* StateIndex::marketOffer(int64_t id) const {
  return find(marketOffers_, state_.marketOffers, id);
}

const state::Worker* StateIndex::worker(int64_t number) const {
  if (number < 1 || static_cast<uint64_t>(number) >= state_.workers.size()) return nullptr;
  return &state_.workers[static_cast<size_t>(number)];
}

void StateIndex::appendParticipantName(std::string& out, int64_t id, int64_t kind) const {
  const auto named = [&out](std::string_view prefix, const auto* record) {
    out += prefix;
    if (record != nullptr) out += record->name;
    out += "' ";
  };
  switch (kind) {
    case 0: return named("Spieler '", player(id));
    case 1: return named("Firma '", company(id));
    case 2: return named("Bank '", bank(id));
    case 3: return named("Arbeiter '", worker(id));
    default: return;
  }
}

std::string StateIndex::participantName(int64_t id, int64_t kind) const {
  std::string out;
  appendParticipantName(out, id, kind);
  return out;
}

}  // namespace ovrel::turn
