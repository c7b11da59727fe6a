#include "views/view.hpp"

namespace ovrel::views {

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
