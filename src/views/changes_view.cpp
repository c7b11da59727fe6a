#include "views/changes_view.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/flat_map.hpp"
#include "platform/memory.hpp"
#include "platform/parallel.hpp"
#include "state/formatting.hpp"
#include "state/lookups.hpp"
#include "state/names.hpp"
#include "turn/describe.hpp"
#include "views/private_views.hpp"
#include "views/view_sums.hpp"

namespace ovrel::views {

using detail::minus;
using detail::plus;
using state::HundredthsText;
using state::MoneyText;
using state::OwnerKind;
using state::OwnerRef;

namespace {

// ---- what one world holds for the actors

// What an actor owns, owes and employs in one world: pointers into that world's lists, gathered in
// one pass over each list, and the sums its balance sheet adds up.
struct ActorRecords {
  std::vector<const state::Machine*> machines;
  std::vector<const state::Computer*> computers;
  std::vector<int32_t> forests;  // forest numbers
  std::vector<const state::LoggingRight*> rights;
  std::vector<const state::Loan*> loans;
  std::vector<const state::SavingsAccount*> savings;
  std::vector<const state::Employment*> employments;
  std::vector<int32_t> tradedStocks;
  std::vector<int32_t> tradedFunds;
  // The same sums as the balance sheets take (StateIndex::ownerTotals for a company).
  int64_t savingsSum = 0;
  int64_t machinesSum = 0;
  int64_t computersSum = 0;
  int64_t forestsSum = 0;
  int64_t rightsSum = 0;
  int64_t loansSum = 0;
  int64_t interestSum = 0;
};

// The actors of both worlds, in the order of their groups; slot 0 is the player. A company or bank
// keeps its id in both worlds, the player is found by name in each (its id is taken from each).
struct Actors {
  std::vector<OwnerRef> refs;  // the player's as in the after world
  OwnerRef playerBefore;
  OwnerRef playerAfter;
  bool playerInBefore = false;
  bool playerInAfter = false;
};

uint64_t actorKey(int32_t id, int32_t kind) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(kind)) << 32) | static_cast<uint32_t>(id);
}

// Finds the slot of an owner reference among few actors while a world's long lists are walked:
// a bit per hashed owner code rejects almost every record of other owners before the hash table
// is asked, and with the loader's owner columns before the record itself is read.
class ActorSlots {
 public:
  ActorSlots(const Actors& actors, OwnerRef player) {
    for (size_t i = 0; i < actors.refs.size(); ++i) {
      const OwnerRef ref = i == 0 ? player : actors.refs[i];
      if (i == 0 && !ref.is(OwnerKind::Player)) continue;  // no player in this world
      slots_.try_emplace(actorKey(ref.id, ref.kind), i);
      const size_t b = bit(state::ownerCode(ref.id, ref.kind));
      bits_[b / 64] |= uint64_t{1} << (b % 64);
    }
  }
  // Whether a record whose owner has this code may be an actor's.
  [[nodiscard]] bool mayBe(uint32_t code) const {
    const size_t b = bit(code);
    return (bits_[b / 64] >> (b % 64) & 1u) != 0;
  }
  // The slot, or -1 for an owner that is no actor.
  [[nodiscard]] int64_t find(int32_t id, int32_t kind) const {
    if (kind < 0 || kind > 2 || !mayBe(state::ownerCode(id, kind))) return -1;
    const auto it = slots_.find(actorKey(id, kind));
    return it == slots_.end() ? -1 : static_cast<int64_t>(it->second);
  }

 private:
  static constexpr size_t kBits = size_t{1} << 16;
  static size_t bit(uint32_t code) { return static_cast<size_t>((code * 0x9E3779B1u) >> 16); }
  platform::FlatMap<uint64_t, size_t> slots_;
  std::vector<uint64_t> bits_ = std::vector<uint64_t>(kBits / 64);
};

// The positions of the records whose owner codes (`perRecord` per record) may be an actor's,
// in `out`. Only the codes are read.
void candidates(const std::vector<uint32_t>& codes, size_t perRecord, const ActorSlots& slots,
                std::vector<uint32_t>& out) {
  out.clear();
  const uint32_t* const c = codes.data();
  const size_t n = codes.size() / perRecord;
  if (perRecord == 1) {
    for (size_t i = 0; i < n; ++i) {
      if (slots.mayBe(c[i])) [[unlikely]] out.push_back(static_cast<uint32_t>(i));
    }
    return;
  }
  for (size_t i = 0; i < n; ++i) {
    bool any = false;
    for (size_t k = 0; k < perRecord; ++k) any = any || slots.mayBe(c[perRecord * i + k]);
    if (any) [[unlikely]] out.push_back(static_cast<uint32_t>(i));
  }
}

// Calls visit(position) for each record of `list` that may be an actor's, in the list's order:
// with the loader's owner column (`perRecord` codes per record) only the codes are read first,
// and the few records they point to are then fetched some places ahead of their use, as they lie
// scattered over the list; without it, every record.
template <typename T, typename Visit>
void forCandidates(const std::vector<T>& list, const state::OwnerColumn& column, size_t perRecord,
                   const ActorSlots& slots, std::vector<uint32_t>& buffer, Visit visit) {
  if (!column.describes(list, perRecord) || list.size() > UINT32_MAX) {
    for (size_t i = 0; i < list.size(); ++i) visit(i);
    return;
  }
  candidates(column.codes, perRecord, slots, buffer);
  constexpr size_t kAhead = 8;
  for (size_t k = 0; k < buffer.size(); ++k) {
    if (k + kAhead < buffer.size()) __builtin_prefetch(&list[buffer[k + kAhead]]);
    visit(buffer[k]);
  }
}

// Calls take(record, position, slot) for each record of `list` that belongs to an actor, in the
// list's order; owner(record) is the record's OwnerRef.
template <typename T, typename Owner, typename Take>
void forActorRecords(const std::vector<T>& list, const state::OwnerColumn& column, const ActorSlots& slots,
                     std::vector<uint32_t>& buffer, Owner owner, Take take) {
  forCandidates(list, column, 1, slots, buffer, [&](size_t i) {
    const OwnerRef o = owner(list[i]);
    if (const int64_t slot = slots.find(o.id, o.kind); slot >= 0) take(list[i], i, static_cast<size_t>(slot));
  });
}

std::vector<ActorRecords> gather(const state::GameState& s, const Actors& actors, OwnerRef player) {
  std::vector<ActorRecords> out(actors.refs.size());
  const ActorSlots slots(actors, player);
  const state::OwnerColumns& columns = s.ownerColumns;
  std::vector<uint32_t> buffer;
  auto owned = [](const auto& r) { return OwnerRef{r.ownerId(), r.ownerKind()}; };
  forActorRecords(s.machines, columns.machines, slots, buffer, owned, [&](const state::Machine& m, size_t, size_t slot) {
    ActorRecords& a = out[slot];
    a.machines.push_back(&m);
    a.machinesSum = plus(a.machinesSum, m.value());
  });
  forActorRecords(s.computers, columns.computers, slots, buffer, owned, [&](const state::Computer& c, size_t, size_t slot) {
    ActorRecords& a = out[slot];
    a.computers.push_back(&c);
    a.computersSum = plus(a.computersSum, c.value());
  });
  forActorRecords(s.forests, columns.forests, slots, buffer, owned, [&](const state::Forest& f, size_t n, size_t slot) {
    ActorRecords& a = out[slot];
    a.forests.push_back(static_cast<int32_t>(n));
    a.forestsSum = plus(a.forestsSum, f.value());
  });
  forActorRecords(
      s.loggingRights, columns.loggingRights, slots, buffer, [](const state::LoggingRight& r) { return OwnerRef{r.holderId(), r.holderKind()}; },
      [&](const state::LoggingRight& r, size_t, size_t slot) {
        ActorRecords& a = out[slot];
        a.rights.push_back(&r);
        a.rightsSum = plus(a.rightsSum, r.value());
      });
  forActorRecords(
      s.loans, columns.loans, slots, buffer, [](const state::Loan& l) { return OwnerRef{l.borrowerId(), l.borrowerKind()}; },
      [&](const state::Loan& l, size_t, size_t slot) {
        ActorRecords& a = out[slot];
        a.loans.push_back(&l);
        a.loansSum = plus(a.loansSum, l.amount());
        a.interestSum = plus(a.interestSum, l.interestDue());
      });
  forActorRecords(s.savingsAccounts, columns.savingsAccounts, slots, buffer, owned,
                  [&](const state::SavingsAccount& sa, size_t, size_t slot) {
                    ActorRecords& a = out[slot];
                    a.savings.push_back(&sa);
                    a.savingsSum = plus(a.savingsSum, sa.balance());
                  });
  forActorRecords(
      s.employments, columns.employments, slots, buffer, [](const state::Employment& e) { return OwnerRef{e.employerId(), e.employerKind()}; },
      [&](const state::Employment& e, size_t, size_t slot) { out[slot].employments.push_back(&e); });

  // A trade counts for each of its two parties that is an actor (twice when both are the same).
  auto traded = [&](const state::TradeRecord& t) {
    const auto at = [&](int32_t id, int32_t kind) -> ActorRecords* {
      const int64_t slot = slots.find(id, kind);
      return slot < 0 ? nullptr : &out[static_cast<size_t>(slot)];
    };
    for (auto* a : {at(t.partyAId(), t.partyAKind()), at(t.partyBId(), t.partyBKind())}) {
      if (a == nullptr) continue;
      const int32_t kind = t.itemKind();
      if (kind == static_cast<int32_t>(state::ItemKind::Shares) ||
          kind == static_cast<int32_t>(state::ItemKind::NewShares)) {
        a->tradedStocks.push_back(t.itemId());
      } else if (kind == static_cast<int32_t>(state::ItemKind::FundUnits)) {
        a->tradedFunds.push_back(t.itemId());
      }
    }
  };
  forCandidates(s.trades, columns.trades, 2, slots, buffer, [&](size_t i) { traded(s.trades[i]); });
  return out;
}

// ---- the figures of the balance sheets

// The prices of a world's stocks (or funds) added up per holdings key, the name of the first record
// with the same id (id 0 names none): a holding of `count` is worth count × that sum, which is what
// detail::sharesValue and fundsValue add up stock by stock. Built once per world, so that the value
// of each actor's holdings costs a look-up per holding instead of a walk over every stock; and only
// for the names the actors hold (`wanted`), as a world has 10^5 stocks and an actor a few holdings.
using PriceSums = platform::FlatMap<std::string_view, int64_t, platform::TextHash>;
using NameSet = platform::FlatMap<std::string_view, bool, platform::TextHash>;

template <typename List, typename Price>
PriceSums priceSums(const List& list, Price price, const NameSet& wanted,
                    const std::function<const typename List::value_type*(int32_t)>& first) {
  PriceSums sums;
  if (wanted.empty()) return sums;
  // A record adds to a wanted name only when the first record of its id carries that name, and
  // that record's id is then among the ids of the records named so: those are looked up, no other.
  platform::FlatMap<int32_t, bool> ids;
  for (const auto& r : list) {
    if (wanted.count(r.name) != 0) ids.try_emplace(r.id(), true);
  }
  if (ids.empty()) return sums;
  sums.reserve(wanted.size());
  for (const auto& r : list) {
    if (ids.count(r.id()) == 0) continue;
    const auto* f = first(r.id());
    if (f == nullptr || wanted.count(f->name) == 0) continue;
    int64_t& sum = sums[f->name];
    sum = plus(sum, price(r));
  }
  return sums;
}

struct WorldPrices {
  PriceSums stocks;
  PriceSums funds;
};

// The prices of what the actors' figures value in one world: the holdings of the player and of the
// companies (banks' figures value none).
WorldPrices worldPrices(const ViewContext& ctx, const Actors& actors, OwnerRef player) {
  NameSet stocks;
  NameSet funds;
  auto hold = [&](const auto& p) {
    for (const auto& h : p.shareHoldings) stocks.try_emplace(h.key, true);
    for (const auto& h : p.fundHoldings) funds.try_emplace(h.key, true);
  };
  for (size_t slot = 0; slot < actors.refs.size(); ++slot) {
    const OwnerRef ref = slot == 0 ? player : actors.refs[slot];
    if (ref.is(OwnerKind::Player)) {
      if (const auto* p = ctx.index.player(ref.id)) hold(*p);
    } else if (ref.is(OwnerKind::Company)) {
      if (const auto* c = ctx.index.company(ref.id)) hold(*c);
    }
  }
  WorldPrices p;
  p.stocks = priceSums(
      ctx.state().stocks, [](const state::Stock& s) { return int64_t{s.price()}; }, stocks,
      [&](int32_t id) { return ctx.index.stock(id); });
  p.funds = priceSums(
      ctx.state().funds, [](const state::Fund& f) { return int64_t{f.unitPrice()}; }, funds,
      [&](int32_t id) { return ctx.index.fund(id); });
  return p;
}

int64_t holdingsValue(const std::vector<state::Holding>& holdings, const PriceSums& prices) {
  int64_t sum = 0;
  const detail::HeldCounts held = detail::heldCounts(&holdings);  // the first entry per key counts
  for (const auto& [key, count] : held) {
    if (const auto it = prices.find(key); it != prices.end()) sum = plus(sum, times(count, it->second));
  }
  return sum;
}

struct Figures {
  int64_t cash = 0;
  int64_t equity = 0;
  int64_t total = 0;   // Bilanzsumme
  int64_t result = 0;  // Gewinn (negative: Verlust)
};

// The private balance sheet's figures (privateBalance).
Figures playerFigures(const ViewContext& ctx, const WorldPrices& prices, const state::Player& p, const ActorRecords& r) {
  Figures f;
  f.cash = p.cash();
  f.equity = p.equity();
  int64_t aktiva = p.cash();
  aktiva = plus(aktiva, holdingsValue(p.shareHoldings, prices.stocks));
  aktiva = plus(aktiva, holdingsValue(p.fundHoldings, prices.funds));
  aktiva = plus(aktiva, r.savingsSum);
  int64_t passiva = p.equity();
  passiva = plus(passiva, r.loansSum);
  passiva = plus(passiva, state::debtCollectionSum(ctx.state(), p.id(), 0));
  f.result = minus(aktiva, passiva);
  f.total = std::max(aktiva, passiva);
  return f;
}

// The company balance sheet's figures (companyBalance): its total is the asset side's.
Figures companyFigures(const ViewContext& ctx, const WorldPrices& prices, const state::Company& c,
                       const ActorRecords& r) {
  const state::GameState& s = ctx.state();
  const state::Stock* stock = ctx.index.stock(c.stockId());
  int64_t goods = 0;
  if (!s.goodsMarket.empty()) {
    for (size_t slot = 0; slot < c.arrayA.size(); ++slot) {
      if (c.arrayA[slot] != 0) goods = plus(goods, times(c.arrayA[slot], s.goodsMarket.front().slotPrice(slot)));
    }
  }
  int64_t aktiva = 0;
  for (const int64_t a :
       {int64_t{c.cash()}, holdingsValue(c.shareHoldings, prices.stocks),
        holdingsValue(c.fundHoldings, prices.funds),
        r.savingsSum, stock ? times(stock->initialShares(), stock->nominalValue()) : 0, r.machinesSum,
        r.computersSum, times(c.warehouses(), s.valueB), r.forestsSum, r.rightsSum, goods}) {
    aktiva = plus(aktiva, a);
  }
  if (c.profit() <= 0) aktiva = plus(aktiva, -int64_t{c.profit()});
  Figures f;
  f.cash = c.cash();
  f.equity = c.equity();
  f.total = aktiva;
  f.result = c.profit();
  return f;
}

// ---- rows

std::string signedMoney(int64_t n) { return n > 0 ? "+" + MoneyText(n) : MoneyText(n); }

std::optional<Rgb> colourOf(int64_t change, bool moreIsGain = true) {
  if (change == 0) return std::nullopt;
  return (change > 0) == moreIsGain ? kGreen : kRed;
}

Row makeRow(std::string what, std::string before, std::string after, std::string difference,
            std::optional<Rgb> colour = std::nullopt) {
  Row row;
  row.cells = {what, before, after, difference};
  row.colour = colour;
  return row;
}

// "what" | before | after | signed difference, when they differ.
void amountRow(std::vector<Row>& rows, std::string what, int64_t before, int64_t after, bool moreIsGain = true) {
  if (before == after) return;
  const int64_t d = minus(after, before);
  rows.push_back(makeRow(std::move(what), MoneyText(before), MoneyText(after), signedMoney(d), colourOf(d, moreIsGain)));
}

// A price row: the difference with its percentage of the price before.
void priceRow(std::vector<Row>& rows, std::string what, int64_t before, int64_t after) {
  if (before == after) return;
  const int64_t d = minus(after, before);
  std::string difference = signedMoney(d);
  if (const auto percent = quotient(times(d, 10000), before)) {
    difference += " (" + std::string(*percent > 0 ? "+" : "") + HundredthsText(*percent) + " %)";
  }
  rows.push_back(makeRow(std::move(what), MoneyText(before), MoneyText(after), std::move(difference), colourOf(d)));
}

// Rows for the items of two lists matched by key: what came ("" | after | cameWord) and what went
// (before | "" | wentWord), in key order. describe and amount get the item and whether it is one
// of the after world.
template <typename Item, typename Key, typename Describe, typename Amount>
void cameAndWent(std::vector<Row>& rows, std::vector<Item> before, std::vector<Item> after, Key key,
                 Describe describe, Amount amount, std::string_view cameWord, std::string_view wentWord,
                 std::optional<Rgb> cameColour, std::optional<Rgb> wentColour) {
  auto byKey = [&](const Item& a, const Item& b) { return key(a) < key(b); };
  std::stable_sort(before.begin(), before.end(), byKey);
  std::stable_sort(after.begin(), after.end(), byKey);
  size_t i = 0;
  size_t j = 0;
  while (i < before.size() || j < after.size()) {
    if (j == after.size() || (i < before.size() && key(before[i]) < key(after[j]))) {
      rows.push_back(makeRow(describe(before[i], false), amount(before[i], false), "", std::string(wentWord), wentColour));
      ++i;
    } else if (i == before.size() || key(after[j]) < key(before[i])) {
      rows.push_back(makeRow(describe(after[j], true), "", amount(after[j], true), std::string(cameWord), cameColour));
      ++j;
    } else {
      // The same key twice in one world is matched in order.
      ++i;
      ++j;
    }
  }
}

// The count of the first entry per key of a holdings table, in key order.
std::vector<std::pair<std::string_view, const state::Holding*>> firstPerKey(const std::vector<state::Holding>* table) {
  std::vector<std::pair<std::string_view, const state::Holding*>> out;
  if (table == nullptr) return out;
  for (const auto& h : *table) out.emplace_back(h.key, &h);
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  out.erase(std::unique(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
            out.end());
  return out;
}

// Holdings rows ("Aktien ISSUER" / "Fonds NAME") for the entries whose count changed. `name`
// names an entry of either world.
template <typename Name>
void holdingRows(std::vector<Row>& rows, const std::vector<state::Holding>* before,
                 const std::vector<state::Holding>* after, Name name) {
  const auto a = firstPerKey(before);
  const auto b = firstPerKey(after);
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() || j < b.size()) {
    const bool takeA = j == b.size() || (i < a.size() && a[i].first <= b[j].first);
    const bool takeB = i == a.size() || (j < b.size() && b[j].first <= a[i].first);
    const state::Holding* x = takeA ? a[i].second : nullptr;
    const state::Holding* y = takeB ? b[j].second : nullptr;
    const int64_t countBefore = x ? x->values[state::kHeldCountIndex] : 0;
    const int64_t countAfter = y ? y->values[state::kHeldCountIndex] : 0;
    amountRow(rows, name(x, y), countBefore, countAfter);
    if (takeA) ++i;
    if (takeB) ++j;
  }
}

// The names of the stocks (or funds) of a world by name, first record per name, for the names
// wanted: one pass over the list.
template <typename List>
std::unordered_map<std::string_view, const typename List::value_type*> firstByName(
    const List& list, const std::unordered_set<std::string_view>& wanted) {
  std::unordered_map<std::string_view, const typename List::value_type*> out;
  if (wanted.empty()) return out;
  for (const auto& r : list) {
    if (wanted.contains(r.name)) out.emplace(r.name, &r);
  }
  return out;
}

std::string quoted(std::string_view prefix, std::string_view name) {
  return std::string(prefix) + " '" + std::string(name) + "'";
}

// How many notices at the start of both lists are the same: worlds of the same round usually share
// a long run there, which needs no hashing.
bool sameNotice(const state::Notice& a, const state::Notice& b) { return a.values == b.values && a.text == b.text; }
size_t commonNoticeRun(const std::vector<state::Notice>& before, const std::vector<state::Notice>& after) {
  size_t start = 0;
  while (start < before.size() && start < after.size() && sameNotice(before[start], after[start])) ++start;
  return start;
}

// The hashes of the notices of a list from `start` on (numbers and text). The text as the flat
// tables hash texts, eight bytes at a time and its last bytes in whole loads: a round's 10^5
// notices are hashed in well under a millisecond. Equal hashes are compared in full.
uint64_t noticeHash(const state::Notice& n) {
  constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
  uint64_t h = platform::hashBytes(n.text);
  for (const int32_t v : n.values) h = (h ^ static_cast<uint32_t>(v)) * kMix;
  return h ^ (h >> 32);
}

std::vector<uint64_t> noticeHashes(const std::vector<state::Notice>& list, size_t start) {
  std::vector<uint64_t> hashes;
  hashes.reserve(list.size() - std::min(start, list.size()));
  // Each text lies in a block of its own: the text of a notice a few places ahead is asked for
  // while this one is hashed.
  constexpr size_t kAhead = 8;
  for (size_t i = start; i < list.size(); ++i) {
    if (i + kAhead < list.size()) __builtin_prefetch(list[i + kAhead].text.data());
    hashes.push_back(noticeHash(list[i]));
  }
  return hashes;
}

// The notices of `before` from some start on, in an open-addressing table: per slot the notice's
// index in its hashes (+1; 0 is empty) beside the upper half of its hash, in one eight-byte entry,
// so that a probe reads one cache line. The table of 10^5 notices is larger than the processor's
// near caches: the slot of the notice a few places ahead is fetched while this one is placed or
// looked up. Built while the other world is still being walked.
class NoticeTable {
 public:
  NoticeTable() = default;
  // `hashes` (noticeHashes of `before` from the start) must outlive the table: it is read again.
  explicit NoticeTable(const std::vector<uint64_t>& hashes) : hashes_(&hashes) {
    size_t size = 16;
    while (size < 2 * hashes.size()) size *= 2;
    mask_ = size - 1;
    table_.resize(size);
    for (size_t i = 0; i < hashes.size(); ++i) {
      if (i + kAhead < hashes.size()) __builtin_prefetch(&table_[home(hashes[i + kAhead])], 1);
      size_t k = home(hashes[i]);
      while (table_[k].index != 0) k = (k + 1) & mask_;
      table_[k] = {static_cast<uint32_t>(i + 1), tagOf(hashes[i])};
    }
  }

  // The notices of `after` from `start` on that `before` (whose notices from `start` on the table
  // holds) does not hold, each notice of `before` matching one of `after` at most; hashesAfter are
  // noticeHashes of `after` from `start`.
  std::vector<const state::Notice*> newNotices(const std::vector<state::Notice>& before,
                                               const std::vector<state::Notice>& after, size_t start,
                                               const std::vector<uint64_t>& hashesAfter) {
    std::vector<const state::Notice*> out;
    if (start >= after.size()) return out;
    out.reserve(hashesAfter.size());
    for (size_t j = 0; j < hashesAfter.size(); ++j) {
      if (j + kAhead < hashesAfter.size()) __builtin_prefetch(&table_[home(hashesAfter[j + kAhead])]);
      const uint64_t h = hashesAfter[j];
      const state::Notice& n = after[start + j];
      bool matched = false;
      for (size_t k = home(h); table_[k].index != 0; k = (k + 1) & mask_) {
        Entry& e = table_[k];
        if (e.tag != tagOf(h) || e.index == kMatched || (*hashes_)[e.index - 1] != h) continue;
        if (sameNotice(before[start + e.index - 1], n)) {
          e.index = kMatched;  // matched once; later probes go on past it
          matched = true;
          break;
        }
      }
      if (!matched) out.push_back(&n);
    }
    return out;
  }

 private:
  struct Entry {
    uint32_t index = 0;  // + 1; 0 = empty
    uint32_t tag = 0;    // the hash's upper 32 bits
  };
  static constexpr uint32_t kMatched = UINT32_MAX;
  static constexpr size_t kAhead = 32;
  [[nodiscard]] size_t home(uint64_t h) const { return static_cast<size_t>(h >> 7) & mask_; }
  static uint32_t tagOf(uint64_t h) { return static_cast<uint32_t>(h >> 32); }

  const std::vector<uint64_t>* hashes_ = nullptr;
  std::vector<Entry> table_ = std::vector<Entry>(1);  // one empty slot: finds nothing
  size_t mask_ = 0;
};

// ---- one group

struct Side {
  const ViewContext& ctx;
  const std::vector<ActorRecords>& records;
  const WorldPrices& prices;
  OwnerRef player;  // the viewing player in this world ({0, -1}: none)
  // The record an actor of the list of actors is in this world.
  [[nodiscard]] OwnerRef ref(const Actors& actors, size_t slot) const { return slot == 0 ? player : actors.refs[slot]; }
};

// Goods slots 0..9 that a set of machines takes or makes.
uint32_t machineSlots(const std::vector<const state::Machine*>& machines) {
  uint32_t slots = 0;
  for (const auto* m : machines) {
    const auto bits = static_cast<uint32_t>(m->inputGoods()) | static_cast<uint32_t>(m->outputGoods());
    // Bit i stands for goods number i + 1, which slot i − 1 holds; felling (bit 0) is no goods.
    slots |= (bits >> 1) & 0x3FFu;
  }
  return slots;
}

std::string goodsLabel(size_t slot) {
  const std::string_view name = state::goodsName(static_cast<int32_t>(slot) + 2);
  return name.empty() ? "Ware " + std::to_string(slot + 2) : std::string(name);
}

// "Kurs STOCK" and "Kurs Fonds NAME" for the stocks and funds an actor holds or trades in either
// world, by id, in id order; a stock or fund that one world lacks has no price to compare.
void securityPriceRows(std::vector<Row>& rows, const Side& a, const Side& b, OwnerRef refA, OwnerRef refB,
                       size_t slot) {
  std::vector<int32_t> stocks;
  std::vector<int32_t> funds;
  for (const auto& [side, ref] : {std::pair{&a, refA}, {&b, refB}}) {
    if (const auto* held = shareHoldingsOf(side->ctx.index, ref.kind, ref.id)) {
      for (const auto& h : *held) {
        // The stock held is its issuer's own.
        if (const auto* stock = detail::issuerStock(side->ctx, h.values[1], h.values[0])) stocks.push_back(stock->id());
      }
    }
    if (const auto* held = fundHoldingsOf(side->ctx.index, ref.kind, ref.id)) {
      for (const auto& h : *held) funds.push_back(h.values[0]);
    }
    const ActorRecords& r = side->records[slot];
    stocks.insert(stocks.end(), r.tradedStocks.begin(), r.tradedStocks.end());
    funds.insert(funds.end(), r.tradedFunds.begin(), r.tradedFunds.end());
  }
  for (auto* ids : {&stocks, &funds}) {
    std::sort(ids->begin(), ids->end());
    ids->erase(std::unique(ids->begin(), ids->end()), ids->end());
  }
  for (const int32_t id : stocks) {
    const state::Stock* x = a.ctx.index.stock(id);
    const state::Stock* y = b.ctx.index.stock(id);
    if (x && y) priceRow(rows, "Kurs " + y->name, x->price(), y->price());
  }
  for (const int32_t id : funds) {
    const state::Fund* x = a.ctx.index.fund(id);
    const state::Fund* y = b.ctx.index.fund(id);
    if (x && y) priceRow(rows, "Kurs Fonds " + y->name, x->unitPrice(), y->unitPrice());
  }
}

// Everything of one actor that both worlds know, as rows (no heading).
std::vector<Row> actorRows(const Side& a, const Side& b, OwnerRef refA, OwnerRef refB, size_t slot) {
  std::vector<Row> rows;
  const ActorRecords& ra = a.records[slot];
  const ActorRecords& rb = b.records[slot];
  const state::GameState& sa = a.ctx.state();
  const state::GameState& sb = b.ctx.state();
  auto sideOf = [&](bool inAfter) -> const Side& { return inAfter ? b : a; };

  // Money and the round's result.
  if (refA.is(OwnerKind::Bank)) {
    amountRow(rows, "Eigenkapital", a.ctx.index.bank(refA.id)->equity(), b.ctx.index.bank(refB.id)->equity());
  } else {
    const bool player = refA.is(OwnerKind::Player);
    const Figures fa = player ? playerFigures(a.ctx, a.prices, *a.ctx.index.player(refA.id), ra)
                              : companyFigures(a.ctx, a.prices, *a.ctx.index.company(refA.id), ra);
    const Figures fb = player ? playerFigures(b.ctx, b.prices, *b.ctx.index.player(refB.id), rb)
                              : companyFigures(b.ctx, b.prices, *b.ctx.index.company(refB.id), rb);
    amountRow(rows, "Kasse", fa.cash, fb.cash);
    amountRow(rows, "Eigenkapital", fa.equity, fb.equity);
    amountRow(rows, "Bilanzsumme", fa.total, fb.total);
    // A company's profit is the round's, worth showing each round; the player's "Gewinn" is what
    // its balance sheet shows beyond the equity, shown when it moved.
    if (fa.result != fb.result || (!player && sa.round != sb.round && fb.result != 0)) {
      const bool loss = fb.result < 0;
      const char* label = player ? (loss ? "Verlust" : "Gewinn") : (loss ? "Verlust der Runde" : "Gewinn der Runde");
      rows.push_back(makeRow(label, MoneyText(fa.result),
                             MoneyText(fb.result), signedMoney(minus(fb.result, fa.result)), colourOf(fb.result)));
    }
  }

  // Shares, named by the issuer as the lists of holdings name them (the stock's name when the
  // issuer is in neither world), and fund units.
  holdingRows(rows, shareHoldingsOf(a.ctx.index, refA.kind, refA.id), shareHoldingsOf(b.ctx.index, refB.kind, refB.id),
              [&](const state::Holding* x, const state::Holding* y) {
                std::string_view issuer;
                if (y) issuer = detail::issuerName(b.ctx, y->values[1], y->values[0]);
                if (issuer.empty() && x) issuer = detail::issuerName(a.ctx, x->values[1], x->values[0]);
                if (issuer.empty()) issuer = y ? y->key : x->key;
                return "Aktien " + std::string(issuer);
              });
  holdingRows(rows, fundHoldingsOf(a.ctx.index, refA.kind, refA.id), fundHoldingsOf(b.ctx.index, refB.kind, refB.id),
              [](const state::Holding* x, const state::Holding* y) { return "Fonds " + (y ? y->key : x->key); });

  // Savings accounts and loans opened or closed.
  cameAndWent(
      rows, ra.savings, rb.savings, [](const state::SavingsAccount* s) { return s->id(); },
      [&](const state::SavingsAccount* s, bool inAfter) {
        return "Sparkonto bei " + std::string(sideOf(inAfter).ctx.index.bankName(s->bankId()));
      },
      [](const state::SavingsAccount* s, bool) { return MoneyText(s->balance()); }, "eröffnet", "aufgelöst", kGreen,
      kRed);
  cameAndWent(
      rows, ra.loans, rb.loans, [](const state::Loan* l) { return l->id(); },
      [](const state::Loan* l, bool) { return quoted("Kredit", l->name); },
      [](const state::Loan* l, bool) { return MoneyText(l->amount()); }, "aufgenommen", "getilgt", kRed, kGreen);

  // What it owns that came or went.
  cameAndWent(
      rows, ra.machines, rb.machines, [](const state::Machine* m) { return m->id(); },
      [](const state::Machine* m, bool) {
        return "Maschine " + std::to_string(m->id()) + ": " + std::string(state::machineKindName(m->kind()));
      },
      [](const state::Machine* m, bool) { return MoneyText(m->value()); }, "neu", "weg", kGreen, kRed);
  cameAndWent(
      rows, ra.computers, rb.computers, [](const state::Computer* c) { return c->id(); },
      [](const state::Computer* c, bool) { return "Computer " + std::to_string(c->id()); },
      [](const state::Computer* c, bool) { return MoneyText(c->value()); }, "neu", "weg", kGreen, kRed);
  cameAndWent(
      rows, ra.forests, rb.forests, [](int32_t n) { return n; },
      [](int32_t n, bool) { return "Wald " + std::to_string(n); },
      [&](int32_t n, bool inAfter) { return MoneyText(sideOf(inAfter).ctx.state().forests[static_cast<size_t>(n)].value()); },
      "neu", "weg", kGreen, kRed);
  cameAndWent(
      rows, ra.rights, rb.rights, [](const state::LoggingRight* r) { return r->id(); },
      [](const state::LoggingRight* r, bool) {
        return "Abholzungsrechte für Wald " + std::to_string(r->forestNumber()) + " (" + MoneyText(r->trunks()) +
               " Stämme)";
      },
      [](const state::LoggingRight* r, bool) { return MoneyText(r->value()); }, "neu", "weg", kGreen, kRed);

  // Workers hired or gone, and the wages of those employed in both worlds.
  auto workerOf = [&](const state::Employment* e, bool inAfter) {
    return sideOf(inAfter).ctx.index.worker(e->workerNumber());
  };
  cameAndWent(
      rows, ra.employments, rb.employments, [](const state::Employment* e) { return e->workerNumber(); },
      [&](const state::Employment* e, bool inAfter) {
        const state::Worker* w = workerOf(e, inAfter);
        return quoted("Arbeiter", w ? std::string_view(w->name) : std::string_view());
      },
      [&](const state::Employment* e, bool inAfter) {
        const state::Worker* w = workerOf(e, inAfter);
        return w ? MoneyText(w->wage()) : std::string();
      },
      "eingestellt", "ausgeschieden", std::nullopt, std::nullopt);
  {
    std::vector<int32_t> before;
    for (const auto* e : ra.employments) before.push_back(e->workerNumber());
    std::vector<int32_t> both;
    for (const auto* e : rb.employments) both.push_back(e->workerNumber());
    std::sort(before.begin(), before.end());
    std::sort(both.begin(), both.end());
    both.erase(std::unique(both.begin(), both.end()), both.end());
    for (const int32_t n : both) {
      if (!std::binary_search(before.begin(), before.end(), n)) continue;
      const state::Worker* wa = a.ctx.index.worker(n);
      const state::Worker* wb = b.ctx.index.worker(n);
      if (wa && wb) amountRow(rows, quoted("Lohn", wb->name), wa->wage(), wb->wage(), false);
    }
  }

  // Goods in stock, and the prices of the goods it stores or its machines take or make.
  uint32_t goodsSlots = machineSlots(ra.machines) | machineSlots(rb.machines);
  if (refA.is(OwnerKind::Company)) {
    const state::Company& ca = *a.ctx.index.company(refA.id);
    const state::Company& cb = *b.ctx.index.company(refB.id);
    for (size_t slot = 0; slot < ca.arrayA.size(); ++slot) {
      amountRow(rows, "Lager " + goodsLabel(slot), ca.arrayA[slot], cb.arrayA[slot]);
      if (ca.arrayA[slot] != 0 || cb.arrayA[slot] != 0) goodsSlots |= 1u << slot;
    }
  }
  if (!sa.goodsMarket.empty() && !sb.goodsMarket.empty()) {
    for (size_t slot = 0; slot < 10; ++slot) {
      if ((goodsSlots >> slot & 1u) == 0) continue;
      priceRow(rows, "Preis " + goodsLabel(slot), sa.goodsMarket.front().slotPrice(slot),
               sb.goodsMarket.front().slotPrice(slot));
    }
  }
  securityPriceRows(rows, a, b, refA, refB, slot);
  return rows;
}

// What changed in the world itself: new notices, laws, initiatives. In the player's group.
// The rows of new notices [begin, end), written in place into `out`: a round may bring 10^5
// notices, and each row is built once where the list keeps it.
void noticeRows(const std::vector<const state::Notice*>& notices, size_t begin, size_t end, Row* out) {
  const RowCells::InBlocks blocks(end - begin);
  for (size_t i = begin; i < end; ++i) {
    out[i - begin].cells = {std::string_view("Meldung"), std::string_view(), std::string_view(notices[i]->text),
                            std::string_view("neu")};
  }
}

// Laws whose setting changed and initiatives decided or new.
void politicsRows(std::vector<Row>& rows, const state::GameState& a, const state::GameState& b) {
  const state::LawTable& la = a.laws;
  const state::LawTable& lb = b.laws;
  for (int law = 1; law <= state::kLawCount; ++law) {
    if (law == 22) continue;  // its amount is part of law 21's sentence
    const auto i = static_cast<size_t>(law);
    bool changed = la.entries[i] != lb.entries[i];
    if (law == 21) changed = changed || la.entries[22] != lb.entries[22];
    if (!changed) continue;
    rows.push_back(makeRow(quoted("Gesetz", state::lawTitle(law)), state::lawText(la, law, la.setting(law), la.entries[i][1]),
                           state::lawText(lb, law, lb.setting(law), lb.entries[i][1]), "geändert"));
  }

  auto proposal = [](const state::LawTable& laws, const state::LawInitiative& x) {
    return state::lawProposalText(laws, x.values[turn::kInitiativeLawIndex], x.values[turn::kInitiativeSettingIndex],
                                  x.values[turn::kInitiativeExtraIndex]);
  };
  auto byId = [](const std::vector<state::LawInitiative>& list) {
    std::vector<const state::LawInitiative*> out;
    for (const auto& x : list) out.push_back(&x);
    std::stable_sort(out.begin(), out.end(), [](const auto* p, const auto* q) { return p->id() < q->id(); });
    return out;
  };
  const auto xs = byId(a.lawInitiatives);
  const auto ys = byId(b.lawInitiatives);
  size_t i = 0;
  size_t j = 0;
  while (i < xs.size() || j < ys.size()) {
    if (j == ys.size() || (i < xs.size() && xs[i]->id() < ys[j]->id())) {
      // No longer put to the vote, so decided: passed when its law now has the setting it proposed.
      const state::LawInitiative& x = *xs[i++];
      const int32_t law = x.values[turn::kInitiativeLawIndex];
      const bool passed = law >= 1 && law <= state::kLawCount && lb.setting(law) == x.values[turn::kInitiativeSettingIndex];
      rows.push_back(makeRow(quoted("Initiative", x.title), proposal(la, x), "", passed ? "angenommen" : "abgelehnt"));
    } else if (i == xs.size() || ys[j]->id() < xs[i]->id()) {
      const state::LawInitiative& y = *ys[j++];
      rows.push_back(makeRow(quoted("Initiative", y.title), "", proposal(lb, y), "neu"));
    } else {
      ++i;
      ++j;
    }
  }
}

// The player's heading and the headings of companies and banks.
Row headingRow(const ViewContext& ctx, OwnerRef who) {
  Row row;
  std::string name;
  if (who.is(OwnerKind::Player)) {
    name = quoted("Spieler", ctx.index.playerName(who.id));
  } else if (who.is(OwnerKind::Company)) {
    name = quoted("Firma", ctx.index.companyName(who.id));
    row.id = participantRowId(who);
  } else {
    name = quoted("Bank", ctx.index.bankName(who.id));
    row.id = participantRowId(who);
  }
  row.cells = {name, "", "", ""};
  row.emphasis = true;
  row.icon = logoIcon(who.kind, who.id);
  return row;
}

OwnerRef playerRef(const ViewContext& ctx) {
  return ctx.player ? OwnerRef::of(OwnerKind::Player, ctx.player->id()) : OwnerRef{0, -1};
}

// The player, then the companies and then the banks it acts for in either world: in the after
// world's order, then those only the before world has.
Actors actorsOf(const ViewContext& before, const ViewContext& after) {
  Actors actors;
  actors.refs.push_back(after.player ? playerRef(after) : playerRef(before));
  for (const OwnerKind kind : {OwnerKind::Company, OwnerKind::Bank}) {
    std::vector<int32_t> seen;
    for (const ViewContext* ctx : {&after, &before}) {
      if (ctx->player == nullptr) continue;
      // actsFor asks the first record with the id. A record whose own controller is not the
      // player is passed over without asking: if the first record of its id was the player's, it
      // came earlier in the list and was taken then.
      const int64_t me = ctx->player->id();
      auto consider = [&](const auto& r) {
        if (r.controllerId() + int64_t{r.controllerKind()} * 65536 != me) return;
        const int32_t id = r.id();
        if (!ctx->actsFor(static_cast<int32_t>(kind), id)) return;
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) return;
        seen.push_back(id);
        actors.refs.push_back(OwnerRef::of(kind, id));
      };
      if (kind == OwnerKind::Company) {
        for (const auto& c : ctx->state().companies) consider(c);
      } else {
        for (const auto& b : ctx->state().banks) consider(b);
      }
    }
  }
  return actors;
}

// Whether the viewing player of a world is there (slot 0) or acts there for the company or bank.
bool actsIn(const ViewContext& ctx, OwnerRef who, size_t slot) {
  if (ctx.player == nullptr) return false;
  if (slot == 0) return true;
  const bool exists = who.is(OwnerKind::Company) ? ctx.index.company(who.id) != nullptr : ctx.index.bank(who.id) != nullptr;
  return exists && ctx.actsFor(who.kind, who.id);
}

}  // namespace

View changesView(const ViewContext& before, const ViewContext& after) {
  View v;
  v.columns = {"Was", "Vorher", "Nachher", "Differenz"};
  v.texts = {"Veränderungen seit Runde " + std::to_string(before.state().round)};
  const Actors actors = actorsOf(before, after);
  const OwnerRef playerA = playerRef(before);
  const OwnerRef playerB = playerRef(after);

  // First the two worlds' long lists are walked and the notices hashed (those of `before` into a
  // table) side by side; then the groups are built side by side, the search for new notices (the
  // longest) first.
  const size_t noticesStart = commonNoticeRun(before.state().notices, after.state().notices);
  std::vector<uint64_t> hashesA;
  std::vector<uint64_t> hashesB;
  std::vector<ActorRecords> recordsA;
  std::vector<ActorRecords> recordsB;
  WorldPrices pricesA;
  WorldPrices pricesB;
  NoticeTable noticesBefore;
  platform::forEachInParallel(4, [&](size_t piece) {
    switch (piece) {
      case 0:
        hashesA = noticeHashes(before.state().notices, noticesStart);
        noticesBefore = NoticeTable(hashesA);
        break;
      case 1:
        hashesB = noticeHashes(after.state().notices, noticesStart);
        break;
      case 2:
        recordsA = gather(before.state(), actors, playerA);
        pricesA = worldPrices(before, actors, playerA);
        break;
      default:
        recordsB = gather(after.state(), actors, playerB);
        pricesB = worldPrices(after, actors, playerB);
        break;
    }
  });
  const Side a{before, recordsA, pricesA, playerA};
  const Side b{after, recordsB, pricesB, playerB};

  // groups[1 + slot] holds each actor's rows, built side by side with the search for new notices.
  std::vector<std::vector<Row>> groups(1 + actors.refs.size());
  std::vector<char> acts(2 * actors.refs.size(), 0);  // in the before world, in the after world
  std::vector<const state::Notice*> notices;
  platform::forEachInParallel(groups.size(), [&](size_t piece) {
    if (piece == 0) {
      notices = noticesBefore.newNotices(before.state().notices, after.state().notices, noticesStart, hashesB);
      return;
    }
    const size_t slot = piece - 1;
    const OwnerRef refA = a.ref(actors, slot);
    const OwnerRef refB = b.ref(actors, slot);
    const bool inA = actsIn(before, refA, slot);
    const bool inB = actsIn(after, refB, slot);
    acts[2 * slot] = inA;
    acts[2 * slot + 1] = inB;
    std::vector<Row>& rows = groups[piece];
    if (inA && inB) {
      rows = actorRows(a, b, refA, refB, slot);
    } else if (slot != 0 && (inA || inB)) {
      const std::string_view kind = refA.is(OwnerKind::Company) ? "Firma" : "Bank";
      const ViewContext& ctx = inB ? after : before;
      const std::string name(refA.is(OwnerKind::Company) ? ctx.index.companyName(refA.id) : ctx.index.bankName(refA.id));
      rows.push_back(makeRow(std::string(kind), inA ? name : "", inB ? name : "", inB ? "neu" : "abgegeben"));
    }
  });
  // What changed in the world itself stands in the player's group: the notices, whose rows are built
  // in two halves side by side straight into their places in the list, then laws and initiatives.
  std::vector<Row> politics;
  politicsRows(politics, before.state(), after.state());
  const bool worldChanged = !notices.empty() || !politics.empty();
  auto shown = [&](size_t slot) {
    const bool withWorld = slot == 0 && (acts[0] != 0 || acts[1] != 0) && worldChanged;
    return std::pair{!groups[1 + slot].empty() || withWorld, withWorld};
  };
  size_t total = 0;
  size_t noticesAt = 0;
  for (size_t slot = 0; slot < actors.refs.size(); ++slot) {
    const auto [show, withWorld] = shown(slot);
    if (!show) continue;
    total += 1 + groups[1 + slot].size();
    if (withWorld) {
      noticesAt = total;
      total += notices.size() + politics.size();
    }
  }
  std::vector<Row>& built = v.rows.own();
  platform::reserveLarge(built, total);
  built.resize(total);
  const size_t half = notices.size() / 2;
  size_t next = 0;
  platform::forEachInParallel(3, [&](size_t piece) {
    if (piece == 0) noticeRows(notices, 0, half, built.data() + noticesAt);
    if (piece == 1) noticeRows(notices, half, notices.size(), built.data() + noticesAt + half);
    if (piece != 2) return;
    // Each other row is moved once, straight to its place.
    for (size_t slot = 0; slot < actors.refs.size(); ++slot) {
      const auto [show, withWorld] = shown(slot);
      if (!show) continue;
      const bool inB = acts[2 * slot + 1] != 0;
      v.rows[next++] = headingRow(inB ? after : before, inB ? b.ref(actors, slot) : a.ref(actors, slot));
      std::vector<Row>& rows = groups[1 + slot];
      std::move(rows.begin(), rows.end(), v.rows.begin() + static_cast<ptrdiff_t>(next));
      next += rows.size();
      if (withWorld) {
        next += notices.size();
        std::move(politics.begin(), politics.end(), v.rows.begin() + static_cast<ptrdiff_t>(next));
        next += politics.size();
      }
    }
  });
  return v;
}

View changesView(const state::GameState& before, const state::GameState& after, std::string_view playerName) {
  const turn::StateIndex indexBefore(before);
  const turn::StateIndex indexAfter(after);
  ViewContext a(indexBefore);
  ViewContext b(indexAfter);
  for (const auto& p : before.players) {
    if (p.name == playerName) {
      a.player = &p;
      break;
    }
  }
  for (const auto& p : after.players) {
    if (p.name == playerName) {
      b.player = &p;
      break;
    }
  }
  return changesView(a, b);
}

}  // namespace ovrel::views
