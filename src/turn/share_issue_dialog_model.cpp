/*
 * Finds the stock of the issuer (kind 1 for a company, kind 2 for a bank), counts its unsold new
 * shares and presets the price from the stock. refusal() checks the count before the price. commit
 * adds one "Fi;NA" with the issuer, count and price. The model keeps a reference to the index.
 */
#include "turn/share_issue_dialog_model.hpp"

#include <algorithm>

#include "state/formatting.hpp"

namespace ovrel::turn {

namespace {

// Other kinds, or an issuer that is not found, give 0, which the constructor treats as "no stock".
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
  // With no stock, stock_ stays null and the price keeps its default.
  stock_ = stockId != 0 ? index_.stock(stockId) : nullptr;
  if (stock_ != nullptr) {
    unsold_ = unsoldNewShares(index_.state(), stockId);
    // The preset is the stock's own price; shown as it is, so that a price the box cannot take is
    // refused rather than changed behind the player's back.
    price_.setValue(issuePrice(*stock_));
  }
}

std::string ShareIssueDialogModel::title() const {
  return "Aktien Emission für " + ownerName(index_, issuer_);
}

std::string ShareIssueDialogModel::openStatus() const {
  return "Neue Aktien für " + index_.participantName(issuer_.id, issuer_.kind) + " ausgeben";
}

void ShareIssueDialogModel::setPriceText(std::string_view text) {
  // While priceEnabled() is false, typed text is dropped.
  if (priceEnabled()) price_.setText(text);
}

std::optional<DialogMessage> ShareIssueDialogModel::refusal() const {
  // A count refusal wins over a price refusal.
  if (count_.refusal()) return count_.refusal();
  return price_.refusal();
}

// For example, 100 shares at 25 give "2'500".
std::string ShareIssueDialogModel::totalText() const { return state::MoneyText(count() * price()); }

std::string ShareIssueDialogModel::shareText() const {
  const int64_t total = stock_ != nullptr ? stock_->totalShares() : 0;
  // For example, 50 new shares against 1000 give 5. Integer division gives 0 for 5 against 1000.
  // With no stock the number is left out, so the text starts with "%".
  const std::string percent = total > 0 ? state::MoneyText(count() * 100 / total) : "";
  return percent + "% der bisherigen Aktienmenge";
}

std::vector<Command> ShareIssueDialogModel::commit(Turn& turn, platform::DateValue now) {
  if (refusal()) return {};
  const std::string line = "Fi;NA;" + std::to_string(issuer_.id) + ";" + std::to_string(issuer_.kind) + ";" +
                           std::to_string(count()) + ";" + std::to_string(price());
  // Only an added command is returned; otherwise the result is empty.
  if (AddCommand(turn, issuer_.id, issuer_.kind, line, now) != AddResult::Added) return {};
  return {turn.commands.back()};
}

}  // namespace ovrel::turn
