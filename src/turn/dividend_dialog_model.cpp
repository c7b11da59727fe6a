/*
 * Sets up the dividend dialog once, in the constructor, from the index. It reads the payer's
 * profit (for a company only) and the share count of its stock, and it limits the amount to 0 ..
 * profit. The slider clamps into that range, while typed text keeps its refusal until "OK". The
 * per-share and equity lines both use the one amount, and commit turns it into a single "Fi;DA"
 * line.
 */
#include "turn/dividend_dialog_model.hpp"

#include <algorithm>

#include "state/formatting.hpp"

namespace ovrel::turn {

DividendDialogModel::DividendDialogModel(const StateIndex& index, state::OwnerRef payer)
    : index_(index), payer_(payer) {
  int32_t stockId = 0;
  if (payer_.kind == 1) {
    if (const auto* c = index_.company(payer_.id)) {
      profit_ = c->profit();
      stockId = c->stockId();
    }
  } else if (payer_.kind == 2) {
    if (const auto* b = index_.bank(payer_.id)) stockId = b->stockId();
  }
  // A payer with stock id 0, or with a stock the index cannot find, keeps shares_ at 0, and the
  // per-share line then stays blank.
  if (const auto* stock = stockId != 0 ? index_.stock(stockId) : nullptr) shares_ = stock->totalShares();
  // This runs after profit_ is set because maximum() depends on it; a loss gives the range 0 .. 0.
  amount_.setField({"Dividende", 0, maximum()});
}

std::string DividendDialogModel::title() const {
  return "Dividende ausschütten für " + ownerName(index_, payer_);
}

std::string DividendDialogModel::openStatus() const {
  return "Dividende für " + index_.participantName(payer_.id, payer_.kind) + " festlegen";
}

void DividendDialogModel::setAmount(int64_t amount) { amount_.setValue(std::clamp<int64_t>(amount, 0, maximum())); }

std::string DividendDialogModel::profitText() const { return state::MoneyText(profit_); }

std::string DividendDialogModel::perShareText() const {
  if (shares_ <= 0) return "";
  // The result is in hundredths and uses integer division: 500 paid on 300 shares gives 50,000 /
  // 300 = 166.
  return state::HundredthsText(amount() * 100 / shares_);
}

std::string DividendDialogModel::equityText() const { return state::MoneyText(profit_ - amount()); }

std::vector<Command> DividendDialogModel::commit(Turn& turn, platform::DateValue now) {
  if (refusal()) return {};
  const std::string line = "Fi;DA;" + std::to_string(payer_.id) + ";" + std::to_string(payer_.kind) + ";" +
                           std::to_string(amount());
  // Any AddResult other than Added returns an empty vector, so the caller gets only a line that
  // was really added.
  if (AddCommand(turn, payer_.id, payer_.kind, line, now) != AddResult::Added) return {};
  return {turn.commands.back()};
}

}  // namespace ovrel::turn
