#pragma once
// Fast finding of the records a command line names. Describing the commands of a turn, or every
// pending command in a view, looks up several records per line; on a world of 10^5 machines a
// walk along the list for each of them makes a command list crawl. The index answers exactly what
// the lookups of state/lookups.hpp answer (the first record of a list with the id; stock and fund
// id 0 never match), from hash tables built on first use, one per list.
//
// The index reads the GameState it was built for; it must not outlive it, and it is stale once the
// state changes (the loader replaces a state only as a whole, so build a new index after loading).
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/flat_map.hpp"
#include "state/game_state.hpp"

namespace ovrel::turn {

// Id -> position of the first record with that id in one list, for StateIndex. Ids that lie close
// together get a direct table, others an open-addressing hash table that keeps only positions (and
// a tag) and compares the ids in the records, which are read next anyway: small tables stay in the
// processor's caches.
class IdTable {
 public:
  template <typename List>
  void build(const List& list);
  // The position, or -1 when no record has the id.
  template <typename List>
  [[nodiscard]] int64_t find(const List& list, int32_t id) const;

 private:
  static constexpr uint32_t kHashFactor = 0x9E3779B1u;  // Fibonacci hashing: the high bits of id × factor
  bool direct_ = true;
  int64_t lowest_ = 0;
  // Direct: position + 1 at id - lowest_. Hashed: position + 1 in the low bits and, for lists below
  // 2^24 records, 8 more bits of the id's hash in the top byte, so that most other ids are passed
  // over without reading their record. 0 = no record.
  std::vector<uint32_t> positions_;
  uint32_t positionMask_ = 0xFFFFFFFFu;
  uint32_t shift_ = 32;
};

// The names of one list by position, copied next to each other: describing many lines then reads
// a few hundred kilobytes of names instead of a record scattered somewhere in the world per name.
class NameTable {
 public:
  template <typename List>
  void build(const List& list);
  [[nodiscard]] std::string_view at(size_t position) const {
    const uint32_t begin = position == 0 ? 0 : ends_[position - 1];
    return std::string_view(text_.data() + begin, ends_[position] - begin);
  }
  // False when the names do not fit in 4 GB of text; the records are read instead.
  [[nodiscard]] bool usable() const { return usable_; }

 private:
  std::string text_;
  std::vector<uint32_t> ends_;  // where the name of each position ends in text_
  bool usable_ = false;
};

// What descriptions read of a machine, kept for all machines next to each other (16 bytes instead
// of a record of 104 somewhere in the world).
struct MachineBrief {
  int32_t machineId = 0;
  int32_t kind = 0;
  int32_t ownerId = 0;
  int32_t ownerKind = 0;
  [[nodiscard]] int32_t id() const { return machineId; }
};

// What a player, company or bank has in the round's long lists, summed.
struct OwnerTotals {
  int64_t savings = 0;        // balances of its savings accounts
  int64_t machines = 0;       // values of its machines
  int64_t computers = 0;      // values of its computers
  int64_t forests = 0;        // values of its forests
  int64_t loggingRights = 0;  // values of the logging rights it holds
  int64_t loans = 0;          // amounts it has borrowed
  int64_t loanInterest = 0;   // interest due on them
  int64_t debts = 0;          // debt collections against it
  friend bool operator==(const OwnerTotals&, const OwnerTotals&) = default;
};

// Who has what at whom, for the turn check: current accounts by owner and bank, what they still
// lend by owner, logging rights by holder and forest. Keys pack (id, kind) with the third number.
struct OwnerLinks {
  struct Key {
    int64_t owner = 0;  // id * 4 + kind & 3
    int64_t other = 0;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const noexcept {
      return std::hash<int64_t>()(k.owner * 0x9E3779B97F4A7C15LL ^ k.other);
    }
  };
  // Sets as maps to nothing: the check asks only whether a key is there.
  platform::FlatMap<Key, bool, KeyHash> currentAccounts;  // (owner, bank)
  platform::FlatMap<int64_t, int64_t> credit;             // owner -> what its current accounts still lend
  platform::FlatMap<Key, bool, KeyHash> loggingRights;    // (holder, forest number)
  static int64_t ownerCode(int64_t id, int64_t kind) { return id * 4 + (kind & 3); }
};

// A table built on first use, exactly once even when several threads ask for it at the same time
// (the game window builds its lists side by side); once built, reading it takes no lock.
template <typename T>
class BuiltOnce {
 public:
  template <typename Build>
  const T& get(Build&& build) const {
    if (ready_.load(std::memory_order_acquire)) [[likely]]
      return value_;
    return buildOnce(std::forward<Build>(build));
  }

 private:
  // Out of line: a look-up that finds its table built (every one but the first) stays a few
  // instructions where it is used.
  template <typename Build>
  [[gnu::noinline]] const T& buildOnce(Build&& build) const {
    const std::lock_guard lock(mutex_);
    if (!ready_.load(std::memory_order_relaxed)) {
      build(value_);
      ready_.store(true, std::memory_order_release);
    }
    return value_;
  }

  mutable std::atomic<bool> ready_{false};
  mutable std::mutex mutex_;
  mutable T value_{};
};

// Safe to read from several threads at once.
class StateIndex {
 public:
  explicit StateIndex(const state::GameState& state) : state_(state) {}
  StateIndex(const StateIndex&) = delete;
  StateIndex& operator=(const StateIndex&) = delete;

  [[nodiscard]] const state::GameState& state() const { return state_; }

  // Ids come from command lines as 64-bit numbers; one outside the 32-bit range names nothing.
  // The look-ups a check of a long turn makes for nearly every line are inline.
  const state::Player* player(int64_t id) const { return find(players_, state_.players, id); }
  const state::Company* company(int64_t id) const { return find(companies_, state_.companies, id); }
  const state::Bank* bank(int64_t id) const { return find(banks_, state_.banks, id); }
  const state::Machine* machine(int64_t id) const {
    const int64_t at = position(machines_, machineBriefs(), id);
    return at < 0 ? nullptr : &state_.machines[static_cast<size_t>(at)];
  }
  // The same machine's kind and owner.
  const MachineBrief* machineBrief(int64_t id) const;
  const state::Computer* computer(int64_t id) const;
  const state::Stock* stock(int64_t id) const { return find(stocks_, state_.stocks, id, true); }
  const state::Fund* fund(int64_t id) const;
  const state::Loan* loan(int64_t id) const;
  const state::CreditOffer* creditOffer(int64_t id) const;
  const state::SavingsAccount* savingsAccount(int64_t id) const;
  const state::LawInitiative* lawInitiative(int64_t id) const;
  const state::MarketOffer* marketOffer(int64_t id) const;
  const state::LoggingRight* loggingRight(int64_t id) const;
  // Direct index into the worker table (number 0 is no worker).
  const state::Worker* worker(int64_t number) const {
    if (number < 1 || static_cast<uint64_t>(number) >= state_.workers.size()) return nullptr;
    return &state_.workers[static_cast<size_t>(number)];
  }

  // The name of the record, "" when there is none.
  [[nodiscard]] std::string_view playerName(int64_t id) const;
  [[nodiscard]] std::string_view companyName(int64_t id) const;
  [[nodiscard]] std::string_view bankName(int64_t id) const;
  [[nodiscard]] std::string_view workerName(int64_t number) const;

  // Appends participantName(id, kind): "Spieler '", "Firma '", "Bank '" or "Arbeiter '" + name +
  // "' " for kind 0..3 (an id that names no record gives the prefix with an empty name), nothing
  // for any other kind.
  void appendParticipantName(std::string& out, int64_t id, int64_t kind) const;
  [[nodiscard]] std::string participantName(int64_t id, int64_t kind) const;

  // The totals of player (kind 0), company (1) or bank (2) `id`; all zero for any other owner. The
  // balance sheets and the statistics ask for many owners: one pass over the lists sums them all
  // on first use. Records of an id held twice count for the first player, company or bank with it.
  [[nodiscard]] const OwnerTotals& ownerTotals(int64_t id, int64_t kind) const;

  // Whether the owner (kind 0, 1 or 2) has a current account at the bank; what its current accounts
  // still lend (each account's limit less what it is overdrawn, never below 0, summed); whether it
  // holds a logging right in the forest. One pass over both lists on first use.
  [[nodiscard]] bool hasCurrentAccount(int64_t id, int64_t kind, int64_t bankId) const;
  [[nodiscard]] int64_t currentAccountCredit(int64_t id, int64_t kind) const;
  [[nodiscard]] bool holdsLoggingRight(int64_t id, int64_t kind, int64_t forest) const;

 private:
  // Builds the table of list on first use.
  template <typename List>
  const typename List::value_type* find(const BuiltOnce<IdTable>& table, const List& list, int64_t id,
                                        bool zeroIsNone = false) const;

  // The position of the first record with the id, or -1.
  template <typename List>
  int64_t position(const BuiltOnce<IdTable>& table, const List& list, int64_t id, bool zeroIsNone = false) const;
  template <typename List>
  std::string_view nameAt(const BuiltOnce<NameTable>& names, const List& list, int64_t position) const;

  const state::GameState& state_;
  BuiltOnce<NameTable> playerNames_, companyNames_, bankNames_, workerNames_;
  BuiltOnce<std::vector<MachineBrief>> machineBriefs_;
  const std::vector<MachineBrief>& machineBriefs() const {
    return machineBriefs_.get([&](std::vector<MachineBrief>& briefs) {
      briefs.reserve(state_.machines.size());
      for (const auto& m : state_.machines) briefs.push_back({m.id(), m.kind(), m.ownerId(), m.ownerKind()});
    });
  }
  // Players' totals, then companies', then banks', each by the position of its record.
  BuiltOnce<std::vector<OwnerTotals>> ownerTotals_;
  BuiltOnce<OwnerLinks> ownerLinks_;
  const OwnerLinks& ownerLinks() const;
  // The slot of an owner in ownerTotals_, or -1.
  int64_t ownerSlot(int64_t id, int64_t kind) const;
  BuiltOnce<IdTable> players_, companies_, banks_, machines_, computers_, stocks_, funds_, loans_, creditOffers_,
      savingsAccounts_, lawInitiatives_, marketOffers_, loggingRights_;
};

template <typename List>
void IdTable::build(const List& list) {
  if (list.empty()) return;
  int64_t lowest = list.front().id(), highest = lowest;
  for (const auto& r : list) {
    lowest = std::min<int64_t>(lowest, r.id());
    highest = std::max<int64_t>(highest, r.id());
  }
  const uint64_t range = static_cast<uint64_t>(highest - lowest) + 1;
  // Ids numbered through (the usual case) get a table of at most a few slots per record.
  if (range <= 4 * static_cast<uint64_t>(list.size()) + 64) {
    direct_ = true;
    lowest_ = lowest;
    positions_.assign(range, 0);
    for (size_t i = 0; i < list.size(); ++i) {
      uint32_t& slot = positions_[static_cast<size_t>(list[i].id() - lowest)];
      if (slot == 0) slot = static_cast<uint32_t>(i + 1);
    }
    return;
  }
  direct_ = false;
  // At most four of five slots used: the probes of one id stay in one or two cache lines, the tags
  // spare reading other records, and a table of 10^5 ids takes half a megabyte.
  uint32_t bits = 4;
  while ((size_t{1} << bits) * 4 < list.size() * 5) ++bits;
  shift_ = 32 - bits;
  positions_.assign(size_t{1} << bits, 0);
  positionMask_ = list.size() < (size_t{1} << 24) - 1 ? 0x00FFFFFFu : 0xFFFFFFFFu;
  const size_t mask = positions_.size() - 1;
  for (size_t i = 0; i < list.size(); ++i) {
    const uint32_t hash = static_cast<uint32_t>(list[i].id()) * IdTable::kHashFactor;
    const uint32_t tag = (hash >> (shift_ - 8)) << 24 & ~positionMask_;
    for (size_t h = hash >> shift_;; h = (h + 1) & mask) {
      const uint32_t slot = positions_[h];
      if (slot == 0) {
        positions_[h] = tag | static_cast<uint32_t>(i + 1);
        break;
      }
      // The first record keeps the id.
      if ((slot & ~positionMask_) == tag && list[(slot & positionMask_) - 1].id() == list[i].id()) break;
    }
  }
}

template <typename List>
inline int64_t IdTable::find(const List& list, int32_t id) const {
  if (direct_) {
    const int64_t at = int64_t{id} - lowest_;
    if (at < 0 || static_cast<uint64_t>(at) >= positions_.size()) return -1;
    return static_cast<int64_t>(positions_[static_cast<size_t>(at)]) - 1;
  }
  const uint32_t hash = static_cast<uint32_t>(id) * IdTable::kHashFactor;
  const uint32_t tag = (hash >> (shift_ - 8)) << 24 & ~positionMask_;
  const size_t mask = positions_.size() - 1;
  for (size_t h = hash >> shift_;; h = (h + 1) & mask) {
    const uint32_t slot = positions_[h];
    if (slot == 0) return -1;
    const uint32_t position = slot & positionMask_;
    if ((slot & ~positionMask_) == tag && list[position - 1].id() == id)
      return static_cast<int64_t>(position) - 1;
  }
}

template <typename List>
int64_t StateIndex::position(const BuiltOnce<IdTable>& table, const List& list, int64_t id,
                             bool zeroIsNone) const {
  // Ids come from lines as 64-bit numbers: one outside the 32-bit range names nothing.
  if (id < std::numeric_limits<int32_t>::min() || id > std::numeric_limits<int32_t>::max() ||
      (zeroIsNone && id == 0)) {
    return -1;
  }
  return table.get([&](IdTable& t) { t.build(list); }).find(list, static_cast<int32_t>(id));
}

template <typename List>
const typename List::value_type* StateIndex::find(const BuiltOnce<IdTable>& table, const List& list,
                                                  int64_t id, bool zeroIsNone) const {
  const int64_t at = position(table, list, id, zeroIsNone);
  return at < 0 ? nullptr : &list[static_cast<size_t>(at)];
}

}  // namespace ovrel::turn
