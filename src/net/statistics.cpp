#include "net/statistics.hpp"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "platform/byte_io.hpp"
#include "platform/files.hpp"
#include "platform/flat_map.hpp"
#include "platform/saturating.hpp"
#include "state/lookups.hpp"
#include "store/store_paths.hpp"

namespace ovrel::net {

namespace {

// A file of 10^4 stocks over a few hundred rounds stays far below this.
constexpr size_t kMaxFileBytes = size_t{1} << 30;
// The smallest snapshot (round and M) and the smallest entry (a key ended by one byte, six values).
constexpr size_t kMinSnapshotBytes = 8;
constexpr size_t kMinEntryBytes = 1 + 6 * 4;
// The values the file stores, as positions in StatEntry::values.
constexpr std::array<size_t, 6> kStoredValues = {0, 1, 3, 4, 5, 6};

int32_t clamp32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

using platform::saturatingAdd;
using platform::saturatingSub;
using platform::saturatingTimes;

// Adds entries to a snapshot; a repeated key overwrites the earlier entry in its place.
class SnapshotBuilder {
 public:
  explicit SnapshotBuilder(RoundSnapshot& snapshot) : snapshot_(snapshot) {
    for (size_t i = 0; i < snapshot_.entries.size(); ++i) positions_.emplace(snapshot_.entries[i].key, i);
  }
  void put(std::string key, const std::array<int32_t, 7>& values) {
    const auto [it, added] = positions_.emplace(key, snapshot_.entries.size());
    if (added) {
      snapshot_.entries.push_back({std::move(key), values});
    } else {
      snapshot_.entries[it->second].values = values;
    }
  }

 private:
  RoundSnapshot& snapshot_;
  std::unordered_map<std::string, size_t> positions_;
};

// Adds the entries of a snapshot made from the state: keyed by id (the key is the id's decimal
// text), a repeated id overwrites the earlier entry in its place.
class IdSnapshotBuilder {
 public:
  explicit IdSnapshotBuilder(RoundSnapshot& snapshot, size_t expected) : snapshot_(snapshot) {
    snapshot_.entries.reserve(expected);
    positions_.reserve(expected);
  }
  void put(int32_t id, const std::array<int32_t, 7>& values) {
    const auto [it, added] = positions_.try_emplace(id, snapshot_.entries.size());
    if (added) {
      snapshot_.entries.push_back({std::to_string(id), values});
    } else {
      snapshot_.entries[it->second].values = values;
    }
  }

 private:
  RoundSnapshot& snapshot_;
  platform::FlatMap<int32_t, size_t> positions_;
};

std::string problemAt(const char* what, size_t section, size_t snapshot, const platform::ByteReader& r,
                      size_t total) {
  static constexpr const char* kSections[] = {"Spieler", "Aktien", "Fonds"};
  return std::string(what) + " in Abschnitt " + kSections[section] + ", Runde Nr. " + std::to_string(snapshot + 1) +
         " (Byte " + std::to_string(r.position()) + " von " + std::to_string(total) + ")";
}

// Calls f for the first holding of each key, in order (a later entry of the same key counts for
// nothing, as in the lookups). A holder has a handful of holdings: each is compared with those
// before it, and only a long list (a damaged file's) takes a table; the statistics walk the
// holdings of 10^4 holders.
template <typename F>
void forEachFirstHolding(const std::vector<state::Holding>& holdings, F&& f) {
  constexpr size_t kCompared = 32;
  platform::FlatMap<std::string_view, bool, platform::TextHash> seen;
  for (size_t i = 0; i < holdings.size(); ++i) {
    const state::Holding& h = holdings[i];
    if (i < kCompared) {
      bool earlier = false;
      for (size_t k = 0; k < i && !earlier; ++k) earlier = holdings[k].key == h.key;
      if (earlier) continue;
    } else {
      if (seen.empty()) {
        for (size_t k = 0; k < kCompared; ++k) seen.try_emplace(holdings[k].key, true);
      }
      if (!seen.try_emplace(h.key, true).second) continue;
    }
    f(h);
  }
}

// What the balance views need of the whole round beside the owners' totals of the index: the
// prices of stocks and funds by name and the stocks by id.
struct RoundSums {
  using Prices = platform::FlatMap<std::string_view, int64_t, platform::TextHash>;
  explicit RoundSums(const turn::StateIndex& index) : index(index) {
    const state::GameState& s = index.state();
    // Stock and fund id 0 stand for no record and are never valued.
    stockPrices.reserve(s.stocks.size());
    fundPrices.reserve(s.funds.size());
    for (const auto& st : s.stocks) {
      if (st.id() != 0) stockPrices[st.name] += st.price();
    }
    for (const auto& f : s.funds) {
      if (f.id() != 0) fundPrices[f.name] += f.unitPrice();
    }
  }
  int64_t savingsOf(int32_t id, int32_t kind) const { return index.ownerTotals(id, kind).savings; }
  // Machines, computers, forests and logging rights.
  int64_t assetsOf(int32_t id, int32_t kind) const {
    const turn::OwnerTotals& t = index.ownerTotals(id, kind);
    return saturatingAdd(saturatingAdd(t.machines, t.computers), saturatingAdd(t.forests, t.loggingRights));
  }

  // Σ count held × price over the holdings (the first entry of a key counts, as in the lookups).
  static int64_t holdingsValue(const std::vector<state::Holding>& holdings, const Prices& prices) {
    int64_t sum = 0;
    forEachFirstHolding(holdings, [&](const state::Holding& h) {
      const auto it = prices.find(h.key);
      if (it != prices.end())
        sum = saturatingAdd(sum, saturatingTimes(h.values[state::kHeldCountIndex], it->second));
    });
    return sum;
  }
  template <typename Holder>
  int64_t securitiesOf(const Holder& h) const {
    return saturatingAdd(holdingsValue(h.shareHoldings, stockPrices),
                         holdingsValue(h.fundHoldings, fundPrices));
  }

  const state::Stock* stock(int32_t id) const { return index.stock(id); }

  const turn::StateIndex& index;
  // Keyed by the names in the state, which outlive the sums.
  Prices stockPrices, fundPrices;
};

// The total of the company's balance sheet as the balance views draw it: every asset row, and a
// loss (a profit of zero or below) booked on the asset side as a positive amount.
int64_t companyBalanceTotal(const state::GameState& s, const RoundSums& sums, const state::Company& c) {
  int64_t total = c.cash();
  total = saturatingAdd(total, sums.securitiesOf(c));
  total = saturatingAdd(total, sums.savingsOf(c.id(), 1));
  if (const auto* own = sums.stock(c.stockId()))
    total = saturatingAdd(total, saturatingTimes(own->initialShares(), own->nominalValue()));
  total = saturatingAdd(total, sums.assetsOf(c.id(), 1));
  total = saturatingAdd(total, saturatingTimes(c.warehouses(), s.valueB));
  if (!s.goodsMarket.empty()) {
    for (size_t i = 0; i < c.arrayA.size(); ++i)
      total = saturatingAdd(total, saturatingTimes(c.arrayA[i], s.goodsMarket.front().slotPrice(i)));
  }
  if (c.profit() <= 0) total = saturatingSub(total, c.profit());
  return total;
}

// A bank's "Finanz-Info" shows no total (the state keeps no cash or profit of a bank); its total is
// the sum of the asset rows it shows: securities, savings, its own initial shares at their nominal
// value, machines, computers, forests and logging rights.
int64_t bankTotal(const RoundSums& sums, const state::Bank& b) {
  int64_t total =
      saturatingAdd(saturatingAdd(sums.securitiesOf(b), sums.savingsOf(b.id(), 2)), sums.assetsOf(b.id(), 2));
  if (const auto* own = sums.stock(b.stockId()))
    total = saturatingAdd(total, saturatingTimes(own->initialShares(), own->nominalValue()));
  return total;
}

}  // namespace

std::filesystem::path statisticsPath(const std::filesystem::path& base, std::string_view game) {
  return store::gameDir(base, game) / std::string(kStatisticsFile);
}

turn::ReadOutcome parseStatistics(std::string_view bytes, StatisticsFile& out) {
  platform::ByteReader r(bytes);
  if (!r.readText(out.game) || !r.readInt32(out.lastRound) || !r.readText(out.playerName)) {
    return {turn::ReadStatus::Damaged, "Kopf unvollständig (" + std::to_string(bytes.size()) + " Bytes)"};
  }
  std::vector<RoundSnapshot>* sections[] = {&out.lists.players, &out.lists.shares, &out.lists.funds};
  for (size_t section = 0; section < 3; ++section) {
    std::vector<RoundSnapshot>& list = *sections[section];
    int32_t snapshots = 0;
    if (!r.readInt32(snapshots) || snapshots < 0) {
      return {turn::ReadStatus::Damaged, problemAt("Anzahl fehlt oder negativ", section, 0, r, bytes.size())};
    }
    list.reserve(std::min<size_t>(static_cast<size_t>(snapshots), r.remaining() / kMinSnapshotBytes));
    for (int32_t k = 0; k < snapshots; ++k) {
      RoundSnapshot snapshot;
      int32_t entries = 0;
      if (!r.readInt32(snapshot.round) || !r.readInt32(entries) || entries < 0) {
        return {turn::ReadStatus::Damaged, problemAt("Runde unvollständig", section, k, r, bytes.size())};
      }
      snapshot.entries.reserve(std::min<size_t>(static_cast<size_t>(entries), r.remaining() / kMinEntryBytes));
      SnapshotBuilder builder(snapshot);
      for (int32_t e = 0; e < entries; ++e) {
        std::string key;
        int32_t stored[6] = {};
        if (!r.readText(key) || !r.readBlock(stored, 6)) {
          // The snapshot is cut; what it holds so far is kept with it.
          list.push_back(std::move(snapshot));
          return {turn::ReadStatus::Damaged, problemAt("Eintrag unvollständig", section, k, r, bytes.size())};
        }
        std::array<int32_t, 7> values{};
        values[2] = -1;
        for (size_t i = 0; i < kStoredValues.size(); ++i) values[kStoredValues[i]] = stored[i];
        builder.put(std::move(key), values);
      }
      list.push_back(std::move(snapshot));
    }
  }
  if (!r.atEnd()) {
    return {turn::ReadStatus::Damaged, std::to_string(r.remaining()) + " Bytes nach dem letzten Abschnitt"};
  }
  return {};
}

std::string serializeStatistics(const StatisticsFile& file) {
  platform::ByteWriter w;
  w.writeLine(file.game);
  w.writeInt32(file.lastRound);
  w.writeLine(file.playerName);
  for (const auto* list : {&file.lists.players, &file.lists.shares, &file.lists.funds}) {
    w.writeInt32(clamp32(static_cast<int64_t>(list->size())));
    for (const auto& snapshot : *list) {
      w.writeInt32(snapshot.round);
      w.writeInt32(clamp32(static_cast<int64_t>(snapshot.entries.size())));
      for (const auto& e : snapshot.entries) {
        w.writeLine(e.key);
        for (const size_t i : kStoredValues) w.writeInt32(e.values[i]);
      }
    }
  }
  return w.take();
}

int32_t ReadStatistics(const std::filesystem::path& base, std::string_view game, int32_t round, Statistics& lists,
                       platform::Ui& ui, platform::Log* log) {
  lists = Statistics{};
  const auto path = statisticsPath(base, game);
  std::string bytes;
  // No file yet is how every player starts, also one who joins a game in a later round: nothing
  // to report. A file that is there but cannot be read is.
  std::error_code ec;
  if (!store::isSafeName(game) || !std::filesystem::exists(path, ec)) return 0;
  if (!platform::isFile(path) || !platform::readWholeFile(path, bytes, kMaxFileBytes)) {
    if (round > 1) ui.message("Fehler", "Konnte die statistischen Angaben nicht lesen.\n");
    return 0;
  }
  StatisticsFile file;
  const auto outcome = parseStatistics(bytes, file);
  if (file.game != game) {
    ui.message("Fehler", "Statistischen Angaben gehören nicht zu diesem Spiel.\n");
    return 0;
  }
  lists = std::move(file.lists);
  if (outcome.status == turn::ReadStatus::Damaged) {
    if (log != nullptr) log->LogAppend("Statistik beschädigt: " + path.string() + ": " + outcome.problem);
    return 0;
  }
  return file.lastRound;
}

namespace {

RoundSnapshot playerSnapshotWith(const state::GameState& s, int32_t round, const RoundSums& sums) {
  RoundSnapshot snapshot{round, {}};
  IdSnapshotBuilder builder(snapshot, s.players.size());
  for (const auto& p : s.players) {
    // The private balance sheet as "Privat" shows it: cash, securities and savings against equity,
    // loans and debts; the larger side is the total, the difference the profit (a loss below 0).
    const int64_t aktiva =
        saturatingAdd(saturatingAdd(p.cash(), sums.securitiesOf(p)), sums.savingsOf(p.id(), 0));
    // The owners' totals of the index: a scan of the loans per player would be quadratic.
    const turn::OwnerTotals& owes = sums.index.ownerTotals(p.id(), 0);
    const int64_t passiva = saturatingAdd(saturatingAdd(p.equity(), owes.loans), owes.debts);
    builder.put(p.id(), {p.id(), -1, -1, -1, clamp32(std::max(aktiva, passiva)),
                         clamp32(saturatingSub(aktiva, passiva)), p.equity()});
  }
  return snapshot;
}

RoundSnapshot shareSnapshotWith(const state::GameState& s, int32_t round, const RoundSums& sums) {
  RoundSnapshot snapshot{round, {}};
  IdSnapshotBuilder builder(snapshot, s.stocks.size());
  platform::FlatMap<int32_t, const state::Company*> companyOf;
  platform::FlatMap<int32_t, const state::Bank*> bankOf;
  companyOf.reserve(s.companies.size());
  bankOf.reserve(s.banks.size());
  for (const auto& c : s.companies) companyOf.try_emplace(c.stockId(), &c);
  for (const auto& b : s.banks) bankOf.try_emplace(b.stockId(), &b);
  for (const auto& st : s.stocks) {
    std::array<int32_t, 7> v = {st.id(), st.price(), st.totalShares(), -1, -1, -1, -1};
    if (const auto c = companyOf.find(st.id()); c != companyOf.end()) {
      v[3] = c->second->equity();
      v[4] = clamp32(companyBalanceTotal(s, sums, *c->second));
      v[5] = c->second->profit();
      v[6] = c->second->dividend();
    } else if (const auto b = bankOf.find(st.id()); b != bankOf.end()) {
      v[3] = b->second->equity();
      v[4] = clamp32(bankTotal(sums, *b->second));
    }
    builder.put(st.id(), v);
  }
  return snapshot;
}

}  // namespace

RoundSnapshot playerSnapshot(const state::GameState& s, int32_t round) {
  const turn::StateIndex index(s);
  return playerSnapshotWith(s, round, RoundSums(index));
}

RoundSnapshot shareSnapshot(const state::GameState& s, int32_t round) {
  const turn::StateIndex index(s);
  return shareSnapshotWith(s, round, RoundSums(index));
}

RoundSnapshot fundSnapshot(const state::GameState& s, int32_t round) {
  RoundSnapshot snapshot{round, {}};
  IdSnapshotBuilder builder(snapshot, s.funds.size());
  // Units of each fund held by all participants (the first entry of a key per holder counts).
  platform::FlatMap<std::string_view, int64_t, platform::TextHash> unitsHeld;
  const auto count = [&unitsHeld](const std::vector<state::Holding>& holdings) {
    forEachFirstHolding(holdings, [&](const state::Holding& h) { unitsHeld[h.key] += h.values[state::kHeldCountIndex]; });
  };
  for (const auto& p : s.players) count(p.fundHoldings);
  for (const auto& c : s.companies) count(c.fundHoldings);
  for (const auto& b : s.banks) count(b.fundHoldings);
  for (const auto& f : s.funds) {
    const auto it = unitsHeld.find(f.name);
    const int64_t value = it == unitsHeld.end() ? 0 : saturatingTimes(it->second, f.unitPrice());
    builder.put(f.id(), {f.id(), f.unitPrice(), -1, -1, clamp32(value), -1, -1});
  }
  return snapshot;
}

bool AddRoundStatistics(const std::filesystem::path& base, std::string_view game, int32_t round,
                        std::string_view playerName, const state::GameState& state, Statistics& lists) {
  const turn::StateIndex index(state);
  return AddRoundStatistics(base, game, round, playerName, index, lists);
}

bool AddRoundStatistics(const std::filesystem::path& base, std::string_view game, int32_t round,
                        std::string_view playerName, const turn::StateIndex& index, Statistics& lists) {
  const state::GameState& state = index.state();
  const auto add = [round](std::vector<RoundSnapshot>& list, RoundSnapshot snapshot) {
    const auto same = std::find_if(list.begin(), list.end(), [round](const auto& s) { return s.round == round; });
    if (same != list.end()) {
      *same = std::move(snapshot);
    } else {
      list.push_back(std::move(snapshot));
    }
  };
  const RoundSums sums(index);
  add(lists.players, playerSnapshotWith(state, round, sums));
  add(lists.shares, shareSnapshotWith(state, round, sums));
  add(lists.funds, fundSnapshot(state, round));
  if (!store::isSafeName(game)) return false;
  StatisticsFile file{std::string(game), round, std::string(playerName), lists};
  return platform::safeSave(statisticsPath(base, game), serializeStatistics(file));
}

}  // namespace ovrel::net
