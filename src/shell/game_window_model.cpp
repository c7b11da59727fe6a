/*
 * Holds the game window's state for one round: the loaded world, the turn being composed, the
 * standing commands and the statistics. The constructor and open() or openRound() set it up. List
 * views are made on demand from a table of builder functions indexed by GameList and kept in
 * cache_ until a change drops them. Buttons come from a second table that gives each button's
 * caption, keys, dialog, enabled rule and click action. Most lists and buttons follow actor(), the
 * selected company or bank if the player acts for it and the player otherwise. Edits to the turn
 * run inside a TurnChange so that each one becomes one undoable step, and close() stores the turn
 * before any sending.
 */
#include "shell/game_window_model.hpp"

#include <algorithm>
#include <utility>

#include "net/outgoing.hpp"
#include "net/statistics.hpp"
#include "platform/parallel.hpp"
#include "state/formatting.hpp"
#include "state/lookups.hpp"
#include "state/names.hpp"
#include "shell/preferences.hpp"
#include "state/earlier_state.hpp"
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

// The first part of every window title built by title().
constexpr std::string_view kProgramTitle = "Wirtschaftssimulation";



}  // namespace

// Turns a ListChoice into one line per row and lets the session's UI pick one; the result is a row
// position in choice.rows, or nothing.
std::optional<size_t> chooseWithUi(platform::Ui& ui, const ListChoice& choice) {
  // With no rows there is nothing to offer, so the UI is not asked at all.
  if (choice.rows.empty()) return std::nullopt;
  std::vector<std::string> items;
  items.reserve(choice.rows.size());
  for (const auto& row : choice.rows) {
    std::string item;
    for (const auto& cell : row) {
      // Two spaces go only between cells that follow some text: cells {"Bank 1", "500"} give "Bank
      // 1  500", and an empty first cell adds no separator.
      if (!item.empty()) item += "  ";
      item += cell;
    }
    items.push_back(std::move(item));
  }
  const auto chosen = ui.chooseFromList(choice.title, choice.heading, items);
  // An index the UI returns outside the rows counts as no choice, so callers can index choice.rows
  // with the result directly.
  if (!chosen || *chosen >= choice.rows.size()) return std::nullopt;
  return chosen;
}

// ---- opening

GameWindowModel::GameWindowModel(Session& session, int32_t round, state::GameState& world)
    : s_(session),
      game_(session.currentGame.name),
      round_(round),
      state_(world),
      index_(std::make_unique<turn::StateIndex>(world)),
      ctx_(*index_) {
  // The long lists make their rows when drawn; what they read lives as long as this model.
  ctx_.rowsWhenRead = alive_;
  // Every list choice the model makes goes through the session's UI; the lambda captures this, so
  // it is only valid while the model lives.
  listChoice_ = [this](const ListChoice& choice) { return chooseWithUi(s_.ui, choice); };
}

// Opens the current round for a player: loads the world into the session, reads the statistics
// and, if they lack this round, adds them on a background thread. Then it loads the turn, finds
// the player, merges in the standing commands and may open the changes view.
std::unique_ptr<GameWindowModel> GameWindowModel::open(Session& session, int32_t round,
                                                       const std::string& playerName) {
  const std::filesystem::path& base = session.playerFolder();
  const std::string game = session.currentGame.name;
  state::GameState loaded;
  if (!state::loadState(base, game, round, playerName, loaded, session.ui)) return nullptr;
  // A missing file loads nothing and says nothing; without the round's world there is no window.
  if (loaded.round != round) return nullptr;
  // The model below is built over session.gameState itself, the constructor taking it by
  // reference, so the world lives in the session rather than in the model.
  session.gameState = std::move(loaded);

  std::unique_ptr<GameWindowModel> m(new GameWindowModel(session, round, session.gameState));
  // Without an earlier round, toggleChanges() can never open the changes view.
  m->earlierRound_ = state::newestEarlierRound(base, game, round);
  // If the statistics read back stop before this round (for example 11 when round 12 is opened),
  // this is taken as the round's first opening and its statistics are added in the background.
  if (net::ReadStatistics(base, game, round, m->statistics_, session.ui, &session.log) < round) {
    m->firstOpening_ = true;
    GameWindowModel* model = m.get();
    // The task gets a raw pointer to the model and writes statistics_ while reading the world
    // through index_. The destructor waits for it, and statistics(), closeDialog and
    // restoreMachines call awaitStatistics() before they read the statistics or change machines.
    m->statisticsAdded_ = std::async(std::launch::async, [model, base, game, round, playerName] {
      net::AddRoundStatistics(base, game, round, playerName, *model->index_, model->statistics_);
    });
  }
  net::LoadTurn(base, game, round, m->turn_, &session.log);
  // player_ points into the world's player records, so it stays valid only as long as that vector
  // is not resized.
  for (const auto& p : m->state_.players) {
    if (p.name == playerName) {
      m->player_ = &p;
      break;
    }
  }
  if (m->player_ == nullptr) {
    // Returning nullptr here destroys m, and its destructor first waits for a statistics task that
    // may already be running.
    session.ui.message("Fehler", "Konnte den Spieler " + playerName + " nicht finden");
    return nullptr;
  }
  // The view context learns the player and the turn only now, so no list may be built before this
  // point.
  m->ctx_.player = m->player_;
  m->ctx_.turn = &m->turn_;
  turn::loadStandingCommands(base, game, m->standing_, &session.log);
  turn::copyStandingCommandsIntoEmptyTurn(m->standing_, m->turn_, session.clock.now());
  m->message_ = "Willkommen zu Spielzug " + std::to_string(round) + ", " + playerName;
  // The changes view opens by itself only on a first opening, when an earlier round exists and the
  // preference asks for it.
  if (m->firstOpening_ && m->earlierRound_ && m->showChangesAtOpening()) m->toggleChanges();
  return m;
}

std::vector<int32_t> GameWindowModel::storedRounds() const { return state::storedRounds(s_.playerFolder(), game_); }

// Opens another round for looking back: the new model owns its world through ownState_, only reads
// the stored statistics, loads that round's turn, finds the same player by name and loads no
// standing commands.
std::unique_ptr<GameWindowModel> GameWindowModel::openRound(int32_t round) {
  auto world = std::make_unique<state::GameState>();
  if (!state::loadState(s_.playerFolder(), game_, round, player_->name, *world, s_.ui)) return nullptr;
  if (world->round != round) return nullptr;
  // The reference is taken before the unique_ptr moves into ownState_; moving the pointer leaves
  // the world at the same address, so held stays valid.
  state::GameState& held = *world;
  std::unique_ptr<GameWindowModel> m(new GameWindowModel(s_, round, held));
  m->ownState_ = std::move(world);
  // The statistics as they are; a look back adds nothing to them.
  net::ReadStatistics(s_.playerFolder(), game_, round, m->statistics_, s_.ui, &s_.log);
  net::LoadTurn(s_.playerFolder(), game_, round, m->turn_, &s_.log);
  for (const auto& p : held.players) {
    if (p.name == player_->name) {
      m->player_ = &p;
      break;
    }
  }
  if (m->player_ == nullptr) {
    // The name used is this model's player's, since a look back is for the same player.
    s_.ui.message("Fehler", "Konnte den Spieler " + player_->name + " nicht finden");
    return nullptr;
  }
  m->ctx_.player = m->player_;
  m->ctx_.turn = &m->turn_;
  m->message_ = "Rückblick auf Spielzug " + std::to_string(round);
  return m;
}

// Waiting here keeps the background task from writing statistics_ or reading index_ after the
// model is gone.
GameWindowModel::~GameWindowModel() {
  if (statisticsAdded_.valid()) statisticsAdded_.wait();
}

// Blocks until the background statistics task, if one was started, has finished.
void GameWindowModel::awaitStatistics() const {
  if (statisticsAdded_.valid()) statisticsAdded_.get();
}

// Waits first, so no caller reads statistics_ while the background task may still fill it.
const views::Statistics& GameWindowModel::statistics() const {
  awaitStatistics();
  return statistics_;
}

// ---- window

std::string GameWindowModel::title() const {
  // For round 12 this gives "Wirtschaftssimulation - Spielzug 12 - " plus the game name, with "
  // (Rückblick)" added when looking back.
  return std::string(kProgramTitle) + " - Spielzug " + std::to_string(round_) + " - " + game_ +
         (review() ? " (Rückblick)" : "");
}

// The three status bar fields: the number of commands in the turn, the acting participant's name
// with its cash, and the last status message.
std::array<std::string, 3> GameWindowModel::statusFields() const {
  // The money of whoever acts: what the turn's orders are paid from.
  const state::OwnerRef who = actor();
  return {"Anz. Befehle: " + std::to_string(turn_.commands.size()),
          turn::ownerName(*index_, who) + ": " + state::MoneyText(turn::cashOf(*index_, who)), message_};
}

void GameWindowModel::showTab(GameTab tab) {
  // Choosing the tab already shown changes nothing and does not bump version_.
  if (tab == tab_) return;
  tab_ = tab;
  // The summary's "Je Panel" notices follow the tab.
  cache_[static_cast<size_t>(GameList::Summary)].reset();
  // version_ rises on every visible change, telling whoever watches it that the window must be
  // drawn again.
  ++version_;
}

void GameWindowModel::setDialogAvailable(GameDialog dialog, bool available) {
  // A dialog marked unavailable disables every button that opens it (see button()).
  dialogs_[static_cast<size_t>(dialog)] = available;
  ++version_;
}

// Drops every cached list, so each one is built again from the current world and turn when next
// asked for.
void GameWindowModel::changed() {
  for (auto& v : cache_) v.reset();
  // Whatever changed may have been the turn: it is checked again when next asked.
  ++turnRevision_;
  ++version_;
}

void GameWindowModel::setStatus(std::string text) {
  message_ = std::move(text);
  ++version_;
}

// Adds one command line to the turn for the given actor, as one history step. If AddCommand does
// not report Added, the turn, the selection and the status stay as they were.
void GameWindowModel::addCommand(int32_t actorId, int32_t actorKind, const std::string& line) {
  const TurnChange change(*this);
  if (turn::AddCommand(turn_, actorId, actorKind, line, s_.clock.now()) != turn::AddResult::Added) return;
  // Command rows are identified by their 1-based position (commandRows), so a kept selection would
  // point at other commands once the list shifts.
  selection_[static_cast<size_t>(GameList::Commands)].clear();
  changed();
  // The status is set inside the TurnChange scope, so the recorded history step takes this text as
  // its own.
  setStatus(turn::DescribeCommand(*index_, line));
}

// ---- the history of the turn

GameWindowModel::TurnChange::TurnChange(GameWindowModel& model) : m(model) {
  // Only the outermost TurnChange copies the turn and standing commands; nested ones join the same
  // step, and the step is recorded when the count falls back to zero.
  if (m.changeDepth_++ > 0) return;
  m.turnBefore_ = m.turn_.commands;
  m.standingBefore_ = m.standing_.commands;
  m.machinesBefore_.clear();
  m.machinesAfter_.clear();
}

GameWindowModel::TurnChange::~TurnChange() {
  // Runs for every outermost change, so each TurnChange scope yields exactly one recorded step.
  if (--m.changeDepth_ == 0) m.recordChange();
}

// Makes one history step from the difference between the copies taken when the change began and
// the commands now, plus the machine records the change collected.
void GameWindowModel::recordChange() {
  turn::TurnStep step;
  step.turn = turn::diffCommands(turnBefore_, turn_.commands);
  step.standing = turn::diffCommands(standingBefore_, standing_.commands);
  step.machinesBefore = std::move(machinesBefore_);
  step.machinesAfter = std::move(machinesAfter_);
  // message_ at this point is the status set during the change, which undo and redo later show
  // after their prefix.
  step.text = message_;
  history_.record(std::move(step));
  // The copies are let go: a large turn is not held twice between changes.
  turnBefore_ = {};
  standingBefore_ = {};
  machinesBefore_ = {};
  machinesAfter_ = {};
}

// Writes machine records back into the world, matching them by machine id; undo passes the records
// before a step and walks them backwards, while redo passes the records after it and walks
// forwards.
void GameWindowModel::restoreMachines(const std::vector<state::Machine>& records, bool backwards) {
  if (records.empty()) return;
  // The statistics of the round may still be taken from the world these records are part of.
  awaitStatistics();
  // A machine planned twice in one step: undoing ends at the first record it had.
  for (size_t k = 0; k < records.size(); ++k) {
    // Example: machine 7 planned twice in one commit has before records [A, B] and after records
    // [B, C]. Undo writes B, then A, and ends at A; redo writes B, then C, and ends at C.
    const state::Machine& record = records[backwards ? records.size() - 1 - k : k];
    const auto at = std::find_if(state_.machines.begin(), state_.machines.end(),
                                 [&](const state::Machine& m) { return m.id() == record.id(); });
    // A record whose machine is no longer in the world is skipped.
    if (at != state_.machines.end()) *at = record;
  }
}

// Common ending of undo and redo: both command selections are cleared because row ids are
// positions, every list is rebuilt, and the status becomes the prefix plus the step's text, e.g.
// "Rückgängig: " and the text the step was recorded with.
void GameWindowModel::historyMoved(const turn::TurnStep& step, std::string_view said) {
  selection_[static_cast<size_t>(GameList::Commands)].clear();
  selection_[static_cast<size_t>(GameList::StandingCommands)].clear();
  changed();
  setStatus(std::string(said) + step.text);
}

void GameWindowModel::undo() {
  // enabledRule refuses when looking back or when history_ reports nothing to undo, so
  // history_.undo is only reached when canUndo() holds.
  if (!enabledRule(GameButton::Undo)) return;
  const turn::TurnStep* step = history_.undo(turn_, standing_);
  // history_.undo puts back the commands; the machines planned in that step are restored here from
  // the records before it.
  restoreMachines(step->machinesBefore, true);
  historyMoved(*step, "Rückgängig: ");
}

void GameWindowModel::redo() {
  if (!enabledRule(GameButton::Redo)) return;
  const turn::TurnStep* step = history_.redo(turn_, standing_);
  restoreMachines(step->machinesAfter, false);
  historyMoved(*step, "Wiederholt: ");
}

// ---- selection of the acting participant

void GameWindowModel::select(state::OwnerRef firm) {
  // The actor is taken before the change so that selectionChanged can tell whether who acts has
  // changed.
  const state::OwnerRef before = actor();
  std::string name;
  // Only an existing company or bank with a nonzero id is selected; a player reference, id 0 or an
  // unknown id clears the selection instead.
  if (firm.is(state::OwnerKind::Company) && firm.id != 0) {
    if (const auto* c = index_->company(firm.id)) name = "Firma ausgewählt: " + c->name;
  } else if (firm.is(state::OwnerKind::Bank) && firm.id != 0) {
    if (const auto* b = index_->bank(firm.id)) name = "Bank ausgewählt: " + b->name;
  }
  if (name.empty()) {
    clearSelection();
    return;
  }
  // A company and a bank are never selected at once: choosing one sets the other's id to zero.
  ctx_.selectedCompany = firm.is(state::OwnerKind::Company) ? firm.id : 0;
  ctx_.selectedBank = firm.is(state::OwnerKind::Bank) ? firm.id : 0;
  selectionChanged(before);
  setStatus(std::move(name));
}

void GameWindowModel::clearSelection() {
  const state::OwnerRef before = actor();
  ctx_.selectedCompany = 0;
  ctx_.selectedBank = 0;
  selectionChanged(before);
  setStatus("Spieler");
}

// Resets what belongs to the previous selection: the storage change, the worker shown in the info
// list, and the charts through chartVersion_.
void GameWindowModel::selectionChanged(state::OwnerRef actorBefore) {
  storageChange_ = 0;
  shownWorker_ = 0;
  ++chartVersion_;  // the company and bank series chart the selection
  // Selecting a firm the player does not act for leaves actor() as it was, so the item kind filter
  // keeps its choice.
  if (actor() != actorBefore) {
    // The item kinds depend on who acts: the filter is filled anew and starts at "- alle -".
    itemKind_ = views::kAllItemKinds;
    selection_[static_cast<size_t>(GameList::ItemKinds)].clear();
  }
  changed();
}

state::OwnerRef GameWindowModel::selected() const {
  // A selected company wins over a bank; with neither, the result is a player reference with id 0,
  // not the player's own id.
  if (ctx_.selectedCompany != 0) return state::OwnerRef::of(state::OwnerKind::Company, ctx_.selectedCompany);
  if (ctx_.selectedBank != 0) return state::OwnerRef::of(state::OwnerKind::Bank, ctx_.selectedBank);
  return state::OwnerRef::of(state::OwnerKind::Player, 0);
}

state::OwnerRef GameWindowModel::actor() const {
  const state::OwnerRef firm = selected();
  // A selected firm acts only if the player acts for it. A foreign company can be selected to show
  // its balance sheet while the player's own id stays the actor.
  if (firm.id != 0 && ctx_.actsFor(firm.kind, firm.id)) return firm;
  return state::OwnerRef::of(state::OwnerKind::Player, player_->id());
}

state::OwnerRef GameWindowModel::actingFirm() const {
  const state::OwnerRef who = actor();
  // Gives the acting company or bank, or a player reference with id 0 when the player acts alone;
  // the button rules test this id against zero.
  return who.isFirm() ? who : state::OwnerRef::of(state::OwnerKind::Player, 0);
}

state::OwnerRef GameWindowModel::me() const { return state::OwnerRef::of(state::OwnerKind::Player, player_->id()); }

int32_t GameWindowModel::actingCompany() const {
  const state::OwnerRef who = actor();
  // Zero when a bank or the player acts, which disables the company-only buttons.
  return who.is(state::OwnerKind::Company) ? who.id : 0;
}

std::string GameWindowModel::actorCaption() const {
  const state::OwnerRef who = actor();
  if (who.is(state::OwnerKind::Company)) return "Firma: " + turn::ownerName(*index_, who);
  if (who.is(state::OwnerKind::Bank)) return "Bank: " + turn::ownerName(*index_, who);
  return "Firma: (keine Firma ausgewählt)";
}

std::string GameWindowModel::profitLossOwner() const {
  const state::OwnerRef who = actor();
  // The name shown over the profit and loss lists, those of the acting participant.
  return index_->participantName(who.id, who.kind);
}

// ---- the table of lists

struct GameWindowModel::ListEntry {
  // The list's tab, caption, preference name and default column widths.
  GameListInfo info;
  // Builds the whole view from the model; it runs on worker threads in buildLists, so it only
  // reads.
  views::View (*build)(const GameWindowModel& m);
  // How many records the list walks, roughly: the window builds the longest lists first.
  size_t (*length)(const state::GameState& s) = nullptr;
};

// Describes every GameList: its info, builder and record count. The table is indexed by the enum
// value, so its entries must stand in GameList order.
const std::array<GameWindowModel::ListEntry, kGameListCount>& GameWindowModel::listTable() {
  using L = GameList;
  using T = GameTab;
  using M = GameWindowModel;
  using S = state::GameState;
  // Built once, on the first call, and shared by all models.
  static const std::array<ListEntry, kGameListCount> kTable = {{
      {{L::PrivateAktiva, T::Privat, "Aktiv", "private-aktiva", {120, 90}},
       [](const M& m) { return views::privateAktiva(m.ctx_); }},
      {{L::PrivatePassiva, T::Privat, "Passiv", "private-passiva", {120, 90}},
       [](const M& m) { return views::privatePassiva(m.ctx_); }},
      {{L::PrivateAccounts, T::Privat, "Kontokorrent", "private-accounts", {150, 100, 100, 100}},
       [](const M& m) { return views::privateAccounts(m.ctx_); }},
      {{L::PrivateShares, T::Privat, "Aktien", "private-shares", {160, 40, 100}},
       [](const M& m) { return views::privateShares(m.ctx_); }},
      {{L::PrivateSavings, T::Privat, "Sparkonten", "private-savings", {160, 40, 100}},
       [](const M& m) { return views::privateSavings(m.ctx_); }},
      {{L::PrivateLoans, T::Privat, "Kredite", "private-loans", {140, 60, 90, 60, 90}},
       [](const M& m) { return views::privateLoans(m.ctx_); }},
      {{L::PrivateFunds, T::Privat, "Fonds", "private-funds", {160, 40, 100}},
       [](const M& m) { return views::privateFunds(m.ctx_); }},
      {{L::Companies, T::Firmen, "Firmen", "companies", {150, 50, 40, 30, 50, 80}, false, true},
       [](const M& m) { return views::companyList(m.ctx_, m.onlyOwnCompanies_); },
       [](const S& s) { return s.companies.size() + s.banks.size(); }},
      {{L::Warehouse, T::Firmen, "Warenlager", "warehouse", {100, 60, 50}},
       [](const M& m) { return views::warehouse(m.ctx_, m.actingCompany()); }},
      {{L::CompanyBalance, T::Firmen, "Finanz-Info", "company-balance", {112, 76, 2, 92, 70}},
       [](const M& m) { return views::firmBalance(m.ctx_, m.selected()); }},
      {{L::CompanyAccounts, T::Firmen, "KontoKorrent", "company-accounts", {100, 80, 90}},
       [](const M& m) { return views::companyAccounts(m.ctx_, m.actingFirm()); }},
      {{L::CompanyLoans, T::Firmen, "Kredite", "company-loans", {110, 50, 80, 40}},
       [](const M& m) { return views::companyLoans(m.ctx_, m.actingFirm()); }},
      {{L::CompanySavings, T::Firmen, "Sparen", "company-savings", {110, 50, 100}},
       [](const M& m) { return views::companySavings(m.ctx_, m.actingFirm()); }},
      {{L::CompanyShares, T::Firmen, "Aktien", "company-shares", {110, 40, 50, 80}},
       [](const M& m) { return views::companyShares(m.ctx_, m.actingFirm()); }},
      {{L::CompanyFunds, T::Firmen, "Fonds", "company-funds", {110, 40, 50, 80}},
       [](const M& m) { return views::companyFunds(m.ctx_, m.actingFirm()); }},
      {{L::CompanyGroup, T::Firmen, "Konzern", "company-group", {110, 35, 100}},
       [](const M& m) { return views::companyGroup(m.ctx_, m.ctx_.selectedCompany); }},
      {{L::ActingParticipants, std::nullopt, "für Firma", "acting-participants", {}},
       [](const M& m) { return views::actingParticipants(m.ctx_); }},
      {{L::Forests, T::Wald, "Wald", "forests", {50, 190, 180, 100}, false, true},
       [](const M& m) { return views::forestList(m.ctx_, m.actor(), m.forestFilter_); },
       [](const S& s) { return s.forests.size(); }},
      {{L::ForestOffers, T::Wald, "Wald handeln", "forest-offers", {55, 140, 70, 170}},
       [](const M& m) { return views::forestOfferList(m.ctx_); },
       [](const S& s) { return s.marketOffers.size(); }},
      {{L::LoggingRights, T::Wald, "Abholzungsrechte handeln", "logging-rights", {90, 55, 50, 70, 185}, false, true},
       [](const M& m) { return views::loggingRightsList(m.ctx_, m.rightsFilter_); },
       [](const S& s) { return s.loggingRights.size(); }},
      {{L::Workers, T::Arbeiter, "Arbeiter", "workers", {120, 60, 200, 100}},
       [](const M& m) { return views::workerList(m.ctx_, m.actingCompany()); },
       [](const S& s) { return s.employments.size(); }},
      {{L::WorkerInfo, T::Arbeiter, "ArbeiterInfo", "worker-info", {110, 150}},
       [](const M& m) { return views::workerInfo(m.ctx_, m.shownWorker_); }},
      {{L::JobMarket, T::Arbeiter, "Arbeitsmarkt", "job-market", {110, 60, 220, 160}, true, true},
       [](const M& m) { return views::jobMarket(m.ctx_); },
       [](const S& s) { return s.workers.size(); }},
      {{L::JobOffers, T::Arbeiter, "Stellenangebote", "job-offers", {110, 60, 80}},
       [](const M& m) { return views::jobOffers(m.ctx_, m.actingCompany()); }},
      {{L::Machines, T::Produktion, "Maschinen", "machines", {45, 110, 75, 170, 60, 100, 80, 320}},
       [](const M& m) { return views::machineList(m.ctx_, m.actingCompany()); },
       [](const S& s) { return s.machines.size(); }},
      {{L::ProductionGoods, T::Produktion, "Waren", "production-goods", {100, 50, 50, 50}},
       [](const M& m) { return views::productionGoods(m.ctx_, m.actingCompany()); }},
      {{L::MachineMarket, T::Produktion, "Maschinenmarkt", "machine-market", {130, 50, 90, 180, 120}, false, true},
       [](const M& m) {
         // "Eigene Angebote" are the acting company's.
         views::ViewContext ctx = m.ctx_;
         // A copy of the context carries the acting company as the selection, so this list sees it
         // without touching the model's own ctx_.
         ctx.selectedCompany = m.actingCompany();
         return views::machineMarket(ctx, m.marketChoice_, m.ownMarketOffers_);
       },
       [](const S& s) { return s.marketOffers.size(); }},
      {{L::Research, T::Forschung, "Forschungsbereiche", "research", {170, 110, 90, 80}},
       [](const M& m) { return views::researchList(m.ctx_, m.actingCompany()); }},
      {{L::GoodsTrade, T::Handel, "Waren", "goods-trade", {110, 90, 80}, false, true},
       [](const M& m) { return views::goodsTradeList(m.ctx_, m.actingCompany()); }},
      {{L::ShareTrade, T::Handel, "Aktien", "share-trade", {150, 60, 50, 60}, false, true},
       [](const M& m) { return views::shareTradeList(m.ctx_, m.actor()); },
       [](const S& s) { return s.stocks.size(); }},
      {{L::ItemKinds, T::Handel, "Handelsgut", "item-kinds", {}},
       [](const M& m) { return views::itemKindFilter(m.ctx_, m.actor().kind); }},
      {{L::Trades, T::Handel, "Börsenhandel", "trades", {200, 60, 80, 90, 60}, false, true},
       [](const M& m) { return views::tradesList(m.ctx_, m.actor(), m.itemKind_); },
       [](const S& s) { return s.trades.size(); }},
      {{L::Laws, T::Politik, "Gesetzeslage", "laws", {160, 80, 500}}, [](const M& m) { return views::lawList(m.ctx_); }},
      {{L::Initiatives, T::Politik, "Gesetzesinitiativen", "initiatives", {160, 100, 400}},
       [](const M& m) { return views::initiativeList(m.ctx_); }},
      {{L::Commands, T::Aktionen, "Aktionen", "", {560, 250}, true},
       [](const M& m) { return m.commandRows(m.turn_.commands, {"Bereich", "Detail"}); }},
      {{L::StandingCommands, T::Aktionen, "regelmässige Befehle", "", {560, 250}, true},
       [](const M& m) { return m.commandRows(m.standing_.commands, {"Detail", "Aktion"}); }},
      {{L::Summary, std::nullopt, "Zusammenfassung", "notices", {900}, false, true},
       [](const M& m) { return views::noticeList(m.ctx_, m.noticeMode_, static_cast<int32_t>(m.tab_)); },
       [](const S& s) { return s.notices.size(); }},
      {{L::ProfitLoss, std::nullopt, "Gesamtrechnung", "profit-loss", {245, 90}},
       [](const M& m) {
         // The profit and loss lists follow the actor, not the selected firm.
         const auto who = m.actor();
         return views::profitAndLoss(m.ctx_, who.id, who.kind);
       }},
      {{L::ProfitLossDetail, std::nullopt, "Detailaufstellung", "profit-loss-detail", {150, 80}},
       [](const M& m) {
         const auto who = m.actor();
         return views::profitAndLossDetail(m.ctx_, who.id, who.kind, m.profitLossLine_);
       }},
      {{L::TurnCheck, std::nullopt, "Zugprüfung", "", {90, 160, 310, 400}},
       [](const M& m) {
         // The check is made before the list is built (turnCheck()); a list asked for first shows it.
         return m.turnCheck_ ? views::turnCheckList(*m.index_, *m.turnCheck_) : views::View{};
       }},
      {{L::Changes, std::nullopt, "Veränderungen", "", {330, 130, 130, 130}},
       [](const M& m) { return m.changes_ ? *m.changes_ : views::View{}; }},
  }};
  // The same table is returned on every call.
  return kTable;
}

const GameListInfo& gameListInfo(GameList list) {
  // Uses the list's enum value as the index into the table.
  return GameWindowModel::listTable()[static_cast<size_t>(list)].info;
}

std::string_view gameListName(GameList list) {
  // Lists with an empty name in the table get the fixed names below; any other list without one
  // gets "", which keepListLayouts treats as not to be stored.
  const std::string_view view = gameListInfo(list).view;
  if (!view.empty()) return view;
  switch (list) {
    case GameList::Commands:
      return "commands";
    case GameList::StandingCommands:
      return "standing-commands";
    case GameList::TurnCheck:
      return "turn-check";
    case GameList::Changes:
      return "changes";
    default:
      return "";
  }
}

namespace {

// What a layout of the list may hold: one width per column of the table's, a sort of one of them.
ListLayout fitted(const GameListInfo& info, ListLayout layout) {
  // Fits a stored layout to the table's columns: for a four-column list, three stored widths are
  // replaced by the table's four, and a sort on column 5 falls back to the default sort.
  const auto columns = static_cast<int32_t>(info.widths.size());
  if (layout.widths.size() != info.widths.size())
    layout.widths.assign(info.widths.begin(), info.widths.end());
  if (layout.sort.column >= columns) layout.sort = {};
  return layout;
}

}  // namespace

// A layout stored under the list's name is used if there is one, else the defaults, and either is
// fitted to the current columns.
ListLayout GameWindowModel::listLayout(GameList list) const {
  const GameListInfo& info = gameListInfo(list);
  const auto& stored = s_.preferences.lists;
  const auto at = stored.find(gameListName(list));
  return fitted(info, at != stored.end() ? at->second : ListLayout{});
}

// Stores the window's column layouts in the preferences, keeping only those that differ from the
// defaults, and writes the preferences only if something changed; it returns whether anything was
// written.
bool GameWindowModel::keepListLayouts(const std::vector<std::pair<GameList, ListLayout>>& layouts) {
  auto& stored = s_.preferences.lists;
  bool changed = false;
  for (const auto& [list, layout] : layouts) {
    const GameListInfo& info = gameListInfo(list);
    const std::string_view name = gameListName(list);
    // Lists without columns or a name, and layouts whose width count does not match the table, are
    // left as stored.
    if (info.widths.empty() || name.empty() || layout.widths.size() != info.widths.size()) continue;
    const ListLayout kept = fitted(info, layout);
    const auto at = stored.find(name);
    // A layout equal to the defaults is erased rather than stored, so the preferences only hold
    // deviations.
    if (kept == fitted(info, {})) {
      if (at == stored.end()) continue;
      stored.erase(at);
    } else if (at == stored.end()) {
      stored.emplace(std::string(name), kept);
    } else if (at->second != kept) {
      at->second = kept;
    } else {
      continue;
    }
    changed = true;
  }
  // With nothing changed, the && skips the write and the result is false.
  return changed && WritePreferences(s_.preferences, s_.log);
}

// Rows for the Aktionen lists: each command's description and its raw text, with the 1-based
// position as row id, so the third command has id 3.
views::View GameWindowModel::commandRows(const std::vector<turn::Command>& commands,
                                         std::vector<std::string> columns) const {
  views::View v;
  v.columns = std::move(columns);
  v.rows.reserve(commands.size());
  for (size_t i = 0; i < commands.size(); ++i) {
    views::Row& row = v.rows.emplace_back();
    row.cells = {turn::DescribeCommand(*index_, commands[i].text), commands[i].text};
    row.id = static_cast<int64_t>(i) + 1;
  }
  return v;
}

views::View GameWindowModel::buildList(GameList list) const { return listTable()[static_cast<size_t>(list)].build(*this); }

const views::View& GameWindowModel::list(GameList list) {
  // The check is brought up to date first, which drops the TurnCheck slot if the check was stale,
  // so the slot read below is never built from an outdated check.
  if (list == GameList::TurnCheck) ensureTurnChecked();  // the findings of the turn as it stands
  auto& slot = cache_[static_cast<size_t>(list)];
  // A list is built only when its slot is empty; every setter and changed() empty the slots whose
  // content they affect.
  if (!slot) slot = buildList(list);
  return *slot;
}

// Builds the requested lists that are not cached yet, on several threads at once. The turn check
// is brought up to date on this thread first, because the builders only read.
void GameWindowModel::buildLists(const std::vector<GameList>& lists) {
  if (std::find(lists.begin(), lists.end(), GameList::TurnCheck) != lists.end()) ensureTurnChecked();
  std::vector<GameList> missing;
  for (const GameList l : lists) {
    // Duplicates in the request are built once.
    if (!cache_[static_cast<size_t>(l)] && std::find(missing.begin(), missing.end(), l) == missing.end())
      missing.push_back(l);
  }
  // Longest first, so that no long list is left to one thread at the end: the lists over the
  // world's long record lists take nearly all the time.
  const auto length = [this](GameList l) -> size_t {
    const auto count = listTable()[static_cast<size_t>(l)].length;
    // Lists without a record count count as 0 and go last.
    return count != nullptr ? count(state_) : 0;
  };
  // Example: forests with 3000 records go before trades with 800; the stable sort keeps the
  // requested order among lists of equal length.
  std::stable_sort(missing.begin(), missing.end(), [&](GameList a, GameList b) { return length(a) > length(b); });
  std::vector<views::View> built(missing.size());
  // Each thread writes only its own slot in built, and the cache is filled afterwards on this
  // thread, so cache_ is never written concurrently.
  platform::forEachInParallel(missing.size(), [&](size_t i) { built[i] = buildList(missing[i]); });
  for (size_t i = 0; i < missing.size(); ++i) cache_[static_cast<size_t>(missing[i])] = std::move(built[i]);
}

// Stores the selection of a list as row ids, not positions, so it survives a rebuild, and then
// lets the lists that depend on it follow.
void GameWindowModel::selectRows(GameList which, const std::vector<size_t>& rows) {
  const views::View& v = list(which);
  std::vector<int64_t> ids;
  for (size_t r : rows) {
    // Positions outside the current list are ignored.
    if (r < v.rows.size()) ids.push_back(v.rows.id(r));
  }
  // A single-select list keeps only the last id: rows {2, 5} keep the id of row 5.
  if (!gameListInfo(which).multiSelect && ids.size() > 1) ids.erase(ids.begin(), ids.end() - 1);
  selection_[static_cast<size_t>(which)] = ids;
  ++version_;
  const std::optional<int64_t> id = ids.empty() ? std::nullopt : std::optional<int64_t>(ids.back());
  const auto drop = [this](GameList l) { cache_[static_cast<size_t>(l)].reset(); };
  switch (which) {
    case GameList::Companies:
    case GameList::ActingParticipants:
      if (id) {
        // Choosing the firm already selected calls nothing, so the filters and the worker shown
        // are not reset.
        if (const state::OwnerRef firm = views::participantOfRow(*id); firm != selected()) select(firm);
      } else {
        clearSelection();
      }
      break;
    case GameList::Workers:
      // The row id is taken as the worker id, and with no row the worker info list shows worker 0.
      shownWorker_ = id ? static_cast<int32_t>(*id) : 0;
      drop(GameList::WorkerInfo);
      break;
    case GameList::ProfitLoss:
      profitLossLine_ = id ? static_cast<int32_t>(*id) : 0;
      drop(GameList::ProfitLossDetail);
      break;
    case GameList::ItemKinds:
      // No selected row means the filter shows all item kinds.
      itemKind_ = id ? static_cast<int32_t>(*id) : views::kAllItemKinds;
      drop(GameList::Trades);
      break;
    case GameList::GoodsTrade:
    case GameList::ShareTrade:
      // The price chart keeps the last row chosen in either trade list; clearing the selection
      // keeps the chart as it was.
      if (id) priceOf_ = std::make_pair(which, *id);
      break;
    default:
      break;
  }
}

// Maps the stored ids back to positions in the current list, building it if needed. Ids no longer
// in it are dropped, and the result follows the order of the selection.
std::vector<size_t> GameWindowModel::selectedRows(GameList which) {
  const auto& ids = selection_[static_cast<size_t>(which)];
  std::vector<size_t> rows;
  if (ids.empty()) return rows;
  const views::View& v = list(which);
  for (int64_t id : ids) {
    for (size_t r = 0; r < v.rows.size(); ++r) {
      if (v.rows.id(r) == id) {
        rows.push_back(r);
        break;
      }
    }
  }
  return rows;
}

// Only ids that still exist in the list, in the order of the selection.
std::vector<int64_t> GameWindowModel::selectedIds(GameList which) {
  std::vector<int64_t> ids;
  const views::View& v = list(which);
  for (size_t r : selectedRows(which)) ids.push_back(v.rows.id(r));
  return ids;
}

std::optional<int64_t> GameWindowModel::selectedId(GameList which) {
  // Returning early keeps a list from being built just to learn that nothing is selected.
  if (selection_[static_cast<size_t>(which)].empty()) return std::nullopt;
  const auto ids = selectedIds(which);
  if (ids.empty()) return std::nullopt;
  // Of several selected rows, the last one chosen counts.
  return ids.back();
}

void GameWindowModel::setOnlyOwnCompanies(bool onlyOwn) {
  onlyOwnCompanies_ = onlyOwn;
  cache_[static_cast<size_t>(GameList::Companies)].reset();
  ++version_;
  // A company or bank that is no longer listed cannot stay selected: the balance sheet and the
  // warehouse would show what the list does not.
  const state::OwnerRef firm = selected();
  // Showing only own companies removes foreign ones from the list, so a foreign selection is
  // cleared; a firm the player acts for stays selected.
  if (onlyOwn && firm.id != 0 && !ctx_.actsFor(firm.kind, firm.id)) clearSelection();
}

void GameWindowModel::setForestFilter(views::ForestFilter filter) {
  forestFilter_ = filter;
  // Each filter setter drops only the one list slot its filter feeds.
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

// Checking an option makes it the filter; unchecking the active option falls back to All, and
// unchecking another option leaves the filter as it is.
void GameWindowModel::setRightsOption(views::RightsFilter option, bool checked) {
  if (checked) {
    setRightsFilter(option);
  } else if (rightsFilter_ == option) {
    setRightsFilter(views::RightsFilter::All);
  }
}

void GameWindowModel::setNoticeMode(views::NoticeMode mode) {
  noticeMode_ = mode;
  cache_[static_cast<size_t>(GameList::Summary)].reset();
  ++version_;
}

// ---- selected records

const state::Machine* GameWindowModel::selectedMachine() {
  const auto id = selectedId(GameList::Machines);
  // The selected row id of the machine list is looked up as a machine id.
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
  // The first offer of the selected right counts.
  for (const auto& o : state_.marketOffers) {
    if (o.itemKind() == static_cast<int32_t>(state::ItemKind::LoggingRights) && o.itemId() == *id) return &o;
  }
  return nullptr;
}

// The acting company's machines that pass the owner and input goods test below; none at all when
// no company acts.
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
  // The selected row id of the account list is taken as the bank id of the account.
  const auto bank = selectedId(company ? GameList::CompanyAccounts : GameList::PrivateAccounts);
  if (!bank) return nullptr;
  const state::OwnerRef owner = financeOwner(company);
  // Without a finance owner there is no account to find.
  if (owner.id == 0) return nullptr;
  for (const auto& a : state_.currentAccounts) {
    if (a.ownerId() == owner.id && a.ownerKind() == owner.kind && a.bankId() == *bank) return &a;
  }
  return nullptr;
}

// ---- buttons

// One row per button: its caption, the dialog it opens (or none), when it is enabled, and what a
// click does when it opens no dialog (none: the window itself acts, e.g. "Ende mit senden").
struct GameWindowModel::ButtonEntry {
  // The enum value of the row, checked against its position at compile time.
  GameButton button;
  std::string_view label;
  // Its keys (ButtonState::shortcut). The letters differ among the buttons shown at once: those
  // of one tab (of one inner tab), those beside the tabs and the window's own keys.
  std::string_view shortcut;
  // D::None means a click runs press or, if press is empty, is left to the window; any other value
  // names the dialog the window opens.
  GameDialog dialog;
  // Whether the button may be used now, before dialog availability and the look-back rule are
  // applied in button().
  bool (*enabled)(GameWindowModel& m);
  // Runs on a click for buttons that open no dialog.
  void (*press)(GameWindowModel& m) = nullptr;
};

// One entry per GameButton, indexed by the enum value; as constexpr data, the rules and actions
// are captureless lambdas that convert to function pointers.
const std::array<GameWindowModel::ButtonEntry, kGameButtonCount>& GameWindowModel::buttonTable() {
  using B = GameButton;
  using D = GameDialog;
  using M = GameWindowModel;
  using L = GameList;
  // For buttons usable whenever the window itself allows.
  static constexpr auto always = [](M&) { return true; };
  // Fund trading and the company tab's share trading have no command; the job offer buttons and
  // "Arbeiter zuweisen" of "Produktion" have none either.
  static constexpr auto never = [](M&) { return false; };
  // Company-only actions need a company acting; a bank or the player alone is not enough.
  static constexpr auto company = [](M& m) { return m.actingCompany() != 0; };
  // Needs a company or a bank acting.
  static constexpr auto firm = [](M& m) { return m.actingFirm().id != 0; };
  static constexpr std::array<ButtonEntry, kGameButtonCount> kTable = {{
      {B::PrivateOpenAccount, "Eröffnen", "Alt+R", D::None, [](M& m) { return !m.banksToOpenWith(m.me()).empty(); },
       [](M& m) { m.openAccount(false); }},
      {B::PrivateCloseAccount, "Kündigen", "Alt+K", D::None, [](M& m) { return m.selectedAccount(false) != nullptr; },
       [](M& m) { m.closeAccount(false); }},
      {B::PrivateLimit, "Limite", "Alt+L", D::None, [](M& m) { return m.selectedAccount(false) != nullptr; },
       [](M& m) { m.changeLimit(false); }},
      {B::PrivateBuyShares, "Aktien kaufen", "Alt+K", D::Trading, always},
      {B::PrivateNewShares, "Junge Aktien", "Alt+J", D::Trading, always},
      {B::PrivateSellShares, "Aktien verkaufen", "Alt+V", D::Trading, always},
      {B::PrivateWithdraw, "Geld abheben", "Alt+L", D::None, [](M& m) { return m.has(L::PrivateSavings); },
       [](M& m) { m.withdrawSavings(false); }},
      {B::PrivateSave, "Geld sparen", "Alt+P", D::Saving, always},
      {B::PrivateRepay, "Kredit tilgen", "Alt+T", D::None, [](M& m) { return m.has(L::PrivateLoans); },
       [](M& m) { m.repayLoan(false); }},
      {B::PrivateTakeCredit, "Kredit aufnehmen", "Alt+K", D::Credit, always},
      {B::PrivateBuyFund, "Fond kaufen", "Alt+K", D::None, never},
      {B::PrivateSellFund, "Fond verkaufen", "Alt+V", D::None, never},
      {B::FoundCompany, "Firma gründen", "Alt+F", D::Founding, always},
      {B::FoundBank, "Bank gründen", "Alt+B", D::Founding, always},
      {B::NewLogo, "Neues Logo", "Alt+N", D::None, always, [](M& m) { m.newLogo(); }},
      {B::EndWithoutSend, "Ende ohne senden", "Alt+O", D::None, always},
      {B::EndWithSend, "Ende mit senden", "Alt+M", D::None, always},
      {B::SellGoods, "Waren verkaufen", "Alt+W", D::Trading, company},
      {B::BuyGoods, "Waren kaufen", "Alt+U", D::Trading, company},
      {B::IssueShares, "Aktien ausgeben", "Alt+A", D::ShareIssue, firm},
      {B::Dividend, "Dividende", "Alt+D", D::DividendDialog, firm},
      {B::CeoVote, "CEO wählen", "Alt+E", D::CeoVoteDialog, always},
      {B::CeoWage, "CEO-Lohn", "Alt+H", D::None, company, [](M& m) { m.ceoWage(); }},
      {B::CompanyFoundBank, "Bank gründen", "Alt+G", D::Founding, company},
      {B::CompanyFoundCompany, "Firma gründen", "Alt+I", D::Founding, company},
      {B::Bankruptcy, "Konkurs anmelden", "Alt+S", D::BankruptcyDialog, firm},
      {B::StorageCmd, "Cmd", "Alt+C", D::None, company, [](M& m) { m.storageCommand(); }},
      {B::CompanyOpenAccount, "Eröffnen", "Alt+R", D::None,
       [](M& m) { return m.actingFirm().id != 0 && !m.banksToOpenWith(m.actingFirm()).empty(); },
       [](M& m) { m.openAccount(true); }},
      {B::CompanyCloseAccount, "Kündigen", "Alt+K", D::None, [](M& m) { return m.selectedAccount(true) != nullptr; },
       [](M& m) { m.closeAccount(true); }},
      {B::CompanyLimit, "Limite ändern", "Alt+L", D::None, [](M& m) { return m.selectedAccount(true) != nullptr; },
       [](M& m) { m.changeLimit(true); }},
      {B::CompanyRepay, "Kredit tilgen", "Alt+T", D::None,
       [](M& m) { return m.actingFirm().id != 0 && m.has(L::CompanyLoans); }, [](M& m) { m.repayLoan(true); }},
      {B::CompanyTakeCredit, "Kredit aufnehmen", "Alt+K", D::Credit, firm},
      {B::CompanyWithdraw, "Geld abheben", "Alt+L", D::None,
       [](M& m) { return m.actingFirm().id != 0 && m.has(L::CompanySavings); },
       [](M& m) { m.withdrawSavings(true); }},
      {B::CompanySave, "Geld sparen", "Alt+P", D::Saving, firm},
      {B::CompanySellShares, "Aktien verkaufen", "Alt+V", D::Trading, never},
      {B::CompanyBuyShares, "Aktien kaufen", "Alt+K", D::Trading, never},
      {B::CompanySellFund, "Fond verkaufen", "Alt+V", D::None, never},
      {B::CompanyBuyFund, "Fond kaufen", "Alt+K", D::None, never},
      // Forest work acts for whoever acts (company, bank or player); forest and logging rights
      // orders are a company's (their lines name a company).
      {B::Tend, "Pflege (500)", "Alt+P", D::None, [](M& m) { return m.has(L::Forests); }, [](M& m) { m.tendForest(); }},
      {B::Afforest, "Aufforstung (500)", "Alt+A", D::None, [](M& m) { return m.has(L::Forests); },
       [](M& m) { m.afforestForest(); }},
      {B::OfferForest, "Wald anbieten", "Alt+W", D::Trading, company},
      {B::BidForest, "auf Wald bieten", "Alt+T", D::Trading,
       [](M& m) { return m.actingCompany() != 0 && views::forestBidEnabled(m.ctx_); }},
      {B::BidRights, "bieten", "Alt+I", D::Trading,
       [](M& m) { return m.actingCompany() != 0 && views::rightsBidEnabled(m.ctx_); }},
      {B::WithdrawRights, "zurückziehen", "Alt+Z", D::None,
       [](M& m) {
         // Withdrawing rights is allowed only for an offer the acting company itself sells.
         const auto* o = m.rightsOfferOfSelection();
         return m.actingCompany() != 0 && o != nullptr &&
                state::OwnerRef{o->sellerId(), o->sellerKind()} ==
                    state::OwnerRef::of(state::OwnerKind::Company, m.actingCompany());
       },
       [](M& m) { m.withdrawRights(); }},
      {B::LogForest, "Wald abholzen", "Alt+H", D::None,
       [](M& m) { return m.actingCompany() != 0 && m.has(L::Forests) && !m.sawingMachines().empty(); },
       [](M& m) { m.logForest(); }},
      {B::Train, "Ausbilden", "Alt+A", D::Training, [](M& m) { return m.actingCompany() != 0 && m.selectedWorker() != nullptr; }},
      {B::Dismiss, "Kündigen", "Alt+K", D::None, [](M& m) { return m.actingCompany() != 0 && m.selectedWorker() != nullptr; },
       [](M& m) { m.dismissWorker(); }},
      {B::ChangeWage, "Lohn verändern", "Alt+L", D::None,
       [](M& m) { return m.actingCompany() != 0 && m.selectedWorker() != nullptr; }, [](M& m) { m.changeWage(); }},
      {B::AssignWork, "Arbeit zuweisen", "Alt+Z", D::WorkerAssignment, company},
      {B::Hire, "Einstellen", "Alt+E", D::None, [](M& m) { return m.actingCompany() != 0 && m.has(L::JobMarket); },
       [](M& m) { m.hireWorkers(); }},
      {B::OfferJob, "Stelle anbieten", "Alt+S", D::None, never},
      {B::DeleteJobOffer, "Angebot löschen", "Alt+G", D::None, never},
      {B::OfferMachine, "Anbieten", "Alt+A", D::None,
       [](M& m) { return m.actingCompany() != 0 && m.selectedMachine() != nullptr; }, [](M& m) { m.offerMachine(); }},
      {B::SetUpMachine, "Einstellungen", "Alt+E", D::MachineSetUp,
       [](M& m) { return m.actingCompany() != 0 && m.selectedMachine() != nullptr; }},
      // Pressed without a machine it says so ("Keine Maschine ausgewählt"), so it stays enabled for
      // the acting company.
      {B::Produce, "Produzieren", "Alt+P", D::None,
       [](M& m) { return m.actingCompany() != 0 && m.selectedMachine() != nullptr; }, [](M& m) { m.produce(); }},
      {B::Repair, "Reparatur", "Alt+R", D::None,
       [](M& m) {
         // Only a machine in less than full condition (below 100) can be repaired.
         const auto* machine = m.actingCompany() != 0 ? m.selectedMachine() : nullptr;
         return machine != nullptr && machine->condition() < 100;
       },
       [](M& m) { m.repairMachine(); }},
      {B::AssignWorkers, "Arbeiter zuweisen", "Alt+W", D::None, never},
      {B::MachineInfo, "Info", "Alt+I", D::None, [](M& m) { return m.selectedMachine() != nullptr; }},
      {B::MarketBid, "Bieten", "Alt+T", D::None, [](M& m) { return m.marketOfferAction() == B::MarketBid; },
       [](M& m) { m.bidForMachine(); }},
      {B::MarketWithdraw, "zurückziehen", "Alt+Z", D::None, [](M& m) { return m.marketOfferAction() == B::MarketWithdraw; },
       [](M& m) { m.withdrawMachineOffer(); }},
      {B::Invest, "Investieren", "Alt+I", D::None, [](M& m) { return m.actingCompany() != 0 && m.has(L::Research); },
       [](M& m) { m.invest(); }},
      {B::TradeSellGoods, "Verkaufen", "Alt+V", D::Trading,
       [](M& m) { return views::goodsTradeEnabled(m.ctx_, m.actingCompany()); }},
      {B::TradeBuyGoods, "Kaufen", "Alt+K", D::Trading,
       [](M& m) { return views::goodsTradeEnabled(m.ctx_, m.actingCompany()); }},
      {B::TradeSellShares, "Verkaufen", "Alt+R", D::Trading, always},
      {B::TradeBuyShares, "Kaufen", "Alt+U", D::Trading, always},
      {B::Initiative, "Initiative", "Alt+I", D::Law,
       [](M& m) { return m.has(L::Laws) && views::canProposeLaw(&m.turn_); }},
      {B::Vote, "Stimme abgeben", "Alt+S", D::None, [](M& m) { return m.has(L::Initiatives); }, [](M& m) { m.vote(); }},
      {B::Subscribe, "Abonnieren", "Alt+A", D::None, [](M& m) { return !m.selectedRows(L::Commands).empty(); },
       [](M& m) { m.subscribeCommands(); }},
      {B::DeleteCommands, "Löschen", "Alt+L", D::None, [](M& m) { return !m.selectedRows(L::Commands).empty(); },
       [](M& m) { m.deleteCommands(); }},
      {B::DeleteStanding, "Löschen", "Alt+S", D::None, [](M& m) { return !m.selectedRows(L::StandingCommands).empty(); },
       [](M& m) { m.deleteStandingCommands(); }},
      {B::Undo, "Rückgängig", "Ctrl+Z", D::None, [](M& m) { return m.history_.canUndo(); }, [](M& m) { m.undo(); }},
      {B::Redo, "Wiederholen", "Ctrl+Y; Ctrl+Shift+Z", D::None, [](M& m) { return m.history_.canRedo(); },
       [](M& m) { m.redo(); }},
      {B::CheckTurn, views::kCheckTurnCaption, "Alt+Z", D::None, always, [](M& m) { m.toggleTurnCheck(); }},
      {B::CheckAgain, views::kCheckAgainCaption, "Alt+E", D::None, always, [](M& m) { m.checkAgain(); }},
  }};
  // Checks at compile time that every entry stands at its enum value's position, so indexing by
  // the enum is exact.
  static_assert(
      [] {
        for (size_t i = 0; i < kTable.size(); ++i) {
          // The first entry out of place fails the build.
          if (static_cast<size_t>(kTable[i].button) != i) return false;
        }
        return true;
      }(),
      "the button table lists every GameButton in the enum's order");
  // The same table is returned on every call.
  return kTable;
}

// Lets the dialog openers refuse buttons that do not open their kind of dialog.
GameDialog GameWindowModel::dialogFor(GameButton b) { return buttonTable()[static_cast<size_t>(b)].dialog; }

// True when a row is selected in the list and still exists there; it builds the list if needed.
bool GameWindowModel::has(GameList list) { return selectedId(list).has_value(); }

// Decides which market button applies to the selected offer: withdraw for the acting company's own
// machine offer, bid for anyone else's. With no company acting, no offer selected or an offer that
// is not a machine, neither applies.
std::optional<GameButton> GameWindowModel::marketOfferAction() {
  const int32_t acting = actingCompany();
  const auto* o = acting != 0 ? selectedMarketOffer() : nullptr;
  // Only machine offers: the computer market has lines of its own that the client never writes.
  if (o == nullptr || o->itemKind() != static_cast<int32_t>(state::ItemKind::Machine)) return std::nullopt;
  const bool own = state::OwnerRef{o->sellerId(), o->sellerKind()} ==
                   state::OwnerRef::of(state::OwnerKind::Company, acting);
  // Both MarketBid and MarketWithdraw compare against this result, so at most one of the two is
  // enabled at a time.
  return own ? GameButton::MarketWithdraw : GameButton::MarketBid;
}

bool GameWindowModel::enabledRule(GameButton b) {
  // Looking back, only what shows the round stays: the turn of a past round is not changed.
  if (review() && b != GameButton::EndWithoutSend && b != GameButton::EndWithSend && b != GameButton::MachineInfo &&
      b != GameButton::CheckTurn && b != GameButton::CheckAgain) {
    return false;
  }
  return buttonTable()[static_cast<size_t>(b)].enabled(*this);
}

// Returns false when the button has no action of its own, leaving the click to the window (e.g.
// opening a dialog or ending the turn).
bool GameWindowModel::press(GameButton b) {
  const ButtonEntry& entry = buttonTable()[static_cast<size_t>(b)];
  if (entry.press == nullptr) return false;
  entry.press(*this);
  return true;
}

// Builds what the window shows for one button: caption, keys, enabled state and, for some, a live
// caption or tool tip.
ButtonState GameWindowModel::button(GameButton b) {
  const ButtonEntry& info = buttonTable()[static_cast<size_t>(b)];
  ButtonState out;
  out.label = std::string(info.label);
  out.shortcut = std::string(info.shortcut);
  out.enabled =
      enabledRule(b) && (info.dialog == GameDialog::None || dialogs_[static_cast<size_t>(info.dialog)]);
  // Repair is only enabled with a selected machine (its rule checks it), so m is not null here.
  if (b == GameButton::Repair && out.enabled) {
    const auto* m = selectedMachine();
    out.label = "Reparatur (" + state::MoneyText(views::repairCost(m->condition(), m->price())) + ")";
  }
  if (b == GameButton::FoundCompany || b == GameButton::CompanyFoundCompany) {
    // The sum needed to found a company or a bank is read from the laws' settings of the current
    // world.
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

// Info window for a row position of the company list; the row id is passed to companyInfo, and
// nothing is shown when it returns no texts.
std::optional<views::View> GameWindowModel::companyInfoWindow(size_t row) {
  const views::View& companies = list(GameList::Companies);
  if (row >= companies.rows.size()) return std::nullopt;
  views::View v = views::companyInfo(ctx_, static_cast<int32_t>(companies.rows[row].id));
  if (v.texts.empty()) return std::nullopt;
  s_.log.LogAppend(v.texts.front());
  return v;
}

// Info for the machine behind an offer row; offers of other items, or of machines not in the
// world, show nothing.
std::optional<views::View> GameWindowModel::offeredMachineWindow(size_t row) {
  const views::View& offers = list(GameList::MachineMarket);
  if (row >= offers.rows.size()) return std::nullopt;
  const auto* offer = index_->marketOffer(offers.rows[row].id);
  if (offer == nullptr || offer->itemKind() != static_cast<int32_t>(state::ItemKind::Machine) ||
      index_->machine(offer->itemId()) == nullptr) {
    return std::nullopt;
  }
  views::View v = views::machineInfo(ctx_, offer->itemId());
  if (v.texts.empty()) return std::nullopt;
  s_.log.LogAppend(v.texts.front());
  return v;
}

// Only opening is logged; closing just flips the flag.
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

// ---- what changed since the previous round

bool GameWindowModel::toggleChanges() {
  // Closing always works and keeps the built view for the next opening.
  if (changesOpen_) {
    changesOpen_ = false;
    ++version_;
    return false;
  }
  // Without an earlier round there is nothing to compare, and the view stays closed.
  if (!earlierRound_) return false;
  // The comparison is made once per model and then reused; the earlier world, its index and both
  // contexts live only for this block.
  if (!changes_) {
    auto earlier = std::make_unique<state::GameState>();
    const auto loaded =
        state::loadEarlierState(s_.playerFolder(), game_, round_, player_->name, *earlier, s_.ui);
    // A failed load leaves the view closed and changes_ empty, so the next toggle tries again.
    if (loaded.result != state::EarlierStateResult::Loaded) return false;
    const turn::StateIndex earlierIndex(*earlier);
    views::ViewContext before(earlierIndex);
    // If the player is not in the earlier round, before.player stays unset.
    for (const auto& p : earlier->players) {
      if (p.name == player_->name) {
        before.player = &p;
        break;
      }
    }
    // The world as the server sent it, without the turn being composed.
    views::ViewContext after(*index_);
    after.player = player_;
    changes_ = views::changesView(before, after);
  }
  changesOpen_ = true;
  // The Changes list slot is dropped so that list() copies the view now held in changes_.
  cache_[static_cast<size_t>(GameList::Changes)].reset();
  ++version_;
  return true;
}

// The preference is stored as a number; any nonzero value means on.
bool GameWindowModel::showChangesAtOpening() const { return s_.preferences.veraenderungenAnzeigen != 0; }

void GameWindowModel::setShowChangesAtOpening(bool on) {
  s_.preferences.veraenderungenAnzeigen = on ? 1 : 0;
  // The preference is written at once, not when the window closes.
  WritePreferences(s_.preferences, s_.log);
  ++version_;
}

// ---- the turn check

const turn::TurnCheck& GameWindowModel::turnCheck() {
  // Always up to date with the turn as it stands, so the result is never empty.
  ensureTurnChecked();
  return *turnCheck_;
}

void GameWindowModel::ensureTurnChecked() {
  // The check is made again when there is none or the turn has changed since: after addCommand
  // raises turnRevision_ from 4 to 5, a check taken at 4 is stale.
  if (!turnCheck_ || turnChecked_ != turnRevision_) {
    turnCheck_ = turn::CheckTurn(*index_, turn_, player_);
    turnChecked_ = turnRevision_;
    // The findings list is dropped with the old check, so it is never shown from an outdated
    // check.
    cache_[static_cast<size_t>(GameList::TurnCheck)].reset();
  }
}

std::string GameWindowModel::turnCheckStatus() { return views::turnCheckStatus(turnCheck()); }

bool GameWindowModel::toggleTurnCheck() {
  // Opening the check brings it up to date; closing leaves it as it is.
  turnCheckOpen_ = !turnCheckOpen_;
  if (turnCheckOpen_) ensureTurnChecked();
  ++version_;
  return turnCheckOpen_;
}

void GameWindowModel::checkAgain() {
  // Dropping the check forces a new one even when the turn has not changed.
  turnCheck_.reset();
  ensureTurnChecked();
  setStatus(turnCheckStatus());
}

// Jumps from a finding to its command: the finding row's id becomes the only selected command id,
// and the Aktionen tab is shown.
void GameWindowModel::showFinding(size_t row) {
  const views::View& findings = list(GameList::TurnCheck);
  // Positions outside the findings list are ignored.
  if (row >= findings.rows.size()) return;
  const int64_t command = findings.rows[row].id;
  selection_[static_cast<size_t>(GameList::Commands)] = {command};
  showTab(GameTab::Aktionen);
  ++version_;
}

std::optional<std::string> GameWindowModel::sendQuestion() { return views::sendQuestion(turnCheck()); }

// Only Senden lets the turn be sent; Anzeigen opens the check if it is closed and stops the
// sending, and Abbrechen just stops.
bool GameWindowModel::answerSendQuestion(views::SendAnswer answer) {
  switch (answer) {
    case views::SendAnswer::Senden:
      return true;
    case views::SendAnswer::Anzeigen:
      if (!turnCheckOpen_) toggleTurnCheck();
      return false;
    case views::SendAnswer::Abbrechen:
      return false;
  }
  // Values outside the enum also stop the sending.
  return false;
}

// ---- charts

void GameWindowModel::setChartCode(int code) {
  // chartVersion_ tells the chart to redraw with the new code.
  chartCode_ = code;
  ++chartVersion_;
  ++version_;
}

void GameWindowModel::setChartKind(int kind) {
  // A kind outside the table of chart kinds is ignored, and nothing changes.
  if (kind < 0 || kind >= static_cast<int>(kChartKinds.size())) return;
  chartKind_ = kind;
  ++chartVersion_;
  ++version_;
}

void GameWindowModel::setChartOptions(int bits) {
  // Only the five known option bits are kept; any other bit passed in is dropped.
  chartOptions_ = bits & (kChartGridX | kChartGridY | kChartScaleX | kChartScaleY | kChartLegend);
  ++chartVersion_;
  ++version_;
}

void GameWindowModel::setChartOption(int bit, bool on) {
  // Sets or clears one bit and lets setChartOptions mask the result.
  setChartOptions(on ? (chartOptions_ | bit) : (chartOptions_ & ~bit));
}

std::vector<views::Series> GameWindowModel::chartSeries() const {
  // Code 0 means no chart, and then the statistics are not waited for.
  if (chartCode_ == 0) return {};
  return views::chartSeries(ctx_, statistics(), chartCode_);
}

std::optional<views::Series> GameWindowModel::priceSeries() const {
  if (!priceOf_) return std::nullopt;
  // For shares, the row id is passed as the share's id.
  if (priceOf_->first == GameList::ShareTrade) {
    return views::sharePriceSeries(ctx_, statistics(), static_cast<int32_t>(priceOf_->second));
  }
  // The goods rows carry the goods mask (bit slot + 1).
  const int bit = state::bitIndex(static_cast<int32_t>(priceOf_->second));
  // Bit indexes below 2 give no goods series; bit index 5, for example, gives goods series 3.
  if (bit < 2) return std::nullopt;
  return views::goodsPriceSeries(ctx_, bit - 2);
}

// ---- closing

CloseResult GameWindowModel::close(bool send) {
  CloseResult r;
  if (review()) {
    // A round looked back at is not stored or sent again.
    r.closeWindow = true;
    r.commands = turn_.commands.size();
    return r;
  }
  // The send request is kept: once asked for, later closes send as well, even when called with
  // false.
  if (send) sendFlag_ = true;
  r.sendRequested = sendFlag_;
  r.commands = turn_.commands.size();
  const std::filesystem::path& base = s_.playerFolder();
  // Both files are stored before anything is sent; the standing commands are stored even if the
  // turn is not.
  r.turnStored = net::StoreTurn(base, game_, round_, turn_);
  r.standingStored = turn::saveStandingCommands(base, game_, standing_);
  if (!r.turnStored) {
    // Sending now would upload the turn stored before, not the one composed here.
    s_.log.LogAppend("Spielzug konnte nicht gespeichert werden: " +
                     net::turnFilePath(base, game_, round_).string());
    // After a failed store the window closes only if the user agrees, and nothing is sent either
    // way.
    r.closeWindow = s_.ui.askYesNo("Fehler",
                                   "Der Spielzug konnte nicht gespeichert werden.\nTrotzdem schliessen? Die "
                                   "Befehle dieser Runde gehen dann verloren.");
    return r;
  }
  // r.sent reports the sending result, while the window closes in either case.
  if (sendFlag_) r.sent = net::SendTurnNow(s_.exchange, game_, round_);
  r.closeWindow = true;
  return r;
}

int GameWindowModel::helpPage() const {
  // The "Im Spiel" page of the tab's area in the help tree (pages count the tree's entries from the
  // first area on): Privat 1, Firmen 4, ... Handel 22, Politik 28, Statistiken 34, Aktionen 37.
  static constexpr std::array<int, 10> kPages = {1, 4, 10, 13, 16, 19, 22, 28, 34, 37};
  // tab_ indexes a table of ten pages, so every tab value must be below 10.
  return kPages[static_cast<size_t>(tab_)];
}

}  // namespace ovrel::shell
