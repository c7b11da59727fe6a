// The game window's dialogs of trading, founding, company finance, credits and savings: which
// model a button opens, for whom, and what closing it does to the turn and the status bar.
#include <algorithm>

#include "shell/game_window_model.hpp"
#include "turn/describe.hpp"

namespace ovrel::shell {

std::unique_ptr<turn::TradingDialogModel> GameWindowModel::openTradingDialog(GameButton b) {
  if (dialogFor(b) != GameDialog::Trading || !button(b).enabled) return nullptr;
  using turn::TradeKind;
  const state::OwnerRef me = this->me();
  const state::OwnerRef company = state::OwnerRef::of(state::OwnerKind::Company, actingCompany());
  // On "Handel" shares are traded for whoever acts: the company or bank chosen in "für Firma",
  // else the player.
  const state::OwnerRef chosen = actor();
  turn::TradingSetup setup;
  switch (b) {
    case GameButton::PrivateBuyShares:
      setup = {"Aktien kaufen", TradeKind::Shares, false, me};
      break;
    case GameButton::PrivateNewShares:
      setup = {"Junge Aktien kaufen", TradeKind::NewShares, false, me};
      break;
    case GameButton::PrivateSellShares:
      setup = {"Aktien verkaufen", TradeKind::Shares, true, me};
      break;
    case GameButton::SellGoods:
    case GameButton::TradeSellGoods:
      setup = {"Waren verkaufen", TradeKind::Goods, true, company};
      break;
    case GameButton::BuyGoods:
    case GameButton::TradeBuyGoods:
      setup = {"Waren kaufen", TradeKind::Goods, false, company};
      break;
    case GameButton::OfferForest:
      setup = {"Wald verkaufen", TradeKind::Forests, true, company};
      break;
    case GameButton::BidForest:
      setup = {"Wald kaufen", TradeKind::Forests, false, company};
      break;
    case GameButton::BidRights:
      // Bids for logging rights are logging rights orders ("Ha;HK"), not forest bids.
      setup = {"Abholzungsrechte kaufen", TradeKind::LoggingRights, false, company};
      break;
    case GameButton::TradeSellShares:
      setup = {"Aktien verkaufen", TradeKind::Shares, true, chosen};
      break;
    case GameButton::TradeBuyShares:
      setup = {"Aktien kaufen", TradeKind::Shares, false, chosen};
      break;
    default:
      // The company tab's share buttons have no order of their own.
      return nullptr;
  }
  auto dialog = std::make_unique<turn::TradingDialogModel>(*index_, turn_, std::move(setup), round_);
  setStatus(dialog->openStatus());
  return dialog;
}

std::unique_ptr<turn::FoundingDialogModel> GameWindowModel::openFoundingDialog(GameButton b) {
  if (dialogFor(b) != GameDialog::Founding || !button(b).enabled) return nullptr;
  const bool bank = b == GameButton::FoundBank || b == GameButton::CompanyFoundBank;
  const bool fromCompany = b == GameButton::CompanyFoundBank || b == GameButton::CompanyFoundCompany;
  const state::OwnerRef founder =
      fromCompany ? state::OwnerRef::of(state::OwnerKind::Company, actingCompany()) : me();
  const auto founded = bank ? state::OwnerKind::Bank : state::OwnerKind::Company;
  auto dialog = std::make_unique<turn::FoundingDialogModel>(*index_, static_cast<int32_t>(founded), founder);
  setStatus(dialog->openStatus());
  return dialog;
}

std::unique_ptr<turn::ShareIssueDialogModel> GameWindowModel::openShareIssueDialog() {
  if (!button(GameButton::IssueShares).enabled) return nullptr;
  auto dialog = std::make_unique<turn::ShareIssueDialogModel>(*index_, actingFirm());
  setStatus(dialog->openStatus());
  return dialog;
}

std::unique_ptr<turn::DividendDialogModel> GameWindowModel::openDividendDialog() {
  if (!button(GameButton::Dividend).enabled) return nullptr;
  auto dialog = std::make_unique<turn::DividendDialogModel>(*index_, actingFirm());
  setStatus(dialog->openStatus());
  return dialog;
}

std::unique_ptr<turn::BankruptcyDialogModel> GameWindowModel::openBankruptcyDialog() {
  if (!button(GameButton::Bankruptcy).enabled) return nullptr;
  auto dialog = std::make_unique<turn::BankruptcyDialogModel>(*index_, actingFirm());
  setStatus(dialog->openStatus());
  return dialog;
}

std::unique_ptr<turn::CreditDialogModel> GameWindowModel::openCreditDialog(GameButton b) {
  if (dialogFor(b) != GameDialog::Credit || !button(b).enabled) return nullptr;
  auto dialog =
      std::make_unique<turn::CreditDialogModel>(*index_, financeOwner(b == GameButton::CompanyTakeCredit));
  setStatus(dialog->openStatus());
  return dialog;
}

std::unique_ptr<turn::SavingDialogModel> GameWindowModel::openSavingDialog(GameButton b) {
  if (dialogFor(b) != GameDialog::Saving || !button(b).enabled) return nullptr;
  auto dialog = std::make_unique<turn::SavingDialogModel>(*index_, financeOwner(b == GameButton::CompanySave));
  setStatus(dialog->openStatus());
  return dialog;
}

void GameWindowModel::closeDialog(turn::CommandDialog& dialog, bool ok) {
  if (!ok) {
    // Nothing was added: the text of the open dialog ("Kaufangebote machen") no longer holds.
    setStatus(dialog.cancelStatus());
    return;
  }
  // The commit is one step of the turn's history, the machines it plans included.
  const TurnChange change(*this);
  const std::vector<turn::Command> added = dialog.commit(turn_, s_.clock.now());
  if (added.empty()) return;
  // The statistics of the round are still being taken from the world the planned machines change.
  awaitStatistics();
  for (const state::Machine& planned : dialog.plannedMachines()) {
    const auto record = std::find_if(state_.machines.begin(), state_.machines.end(),
                                     [&](const state::Machine& m) { return m.id() == planned.id(); });
    if (record == state_.machines.end()) continue;
    machinesBefore_.push_back(*record);
    machinesAfter_.push_back(planned);
    *record = planned;
  }
  selection_[static_cast<size_t>(GameList::Commands)].clear();
  changed();
  const std::string status = dialog.commitStatus();
  setStatus(status.empty() ? turn::DescribeCommand(*index_, added.back().text) : status);
}

}  // namespace ovrel::shell
