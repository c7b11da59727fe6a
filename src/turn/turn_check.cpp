#include "turn/turn_check.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <numeric>
#include <optional>
#include <span>
#include <thread>
#include <type_traits>

#include "platform/flat_map.hpp"
#include "platform/parallel.hpp"
#include "platform/saturating.hpp"
#include "state/formatting.hpp"
#include "state/lookups.hpp"
#include "state/names.hpp"
#include "turn/command_fields.hpp"
#include "turn/describe.hpp"
#include "turn/law_dialog_model.hpp"

namespace ovrel::turn {

namespace {

using state::MoneyText;
using state::OwnerKind;
using state::OwnerRef;

constexpr size_t kNone = std::numeric_limits<size_t>::max();
// An actor's place among the world's participants (see actorSlotOf): none.
constexpr uint32_t kNoSlot = std::numeric_limits<uint32_t>::max();
// Forest work costs a fixed 500, as its buttons say ("Pflege (500)", "Aufforstung (500)").
constexpr int64_t kForestWorkCost = 500;

using platform::saturatingAdd;
using platform::saturatingSub;
using platform::saturatingTimes;

constexpr int32_t kindOf(OwnerKind kind) { return static_cast<int32_t>(kind); }

// The pair (group, code) packed into one number, so that the dispatch is a switch.
constexpr uint64_t codeKey(std::string_view group, std::string_view code) {
  if (group.size() > 3 || code.size() > 4) return 0;
  uint64_t key = 0;
  for (const char c : group) key = key << 8 | static_cast<unsigned char>(c);
  key = key << 8 | static_cast<unsigned char>(';');
  for (const char c : code) key = key << 8 | static_cast<unsigned char>(c);
  return key;
}

// codeKey(f[1], f[2]) of a line's fields f, read from the start of the line alone.
uint64_t lineCodeBytewise(std::string_view text) {
  size_t first = 0;
  while (first < text.size() && text[first] != ';') {
    if (++first > 3) return 0;
  }
  const std::string_view group = text.substr(0, first);
  if (first == text.size()) return codeKey(group, {});
  size_t end = first + 1;
  while (end < text.size() && text[end] != ';') {
    if (++end - first - 1 > 4) return 0;
  }
  return codeKey(group, text.substr(first + 1, end - first - 1));
}
// The same, from the line's first eight bytes at once: every line of a turn is coded before the
// check begins. A code ends at the latest with a ";" at byte 8, and then the key is the bytes
// before that ";" read as one big-endian number.
uint64_t lineCode(std::string_view text) {
  if (text.size() < 9) return lineCodeBytewise(text);
  uint64_t word = 0;
  std::memcpy(&word, text.data(), 8);
  constexpr uint64_t kSeparators = 0x0101010101010101ULL * static_cast<unsigned char>(';');
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  const uint64_t x = word ^ kSeparators;
  uint64_t separators = ~(((x & kLow7) + kLow7) | x | kLow7);  // the high bit of each ";" byte
  if (separators == 0) return 0;
  const auto first = static_cast<unsigned>(std::countr_zero(separators)) / 8;
  if (first > 3) return 0;
  separators &= separators - 1;
  const unsigned end =
      separators != 0 ? static_cast<unsigned>(std::countr_zero(separators)) / 8 : (text[8] == ';' ? 8u : 9u);
  if (end - first - 1 > 4) return 0;
  if constexpr (std::endian::native == std::endian::little) {
    return __builtin_bswap64(word) >> (64 - 8 * end);
  } else {
    return word >> (64 - 8 * end);
  }
}

// Up to three numbers as one key of the tables that relate lines of the turn to each other.
struct Key {
  int64_t a = 0, b = 0, c = 0;
  friend bool operator==(const Key&, const Key&) = default;
};
// The three numbers multiplied apart side by side (an order line hashes its key several times);
// the table's own Fibonacci step then spreads every bit over the slots.
struct KeyHash {
  size_t operator()(const Key& k) const noexcept {
    return static_cast<size_t>(static_cast<uint64_t>(k.a) * 0xD6E8FEB86659FD93ull ^
                               static_cast<uint64_t>(k.b) * 0xA0761D6478BD642Full ^
                               static_cast<uint64_t>(k.c));
  }
};
template <typename V>
using KeyMap = platform::FlatMap<Key, V, KeyHash>;
// The tables keyed by one number (a machine, a worker, a company): a third of the size of a slot
// with three numbers, and a turn of 10^4 lines fills several of them.
template <typename V>
using IdMap = platform::FlatMap<int64_t, V>;
using platform::TextHash;

int64_t ownerCode(OwnerRef o) { return int64_t{o.id} * 4 + (o.kind & 3); }
// The whole reference as one number, whatever its kind: a line may give an actor of a kind that
// does not exist, and its verdict must not be another's.
int64_t actorKey(OwnerRef o) {
  return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(o.id)) << 32 | static_cast<uint32_t>(o.kind));
}
Key ownerKey(OwnerRef o, int64_t b = 0, int64_t c = 0) { return {ownerCode(o), b, c}; }

// Items, for "the same item bought and sold" and for what earlier lines sell of it.
enum class Item : int64_t { Goods, Shares, Funds, Machine, Computer, Forest, LoggingRights, Warehouses, Savings };

// An earlier line of the turn and the number it carries (a price, a candidate, a quantity).
struct Earlier {
  size_t position = kNone;
  int64_t value = 0;
};

// What one actor's lines commit in money, against what the actor has. Each checker of a long turn
// sums the lines of its parts; the sums are added before they are weighed (see moneyFindings).
struct Purse {
  OwnerRef actor;
  int64_t committed = 0;
  int64_t cash = 0;
  int64_t limits = 0;
  bool short_ = false;        // the commitments exceed the means
  int64_t running = 0;        // while the first line that exceeds them is looked for
  size_t firstShort = kNone;  // the line from which the commitments exceed the means
};

// What the check keeps per actor: whether it may give lines, and its purse.
struct ActorEntry {
  Purse purse;
  uint32_t slot = kNoSlot;  // the actor's actorSlotOf
  bool purseOpen = false;   // the actor committed money (it is in purseOrder_)
  bool weighed = false;     // its means weighed against both checkers' sums (moneyFindings)
  uint32_t verdict = 0;     // 0 not checked yet, 1 may give lines, 2 + i: its Fehler is actorProblems_[i]
};

// A line that commits money: where, for whom (actorSlotOf) and how much.
struct Commitment {
  uint32_t position = 0;
  uint32_t slot = 0;
  int64_t amount = 0;
};

// ---- a long turn in parts

// Lines relate to each other only through the check's tables (a worker's assignments, a
// machine's uses, an item's orders and sales, ...), and each table is read and written by the
// lines of a few codes. The codes that share tables form a group; a line of a free code relates
// to no other line except its own repetition. A long turn is checked on two threads, each with a
// checker and tables of its own, and each takes whole parts of the turn (see Parts): no line of
// one checker can change what a line of the other one finds. Only the money an actor commits
// crosses them, and it is added up after both (see moneyFindings).
enum Group : uint8_t { kFree, kMachines, kWorkers, kGoods, kPapers, kLand, kAffairs, kGroupCount };

constexpr Group groupOf(uint64_t code) {
  switch (code) {
    // used_, setUp_, setUpLogging_, machinesOffered_, producing_, bids_ and machine orders
    case codeKey("Pr", "ME"):
    case codeKey("Pr", "MD"):
    case codeKey("Pr", "Pr"):
    case codeKey("Pr", "Mr"):
    case codeKey("Ha", "MV"):
    case codeKey("Ha", "MK"): return kMachines;
    // assigned_, notices_, hires_, finalMachine_
    case codeKey("Pr", "A"):
    case codeKey("Ar", "U"):
    case codeKey("Ar", "K"):
    case codeKey("Ar", "AE"):
    case codeKey("Ar", "LV"): return kWorkers;
    // orders and sales of goods, of shares and fund shares, of forests and logging rights
    case codeKey("Ha", "WK"):
    case codeKey("Ha", "WV"): return kGoods;
    case codeKey("Ha", "AK"):
    case codeKey("Ha", "AV"):
    case codeKey("Ha", "FK"):
    case codeKey("Ha", "FV"): return kPapers;
    case codeKey("Ha", "WlK"):
    case codeKey("Ha", "WlV"):
    case codeKey("Ha", "WlZ"):
    case codeKey("Ha", "HK"):
    case codeKey("Ha", "HV"): return kLand;
    // wages, CEO votes, foundings, law proposals and votes, warehouses torn down, withdrawals
    case codeKey("Au", "CL"):
    case codeKey("Au", "CLW"):
    case codeKey("Au", "CEO"):
    case codeKey("Au", "FG"):
    case codeKey("Au", "BG"):
    case codeKey("Fi", "IK2"):
    case codeKey("Po", "G"):
    case codeKey("Po", "S"):
    case codeKey("Au", "LA"):
    case codeKey("Fi", "GE"): return kAffairs;
    default: return kFree;
  }
}

// Parts the free lines by their text and actor, so that a line and its repetition land together.
uint64_t spreadKey(const Command& c) {
  const std::string_view text = c.text;
  const size_t n = std::min<size_t>(8, text.size());
  uint64_t head = 0, tail = 0;
  std::memcpy(&head, text.data(), n);
  std::memcpy(&tail, text.data() + text.size() - n, n);
  return platform::mixBits(head ^ platform::mixBits(tail ^ text.size() << 48 ^
                                                    static_cast<uint64_t>(ownerCode({c.actorId, c.actorKind}))));
}

// A long turn in parts: each group of codes that share tables is a part, and the free lines are
// cut into a few more by their spreadKey. Parts are taken largest first by whichever thread is
// free, so that a thread the machine runs slower takes fewer of them.
struct Parts {
  // Free lines per part at most about this fraction of the turn.
  static constexpr size_t kFreeSlices = 32;
  size_t count = 0;                       // the turn's lines
  std::unique_ptr<uint64_t[]> codes;      // lineCode by position
  std::unique_ptr<uint32_t[]> positions;  // the lines of each part in the order of the turn, part after part
  std::vector<uint32_t> begins;           // where each part's lines begin in positions (one more at the end)
  std::vector<uint8_t> order;             // the parts that hold lines, largest first
  [[nodiscard]] std::span<const uint64_t> lineCodes() const { return {codes.get(), count}; }
  [[nodiscard]] std::span<const uint32_t> linesOf(uint8_t part) const {
    return {positions.get() + begins[part], begins[part + 1] - begins[part]};
  }
};

// One pass over the lines' texts: each line's code and its bucket (its group, or for a free line
// one of kFreeSlices by its spreadKey), counted. Then the buckets become parts (the free ones a
// few side by side when the turn holds few free lines) and the lines are laid out part by part.
// Nothing is cleared first: every entry is written before it is read.
Parts planParts(const Turn& turn) {
  Parts parts;
  const size_t count = parts.count = turn.commands.size();
  parts.codes = std::make_unique_for_overwrite<uint64_t[]>(count);
  // Buckets 0 .. kGroupParts - 1: the groups but the free one (group g is bucket and part g - 1);
  // then the free lines' slices.
  constexpr size_t kGroupParts = kGroupCount - 1;
  constexpr size_t kBuckets = kGroupParts + Parts::kFreeSlices;
  const auto bucket = std::make_unique_for_overwrite<uint8_t[]>(count);
  std::array<uint32_t, kBuckets> inBucket{};
  for (size_t k = 0; k < count; ++k) {
    const Command& c = turn.commands[k];
    const Group group = groupOf(parts.codes[k] = lineCode(c.text));
    const size_t b = group == kFree ? kGroupParts + (spreadKey(c) >> 59) : static_cast<size_t>(group) - 1;
    bucket[k] = static_cast<uint8_t>(b);
    ++inBucket[b];
  }
  const size_t freeLines = std::accumulate(inBucket.begin() + kGroupParts, inBucket.end(), size_t{0});
  const size_t slices =
      std::clamp<size_t>(freeLines * Parts::kFreeSlices / std::max<size_t>(count, 1), 1, Parts::kFreeSlices);
  const size_t partCount = kGroupParts + slices;
  std::array<uint8_t, kBuckets> partOf{};
  for (size_t b = 0; b < kBuckets; ++b) {
    partOf[b] = static_cast<uint8_t>(
        b < kGroupParts ? b : kGroupParts + (b - kGroupParts) * slices / Parts::kFreeSlices);
  }
  parts.begins.assign(partCount + 1, 0);
  for (size_t b = 0; b < kBuckets; ++b) parts.begins[partOf[b] + 1] += inBucket[b];
  for (size_t part = 0; part < partCount; ++part) {
    if (parts.begins[part + 1] != 0) parts.order.push_back(static_cast<uint8_t>(part));
    parts.begins[part + 1] += parts.begins[part];
  }
  std::stable_sort(parts.order.begin(), parts.order.end(), [&](uint8_t a, uint8_t b) {
    return parts.begins[a + 1] - parts.begins[a] > parts.begins[b + 1] - parts.begins[b];
  });
  parts.positions = std::make_unique_for_overwrite<uint32_t[]>(count);
  std::vector<uint32_t> next(parts.begins.begin(), parts.begins.end() - 1);
  for (size_t k = 0; k < count; ++k) parts.positions[next[partOf[bucket[k]]]++] = static_cast<uint32_t>(k);
  return parts;
}

// A long turn checked on two threads: the parts, handed out in `order` (nextPart), and whether the
// helper takes part at all: only if it begins before the check's own thread has run out of parts
// (else that thread took them all). `claimed` goes to whichever comes first; `done` when the
// helper is over (`failed`: it could not finish, for want of memory, and left its parts to be
// checked again). The helper begins while the parts are planned (`planned`); `abandoned`: the
// check's own thread left (out of memory) before they were.
struct Sharing {
  std::atomic<bool> claimed{false};
  std::atomic<bool> done{false};
  bool failed = false;
  std::atomic<bool> planned{false};
  std::atomic<bool> abandoned{false};
  std::atomic<size_t> nextPart{0};
  Parts parts;
};
// Spins a little, then yields, until `ready` says so.
template <typename Ready>
void spinUntil(Ready&& ready) {
  for (int spins = 0; !ready(); ++spins) {
    if (spins < 1000) {
      __builtin_ia32_pause();
    } else {
      std::this_thread::yield();
    }
  }
}
void awaitHelper(const Sharing& s) {
  spinUntil([&] { return s.done.load(std::memory_order_acquire); });
}

// The thread that helps check long turns, started with the first of them and kept: starting a
// thread costs a check tens of microseconds, handing work to a waiting one a few. Checks on
// several threads at once queue their work here; a check whose helper has not begun when the
// check's own thread has run out of parts has done all of them itself.
platform::SideThread& helperThread() {
  static platform::SideThread thread;
  return thread;
}

class Checker {
 public:
  Checker(const StateIndex& index, const Turn& turn, const state::Player* player)
      : ix_(index), s_(index.state()), turn_(turn), player_(player) {}

  // Checks every line of the turn.
  void checkAll() {
    const size_t count = turn_.commands.size();
    ownCodes_.reserve(count);
    for (const auto& c : turn_.commands) ownCodes_.push_back(lineCode(c.text));
    codes_ = ownCodes_;
    ownPositions_.resize(count);
    for (size_t k = 0; k < count; ++k) ownPositions_[k] = static_cast<uint32_t>(k);
    positions_ = ownPositions_;
    pass();
    lastPart();
  }
  // Checks parts of the turn, taking the next one while there is one.
  void checkParts(Sharing& sharing) {
    const Parts& parts = sharing.parts;
    codes_ = parts.lineCodes();
    // Room to note every part first: a part claimed must be noted, or a failure would lose it.
    partsChecked_.reserve(partsChecked_.size() + parts.order.size());
    for (size_t k; (k = sharing.nextPart.fetch_add(1, std::memory_order_relaxed)) < parts.order.size();) {
      checkPart(parts, parts.order[k]);
    }
    lastPart();
  }
  // Checks one part (again, after a helper failed).
  void checkPart(const Parts& parts, uint8_t part) {
    codes_ = parts.lineCodes();
    partsChecked_.push_back(part);
    positions_ = parts.linesOf(part);
    pass();
  }
  [[nodiscard]] const std::vector<uint8_t>& partsChecked() const { return partsChecked_; }
  // The tables of the whole turn, once per checker (the helper's while the parts are planned).
  void prepareTurn() {
    if (prepared_) return;
    prepared_ = true;
    // At most two of three slots used, should one checker take every line (each takes about half).
    lines_.resize(std::bit_ceil(std::max<size_t>(16, turn_.commands.size() + turn_.commands.size() / 2)));
    // Left unset: a line's hash is written when it is checked, and read only for lines checked.
    lineHashes_ = std::make_unique_for_overwrite<uint64_t[]>(turn_.commands.size());
    const size_t participants = s_.players.size() + s_.companies.size() + s_.banks.size();
    actorIndex_.assign(std::min<size_t>(participants, kNoSlot), 0);
  }

  // The lines of positions_, in their order.
  void pass() {
    prepare();
    const size_t n = positions_.size();
    for (size_t k = 0; k < std::min(n, kAhead); ++k) prepareAhead(k);
    for (size_t k = 0; k < n; ++k) {
      if (k + kAhead < n) prepareAhead(k + kAhead);
      pos_ = positions_[k];
      const Command& c = turn_.commands[pos_];
      const Prepared& p = *std::launder(reinterpret_cast<const Prepared*>(&ring_[k % kRing]));
      lineHashes_[pos_] = p.hash;
      line_ = &p;
      actor_ = {c.actorId, c.actorKind};
      actorSlot_ = p.actorSlot;
      actorEntry_ = kNone;
      description_.reset();
      lineFailed_ = false;
      checkLine(c, p.fields);
    }
    line_ = nullptr;
    pos_ = kNone;
  }
  // After the last part this checker takes: the actors that may lack money (see moneyFindings),
  // found while its entries are at hand.
  void lastPart() {
    for (const size_t e : purseOrder_) {
      const Purse& p = actorEntries_[e].purse;
      if (static_cast<__int128>(p.committed) * 2 > p.cash) owed_.push_back(actorEntries_[e].slot);
    }
  }

  // The findings of the turn, once every part is checked: this checker's, and those of `second`
  // (the helper's, or nullptr).
  TurnCheck finish(Checker* second) {
    if (second != nullptr && !second->prepared_) second = nullptr;  // it took no part
    if (second != nullptr) {
      out_.findings.insert(out_.findings.end(), std::make_move_iterator(second->out_.findings.begin()),
                           std::make_move_iterator(second->out_.findings.end()));
    }
    const auto holder = [&](Group g) -> const Checker& {
      if (second == nullptr) return *this;
      const auto& theirs = second->partsChecked_;
      return std::find(theirs.begin(), theirs.end(), static_cast<uint8_t>(g - 1)) != theirs.end() ? *second : *this;
    };
    crewFindings(holder(kWorkers), holder(kMachines));
    moneyFindings(second);
    std::stable_sort(out_.findings.begin(), out_.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.position < b.position; });
    for (const auto& finding : out_.findings) {
      (finding.severity == Severity::Fehler ? out_.errors : out_.hints) += 1;
    }
    return std::move(out_);
  }

 private:
  // ---- lines prepared ahead

  // What the check of a line needs that does not depend on the turn's own tables: its fields,
  // split once, its hash, its actor's place in the world, and the records it names that lie
  // somewhere in a world of 100 MB, found through the index a few lines before the line is
  // checked, so that their memory is on its way. Only the codes a turn holds by the thousand
  // (production, workers, orders) resolve their records here; the others look theirs up when
  // they are checked.
  struct Prepared {
    explicit Prepared(std::string_view text) : fields(text) {}
    uint64_t hash = 0;  // of the line's text and actor: the lines seen are kept by it
    int64_t machineId = 0;
    const state::Machine* machine = nullptr;  // the record of machineId, when hasMachine
    int64_t stockId = 0;
    const state::Stock* stock = nullptr;  // the record of stockId, when hasStock
    bool hasMachine = false;
    bool hasStock = false;
    uint32_t actorSlot = kNoSlot;  // see actorSlotOf
    CommandFields fields;
  };
  // Lines ahead of the one checked that are prepared, and whose slots in the turn's tables are
  // asked for; the ring holds them and the line checked.
  static constexpr size_t kAhead = 8;
  static constexpr size_t kRing = 16;
  static_assert(kRing > kAhead);
  struct alignas(Prepared) PreparedStorage {
    std::byte bytes[sizeof(Prepared)];
  };
  static_assert(std::is_trivially_destructible_v<Prepared>, "prepared lines are overwritten without being destroyed");
  static void touch(const void* address) { __builtin_prefetch(address); }

  void prepareLine(size_t position, uint64_t code, Prepared& p) const {
    const Command& c = turn_.commands[position];
    const CommandFields& f = p.fields;
    p.hash = platform::hashBytes(c.text) ^ static_cast<uint64_t>(ownerCode({c.actorId, c.actorKind})) * 0x9E3779B97F4A7C15ull;
    p.actorSlot = actorSlotOf({c.actorId, c.actorKind});
    auto machine = [&](size_t field) {
      p.hasMachine = true;
      p.machineId = f.number(field);
      p.machine = ix_.machine(p.machineId);
      if (p.machine != nullptr) {
        touch(p.machine->values.data());       // owner
        touch(p.machine->values.data() + 12);  // workers
      }
    };
    auto worker = [&](size_t field) {
      if (const auto* w = ix_.worker(f.number(field))) touch(w->values.data() + 1);  // employer
    };
    switch (code) {
      case codeKey("Pr", "Pr"):
      case codeKey("Pr", "MV"): machine(4); break;
      case codeKey("Pr", "ME"):
      case codeKey("Pr", "MD"):
      case codeKey("Pr", "Mr"): machine(3); break;
      case codeKey("Pr", "A"):
        worker(3);
        machine(4);
        break;
      case codeKey("Ar", "U"):
      case codeKey("Ar", "K"): worker(3); break;
      case codeKey("Ha", "AK"):
      case codeKey("Ha", "AV"):
        p.hasStock = true;
        p.stockId = f.number(5);
        p.stock = ix_.stock(p.stockId);
        touch(p.stock);
        break;
      default: break;
    }
  }
  // Prepares the k-th line of positions_ into the ring and asks for its slots in the tables.
  void prepareAhead(size_t k) {
    const size_t position = positions_[k];
    auto& p = *::new (&ring_[k % kRing]) Prepared(turn_.commands[position].text);
    prepareLine(position, codes_[position], p);
    fetchTables(position, p);
  }
  // The turn's own tables hold thousands of entries each: the slots a line's check will probe are
  // asked for a few lines ahead (its actor's; its machine's uses; its worker's assignment; its
  // orders), and the records its preparation found. They change (and may grow) as lines are
  // checked, so they are only touched here, never read.
  void fetchTables(size_t position, const Prepared& p) {
    const Command& c = turn_.commands[position];
    touch(&lines_[platform::mixBits(p.hash) & (lines_.size() - 1)]);
    const OwnerRef actor{c.actorId, c.actorKind};
    if (p.actorSlot < actorIndex_.size()) {
      if (const uint32_t entry = actorIndex_[p.actorSlot]; entry != 0) touch(&actorEntries_[entry - 1]);
    }
    const CommandFields& f = p.fields;
    auto orders = [&](Item item, int64_t id, bool sale) {
      const Key key = ownerKey(actor, static_cast<int64_t>(item), id);
      buys_.prefetch(key);
      sells_.prefetch(key);
      if (sale) sold_.prefetch(key);
    };
    const uint64_t code = codes_[position];
    switch (code) {
      case codeKey("Pr", "Pr"): used_.prefetch(p.machineId); break;
      case codeKey("Pr", "ME"):
        used_.prefetch(p.machineId);
        setUp_.prefetch(p.machineId);
        break;
      case codeKey("Pr", "MD"):
      case codeKey("Pr", "Mr"): used_.prefetch(p.machineId); break;
      case codeKey("Pr", "A"): assigned_.prefetch(f.number(3)); break;
      case codeKey("Ha", "WK"):
      case codeKey("Ha", "WV"):
        orders(Item::Goods, state::bitIndex(static_cast<int32_t>(f.number(5) & 0x7FF)), code == codeKey("Ha", "WV"));
        break;
      case codeKey("Ha", "AK"):
      case codeKey("Ha", "AV"): orders(Item::Shares, p.stockId, code == codeKey("Ha", "AV")); break;
      default: break;
    }
  }

  // The stock with the id, found by the line's preparation when the line checked named it.
  const state::Stock* stockNamed(int64_t id) const {
    return line_->hasStock && line_->stockId == id ? line_->stock : ix_.stock(id);
  }
  // The machine with the id, found by the line's preparation when the line checked named it.
  const state::Machine* machineNamed(int64_t id) const {
    return line_->hasMachine && line_->machineId == id ? line_->machine : ix_.machine(id);
  }

  // ---- findings

  void add(Severity severity, std::string message) { addAt(pos_, severity, std::move(message)); }
  void addAt(size_t position, Severity severity, std::string message) {
    const Command& c = turn_.commands[position];
    Finding finding;
    finding.severity = severity;
    finding.actor = {c.actorId, c.actorKind};
    finding.position = position;
    if (position == pos_ && description_) {
      finding.description = *description_;
    } else {
      finding.description = DescribeCommand(ix_, c.text);
      if (position == pos_) description_ = finding.description;
    }
    finding.message = std::move(message);
    out_.findings.push_back(std::move(finding));
  }
  void error(std::string message) {
    lineFailed_ = true;
    add(Severity::Fehler, std::move(message));
  }
  void hint(std::string message) { add(Severity::Hinweis, std::move(message)); }

  // ---- names in messages

  // participantName without its trailing blank; a kind that names nobody reads as a number pair.
  std::string who(OwnerRef o) const {
    std::string name = ix_.participantName(o.id, o.kind);
    if (name.empty()) return "Teilnehmer " + std::to_string(o.id) + " (Art " + std::to_string(o.kind) + ")";
    if (name.back() == ' ') name.pop_back();
    return name;
  }
  static std::string number(int64_t v) { return std::to_string(v); }
  static std::string line(size_t position) { return "Befehl " + std::to_string(position + 1); }
  std::string machineName(const state::Machine& m) const { return "Maschine '" + MachineLabel(m) + "'"; }
  std::string workerName(int64_t number) const { return "Arbeiter '" + std::string(ix_.workerName(number)) + "'"; }

  // ---- the world

  const state::Player* playerRecord(int64_t id) const { return ix_.player(id); }
  // The controller of a company or bank; nothing for anyone else or a missing record.
  std::optional<OwnerRef> controllerOf(OwnerRef o) const {
    if (o.kind == kindOf(OwnerKind::Company)) {
      if (const auto* c = ix_.company(o.id)) return OwnerRef{c->controllerId(), c->controllerKind()};
    } else if (o.kind == kindOf(OwnerKind::Bank)) {
      if (const auto* b = ix_.bank(o.id)) return OwnerRef{b->controllerId(), b->controllerKind()};
    }
    return std::nullopt;
  }
  bool exists(OwnerRef o) const {
    switch (o.kind) {
      case kindOf(OwnerKind::Player): return ix_.player(o.id) != nullptr;
      case kindOf(OwnerKind::Company): return ix_.company(o.id) != nullptr;
      case kindOf(OwnerKind::Bank): return ix_.bank(o.id) != nullptr;
      default: return false;
    }
  }
  // The actor itself, or a company or bank the actor controls.
  bool actsFor(OwnerRef entity) const {
    if (entity == actor_) return true;
    const auto controller = controllerOf(entity);
    return controller && *controller == actor_;
  }
  // A forest number of the table whose forest has an area or trees (the rest of the table is
  // empty places).
  const state::Forest* forestAt(int64_t number) const {
    if (number < 0 || number >= static_cast<int64_t>(s_.forests.size())) return nullptr;
    const state::Forest& f = s_.forests[static_cast<size_t>(number)];
    if (f.area() != 0) return &f;
    for (size_t c = 0; c < state::kAgeClassCount; ++c) {
      if (f.trees(c) != 0) return &f;
    }
    return nullptr;
  }
  const std::vector<state::Holding>* holdingsOf(OwnerRef o, bool funds) const {
    switch (o.kind) {
      case kindOf(OwnerKind::Player):
        if (const auto* p = ix_.player(o.id)) return funds ? &p->fundHoldings : &p->shareHoldings;
        return nullptr;
      case kindOf(OwnerKind::Company):
        if (const auto* c = ix_.company(o.id)) return funds ? &c->fundHoldings : &c->shareHoldings;
        return nullptr;
      case kindOf(OwnerKind::Bank):
        if (const auto* b = ix_.bank(o.id)) return funds ? &b->fundHoldings : &b->shareHoldings;
        return nullptr;
      default: return nullptr;
    }
  }
  static int64_t heldUnder(const std::vector<state::Holding>* holdings, std::string_view name) {
    if (holdings == nullptr) return 0;
    for (const auto& h : *holdings) {
      if (h.key == name) return h.values[state::kHeldCountIndex];
    }
    return 0;
  }

  // Tables built before a pass: those of the turn once (prepareTurn), those of the part's lines
  // for each part.
  void prepare() {
    prepareTurn();
    if (const size_t need = commitments_.size() + positions_.size(); need > commitments_.capacity()) {
      commitments_.reserve(std::max(need, 2 * commitments_.capacity()));
    }
    reserveTables();
  }
  // Makes each table of the turn's lines as large as the turn's lines of its kinds can fill it,
  // once: grown step by step, a table of 10^4 entries is copied a dozen times into fresh memory.
  void reserveTables() {
    std::array<size_t, 16> n{};
    enum { kProduce, kUse, kSetUp, kSetUpLogging, kAssign, kNotice, kHire, kOffer, kSale, kBuy, kSell, kWage, kProposal, kBid, kCeo, kVote };
    for (const uint32_t position : positions_) {
      switch (codes_[position]) {
        case codeKey("Pr", "Pr"): ++n[kProduce], ++n[kUse]; break;
        case codeKey("Pr", "Mr"): ++n[kUse]; break;
        case codeKey("Pr", "ME"): ++n[kUse], ++n[kSetUp]; break;
        case codeKey("Pr", "MD"): ++n[kUse], ++n[kSetUpLogging]; break;
        case codeKey("Pr", "A"): ++n[kAssign]; break;
        case codeKey("Ar", "K"): ++n[kNotice]; break;
        case codeKey("Ar", "AE"): ++n[kHire]; break;
        case codeKey("Ha", "MV"): ++n[kOffer], ++n[kSell]; break;
        case codeKey("Ha", "WV"):
        case codeKey("Ha", "AV"):
        case codeKey("Ha", "FV"): ++n[kSale], ++n[kSell]; break;
        case codeKey("Au", "LA"):
        case codeKey("Fi", "GE"): ++n[kSale]; break;
        case codeKey("Ha", "WK"):
        case codeKey("Ha", "AK"):
        case codeKey("Ha", "FK"):
        case codeKey("Ha", "WlK"):
        case codeKey("Ha", "HK"): ++n[kBuy]; break;
        case codeKey("Ha", "WlV"):
        case codeKey("Ha", "HV"): ++n[kSell]; break;
        case codeKey("Ha", "MK"): ++n[kBid], ++n[kBuy]; break;
        case codeKey("Au", "CL"): ++n[kWage]; break;
        case codeKey("Au", "CLW"): ++n[kProposal]; break;
        case codeKey("Au", "CEO"): ++n[kCeo]; break;
        case codeKey("Po", "S"): ++n[kVote]; break;
        default: break;
      }
    }
    finalMachine_.reserve(finalMachine_.size() + n[kAssign]);
    assigned_.reserve(assigned_.size() + n[kAssign]);
    producing_.reserve(producing_.size() + n[kProduce]);
    used_.reserve(used_.size() + n[kUse]);
    setUp_.reserve(setUp_.size() + n[kSetUp]);
    setUpLogging_.reserve(setUpLogging_.size() + n[kSetUpLogging]);
    notices_.reserve(notices_.size() + n[kNotice]);
    hires_.reserve(hires_.size() + n[kHire]);
    machinesOffered_.reserve(machinesOffered_.size() + n[kOffer]);
    sold_.reserve(sold_.size() + n[kSale]);
    buys_.reserve(buys_.size() + n[kBuy]);
    sells_.reserve(sells_.size() + n[kSell]);
    wages_.reserve(wages_.size() + n[kWage]);
    wageProposals_.reserve(wageProposals_.size() + n[kProposal]);
    bids_.reserve(bids_.size() + n[kBid]);
    ceoVotes_.reserve(ceoVotes_.size() + n[kCeo]);
    votes_.reserve(votes_.size() + n[kVote]);
  }
  bool hasCurrentAccount(OwnerRef owner, int64_t bank) const { return ix_.hasCurrentAccount(owner.id, owner.kind, bank); }
  bool holdsRightIn(OwnerRef holder, int64_t forest) const { return ix_.holdsLoggingRight(holder.id, holder.kind, forest); }
  // The company or bank that already carries the name, exactly.
  std::optional<OwnerRef> nameHolder(std::string_view name) {
    if (!namesBuilt_) {
      namesBuilt_ = true;
      for (const auto& c : s_.companies) names_.try_emplace(c.name, OwnerRef{c.id(), kindOf(OwnerKind::Company)});
      for (const auto& b : s_.banks) names_.try_emplace(b.name, OwnerRef{b.id(), kindOf(OwnerKind::Bank)});
    }
    const auto it = names_.find(name);
    if (it == names_.end()) return std::nullopt;
    return it->second;
  }

  // ---- money

  // A line with a Fehler cannot run and commits nothing. The checker only sums what each actor
  // commits and notes the line; whether the actor's means suffice is weighed once both checkers are
  // added (moneyFindings).
  void commit(int64_t amount) {
    if (amount <= 0 || lineFailed_) return;
    // Banks keep no cash in the round's records: nothing to weigh their commitments against.
    if (actor_.kind != kindOf(OwnerKind::Player) && actor_.kind != kindOf(OwnerKind::Company)) return;
    ActorEntry& entry = actorEntry();
    // An actor the world does not hold has a Fehler on every line: it never gets here.
    if (entry.slot >= actorIndex_.size()) return;
    Purse& purse = entry.purse;
    if (!entry.purseOpen) {
      entry.purseOpen = true;
      purse.actor = actor_;
      purseOrder_.push_back(actorEntry_);
      const size_t players = s_.players.size();
      if (entry.slot < players) {
        purse.cash = s_.players[entry.slot].cash();
      } else if (entry.slot < players + s_.companies.size()) {
        purse.cash = s_.companies[entry.slot - players].cash();
      }
    }
    purse.committed = saturatingAdd(purse.committed, amount);
    commitments_.push_back({static_cast<uint32_t>(pos_), entry.slot, amount});
  }

  // Each actor whose commitments exceed its cash and the unused limits of its current accounts,
  // said at the line from which they do. Two sums of which neither exceeds half the cash cannot
  // exceed it together: only the actors that a checker found over half of their cash (owed_) are
  // weighed, with the sums of both checkers. The commitments are positive, so their sum only grows
  // along the turn (up to the largest number): the total decides whether there is such a line.
  void moneyFindings(const Checker* second) {
    std::vector<size_t> weighed;  // entries of this checker
    const auto weigh = [&](uint32_t slot) {
      uint32_t& at = actorIndex_[slot];
      if (at == 0) {
        actorEntries_.emplace_back();
        actorEntries_.back().slot = slot;
        at = static_cast<uint32_t>(actorEntries_.size());
      }
      ActorEntry& entry = actorEntries_[at - 1];
      if (entry.weighed) return;
      entry.weighed = true;
      weighed.push_back(at - 1);
      if (second == nullptr) return;
      const uint32_t theirs = second->actorIndex_[slot];
      if (theirs == 0 || !second->actorEntries_[theirs - 1].purseOpen) return;
      const Purse& other = second->actorEntries_[theirs - 1].purse;
      if (entry.purseOpen) {
        entry.purse.committed = saturatingAdd(entry.purse.committed, other.committed);
      } else {
        entry.purseOpen = true;
        entry.purse = other;
      }
    };
    for (const uint32_t slot : owed_) weigh(slot);
    if (second != nullptr) {
      for (const uint32_t slot : second->owed_) weigh(slot);
    }
    bool anyShort = false;
    for (const size_t entry : weighed) {
      Purse& p = actorEntries_[entry].purse;
      if (p.committed <= p.cash) continue;
      // The limits are looked up only for an actor whose cash does not cover what it commits.
      p.limits = ix_.currentAccountCredit(p.actor.id, p.actor.kind);
      p.short_ = p.committed > saturatingAdd(p.cash, p.limits);
      anyShort = anyShort || p.short_;
    }
    if (!anyShort) return;
    // The lines that commit money, of both checkers in the order of the turn.
    std::vector<Commitment> commitments(commitments_);
    if (second != nullptr) commitments.insert(commitments.end(), second->commitments_.begin(), second->commitments_.end());
    std::sort(commitments.begin(), commitments.end(),
              [](const Commitment& x, const Commitment& y) { return x.position < y.position; });
    for (const Commitment& c : commitments) {
      const uint32_t at = actorIndex_[c.slot];
      if (at == 0) continue;
      Purse& p = actorEntries_[at - 1].purse;
      if (!p.short_ || p.firstShort != kNone) continue;
      p.running = saturatingAdd(p.running, c.amount);
      if (p.running > p.cash && p.running > saturatingAdd(p.cash, p.limits)) p.firstShort = c.position;
    }
    for (const size_t entry : weighed) {
      const Purse& p = actorEntries_[entry].purse;
      if (p.firstShort == kNone) continue;
      const int64_t means = saturatingAdd(p.cash, p.limits);
      addAt(p.firstShort, Severity::Hinweis,
            "Der Zug bindet für " + who(p.actor) + " " + MoneyText(p.committed) + ", verfügbar sind " +
                MoneyText(means) + " (Kasse " + MoneyText(p.cash) + ", freie Kontokorrentlimiten " +
                MoneyText(p.limits) + "): es fehlen " + MoneyText(saturatingSub(p.committed, means)) +
                ". Ab diesem Befehl reicht das Geld nicht mehr.");
    }
  }

  // ---- checks shared by many codes

  // The actor of the command: someone the world holds, and with a signed-in player one the player
  // acts for. The verdict is kept per actor.
  void checkActor() {
    ActorEntry& entry = actorEntry();
    if (entry.verdict >= 2) error(actorProblems_[entry.verdict - 2]);
    if (entry.verdict != 0) return;
    const size_t before = out_.findings.size();
    checkActorOnce();
    entry.verdict = 1;
    if (out_.findings.size() > before) {
      actorProblems_.push_back(out_.findings.back().message);
      entry.verdict = static_cast<uint32_t>(actorProblems_.size() + 1);
    }
  }
  // The actor's place among the world's players, companies and banks, in that order (the first
  // record with its id), or kNoSlot for an actor the world does not hold.
  uint32_t actorSlotOf(OwnerRef o) const {
    switch (o.kind) {
      case kindOf(OwnerKind::Player):
        if (const auto* p = ix_.player(o.id)) return static_cast<uint32_t>(p - s_.players.data());
        return kNoSlot;
      case kindOf(OwnerKind::Company):
        if (const auto* c = ix_.company(o.id)) return static_cast<uint32_t>(s_.players.size() + (c - s_.companies.data()));
        return kNoSlot;
      case kindOf(OwnerKind::Bank):
        if (const auto* b = ix_.bank(o.id)) {
          return static_cast<uint32_t>(s_.players.size() + s_.companies.size() + (b - s_.banks.data()));
        }
        return kNoSlot;
      default: return kNoSlot;
    }
  }
  // The entry of this line's actor, made on first use: by its place in the world (a look-up in a
  // small array instead of a table of thousands of entries), or, for an actor the world does not
  // hold, by its whole reference.
  ActorEntry& actorEntry() {
    if (actorEntry_ == kNone) {
      uint32_t& at = actorSlot_ < actorIndex_.size() ? actorIndex_[actorSlot_] : otherActors_[actorKey(actor_)];
      if (at == 0) {
        actorEntries_.emplace_back();
        actorEntries_.back().slot = actorSlot_;
        at = static_cast<uint32_t>(actorEntries_.size());
      }
      actorEntry_ = at - 1;
    }
    return actorEntries_[actorEntry_];
  }
  enum class ActorRule { MayAct, Missing, OtherPlayer, NotLed };
  // Reads only the world. `slot`: the actor's actorSlotOf, which says
  // whether the world holds it.
  ActorRule actorRule(OwnerRef actor, uint32_t slot) const {
    if (slot == kNoSlot) return ActorRule::Missing;
    if (player_ == nullptr) return ActorRule::MayAct;
    const OwnerRef me{player_->id(), kindOf(OwnerKind::Player)};
    if (actor == me) return ActorRule::MayAct;
    if (actor.kind == kindOf(OwnerKind::Player)) return ActorRule::OtherPlayer;
    return controllerOf(actor) == me ? ActorRule::MayAct : ActorRule::NotLed;
  }
  void checkActorOnce() {
    switch (actorRule(actor_, actorSlot_)) {
      case ActorRule::MayAct: return;
      case ActorRule::Missing: return error("Den Auftraggeber " + who(actor_) + " gibt es nicht.");
      case ActorRule::OtherPlayer:
        return error("Befehle für " + who(actor_) + " kann " + who({player_->id(), kindOf(OwnerKind::Player)}) +
                     " nicht geben.");
      case ActorRule::NotLed:
        return error(who(actor_) + " wird nicht von " + who({player_->id(), kindOf(OwnerKind::Player)}) + " geführt.");
    }
  }

  // A line that names its party in two fields: that party is the command's actor.
  void checkNamedParty(const CommandFields& f, size_t idField, std::optional<size_t> kindField, int32_t fixedKind = 0) {
    const OwnerRef named{static_cast<int32_t>(f.number(idField)),
                         kindField ? static_cast<int32_t>(f.number(*kindField)) : fixedKind};
    // The usual line names its own actor, whose place in the world its preparation found.
    const bool known = named == actor_ ? actorSlot_ != kNoSlot : exists(named);
    if (f.number(idField) != named.id || (kindField && f.number(*kindField) != named.kind) || !known) {
      error("Die Zeile nennt als Auftraggeber " + who(named) + ", den es nicht gibt.");
    } else if (!(named == actor_)) {
      error("Die Zeile nennt als Auftraggeber " + who(named) + ", gegeben wird sie aber für " + who(actor_) + ".");
    }
  }

  // The company a line names: it exists and is the actor or one the actor controls.
  const state::Company* checkCompany(int64_t id) {
    const auto* c = ix_.company(id);
    if (c == nullptr) {
      error("Die Firma " + number(id) + " gibt es nicht.");
      return nullptr;
    }
    if (!actsFor({c->id(), kindOf(OwnerKind::Company)})) {
      error(who({c->id(), kindOf(OwnerKind::Company)}) + " wird nicht von " + who(actor_) + " geführt.");
    }
    return c;
  }
  const state::Bank* checkBank(int64_t id) {
    const auto* b = ix_.bank(id);
    if (b == nullptr) error("Die Bank " + number(id) + " gibt es nicht.");
    return b;
  }
  // A machine the actor owns.
  const state::Machine* checkMachine(int64_t id) {
    const auto* m = machineNamed(id);
    if (m == nullptr) {
      error("Die Maschine " + number(id) + " gibt es nicht.");
      return nullptr;
    }
    const OwnerRef owner{m->ownerId(), m->ownerKind()};
    if (!(owner == actor_)) error(machineName(*m) + " gehört " + who(owner) + ", nicht " + who(actor_) + ".");
    return m;
  }
  // A worker employed by the company (the actor unless given), or hired by it earlier in the turn.
  const state::Worker* checkWorker(int64_t number, std::optional<OwnerRef> employer = std::nullopt) {
    const auto* w = ix_.worker(number);
    if (w == nullptr) {
      error("Den Arbeiter " + this->number(number) + " gibt es nicht.");
      return nullptr;
    }
    const OwnerRef company = employer.value_or(actor_);
    const bool employed = company.kind == kindOf(OwnerKind::Company) && w->employerRef() == company.id;
    const auto hired = hires_.find(Key{number, company.id});
    if (!employed && (hired == hires_.end() || company.kind != kindOf(OwnerKind::Company))) {
      error(workerName(number) + " arbeitet nicht für " + who(company) + ".");
    }
    return w;
  }
  const state::MarketOffer* checkOffer(int64_t id, state::ItemKind kind, bool ownOffer) {
    const auto* o = ix_.marketOffer(id);
    if (o == nullptr) {
      error("Das Marktangebot " + number(id) + " gibt es nicht.");
      return nullptr;
    }
    if (o->itemKind() != static_cast<int32_t>(kind)) {
      error("Das Marktangebot " + number(id) + " bietet kein" +
            (kind == state::ItemKind::Machine    ? "e Maschine"
             : kind == state::ItemKind::Computer ? "en Computer"
                                                 : "e Abholzungsrechte") +
            " an.");
      return nullptr;
    }
    const OwnerRef seller{o->sellerId(), o->sellerKind()};
    if (ownOffer && !(seller == actor_)) {
      error("Das Marktangebot " + number(id) + " ist von " + who(seller) + ", nicht von " + who(actor_) + ".");
    }
    return o;
  }
  const state::Forest* checkForest(int64_t number, bool own) {
    const auto* f = forestAt(number);
    if (f == nullptr) {
      error("Den Wald " + this->number(number) + " gibt es nicht.");
      return nullptr;
    }
    const OwnerRef owner{f->ownerId(), f->ownerKind()};
    if (own && !(owner == actor_)) {
      error("Wald " + this->number(number) + " gehört " + (owner == state::kPublicHand ? "der öffentlichen Hand" : who(owner)) +
            ", nicht " + who(actor_) + ".");
    }
    return f;
  }

  // ---- relations between lines

  // The same line for the same actor once more.
  bool duplicate(const Command& c) {
    const uint64_t hash = lineHashes_[pos_];
    const size_t mask = lines_.size() - 1;
    const auto tag = static_cast<uint32_t>(hash >> 32);
    for (size_t slot = platform::mixBits(hash) & mask;; slot = (slot + 1) & mask) {
      SeenLine& seen = lines_[slot];
      if (seen.position == 0) {
        seen = {tag, static_cast<uint32_t>(pos_ + 1)};
        return false;
      }
      if (seen.tag != tag || lineHashes_[seen.position - 1] != hash) continue;
      const Command& earlier = turn_.commands[seen.position - 1];
      if (earlier.text != c.text || !(OwnerRef{earlier.actorId, earlier.actorKind} == actor_)) continue;
      hint("Derselbe Befehl steht schon als " + line(seen.position - 1) + " im Zug; er würde zweimal ausgeführt.");
      return true;
    }
  }

  // A sale of `quantity` from `held`, after what earlier lines of the turn sell of the same item.
  // `action()` names it ("Verkauf von 500 Bretter"): the text is made only for a finding (most
  // lines have none, and a turn has thousands of them).
  template <typename Text>
  void sale(Key item, int64_t quantity, int64_t held, const Text& action) {
    int64_t& sold = sold_[item];
    const int64_t before = sold;
    sold = saturatingAdd(sold, std::max<int64_t>(0, quantity));
    if (quantity <= 0 || sold <= held) return;
    std::string message = action() + ", " + who(actor_) + " hat aber nur " + MoneyText(held);
    if (before > 0) message += ", davon verkaufen frühere Befehle schon " + MoneyText(before);
    message += ": " + MoneyText(saturatingSub(sold, std::max<int64_t>(held, before))) + " zu viel.";
    error(std::move(message));
  }

  // A buy (or sell) of an item at a limit price: a sell at or below a buy of the same actor crosses.
  template <typename Text>
  void order(Item item, int64_t id, bool buy, int64_t price, const Text& what) {
    const Key key = ownerKey(actor_, static_cast<int64_t>(item), id);
    auto& mine = buy ? buys_[key] : sells_[key];
    const auto& other = buy ? sells_ : buys_;
    if (const auto it = other.find(key); it != other.end()) {
      const Earlier& e = it->second;
      const int64_t buyPrice = buy ? price : e.value;
      const int64_t sellPrice = buy ? e.value : price;
      if (buyPrice >= sellPrice) {
        hint(std::string(buy ? "Kauf" : "Verkauf") + " von " + what() + " zu " + MoneyText(price) + ", " + line(e.position) +
             (buy ? " verkauft dasselbe zu " : " kauft dasselbe zu ") + MoneyText(e.value) +
             ": die Preise überkreuzen sich um " + MoneyText(saturatingSub(buyPrice, sellPrice)) + ".");
      }
    }
    // Keep the highest buy and the lowest sell: any later crossing crosses one of them.
    if (mine.position == kNone || (buy ? price > mine.value : price < mine.value)) mine = {pos_, price};
  }

  // ---- the lines

  void checkLine(const Command& c, const CommandFields& f) {
    checkActor();
    const bool twice = duplicate(c);
    switch (codes_[pos_]) {
      case codeKey("Wa", "F"):
        checkNamedParty(f, 3, 4);
        checkForest(f.number(5), false);
        commit(kForestWorkCost);
        return;

      case codeKey("Pr", "A"):
        // Where the worker ends up: its last assignment of the turn decides (-1 releases).
        if (c.text.starts_with("Pr;A;")) finalMachine_[f.number(3)] = f[4] == "-1" ? -1 : f.number(4);
        return assign(f, twice);
      case codeKey("Pr", "ME"):
      case codeKey("Pr", "MD"): {
        const auto* m = checkMachine(f.number(3));
        if (m == nullptr) return;
        const bool logging = codes_[pos_] == codeKey("Pr", "MD");
        if (!twice) {
          auto& first = (logging ? setUpLogging_ : setUp_)[m->id()];
          if (first.position != kNone) {
            error(machineName(*m) + " wird schon in " + line(first.position) +
                  " eingestellt; nur eine der beiden Einstellungen kann gelten.");
          } else {
            first.position = pos_;
          }
        }
        machineUse(*m, Use::SetUp);
        if (logging) {
          const int64_t forest = f.number(4);
          if (checkForest(forest, false) != nullptr) {
            const auto* wood = forestAt(forest);
            const OwnerRef owner{wood->ownerId(), wood->ownerKind()};
            if (!(owner == actor_) && !holdsRightIn(actor_, forest)) {
              hint(who(actor_) + " hält im Wald " + number(forest) + " keine Abholzungsrechte; " + machineName(*m) +
                   " kann dort nichts fällen.");
            }
          }
        }
        return;
      }
      case codeKey("Pr", "Pr"): {
        const auto* m = checkMachine(f.number(4));
        if (m == nullptr) return;
        machineUse(*m, Use::Produce);
        // Its crew is known once every assignment of the turn is read (see crewFindings).
        Producing& producing = producing_.emplace_back(Producing{pos_, m, m->id(), {}});
        for (size_t slot = 0; slot < producing.workers.size(); ++slot) {
          const int32_t w = m->workers(slot);
          if (w != 0 && ix_.worker(w) != nullptr) producing.workers[slot] = w;
        }
        return;
      }
      case codeKey("Pr", "Mr"): {
        const auto* m = checkMachine(f.number(3));
        if (m != nullptr) machineUse(*m, Use::Repair);
        commit(f.number(4));
        return;
      }
      case codeKey("Pr", "MV"): checkMachine(f.number(4)); return;
      case codeKey("Pr", "CV"): computerOwned(f.number(4)); return;

      case codeKey("Au", "LB"):
      case codeKey("Au", "LA"): {
        const auto* company = checkCompany(f.number(4));
        const int64_t count = f.number(5);
        if (f[2] == "LB") {
          commit(saturatingTimes(count, s_.valueB));
        } else if (company != nullptr) {
          sale(ownerKey(actor_, static_cast<int64_t>(Item::Warehouses), company->id()), count, company->warehouses(),
               [&] { return "Abriss von " + MoneyText(count) + " Lagern"; });
        }
        return;
      }
      case codeKey("Au", "FK"): checkNamedParty(f, 3, 4); return;
      case codeKey("Au", "CEO"): return ceoVote(f, twice);
      case codeKey("Au", "CL"):
      case codeKey("Au", "CLW"): {
        const auto* company = checkCompany(f.number(3));
        if (company == nullptr || twice) return;
        auto& first = (f[2] == "CL" ? wages_ : wageProposals_)[company->id()];
        if (first.position != kNone) {
          hint(std::string(f[2] == "CL" ? "Den CEO-Lohn von " : "Einen CEO-Lohn für ") +
               who({company->id(), kindOf(OwnerKind::Company)}) + (f[2] == "CL" ? " setzt schon " : " schlägt schon ") +
               line(first.position) + " auf " + MoneyText(first.value) + (f[2] == "CL" ? " fest" : " vor") +
               "; beide Löhne bleiben im Zug (" + MoneyText(f.number(5)) + " hier).");
        } else {
          first = {pos_, f.number(5)};
        }
        return;
      }
      case codeKey("Au", "FG"):
      case codeKey("Au", "BG"): return founding(f);

      case codeKey("Ha", "WK"):
      case codeKey("Ha", "WV"): return goodsOrder(f, twice);
      case codeKey("Ha", "AK"):
      case codeKey("Ha", "AV"):
      case codeKey("Ha", "FK"):
      case codeKey("Ha", "FV"): return paperOrder(f, twice);
      case codeKey("Ha", "MV"): {
        checkNamedParty(f, 3, 4);
        const auto* m = checkMachine(f.number(5));
        if (m == nullptr) return;
        machineSale(*m);
        if (!twice) order(Item::Machine, m->id(), false, f.number(6), [&] { return machineName(*m); });
        return;
      }
      case codeKey("Ha", "MK"):
      case codeKey("Ha", "CK"): {
        checkNamedParty(f, 3, 4);
        const bool machine = f[2] == "MK";
        const auto* o = checkOffer(f.number(5), machine ? state::ItemKind::Machine : state::ItemKind::Computer, false);
        commit(f.number(6));
        if (o == nullptr || twice) return;
        if (machine) {
          auto& first = bids_[ownerKey(actor_, o->id())];
          if (first.position != kNone) {
            hint("Auf das Marktangebot " + number(o->id()) + " bietet schon " + line(first.position) + " " +
                 MoneyText(first.value) + "; beide Gebote bleiben im Zug (" + MoneyText(f.number(6)) + " hier).");
          } else {
            first = {pos_, f.number(6)};
          }
          if (const auto* m = ix_.machine(o->itemId())) {
            order(Item::Machine, m->id(), true, f.number(6), [&] { return machineName(*m); });
          }
        }
        return;
      }
      case codeKey("Ha", "MZ"):
      case codeKey("Ha", "CZ"):
        checkNamedParty(f, 3, 4);
        checkOffer(f.number(5), f[2] == "MZ" ? state::ItemKind::Machine : state::ItemKind::Computer, true);
        return;
      case codeKey("Ha", "HZ"):
        checkNamedParty(f, 3, 4);
        checkOffer(f.number(5), state::ItemKind::LoggingRights, true);
        return;
      case codeKey("Ha", "CV"):
        checkNamedParty(f, 3, 4);
        computerOwned(f.number(5));
        return;
      case codeKey("Ha", "WlV"):
      case codeKey("Ha", "WlK"):
      case codeKey("Ha", "WlZ"): {
        checkNamedParty(f, 3, 4);
        const bool buy = f[2] == "WlK";
        const auto* forest = checkForest(f.number(5), !buy);
        if (buy) commit(f.number(6));
        if (forest != nullptr && f[2] != "WlZ" && !twice) {
          order(Item::Forest, f.number(5), buy, f.number(6), [&] { return "Wald " + number(f.number(5)); });
        }
        return;
      }
      case codeKey("Ha", "HV"):
      case codeKey("Ha", "HK"): {
        checkNamedParty(f, 3, 4);
        const bool buy = f[2] == "HK";
        const auto* right = ix_.loggingRight(f.number(5));
        if (right == nullptr) {
          error("Die Abholzungsrechte " + number(f.number(5)) + " gibt es nicht.");
        } else if (!buy && !(OwnerRef{right->holderId(), right->holderKind()} == actor_)) {
          error("Die Abholzungsrechte " + number(f.number(5)) + " hält " + who({right->holderId(), right->holderKind()}) +
                ", nicht " + who(actor_) + ".");
        }
        if (buy) commit(f.number(6));
        if (right != nullptr && !twice) {
          order(Item::LoggingRights, right->id(), buy, f.number(6), [&] { return "Abholzungsrechte " + number(right->id()); });
        }
        return;
      }

      case codeKey("Ar", "U"):
        checkWorker(f.number(3));
        commit(trainingCost(f.number(4)));
        return;
      case codeKey("Ar", "K"): {
        checkWorker(f.number(3));
        const int64_t worker = f.number(3);
        if (!notices_.count(worker)) notices_[worker] = pos_;
        if (const auto it = assigned_.find(worker); it != assigned_.end()) {
          error(workerName(worker) + " wird in " + line(it->second.position) +
                " einer Maschine zugewiesen und hier gekündigt; beides zugleich geht nicht.");
        }
        return;
      }
      case codeKey("Ar", "AE"): {
        const auto* company = checkCompany(f.number(4));
        if (ix_.worker(f.number(3)) == nullptr) error("Den Arbeiter " + number(f.number(3)) + " gibt es nicht.");
        if (company != nullptr) hires_.try_emplace(Key{f.number(3), company->id()}, pos_);
        return;
      }
      case codeKey("Ar", "LV"): {
        const auto* company = checkCompany(f.number(3));
        if (company != nullptr) checkWorker(f.number(4), OwnerRef{company->id(), kindOf(OwnerKind::Company)});
        return;
      }

      case codeKey("Fo", "I"):
        checkCompany(f.number(3));
        commit(f.number(6));
        return;

      case codeKey("Fi", "KA"):
        checkNamedParty(f, 3, 4);
        if (ix_.creditOffer(f.number(5)) == nullptr) error("Das Kreditangebot " + number(f.number(5)) + " gibt es nicht.");
        return;
      case codeKey("Fi", "KT"): {
        const auto* loan = ix_.loan(f.number(3));
        if (loan == nullptr) {
          error("Den Kredit " + number(f.number(3)) + " gibt es nicht.");
        } else if (!(OwnerRef{loan->borrowerId(), loan->borrowerKind()} == actor_)) {
          error("Den Kredit '" + loan->name + "' hat " + who({loan->borrowerId(), loan->borrowerKind()}) +
                " aufgenommen, nicht " + who(actor_) + ".");
        }
        commit(f.number(4));
        return;
      }
      case codeKey("Fi", "GS"):
        checkNamedParty(f, 3, 4);
        checkBank(f.number(5));
        commit(f.amount(6));
        return;
      case codeKey("Fi", "GE"): {
        checkNamedParty(f, 3, 4);
        const auto* account = ix_.savingsAccount(f.number(5));
        if (account == nullptr) {
          error("Das Sparbuch " + number(f.number(5)) + " gibt es nicht.");
          return;
        }
        const OwnerRef owner{account->ownerId(), account->ownerKind()};
        if (!(owner == actor_)) {
          error("Das Sparbuch " + number(account->id()) + " gehört " + who(owner) + ", nicht " + who(actor_) + ".");
          return;
        }
        // A withdrawal is a sale of savings: no more than the balance.
        sale(ownerKey(actor_, static_cast<int64_t>(Item::Savings), account->id()), f.number(6), account->balance(),
             [&] { return "Abhebung von " + MoneyText(f.number(6)) + " vom Sparbuch " + number(account->id()); });
        return;
      }
      case codeKey("Fi", "DA"):
      case codeKey("Fi", "NA"):
        checkNamedParty(f, 3, 4);
        if (actor_.kind != kindOf(OwnerKind::Company) && actor_.kind != kindOf(OwnerKind::Bank)) {
          error(who(actor_) + " ist weder Firma noch Bank.");
        }
        return;
      case codeKey("Fi", "IK"): {
        checkNamedParty(f, 3, 4);
        const auto* stock = ix_.stock(f.number(5));
        if (stock == nullptr) {
          error("Die Aktie " + number(f.number(5)) + " gibt es nicht.");
          return;
        }
        // Subscriptions are at the issue price; a line without a price pays the nominal value.
        const int64_t price = f.number(7) > 0 ? f.number(7) : stock->nominalValue();
        commit(saturatingTimes(f.number(6), price));
        return;
      }
      case codeKey("Fi", "IK2"): return founderShares(f);
      case codeKey("Fi", "KKF"):
        checkNamedParty(f, 3, 4);
        checkBank(f.number(5));
        return;
      case codeKey("Fi", "KKK"):
      case codeKey("Fi", "KKL"): {
        const bool close = f[2] == "KKK";
        if (close) {
          checkNamedParty(f, 4, 5);
        } else {
          checkNamedParty(f, 3, 4);
        }
        const int64_t bankId = f.number(close ? 3 : 5);
        if (const auto* bank = checkBank(bankId); bank != nullptr && !hasCurrentAccount(actor_, bankId)) {
          error(who(actor_) + " hat bei " + who({bank->id(), kindOf(OwnerKind::Bank)}) + " kein Kontokorrentkonto.");
        }
        return;
      }

      case codeKey("Po", "G"): return lawProposal(f, twice);
      case codeKey("Po", "S"): {
        checkNamedParty(f, 3, std::nullopt, kindOf(OwnerKind::Player));
        const auto* initiative = ix_.lawInitiative(f.number(4));
        if (initiative == nullptr) {
          error("Die Gesetzesinitiative " + number(f.number(4)) + " gibt es nicht.");
          return;
        }
        if (twice) return;
        const auto [it, fresh] = votes_.try_emplace(Key{f.number(3), initiative->id()}, Earlier{pos_, f.number(5)});
        if (!fresh) {
          error("Über die Gesetzesinitiative '" + initiative->title + "' stimmt schon " + line(it->second.position) +
                " ab (" + (it->second.value == 0 ? "Ja" : "Nein") + "); nur eine Stimme zählt.");
        }
        return;
      }
      default:
        return;
    }
  }

  void computerOwned(int64_t id) {
    const auto* computer = ix_.computer(id);
    if (computer == nullptr) {
      error("Den Computer " + number(id) + " gibt es nicht.");
    } else if (!(OwnerRef{computer->ownerId(), computer->ownerKind()} == actor_)) {
      error("Computer " + number(id) + " gehört " + who({computer->ownerId(), computer->ownerKind()}) + ", nicht " +
            who(actor_) + ".");
    }
  }

  // A machine set to produce that has no worker once all the turn's assignments are done: known
  // only after the last line, and said at the line that sets it to produce (its last finding).
  // `workers` checked the assignments, `machines` the lines that set machines to produce.
  void crewFindings(const Checker& workers, const Checker& machines) {
    if (machines.producing_.empty()) return;
    const IdMap<int64_t>& finalMachine = workers.finalMachine_;
    // The workers the turn sends to a machine, counted for all machines the first time it is asked:
    // only a machine with none of its own workers left asks, and most keep theirs.
    IdMap<int64_t> gained;  // machine -> workers the turn sends there
    bool gainedCounted = false;
    const auto sentTo = [&](int64_t machineId) -> int64_t {
      if (!gainedCounted) {
        gainedCounted = true;
        gained.reserve(finalMachine.size());
        for (const auto& [worker, machine] : finalMachine) {
          if (machine != -1) ++gained[machine];
        }
      }
      const auto it = gained.find(machineId);
      return it == gained.end() ? 0 : it->second;
    };
    for (const Producing& p : machines.producing_) {
      // Workers at the machine once the turn's assignments are done: those of its places the turn
      // leaves alone, and those the turn sends there.
      int64_t crew = 0;
      for (const int32_t w : p.workers) {
        if (w != 0 && finalMachine.find(w) == finalMachine.end()) ++crew;
      }
      if (crew != 0 || sentTo(p.machineId) != 0) continue;
      const state::Machine& m = *p.machine;
      const int32_t needed = std::clamp(3 - m.automation() / 100, 0, 3);
      addAt(p.position, Severity::Hinweis,
            machineName(m) + " soll produzieren, hat aber nach den Zuweisungen dieses Zuges keinen Arbeiter" +
                (needed > 0 ? " (sie braucht " + number(needed) + ")." : "."));
    }
  }

  // A machine sold and used in the same turn.
  enum class Use : int64_t { SetUp, Produce, Repair };
  static std::string_view useText(int64_t use) {
    static constexpr std::string_view kTexts[] = {"eingestellt", "zum Produzieren eingesetzt", "repariert"};
    return kTexts[use];
  }
  void machineSale(const state::Machine& m) {
    if (const auto it = used_.find(m.id()); it != used_.end()) {
      error(machineName(m) + " wird in " + line(it->second.position) + " " + std::string(useText(it->second.value)) +
            " und hier zum Verkauf angeboten; eine verkaufte Maschine kann das nicht mehr.");
    }
    machinesOffered_.try_emplace(m.id(), pos_);
  }
  void machineUse(const state::Machine& m, Use use) {
    used_.try_emplace(m.id(), Earlier{pos_, static_cast<int64_t>(use)});
    if (const auto it = machinesOffered_.find(m.id()); it != machinesOffered_.end()) {
      error(machineName(m) + " wird in " + line(it->second) + " zum Verkauf angeboten und hier " +
            std::string(useText(static_cast<int64_t>(use))) + "; eine verkaufte Maschine kann das nicht mehr.");
    }
  }

  void assign(const CommandFields& f, bool twice) {
    const int64_t worker = f.number(3);
    checkWorker(worker);
    if (f[4] == "-1") return;
    const auto* m = checkMachine(f.number(4));
    if (m == nullptr || twice) return;
    const auto [it, fresh] = assigned_.try_emplace(worker, Earlier{pos_, m->id()});
    if (!fresh && it->second.value != m->id()) {
      const auto* other = ix_.machine(it->second.value);
      error(workerName(worker) + " wird schon in " + line(it->second.position) + " " +
            (other != nullptr ? machineName(*other) : "einer anderen Maschine") +
            " zugewiesen; ein Arbeiter arbeitet nur an einer Maschine.");
    }
    if (const auto notice = notices_.find(worker); notice != notices_.end() && fresh) {
      error(workerName(worker) + " wird in " + line(notice->second) +
            " gekündigt und hier einer Maschine zugewiesen; beides zugleich geht nicht.");
    }
  }

  void ceoVote(const CommandFields& f, bool twice) {
    checkNamedParty(f, 3, std::nullopt, kindOf(OwnerKind::Player));
    const OwnerRef entity{static_cast<int32_t>(f.number(4)), static_cast<int32_t>(f.number(5))};
    if ((entity.kind != kindOf(OwnerKind::Company) && entity.kind != kindOf(OwnerKind::Bank)) || !exists(entity)) {
      error("Die Firma oder Bank " + who(entity) + " gibt es nicht.");
      return;
    }
    const int32_t stockId = state::stockIdOf(s_, entity.kind, entity.id);
    const auto* stock = ix_.stock(stockId);
    if (stock == nullptr || heldUnder(holdingsOf(actor_, false), stock->name) <= 0) {
      error(who(actor_) + " hält keine Aktien von " + who(entity) + " und kann nicht über ihren CEO abstimmen.");
    }
    const int64_t candidate = f.number(6);
    const bool nobody = candidate < 0 || f.number(7) < 0;
    if (!nobody && !exists({static_cast<int32_t>(candidate), static_cast<int32_t>(f.number(7))})) {
      error("Den Kandidaten " + who({static_cast<int32_t>(candidate), static_cast<int32_t>(f.number(7))}) + " gibt es nicht.");
    }
    if (twice) return;
    const Key key = ownerKey(actor_, ownerCode(entity));
    const OwnerRef chosen{static_cast<int32_t>(candidate), static_cast<int32_t>(f.number(7))};
    const auto [it, fresh] = ceoVotes_.try_emplace(key, Earlier{pos_, nobody ? -1 : ownerCode(chosen)});
    if (fresh) return;
    const Earlier& e = it->second;
    const std::string earlier =
        e.value < 0 ? "für niemanden"
                    : "für " + who({static_cast<int32_t>(e.value >> 2), static_cast<int32_t>(e.value & 3)});
    hint(line(e.position) + " votiert schon " + earlier + " als CEO von " + who(entity) +
         "; beide Voten bleiben im Zug, welches gilt, entscheidet der Server.");
  }

  void founding(const CommandFields& f) {
    checkNamedParty(f, 4, 5);
    const std::string name(f[3]);
    const bool bank = f[2] == "BG";
    if (const auto holder = nameHolder(name)) {
      error("Den Namen '" + name + "' trägt schon " + who(*holder) + ".");
    } else if (const auto [it, fresh] = foundings_.try_emplace(name, Earlier{pos_, bank ? 2 : 1}); !fresh) {
      error("Eine Firma oder Bank namens '" + name + "' gründet schon " + line(it->second.position) + ".");
    }
    // The minimum capital of the law, as the founding dialog asks it.
    const int law = bank ? 18 : 17;
    const int64_t minimum = s_.laws.setting(law);
    if (f.number(6) < minimum) {
      error("Das Startkapital " + MoneyText(f.number(6)) + " liegt unter dem gesetzlichen Minimum von " +
            MoneyText(minimum) + ": es fehlen " + MoneyText(saturatingSub(minimum, f.number(6))) + ".");
    }
  }

  // The founder's subscription: the founder pays its shares at the value per share of the founding.
  void founderShares(const CommandFields& f) {
    checkNamedParty(f, 3, 4);
    const auto it = foundings_.find(std::string(f[5]));
    if (it == foundings_.end() || it->second.value != f.number(6)) {
      error("Der Zug gründet keine " + std::string(f.number(6) == 2 ? "Bank" : "Firma") + " namens '" + std::string(f[5]) +
            "' vor diesem Befehl.");
      return;
    }
    const CommandFields founding(turn_.commands[it->second.position].text);
    const int64_t shares = founding.number(7);
    if (shares > 0) commit(saturatingTimes(f.number(7), founding.number(6) / shares));
  }

  void goodsOrder(const CommandFields& f, bool twice) {
    checkNamedParty(f, 3, 4);
    const bool buy = codes_[pos_] == codeKey("Ha", "WK");
    const int goods = state::bitIndex(static_cast<int32_t>(f.number(5) & 0x7FF));
    // Storable goods are numbers 2 .. 11, kept in the warehouse slots 0 .. 9.
    if (goods < 2) {
      error("Die Ware " + number(f.number(5)) + " gibt es nicht.");
      return;
    }
    const size_t slot = static_cast<size_t>(goods - 2);
    const auto what = [goods] { return std::string(state::goodsName(goods)); };
    const int64_t quantity = f.number(6), price = f.number(7);
    if (buy) {
      commit(saturatingTimes(quantity, price));
    } else {
      const auto* company = actor_.kind == kindOf(OwnerKind::Company) ? ix_.company(actor_.id) : nullptr;
      sale(ownerKey(actor_, static_cast<int64_t>(Item::Goods), goods), quantity, company ? company->arrayA[slot] : 0,
           [&] { return "Verkauf von " + MoneyText(quantity) + " " + what(); });
    }
    if (!twice) order(Item::Goods, goods, buy, price, what);
  }

  void paperOrder(const CommandFields& f, bool twice) {
    checkNamedParty(f, 3, 4);
    const bool funds = f[2][0] == 'F';
    const bool buy = f[2][1] == 'K';
    const int64_t id = f.number(5), quantity = f.number(6), price = f.number(7);
    std::string_view name;
    if (funds) {
      const auto* fund = ix_.fund(id);
      if (fund == nullptr) {
        error("Den Fond " + number(id) + " gibt es nicht.");
        return;
      }
      name = fund->name;
    } else {
      const auto* stock = stockNamed(id);
      if (stock == nullptr) {
        error("Die Aktie " + number(id) + " gibt es nicht.");
        return;
      }
      name = stock->name;
    }
    const auto what = [&] { return (funds ? "Anteile " : "Aktien ") + std::string(name); };
    const Item item = funds ? Item::Funds : Item::Shares;
    if (buy) {
      commit(saturatingTimes(quantity, price));
    } else {
      sale(ownerKey(actor_, static_cast<int64_t>(item), id), quantity, heldUnder(holdingsOf(actor_, funds), name),
           [&] { return "Verkauf von " + MoneyText(quantity) + " " + what(); });
    }
    if (!twice) order(item, id, buy, price, what);
  }

  void lawProposal(const CommandFields& f, bool twice) {
    checkNamedParty(f, 3, std::nullopt, kindOf(OwnerKind::Player));
    const int64_t law = f.number(4), setting = f.number(5), second = f.number(6);
    if (law < 1 || law > state::kLawCount) {
      error("Das Gesetz " + number(law) + " gibt es nicht.");
      return;
    }
    if (!twice) {
      if (proposal_ != kNone) {
        hint(line(proposal_) + " schlägt schon ein Gesetz vor; ein Zug trägt höchstens einen Vorschlag.");
      } else {
        proposal_ = pos_;
      }
    }
    const int l = static_cast<int>(law);
    const std::string title = "'" + std::string(state::lawName(l)) + "'";
    const auto outside = [&](int64_t value, int64_t low, int64_t high, std::string_view what) {
      if (value >= low && value <= high) return;
      error(std::string(what) + " " + MoneyText(value) + " liegt außerhalb dessen, was das Gesetz " + title +
            " zulässt (" + MoneyText(low) + " bis " + MoneyText(high) + "): " +
            MoneyText(value < low ? saturatingSub(low, value) : saturatingSub(value, high)) +
            (value < low ? " zu wenig." : " zu viel."));
    };
    switch (lawSide(l)) {
      case LawSide::TwoSettings: return outside(setting, 0, 1, "Die Einstellung");
      case LawSide::Options: return outside(setting, 0, 2, "Die Einstellung");
      case LawSide::Numeric:
      case LawSide::AgeLimit: {
        // The dialog's range, widened by a setting in force outside it.
        const LawRange range = numericLawRange(l);
        const int64_t inForce = s_.laws.setting(l);
        return outside(setting, std::min(range.min, inForce), std::max(range.max, inForce), "Die Einstellung");
      }
      case LawSide::Benefit:
        if (setting != -1 && setting != 1 && setting != 2) {
          error("Die Art " + number(setting) + " gibt es beim Gesetz " + title + " nicht (nur -1, 1 oder 2).");
        }
        return outside(second, numericLawRange(l).min, numericLawRange(l).max, "Der Betrag");
      case LawSide::Forest:
        outside(setting, 0, 1, "Die Einstellung");
        if (forestAt(second) == nullptr) error("Den Wald " + number(second) + " gibt es nicht.");
        return;
      case LawSide::VotingRule:
        outside(setting, 0, state::kLawCount, "Das Gesetz");
        return outside(second, 0, 3, "Der Abstimmungsmodus");
      case LawSide::None:
        return;
    }
  }

  const StateIndex& ix_;
  const state::GameState& s_;
  const Turn& turn_;
  const state::Player* player_;
  TurnCheck out_;

  size_t pos_ = 0;
  OwnerRef actor_;
  std::optional<std::string> description_;
  bool lineFailed_ = false;  // the line has a Fehler

  // Where the turn leaves workers, for the crews of the machines set to produce.
  IdMap<int64_t> finalMachine_;  // worker -> machine after the turn (-1 released), built in the pass
  struct Producing {
    size_t position = 0;
    const state::Machine* machine = nullptr;
    int32_t machineId = 0;
    // The machine's workers the world holds (0: an empty place), read while its record is at hand:
    // the crews are counted after both checkers are done, on whichever thread.
    std::array<int32_t, 3> workers{};
  };
  std::vector<Producing> producing_;  // the lines that set a machine to produce, passed so far

  // Built on demand.
  bool namesBuilt_ = false;
  platform::FlatMap<std::string_view, OwnerRef, TextHash> names_;

  // What earlier lines did.
  // The lines seen so far, by a hash of their text and actor: 8 bytes a line, so that the table
  // of a long turn stays in the processor's caches. Equal hashes are told apart by the lines.
  struct SeenLine {
    uint32_t tag = 0;       // the upper half of the line's hash (the whole one is in lineHashes_)
    uint32_t position = 0;  // position + 1; 0 = free
  };
  std::vector<SeenLine> lines_;
  std::unique_ptr<uint64_t[]> lineHashes_;  // by position, from the line's text and actor
  std::span<const uint64_t> codes_;   // lineCode by position (ownCodes_, or the parts')
  std::vector<uint64_t> ownCodes_;

  std::span<const uint32_t> positions_;  // the lines of the pass (the turn's, or a part's), in their order
  std::vector<uint32_t> ownPositions_;
  std::vector<uint8_t> partsChecked_;  // the parts of a long turn checked here
  bool prepared_ = false;               // the tables of the whole turn made
  // The line checked and those prepared ahead of it, by their place in positions_ modulo kRing.
  std::array<PreparedStorage, kRing> ring_;
  const Prepared* line_ = nullptr;  // the line checked
  IdMap<Earlier> assigned_;           // worker -> first assignment (machine)
  IdMap<size_t> notices_;             // worker -> notice
  KeyMap<size_t> hires_;              // (worker, company) -> hiring
  IdMap<Earlier> setUp_, setUpLogging_;
  IdMap<Earlier> used_;               // machine -> first use (value: a Use)
  IdMap<size_t> machinesOffered_;     // machine -> sale offer
  KeyMap<int64_t> sold_;              // item -> quantity sold by earlier lines
  KeyMap<Earlier> buys_, sells_;      // item -> highest buy, lowest sell
  IdMap<Earlier> wages_, wageProposals_;
  KeyMap<Earlier> bids_;              // (actor, machine offer) -> first bid
  KeyMap<Earlier> ceoVotes_;          // (actor, entity) -> first vote (candidate, -1 nobody)
  KeyMap<Earlier> votes_;             // (player, initiative) -> first vote
  platform::FlatMap<std::string, Earlier, TextHash> foundings_;  // name -> founding (value: entity kind)
  size_t proposal_ = kNone;
  std::vector<ActorEntry> actorEntries_;           // in the order the actors were met
  std::vector<uint32_t> actorIndex_;               // actorSlotOf -> entry + 1 (0: none yet)
  platform::FlatMap<int64_t, uint32_t> otherActors_;  // actors the world does not hold: actorKey -> entry + 1
  uint32_t actorSlot_ = kNoSlot;                   // this line's actor's actorSlotOf
  size_t actorEntry_ = kNone;                      // the entry of this line's actor, once asked for
  std::vector<std::string> actorProblems_;
  std::vector<size_t> purseOrder_;                 // the entries with a purse, as their actors first committed
  std::vector<Commitment> commitments_;            // the lines checked here that commit money
  std::vector<uint32_t> owed_;                     // actors (actorSlotOf) whose sums here exceed half their cash
};

}  // namespace

std::string_view severityText(Severity severity) {
  return severity == Severity::Fehler ? "Fehler" : "Hinweis";
}

TurnCheck CheckTurn(const StateIndex& index, const Turn& turn, const state::Player* player) {
  return CheckTurn(index, turn, player, kCheckHelperFrom);
}

TurnCheck CheckTurn(const StateIndex& index, const Turn& turn, const state::Player* player, size_t helperFrom) {
  Checker first(index, turn, player);
  platform::SideThread& thread = helperThread();
  if (turn.commands.size() < helperFrom || !thread.threaded()) {
    first.checkAll();
    return first.finish(nullptr);
  }
  std::optional<Checker> second(std::in_place, index, turn, player);
  const auto sharing = std::make_shared<Sharing>();
  // Whatever happens here, the helper is not left with a checker that is gone: until that is
  // settled, leaving claims the helper's place, or waits for the helper that has it (which then
  // no longer waits for parts that will not come).
  struct Wait {
    Sharing& s;
    bool settled = false;
    ~Wait() {
      if (settled) return;
      s.abandoned.store(true, std::memory_order_release);
      if (s.claimed.exchange(true, std::memory_order_acq_rel)) awaitHelper(s);
    }
  } wait{*sharing};
  try {
    thread.post([sharing, helper = &*second] {
      if (sharing->claimed.exchange(true, std::memory_order_acq_rel)) return;  // the check is over
      try {
        helper->prepareTurn();
        spinUntil([&] {
          return sharing->planned.load(std::memory_order_acquire) ||
                 sharing->abandoned.load(std::memory_order_acquire);
        });
        if (sharing->planned.load(std::memory_order_acquire)) helper->checkParts(*sharing);
      } catch (...) {
        sharing->failed = true;
      }
      sharing->done.store(true, std::memory_order_release);  // the last touch of the check
    });
  } catch (...) {
    // No help to be had: every part is checked here.
  }
  sharing->parts = planParts(turn);
  sharing->planned.store(true, std::memory_order_release);
  first.checkParts(*sharing);
  const bool helped = sharing->claimed.exchange(true, std::memory_order_acq_rel);
  if (helped) awaitHelper(*sharing);
  wait.settled = true;
  if (!helped) return first.finish(nullptr);
  if (sharing->failed) {
    const std::vector<uint8_t> lost = second->partsChecked();
    second.emplace(index, turn, player);
    for (const uint8_t part : lost) second->checkPart(sharing->parts, part);
    second->lastPart();
  }
  return first.finish(&*second);
}

}  // namespace ovrel::turn
