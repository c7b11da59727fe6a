#include "shell/game_window_model.hpp"

#include <algorithm>
#include <utility>

#include "net/outgoing.hpp"
#include "net/statistics.hpp"
#include "platform/parallel.hpp"
#include "state/formatting.hpp"
#include "state/lookups.hpp"
#include "state/names.hpp"
#include "state/state_loader.hpp"
#include "turn/describe.hpp"
#include "turn/standing_commands.hpp"
#include "views/balance_views.hpp"
#include "views/info_views.hpp"
#include "views/politics_views.hpp"
#include "views/private_views.hpp"
#include "views/worker_views.hpp"

namespace ovrel::shell {

namespace {

constexpr std::string_view kProgramTitle = "Wirtschaftssimulation";

bool multiSelect(GameList list) {
  return list == GameList::Commands || list == GameList::StandingCommands || list == GameList::JobMarket;
}

struct ButtonInfo {
  GameButton button;
  std::string_view label;
  GameDialog dialog;
};

// Labels and dialogs by GameButton, in the enum's order.
constexpr std::array<ButtonInfo, kGameButtonCount> kButtons = {{
    {GameButton::PrivateOpenAccount, "Eröffnen", GameDialog::None},
    {GameButton::PrivateCloseAccount, "Kündigen", GameDialog::None},
    {GameButton::PrivateLimit, "Limite", GameDialog::None},
    {GameButton::PrivateBuyShares, "Aktien kaufen", GameDialog::Trading},
    {GameButton::PrivateNewShares, "Junge Aktien", GameDialog::Trading},
    {GameButton::PrivateSellShares, "Aktien verkaufen", GameDialog::Trading},
    {GameButton::PrivateWithdraw, "Geld abheben", GameDialog::None},
    {GameButton::PrivateSave, "Geld sparen", GameDialog::Saving},
    {GameButton::PrivateRepay, "Kredit tilgen", GameDialog::None},
    {GameButton::PrivateTakeCredit, "Kredit aufnehmen", GameDialog::Credit},
    {GameButton::PrivateBuyFund, "Fond kaufen", GameDialog::None},
    {GameButton::PrivateSellFund, "Fond verkaufen", GameDialog::None},
    {GameButton::FoundCompany, "Firma gründen", GameDialog::Founding},
    {GameButton::FoundBank, "Bank gründen", GameDialog::Founding},
    {GameButton::NewLogo, "Neues Logo", GameDialog::None},
    {GameButton::EndWithoutSend, "Ende ohne senden", GameDialog::None},
    {GameButton::EndWithSend, "Ende mit senden", GameDialog::None},
    {GameButton::SellGoods, "Waren verkaufen", GameDialog::Trading},
    {GameButton::BuyGoods, "Waren kaufen", GameDialog::Trading},
    {GameButton::IssueShares, "Aktien ausgeben", GameDialog::ShareIssue},
    {GameButton::Dividend, "Dividende", GameDialog::DividendDialog},
    {GameButton::CeoVote, "CEO wählen", GameDialog::CeoVoteDialog},
    {GameButton::CeoWage, "CEO-Lohn", GameDialog::None},
    {GameButton::CompanyFoundBank, "Bank gründen", GameDialog::Founding},
    {GameButton::CompanyFoundCompany, "Firma gründen", GameDialog::Founding},
    {GameButton::Bankruptcy, "Konkurs anmelden", GameDialog::BankruptcyDialog},
    {GameButton::StorageCmd, "Cmd", GameDialog::None},
    {GameButton::CompanyOpenAccount, "Eröffnen", GameDialog::None},
    {GameButton::CompanyCloseAccount, "Kündigen", GameDialog::None},
    {GameButton::CompanyLimit, "Limite ändern", GameDialog::None},
    {GameButton::CompanyRepay, "Kredit tilgen", GameDialog::None},
    {GameButton::CompanyTakeCredit, "Kredit aufnehmen", GameDialog::Credit},
    {GameButton::CompanyWithdraw, "Geld abheben", GameDialog::None},
    {GameButton::CompanySave, "Geld sparen", GameDialog::Saving},
    {GameButton::CompanySellShares, "Aktien verkaufen", GameDialog::Trading},
    {GameButton::CompanyBuyShares, "Aktien kaufen", GameDialog::Trading},
    {GameButton::CompanySellFund, "Fond verkaufen", GameDialog::None},
    {GameButton::CompanyBuyFund, "Fond kaufen", GameDialog::None},
    {GameButton::Tend, "Pflege (500)", GameDialog::None},
    {GameButton::Afforest, "Aufforstung (500)", GameDialog::None},
    {GameButton::OfferForest, "Wald anbieten", GameDialog::Trading},
    {GameButton::BidForest, "auf Wald bieten", GameDialog::Trading},
    {GameButton::BidRights, "bieten", GameDialog::Trading},
    {GameButton::WithdrawRights, "zurückziehen", GameDialog::None},
    {GameButton::LogForest, "Wald abholzen", GameDialog::None},
    {GameButton::Train, "Ausbilden", GameDialog::Training},
    {GameButton::Dismiss, "Kündigen", GameDialog::None},
    {GameButton::ChangeWage, "Lohn verändern", GameDialog::None},
    {GameButton::AssignWork, "Arbeit zuweisen", GameDialog::WorkerAssignment},
    {GameButton::Hire, "Einstellen", GameDialog::None},
    {GameButton::OfferJob, "Stelle anbieten", GameDialog::None},
    {GameButton::DeleteJobOffer, "Angebot löschen", GameDialog::None},
    {GameButton::OfferMachine, "Anbieten", GameDialog::None},
    {GameButton::SetUpMachine, "Einstellungen", GameDialog::MachineSetUp},
    {GameButton::Produce, "Produzieren", GameDialog::None},
    {GameButton::Repair, "Reparatur", GameDialog::None},
    {GameButton::AssignWorkers, "Arbeiter zuweisen", GameDialog::None},
    {GameButton::MachineInfo, "Info", GameDialog::None},
    {GameButton::MarketBid, "Bieten", GameDialog::None},
    {GameButton::MarketWithdraw, "zurückziehen", GameDialog::None},
    {GameButton::Invest, "Investieren", GameDialog::None},
    {GameButton::GoodsSell, "Verkaufen", GameDialog::Trading},
    {GameButton::GoodsBuy, "Kaufen", GameDialog::Trading},
    {GameButton::SharesSell, "Verkaufen", GameDialog::Trading},
    {GameButton::SharesBuy, "Kaufen", GameDialog::Trading},
    {GameButton::Initiative, "Initiative", GameDialog::Law},
    {GameButton::Vote, "Stimme abgeben", GameDialog::Law},
    {GameButton::Subscribe, "Abonnieren", GameDialog::None},
    {GameButton::DeleteCommands, "Löschen", GameDialog::None},
    {GameButton::DeleteStanding, "Löschen", GameDialog::None},
}};

constexpr bool inEnumOrder() {
  for (size_t i = 0; i < kButtons.size(); ++i) {
    if (static_cast<size_t>(kButtons[i].button) != i) return false;
  }
  return true;
}
static_assert(inEnumOrder(), "kButtons lists every GameButton in the enum's order");

}  // namespace

std::optional<GameTab> listTab(GameList list) {
  switch (list) {
    case GameList::PrivateAktiva:
    case GameList::PrivatePassiva:
    case GameList::PrivateAccounts:
    case GameList::PrivateShares:
    case GameList::PrivateSavings:
    case GameList::PrivateLoans:
    case GameList::PrivateFunds:
      return GameTab::Privat;
    case GameList::Companies:
    case GameList::Warehouse:
    case GameList::CompanyBalance:
    case GameList::CompanyAccounts:
    case GameList::CompanyLoans:
    case GameList::CompanySavings:
    case GameList::CompanyShares:
    case GameList::CompanyFunds:
    case GameList::CompanyGroup:
      return GameTab::Firmen;
    case GameList::ActingCompanies:
    case GameList::Forests:
    case GameList::ForestOffers:
    case GameList::LoggingRights:
      return GameTab::Wald;
    case GameList::Workers:
    case GameList::WorkerInfo:
    case GameList::JobMarket:
    case GameList::JobOffers:
      return GameTab::Arbeiter;
    case GameList::Machines:
    case GameList::ProductionGoods:
    case GameList::MachineMarket:
      return GameTab::Produktion;
    case GameList::Research:
      return GameTab::Forschung;
    case GameList::GoodsTrade:
    case GameList::ShareTrade:
    case GameList::ItemKinds:
    case GameList::Trades:
      return GameTab::Handel;
    case GameList::Laws:
    case GameList::Initiatives:
      return GameTab::Politik;
    case GameList::Commands:
    case GameList::StandingCommands:
      return GameTab::Aktionen;
    case GameList::Summary:
    case GameList::ProfitLoss:
    case GameList::ProfitLossDetail:
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<size_t> chooseWithUi(platform::Ui& ui, const ListChoice& choice) {
  if (choice.rows.empty()) return std::nullopt;
  std::vector<std::string> items;
  items.reserve(choice.rows.size());
  for (const auto& row : choice.rows) {
    std::string item;
    for (const auto& cell : row) {
      if (!item.empty()) item += "  ";
      item += cell;
    }
    items.push_back(std::move(item));
  }
  const auto chosen = ui.chooseFromList(choice.title, choice.heading, items);
  if (!chosen || *chosen >= choice.rows.size()) return std::nullopt;
  return chosen;
}

// ---- opening

GameWindowModel::GameWindowModel(Session& session, int32_t round)
    : s_(session),
      game_(session.currentGame.name),
      round_(round),
      state_(session.gameState),
      index_(std::make_unique<turn::StateIndex>(session.gameState)),
      ctx_(*index_) {
  listChoice_ = [this](const ListChoice& choice) { return chooseWithUi(s_.ui, choice); };
}

std::unique_ptr<GameWindowModel> GameWindowModel::open(Session& session, int32_t round,
                                                       const std::string& playerName) {
  const std::filesystem::path& base = session.playerFolder();
  const std::string game = session.currentGame.name;
  state::GameState loaded;
  if (!state::loadState(base, game, round, playerName, loaded, session.ui)) return nullptr;
  // A missing file loads nothing and says nothing; without the round's world there is no window.
  if (loaded.round != round) return nullptr;
  session.gameState = std::move(loaded);

  std::unique_ptr<GameWindowModel> m(new GameWindowModel(session, round));
  if (net::ReadStatistics(base, game, round, m->statistics_, session.ui, &session.log) < round) {
    GameWindowModel* model = m.get();
    m->statisticsAdded_ = std::async(std::launch::async, [model, base, game, round, playerName] {
      net::AddRoundStatistics(base, game, round, playerName, *model->index_, model->statistics_);
    });
  }
  net::LoadTurn(base, game, round, m->turn_, &session.log);
  for (const auto& p : m->state_.players) {
    if (p.name == playerName) {
      m->player_ = &p;
      break;
    }
  }
  if (m->player_ == nullptr) {
    session.ui.message("Fehler", "Konnte den Spieler " + playerName + " nicht finden");
    return nullptr;
  }
  m->ctx_.player = m->player_;
  m->ctx_.turn = &m->turn_;
  turn::loadStandingCommands(base, game, m->standing_, &session.log);
  turn::copyStandingCommandsIntoEmptyTurn(m->standing_, m->turn_, session.clock.now());
  m->message_ = "Willkommen zu Spielzug " + std::to_string(round) + ", " + playerName;
  return m;
}

GameWindowModel::~GameWindowModel() {
  if (statisticsAdded_.valid()) statisticsAdded_.wait();
}

void GameWindowModel::awaitStatistics() const {
  if (statisticsAdded_.valid()) statisticsAdded_.get();
}

const views::Statistics& GameWindowModel::statistics() const {
  awaitStatistics();
  return statistics_;
}

// ---- window

std::string GameWindowModel::title() const {
  return std::string(kProgramTitle) + " - Spielzug " + std::to_string(round_) + " - " + game_;
}

std::array<std::string, 3> GameWindowModel::statusFields() const {
  std::string who;
  if (const auto* c = index_->company(ctx_.selectedCompany); c != nullptr && ctx_.selectedCompany != 0) {
    who = c->name + ": " + state::MoneyText(c->cash());
  } else if (const auto* b = index_->bank(ctx_.selectedBank); b != nullptr && ctx_.selectedBank != 0) {
    // The bank record keeps no cash of its own; its equity is what it has.
    who = b->name + ": " + state::MoneyText(b->equity());
  } else {
    who = player_->name + ": " + state::MoneyText(player_->cash());
  }
  return {"Anz. Befehle: " + std::to_string(turn_.commands.size()), who, message_};
}

void GameWindowModel::showTab(GameTab tab) {
  if (tab == tab_) return;
  tab_ = tab;
  // The summary's "Je Panel" notices follow the tab.
  cache_[static_cast<size_t>(GameList::Summary)].reset();
  ++version_;
}

void GameWindowModel::setDialogAvailable(GameDialog dialog, bool available) {
  dialogs_[static_cast<size_t>(dialog)] = available;
  ++version_;
}

void GameWindowModel::changed() {
  for (auto& v : cache_) v.reset();
  ++version_;
}

void GameWindowModel::setStatus(std::string text) {
  message_ = std::move(text);
  ++version_;
}

void GameWindowModel::addCommand(int32_t actorId, int32_t actorKind, const std::string& line) {
  if (turn::AddCommand(turn_, actorId, actorKind, line, s_.clock.now()) != turn::AddResult::Added) return;
  selection_[static_cast<size_t>(GameList::Commands)].clear();
  changed();
  setStatus(turn::DescribeCommand(*index_, line));
}

// ---- selection of the acting participant

void GameWindowModel::selectCompany(int32_t companyId) {
  const auto* c = companyId != 0 ? index_->company(companyId) : nullptr;
  if (c == nullptr) {
    clearSelection();
    return;
  }
  ctx_.selectedCompany = companyId;
  ctx_.selectedBank = 0;
  storageChange_ = 0;
  shownWorker_ = 0;
  changed();
  setStatus("Firma ausgewählt: " + c->name);
}

void GameWindowModel::selectBank(int32_t bankId) {
  const auto* b = bankId != 0 ? index_->bank(bankId) : nullptr;
  if (b == nullptr) {
    clearSelection();
    return;
  }
  ctx_.selectedCompany = 0;
  ctx_.selectedBank = bankId;
  storageChange_ = 0;
  shownWorker_ = 0;
  changed();
  setStatus("Bank ausgewählt: " + b->name);
}

void GameWindowModel::clearSelection() {
  ctx_.selectedCompany = 0;
  ctx_.selectedBank = 0;
  storageChange_ = 0;
  shownWorker_ = 0;
  changed();
  setStatus("Spieler");
}

int32_t GameWindowModel::actingCompany() const {
  return ctx_.selectedCompany != 0 && ctx_.actsFor(1, ctx_.selectedCompany) ? ctx_.selectedCompany : 0;
}

state::OwnerRef GameWindowModel::actor() const {
  if (const int32_t c = actingCompany(); c != 0) return {c, 1};
  if (ctx_.selectedBank != 0 && ctx_.actsFor(2, ctx_.selectedBank)) return {ctx_.selectedBank, 2};
  return {player_->id(), 0};
}

// ---- lists

std::optional<views::View> GameWindowModel::buildList(GameList list) const {
  const int32_t company = ctx_.selectedCompany;
  switch (list) {
    case GameList::PrivateAktiva:
      return views::privateAktiva(ctx_);
    case GameList::PrivatePassiva:
      return views::privatePassiva(ctx_);
    case GameList::PrivateAccounts:
      return views::privateAccounts(ctx_);
    case GameList::PrivateShares:
      return views::privateShares(ctx_);
    case GameList::PrivateSavings:
      return views::privateSavings(ctx_);
    case GameList::PrivateLoans:
      return views::privateLoans(ctx_);
    case GameList::PrivateFunds:
      return views::privateFunds(ctx_);
    case GameList::Companies:
      return views::companyList(ctx_, onlyOwnCompanies_);
    case GameList::Warehouse:
      return views::warehouse(ctx_, company);
    case GameList::CompanyBalance:
      return views::companyBalance(ctx_, company);
    case GameList::CompanyAccounts:
      return views::companyAccounts(ctx_, company);
    case GameList::CompanyLoans:
      return views::companyLoans(ctx_, company);
    case GameList::CompanySavings:
      return views::companySavings(ctx_, company);
    case GameList::CompanyShares:
      return views::companyShares(ctx_, company);
    case GameList::CompanyFunds:
      return views::companyFunds(ctx_, company);
    case GameList::CompanyGroup:
      return views::companyGroup(ctx_, company);
    case GameList::ActingCompanies:
      return views::actingCompanies(ctx_);
    case GameList::Forests:
      return views::forestList(ctx_, actor(), forestFilter_);
    case GameList::ForestOffers:
      return views::forestOfferList(ctx_);
    case GameList::LoggingRights:
      return views::loggingRightsList(ctx_, rightsFilter_);
    case GameList::Workers:
      return views::workerList(ctx_, company);
    case GameList::WorkerInfo:
      return views::workerInfo(ctx_, shownWorker_);
    case GameList::JobMarket:
      return views::jobMarket(ctx_);
    case GameList::JobOffers:
      return views::jobOffers(ctx_, company);
    case GameList::Machines:
      return views::machineList(ctx_, company);
    case GameList::ProductionGoods:
      return views::productionGoods(ctx_, company);
    case GameList::MachineMarket:
      return views::machineMarket(ctx_, marketChoice_, ownMarketOffers_);
    case GameList::Research:
      return views::researchList(ctx_, company);
    case GameList::GoodsTrade:
      return views::goodsTradeList(ctx_, company);
    case GameList::ShareTrade:
      return views::shareTradeList(ctx_, actor());
    case GameList::ItemKinds:
      return views::itemKindFilter(ctx_, actor().kind);
    case GameList::Trades:
      return views::tradesList(ctx_, actor(), itemKind_);
    case GameList::Laws:
      return views::lawList(ctx_);
    case GameList::Initiatives:
      return views::initiativeList(ctx_);
    case GameList::Commands: {
      views::View v;
      v.columns = {"Bereich", "Detail"};
      v.rows.reserve(turn_.commands.size());
      for (size_t i = 0; i < turn_.commands.size(); ++i) {
        const auto& c = turn_.commands[i];
        views::Row row;
        row.cells = {turn::DescribeCommand(*index_, c.text), c.text};
        row.id = static_cast<int64_t>(i) + 1;
        v.rows.push_back(std::move(row));
      }
      return v;
    }
    case GameList::StandingCommands: {
      views::View v;
      v.columns = {"Detail", "Aktion"};
      for (size_t i = 0; i < standing_.commands.size(); ++i) {
        const auto& c = standing_.commands[i];
        views::Row row;
        row.cells = {turn::DescribeCommand(*index_, c.text), c.text};
        row.id = static_cast<int64_t>(i) + 1;
        v.rows.push_back(std::move(row));
      }
      return v;
    }
    case GameList::Summary:
      return views::noticeList(ctx_, noticeMode_, static_cast<int32_t>(tab_));
    case GameList::ProfitLoss: {
      const auto who = actor();
      return views::profitAndLoss(ctx_, who.id, who.kind);
    }
    case GameList::ProfitLossDetail: {
      const auto who = actor();
      return views::profitAndLossDetail(ctx_, who.id, who.kind, profitLossLine_);
    }
  }
  return std::nullopt;
}

const views::View& GameWindowModel::list(GameList list) {
  auto& slot = cache_[static_cast<size_t>(list)];
  if (!slot) {
    slot = buildList(list);
    if (!slot) slot.emplace();
  }
  return *slot;
}

void GameWindowModel::buildLists(const std::vector<GameList>& lists) {
  std::vector<GameList> missing;
  for (const GameList l : lists) {
    if (!cache_[static_cast<size_t>(l)] && std::find(missing.begin(), missing.end(), l) == missing.end())
      missing.push_back(l);
  }
  // Longest first, so that no long list is left to one thread at the end: the lists over the
  // world's long record lists take nearly all the time.
  const auto length = [this](GameList l) -> size_t {
    switch (l) {
      case GameList::Forests: return state_.forests.size();
      case GameList::LoggingRights: return state_.loggingRights.size();
      case GameList::JobMarket: return state_.workers.size();
      case GameList::Summary: return state_.notices.size();
      case GameList::Trades: return state_.trades.size();
      case GameList::Companies:
      case GameList::ShareTrade: return state_.companies.size();
      case GameList::MachineMarket: return state_.marketOffers.size();
      default: return 0;
    }
  };
  std::stable_sort(missing.begin(), missing.end(), [&](GameList a, GameList b) { return length(a) > length(b); });
  std::vector<std::optional<views::View>> built(missing.size());
  platform::forEachInParallel(missing.size(), [&](size_t i) { built[i] = buildList(missing[i]); });
  for (size_t i = 0; i < missing.size(); ++i) {
    auto& slot = cache_[static_cast<size_t>(missing[i])];
    slot = std::move(built[i]);
    if (!slot) slot.emplace();
  }
}

void GameWindowModel::selectRows(GameList which, const std::vector<size_t>& rows) {
  const views::View& v = list(which);
  std::vector<int64_t> ids;
  for (size_t r : rows) {
    if (r < v.rows.size()) ids.push_back(v.rows[r].id);
  }
  if (!multiSelect(which) && ids.size() > 1) ids.erase(ids.begin(), ids.end() - 1);
  selection_[static_cast<size_t>(which)] = ids;
  ++version_;
  const std::optional<int64_t> id = ids.empty() ? std::nullopt : std::optional<int64_t>(ids.back());
  const auto drop = [this](GameList l) { cache_[static_cast<size_t>(l)].reset(); };
  switch (which) {
    case GameList::Companies:
    case GameList::ActingCompanies:
      if (id) {
        if (*id != ctx_.selectedCompany) selectCompany(static_cast<int32_t>(*id));
      } else {
        clearSelection();
      }
      break;
    case GameList::Workers:
      shownWorker_ = id ? static_cast<int32_t>(*id) : 0;
      drop(GameList::WorkerInfo);
      break;
    case GameList::ProfitLoss:
      profitLossLine_ = id ? static_cast<int32_t>(*id) : 0;
      drop(GameList::ProfitLossDetail);
      break;
    case GameList::ItemKinds:
      itemKind_ = id ? static_cast<int32_t>(*id) : views::kAllItemKinds;
      drop(GameList::Trades);
      break;
    case GameList::GoodsTrade:
    case GameList::ShareTrade:
      if (id) priceOf_ = std::make_pair(which, *id);
      break;
    default:
      break;
  }
}

std::vector<size_t> GameWindowModel::selectedRows(GameList which) {
  const auto& ids = selection_[static_cast<size_t>(which)];
  std::vector<size_t> rows;
  if (ids.empty()) return rows;
  const views::View& v = list(which);
  for (int64_t id : ids) {
    for (size_t r = 0; r < v.rows.size(); ++r) {
      if (v.rows[r].id == id) {
        rows.push_back(r);
        break;
      }
    }
  }
  return rows;
}

std::vector<int64_t> GameWindowModel::selectedIds(GameList which) {
  std::vector<int64_t> ids;
  const views::View& v = list(which);
  for (size_t r : selectedRows(which)) ids.push_back(v.rows[r].id);
  return ids;
}

std::optional<int64_t> GameWindowModel::selectedId(GameList which) {
  if (selection_[static_cast<size_t>(which)].empty()) return std::nullopt;
  const auto ids = selectedIds(which);
  if (ids.empty()) return std::nullopt;
  return ids.back();
}

void GameWindowModel::setOnlyOwnCompanies(bool onlyOwn) {
  onlyOwnCompanies_ = onlyOwn;
  cache_[static_cast<size_t>(GameList::Companies)].reset();
  ++version_;
}

void GameWindowModel::setForestFilter(views::ForestFilter filter) {
  forestFilter_ = filter;
  cache_[static_cast<size_t>(GameList::Forests)].reset();
  ++version_;
}

void GameWindowModel::setRightsFilter(views::RightsFilter filter) {
  rightsFilter_ = filter;
  cache_[static_cast<size_t>(GameList::LoggingRights)].reset();
  ++version_;
}

void GameWindowModel::setMarketChoice(views::MarketChoice choice) {
  marketChoice_ = choice;
  cache_[static_cast<size_t>(GameList::MachineMarket)].reset();
  ++version_;
}

void GameWindowModel::setOwnMarketOffers(bool own) {
  ownMarketOffers_ = own;
  cache_[static_cast<size_t>(GameList::MachineMarket)].reset();
  ++version_;
}

void GameWindowModel::setNoticeMode(views::NoticeMode mode) {
  noticeMode_ = mode;
  cache_[static_cast<size_t>(GameList::Summary)].reset();
  ++version_;
}

// ---- selected records

const state::Machine* GameWindowModel::selectedMachine() {
  const auto id = selectedId(GameList::Machines);
  return id ? index_->machine(*id) : nullptr;
}

const state::Worker* GameWindowModel::selectedWorker() {
  const auto id = selectedId(GameList::Workers);
  return id ? index_->worker(*id) : nullptr;
}

const state::MarketOffer* GameWindowModel::selectedMarketOffer() {
  const auto id = selectedId(GameList::MachineMarket);
  return id ? index_->marketOffer(*id) : nullptr;
}

// The market offer (logging rights, item kind 6) that offers the right selected in LoggingRights.
const state::MarketOffer* GameWindowModel::rightsOfferOfSelection() {
  const auto id = selectedId(GameList::LoggingRights);
  if (!id) return nullptr;
  for (const auto& o : state_.marketOffers) {
    if (o.itemKind() == static_cast<int32_t>(state::ItemKind::LoggingRights) && o.itemId() == *id) return &o;
  }
  return nullptr;
}

std::vector<const state::Machine*> GameWindowModel::sawingMachines() const {
  std::vector<const state::Machine*> out;
  const int32_t company = actingCompany();
  if (company == 0) return out;
  for (const auto& m : state_.machines) {
    // A sawing machine takes "in Wald fällen" (goods 1) as its input.
    if (m.ownerId() == company && m.ownerKind() == 1 && state::bitIndex(m.inputGoods()) == 1)
      out.push_back(&m);
  }
  return out;
}

const state::CurrentAccount* GameWindowModel::selectedAccount(bool company) {
  const auto bank = selectedId(company ? GameList::CompanyAccounts : GameList::PrivateAccounts);
  if (!bank) return nullptr;
  const state::OwnerRef owner =
      company ? state::OwnerRef{actingCompany(), 1} : state::OwnerRef{player_->id(), 0};
  for (const auto& a : state_.currentAccounts) {
    if (a.ownerId() == owner.id && a.ownerKind() == owner.kind && a.bankId() == *bank) return &a;
  }
  return nullptr;
}

// ---- buttons

GameDialog GameWindowModel::dialogFor(GameButton b) { return kButtons[static_cast<size_t>(b)].dialog; }

bool GameWindowModel::enabledRule(GameButton b) {
  const int32_t acting = actingCompany();
  const auto has = [this](GameList l) { return selectedId(l).has_value(); };
  switch (b) {
    case GameButton::PrivateOpenAccount:
      return !banksToOpenWith({player_->id(), 0}).empty();
    case GameButton::PrivateCloseAccount:
    case GameButton::PrivateLimit:
      return selectedAccount(false) != nullptr;
    case GameButton::PrivateBuyShares:
    case GameButton::PrivateNewShares:
    case GameButton::PrivateSellShares:
    case GameButton::PrivateSave:
    case GameButton::PrivateTakeCredit:
    case GameButton::FoundCompany:
    case GameButton::FoundBank:
    case GameButton::NewLogo:
    case GameButton::EndWithoutSend:
    case GameButton::EndWithSend:
    case GameButton::CeoVote:
    case GameButton::SharesSell:
    case GameButton::SharesBuy:
      return true;
    case GameButton::PrivateWithdraw:
      return has(GameList::PrivateSavings);
    case GameButton::PrivateRepay:
      return has(GameList::PrivateLoans);
    // Fund trading has no command; the company tab's share and fund lists are read-only.
    case GameButton::PrivateBuyFund:
    case GameButton::PrivateSellFund:
    case GameButton::CompanySellShares:
    case GameButton::CompanyBuyShares:
    case GameButton::CompanySellFund:
    case GameButton::CompanyBuyFund:
    // No command belongs to them.
    case GameButton::OfferJob:
    case GameButton::DeleteJobOffer:
    case GameButton::AssignWorkers:
      return false;
    case GameButton::SellGoods:
    case GameButton::BuyGoods:
    case GameButton::IssueShares:
    case GameButton::Dividend:
    case GameButton::CeoWage:
    case GameButton::CompanyFoundBank:
    case GameButton::CompanyFoundCompany:
    case GameButton::Bankruptcy:
    case GameButton::StorageCmd:
    case GameButton::CompanyTakeCredit:
    case GameButton::CompanySave:
    case GameButton::AssignWork:
      return acting != 0;
    case GameButton::CompanyOpenAccount:
      return acting != 0 && !banksToOpenWith({acting, 1}).empty();
    case GameButton::CompanyCloseAccount:
    case GameButton::CompanyLimit:
      return acting != 0 && selectedAccount(true) != nullptr;
    case GameButton::CompanyRepay:
      return acting != 0 && has(GameList::CompanyLoans);
    case GameButton::CompanyWithdraw:
      return acting != 0 && has(GameList::CompanySavings);
    case GameButton::Tend:
    case GameButton::Afforest:
      return has(GameList::Forests);
    // Forest and logging rights orders are a company's (their lines name a company).
    case GameButton::OfferForest:
      return acting != 0;
    case GameButton::BidForest:
      return acting != 0 && views::forestBidEnabled(ctx_);
    case GameButton::BidRights:
      return acting != 0 && views::rightsBidEnabled(ctx_);
    case GameButton::WithdrawRights: {
      const auto* o = rightsOfferOfSelection();
      return acting != 0 && o != nullptr && o->sellerId() == acting && o->sellerKind() == 1;
    }
    case GameButton::LogForest:
      return acting != 0 && has(GameList::Forests) && !sawingMachines().empty();
    case GameButton::Train:
    case GameButton::Dismiss:
    case GameButton::ChangeWage:
      return acting != 0 && selectedWorker() != nullptr;
    case GameButton::Hire:
      return acting != 0 && !selectedIds(GameList::JobMarket).empty();
    case GameButton::OfferMachine:
    case GameButton::SetUpMachine:
    case GameButton::Produce:
      return acting != 0 && selectedMachine() != nullptr;
    case GameButton::Repair: {
      const auto* m = acting != 0 ? selectedMachine() : nullptr;
      return m != nullptr && m->condition() < 100;
    }
    case GameButton::MachineInfo:
      return selectedMachine() != nullptr;
    case GameButton::MarketBid:
    case GameButton::MarketWithdraw: {
      const auto* o = acting != 0 ? selectedMarketOffer() : nullptr;
      // Only machine offers: the computer market has lines of its own that the client never writes.
      if (o == nullptr || o->itemKind() != static_cast<int32_t>(state::ItemKind::Machine)) return false;
      const bool own = o->sellerId() == acting && o->sellerKind() == 1;
      return b == GameButton::MarketBid ? !own : own;
    }
    case GameButton::Invest:
      return acting != 0 && has(GameList::Research);
    case GameButton::GoodsSell:
    case GameButton::GoodsBuy:
      return views::goodsTradeEnabled(ctx_, ctx_.selectedCompany);
    case GameButton::Initiative:
      return has(GameList::Laws) && views::canProposeLaw(&turn_);
    case GameButton::Vote:
      return has(GameList::Initiatives);
    case GameButton::Subscribe:
    case GameButton::DeleteCommands:
      return !selectedRows(GameList::Commands).empty();
    case GameButton::DeleteStanding:
      return !selectedRows(GameList::StandingCommands).empty();
  }
  return false;
}

ButtonState GameWindowModel::button(GameButton b) {
  const ButtonInfo& info = kButtons[static_cast<size_t>(b)];
  ButtonState out;
  out.label = std::string(info.label);
  out.enabled =
      enabledRule(b) && (info.dialog == GameDialog::None || dialogs_[static_cast<size_t>(info.dialog)]);
  if (b == GameButton::Repair && out.enabled) {
    const auto* m = selectedMachine();
    out.label = "Reparatur (" + state::MoneyText(views::repairCost(m->condition(), m->price())) + ")";
  }
  if (b == GameButton::FoundCompany || b == GameButton::CompanyFoundCompany) {
    out.toolTip =
        "Es werden " + state::MoneyText(state_.laws.setting(17)) + " benötigt, um eine neue Firma zu gründen";
  } else if (b == GameButton::FoundBank || b == GameButton::CompanyFoundBank) {
    out.toolTip =
        "Es werden " + state::MoneyText(state_.laws.setting(18)) + " benötigt, um eine neue Bank zu gründen";
  }
  return out;
}

// ---- information and tool windows

std::optional<views::View> GameWindowModel::machineInfoWindow() {
  const auto* m = selectedMachine();
  if (m == nullptr) return std::nullopt;
  views::View v = views::machineInfo(ctx_, m->id());
  if (!v.texts.empty()) s_.log.LogAppend(v.texts.front());
  return v;
}

std::optional<views::View> GameWindowModel::companyInfoWindow(size_t row) {
  const views::View& companies = list(GameList::Companies);
  if (row >= companies.rows.size()) return std::nullopt;
  views::View v = views::companyInfo(ctx_, static_cast<int32_t>(companies.rows[row].id));
  if (v.texts.empty()) return std::nullopt;
  s_.log.LogAppend(v.texts.front());
  return v;
}

bool GameWindowModel::toggleSummary() {
  summaryOpen_ = !summaryOpen_;
  if (summaryOpen_) s_.log.LogAppend("Zeige die Zusammenfassung");
  ++version_;
  return summaryOpen_;
}

bool GameWindowModel::toggleProfitLoss() {
  profitLossOpen_ = !profitLossOpen_;
  if (profitLossOpen_) s_.log.LogAppend("Zeige die Gewinn- und Verlustrechnung");
  ++version_;
  return profitLossOpen_;
}

// ---- charts

void GameWindowModel::setChartCode(int code) {
  chartCode_ = code;
  ++version_;
}

void GameWindowModel::setChartKind(int kind) {
  if (kind < 0 || kind >= static_cast<int>(kChartKinds.size())) return;
  chartKind_ = kind;
  ++version_;
}

void GameWindowModel::setChartOptions(int bits) {
  chartOptions_ = bits & (kChartGridX | kChartGridY | kChartScaleX | kChartScaleY | kChartLegend);
  ++version_;
}

std::vector<views::Series> GameWindowModel::chartSeries() const {
  if (chartCode_ == 0) return {};
  return views::chartSeries(ctx_, statistics(), chartCode_);
}

std::optional<views::Series> GameWindowModel::priceSeries() const {
  if (!priceOf_) return std::nullopt;
  if (priceOf_->first == GameList::ShareTrade) {
    return views::sharePriceSeries(ctx_, statistics(), static_cast<int32_t>(priceOf_->second));
  }
  // The goods rows carry the goods mask (bit slot + 1).
  const int bit = state::bitIndex(static_cast<int32_t>(priceOf_->second));
  if (bit < 2) return std::nullopt;
  return views::goodsPriceSeries(ctx_, bit - 2);
}

// ---- closing

CloseResult GameWindowModel::close(bool send) {
  if (send) sendFlag_ = true;
  CloseResult r;
  r.sendRequested = sendFlag_;
  r.commands = turn_.commands.size();
  const std::filesystem::path& base = s_.playerFolder();
  r.turnStored = net::StoreTurn(base, game_, round_, turn_);
  r.standingStored = turn::saveStandingCommands(base, game_, standing_);
  if (!r.turnStored) {
    // Sending now would upload the turn stored before, not the one composed here.
    s_.log.LogAppend("Spielzug konnte nicht gespeichert werden: " +
                     net::turnFilePath(base, game_, round_).string());
    r.closeWindow = s_.ui.askYesNo("Fehler",
                                   "Der Spielzug konnte nicht gespeichert werden.\nTrotzdem schliessen? Die "
                                   "Befehle dieser Runde gehen dann verloren.");
    return r;
  }
  if (sendFlag_) r.sent = net::SendTurnNow(s_.exchange, game_, round_);
  r.closeWindow = true;
  return r;
}

int GameWindowModel::helpPage() const {
  // The "Im Spiel" page of the tab's area in the help tree (pages count the tree's entries from the
  // first area on): Privat 1, Firmen 4, ... Handel 22, Politik 28, Statistiken 34, Aktionen 37.
  static constexpr std::array<int, 10> kPages = {1, 4, 10, 13, 16, 19, 22, 28, 34, 37};
  return kPages[static_cast<size_t>(tab_)];
}

}  // namespace ovrel::shell
