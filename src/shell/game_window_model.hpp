#pragma once
// The game window of one round, without any widget: opening the round (state, statistics, turn,
// player, standing commands), the three status bar fields, the selected company or bank, every
// list of the ten tabs, which button is enabled and how it is labelled, the direct actions and
// prompts that add commands to the turn, the "Aktionen" tab, a new logo, and closing with storing
// and sending the turn.
//
// The Qt window lays out the controls and, on every event, calls the matching function here; then
// it redraws what changed: when version() has moved on, it reads list() again for the lists it
// shows (lists are rebuilt lazily, so a tab that is not visible costs nothing), button() for every
// button and statusFields(). Row indexes passed in are indexes into the rows of list() as last read.
//
// Names of records come from the server: the window shows every text here as plain text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/turn_file.hpp"
#include "shell/session.hpp"
#include "state/game_state.hpp"
#include "turn/bankruptcy_dialog_model.hpp"
#include "turn/ceo_vote_dialog_model.hpp"
#include "turn/command.hpp"
#include "turn/credit_dialog_model.hpp"
#include "turn/dividend_dialog_model.hpp"
#include "turn/founding_dialog_model.hpp"
#include "turn/law_dialog_model.hpp"
#include "turn/logging_set_up_dialog_model.hpp"
#include "turn/machine_set_up_dialog_model.hpp"
#include "turn/saving_dialog_model.hpp"
#include "turn/share_issue_dialog_model.hpp"
#include "turn/state_index.hpp"
#include "turn/trading_dialog_model.hpp"
#include "turn/typed_number.hpp"
#include "turn/training_dialog_model.hpp"
#include "turn/turn_check.hpp"
#include "turn/turn_history.hpp"
#include "turn/worker_assignment_dialog_model.hpp"
#include "views/chart_series.hpp"
#include "views/forest_views.hpp"
#include "views/market_views.hpp"
#include "views/changes_view.hpp"
#include "views/statistics_lists.hpp"
#include "views/turn_check_view.hpp"
#include "views/view.hpp"

namespace ovrel::shell {

// The tabs in the order the window shows them.
enum class GameTab {
  Privat = 0,
  Firmen,
  Wald,
  Arbeiter,
  Produktion,
  Forschung,
  Handel,
  Politik,
  Statistiken,
  Aktionen
};
inline constexpr std::array<std::string_view, 10> kGameTabNames = {
    "Privat",    "Firmen", "Wald",    "Arbeiter",    "Produktion",
    "Forschung", "Handel", "Politik", "Statistiken", "Aktionen"};

// Window geometry and the widths of the status bar fields, in pixels.
inline constexpr int kGameWindowWidth = 1024;
inline constexpr int kGameWindowHeight = 788;
// The second field is wider than the game's 150 pixels: a company's name and its cash are read whole.
inline constexpr std::array<int, 3> kGameStatusFieldWidths = {150, 280, 720};

// Every list the window shows; gameListInfo() says where each lies and how it is drawn.
enum class GameList {
  // Privat
  PrivateAktiva,
  PrivatePassiva,
  PrivateAccounts,  // "Kontokorrent"; row id = bank id
  PrivateShares,
  PrivateSavings,  // row id = savings account id
  PrivateLoans,    // row id = loan id
  PrivateFunds,
  // Firmen: the balance sheet shows the selected company or bank, the storage frame and the inner
  // finance tabs the acting participant (see GameWindowModel::actor())
  Companies,  // the companies, then the banks; selecting a row selects that company or bank
  Warehouse,
  CompanyBalance,
  CompanyAccounts,
  CompanyLoans,
  CompanySavings,
  CompanyShares,
  CompanyFunds,
  CompanyGroup,
  // The "für Firma" selectors of Wald, Produktion, Forschung and Handel: the companies, then the
  // banks the player acts for; choosing an entry selects it (row ids as views::participantRowId).
  ActingParticipants,
  // Wald
  Forests,
  ForestOffers,
  LoggingRights,
  // Arbeiter (for the selected company)
  Workers,  // selecting a row shows that worker in WorkerInfo
  WorkerInfo,
  JobMarket,  // several rows selectable
  JobOffers,
  // Produktion
  Machines,
  ProductionGoods,  // the frame "Waren": stock, what production takes and what it makes
  MachineMarket,
  // Forschung
  Research,
  // Handel
  GoodsTrade,  // selecting a row draws its price history (priceSeries)
  ShareTrade,  // likewise
  ItemKinds,   // the item kind filter of "Börsenhandel"; selecting a row filters Trades
  Trades,
  // Politik
  Laws,
  Initiatives,
  // Aktionen
  Commands,          // "Bereich" (description), "Detail" (the line); several rows selectable
  StandingCommands,  // "Detail" (description), "Aktion" (the line); several rows selectable
  // The tool windows
  Summary,           // "Zusammenfassung": the notices
  ProfitLoss,        // "Gewinn- und Verlustrechnung" of the actor of status field 2
  ProfitLossDetail,  // the lines of the ProfitLoss row selected
  TurnCheck,         // "Zugprüfung": the findings of the turn check; row id = command position + 1
  Changes,           // "Veränderungen": what changed since the previous round on disk
};
inline constexpr size_t kGameListCount = static_cast<size_t>(GameList::Changes) + 1;

// Where a list lies and how the window draws it: one row of the window's table of lists, which
// also names the list's builder (GameWindowModel::list) and the view the command-line tool shows
// for it.
struct GameListInfo {
  GameList list;
  std::optional<GameTab> tab;   // none: a list of a tool window (summary, profit and loss)
  // What the list is called where it stands: the caption above it, its frame's or inner tab's title
  // (a screen reader reads the list by it).
  std::string_view caption;
  std::string_view view;        // the name of the same view in views::viewCatalogue(); "" for the
                                // turn's own lists (Commands, StandingCommands)
  std::vector<int> widths;      // column widths in pixels; none: a selector, not a table
  bool multiSelect = false;     // several rows can be selected
  bool search = false;          // a long list: a search field stands above it
};
const GameListInfo& gameListInfo(GameList list);
// The list's name in the preferences (Preferences::lists): the name of its view, or "commands",
// "standing-commands", "turn-check" and "changes" for the lists that have none.
std::string_view gameListName(GameList list);

// Every button of the window.
enum class GameButton {
  // Privat
  PrivateOpenAccount,   // "Eröffnen"
  PrivateCloseAccount,  // "Kündigen"
  PrivateLimit,         // "Limite"
  PrivateBuyShares,     // "Aktien kaufen"
  PrivateNewShares,     // "Junge Aktien"
  PrivateSellShares,    // "Aktien verkaufen"
  PrivateWithdraw,      // "Geld abheben"
  PrivateSave,          // "Geld sparen"
  PrivateRepay,         // "Kredit tilgen"
  PrivateTakeCredit,    // "Kredit aufnehmen"
  PrivateBuyFund,       // "Fond kaufen" (always disabled)
  PrivateSellFund,      // "Fond verkaufen" (always disabled)
  FoundCompany,         // "Firma gründen" (beside the tabs)
  FoundBank,            // "Bank gründen"
  NewLogo,              // "Neues Logo"
  EndWithoutSend,       // "Ende ohne senden"
  EndWithSend,          // "Ende mit senden"
  // Firmen
  SellGoods,            // "Waren verkaufen" (the same dialog as TradeSellGoods on "Handel")
  BuyGoods,             // "Waren kaufen"
  IssueShares,          // "Aktien ausgeben"
  Dividend,             // "Dividende"
  CeoVote,              // "CEO wählen"
  CeoWage,              // "CEO-Lohn"
  CompanyFoundBank,     // "Bank gründen"
  CompanyFoundCompany,  // "Firma gründen"
  Bankruptcy,           // "Konkurs anmelden"
  StorageCmd,           // "Cmd"
  CompanyOpenAccount,   // "Eröffnen"
  CompanyCloseAccount,  // "Kündigen"
  CompanyLimit,         // "Limite ändern"
  CompanyRepay,         // "Kredit tilgen"
  CompanyTakeCredit,    // "Kredit aufnehmen"
  CompanyWithdraw,      // "Geld abheben"
  CompanySave,          // "Geld sparen"
  CompanySellShares,    // "Aktien verkaufen" (inner tab "Aktien": disabled)
  CompanyBuyShares,     // "Aktien kaufen" (disabled)
  CompanySellFund,      // "Fond verkaufen" (inner tab "Fonds": disabled)
  CompanyBuyFund,       // "Fond kaufen" (disabled)
  // Wald
  Tend,            // "Pflege (500)"
  Afforest,        // "Aufforstung (500)"
  OfferForest,     // "Wald anbieten"
  BidForest,       // "auf Wald bieten"
  BidRights,       // "bieten"
  WithdrawRights,  // "zurückziehen"
  LogForest,       // "Wald abholzen"
  // Arbeiter
  Train,           // "Ausbilden"
  Dismiss,         // "Kündigen"
  ChangeWage,      // "Lohn verändern"
  AssignWork,      // "Arbeit zuweisen"
  Hire,            // "Einstellen"
  OfferJob,        // "Stelle anbieten" (no command: disabled)
  DeleteJobOffer,  // "Angebot löschen" (no command: disabled)
  // Produktion
  OfferMachine,    // "Anbieten"
  SetUpMachine,    // "Einstellungen"
  Produce,         // "Produzieren"
  Repair,          // "Reparatur (" + MoneyText(cost) + ")" or "Reparatur"
  AssignWorkers,   // "Arbeiter zuweisen" (it has no action: disabled)
  MachineInfo,     // "Info"
  MarketBid,       // "Bieten"
  MarketWithdraw,  // "zurückziehen"
  // Forschung
  Invest,  // "Investieren"
  // Handel (goods and shares of the acting participant, beside the price charts)
  TradeSellGoods,   // "Verkaufen"
  TradeBuyGoods,    // "Kaufen"
  TradeSellShares,  // "Verkaufen"
  TradeBuyShares,   // "Kaufen"
  // Politik
  Initiative,  // "Initiative"
  Vote,        // "Stimme abgeben" (a yes / no box, no dialog of its own)
  // Aktionen
  Subscribe,       // "Abonnieren"
  DeleteCommands,  // "Löschen" under the command list
  DeleteStanding,  // "Löschen" under "regelmässige Befehle"
  Undo,            // "Rückgängig": the last change of the turn taken back
  Redo,            // "Wiederholen": the change taken back last made again
  CheckTurn,       // "Zug prüfen": opens or closes the window "Zugprüfung"
  CheckAgain,      // "Erneut prüfen" in that window
};
inline constexpr size_t kGameButtonCount = static_cast<size_t>(GameButton::CheckAgain) + 1;

struct ButtonState {
  std::string label;
  bool enabled = false;
  std::string toolTip;  // "" for none
  // The keys that press it, in the form key sequences are written ("Alt+K"; several separated by
  // "; "). "Alt+" and a letter of the label: the button's own key, live while the button is shown;
  // any other: a key of the whole window, whatever tab is shown.
  std::string shortcut;
};

// The dialogs of later work that some buttons open. Until the window has a dialog, the buttons
// that open it are disabled; once it has, they follow their own rule and the action returns the
// dialog to open (see dialogFor()).
enum class GameDialog {
  None,
  Trading,   // shares, new shares, goods, forests, logging rights
  Founding,  // company or bank
  ShareIssue,
  DividendDialog,
  BankruptcyDialog,
  Credit,
  Saving,
  WorkerAssignment,
  Training,
  MachineSetUp,
  LoggingSetUp,
  Law,  // the law dialog ("Initiative", "Stimme abgeben")
  CeoVoteDialog,
};
inline constexpr size_t kGameDialogCount = static_cast<size_t>(GameDialog::CeoVoteDialog) + 1;

// A list-choice dialog with a heading and two column captions (the bank choice, the logging
// machine choice, the new logo's owner). The rows are filled by the model.
struct ListChoice {
  std::string title;
  std::string heading;
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
};
// Shows the choice; the index of the chosen row, nothing when closed without one.
using ListChoiceFn = std::function<std::optional<size_t>(const ListChoice&)>;
// The plain form over the Ui port: the cells of a row joined by "  ", the heading as the prompt.
std::optional<size_t> chooseWithUi(platform::Ui& ui, const ListChoice& choice);

// The file chooser's filter of "Neues Logo", in the form file choosers read ("name (patterns)").
inline constexpr std::string_view kLogoFileFilter = "Bilder (*.png)";

// What closing did, for the main window.
struct CloseResult {
  // The window closes. False only when the turn could not be stored and the user chose to keep the
  // window open rather than lose the turn.
  bool closeWindow = false;
  bool turnStored = false;              // the turn file was written (or, for an empty turn, removed)
  bool standingStored = false;          // "AboCmds.txt" was rewritten
  bool sendRequested = false;           // "Ende mit senden"
  std::optional<net::SendResult> sent;  // what sending did, when it was requested
  size_t commands = 0;                  // the commands of the stored turn
};

// The machine bits of the "Statistiken" chart options, as the drawing takes them.
inline constexpr int kChartGridX = 1, kChartGridY = 2, kChartScaleX = 4, kChartScaleY = 8, kChartLegend = 16;
inline constexpr std::array<std::string_view, 6> kChartKinds = {"Liniendiagramm", "LinienPunkte-Diagramm",
                                                                "Punktediagramm", "Histogramm",
                                                                "Balkendiagramm", "Kuchendiagramm"};

class GameWindowModel {
 public:
  // Opens round `round` of the session's current game for the player named `playerName` (the name
  // in the game) in this order: the state file (player variant; the loader's messages through the
  // Ui), the statistics (the round added when the file's last round is older), the stored turn, the
  // player (the first one of that name), the standing commands copied into an empty turn in file
  // order. Nothing when the state cannot be loaded (what the loader shows is shown) or the player
  // is not in it ("Fehler" / "Konnte den Spieler <name> nicht finden"). The round's world becomes
  // the session's GameState; the model must not outlive the session.
  static std::unique_ptr<GameWindowModel> open(Session& session, int32_t round,
                                               const std::string& playerName);

  // ---- earlier rounds
  // The rounds whose state of this player is on disk, oldest first (the "Runde" choice).
  [[nodiscard]] std::vector<int32_t> storedRounds() const;
  // An earlier round to look back at: its world and the turn stored for it, read-only (title
  // "... (Rückblick)", every command action disabled, closing stores and sends nothing). It holds
  // a world of its own beside this one; the session's world and this model's turn stay as they
  // are. Nothing when the round's state does not load (the loader says why).
  [[nodiscard]] std::unique_ptr<GameWindowModel> openRound(int32_t round);
  [[nodiscard]] bool review() const { return ownState_ != nullptr; }

  ~GameWindowModel();
  GameWindowModel(const GameWindowModel&) = delete;
  GameWindowModel& operator=(const GameWindowModel&) = delete;

  // ---- window
  // program title + " - Spielzug " + round + " - " + game name.
  [[nodiscard]] std::string title() const;
  [[nodiscard]] int32_t round() const { return round_; }
  [[nodiscard]] const std::string& game() const { return game_; }
  [[nodiscard]] const state::Player& player() const { return *player_; }
  [[nodiscard]] const state::GameState& state() const { return state_; }
  [[nodiscard]] const turn::Turn& turn() const { return turn_; }
  [[nodiscard]] const turn::StandingCommands& standingCommands() const { return standing_; }
  // Waits until the round has been added (see open()).
  [[nodiscard]] const views::Statistics& statistics() const;
  [[nodiscard]] const views::ViewContext& context() const { return ctx_; }
  [[nodiscard]] bool sendFlag() const { return sendFlag_; }

  // Field 1 "Anz. Befehle: " + commands; field 2 name + ": " + MoneyText(cash) of the selected
  // company, else the selected bank, else the player; field 3 the last message.
  [[nodiscard]] std::array<std::string, 3> statusFields() const;

  // Goes up whenever any list, button or status field may have changed.
  [[nodiscard]] uint64_t version() const { return version_; }

  // The tab shown (the summary's "Je Panel" notices and the help page follow it).
  void showTab(GameTab tab);
  [[nodiscard]] GameTab tab() const { return tab_; }
  // The help page of the shown tab.
  [[nodiscard]] int helpPage() const;

  // The dialogs the window can open (see GameDialog); none at first.
  void setDialogAvailable(GameDialog dialog, bool available);
  // The list dialog with columns; by default chooseWithUi over the session's Ui.
  void setListChoice(ListChoiceFn choose) { listChoice_ = std::move(choose); }

  // ---- who is selected and who acts
  // One company or one bank is selected, or nobody. The selection is what the "Firmen" tab looks
  // at: its balance sheet ("Finanz-Info") and "Konzern" show the selected company or bank,
  // whoever controls it. The acting participant, actor(), is the selected company or bank when
  // the player acts for it, else the player; it drives everything else: status field 2, the
  // "für Firma" selectors and the "Firma: " captions, the storage frame, the inner finance tabs
  // of "Firmen", the worker, machine, goods, research, forest and trade lists, the item kind
  // filter, the profit and loss window, and every action (an action is enabled only when the
  // actor is of a kind it can act for).
  // Selects a company (the bank is cleared), a bank (the company is cleared), or nobody.
  // Status field 3: "Firma ausgewählt: " + name, "Bank ausgewählt: " + name, or "Spieler".
  void select(state::OwnerRef firm);
  void selectCompany(int32_t companyId) { select(state::OwnerRef::of(state::OwnerKind::Company, companyId)); }
  void selectBank(int32_t bankId) { select(state::OwnerRef::of(state::OwnerKind::Bank, bankId)); }
  void clearSelection();
  // The selected company or bank; {0, Player} when nobody is selected.
  [[nodiscard]] state::OwnerRef selected() const;
  [[nodiscard]] int32_t selectedCompany() const { return ctx_.selectedCompany; }
  [[nodiscard]] int32_t selectedBank() const { return ctx_.selectedBank; }
  // The acting participant (see above).
  [[nodiscard]] state::OwnerRef actor() const;
  // The actor's id when it is a company, else 0: the actions only a company can take (storage,
  // CEO wage, workers, machines, research, goods, forests).
  [[nodiscard]] int32_t actingCompany() const;
  // The caption of the tabs that act for a company ("Arbeiter", "Forschung", "Handel"):
  // "Firma: " + name, "Bank: " + name, or "Firma: (keine Firma ausgewählt)" while the player acts.
  [[nodiscard]] std::string actorCaption() const;
  // Whose figures the profit and loss window shows: participantName of the actor.
  [[nodiscard]] std::string profitLossOwner() const;

  // ---- lists
  // The list as it is now, built on first use after a change.
  const views::View& list(GameList list);
  // Builds those of the lists that are not built yet side by side, on the machine's cores: a window
  // that is about to show several lists of a large world calls this first, then list() for each.
  void buildLists(const std::vector<GameList>& lists);
  // The rows of a list the user selected (for lists with one selection, the last index counts; an
  // empty vector clears it). Selecting on Companies, ActingParticipants, Workers, ProfitLoss,
  // ItemKinds, GoodsTrade and ShareTrade has the effects named at GameList.
  void selectRows(GameList list, const std::vector<size_t>& rows);
  // The selected rows of the list as it is now (a selection is kept by row id through a rebuild;
  // the selections of Commands and StandingCommands end with every change of their list).
  [[nodiscard]] std::vector<size_t> selectedRows(GameList list);

  // Filters. Captions as the window shows them (see the views' caption tables).
  // "nur eigene": a selected company or bank that leaves the list is no longer selected.
  void setOnlyOwnCompanies(bool onlyOwn);
  void setForestFilter(views::ForestFilter filter);  // preset "Alles"
  void setRightsFilter(views::RightsFilter filter);  // preset neither option
  // The two logging-rights check boxes, which exclude each other: checking one unchecks the
  // other; neither shows every right.
  void setRightsOption(views::RightsFilter option, bool checked);
  [[nodiscard]] views::RightsFilter rightsFilter() const { return rightsFilter_; }
  void setMarketChoice(views::MarketChoice choice);  // "Maschinen" / "Computer"
  void setOwnMarketOffers(bool own);                 // "Eigene Angebote"
  void setNoticeMode(views::NoticeMode mode);        // preset "Alle"

  // Column widths and order of a list, kept per player in the preferences. The layout a list
  // opens with: the one the player left it in, else the table's widths in the game's order.
  // Stored widths count only when there is one for each column of the table's, a stored sort
  // only for one of those columns.
  [[nodiscard]] ListLayout listLayout(GameList list) const;
  // The layouts the lists have as the window closes go into the preferences (one equal to the
  // table's is dropped from them; a list without columns, or widths not one per column, keep
  // what was there), which are written once when anything changed. True when they were written.
  bool keepListLayouts(const std::vector<std::pair<GameList, ListLayout>>& layouts);

  // ---- buttons
  [[nodiscard]] ButtonState button(GameButton b);
  // The dialog a button opens once it is available (GameDialog::None for direct actions).
  static GameDialog dialogFor(GameButton b);
  // A click on a button that opens no dialog: runs its action (each action checks its rule
  // first). False for the buttons the window acts on itself ("Info", "Ende ohne senden", "Ende
  // mit senden") and for dialog buttons.
  bool press(GameButton b);

  // ---- direct actions and prompts. Each checks its button's rule first and does nothing when the
  // button is disabled (except produce(), which says "Keine Maschine ausgewählt").
  // Privat and the inner finance tabs of Firmen (company = false: the player acts, kind 0; true:
  // the acting company, kind 1).
  void openAccount(bool company);      // "Eröffnen": the bank choice, "Fi;KKF"
  void closeAccount(bool company);     // "Kündigen": "Fi;KKK"
  void changeLimit(bool company);      // "Limite" / "Limite ändern": "Fi;KKL"
  void repayLoan(bool company);        // "Kredit tilgen": "Fi;KT"
  void withdrawSavings(bool company);  // "Geld abheben": "Fi;GE"
  // Firmen
  // The change field of "Lagerkapazität" (held within -100..100); its text is storageTexts().
  void setStorageChange(int32_t change);
  [[nodiscard]] int32_t storageChange() const { return storageChange_; }
  // "Lager (neu): " + (warehouses + change) of the selected company.
  [[nodiscard]] std::string storageNewText() const;
  void storageCommand();  // "Cmd": "Au;LB" / "Au;LA"
  void ceoWage();         // "CEO-Lohn": "Au;CL" / "Au;CLW"
  // Wald
  void tendForest();      // "Pflege (500)": "Wa;F" mode 1
  void afforestForest();  // "Aufforstung (500)": "Wa;F" mode 0
  void withdrawRights();  // "zurückziehen": "Ha;HZ"
  void logForest();       // "Wald abholzen": machine choice, "Pr;MD"
  // Arbeiter
  void dismissWorker();  // "Kündigen": "Ar;K"
  void changeWage();     // "Lohn verändern": "Ar;LV"
  void hireWorkers();    // "Einstellen": "Ar;AE" per selected worker
  // Produktion
  void offerMachine();          // "Anbieten": "Ha;MV"
  void produce();               // "Produzieren": "Pr;Pr"
  void repairMachine();         // "Reparatur": "Pr;Mr"
  void bidForMachine();         // machine market "Bieten": "Ha;MK"
  void withdrawMachineOffer();  // machine market "zurückziehen": "Ha;MZ"
  // Forschung
  void invest();  // "Investieren": "Fo;I"
  // Aktionen
  void subscribeCommands();       // "Abonnieren"
  void deleteCommands();          // "Löschen"
  void deleteStandingCommands();  // "Löschen" under "regelmässige Befehle"
  // "Rückgängig" / "Wiederholen": every change of the turn made while the window is open (a
  // command added, also one that replaced an older line by key, commands deleted, standing
  // commands subscribed or deleted, a dialog's commit, the commands of one prompt together) is one
  // step. Undoing puts the turn, the standing commands and the machine records a set-up dialog
  // planned back as they were before the step, redoing as they were after it; a new change drops
  // the steps undone before it. Status field 3 says "Rückgängig: " / "Wiederholt: " + what it
  // said of the step. Disabled while there is nothing to undo or redo and when looking back.
  void undo();
  void redo();
  // "Neues Logo": the file chooser, the 16 × 16 check, the owner choice, "<kind>-<id>.ico" in the
  // game's folder (an icon file holding the PNG), and the logo in memory replaced.
  void newLogo();

  // ---- dialogs of trading, founding, company finance, credits and savings
  // (src/shell/game_window_dialogs.cpp). Each gives the dialog model a button opens, for the
  // button's actor, and puts the dialog's text into status field 3; nothing when the button is
  // disabled or opens another dialog.
  //   trading: the shares buttons of "Privat" (the player), the goods buttons of "Firmen" and the
  //   forest and logging rights buttons of "Wald" (the acting company), the goods and share
  //   buttons of "Handel" (the acting company, else the player for shares);
  //   founding: "Firma gründen" / "Bank gründen" beside the tabs (the player) and on "Firmen"
  //   (the acting company); credit and saving: "Privat" (the player) and the inner tabs of
  //   "Firmen" (the acting company); share issue, dividend and bankruptcy: the acting company.
  std::unique_ptr<turn::TradingDialogModel> openTradingDialog(GameButton b);
  std::unique_ptr<turn::FoundingDialogModel> openFoundingDialog(GameButton b);
  std::unique_ptr<turn::ShareIssueDialogModel> openShareIssueDialog();
  std::unique_ptr<turn::DividendDialogModel> openDividendDialog();
  std::unique_ptr<turn::BankruptcyDialogModel> openBankruptcyDialog();
  std::unique_ptr<turn::CreditDialogModel> openCreditDialog(GameButton b);
  std::unique_ptr<turn::SavingDialogModel> openSavingDialog(GameButton b);
  // The dialog closed: with "OK" / "Fertig" (ok) its commands go into the turn, the machine
  // records it plans replace those of the world (so that the lists show the planned set-up), and
  // status field 3 shows the dialog's commit text or else the description of the last command;
  // cancelled, nothing is added and the field shows the dialog's cancel text when it has one.
  void closeDialog(turn::CommandDialog& dialog, bool ok);

  // ---- dialogs of workers, machines, logging, laws and votes
  // (src/shell/game_window_work_dialogs.cpp). Each gives the dialog model its button (or right
  // click) opens, for the acting company or the player, and puts the dialog's text into status
  // field 3; nothing while the button is disabled or the dialog is not available. closeDialog()
  // closes them.
  // "Arbeit zuweisen": the acting company's workers and machines.
  std::unique_ptr<turn::WorkerAssignmentDialogModel> openWorkerAssignmentDialog();
  // "Ausbilden": the worker selected on "Arbeiter".
  std::unique_ptr<turn::TrainingDialogModel> openTrainingDialog();
  // "Einstellungen": the machine selected on "Produktion".
  std::unique_ptr<turn::MachineSetUpDialogModel> openMachineSetUpDialog();
  // A right click on row `row` of Machines: the logging set-up of that machine when it is a sawing
  // machine (its input is felling, "in Wald fällen") and the player acts for its company.
  std::unique_ptr<turn::LoggingSetUpDialogModel> openLoggingSetUpDialog(size_t row);
  // "Initiative": the law dialog of the selected law, for the player.
  std::unique_ptr<turn::LawDialogModel> openLawDialog();
  // "Stimme abgeben": a yes / no / cancel box naming the selected initiative and its proposal;
  // "Ja" adds "Po;S" with vote 0, "Nein" with vote 1, cancelling adds nothing.
  void vote();
  // "CEO wählen": the player's CEO votes.
  std::unique_ptr<turn::CeoVoteDialogModel> openCeoVoteDialog();
  // The time orders taken over in a dialog are stamped with.
  [[nodiscard]] const platform::Clock& clock() const { return s_.clock; }

  // ---- information and tool windows; each logs what it shows
  // "Info" on "Produktion": the selected machine's window (nothing without one). Logs its title.
  std::optional<views::View> machineInfoWindow();
  // A right click on row `row` of the machine market: the window of the machine that row offers
  // (nothing for a computer or an offer whose machine is not in the world). Logs its title.
  std::optional<views::View> offeredMachineWindow(size_t row);
  // A double click on a row of Companies: that company's window. Logs its title.
  std::optional<views::View> companyInfoWindow(size_t row);
  // Tool bar buttons: open or close; true when the window is open afterwards. Opening logs
  // "Zeige die Zusammenfassung" / "Zeige die Gewinn- und Verlustrechnung".
  bool toggleSummary();
  bool toggleProfitLoss();
  [[nodiscard]] bool summaryOpen() const { return summaryOpen_; }
  [[nodiscard]] bool profitLossOpen() const { return profitLossOpen_; }

  // ---- what changed since the previous round
  // The newest earlier round whose state of this player is on disk; nothing when there is none
  // (the tool bar button is then disabled: views::kNoEarlierRound).
  [[nodiscard]] std::optional<int32_t> earlierRound() const { return earlierRound_; }
  // Opens or closes "Veränderungen"; the earlier round is loaded when it is first shown (a file that
  // does not load says why, and the window stays closed). True when it is open afterwards.
  bool toggleChanges();
  [[nodiscard]] bool changesOpen() const { return changesOpen_; }
  // The round was opened for the first time in this player folder (its figures were just added to
  // the statistics): "Veränderungen" opens by itself when the player chose so.
  [[nodiscard]] bool firstOpening() const { return firstOpening_; }
  // "Beim Öffnen einer neuen Runde anzeigen", kept in the preferences.
  [[nodiscard]] bool showChangesAtOpening() const;
  void setShowChangesAtOpening(bool on);

  // ---- the turn check
  // The turn read against the round's world (turn::CheckTurn), as the turn stands now; checked
  // again after every change of the turn.
  [[nodiscard]] const turn::TurnCheck& turnCheck();
  // "Prüfung: N Fehler, M Hinweise", for the status bar.
  [[nodiscard]] std::string turnCheckStatus();
  // "Zug prüfen": opens or closes "Zugprüfung"; true when it is open afterwards.
  bool toggleTurnCheck();
  [[nodiscard]] bool turnCheckOpen() const { return turnCheckOpen_; }
  // "Erneut prüfen": checks the turn again and says so in status field 3.
  void checkAgain();
  // A double click on row `row` of the findings: the command it is about is selected in the
  // "Aktionen" list, which is shown.
  void showFinding(size_t row);
  // "Ende mit senden" with Fehler in the turn asks first: the question, or nothing when the turn has
  // no Fehler (Hinweise alone do not ask).
  [[nodiscard]] std::optional<std::string> sendQuestion();
  // The player's answer to it: "Senden" goes on to close and send (true); "Anzeigen" opens the
  // findings and "Abbrechen" does nothing (false: nothing is stored, sent or closed).
  bool answerSendQuestion(views::SendAnswer answer);

  // ---- charts
  // "Statistiken": the series code of the tree item selected (0: none), the chart kind (index into
  // kChartKinds) and the option bits; initially "Liniendiagramm" with grid X, grid Y and scaling X.
  void setChartCode(int code);
  void setChartKind(int kind);
  void setChartOptions(int bits);
  // One option box checked or unchecked (kChartGridX ... kChartLegend).
  void setChartOption(int bit, bool on);
  // Goes up whenever the chart would look different: its code, kind or options, or the selected
  // company or bank its series are drawn for.
  [[nodiscard]] uint64_t chartVersion() const { return chartVersion_; }
  [[nodiscard]] int chartCode() const { return chartCode_; }
  [[nodiscard]] int chartKind() const { return chartKind_; }
  [[nodiscard]] int chartOptions() const { return chartOptions_; }
  [[nodiscard]] std::vector<views::Series> chartSeries() const;
  // The round the charts mark: the round a window looking back shows (the statistics hold the
  // rounds after it too); nothing in the current round's window, whose round is the last charted.
  [[nodiscard]] std::optional<int32_t> markedRound() const {
    return review() ? std::optional<int32_t>(round()) : std::nullopt;
  }
  // "Handel": the price history of the goods or share row selected last (nothing before).
  [[nodiscard]] std::optional<views::Series> priceSeries() const;
  // The list whose row priceSeries() charts: GoodsTrade or ShareTrade (nothing before a row was
  // selected); the window draws it in that list's "Kurs" frame.
  [[nodiscard]] std::optional<GameList> priceList() const {
    return priceOf_ ? std::optional<GameList>(priceOf_->first) : std::nullopt;
  }

  // ---- closing
  // The close box and "Ende ohne senden" (send false), "Ende mit senden" (true: the send flag is
  // set first): stores the turn (an empty turn removes the file), rewrites the standing commands,
  // then sends the stored turn when the flag is on. When the turn cannot be stored nothing is sent,
  // and a yes/no box asks whether to close all the same (the commands would be lost).
  CloseResult close(bool send);

 private:
  GameWindowModel(Session& session, int32_t round, state::GameState& world);
  void changed();  // views, buttons and status may differ now
  // What a new selection resets; the item kind filter starts again when the actor changed.
  void selectionChanged(state::OwnerRef actorBefore);
  void addCommand(int32_t actorId, int32_t actorKind, const std::string& line);
  void setStatus(std::string text);
  [[nodiscard]] std::optional<int64_t> selectedId(GameList list);
  [[nodiscard]] std::vector<int64_t> selectedIds(GameList list);
  [[nodiscard]] bool enabledRule(GameButton b);
  [[nodiscard]] bool has(GameList list);  // a row of the list is selected
  void ensureTurnChecked();               // the check of the turn as it stands now
  // What the machine market's buttons can do with the selected offer: bid on another's machine,
  // withdraw the acting company's own offer, or nothing.
  [[nodiscard]] std::optional<GameButton> marketOfferAction();
  struct ButtonEntry;
  static const std::array<ButtonEntry, kGameButtonCount>& buttonTable();
  [[nodiscard]] const state::Machine* selectedMachine();
  [[nodiscard]] const state::Worker* selectedWorker();
  [[nodiscard]] const state::MarketOffer* selectedMarketOffer();
  [[nodiscard]] const state::MarketOffer* rightsOfferOfSelection();
  [[nodiscard]] std::vector<const state::Machine*> sawingMachines() const;
  [[nodiscard]] std::vector<const state::Bank*> banksToOpenWith(state::OwnerRef owner) const;
  [[nodiscard]] const state::CurrentAccount* selectedAccount(bool company);
  // Reads the model only: buildLists() runs several at once.
  [[nodiscard]] views::View buildList(GameList list) const;
  [[nodiscard]] views::View commandRows(const std::vector<turn::Command>& commands,
                                        std::vector<std::string> columns) const;
  // The actor when it is a company or a bank; {0, Player} otherwise.
  [[nodiscard]] state::OwnerRef actingFirm() const;
  // The player: who acts on "Privat" and beside the tabs.
  [[nodiscard]] state::OwnerRef me() const;
  // Who acts on a finance list: the acting company or bank on the inner tabs of "Firmen"
  // (firmTab), else the player.
  [[nodiscard]] state::OwnerRef financeOwner(bool firmTab) const { return firmTab ? actingFirm() : me(); }
  struct ListEntry;
  static const std::array<ListEntry, kGameListCount>& listTable();
  friend const GameListInfo& gameListInfo(GameList list);
  void forestWork(int mode);
  // An input box for a whole number, read by the one rule for typed numbers; a refused text is
  // answered with its message. Nothing when cancelled or refused.
  [[nodiscard]] std::optional<int64_t> askNumber(std::string_view title, std::string_view prompt,
                                                 std::string_view initial, const turn::NumberField& field);

  Session& s_;
  std::string game_;
  int32_t round_ = 0;
  // The world of an earlier round looked back at; null for the current round, whose world is the
  // session's.
  std::unique_ptr<state::GameState> ownState_;
  state::GameState& state_;
  std::unique_ptr<turn::StateIndex> index_;
  // banksToOpenWith: the banks each owner (kind << 32 | id) has a current account with.
  mutable std::map<uint64_t, std::vector<int32_t>> accountBanks_;
  // Lives as long as the model: rows of long lists made when drawn read the world only while it is
  // there (a list copied out of the model and drawn later shows empty rows, never a freed world).
  std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
  views::ViewContext ctx_;
  const state::Player* player_ = nullptr;
  turn::Turn turn_;
  turn::StandingCommands standing_;
  views::Statistics statistics_;
  // Adding the round to the statistics (a snapshot of the whole world, then the file written) runs
  // beside the rest of opening and the building of the first lists; whatever reads statistics_ or
  // changes the world waits for it first (awaitStatistics), and so does the destructor.
  mutable std::future<void> statisticsAdded_;
  void awaitStatistics() const;
  bool sendFlag_ = false;
  std::string message_;
  uint64_t version_ = 0;
  GameTab tab_ = GameTab::Privat;
  std::array<bool, kGameDialogCount> dialogs_{};
  ListChoiceFn listChoice_;

  std::array<std::optional<views::View>, kGameListCount> cache_;
  std::array<std::vector<int64_t>, kGameListCount> selection_;  // ids (positions + 1 for Commands/Standing)

  bool onlyOwnCompanies_ = false;
  views::ForestFilter forestFilter_ = views::ForestFilter::All;
  views::RightsFilter rightsFilter_ = views::RightsFilter::All;
  views::MarketChoice marketChoice_ = views::MarketChoice::Machines;
  bool ownMarketOffers_ = false;
  views::NoticeMode noticeMode_ = views::NoticeMode::All;
  int32_t itemKind_ = views::kAllItemKinds;
  int32_t storageChange_ = 0;
  int32_t shownWorker_ = 0;
  int32_t profitLossLine_ = 0;
  std::optional<std::pair<GameList, int64_t>> priceOf_;
  bool summaryOpen_ = false;
  bool changesOpen_ = false;
  bool firstOpening_ = false;
  std::optional<int32_t> earlierRound_;
  // The comparison with the earlier round, made when "Veränderungen" is first shown (the earlier
  // world is let go again at once: at most the two worlds are held while comparing).
  std::optional<views::View> changes_;
  bool turnCheckOpen_ = false;
  // The check of the turn as it was at turnRevision_ (turnChecked_ says which revision it is of).
  std::optional<turn::TurnCheck> turnCheck_;
  uint64_t turnRevision_ = 0;
  uint64_t turnChecked_ = ~uint64_t{0};
  bool profitLossOpen_ = false;
  // The steps of the turn made while the window is open.
  turn::TurnHistory history_;
  // The change being made: the turn and standing commands before it, and the machine records it
  // replaced. Changes nest (a prompt that adds several commands is one step): only the outermost
  // one is recorded.
  struct TurnChange {
    explicit TurnChange(GameWindowModel& model);
    ~TurnChange();
    TurnChange(const TurnChange&) = delete;
    TurnChange& operator=(const TurnChange&) = delete;
    GameWindowModel& m;
  };
  int changeDepth_ = 0;
  std::vector<turn::Command> turnBefore_;
  std::vector<turn::Command> standingBefore_;
  std::vector<state::Machine> machinesBefore_;
  std::vector<state::Machine> machinesAfter_;
  void recordChange();
  void restoreMachines(const std::vector<state::Machine>& records, bool backwards);
  void historyMoved(const turn::TurnStep& step, std::string_view said);
  int chartCode_ = 0;
  int chartKind_ = 0;
  int chartOptions_ = kChartGridX | kChartGridY | kChartScaleX;
  uint64_t chartVersion_ = 0;
};

}  // namespace ovrel::shell
