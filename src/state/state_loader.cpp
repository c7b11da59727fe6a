#include "state/state_loader.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/codec.hpp"
#include "platform/file_reader.hpp"
#include "platform/files.hpp"
#include "platform/image.hpp"
#include "platform/mapped_file.hpp"
#include "platform/memory.hpp"
#include "platform/parallel.hpp"
#include "store/store_paths.hpp"

namespace ovrel::state {

namespace {

// Smallest number of bytes one element of each list takes in the file (a text takes at least its
// terminator). A count is accepted only when count × this fits into the bytes left, which bounds
// every reservation by a small multiple of the file size.
constexpr size_t kInt = 4;
constexpr size_t kText = 1;
constexpr size_t kPlayerMin = kText + 8 * kInt + 2 * kInt;
constexpr size_t kCompanyScalars = 14;
constexpr size_t kCompanyBlockValues = 10 + 10 + 40 + 9 + 9 + 9;
constexpr size_t kCompanyMin = kText + (kCompanyScalars + kCompanyBlockValues) * kInt + 2 * kInt;
constexpr size_t kBankMin = kText + 21 * kInt + 2 * kInt;
constexpr size_t kEconomyValues = 2 + 3 * 5 + 10 + 11 + 9 + 9 + 1 + 2 * 12 + 10 + 10 * 16;
constexpr size_t kEconomyMin = kEconomyValues * kInt + 5 * kInt;
constexpr size_t kWorkerMin = kText + 30 * kInt;
constexpr size_t kDebtCollectionMin = kText + 13 * kInt + kInt;

// The owner codes of a record of a list with an owner column, appended to the column.
void appendOwnerCodes(std::vector<uint32_t>& codes, const Machine& r) { codes.push_back(ownerCode(r.ownerId(), r.ownerKind())); }
void appendOwnerCodes(std::vector<uint32_t>& codes, const Computer& r) { codes.push_back(ownerCode(r.ownerId(), r.ownerKind())); }
void appendOwnerCodes(std::vector<uint32_t>& codes, const Forest& r) { codes.push_back(ownerCode(r.ownerId(), r.ownerKind())); }
void appendOwnerCodes(std::vector<uint32_t>& codes, const LoggingRight& r) {
  codes.push_back(ownerCode(r.holderId(), r.holderKind()));
}
void appendOwnerCodes(std::vector<uint32_t>& codes, const Loan& r) {
  codes.push_back(ownerCode(r.borrowerId(), r.borrowerKind()));
}
void appendOwnerCodes(std::vector<uint32_t>& codes, const SavingsAccount& r) {
  codes.push_back(ownerCode(r.ownerId(), r.ownerKind()));
}
void appendOwnerCodes(std::vector<uint32_t>& codes, const Employment& r) {
  codes.push_back(ownerCode(r.employerId(), r.employerKind()));
}
void appendOwnerCodes(std::vector<uint32_t>& codes, const TradeRecord& r) {
  codes.push_back(ownerCode(r.partyAId(), r.partyAKind()));
  codes.push_back(ownerCode(r.partyBId(), r.partyBKind()));
}

template <typename T>
concept HasOwnerCodes = requires(std::vector<uint32_t>& codes, const T& r) { appendOwnerCodes(codes, r); };

template <typename T>
constexpr size_t kOwnerCodesPerRecord = std::is_same_v<T, TradeRecord> ? 2 : 1;

// The column of a list of n records about to be read, emptied and made room for; nullptr for a
// list without one.
template <typename T>
OwnerColumn* startColumn(OwnerColumn* column, size_t n) {
  if (column == nullptr) return nullptr;
  column->codes.clear();
  platform::reserveLarge(column->codes, n * kOwnerCodesPerRecord<T>);
  return column;
}

// The bytes of a state file: all in memory, a mapped file made readable a window at a time (the
// pages behind given back), or pulled from the open file in chunks that are read ahead on a second
// thread. Either way of a file keeps only the world in the process's memory, not the world and the
// file, and spares the pages of a file-sized buffer that would be zeroed and then overwritten.
// Nothing is ever read outside the bytes at hand; the data of the file is taken as it was stored.
class Input {
 public:
  explicit Input(std::string_view bytes)
      : p_(bytes.data()), end_(bytes.data() + bytes.size()), size_(bytes.size()), taken_(bytes.size()) {}
  explicit Input(platform::ReadAhead& file) : file_(&file), p_(nullptr), end_(nullptr) {}
  // A mapped file, made readable `window` bytes at a time so that the pages behind the reader can
  // be given back as it goes.
  Input(const platform::MappedFile& map, size_t window)
      : map_(&map),
        base_(map.bytes().data()),
        window_(std::max<size_t>(window, 1)),
        releaseStep_(std::max(window_, kReleaseStep)),
        p_(base_),
        end_(base_ + std::min(window_, map.bytes().size())),
        size_(map.bytes().size()),
        taken_(static_cast<uint64_t>(end_ - base_)) {}

  // True when no byte is left.
  bool atEnd() { return p_ == end_ && !fill(1); }
  // Bytes not read yet (as far as the size of the file tells).
  [[nodiscard]] uint64_t remaining() const {
    const uint64_t size = file_ != nullptr ? file_->size() : size_;
    return size - (taken_ - static_cast<uint64_t>(end_ - p_));
  }

  bool readInt32(int32_t& out) { return readBlock(&out, 1); }

  // n consecutive int32 values. False when the bytes run short. Inlined with its constant n, so
  // that the common case is a few moves rather than a call per record.
  [[gnu::always_inline]] bool readBlock(int32_t* out, size_t n) {
    const size_t bytes = n * kInt;
    if (static_cast<size_t>(end_ - p_) < bytes) [[unlikely]] {
      if (!readAcross(reinterpret_cast<char*>(out), bytes)) return false;
    } else {
      std::memcpy(out, p_, bytes);
      p_ += bytes;
    }
    if constexpr (std::endian::native == std::endian::big) {
      for (size_t k = 0; k < n; ++k) {
        unsigned char b[4];
        std::memcpy(b, &out[k], 4);
        out[k] = static_cast<int32_t>(uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 |
                                      uint32_t{b[3]} << 24);
      }
    }
    return true;
  }

  // One text up to its terminator (CR LF, a lone LF, a lone CR whose next byte stays, or NUL), as
  // UTF-8. False when the bytes end before a terminator: every text of the file has one, so such
  // a text was cut.
  bool readText(std::string& out) {
    out.clear();
    for (;;) {
      // One pass finds the terminator and tells whether the text is plain ASCII, which most are
      // and which is taken as it is. Eight bytes at a time while none of them is below 14 (no
      // terminator can be among them), then byte by byte.
      const char* q = p_;
      uint64_t seen = 0;
      constexpr uint64_t kOnes = 0x0101010101010101u;
      constexpr uint64_t kHigh = 0x8080808080808080u;
      while (end_ - q >= 8) {
        uint64_t w;
        std::memcpy(&w, q, 8);
        if (((w - 14 * kOnes) & ~w & kHigh) != 0) break;  // some byte is below 14
        seen |= w;
        q += 8;
      }
      for (; q != end_; ++q) {
        const auto c = static_cast<unsigned char>(*q);
        if (c <= '\r' && isTerminator(c)) break;
        seen |= c;
      }
      const std::string_view piece(p_, static_cast<size_t>(q - p_));
      if ((seen & kHigh) == 0) {
        out.append(piece);
      } else {
        platform::appendLatin1AsUtf8(out, piece);
      }
      p_ = q;
      if (q != end_) break;
      if (!fill(1)) return false;
    }
    const char terminator = *p_++;
    if (terminator == '\r' && (p_ != end_ || fill(1)) && *p_ == '\n') ++p_;
    return true;
  }

  // A run of records, `count` of them starting `offset` bytes after the reader.
  struct Piece {
    size_t offset = 0;
    size_t count = 0;
  };
  // Mapped only: how many bytes the n records that follow take, each `before` values, a text and
  // `after` values as readBlock and readText read them, and where pieces of about pieceBytes
  // begin. Nothing is read. False when the file ends before the n-th record does.
  bool measureRecords(size_t n, size_t before, size_t after, size_t pieceBytes, std::vector<Piece>& pieces,
                      size_t& total) const {
    const char* const end = base_ + size_;
    const char* q = p_;
    for (size_t k = 0; k < n; ++k) {
      if (pieces.empty() || static_cast<size_t>(q - p_) - pieces.back().offset >= pieceBytes) {
        pieces.push_back({static_cast<size_t>(q - p_), 0});
      }
      ++pieces.back().count;
      if (static_cast<size_t>(end - q) < before * kInt) return false;
      q = findTerminator(q + before * kInt, end);
      if (q == end) return false;
      q += *q == '\r' && q + 1 != end && q[1] == '\n' ? 2 : 1;
      if (static_cast<size_t>(end - q) < after * kInt) return false;
      q += after * kInt;
    }
    total = static_cast<size_t>(q - p_);
    return true;
  }

  // Whether take() can be used: the file is mapped.
  [[nodiscard]] bool mapped() const { return map_ != nullptr; }
  // The offset of the next byte in the file.
  [[nodiscard]] size_t offset() const { return static_cast<size_t>(taken_ - static_cast<uint64_t>(end_ - p_)); }
  // Mapped only, with bytes <= remaining(): the next `bytes` bytes, passed over, for another
  // thread to read. Pages are given back behind this reader all the same, whether that thread has
  // read them yet or not: it then reads them from the file again. (The kernel maps a large page
  // cache block whole when one of its pages is read, so pages given back by one thread can come
  // back with a read of the other; only giving back everything behind keeps them few.)
  const char* take(size_t bytes) {
    const char* const start = p_;
    p_ += bytes;
    if (p_ > end_) end_ = p_;
    taken_ = static_cast<uint64_t>(end_ - base_);
    return start;
  }

 private:
  static bool isTerminator(unsigned char c) { return c == '\r' || c == '\n' || c == 0; }

  // The first terminator of a text in [q, end), or end: eight bytes at a time while none of them
  // is below 14, as readText goes.
  static const char* findTerminator(const char* q, const char* end) {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHigh = 0x8080808080808080u;
    for (;;) {
      while (end - q >= 8) {
        uint64_t w;
        std::memcpy(&w, q, 8);
        if (((w - 14 * kOnes) & ~w & kHigh) != 0) break;
        q += 8;
      }
      const char* const stop = end - q >= 8 ? q + 8 : end;
      for (; q != stop; ++q) {
        if (isTerminator(static_cast<unsigned char>(*q))) return q;
      }
      if (q == end) return end;
    }
  }

  // `bytes` bytes that are not all in the buffer: refilled, or piece by piece when longer than it.
  [[gnu::noinline]] bool readAcross(char* to, size_t bytes) {
    if (fill(bytes)) {
      std::memcpy(to, p_, bytes);
      p_ += bytes;
      return true;
    }
    for (size_t left = bytes; left > 0;) {
      if (p_ == end_ && !fill(1)) return false;
      const size_t k = std::min(left, static_cast<size_t>(end_ - p_));
      std::memcpy(to, p_, k);
      to += k;
      p_ += k;
      left -= k;
    }
    return true;
  }

  // Makes at least `want` bytes available at p_: a mapped file's window reaches further; else the
  // unread end of the chunk at hand goes right before the next chunk. False when the file ends
  // before, or when `want` exceeds the room before a chunk (the caller then takes the bytes piece
  // by piece).
  bool fill(size_t want) {
    if (map_ != nullptr) return extend(want);
    if (file_ == nullptr) return false;
    while (static_cast<size_t>(end_ - p_) < want) {
      const size_t left = static_cast<size_t>(end_ - p_);
      if (want > file_->headroom()) return false;
      const platform::ReadAhead::Chunk chunk = file_->next();
      if (chunk.size == 0) return false;
      char* start = chunk.data - left;
      if (left != 0) std::memmove(start, p_, left);
      p_ = start;
      end_ = chunk.data + chunk.size;
      taken_ += chunk.size;
    }
    return true;
  }

  // The mapped file's next window: the bytes are where they are, nothing is moved. Pages a step
  // behind the reader are given back.
  bool extend(size_t want) {
    const char* const mapEnd = base_ + size_;
    const auto at = static_cast<size_t>(p_ - base_);
    if (at >= releasedTo_ + releaseStep_) releaseTo(at);
    const size_t left = static_cast<size_t>(mapEnd - p_);
    end_ = p_ + std::min(left, std::max({want, window_, static_cast<size_t>(end_ - p_) + window_}));
    taken_ = static_cast<uint64_t>(end_ - base_);
    return left >= want;
  }

  void releaseTo(size_t offset) {
    if (offset <= releasedTo_) return;
    map_->release(releasedTo_, offset);
    releasedTo_ = offset / platform::MappedFile::pageBytes() * platform::MappedFile::pageBytes();
  }

  static constexpr size_t kReleaseStep = size_t{4} << 20;

  platform::ReadAhead* file_ = nullptr;
  const platform::MappedFile* map_ = nullptr;
  const char* base_ = nullptr;  // mapped: the first byte of the file
  size_t window_ = 0;
  size_t releaseStep_ = 0;
  size_t releasedTo_ = 0;  // mapped: the pages below this offset were given back
  const char* p_;
  const char* end_;
  uint64_t size_ = 0;   // in memory: all bytes
  uint64_t taken_ = 0;  // bytes that reached the buffer so far (in memory: all)
};

class Parser {
 public:
  Parser(Input& in, const StateReadOptions& options, GameState& out) : r_(in), options_(options), out_(out) {}

  // Large tables of a mapped file, those of at least tableFromBytes, are read on `side` while this
  // thread reads on. The side thread's work refers to this parser: the caller waits for it to end
  // (and so must have made it after the parser) before the parser goes and the world is used.
  void readBeside(platform::SideThread& side, const platform::MappedFile& map, size_t tableFromBytes) {
    if (!r_.mapped()) return;
    side_ = &side;
    map_ = &map;
    sideTableFromBytes_ = tableFromBytes;
  }

  StateReadResult run() {
    int32_t round = 0;
    // Not even a round number: this is no state file.
    if (!r_.readInt32(round)) return StateReadResult::Broken;
    out_.round = round;
    if (options_.expectedRound && *options_.expectedRound != round) return StateReadResult::WrongRound;
    if (options_.variant == StateVariant::Player) {
      std::string name;  // a file that ends right after the round has no name
      if (!r_.atEnd() && !readText(name)) return StateReadResult::Broken;
      if (options_.expectedPlayer && *options_.expectedPlayer != name) return StateReadResult::WrongPlayer;
      out_.playerName = std::move(name);
    }
    loadLogoNames();
    for (int k = static_cast<int>(Section::Players); k <= kStateSectionCount; ++k) {
      const auto section = static_cast<Section>(k);
      if (!sectionInVariant(section, options_.variant)) continue;
      if (r_.atEnd()) {
        fillMissingFrom(section);
        return StateReadResult::Loaded;
      }
      if (!readSection(section)) return StateReadResult::Broken;
    }
    return StateReadResult::Loaded;
  }

 private:
  using Section = StateSection;

  bool readSection(Section section) {
    GameState& s = out_;
    switch (section) {
      case Section::Players: return readList(s.players, kPlayerMin, [this](Player& p) { return readPlayer(p); });
      case Section::Companies: return readList(s.companies, kCompanyMin, [this](Company& c) { return readCompany(c); });
      case Section::Banks: return readList(s.banks, kBankMin, [this](Bank& b) { return readBank(b); });
      case Section::Notices:
        return readTextList(s.notices, 4, 0, [](Input& in, Notice& n) { return readValues(in, n.values) && in.readText(n.text); });
      case Section::BankruptcyCases: return readBlocks(s.bankruptcyCases);
      case Section::ProfitLossLines:
        return readTextList(s.profitLossLines, 4, 0,
                            [](Input& in, ProfitLossLine& l) { return readValues(in, l.values) && in.readText(l.label); });
      case Section::CeoVotes: return readBlocks(s.ceoVotes);
      case Section::ReservedListA: return readBlocks(s.reservedListA);
      case Section::ValueA: return r_.readInt32(s.valueA);
      case Section::Forests: return readForests();
      case Section::ValueB: return r_.readInt32(s.valueB);
      case Section::Workers: return readWorkers();
      case Section::JobOffers: return readBlocks(s.jobOffers);
      case Section::Employments: return readBlocks(s.employments, &s.ownerColumns.employments);
      case Section::Machines: return readBlocks(s.machines, &s.ownerColumns.machines);
      case Section::ValueCAndPairD: return r_.readInt32(s.valueC) && readValues(s.pairD);
      case Section::Computers: return readBlocks(s.computers, &s.ownerColumns.computers);
      case Section::TableE: {
        // The count in front of table E does not change its size: seven values always follow.
        int32_t ignoredCount = 0;
        return r_.readInt32(ignoredCount) && readValues(s.tableE);
      }
      case Section::Economy: return readList(s.economy, kEconomyMin, [this](EconomyRecord& e) { return readEconomy(e); });
      case Section::ReservedNamedList: return readNamed(s.reservedNamedList);
      case Section::Trades: return readBlocks(s.trades, &s.ownerColumns.trades);
      case Section::GoodsMarket: return readBlocks(s.goodsMarket);
      case Section::MarketOffers: return readBlocks(s.marketOffers);
      case Section::LoggingRights: return readBlocks(s.loggingRights, &s.ownerColumns.loggingRights);
      case Section::Stocks: return readNamed(s.stocks);
      case Section::CreditOffers: return readNamed(s.creditOffers);
      case Section::Bonds: return readNamed(s.bonds);
      case Section::Loans: return readNamed(s.loans, &s.ownerColumns.loans);
      case Section::Funds: return readNamed(s.funds);
      case Section::SavingsAccounts: return readBlocks(s.savingsAccounts, &s.ownerColumns.savingsAccounts);
      case Section::BlockEntries: return readBlocks(s.blockEntries);
      case Section::CurrentAccounts: return readBlocks(s.currentAccounts);
      case Section::LevyDebts:
        return readTextList(s.levyDebts, 0, 11,
                            [](Input& in, LevyDebt& d) { return in.readText(d.label) && readValues(in, d.values); });
      case Section::ValueF: return r_.readInt32(s.valueF);
      case Section::LawInitiatives:
        return readTextList(s.lawInitiatives, 0, 8,
                            [](Input& in, LawInitiative& l) { return in.readText(l.title) && readValues(in, l.values); });
      case Section::Laws: {
        for (int law = 1; law <= kLawCount; ++law) {
          if (!readValues(s.laws.entries[static_cast<size_t>(law)])) return false;
        }
        return true;
      }
      case Section::ShareOrders: return readBlocks(s.shareOrders);
      case Section::FundOrders: return readBlocks(s.fundOrders);
      case Section::National: return readValues(s.national);
      case Section::DebtCollections:
        return readList(s.debtCollections, kDebtCollectionMin, [this](DebtCollection& d) {
          return readText(d.name) && readValues(d.values) && readArrays(d.items);
        });
      case Section::Round:
      case Section::PlayerName: break;  // read before the sections
    }
    return false;
  }

  // An older file ends before `first`: the sections it lacks read as empty lists and zero values,
  // as if every count and number in them were 0.
  void fillMissingFrom(Section first) {
    if (first <= Section::Forests) {
      out_.forests.assign(1, Forest{});  // N = 0: forest number 0 only
      out_.ownerColumns.forests.codes.assign(1, ownerCode(0, 0));
    }
    if (first <= Section::Workers) out_.workers.assign(1, Worker{});
    if (first <= Section::Laws) out_.laws = LawTable{};
  }

  bool readText(std::string& out) { return r_.readText(out); }

  template <size_t N>
  bool readValues(std::array<int32_t, N>& values) {
    return r_.readBlock(values.data(), N);
  }
  template <size_t N>
  static bool readValues(Input& in, std::array<int32_t, N>& values) {
    return in.readBlock(values.data(), N);
  }

  // A count of elements of at least minElementBytes each; a count below 1 means none. False when
  // the elements could not fit into the bytes left.
  bool readCount(size_t minElementBytes, size_t& n) {
    int32_t count = 0;
    if (!r_.readInt32(count)) return false;
    n = count < 1 ? 0 : static_cast<size_t>(count);
    return n <= r_.remaining() / minElementBytes;
  }

  // count, then `count` elements, each filled in place by readOne.
  template <typename T, typename ReadOne>
  bool readList(std::vector<T>& list, size_t minElementBytes, ReadOne&& readOne) {
    list.clear();
    size_t n = 0;
    if (!readCount(minElementBytes, n)) return false;
    platform::reserveLarge(list, n);
    for (size_t k = 0; k < n; ++k) {
      if (!readOne(list.emplace_back())) return false;
    }
    return true;
  }

  // Lists whose elements are one block of values, and the list's owner column if it has one.
  template <typename T>
  bool readBlocks(std::vector<T>& list, OwnerColumn* column = nullptr) {
    list.clear();
    if (column != nullptr) column->codes.clear();
    size_t n = 0;
    if (!readCount(sizeof(T::values), n)) return false;
    return fillBlocks(list, n, column);
  }

  // n elements of one block each, whose bytes readCount found to be there: on the side thread
  // when the table is large, else here.
  template <typename T>
  bool fillBlocks(std::vector<T>& list, size_t n, OwnerColumn* column = nullptr) {
    const size_t bytes = n * sizeof(T::values);
    if (!sideWanted(bytes)) {
      platform::reserveLarge(list, n);
      return appendBlocks(r_, list, n, startColumn<T>(column, n));
    }
    const size_t from = r_.offset();
    const char* const start = r_.take(bytes);
    sideBacklog_.fetch_add(bytes, std::memory_order_relaxed);
    side_->post([&list, n, column, start, from, map = map_, &backlog = sideBacklog_] {
      platform::reserveLarge(list, n);
      OwnerColumn* const codes = startColumn<T>(column, n);
      // A piece at a time, each piece's pages given back once read.
      constexpr size_t kPiece = std::max<size_t>(1, kSidePieceBytes / sizeof(T::values));
      for (size_t done = 0; done < n;) {
        const size_t count = std::min(kPiece, n - done);
        const size_t at = done * sizeof(T::values);
        Input piece(std::string_view(start + at, count * sizeof(T::values)));
        appendBlocks(piece, list, count, codes);
        map->releaseAround(from + at, from + at + count * sizeof(T::values));
        backlog.fetch_sub(count * sizeof(T::values), std::memory_order_relaxed);
        done += count;
      }
    });
    return true;
  }

  // Whether a table of about `bytes` bytes goes to the side thread: it gets one while it has
  // little else left to do; otherwise this thread reads it, so that neither waits long for the
  // other at the end.
  [[nodiscard]] bool sideWanted(size_t bytes) const {
    return side_ != nullptr && bytes >= sideTableFromBytes_ &&
           sideBacklog_.load(std::memory_order_relaxed) <= kSideBacklogBytes;
  }

  // count, then `count` records of `before` values, a text and `after` values each, read by
  // readOne(Input&, T&) into list, which is emptied first.
  template <typename T, typename ReadOne>
  bool readTextList(std::vector<T>& list, size_t before, size_t after, ReadOne readOne) {
    list.clear();
    size_t n = 0;
    if (!readCount((before + after) * kInt + kText, n)) return false;
    return appendTextRecords(list, n, before, after, readOne);
  }

  // n such records appended to list. A large table goes to the side thread (its end is found
  // first, without reading it), which reads it a piece at a time; when the bytes end before the
  // n-th record, this thread reads up to there and fails as reading fails.
  template <typename T, typename ReadOne>
  bool appendTextRecords(std::vector<T>& list, size_t n, size_t before, size_t after, ReadOne readOne) {
    std::vector<Input::Piece> pieces;
    size_t total = 0;
    if (sideWanted(n * ((before + after) * kInt + kText)) &&
        r_.measureRecords(n, before, after, kSidePieceBytes, pieces, total)) {
      const size_t from = r_.offset();
      const char* const start = r_.take(total);
      sideBacklog_.fetch_add(total, std::memory_order_relaxed);
      side_->post([&list, n, start, from, total, pieces = std::move(pieces), readOne, map = map_,
                   &backlog = sideBacklog_] {
        platform::reserveLarge(list, list.size() + n);
        for (size_t i = 0; i < pieces.size(); ++i) {
          const size_t at = pieces[i].offset;
          const size_t to = i + 1 < pieces.size() ? pieces[i + 1].offset : total;
          Input piece(std::string_view(start + at, to - at));
          for (size_t k = 0; k < pieces[i].count; ++k) readOne(piece, list.emplace_back());
          map->releaseAround(from + at, from + to);
          backlog.fetch_sub(to - at, std::memory_order_relaxed);
        }
      });
      return true;
    }
    platform::reserveLarge(list, list.size() + n);
    for (size_t k = 0; k < n; ++k) {
      if (!readOne(r_, list.emplace_back())) return false;
    }
    return true;
  }

  // n elements that are one block of values each. An element is built from its bytes and then
  // appended, so the list's fresh memory is written once instead of being zeroed and overwritten.
  // The owner codes of a list with a column (when given) are taken a run of records at a time, from
  // records that are still in the nearest cache, and leave the loop that reads them as it was.
  template <typename T>
  static bool appendBlocks(Input& in, std::vector<T>& list, size_t n, OwnerColumn* column) {
    if constexpr (HasOwnerCodes<T>) {
      if (column != nullptr) {
        constexpr size_t kRun = 64;
        std::vector<uint32_t>& codes = column->codes;
        for (size_t done = 0; done < n; done += kRun) {
          const size_t from = list.size();
          if (!appendBlocks(in, list, std::min(kRun, n - done))) return false;
          for (size_t k = from; k < list.size(); ++k) appendOwnerCodes(codes, list[k]);
        }
        return true;
      }
    }
    return appendBlocks(in, list, n);
  }
  template <typename T>
  static bool appendBlocks(Input& in, std::vector<T>& list, size_t n) {
    static_assert(std::is_trivially_copyable_v<T>);
    for (size_t k = 0; k < n; ++k) {
      T e;
      if (!in.readBlock(e.values.data(), e.values.size())) return false;
      list.push_back(e);
    }
    return true;
  }

  // Lists whose elements are a name text and one block of values, and the list's owner column if
  // it has one.
  template <typename T>
  bool readNamed(std::vector<T>& list) {
    constexpr size_t n = std::tuple_size_v<decltype(T::values)>;
    return readTextList(list, 0, n, [](Input& in, T& e) { return in.readText(e.name) && readValues(in, e.values); });
  }
  template <typename T>
  bool readNamed(std::vector<T>& list, OwnerColumn* column) {
    constexpr size_t n = std::tuple_size_v<decltype(T::values)>;
    column->codes.clear();
    return readTextList(list, 0, n, [column](Input& in, T& e) {
      if (!in.readText(e.name) || !readValues(in, e.values)) return false;
      appendOwnerCodes(column->codes, e);
      return true;
    });
  }

  template <size_t N>
  bool readArrays(std::vector<std::array<int32_t, N>>& list) {
    return readList(list, N * kInt, [this](std::array<int32_t, N>& a) { return readValues(a); });
  }

  // Keyed table: count, then per entry the key text and N values.
  template <size_t N>
  bool readKeyed(std::vector<KeyedEntry<N>>& table) {
    return readList(table, kText + N * kInt, [this](KeyedEntry<N>& e) { return readText(e.key) && readValues(e.values); });
  }

  bool readPlayer(Player& p) {
    if (!readText(p.name) || !readValues(p.values)) return false;
    p.logo = logo(0, p.id());
    return readKeyed(p.shareHoldings) && readKeyed(p.fundHoldings);
  }

  bool readCompany(Company& c) {
    // The file's blocks are 10, 10, 40, 9, 9, 9 values; the company keeps 10, 9, 36, 9, 9, 9.
    std::array<int32_t, kCompanyBlockValues> blocks{};
    if (!readText(c.name) || !readValues(c.values) || !readValues(blocks)) return false;
    auto from = blocks.begin();
    auto take = [&from](auto& array, size_t fileCount) {
      std::copy_n(from, array.size(), array.begin());
      from += static_cast<std::ptrdiff_t>(fileCount);
    };
    take(c.arrayA, 10);
    take(c.arrayB, 10);
    take(c.arrayC, 40);
    take(c.arrayD, 9);
    take(c.arrayE, 9);
    take(c.arrayF, 9);
    c.logo = logo(1, c.id());
    return readKeyed(c.shareHoldings) && readKeyed(c.fundHoldings);
  }

  bool readBank(Bank& b) {
    if (!readText(b.name) || !readValues(b.values)) return false;
    b.logo = logo(2, b.id());
    return readKeyed(b.shareHoldings) && readKeyed(b.fundHoldings);
  }

  bool readForests() {
    auto& forests = out_.forests;
    forests.clear();
    out_.ownerColumns.forests.codes.clear();
    int32_t highest = 0;
    if (!r_.readInt32(highest)) return false;
    // N is the highest forest number; the table holds numbers 0..N. A negative N holds none.
    if (highest < 0) return true;
    const size_t n = static_cast<size_t>(highest) + 1;
    if (n > r_.remaining() / sizeof(Forest::values)) return false;
    return fillBlocks(forests, n, &out_.ownerColumns.forests);
  }

  bool readWorkers() {
    auto& workers = out_.workers;
    workers.assign(1, Worker{});  // entry 0 stays empty
    size_t n = 0;
    if (!readCount(kWorkerMin, n)) return false;
    return appendTextRecords(workers, n, 0, std::tuple_size_v<decltype(Worker::values)>,
                             [](Input& in, Worker& w) { return in.readText(w.name) && readValues(in, w.values); });
  }

  bool readEconomy(EconomyRecord& e) {
    return readValues(e.head) && readValues(e.taxes) && readValues(e.marketsA) && readValues(e.marketsB) &&
           readValues(e.totals) && readValues(e.block11) && readValues(e.block9a) && readValues(e.block9b) &&
           r_.readInt32(e.single) && readValues(e.ageClassesA) && readValues(e.ageClassesB) &&
           readValues(e.block10) && readRows(e.rows) && readKeyed(e.table15) && readKeyed(e.table14) &&
           readKeyed(e.table10a) && readKeyed(e.table10b) && readKeyed(e.table10c);
  }

  template <size_t Rows, size_t N>
  bool readRows(std::array<std::array<int32_t, N>, Rows>& rows) {
    for (auto& row : rows) {
      if (!readValues(row)) return false;
    }
    return true;
  }

  // The logo folder is listed once, so that a world of many participants without logos does not
  // try to open one missing file per participant.
  void loadLogoNames() {
    if (options_.logoDir.empty()) return;
    logoNames_ = platform::listEntries(options_.logoDir, "*.png");
  }

  Logo logo(int32_t kind, int32_t id) const {
    if (logoNames_.empty()) return nullptr;
    const std::string name = logoFileName(kind, id);
    if (!std::binary_search(logoNames_.begin(), logoNames_.end(), name)) return nullptr;
    return platform::loadPng(options_.logoDir / name);
  }

  // The side thread is given no more while it has more than this to do.
  static constexpr size_t kSideBacklogBytes = size_t{8} << 20;
  // The side thread gives pages back after each piece of about this size.
  static constexpr size_t kSidePieceBytes = size_t{4} << 20;

  Input& r_;
  const StateReadOptions& options_;
  GameState& out_;
  platform::SideThread* side_ = nullptr;
  const platform::MappedFile* map_ = nullptr;
  size_t sideTableFromBytes_ = 0;        // smaller tables are not worth a hand-over
  std::atomic<size_t> sideBacklog_{0};  // bytes handed to the side thread and not read yet
  std::vector<std::string> logoNames_;  // sorted
};

}  // namespace

StateReadResult readState(std::string_view bytes, const StateReadOptions& options, GameState& out) {
  Input in(bytes);
  return Parser(in, options, out).run();
}

std::optional<StateReadResult> readStateFile(const std::filesystem::path& file,
                                             const StateReadOptions& options, GameState& out,
                                             const StateFileReading& how) {
  const size_t piece = std::max<size_t>(how.pieceBytes, 1);
  if (how.mapped) {
    platform::MappedFile map;
    if (map.open(file)) {
      Input in(map, piece);
      Parser parser(in, options, out);
      std::optional<platform::SideThread> side;  // ends before the parser
      if (map.bytes().size() >= how.sideThreadFromBytes) {
        side.emplace();
        parser.readBeside(*side, map, how.sideTableFromBytes);
      }
      StateReadResult result = parser.run();
      if (side) side->finish();
      // What was read past a cut was zeros, not the file.
      if (map.cut()) result = StateReadResult::Broken;
      return result;
    }
  }
  platform::FileReader reader;
  if (!reader.open(file)) return std::nullopt;
  // A file of a few chunks is parsed before a second thread would have started, and chunks of a
  // few bytes (as tests read) would cost a hand-over each.
  platform::ReadAhead ahead(reader, piece, piece, piece >= 4096 && reader.size() >= 4 * uint64_t{piece});
  Input in(ahead);
  return Parser(in, options, out).run();
}

std::optional<StateReadResult> readStateFile(const std::filesystem::path& file,
                                             const StateReadOptions& options, GameState& out,
                                             size_t bufferBytes) {
  StateFileReading how;
  how.pieceBytes = bufferBytes;
  return readStateFile(file, options, out, how);
}

std::string logoFileName(int32_t kind, int32_t id) {
  return std::to_string(kind) + "-" + std::to_string(id) + ".png";
}

std::string stateFileName(int32_t round) { return std::to_string(round) + ".ovrgam"; }

bool loadStateFile(const std::filesystem::path& file, const StateReadOptions& options, GameState& state,
                   platform::Ui& ui) {
  GameState fresh;
  const std::optional<StateReadResult> result = readStateFile(file, options, fresh);
  if (!result) return true;
  switch (*result) {
    case StateReadResult::Loaded: break;
    case StateReadResult::WrongRound:
      ui.message("Fehler", "Dieser Spielstand ist nicht für die Runde " +
                               std::to_string(options.expectedRound.value_or(0)) + " gemacht.");
      return false;
    case StateReadResult::WrongPlayer:
      ui.message("Fehler",
                 "Dieser Spielstand ist nicht für den Spieler " + options.expectedPlayer.value_or("") + " gemacht.");
      return false;
    case StateReadResult::Broken:
      ui.message("Fehler", "Der Spielstand " + file.string() + " ist beschädigt und konnte nicht gelesen werden.");
      return false;
  }
  if (options.variant == StateVariant::Player) {
    // The order books are only in the full variant; a player's file leaves them as they were.
    fresh.shareOrders = std::move(state.shareOrders);
    fresh.fundOrders = std::move(state.fundOrders);
  }
  std::swap(state, fresh);
  return true;
}

bool loadState(const std::filesystem::path& base, std::string_view gameName, int32_t round,
               std::string_view playerName, GameState& state, platform::Ui& ui) {
  if (!store::isSafeName(gameName)) return true;
  const std::filesystem::path game = store::gameDir(base, gameName);
  StateReadOptions options;
  options.variant = playerName.empty() ? StateVariant::Full : StateVariant::Player;
  options.expectedRound = round;
  if (!playerName.empty()) options.expectedPlayer = std::string(playerName);
  options.logoDir = game / std::string(store::kLogosDir);
  return loadStateFile(game / std::string(store::kStateDir) / stateFileName(round), options, state, ui);
}

}  // namespace ovrel::state
