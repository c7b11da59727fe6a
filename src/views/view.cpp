#include "views/view.hpp"

#include <cstring>
#include <ostream>

namespace ovrel::views {

namespace {

size_t lengthBytes(size_t length) {
  size_t n = 1;
  while (length >= 0x80) {
    length >>= 7;
    ++n;
  }
  return n;
}

// Writes a cell's length and bytes at `at`; returns the end.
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

template <typename Cells>
void packInto(std::string& packed, uint32_t& count, const Cells& cells) {
  size_t total = 0;
  for (const auto& c : cells) {
    const size_t n = std::string_view(c).size();
    total += lengthBytes(n) + n;
  }
  // One allocation for the whole row (none for a short one).
  packed.resize(total);
  char* at = packed.data();
  for (const auto& c : cells) at = putCell(at, std::string_view(c));
  count = static_cast<uint32_t>(cells.size());
}

}  // namespace

RowCells::RowCells(std::initializer_list<std::string_view> cells) { packInto(packed_, count_, cells); }

RowCells::RowCells(const std::vector<std::string>& cells) { packInto(packed_, count_, cells); }

RowCells& RowCells::operator=(std::initializer_list<std::string_view> cells) {
  // Packed apart first: a cell may be a view into this row's own bytes.
  std::string packed;
  packInto(packed, count_, cells);
  packed_ = std::move(packed);
  return *this;
}

std::string_view RowCells::operator[](size_t i) const {
  if (i >= count_) return {};
  const auto* p = reinterpret_cast<const unsigned char*>(packed_.data());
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

void RowCells::push_back(std::string_view cell) {
  const size_t at = packed_.size();
  packed_.resize(at + lengthBytes(cell.size()) + cell.size());
  putCell(packed_.data() + at, cell);
  ++count_;
}

std::vector<std::string> RowCells::toVector() const {
  std::vector<std::string> out;
  out.reserve(count_);
  for (size_t i = 0; i < count_; ++i) out.emplace_back((*this)[i]);
  return out;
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

std::string goodsIcon(int goodsNumber) { return "goods-" + std::to_string(goodsNumber); }
std::string machineIcon(int32_t machineKind) { return "machine-" + std::to_string(machineKind); }
std::string itemKindIcon(int32_t itemKind) { return "itemkind-" + std::to_string(itemKind); }

std::string logoIcon(int32_t kind, int32_t id) {
  switch (kind) {
    case 0: return "logo:player-" + std::to_string(id);
    case 1: return "logo:company-" + std::to_string(id);
    case 2: return "logo:bank-" + std::to_string(id);
    default: return "";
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
