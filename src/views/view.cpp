#include "views/view.hpp"

#include <array>
#include <atomic>
#include <charconv>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "platform/memory.hpp"

namespace ovrel::views {

namespace {

// What a cell keeps of a text: a damaged state file may hold a name of gigabytes, and a row's
// bytes are counted in 32 bits. No list shows more of a cell than this anyway.
std::string_view kept(std::string_view cell) { return cell.substr(0, RowCells::kMaxCellBytes); }

size_t lengthBytes(size_t length) {
  size_t n = 1;
  while (length >= 0x80) {
    length >>= 7;
    ++n;
  }
  return n;
}

// Writes a cell's length and bytes at `at`; returns the end. The cell is kept() already.
char* putCell(char* at, std::string_view cell) {
  size_t length = cell.size();
  while (length >= 0x80) {
    *at++ = static_cast<char>(0x80 | (length & 0x7F));
    length >>= 7;
  }
  *at++ = static_cast<char>(length);
  if (!cell.empty()) std::memcpy(at, cell.data(), cell.size());
  return at + cell.size();
}

// The bytes a row of these cells takes.
template <typename Cells>
size_t packedSize(const Cells& cells) {
  size_t total = 0;
  for (const auto& c : cells) {
    const size_t n = kept(c).size();
    total += lengthBytes(n) + n;
  }
  if (total > std::numeric_limits<uint32_t>::max()) throw std::length_error("row of more than 4 GB");
  return total;
}

// The start of a shared block of row bytes: how many rows (and copies of rows) hold bytes in it,
// and one more while a scope fills it.
struct BlockHead {
  std::atomic<uint64_t> rows{1};
};
constexpr size_t kBlockHeadBytes = 64;  // the rows start on a cache line of their own
static_assert(sizeof(BlockHead) <= kBlockHeadBytes);

BlockHead* headOf(const char* bytes) {
  const auto at = reinterpret_cast<uintptr_t>(bytes);
  return reinterpret_cast<BlockHead*>(at & ~(uintptr_t{platform::kLargeBlockBytes} - 1));
}

std::atomic<size_t> gBlocksInUse{0};

// Blocks given back are kept for the next long list, up to this many: a list rebuilt after each
// change of the turn would otherwise take fresh pages from the kernel each time, and zeroing them
// costs more than the rows that fill them. What is kept stays in the process, as the C library
// keeps freed memory.
constexpr size_t kKeptBlocks = 16;
struct KeptBlocks {
  std::mutex mutex;
  std::vector<void*> blocks;  // room for kKeptBlocks from the start: giving a block back allocates nothing
};
// Never destroyed: a row may be let go while the program ends, after other statics are gone. Made
// with the first block, so that a failure to make it is that block's failure.
KeptBlocks& kept() {
  static auto* blocks = [] {
    auto* k = new KeptBlocks;
    k->blocks.reserve(kKeptBlocks);
    return k;
  }();
  return *blocks;
}

void* newBlock() {
  {
    KeptBlocks& k = kept();
    const std::lock_guard lock(k.mutex);
    if (!k.blocks.empty()) {
      void* block = k.blocks.back();
      k.blocks.pop_back();
      return block;
    }
  }
  return platform::allocateLargeBlock();
}

void dropFromBlock(const char* bytes) noexcept {
  BlockHead* head = headOf(bytes);
  if (head->rows.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  head->~BlockHead();
  gBlocksInUse.fetch_sub(1, std::memory_order_relaxed);
  {
    KeptBlocks& k = kept();
    const std::lock_guard lock(k.mutex);
    if (k.blocks.size() < kKeptBlocks) {
      k.blocks.push_back(head);
      return;
    }
  }
  platform::freeLargeBlock(head);
}

thread_local RowCells::InBlocks* tlBlocks = nullptr;

}  // namespace

RowCells::InBlocks::InBlocks(size_t rows) {
  if (rows < kFromRows) return;
  active_ = true;
  outer_ = tlBlocks;
  tlBlocks = this;
}

RowCells::InBlocks::~InBlocks() {
  if (!active_) return;
  tlBlocks = outer_;
  if (block_ != nullptr) dropFromBlock(block_);
}

size_t RowCells::InBlocks::blocksInUse() { return gBlocksInUse.load(); }

char* RowCells::InBlocks::take(size_t bytes) {
  if (bytes == 0 || bytes > platform::kLargeBlockBytes - kBlockHeadBytes) return nullptr;
  if (static_cast<size_t>(end_ - at_) < bytes) {
    if (block_ != nullptr) dropFromBlock(block_);
    block_ = at_ = end_ = nullptr;
    void* fresh = newBlock();
    if (fresh == nullptr) return nullptr;
    new (fresh) BlockHead;
    gBlocksInUse.fetch_add(1, std::memory_order_relaxed);
    block_ = static_cast<char*>(fresh);
    at_ = block_ + kBlockHeadBytes;
    end_ = block_ + platform::kLargeBlockBytes;
  }
  reinterpret_cast<BlockHead*>(block_)->rows.fetch_add(1, std::memory_order_relaxed);
  char* taken = at_;
  at_ += bytes;
  return taken;
}

void RowCells::release() noexcept {
  if (bytes_ != nullptr) {
    if ((count_ & kInBlock) != 0) {
      dropFromBlock(bytes_);
    } else {
      delete[] bytes_;
    }
  }
  bytes_ = nullptr;
  size_ = 0;
  count_ = 0;
}

char* RowCells::room(size_t total, uint32_t& flag) {
  flag = 0;
  if (total == 0) return nullptr;
  if (tlBlocks != nullptr) {
    if (char* taken = tlBlocks->take(total)) {
      flag = kInBlock;
      return taken;
    }
  }
  return new char[total];
}

void RowCells::adopt(char* bytes, size_t total, size_t count, uint32_t flag) {
  release();
  bytes_ = bytes;
  size_ = static_cast<uint32_t>(total);
  count_ = static_cast<uint32_t>(count) | flag;
}

template <typename Cells>
void RowCells::pack(const Cells& cells) {
  if (cells.size() > kCountMask) throw std::length_error("row of more than 2^31 cells");
  const size_t total = packedSize(cells);
  // Packed apart first: a cell may be a view into this row's own bytes.
  uint32_t flag = 0;
  char* bytes = room(total, flag);
  char* at = bytes;
  for (const auto& c : cells) at = putCell(at, kept(c));
  adopt(bytes, total, cells.size(), flag);
}

RowCells::RowCells(std::initializer_list<std::string_view> cells) { pack(cells); }

RowCells::RowCells(const std::vector<std::string>& cells) { pack(cells); }

RowCells::RowCells(const RowCells& other) : size_(other.size_), count_(other.count_) {
  if (other.bytes_ == nullptr) return;
  if ((other.count_ & kInBlock) != 0) {
    headOf(other.bytes_)->rows.fetch_add(1, std::memory_order_relaxed);
    bytes_ = other.bytes_;
  } else {
    bytes_ = new char[size_];
    std::memcpy(bytes_, other.bytes_, size_);
  }
}

RowCells& RowCells::operator=(const RowCells& other) {
  if (this != &other) *this = RowCells(other);
  return *this;
}

RowCells& RowCells::operator=(std::initializer_list<std::string_view> cells) {
  pack(cells);
  return *this;
}

std::string_view RowCells::operator[](size_t i) const {
  if (i >= size()) return {};
  const auto* p = reinterpret_cast<const unsigned char*>(bytes_);
  for (size_t k = 0;; ++k) {
    size_t length = 0;
    for (int shift = 0;; shift += 7) {
      const unsigned char b = *p++;
      length |= static_cast<size_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) break;
    }
    if (k == i) return {reinterpret_cast<const char*>(p), length};
    p += length;
  }
}

// Rows that grow cell by cell are the short ones of small lists: each cell copies the row once,
// into an allocation of its own (a row growing in a shared block would leave a copy behind there
// with each cell).
void RowCells::push_back(std::string_view text) {
  const std::string_view cell = kept(text);
  const size_t total = size_ + lengthBytes(cell.size()) + cell.size();
  if (total > std::numeric_limits<uint32_t>::max()) throw std::length_error("row of more than 4 GB");
  if (size() >= kCountMask) throw std::length_error("row of more than 2^31 cells");
  auto* bytes = new char[total];
  if (size_ != 0) std::memcpy(bytes, bytes_, size_);
  putCell(bytes + size_, cell);
  adopt(bytes, total, size() + 1, 0);
}

std::vector<std::string> RowCells::toVector() const {
  std::vector<std::string> out;
  out.reserve(size());
  for (size_t i = 0; i < size(); ++i) out.emplace_back((*this)[i]);
  return out;
}

bool operator==(const RowCells& a, const RowCells& b) {
  return a.size() == b.size() && a.bytes() == b.bytes();
}

bool operator==(const RowCells& a, const std::vector<std::string>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < b.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

void PrintTo(const RowCells& cells, std::ostream* out) {
  *out << "{";
  for (size_t i = 0; i < cells.size(); ++i) *out << (i > 0 ? ", \"" : "\"") << cells[i] << "\"";
  *out << "}";
}

// ---- rows made when read

struct Rows::Later {
  std::vector<uint32_t> at;
  std::vector<int64_t> ids;
  MakeRow make;
  std::weak_ptr<const void> alive;
  std::once_flag madeAll;
  std::vector<Row> made;

  void makeRow(size_t i, Row& row) const {
    row.id = ids.empty() ? 0 : ids[i];
    if (!alive.expired()) make(at[i], row);
  }
};

Rows Rows::whenRead(std::vector<uint32_t> at, std::vector<int64_t> ids, MakeRow make, std::weak_ptr<const void> alive) {
  Rows rows;
  rows.later_ = std::make_shared<Later>();
  Later& later = *rows.later_;
  if (!ids.empty()) ids.resize(at.size());
  later.at = std::move(at);
  later.ids = std::move(ids);
  later.make = std::move(make);
  later.alive = std::move(alive);
  return rows;
}

size_t Rows::size() const { return later_ ? later_->at.size() : rows_.size(); }

int64_t Rows::id(size_t i) const {
  if (!later_) return rows_[i].id;
  return later_->ids.empty() ? 0 : later_->ids[i];
}

const std::vector<Row>& Rows::all() const {
  if (!later_) return rows_;
  Later& later = *later_;
  std::call_once(later.madeAll, [&later] {
    std::vector<Row> made;
    platform::reserveLarge(made, later.at.size());
    const RowCells::InBlocks blocks(later.at.size());
    for (size_t i = 0; i < later.at.size(); ++i) later.makeRow(i, made.emplace_back());
    later.made = std::move(made);
  });
  return later.made;
}

const Row& Rows::row(size_t i, Row& scratch) const {
  if (!later_) return rows_[i];
  scratch = Row{};
  later_->makeRow(i, scratch);
  return scratch;
}

std::vector<Row>& Rows::own() {
  if (later_) {
    static_cast<void>(all());  // makes every row, into later_->made
    // The rows made are moved when no copy of the list shares them.
    rows_ = later_.use_count() == 1 ? std::move(later_->made) : later_->made;
    later_.reset();
  }
  return rows_;
}

bool Rows::sameAs(const Rows& other) const {
  if (later_ || other.later_) return later_ == other.later_;
  return rows_ == other.rows_;
}

bool Rows::sameIds(const Rows& other) const {
  if (size() != other.size()) return false;
  for (size_t i = 0; i < size(); ++i) {
    if (id(i) != other.id(i)) return false;
  }
  return true;
}

void fillRows(const ViewContext& ctx, Rows& rows, std::vector<uint32_t> at, std::vector<int64_t> ids,
              Rows::MakeRow make) {
  if (at.size() >= ViewContext::kRowsWhenReadFrom && !ctx.rowsWhenRead.expired()) {
    rows = Rows::whenRead(std::move(at), std::move(ids), std::move(make), ctx.rowsWhenRead);
    return;
  }
  std::vector<Row>& made = rows.own();
  platform::reserveLarge(made, made.size() + at.size());
  const RowCells::InBlocks blocks(at.size());
  for (size_t i = 0; i < at.size(); ++i) {
    Row& row = made.emplace_back();
    row.id = i < ids.size() ? ids[i] : 0;
    make(at[i], row);
  }
}

Row rowFromText(std::string_view text, int64_t id) {
  Row row;
  row.id = id;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      row.cells.emplace_back(text.substr(start));
      break;
    }
    row.cells.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return row;
}

namespace {

// The name of each kind of icon before its number: one table for writing names and reading them.
constexpr std::array<std::pair<std::string_view, RowIcon::Kind>, 7> kIconPrefixes = {{
    {"goods-", RowIcon::Kind::Goods},
    {"machine-", RowIcon::Kind::Machine},
    {"itemkind-", RowIcon::Kind::ItemKind},
    {"severity-", RowIcon::Kind::Severity},
    {"logo:player-", RowIcon::Kind::PlayerLogo},
    {"logo:company-", RowIcon::Kind::CompanyLogo},
    {"logo:bank-", RowIcon::Kind::BankLogo},
}};

}  // namespace

std::string RowIcon::name() const {
  for (const auto& [prefix, kind] : kIconPrefixes) {
    if (kind == kind_) return std::string(prefix) + std::to_string(number_);
  }
  return "";
}

RowIcon RowIcon::fromName(std::string_view name) {
  for (const auto& [prefix, kind] : kIconPrefixes) {
    if (!name.starts_with(prefix)) continue;
    const std::string_view digits = name.substr(prefix.size());
    int32_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return {};
    const RowIcon icon(kind, number);
    // Only the spelling name() gives ("goods-03" would name another file than "goods-3").
    return icon.name() == name ? icon : RowIcon{};
  }
  return {};
}

void PrintTo(const RowIcon& icon, std::ostream* out) { *out << "\"" << icon.name() << "\""; }

RowIcon goodsIcon(int goodsNumber) { return {RowIcon::Kind::Goods, goodsNumber}; }
RowIcon machineIcon(int32_t machineKind) { return {RowIcon::Kind::Machine, machineKind}; }
RowIcon itemKindIcon(int32_t itemKind) { return {RowIcon::Kind::ItemKind, itemKind}; }

RowIcon logoIcon(int32_t kind, int32_t id) {
  switch (kind) {
    case 0:
      return {RowIcon::Kind::PlayerLogo, id};
    case 1:
      return {RowIcon::Kind::CompanyLogo, id};
    case 2:
      return {RowIcon::Kind::BankLogo, id};
    default:
      return {};
  }
}

int64_t ViewContext::participantCode(int32_t kind, int32_t id) const {
  switch (kind) {
    case 0: return id;
    case 1:
      if (const auto* c = index.company(id)) return c->controllerId() + int64_t{c->controllerKind()} * 65536;
      return 0;
    case 2:
      if (const auto* b = index.bank(id)) return b->controllerId() + int64_t{b->controllerKind()} * 65536;
      return 0;
    default: return 0;
  }
}

bool ViewContext::actsFor(int32_t kind, int32_t id) const {
  return player != nullptr && participantCode(kind, id) == player->id();
}

const std::vector<state::Holding>* shareHoldingsOf(const turn::StateIndex& index, int32_t kind, int32_t id) {
  switch (kind) {
    case 0: if (const auto* p = index.player(id)) return &p->shareHoldings; return nullptr;
    case 1: if (const auto* c = index.company(id)) return &c->shareHoldings; return nullptr;
    case 2: if (const auto* b = index.bank(id)) return &b->shareHoldings; return nullptr;
    default: return nullptr;
  }
}

const std::vector<state::Holding>* fundHoldingsOf(const turn::StateIndex& index, int32_t kind, int32_t id) {
  switch (kind) {
    case 0: if (const auto* p = index.player(id)) return &p->fundHoldings; return nullptr;
    case 1: if (const auto* c = index.company(id)) return &c->fundHoldings; return nullptr;
    case 2: if (const auto* b = index.bank(id)) return &b->fundHoldings; return nullptr;
    default: return nullptr;
  }
}

}  // namespace ovrel::views
