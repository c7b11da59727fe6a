#pragma once
// What the game window shows, without any widget: every list is a vector of rows, and the views
// that also set captions or key figures return those texts beside their rows. The window, the
// command-line tool and the tests all read the same rows.
//
// Builders read the GameState through a ViewContext and never change it. Lookups by id go through
// the turn::StateIndex so that lists over worlds of 10^5 records stay linear.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/saturating.hpp"
#include "state/game_state.hpp"
#include "turn/command.hpp"
#include "turn/state_index.hpp"

namespace ovrel::views {

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Current accounts in debit.
inline constexpr Rgb kBlue{0, 0, 255};
// A gain and a loss in the list of changes since the previous round. Darker than pure green and
// red, so that the text stays readable on a white list.
inline constexpr Rgb kGreen{0, 128, 0};
inline constexpr Rgb kRed{192, 0, 0};
// Goods a machine already takes or makes, in the machine information window.
inline constexpr Rgb kGrey{0xC0, 0xC0, 0xC0};

// The cells of a row. Lists of 10^5 rows are built whole, so the cells live in one block of memory
// (a row costs one allocation, not one per cell); they read like a vector of strings. The rows of
// a long list can share larger blocks instead (see InBlocks). A row's bytes never change once
// packed, so a copy of a row in a shared block shares them too.
class RowCells {
 public:
  // A cell keeps at most this many bytes of its text (16 MiB); the rest is cut.
  static constexpr size_t kMaxCellBytes = size_t{1} << 24;

  // While one lives on a thread (and was made for a list of at least kFromRows rows), the rows
  // packed on that thread put their bytes one after the other into shared blocks of 2 MB on large
  // pages, instead of taking an allocation each. A block is given back when the last row in it
  // (or copied from one in it) is gone, on whatever thread. Scopes nest, the innermost active one
  // counts; one made for fewer rows changes nothing.
  class InBlocks {
   public:
    static constexpr size_t kFromRows = 8192;
    explicit InBlocks(size_t rows);
    ~InBlocks();
    InBlocks(const InBlocks&) = delete;
    InBlocks& operator=(const InBlocks&) = delete;
    // The blocks held in the whole program (by rows or a scope): for tests.
    static size_t blocksInUse();

   private:
    friend class RowCells;
    // Room for `bytes` in the block being filled, counted as one more row of it; nullptr when the
    // row does not fit a block or no block is to be had (the row then takes its own allocation).
    char* take(size_t bytes);

    bool active_ = false;
    InBlocks* outer_ = nullptr;
    char* block_ = nullptr;  // the block being filled; the scope holds one count of it
    char* at_ = nullptr;
    char* end_ = nullptr;
  };

  RowCells() = default;
  RowCells(std::initializer_list<std::string_view> cells);
  RowCells(const std::vector<std::string>& cells);  // NOLINT: rows are built from vectors of cells
  RowCells(const RowCells& other);
  // A row moved from is left empty.
  RowCells(RowCells&& other) noexcept
      : bytes_(std::exchange(other.bytes_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        count_(std::exchange(other.count_, 0)) {}
  RowCells& operator=(const RowCells& other);
  RowCells& operator=(RowCells&& other) noexcept {
    if (this != &other) {
      release();
      bytes_ = std::exchange(other.bytes_, nullptr);
      size_ = std::exchange(other.size_, 0);
      count_ = std::exchange(other.count_, 0);
    }
    return *this;
  }
  ~RowCells() { release(); }
  // Packs the cells in place (no temporary row to move).
  RowCells& operator=(std::initializer_list<std::string_view> cells);

  [[nodiscard]] size_t size() const { return count_ & kCountMask; }
  [[nodiscard]] bool empty() const { return size() == 0; }
  // Cell i (0-based); "" past the end.
  [[nodiscard]] std::string_view operator[](size_t i) const;
  void push_back(std::string_view cell);
  void emplace_back(std::string_view cell = {}) { push_back(cell); }

  [[nodiscard]] std::vector<std::string> toVector() const;
  operator std::vector<std::string>() const { return toVector(); }  // NOLINT: reads as the vector it stands for

  friend bool operator==(const RowCells& a, const RowCells& b);
  friend bool operator==(const RowCells& a, const std::vector<std::string>& b);
  // For test failure messages.
  friend void PrintTo(const RowCells& cells, std::ostream* out);

 private:
  // The high bit of count_: the bytes lie in a shared block, not in an allocation of their own.
  static constexpr uint32_t kInBlock = uint32_t{1} << 31;
  static constexpr uint32_t kCountMask = kInBlock - 1;

  [[nodiscard]] std::string_view bytes() const { return {bytes_, size_}; }
  void release() noexcept;
  // Room for `total` bytes: in the thread's block when one is being filled, else allocated; sets
  // the kInBlock bit accordingly. The old bytes are still held.
  char* room(size_t total, uint32_t& flag);
  void adopt(char* bytes, size_t total, size_t count, uint32_t flag);
  // Each cell is stored as its length (7 bits per byte, the high bit set on all but the last byte)
  // followed by its bytes: no byte of a cell needs escaping or scanning, whatever the text holds.
  // A pointer and two counts rather than a string: a row of a long list stays small.
  char* bytes_ = nullptr;
  uint32_t size_ = 0;
  uint32_t count_ = 0;

  template <typename Cells>
  void pack(const Cells& cells);
};

// The icon a row shows in its first column, named for the GUI: "goods-N" (goods number), "machine-K"
// (machine kind), "itemkind-K" (ItemKind), "severity-S" (a finding of the turn check: 0 Fehler, 1
// Hinweis), "logo:player-ID", "logo:company-ID", "logo:bank-ID", or none (""). Kept as a kind and a number, not as text: a long list carries one per row.
class RowIcon {
 public:
  enum class Kind : uint8_t { None, Goods, Machine, ItemKind, PlayerLogo, CompanyLogo, BankLogo, Severity };
  RowIcon() = default;
  RowIcon(Kind kind, int32_t number) : kind_(kind), number_(number) {}

  // The icon of a name as name() gives it; none for any other text.
  static RowIcon fromName(std::string_view name);

  [[nodiscard]] bool empty() const { return kind_ == Kind::None; }
  [[nodiscard]] std::string name() const;

  friend bool operator==(const RowIcon&, const RowIcon&) = default;
  friend bool operator==(const RowIcon& icon, std::string_view name) { return icon.name() == name; }
  friend void PrintTo(const RowIcon& icon, std::ostream* out);

 private:
  Kind kind_ = Kind::None;
  int32_t number_ = 0;
};

struct Row {
  RowCells cells;
  // The item value the command dialogs read (an id, a forest number, a position ...); 0 when the
  // row stands for nothing.
  int64_t id = 0;
  std::optional<Rgb> colour;  // none: the list's own text colour
  bool emphasis = false;      // drawn bold (the subtotals of the profit and loss statement)
  RowIcon icon;

  friend bool operator==(const Row&, const Row&) = default;
};

// The rows of a list. A long list of the game window makes its rows when they are read (see
// ViewContext::rowsWhenRead): it knows at once how many rows it has and each row's id, which is
// what selections and commands use, and makes a row's cells when the list draws it (row()).
// Whatever reads the rows as a whole (indexing, iterating, comparing, converting) has them all
// made first, once for the list and every copy of it; changing the rows gives the list rows of
// its own. Rows built whole behave as the vector they hold.
class Rows {
 public:
  // Makes the cells (colour, icon) of the row that stands for record `at`; the id is set already.
  using MakeRow = std::function<void(uint32_t at, Row& row)>;

  Rows() = default;
  Rows(std::vector<Row> rows) : rows_(std::move(rows)) {}  // NOLINT: rows built whole read as their vector
  Rows(std::initializer_list<Row> rows) : rows_(rows) {}
  // Row i stands for record at[i] and has the id ids[i] (0 for every row when ids is empty). A
  // row read once `alive` has expired (the world it was made from is gone) has its id and no cells.
  static Rows whenRead(std::vector<uint32_t> at, std::vector<int64_t> ids, MakeRow make,
                       std::weak_ptr<const void> alive);

  [[nodiscard]] size_t size() const;
  [[nodiscard]] bool empty() const { return size() == 0; }
  [[nodiscard]] int64_t id(size_t i) const;
  // Row i without making the others: the row itself once the rows are made, else made now into
  // `scratch` (what is returned then).
  [[nodiscard]] const Row& row(size_t i, Row& scratch) const;
  // True while the rows are made when read (and for copies of such rows).
  [[nodiscard]] bool madeWhenRead() const { return later_ != nullptr; }
  // Copies of one list's rows made when read, or equal rows built whole. Rows made when read from
  // two builds of a list are not compared cell by cell: that would make them all.
  [[nodiscard]] bool sameAs(const Rows& other) const;
  // The same number of rows with the same ids in the same order.
  [[nodiscard]] bool sameIds(const Rows& other) const;

  // The whole list.
  [[nodiscard]] const std::vector<Row>& all() const;
  operator const std::vector<Row>&() const { return all(); }  // NOLINT: reads as the vector it stands for
  const Row& operator[](size_t i) const { return all()[i]; }
  [[nodiscard]] auto begin() const { return all().begin(); }
  [[nodiscard]] auto end() const { return all().end(); }
  [[nodiscard]] const Row& front() const { return all().front(); }
  [[nodiscard]] const Row& back() const { return all().back(); }

  // Changing the rows.
  std::vector<Row>& own();
  Row& operator[](size_t i) { return own()[i]; }
  auto begin() { return own().begin(); }
  auto end() { return own().end(); }
  Row& back() { return own().back(); }
  void push_back(Row row) { own().push_back(std::move(row)); }
  template <typename... Args>
  Row& emplace_back(Args&&... args) {
    return own().emplace_back(std::forward<Args>(args)...);
  }
  void reserve(size_t n) { own().reserve(n); }
  void clear() {
    later_.reset();
    rows_.clear();
  }

  friend bool operator==(const Rows& a, const Rows& b) { return a.all() == b.all(); }
  friend bool operator==(const Rows& a, const std::vector<Row>& b) { return a.all() == b; }

 private:
  struct Later;
  std::vector<Row> rows_;
  std::shared_ptr<Later> later_;
};

// A list and the texts its panel shows beside it (captions, key figures), in a fixed order that
// each builder documents.
struct View {
  std::vector<std::string> columns;  // the list's column captions as the window heads them
  Rows rows;
  std::vector<std::string> texts;
};

// A row from a list text in which "\n" separates the columns.
Row rowFromText(std::string_view text, int64_t id = 0);

// Icon names.
RowIcon goodsIcon(int goodsNumber);
RowIcon machineIcon(int32_t machineKind);
RowIcon itemKindIcon(int32_t itemKind);
// The logo of a player (kind 0), company (1) or bank (2); none for other kinds.
RowIcon logoIcon(int32_t kind, int32_t id);

// Who looks at the world and what is being composed.
struct ViewContext {
  const turn::StateIndex& index;
  // The signed-in player (the viewing player); nullptr when the state has none of that name.
  const state::Player* player = nullptr;
  // The turn being composed; nullptr shows the world without pending commands.
  const turn::Turn* turn = nullptr;
  int32_t selectedCompany = 0;  // 0: none
  int32_t selectedBank = 0;     // 0: none
  // Set by a holder that keeps the world, the index and the turn's snapshot for as long as the
  // token it points to lives (the game window's model): lists of at least kRowsWhenReadFrom rows
  // then make their rows when they are read (Rows::whenRead), in every context copied from its
  // own. Unset (the command-line tool), every row is made at once.
  std::weak_ptr<const void> rowsWhenRead;
  static constexpr size_t kRowsWhenReadFrom = RowCells::InBlocks::kFromRows;

  explicit ViewContext(const turn::StateIndex& idx) : index(idx) {}
  [[nodiscard]] const state::GameState& state() const { return index.state(); }
  [[nodiscard]] int32_t playerId() const { return player ? player->id() : 0; }

  // participantCode through the index: the id of a player; controllerId + controllerKind * 65536
  // for a company or bank; 0 for anything else or a missing record.
  [[nodiscard]] int64_t participantCode(int32_t kind, int32_t id) const;
  // True when the viewing player acts for the participant (its code is the player's id).
  [[nodiscard]] bool actsFor(int32_t kind, int32_t id) const;
};

// Fills `rows` with a row for each record position of `at` (ids as Rows::whenRead): made when
// read when the context asks for it and the list is long, else all now (a long list's in shared
// blocks). `make` must not hold references to the builder's locals: it may run after the builder.
void fillRows(const ViewContext& ctx, Rows& rows, std::vector<uint32_t> at, std::vector<int64_t> ids,
              Rows::MakeRow make);

// The share and fund holdings of a player (kind 0), company (1) or bank (2); nullptr for anyone
// else or a missing record.
const std::vector<state::Holding>* shareHoldingsOf(const turn::StateIndex& index, int32_t kind, int32_t id);
const std::vector<state::Holding>* fundHoldingsOf(const turn::StateIndex& index, int32_t kind, int32_t id);

// Products of 32-bit figures in 64 bits, and quotients that give nothing instead of dividing by 0.
inline int64_t times(int64_t a, int64_t b) { return platform::saturatingTimes(a, b); }
inline std::optional<int64_t> quotient(int64_t a, int64_t b) {
  if (b == 0 || (a == INT64_MIN && b == -1)) return std::nullopt;
  return a / b;
}

}  // namespace ovrel::views
