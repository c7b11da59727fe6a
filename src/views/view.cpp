#include "views/view.hpp"

#include <cstring>
#include <ostream>

namespace ovrel::views {

namespace {

// Copies a cell into place; a separator byte inside it (never in the game's texts) becomes a blank.
char* putCell(char* at, std::string_view cell, char separator) {
  if (cell.empty()) return at;
  std::memcpy(at, cell.data(), cell.size());
  for (char* p = at; (p = static_cast<char*>(std::memchr(p, separator, static_cast<size_t>(at + cell.size() - p)))) != nullptr;) {
    *p++ = ' ';
  }
  return at + cell.size();
}

template <typename Cells>
void joinInto(std::string& joined, uint32_t& count, const Cells& cells, char separator) {
  size_t length = cells.size() == 0 ? 0 : cells.size() - 1;
  for (const auto& c : cells) length += std::string_view(c).size();
  // One allocation for the whole row (none for a short one), filled without zeroing it first.
  joined.reserve(length);
  bool first = true;
  for (const auto& c : cells) {
    if (!first) joined.push_back(separator);
    first = false;
    const size_t at = joined.size();
    joined.append(std::string_view(c));
    if (std::memchr(joined.data() + at, separator, joined.size() - at) != nullptr) {
      for (size_t k = at; k < joined.size(); ++k) {
        if (joined[k] == separator) joined[k] = ' ';
      }
    }
  }
  count = static_cast<uint32_t>(cells.size());
}

}  // namespace

RowCells::RowCells(std::initializer_list<std::string_view> cells) { joinInto(joined_, count_, cells, kSeparator); }

RowCells::RowCells(const std::vector<std::string>& cells) { joinInto(joined_, count_, cells, kSeparator); }

std::string_view RowCells::operator[](size_t i) const {
  if (i >= count_) return {};
  size_t start = 0;
  for (size_t k = 0; k < i; ++k) start = joined_.find(kSeparator, start) + 1;
  const size_t end = joined_.find(kSeparator, start);
  return std::string_view(joined_).substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void RowCells::push_back(std::string_view cell) {
  const size_t at = joined_.size() + (count_ > 0 ? 1 : 0);
  joined_.resize(at + cell.size());
  if (count_ > 0) joined_[at - 1] = kSeparator;
  putCell(joined_.data() + at, cell, kSeparator);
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
