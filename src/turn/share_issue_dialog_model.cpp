#include "turn/share_issue_dialog_model.hpp"

#include <algorithm>

#include "state/formatting.hpp"

namespace ovrel::turn {

namespace {

int32_t stockIdOf(const StateIndex& index, state::OwnerRef who) {
  if (who.kind == 1) {
    if (const auto* c = index.company(who.id)) return c->stockId();
  } else if (who.kind == 2) {
    if (const auto* b = index.bank(who.id)) return b->stockId();
  }
  return 0;
}

}  // namespace

ShareIssueDialogModel::ShareIssueDialogModel(const StateIndex& index, state::OwnerRef issuer)
    : index_(index), issuer_(issuer) {
  const int32_t stockId = stockIdOf(index_, issuer_);
  stock_ = stockId != 0 ? index_.stock(stockId) : nullptr;
  if (stock_ != nullptr) {
    unsold_ = unsoldNewShares(index_.state(), stockId);
    price_ = std::clamp<int64_t>(issuePrice(*stock_), kPriceMin, kPriceMax);
  }
}

std::string ShareIssueDialogModel::title() const {
  return "Aktien Emission für " + ownerName(index_, issuer_);
}

std::string ShareIssueDialogModel::openStatus() const {
  return "Neue Aktien für " + index_.participantName(issuer_.id, issuer_.kind) + " ausgeben";
}

void ShareIssueDialogModel::setCount(int64_t count) { count_ = std::clamp(count, kCountMin, kCountMax); }

void ShareIssueDialogModel::setPrice(int64_t price) {
  if (priceEnabled()) price_ = std::clamp(price, kPriceMin, kPriceMax);
}

std::string ShareIssueDialogModel::totalText() const { return state::MoneyText(count_ * price_); }

std::string ShareIssueDialogModel::shareText() const {
  const int64_t total = stock_ != nullptr ? stock_->totalShares() : 0;
  const std::string percent = total > 0 ? state::MoneyText(count_ * 100 / total) : "";
  return percent + "% der bisherigen Aktienmenge";
}

std::vector<Command> ShareIssueDialogModel::commit(Turn& turn, platform::DateValue now) {
  const std::string line = "Fi;NA;" + std::to_string(issuer_.id) + ";" + std::to_string(issuer_.kind) + ";" +
                           std::to_string(count_) + ";" + std::to_string(price_);
  if (AddCommand(turn, issuer_.id, issuer_.kind, line, now) != AddResult::Added) return {};
  return {turn.commands.back()};
}

}  // namespace ovrel::turn
