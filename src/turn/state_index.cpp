/*
 * Implements the StateIndex lookups that are not inline. Names are read through a NameTable per
 * list, ids are found through an IdTable per list, and two summaries of owners are each built in
 * one pass. Every table sits in a BuiltOnce and is filled by the lambda handed to get on its first
 * use, so a lookup that is never asked for builds nothing. Owners are addressed by (id, kind):
 * ownerSlot maps them to positions in the flat totals vector, and OwnerLinks::ownerCode packs them
 * into map keys.
 */
#include "turn/state_index.hpp"

#include <algorithm>
#include <limits>

namespace ovrel::turn {

template <typename List>
void NameTable::build(const List& list) {
  // The total text length is summed first, so the 32-bit end offsets can be checked before
  // anything is copied.
  size_t total = 0;
  for (const auto& r : list) total += r.name.size();
  // Too much text leaves usable_ false and the table empty, and nameAt then reads each record's
  // own name instead.
  if (total > std::numeric_limits<uint32_t>::max()) return;
  usable_ = true;
  text_.reserve(total);
  ends_.reserve(list.size());
  for (const auto& r : list) {
    // Names are joined with no separator, and ends_ keeps where each one ends. For example, "ab"
    // and "cde" give the text "abcde" with ends 2 and 5, so at(1) spans offsets 2 to 5.
    text_ += r.name;
    ends_.push_back(static_cast<uint32_t>(text_.size()));
  }
}

template <typename List>
std::string_view StateIndex::nameAt(const BuiltOnce<NameTable>& names, const List& list, int64_t position) const {
  // A negative position means the id named no record; it gives the empty name without building the
  // table.
  if (position < 0) return {};
  const NameTable& table = names.get([&](NameTable& t) { t.build(list); });
  // The fallback indexes the list directly. The position comes from an id lookup or a range check,
  // so it lies inside the list.
  if (!table.usable()) return list[static_cast<size_t>(position)].name;
  return table.at(static_cast<size_t>(position));
}

std::string_view StateIndex::playerName(int64_t id) const {
  return nameAt(playerNames_, state_.players, position(players_, state_.players, id));
}
std::string_view StateIndex::companyName(int64_t id) const {
  return nameAt(companyNames_, state_.companies, position(companies_, state_.companies, id));
}
std::string_view StateIndex::bankName(int64_t id) const {
  return nameAt(bankNames_, state_.banks, position(banks_, state_.banks, id));
}
std::string_view StateIndex::workerName(int64_t number) const {
  // A worker's number is its position in the list, so no id table is needed and only the range is
  // checked.
  if (number < 1 || static_cast<uint64_t>(number) >= state_.workers.size()) return {};
  return nameAt(workerNames_, state_.workers, number);
}

// The machines' id table is built over the briefs: finding an id then reads 16-byte entries.
const MachineBrief* StateIndex::machineBrief(int64_t id) const {
  const auto& briefs = machineBriefs();
  // Positions in the briefs equal positions in state_.machines, because the briefs are pushed in
  // machine order; machine() relies on this too.
  const int64_t at = position(machines_, briefs, id);
  return at < 0 ? nullptr : &briefs[static_cast<size_t>(at)];
}
const state::Computer* StateIndex::computer(int64_t id) const {
  return find(computers_, state_.computers, id);
}
// As for stocks, fund id 0 never matches.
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
const state::LoggingRight* StateIndex::loggingRight(int64_t id) const {
  return find(loggingRights_, state_.loggingRights, id);
}

// Slots run players first, then companies, then banks. With 3 players and 2 companies, company
// position 1 is slot 4 and bank position 0 is slot 5.
int64_t StateIndex::ownerSlot(int64_t id, int64_t kind) const {
  switch (kind) {
    case 0:
      return position(players_, state_.players, id);
    case 1: {
      const int64_t at = position(companies_, state_.companies, id);
      return at < 0 ? -1 : static_cast<int64_t>(state_.players.size()) + at;
    }
    case 2: {
      const int64_t at = position(banks_, state_.banks, id);
      return at < 0 ? -1 : static_cast<int64_t>(state_.players.size() + state_.companies.size()) + at;
    }
    default:
      return -1;
  }
}

const OwnerTotals& StateIndex::ownerTotals(int64_t id, int64_t kind) const {
  static const OwnerTotals kNone;
  const auto& totals = ownerTotals_.get([&](std::vector<OwnerTotals>& t) {
    // One zeroed slot per player, company and bank, so every slot that ownerSlot can return
    // exists.
    t.assign(state_.players.size() + state_.companies.size() + state_.banks.size(), OwnerTotals{});
    const auto add = [&](int64_t ownerId, int64_t ownerKind, int64_t OwnerTotals::*field, int64_t amount) {
      // Records whose owner is not found, or has a kind outside 0..2, are skipped and counted
      // nowhere.
      if (const int64_t slot = ownerSlot(ownerId, ownerKind); slot >= 0)
        t[static_cast<size_t>(slot)].*field += amount;
    };
    for (const auto& a : state_.savingsAccounts)
      add(a.ownerId(), a.ownerKind(), &OwnerTotals::savings, a.balance());
    for (const auto& m : state_.machines) add(m.ownerId(), m.ownerKind(), &OwnerTotals::machines, m.value());
    for (const auto& c : state_.computers)
      add(c.ownerId(), c.ownerKind(), &OwnerTotals::computers, c.value());
    for (const auto& f : state_.forests) add(f.ownerId(), f.ownerKind(), &OwnerTotals::forests, f.value());
    for (const auto& r : state_.loggingRights)
      add(r.holderId(), r.holderKind(), &OwnerTotals::loggingRights, r.value());
    for (const auto& l : state_.loans) {
      // A loan fills two fields from one record, so its slot is looked up once here instead of
      // through add.
      if (const int64_t slot = ownerSlot(l.borrowerId(), l.borrowerKind()); slot >= 0) {
        t[static_cast<size_t>(slot)].loans += l.amount();
        t[static_cast<size_t>(slot)].loanInterest += l.interestDue();
      }
    }
    for (const auto& d : state_.debtCollections) add(d.debtorId(), d.debtorKind(), &OwnerTotals::debts, d.debt());
  });
  const int64_t slot = ownerSlot(id, kind);
  // An unknown owner gets the shared static all-zero totals, so the caller receives a valid
  // reference either way.
  return slot < 0 ? kNone : totals[static_cast<size_t>(slot)];
}

const OwnerLinks& StateIndex::ownerLinks() const {
  return ownerLinks_.get([&](OwnerLinks& links) {
    for (const auto& a : state_.currentAccounts) {
      const int64_t owner = OwnerLinks::ownerCode(a.ownerId(), a.ownerKind());
      // try_emplace keeps the first entry, so several accounts of one owner at one bank give a
      // single key.
      links.currentAccounts.try_emplace({owner, a.bankId()}, true);
      // Unused credit is the limit plus the balance when that balance is negative, floored at 0.
      // Limit 1000 with balance -300 gives 700, balance 500 gives 1000, and balance -1200 gives 0.
      const int64_t unused = std::max<int64_t>(0, int64_t{a.limit()} + std::min<int64_t>(0, a.balance()));
      links.credit[owner] += unused;  // at most 2^31 per account: 10^9 accounts before a 64-bit sum could wrap
    }
    for (const auto& r : state_.loggingRights) {
      // Keyed by holder and forest number rather than by right id, so any right the holder has in
      // the forest answers holdsLoggingRight.
      links.loggingRights.try_emplace({OwnerLinks::ownerCode(r.holderId(), r.holderKind()), r.forestNumber()}, true);
    }
  });
}

bool StateIndex::hasCurrentAccount(int64_t id, int64_t kind, int64_t bankId) const {
  // Each of these three queries builds OwnerLinks through ownerLinks() on first use; a key that is
  // missing means no such account.
  return ownerLinks().currentAccounts.count({OwnerLinks::ownerCode(id, kind), bankId}) != 0;
}

int64_t StateIndex::currentAccountCredit(int64_t id, int64_t kind) const {
  const auto& credit = ownerLinks().credit;
  const auto it = credit.find(OwnerLinks::ownerCode(id, kind));
  // An owner with no current account lends 0.
  return it == credit.end() ? 0 : it->second;
}

bool StateIndex::holdsLoggingRight(int64_t id, int64_t kind, int64_t forest) const {
  return ownerLinks().loggingRights.count({OwnerLinks::ownerCode(id, kind), forest}) != 0;
}

void StateIndex::appendParticipantName(std::string& out, int64_t id, int64_t kind) const {
  const auto named = [&out](std::string_view prefix, std::string_view name) {
    out += prefix;
    out += name;
    out += "' ";
  };
  switch (kind) {
    case 0: return named("Spieler '", playerName(id));
    case 1: return named("Firma '", companyName(id));
    case 2: return named("Bank '", bankName(id));
    case 3: return named("Arbeiter '", workerName(id));
    default: return;
  }
}

std::string StateIndex::participantName(int64_t id, int64_t kind) const {
  std::string out;
  // A wrapper that appends into a fresh string.
  appendParticipantName(out, id, kind);
  return out;
}

}  // namespace ovrel::turn
