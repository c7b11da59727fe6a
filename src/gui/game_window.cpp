/*
 * Builds the game window, the screen a turn is played in, and keeps it in step with
 * shell::GameWindowModel. Widgets are made lazily: the ten tab pages start empty and buildTab
 * fills one on demand, while the four tool windows are made only once one of them is to be shown;
 * each new list, button, label or check box is recorded in lists_, buttons_, texts_ or checks_ and
 * bound by bindControls. Every user action goes through act(), which calls the model and then
 * refresh(); refresh() redraws only visible lists whose shown version lags the model's version,
 * with updating_ set so that signals raised by redrawing are not sent back. Command buttons either
 * run a dialog through runDialog or are pressed on the model, and every way of closing passes
 * through finish().
 */
#include "gui/game_window.hpp"

#include "gui/qt_text.hpp"

#include <QButtonGroup>
#include <QShortcut>
#include <algorithm>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gui/accessibility.hpp"
#include "gui/bankruptcy_dialog.hpp"
#include "gui/ceo_vote_dialog.hpp"
#include "gui/changes_window.hpp"
#include "gui/credit_dialog.hpp"
#include "gui/dialogs.hpp"
#include "gui/dividend_dialog.hpp"
#include "gui/elided_label.hpp"
#include "gui/founding_dialog.hpp"
#include "gui/info_window.hpp"
#include "gui/law_dialog.hpp"
#include "gui/list_choice_dialog.hpp"
#include "gui/logging_set_up_dialog.hpp"
#include "gui/machine_set_up_dialog.hpp"
#include "gui/profit_loss_window.hpp"
#include "gui/saving_dialog.hpp"
#include "gui/share_issue_dialog.hpp"
#include "gui/summary_window.hpp"
#include "gui/trading_dialog.hpp"
#include "gui/turn_check_window.hpp"
#include "gui/training_dialog.hpp"
#include "gui/worker_assignment_dialog.hpp"
#include "state/lookups.hpp"
#include "views/private_views.hpp"

namespace ovrel::gui {

namespace {

using shell::GameButton;
using shell::GameList;
using shell::GameTab;

// The label's own font is copied and made bold, so the heading keeps the platform's family and
// size.
QLabel* caption(const char* text) {
  auto* label = new QLabel(QString::fromUtf8(text));
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

// A label for text that comes from the server: never read as markup.
QLabel* plainLabel() {
  auto* label = new QLabel;
  label->setTextFormat(Qt::PlainText);
  return label;
}

// Lays widgets out left to right; with stretch, a trailing stretch packs them against the left
// edge.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets, bool stretch = true) {
  auto* layout = new QHBoxLayout;
  for (QWidget* w : widgets) layout->addWidget(w);
  if (stretch) layout->addStretch();
  return layout;
}

// Wraps a layout in a plain widget so that it can go where a widget is needed: a tab, the tab
// bar's corner or a tab's page.
QWidget* page(QLayout* layout) {
  auto* w = new QWidget;
  w->setLayout(layout);
  return w;
}

// The tab index of a GameTab is its enum value; this holds only while the constructor adds the
// pages in kTabNames order and that order matches GameTab.
constexpr int tabOf(GameTab tab) { return static_cast<int>(tab); }

}  // namespace

// icons_ is built from dataFolder_, so by the language's rules dataFolder_ must be declared before
// icons_ in the class for it to be set by then.
GameWindow::GameWindow(shell::GameWindowModel& model, std::filesystem::path dataFolder, QWidget* parent,
                       Building building)
    : QDialog(parent), model_(model), dataFolder_(std::move(dataFolder)), icons_(dataFolder_ / "icons") {
  // The icon set keeps a pointer to the model's state, so the model must outlive this window.
  icons_.setState(&model_.state());
  setWindowTitle(qtext(model_.title()));
  // A QDialog's frame has no minimise and maximise buttons unless asked for; the game window gets
  // both.
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  resize(shell::kGameWindowWidth, shell::kGameWindowHeight);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 0, 4, 0);
  auto* tools = new QToolBar;
  tools->setIconSize(QSize(24, 24));
  tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  QAction* summary = tools->addAction(icons_.icon("summary"), "Zusammenfassung");
  QAction* profitLoss = tools->addAction(icons_.icon("profit-loss"), "Gewinn- und Verlustrechnung");
  QAction* check = tools->addAction(icons_.icon("check-turn"), qtext(views::kCheckTurnCaption));
  QAction* changes = tools->addAction(icons_.icon("changes"), "Veränderungen");
  // The tool bar's keys; its buttons take no focus.
  summary->setShortcut(QKeySequence(Qt::Key_F2));
  profitLoss->setShortcut(QKeySequence(Qt::Key_F3));
  check->setShortcut(QKeySequence(Qt::Key_F4));
  changes->setShortcut(QKeySequence(Qt::Key_F5));
  for (QAction* action : {summary, profitLoss, check, changes}) {
    // Each tool tip ends with the action's key in the platform's notation, e.g. "Zusammenfassung
    // (F2)".
    action->setToolTip(action->text() + " (" + action->shortcut().toString(QKeySequence::NativeText) + ")");
  }
  // "Veränderungen" can only be opened when an earlier round exists; otherwise its tool tip says
  // why.
  changes->setEnabled(model_.earlierRound().has_value());
  if (!model_.earlierRound()) changes->setToolTip(qtext(views::kNoEarlierRound));
  // The buttons that belong to no tab stand beside the tab bar and in the tool bar's row, so that
  // every tab has the window's whole width for its lists.
  // "Runde": the rounds on disk; an earlier one opens read-only over this window.
  auto* rounds = new QComboBox;
  // The rounds offered are the stored ones plus the current round if it is not stored yet,
  // ascending, each item carrying its round as data. E.g. stored {3, 1} at round 4 gives 1, 3, 4.
  std::vector<int32_t> stored = model_.storedRounds();
  if (std::find(stored.begin(), stored.end(), model_.round()) == stored.end()) stored.push_back(model_.round());
  std::sort(stored.begin(), stored.end());
  for (int32_t r : stored) rounds->addItem(QString::number(r), r);
  rounds->setCurrentIndex(rounds->findData(model_.round()));
  rounds->setAccessibleName("Runde");
  // activated fires for a user's choice only. The box is set back to the current round at once,
  // because chooseRound may open another window or fail, and this box must keep showing the round
  // this window shows.
  connect(rounds, &QComboBox::activated, this, [this, rounds](int index) {
    const int32_t chosen = rounds->itemData(index).toInt();
    rounds->setCurrentIndex(rounds->findData(model_.round()));
    chooseRound(chosen);
  });
  tools->addSeparator();
  auto* roundLabel = new QLabel(" Runde ");
  roundLabel->setBuddy(rounds);
  tools->addWidget(roundLabel);
  tools->addWidget(rounds);
  auto* top = new QHBoxLayout;
  top->addWidget(tools);
  top->addStretch();
  top->addWidget(sideButtons());
  layout->addLayout(top);

  // Each tool-window action only toggles the model's open flag; act() then refreshes, and
  // refresh() makes the windows if needed and shows or hides them.
  connect(changes, &QAction::triggered, this, [this] { act([this] { model_.toggleChanges(); }); });
  connect(check, &QAction::triggered, this, [this] { act([this] { model_.toggleTurnCheck(); }); });
  connect(summary, &QAction::triggered, this, [this] { act([this] { model_.toggleSummary(); }); });
  connect(profitLoss, &QAction::triggered, this, [this] { act([this] { model_.toggleProfitLoss(); }); });
  // The tool windows: now when one is open at the start or the window is made whole, else with
  // the hidden tabs once the shown tab has painted (making them took 6 ms before that paint).
  if (building == Building::Whole || anyToolWindowOpen()) makeToolWindows(false);
  auto* middle = new QHBoxLayout;
  tabs_ = new QTabWidget;
  // The pages first, empty: each tab's controls are made by buildTab.
  static constexpr std::array<const char*, kTabCount> kTabNames = {
      "Privat", "Firmen", "Wald", "Arbeiter", "Produktion", "Forschung", "Handel", "Politik", "Statistiken", "Aktionen"};
  // Pages are added in kTabNames order, so a tab's index is its GameTab value as tabOf computes
  // it.
  for (size_t t = 0; t < kTabCount; ++t) {
    pages_[t] = new QWidget;
    auto* pageLayout = new QVBoxLayout(pages_[t]);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    tabs_->addTab(pages_[t], kTabNames[t]);
  }
  // The founding buttons sit in the tab bar's corner, so they stay in view whatever tab is
  // current.
  tabs_->setCornerWidget(foundingButtons(), Qt::TopRightCorner);
  middle->addWidget(tabs_, 1);
  layout->addLayout(middle, 1);
  // Ignored while refresh() itself switches the tab; a switch by the user builds the tab first so
  // that the refresh act() triggers finds its lists bound.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    if (updating_) return;
    buildTab(index);
    act([&] { model_.showTab(static_cast<GameTab>(index)); });
  });

  auto* bar = new QStatusBar;
  bar->setSizeGripEnabled(false);
  for (size_t i = 0; i < status_.size(); ++i) {
    status_[i] = new ElidedLabel;
    // The third field takes the rest of the bar (its 720 pixels would not leave room for frames);
    // the first two keep their width whatever they say.
    if (i < 2) status_[i]->setFixedWidth(shell::kGameStatusFieldWidths[i]);
    bar->addWidget(status_[i], i == 2 ? 1 : 0);
  }
  // The turn check's status field stays at the bar's right edge at a fixed 190 pixels; refresh()
  // rewrites it only when the model's version changed.
  checkStatus_ = new ElidedLabel;
  checkStatus_->setFixedWidth(190);
  bar->addPermanentWidget(checkStatus_);
  layout->addWidget(bar);
  // Every command dialog exists in this window.
  for (size_t d = 0; d < shell::kGameDialogCount; ++d) {
    // None stands for no dialog and is skipped.
    if (static_cast<shell::GameDialog>(d) != shell::GameDialog::None)
      model_.setDialogAvailable(static_cast<shell::GameDialog>(d), true);
  }
  // The model asks for list choices through this callback, which runs runListChoice over this
  // window with the window's icons.
  model_.setListChoice([this](const shell::ListChoice& choice) { return runListChoice(choice, &icons_, this); });
  addKeys();
  bindControls(0, 0);  // the tool windows' lists and the buttons beside the tabs
  // With Building::Whole every tab is built now without its own keyboard pass; the single
  // prepareForKeyboard call below orders all of them at once.
  if (building == Building::Whole) {
    for (size_t t = 0; t < kTabCount; ++t) buildTab(static_cast<int>(t), false);
  } else {
    // The shown tab now; the others once a tab's page has painted (eventFilter).
    buildTab(tabOf(model_.tab()), false);
    for (QWidget* page : pages_) page->installEventFilter(this);
  }
  prepareForKeyboard(this);
  // The first redraw, after every control made so far has been bound and put in the focus order.
  refresh();
}

bool GameWindow::anyToolWindowOpen() const {
  // The tool windows' widgets are needed as soon as the model wants any of the four shown.
  return model_.summaryOpen() || model_.profitLossOpen() || model_.turnCheckOpen() || model_.changesOpen();
}

void GameWindow::makeToolWindows(bool bind) {
  // Makes the four tool windows once; later calls return here because summary_ is already set.
  if (summary_ != nullptr) return;
  // Where this call's lists and buttons start in lists_ and buttons_, so that bindControls binds
  // only the new ones.
  const size_t listsFrom = lists_.size();
  const size_t buttonsFrom = buttons_.size();
  summary_ = new SummaryWindow([this](views::NoticeMode mode) { act([&] { model_.setNoticeMode(mode); }); }, this);
  profitLoss_ = new ProfitLossWindow(this);
  changes_ = new ChangesWindow(&icons_, this);
  // Tool-window lists get tab -1: refresh() counts them as visible whenever toolWindowOpen says
  // their window is open.
  lists_.push_back({GameList::Changes, changes_->changes(), -1});
  checks_.emplace_back(changes_->showAtOpening(), [this] { return model_.showChangesAtOpening(); });
  connect(changes_->showAtOpening(), &QCheckBox::clicked, this,
          [this](bool on) { act([&] { model_.setShowChangesAtOpening(on); }); });
  // finished fires when the user closes the window; the model's flag is toggled back only when it
  // still says open and no redraw is running.
  connect(changes_, &QDialog::finished, this, [this] {
    if (model_.changesOpen() && !updating_) act([this] { model_.toggleChanges(); });
  });
  turnCheck_ = new TurnCheckWindow(&icons_, this);
  lists_.push_back({GameList::TurnCheck, turnCheck_->findings(), -1});
  // sourceRow maps the activated index to the model's row, since the list may be sorted; a
  // negative row opens nothing.
  onActivated(turnCheck_->findings(), [this](const QModelIndex& index) {
    const int row = turnCheck_->findings()->sourceRow(index);
    if (row >= 0) act([&] { model_.showFinding(static_cast<size_t>(row)); });
  });
  // Recorded like any tab button, so refresh() draws its label and state and bindControls gives it
  // its window key.
  buttons_.emplace_back(GameButton::CheckAgain, turnCheck_->checkAgain());
  connect(turnCheck_->checkAgain(), &QPushButton::clicked, this, [this] { onButton(GameButton::CheckAgain); });
  connect(turnCheck_, &QDialog::finished, this, [this] {
    if (model_.turnCheckOpen() && !updating_) act([this] { model_.toggleTurnCheck(); });
  });
  lists_.push_back({GameList::Summary, summary_->notices(), -1});
  lists_.push_back({GameList::ProfitLoss, profitLoss_->statement(), -1});
  lists_.push_back({GameList::ProfitLossDetail, profitLoss_->detail(), -1});
  texts_.emplace_back(profitLoss_->owner(), [this] { return model_.profitLossOwner(); });
  // The row models are reparented to their views so that Qt deletes each one with its view.
  for (auto* view : {profitLoss_->statement(), profitLoss_->detail(), summary_->notices()}) {
    view->rowModel()->setParent(view);
  }
  // The statement is not made by list(), so its selection is wired here in the same way: the
  // selected row numbers go to the model, except while a redraw is running.
  connect(profitLoss_->statement()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (updating_) return;
    std::vector<size_t> rows;
    for (int r : profitLoss_->statement()->selectedRowNumbers()) rows.push_back(static_cast<size_t>(r));
    act([&] { model_.selectRows(GameList::ProfitLoss, rows); });
  });
  connect(summary_, &QDialog::finished, this, [this] {
    if (model_.summaryOpen() && !updating_) act([this] { model_.toggleSummary(); });
  });
  connect(profitLoss_, &QDialog::finished, this, [this] {
    if (model_.profitLossOpen() && !updating_) act([this] { model_.toggleProfitLoss(); });
  });
  if (!bind) return;  // the constructor binds them with the controls beside the tabs
  bindControls(listsFrom, buttonsFrom);
  // This call comes after the constructor, so the new windows' controls must join the focus order
  // now.
  prepareForKeyboard(this);
  // All ones is taken as no version shown: the next refresh() differs from the model's version and
  // so fills the new texts and check boxes.
  shownVersion_ = ~uint64_t{0};  // their texts and check boxes are set with the next redraw
}

bool GameWindow::buildTab(int index, bool arrange) {
  // Returns false for an index out of range or a tab already built, true only when this call built
  // it; arrange adds the new controls to the focus order at once.
  if (index < 0 || static_cast<size_t>(index) >= kTabCount || built_[static_cast<size_t>(index)]) return false;
  built_[static_cast<size_t>(index)] = true;
  const size_t listsFrom = lists_.size();
  const size_t buttonsFrom = buttons_.size();
  using Build = QWidget* (GameWindow::*)();
  // The build functions indexed by tab, in the same order as kTabNames.
  static constexpr std::array<Build, kTabCount> kBuild = {
      &GameWindow::buildPrivat,    &GameWindow::buildFirmen,     &GameWindow::buildWald,
      &GameWindow::buildArbeiter,  &GameWindow::buildProduktion, &GameWindow::buildForschung,
      &GameWindow::buildHandel,    &GameWindow::buildPolitik,    &GameWindow::buildStatistiken,
      &GameWindow::buildAktionen};
  QWidget* content = (this->*kBuild[static_cast<size_t>(index)])();
  pages_[static_cast<size_t>(index)]->layout()->addWidget(content);
  // Binds only the lists and buttons the build function just recorded.
  bindControls(listsFrom, buttonsFrom);
  // Shown now (the search fields bindControls added included), not by the layout's later call,
  // so that the focus order holds them and the focus can go to them at once.
  content->show();
  // A tab made while the window is open takes its place in the order of the focus.
  if (arrange) prepareForKeyboard(this);
  // The labels, selectors and buttons of the new controls are drawn with the next redraw.
  shownVersion_ = ~uint64_t{0};
  return true;
}

void GameWindow::buildAllTabs() {
  // any starts true when the tool windows do not exist yet, because makeToolWindows is about to
  // create them.
  bool any = summary_ == nullptr;
  makeToolWindows(true);
  // buildTab stands first in the ||, so it runs for every tab; the other order would stop building
  // after the first true.
  for (size_t t = 0; t < kTabCount; ++t) any = buildTab(static_cast<int>(t), false) || any;
  // Nothing new was made, so neither the focus order nor the window needs redrawing.
  if (!any) return;
  prepareForKeyboard(this);
  refresh();
}

bool GameWindow::eventFilter(QObject* watched, QEvent* event) {
  // The first paint of any page after construction schedules building the rest; the filters come
  // off at once so that it happens only one time.
  if (event->type() == QEvent::Paint && !restScheduled_) {
    restScheduled_ = true;
    for (QWidget* page : pages_) page->removeEventFilter(this);
    // Once this paint of the shown tab has reached the screen.
    QTimer::singleShot(0, this, [this] { buildAllTabs(); });
  }
  // The event itself is never swallowed; the page paints as usual.
  return QDialog::eventFilter(watched, event);
}

void GameWindow::bindControls(size_t listsFrom, size_t buttonsFrom) {
  // Each new list gets its saved layout, its search field, names for screen readers and its export
  // name.
  for (size_t i = listsFrom; i < lists_.size(); ++i) {
    BoundList& bound = lists_[i];
    prepareList(bound);
    // A screen reader reads every list by its caption in the model's table of lists, and its
    // search field by the same name.
    const QString caption = qtext(shell::gameListInfo(bound.id).caption);
    bound.view->setAccessibleName(caption);
    if (bound.search != nullptr) bound.search->field()->setAccessibleName("Suchen in " + caption);
    // A right click on a machine opens its logging set-up for that row.
    if (bound.id == GameList::Machines) onRightClick(bound.view, [this](int row) { runLoggingSetUp(row); });
  }
  // The buttons whose keys belong to the whole window ("Rückgängig" on every tab).
  for (size_t i = buttonsFrom; i < buttons_.size(); ++i) {
    const GameButton id = buttons_[i].first;
    const QString keys = qtext(model_.button(id).shortcut);
    // Alt+ keys are the button's own mnemonic, which showButton sets; only other keys need a
    // window-wide QShortcut.
    if (keys.isEmpty() || keys.startsWith(QStringLiteral("Alt+"))) continue;
    // A shortcut text may hold several sequences; each one gets its own QShortcut.
    for (const QKeySequence& sequence : QKeySequence::listFromString(keys)) {
      connect(new QShortcut(sequence, this), &QShortcut::activated, this, [this, id] {
        // Checked against the model when the key is pressed, so a disabled button's key does
        // nothing.
        if (model_.button(id).enabled) onButton(id);
      });
    }
  }
}

void GameWindow::addKeys() {
  // Each key is a QShortcut owned by this window, so it works whatever widget has the focus.
  const auto key = [this](QKeySequence sequence, auto action) {
    connect(new QShortcut(sequence, this), &QShortcut::activated, this, action);
  };
  // Ctrl+1 .. Ctrl+9 and Ctrl+0: the ten tabs in order; Ctrl+Tab and Ctrl+Shift+Tab: the next and
  // the previous one, wherever the focus is (a list would take them as its own keys otherwise).
  for (int t = 0; t < tabs_->count(); ++t) {
    // Key_1 + t counts up from 1: for t = 2 this is Ctrl+3, the third tab, "Wald".
    key(QKeySequence(Qt::CTRL | (t == 9 ? Qt::Key_0 : Qt::Key(Qt::Key_1 + t))), [this, t] { showTab(t); });
  }
  key(QKeySequence(Qt::CTRL | Qt::Key_Tab), [this] { showTab((tabs_->currentIndex() + 1) % tabs_->count()); });
  // count() is added before the modulo so the index stays non-negative: from tab 0 of 10, (0 + 10
  // - 1) % 10 = 9.
  const auto previous = [this] { showTab((tabs_->currentIndex() + tabs_->count() - 1) % tabs_->count()); };
  key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), previous);
  // Shift+Tab can arrive as Backtab, so both forms are bound to the same action.
  key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), previous);
}

void GameWindow::showTab(int index) {
  tabs_->setCurrentIndex(index);
  // The focus goes along to the first control of the tab (it would stay on a hidden one).
  // The tab order puts the tab bar before the pages.
  QWidget* page = tabs_->currentWidget();
  QWidget* bar = tabs_->tabBar();
  // Walks the focus chain from the tab bar on and takes the first widget inside the new page that
  // is visible, enabled and reachable by Tab.
  for (QWidget* w = bar->nextInFocusChain(); w != bar && w != nullptr; w = w->nextInFocusChain()) {
    if (page->isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) != 0) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  }
  // No such widget on the page: the tab bar takes the focus instead.
  tabs_->tabBar()->setFocus(Qt::TabFocusReason);
}

GameWindow::~GameWindow() = default;


// ---- the tabs

QWidget* GameWindow::sideButtons() {
  // Both end buttons go through onButton to finish(), which may still keep the window open.
  auto* side = new QHBoxLayout;
  side->setContentsMargins(0, 0, 0, 0);
  side->addWidget(button(GameButton::EndWithoutSend));
  side->addWidget(button(GameButton::EndWithSend));
  return page(side);
}

QWidget* GameWindow::foundingButtons() {
  // The right and bottom margins of 2 keep the buttons off the corner's edges.
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 0, 2, 2);
  buttons->addWidget(button(GameButton::FoundCompany));
  buttons->addWidget(button(GameButton::FoundBank));
  buttons->addWidget(button(GameButton::NewLogo));
  return page(buttons);
}

QWidget* GameWindow::buildPrivat() {
  // The balance lists sit on the left and the inner tabs on the right, in a 2:3 width ratio.
  auto* layout = new QHBoxLayout;
  auto* balance = new QVBoxLayout;
  balance->addWidget(caption("Bilanz"));
  auto* sides = new QHBoxLayout;
  auto* aktiva = list(GameList::PrivateAktiva);
  auto* passiva = list(GameList::PrivatePassiva);
  for (auto* v : {aktiva, passiva}) {
    v->setMinimumWidth(215);
    v->setAlternatingRowColors(false);
    // The balance sheet only shows figures: its rows cannot be selected.
    v->setSelectionMode(QAbstractItemView::NoSelection);
  }
  sides->addWidget(aktiva);
  sides->addWidget(passiva);
  balance->addLayout(sides);
  layout->addLayout(balance, 2);

  auto* inner = new QTabWidget;
  // innerTab puts the list above a row of its buttons, on a new inner tab.
  auto innerTab = [&](const char* name, ListView* view, std::initializer_list<QWidget*> buttons) {
    auto* v = new QVBoxLayout;
    v->addWidget(view);
    v->addLayout(row(buttons));
    inner->addTab(page(v), QString::fromUtf8(name));
  };
  innerTab("Kontokorrent", list(GameList::PrivateAccounts),
           {button(GameButton::PrivateOpenAccount),
            button(GameButton::PrivateCloseAccount),
            button(GameButton::PrivateLimit)});
  innerTab("Aktien", list(GameList::PrivateShares),
           {button(GameButton::PrivateBuyShares), button(GameButton::PrivateNewShares),
            button(GameButton::PrivateSellShares)});
  innerTab("Sparkonten", list(GameList::PrivateSavings),
           {button(GameButton::PrivateWithdraw),
            button(GameButton::PrivateSave)});
  innerTab("Kredite", list(GameList::PrivateLoans),
           {button(GameButton::PrivateRepay),
            button(GameButton::PrivateTakeCredit)});
  innerTab("Fonds", list(GameList::PrivateFunds),
           {button(GameButton::PrivateBuyFund), button(GameButton::PrivateSellFund)});
  layout->addWidget(inner, 3);
  return page(layout);
}

QWidget* GameWindow::buildFirmen() {
  // Above: the companies, the acting company's storage and stock, the company actions and the
  // group. Below: the selected company's balance sheet beside the acting participant's accounts,
  // loans, savings and holdings.
  auto* grid = new QGridLayout;

  auto* companiesBox = new QVBoxLayout;
  companiesBox->addWidget(caption("Firmen"));
  auto* companies = list(GameList::Companies);
  companies->setToolTip("Doppelklick zeigt die Informationen zur Firma");
  // A double click opens the company's information; sourceRow maps the row of a sorted view back
  // to the model's row.
  onActivated(companies, [this, companies](const QModelIndex& index) {
    const int row = companies->sourceRow(index);
    if (row >= 0) showInfo(model_.companyInfoWindow(static_cast<size_t>(row)));
  });
  companiesBox->addWidget(companies);
  auto* own = new QCheckBox("nur eigene");
  connect(own, &QCheckBox::toggled, this, [this](bool on) { act([&] { model_.setOnlyOwnCompanies(on); }); });
  companiesBox->addWidget(own);
  grid->addLayout(companiesBox, 0, 0);

  auto* finance = new QGroupBox("Finanz-Info");
  auto* financeLayout = new QVBoxLayout(finance);
  // balanceText(i) yields a getter for the i-th text of the company balance view, or an empty
  // string when the view has fewer texts; refresh() calls it each time the version changed.
  auto balanceText = [this](size_t i) {
    return [this, i] {
      const views::View& b = model_.list(GameList::CompanyBalance);
      return i < b.texts.size() ? b.texts[i] : std::string();
    };
  };
  auto* figures = new QVBoxLayout;
  figures->setSpacing(2);
  // Three labels above the balance list show the view's first three texts.
  for (size_t i = 0; i < 3; ++i) {
    auto* figure = plainLabel();
    texts_.emplace_back(figure, balanceText(i));
    figures->addWidget(figure);
  }
  financeLayout->addLayout(figures);
  auto* balance = list(GameList::CompanyBalance);
  balance->setSelectionMode(QAbstractItemView::NoSelection);
  balance->setAlternatingRowColors(false);
  financeLayout->addWidget(balance);
  grid->addWidget(finance, 1, 0);

  auto* storage = new QGroupBox("Lagerkapazität");
  auto* storageLayout = new QGridLayout(storage);
  auto warehouseText = [this](size_t i) {
    return [this, i] {
      const views::View& w = model_.list(GameList::Warehouse);
      return i < w.texts.size() ? w.texts[i] : std::string();
    };
  };
  auto* stock = plainLabel();
  // The stock line and the cost line are the warehouse view's texts 0 and 3.
  texts_.emplace_back(stock, warehouseText(0));
  storageLayout->addWidget(stock, 0, 0, 1, 3);
  storageLayout->addWidget(new QLabel("Änderungen"), 1, 0);
  storageChange_ = new QSpinBox;
  storageChange_->setRange(-100, 100);
  // valueChanged also fires when refresh() sets the box from the model; updating_ keeps that value
  // from going back.
  connect(storageChange_, &QSpinBox::valueChanged, this, [this](int v) {
    if (!updating_) act([&] { model_.setStorageChange(v); });
  });
  storageLayout->addWidget(storageChange_, 1, 1);
  storageLayout->addWidget(button(GameButton::StorageCmd), 1, 2);
  auto* newStock = plainLabel();
  texts_.emplace_back(newStock, [this] { return model_.storageNewText(); });
  storageLayout->addWidget(newStock, 2, 0, 1, 3);
  auto* costs = plainLabel();
  texts_.emplace_back(costs, warehouseText(3));
  storageLayout->addWidget(costs, 3, 0, 1, 3);
  storageLayout->setRowStretch(4, 1);
  // Storage and stock of the acting company, one over the other.
  auto* stockColumn = new QVBoxLayout;
  stockColumn->addWidget(storage);
  stockColumn->addWidget(caption("Warenlager"));
  stockColumn->addWidget(list(GameList::Warehouse), 1);
  grid->addLayout(stockColumn, 0, 1);

  auto* inner = new QTabWidget;
  auto innerTab = [&](const char* name, ListView* view, std::initializer_list<QWidget*> buttons) {
    auto* v = new QVBoxLayout;
    v->addWidget(view);
    v->addLayout(row(buttons));
    inner->addTab(page(v), QString::fromUtf8(name));
  };
  innerTab("KontoKorrent", list(GameList::CompanyAccounts),
           {button(GameButton::CompanyOpenAccount),
            button(GameButton::CompanyCloseAccount),
            button(GameButton::CompanyLimit)});
  innerTab("Kredite", list(GameList::CompanyLoans),
           {button(GameButton::CompanyRepay),
            button(GameButton::CompanyTakeCredit)});
  innerTab("Sparen", list(GameList::CompanySavings),
           {button(GameButton::CompanyWithdraw),
            button(GameButton::CompanySave)});
  // The company's holdings are shown, not traded here: lists and buttons are disabled alike.
  auto* shares = list(GameList::CompanyShares);
  auto* funds = list(GameList::CompanyFunds);
  shares->setEnabled(false);
  funds->setEnabled(false);
  innerTab("Aktien", shares, {button(GameButton::CompanySellShares), button(GameButton::CompanyBuyShares)});
  innerTab("Fonds", funds, {button(GameButton::CompanySellFund), button(GameButton::CompanyBuyFund)});
  // The finance tabs take the width of two columns: their five tabs and the amounts are read whole.
  grid->addWidget(inner, 1, 1, 1, 2);


  auto* right = new QVBoxLayout;
  auto* actions = new QGridLayout;
  int n = 0;
  // Nine action buttons in two columns: n / 2 is the row and n % 2 the column, so the ninth,
  // Bankruptcy at n = 8, sits alone in row 4, column 0.
  for (GameButton id : {GameButton::SellGoods, GameButton::BuyGoods, GameButton::IssueShares, GameButton::Dividend,
                        GameButton::CeoVote, GameButton::CeoWage, GameButton::CompanyFoundBank,
                        GameButton::CompanyFoundCompany, GameButton::Bankruptcy}) {
    actions->addWidget(button(id), n / 2, n % 2);
    ++n;
  }
  right->addLayout(actions);
  right->addWidget(caption("Konzern"));
  right->addWidget(list(GameList::CompanyGroup));
  grid->addLayout(right, 0, 2);

  // Widths split 42:30:28 over the three columns; the lower row gets three parts of the height to
  // the upper row's two.
  grid->setColumnStretch(0, 42);
  grid->setColumnStretch(1, 30);
  grid->setColumnStretch(2, 28);
  grid->setRowStretch(0, 2);
  grid->setRowStretch(1, 3);
  return page(grid);
}

QWidget* GameWindow::buildWald() {
  auto* layout = new QVBoxLayout;
  auto* top = new QHBoxLayout;
  auto* forests = new QVBoxLayout;
  forests->addWidget(caption("Wald"));
  auto* forestList = list(GameList::Forests);
  forestList->setShowGrid(true);
  forests->addWidget(forestList);
  top->addLayout(forests, 3);
  auto* controls = new QVBoxLayout;
  auto* filters = new QButtonGroup(this);
  // Each filter option gets its index as id, the first checked at the start; idClicked casts the
  // id to ForestFilter, so the captions must follow the enum's order.
  for (size_t i = 0; i < views::kForestFilterCaptions.size(); ++i) {
    auto* option = new QRadioButton(qtext(views::kForestFilterCaptions[i]));
    option->setChecked(i == 0);
    filters->addButton(option, static_cast<int>(i));
    controls->addWidget(option);
  }
  connect(filters, &QButtonGroup::idClicked, this,
          [this](int id) { act([&] { model_.setForestFilter(static_cast<views::ForestFilter>(id)); }); });
  controls->addSpacing(8);
  controls->addWidget(button(GameButton::Tend));
  controls->addWidget(button(GameButton::Afforest));
  controls->addSpacing(8);
  controls->addWidget(new QLabel("für Firma"));
  // The selector is filled by fillSelectors on the next changed redraw.
  controls->addWidget(companySelector());
  controls->addWidget(button(GameButton::LogForest));
  controls->addStretch();
  top->addLayout(controls, 1);
  layout->addLayout(top, 3);

  auto* bottom = new QHBoxLayout;
  auto* offers = new QVBoxLayout;
  offers->addWidget(caption("Wald handeln"));
  offers->addWidget(list(GameList::ForestOffers));
  offers->addLayout(row({button(GameButton::OfferForest), button(GameButton::BidForest)}));
  bottom->addLayout(offers, 1);
  auto* rights = new QVBoxLayout;
  rights->addWidget(caption("Abholzungsrechte handeln"));
  rights->addWidget(list(GameList::LoggingRights));
  auto* ownRights = new QCheckBox(qtext(views::kRightsFilterCaptions[0]));
  auto* offeredRights = new QCheckBox(qtext(views::kRightsFilterCaptions[1]));
  // Each box carries its own filter. A click sends its filter and state to the model; a redraw
  // checks a box only when its filter is the model's current one, so at most one of the two shows
  // checked.
  for (auto [box, option] : {std::pair{ownRights, views::RightsFilter::Own},
                              std::pair{offeredRights, views::RightsFilter::Offered}}) {
    connect(box, &QCheckBox::clicked, this,
            [this, option = option](bool checked) { act([&] { model_.setRightsOption(option, checked); }); });
    checks_.emplace_back(box, [this, option = option] { return model_.rightsFilter() == option; });
  }
  rights->addLayout(row({ownRights, offeredRights}));
  rights->addLayout(row({button(GameButton::BidRights), button(GameButton::WithdrawRights)}));
  bottom->addLayout(rights, 1);
  layout->addLayout(bottom, 2);
  return page(layout);
}

QWidget* GameWindow::buildArbeiter() {
  // The actor caption spans the top; workers beside their info, the action buttons, then the job
  // market beside the job offers.
  auto* grid = new QGridLayout;
  grid->addWidget(actorCaption(), 0, 0, 1, 2);
  auto* workers = new QVBoxLayout;
  workers->addWidget(caption("Arbeiter"));
  workers->addWidget(list(GameList::Workers));
  grid->addLayout(workers, 1, 0);
  auto* info = new QVBoxLayout;
  info->addWidget(caption("ArbeiterInfo"));
  auto* infoList = list(GameList::WorkerInfo);
  infoList->setSelectionMode(QAbstractItemView::NoSelection);
  info->addWidget(infoList);
  grid->addLayout(info, 1, 1);
  auto* actions = new QGroupBox("Aktionen");
  auto* actionsLayout = new QHBoxLayout(actions);
  actionsLayout->addWidget(button(GameButton::Train));
  actionsLayout->addWidget(button(GameButton::Dismiss));
  actionsLayout->addWidget(button(GameButton::ChangeWage));
  actionsLayout->addWidget(button(GameButton::AssignWork));
  actionsLayout->addStretch();
  grid->addWidget(actions, 2, 0, 1, 2);
  auto* market = new QVBoxLayout;
  market->addWidget(caption("Arbeitsmarkt"));
  market->addWidget(list(GameList::JobMarket));
  market->addLayout(row({button(GameButton::Hire)}));
  grid->addLayout(market, 3, 0);
  auto* offers = new QGroupBox("Stellenangebote");
  auto* offersLayout = new QVBoxLayout(offers);
  offersLayout->addWidget(list(GameList::JobOffers));
  offersLayout->addLayout(
      row({button(GameButton::OfferJob), button(GameButton::DeleteJobOffer)}));
  grid->addWidget(offers, 3, 1);
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(1, 2);
  grid->setRowStretch(1, 1);
  grid->setRowStretch(3, 1);
  return page(grid);
}

QWidget* GameWindow::buildProduktion() {
  auto* layout = new QVBoxLayout;
  layout->addLayout(row({new QLabel("Für Firma"), companySelector()}));
  layout->addWidget(caption("Maschinen"));
  auto* machines = list(GameList::Machines);
  machines->setToolTip("Mit einem Rechtsklick auf eine Sägemaschine kann die Abholzung eingestellt werde");
  // Every double click opens the info of the machine the model holds as selected; the clicked
  // index itself is not used.
  onActivated(machines, [this](const QModelIndex&) { showInfo(model_.machineInfoWindow()); });
  // The machine list has the whole width (its status texts are long); the goods stand beside the
  // market below.
  layout->addWidget(machines, 3);
  layout->addLayout(row({button(GameButton::OfferMachine),
                         button(GameButton::SetUpMachine),
                         button(GameButton::Produce),
                         button(GameButton::Repair),
                         button(GameButton::AssignWorkers),
                         button(GameButton::MachineInfo)}));
  auto* market = new QGroupBox("Maschinenmarkt");
  auto* marketLayout = new QVBoxLayout(market);
  auto* offers = list(GameList::MachineMarket);
  offers->setToolTip("Mit einem Rechtsklick werden weitere Daten zu den Maschinen angezeigt");
  // onRightClick passes the model's row of the offer; a negative row opens nothing.
  onRightClick(offers, [this](int row) {
    if (row >= 0) showInfo(model_.offeredMachineWindow(static_cast<size_t>(row)));
  });
  marketLayout->addWidget(offers);
  auto* kinds = new QButtonGroup(this);
  std::vector<QWidget*> controls;
  for (size_t i = 0; i < views::kMarketChoiceCaptions.size(); ++i) {
    auto* option = new QRadioButton(qtext(views::kMarketChoiceCaptions[i]));
    option->setChecked(i == 0);
    kinds->addButton(option, static_cast<int>(i));
    controls.push_back(option);
  }
  // idClicked casts the option's id to MarketChoice, so the captions must follow the enum's order.
  connect(kinds, &QButtonGroup::idClicked, this,
          [this](int id) { act([&] { model_.setMarketChoice(static_cast<views::MarketChoice>(id)); }); });
  auto* own = new QCheckBox("Eigene Angebote");
  connect(own, &QCheckBox::toggled, this, [this](bool on) { act([&] { model_.setOwnMarketOffers(on); }); });
  auto* marketButtons = row({controls[0], controls[1], own});
  marketButtons->addWidget(button(GameButton::MarketBid));
  marketButtons->addWidget(button(GameButton::MarketWithdraw));
  marketLayout->addLayout(marketButtons);
  auto* goods = new QGroupBox("Waren");
  // The goods box keeps a fixed width; the market beside it takes the rest of the row.
  goods->setFixedWidth(285);
  (new QVBoxLayout(goods))->addWidget(list(GameList::ProductionGoods));
  auto* marketAndGoods = new QHBoxLayout;
  marketAndGoods->addWidget(market, 1);
  marketAndGoods->addWidget(goods);
  layout->addLayout(marketAndGoods, 2);
  return page(layout);
}

QWidget* GameWindow::buildForschung() {
  // The research list takes all spare height under the actor and the company selector.
  auto* layout = new QVBoxLayout;
  layout->addLayout(row({actorCaption()}));
  layout->addLayout(row({new QLabel("für Firma"), companySelector()}));
  layout->addWidget(caption("Forschungsbereiche"));
  auto* research = list(GameList::Research);
  layout->addWidget(research, 1);
  layout->addLayout(row({button(GameButton::Invest)}));
  return page(layout);
}

QWidget* GameWindow::buildHandel() {
  auto* grid = new QGridLayout;
  grid->addLayout(row({actorCaption(), new QLabel("für Firma"), companySelector()}), 0, 0, 1, 2);
  auto* goods = new QVBoxLayout;
  goods->addWidget(caption("Waren"));
  goods->addWidget(list(GameList::GoodsTrade));
  goods->addLayout(row({button(GameButton::TradeSellGoods), button(GameButton::TradeBuyGoods)}));
  grid->addLayout(goods, 1, 0);
  auto* goodsFrame = new QGroupBox("Kurs");
  // The two price charts are drawn by drawPrice when a selection changes in the goods or share
  // list.
  goodsChart_ = new ChartPanel;
  goodsChart_->setMinimumHeight(170);
  (new QVBoxLayout(goodsFrame))->addWidget(goodsChart_);
  grid->addWidget(goodsFrame, 1, 1);
  auto* shares = new QVBoxLayout;
  shares->addWidget(caption("Aktien"));
  shares->addWidget(list(GameList::ShareTrade));
  shares->addLayout(row({button(GameButton::TradeSellShares), button(GameButton::TradeBuyShares)}));
  grid->addLayout(shares, 2, 0);
  auto* shareFrame = new QGroupBox("Kurs");
  shareChart_ = new ChartPanel;
  shareChart_->setMinimumHeight(170);
  (new QVBoxLayout(shareFrame))->addWidget(shareChart_);
  grid->addWidget(shareFrame, 2, 1);
  auto* trades = new QVBoxLayout;
  trades->addWidget(caption("Börsenhandel"));
  // The item kinds are a combo box, not a list: activated sends the chosen index as the selected
  // row of ItemKinds, and fillItemKinds refills the box on each changed redraw.
  auto* kinds = new QComboBox;
  kinds->setIconSize(QSize(16, 16));
  connect(kinds, &QComboBox::activated, this, [this](int index) {
    if (!updating_) act([&] { model_.selectRows(GameList::ItemKinds, {static_cast<size_t>(index)}); });
  });
  kinds->setAccessibleName(qtext(shell::gameListInfo(GameList::ItemKinds).caption));
  // Set only here, so a null itemKinds_ tells fillItemKinds that "Handel" has not been built.
  itemKinds_ = kinds;
  trades->addWidget(kinds);
  trades->addWidget(list(GameList::Trades));
  grid->addLayout(trades, 3, 0, 1, 2);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  return page(grid);
}

QWidget* GameWindow::buildPolitik() {
  // The laws take three parts of the height, the initiatives one.
  auto* layout = new QVBoxLayout;
  layout->addWidget(caption("Gesetzeslage"));
  layout->addWidget(list(GameList::Laws), 3);
  layout->addLayout(row({button(GameButton::Initiative)}));
  layout->addWidget(caption("Gesetzesinitiativen"));
  layout->addWidget(list(GameList::Initiatives), 1);
  layout->addLayout(row({button(GameButton::Vote)}));
  return page(layout);
}

QWidget* GameWindow::buildStatistiken() {
  auto* layout = new QHBoxLayout;
  auto* trees = new QVBoxLayout;
  // Nodes come flat with a level: a level-0 node starts a new top item and later nodes hang under
  // the latest one; a deeper node before any level-0 node becomes a top item. Each item keeps its
  // series code under Qt::UserRole.
  auto tree = [this](const std::vector<views::SeriesNode>& nodes) {
    auto* widget = new QTreeWidget;
    widget->setHeaderHidden(true);
    QTreeWidgetItem* heading = nullptr;
    for (const auto& node : nodes) {
      auto* item = node.level == 0 || heading == nullptr ? new QTreeWidgetItem(widget) : new QTreeWidgetItem(heading);
      if (node.level == 0) heading = item;
      item->setText(0, qtext(node.text));
      item->setData(0, Qt::UserRole, node.code);
    }
    widget->expandAll();
    // Choosing an item sends its code to the model as the chart's series, except while a redraw is
    // running.
    connect(widget, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
      if (item == nullptr || updating_) return;
      act([&] { model_.setChartCode(item->data(0, Qt::UserRole).toInt()); });
    });
    return widget;
  };
  trees->addWidget(caption("Makroökonomie"));
  trees->addWidget(tree(views::macroSeriesTree()), 3);
  trees->addWidget(caption("Mikroökonomie"));
  trees->addWidget(tree(views::microSeriesTree()), 2);
  auto* left = page(trees);
  left->setFixedWidth(235);
  layout->addWidget(left);

  auto* right = new QVBoxLayout;
  right->addWidget(caption("Grafiken"));
  auto* options = new QHBoxLayout;
  auto* kindFrame = new QGroupBox("Grafikart");
  auto* kindLayout = new QGridLayout(kindFrame);
  auto* kinds = new QButtonGroup(this);
  for (size_t i = 0; i < views::kChartKindCaptions.size(); ++i) {
    auto* option = new QRadioButton(qtext(views::kChartKindCaptions[i]));
    option->setChecked(static_cast<int>(i) == model_.chartKind());
    kinds->addButton(option, static_cast<int>(i));
    // The options fill the grid column by column, three to a column: i = 4 goes to row 1, column
    // 1.
    kindLayout->addWidget(option, static_cast<int>(i % 3), static_cast<int>(i / 3));
  }
  connect(kinds, &QButtonGroup::idClicked, this, [this](int id) { act([&] { model_.setChartKind(id); }); });
  options->addWidget(kindFrame);
  auto* optionFrame = new QGroupBox("Optionen");
  auto* optionLayout = new QGridLayout(optionFrame);
  // Each check box stands for one bit of the model's chart options and starts from the model's
  // current value.
  const std::pair<const char*, int> boxes[] = {{"Hilfslinien X", views::kGridX},
                                               {"Hilfslinien Y", views::kGridY},
                                               {"Saklierung X", views::kScaleX},
                                               {"Skalierung Y", views::kScaleY},
                                               {"Legende", views::kLegend}};
  int n = 0;
  for (auto [text, bit] : boxes) {
    auto* box = new QCheckBox(QString::fromUtf8(text));
    box->setChecked((model_.chartOptions() & bit) != 0);
    connect(box, &QCheckBox::toggled, this, [this, bit = bit](bool on) {
      if (!updating_) act([&] { model_.setChartOption(bit, on); });
    });
    // Same column-wise grid as the chart kinds: Legende, n = 4, lands in row 1, column 1.
    optionLayout->addWidget(box, n % 3, n / 3);
    ++n;
  }
  options->addWidget(optionFrame);
  options->addStretch();
  right->addLayout(options);
  auto* display = new QGroupBox("Grafikanzeige");
  auto* displayLayout = new QHBoxLayout(display);
  chart_ = new ChartPanel;
  chart_->setMinimumSize(450, 320);
  displayLayout->addWidget(chart_, 1);
  // Filled by drawStatistics with one entry per series.
  legend_ = new QListWidget;
  legend_->setAccessibleName("Legende");
  legend_->setFixedWidth(150);
  legend_->setWordWrap(true);
  displayLayout->addWidget(legend_);
  right->addWidget(display, 1);
  layout->addLayout(right, 1);
  return page(layout);
}

QWidget* GameWindow::buildAktionen() {
  // The command list takes two parts of the height, the standing commands one.
  auto* layout = new QVBoxLayout;
  layout->addWidget(caption("Aktionen"));
  layout->addWidget(list(GameList::Commands), 2);
  layout->addLayout(row({button(GameButton::Subscribe), button(GameButton::DeleteCommands),
                         button(GameButton::CheckTurn), button(GameButton::Undo), button(GameButton::Redo)}));
  layout->addWidget(caption("regelmässige Befehle"));
  layout->addWidget(list(GameList::StandingCommands), 1);
  layout->addLayout(row({button(GameButton::DeleteStanding)}));
  return page(layout);
}

// ---- binding

ListView* GameWindow::list(GameList id) {
  // Each list gets its own table model over the shared icons; its starting widths come from the
  // list's info and are replaced by the saved layout in prepareList.
  const shell::GameListInfo& info = shell::gameListInfo(id);
  auto* view = new ListView(new ViewTableModel({}, &icons_), info.widths);
  if (info.multiSelect) view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // A list that belongs to no tab gets -1, like the tool windows' lists.
  lists_.push_back({id, view, info.tab ? tabOf(*info.tab) : -1});
  // Every selection change by the user sends the selected rows to the model; for the two trade
  // lists the price chart is redrawn after act() has refreshed.
  connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, id, view] {
    if (updating_) return;
    std::vector<size_t> rows;
    for (int r : view->selectedRowNumbers()) rows.push_back(static_cast<size_t>(r));
    act([&] { model_.selectRows(id, rows); });
    if (id == GameList::GoodsTrade || id == GameList::ShareTrade) {
      drawPrice();
    }
  });
  return view;
}

ListView* GameWindow::listOf(GameList id) const {
  // The first bound list with the id, or nullptr when the tab holding it has not been built yet.
  for (const auto& b : lists_) {
    if (b.id == id) return b.view;
  }
  return nullptr;
}

ListSearch* GameWindow::searchOf(GameList id) const {
  // Same search as listOf; also nullptr for a list that has no search field.
  for (const auto& b : lists_) {
    if (b.id == id) return b.search;
  }
  return nullptr;
}

QPushButton* GameWindow::button(GameButton id) {
  auto* b = new QPushButton;
  // Return typed into a list or field of the window presses no button: it would have pressed the
  // window's first one, "Ende ohne senden", and closed the window.
  b->setAutoDefault(false);
  // Recorded for bindControls and for refresh(), which draws its label, state and tool tip from
  // the model.
  buttons_.emplace_back(id, b);
  connect(b, &QPushButton::clicked, this, [this, id] { onButton(id); });
  return b;
}

void GameWindow::onButton(GameButton id) {
  // Ending the turn and the machine info are handled by the window itself, without going through
  // the model's press().
  switch (id) {
    case GameButton::EndWithoutSend:
      finish(false);
      return;
    case GameButton::EndWithSend:
      finish(true);
      return;
    case GameButton::MachineInfo:
      showInfo(model_.machineInfoWindow());
      return;
    default:
      break;
  }
  // A button with a command dialog runs that dialog instead of pressing the button on the model.
  if (shell::GameWindowModel::dialogFor(id) != shell::GameDialog::None) {
    runDialogFor(id);
    return;
  }
  act([&] { model_.press(id); });
  if (id == GameButton::NewLogo) {
    // Logos are drawn from the icon cache: every list shows the new one at once.
    icons_.forgetLogos();
    // Every list's shown version is reset so that each one is refilled with the new logo on the
    // next refresh, not only those whose data changed.
    for (auto& b : lists_) b.shown = ~uint64_t{0};
    refresh();
  }
}

QPushButton* GameWindow::buttonOf(GameButton id) const {
  // The first widget recorded for the id, or nullptr when its tab has not been built.
  for (const auto& [b, widget] : buttons_) {
    if (b == id) return widget;
  }
  return nullptr;
}

QLabel* GameWindow::actorCaption() {
  auto* label = plainLabel();
  // The caption's text is set from the model on each redraw after a change.
  texts_.emplace_back(label, [this] { return model_.actorCaption(); });
  return label;
}

QComboBox* GameWindow::companySelector() {
  auto* box = new QComboBox;
  box->setMinimumWidth(180);
  box->setIconSize(QSize(16, 16));
  box->setAccessibleName(qtext(shell::gameListInfo(GameList::ActingParticipants).caption));
  // Kept in selectors_ so that fillSelectors refills every copy on the tabs that have one; item
  // data holds the participant's row id, 0 meaning no company.
  selectors_.push_back(box);
  connect(box, &QComboBox::activated, this, [this, box](int index) {
    if (updating_) return;
    const int64_t id = box->itemData(index).toLongLong();
    act([&] {
      // Id 0 is the "(keine Firma ausgewählt)" item: it clears the acting company instead of
      // selecting one.
      if (id == 0) {
        model_.clearSelection();
      } else {
        model_.select(views::participantOfRow(id));
      }
    });
  });
  return box;
}

void GameWindow::act(const std::function<void()>& work) {
  // Every change the window makes to the model goes through here, so the window is redrawn right
  // after it.
  work();
  refresh();
}

// ---- drawing

void GameWindow::showButton(QPushButton* widget, const shell::ButtonState& state) {
  // For an Alt+ key the letter after "Alt+" is underlined at its first match in the label, case
  // ignored, and every "&" is doubled so it shows literally; e.g. label "Kaufen" with "Alt+K"
  // becomes "&Kaufen", and a label without the letter gets no mnemonic.
  const QString label = qtext(state.label);
  const QString keys = qtext(state.shortcut);
  QString toolTip = qtext(state.toolTip);
  if (keys.startsWith(QStringLiteral("Alt+"))) {
    // The button's own key: its letter underlined where the label holds it.
    const QKeySequence key(keys);
    const auto escaped = [](QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); };
    const int at = label.indexOf(keys.mid(4), 0, Qt::CaseInsensitive);
    widget->setText(at < 0 ? escaped(label) : escaped(label.left(at)) + "&" + escaped(label.mid(at)));
    // Set only when it differs, since this runs for every button on every redraw.
    if (widget->shortcut() != key) widget->setShortcut(key);
  } else {
    widget->setText(label);
  }
  if (!keys.isEmpty()) {
    // Any key is added to the tool tip in the platform's notation, alone when there is no tool
    // tip, else in brackets after it.
    const QString native = QKeySequence(keys).toString(QKeySequence::NativeText);
    toolTip = toolTip.isEmpty() ? native : toolTip + " (" + native + ")";
  }
  widget->setEnabled(state.enabled);
  widget->setToolTip(toolTip);
}

void GameWindow::refreshList(BoundList& bound) {
  const uint64_t version = model_.version();
  // A list already showing the model's version is left alone; otherwise the view is loaded into
  // its row model.
  if (bound.shown == version) return;
  bound.shown = version;
  const views::View& view = model_.list(bound.id);
  bound.view->rowModel()->setView(view);
  // The model keeps the selection by id through a rebuild; show it (in the list's own order).
  bound.view->selectRows(model_.selectedRows(bound.id));
}

void GameWindow::prepareList(BoundList& bound) {
  // The saved column widths and sort order are applied once, when the list is bound.
  const shell::ListLayout layout = model_.listLayout(bound.id);
  bound.view->setWidths({layout.widths.begin(), layout.widths.end()});
  bound.view->setSort(layout.sort);
  // The search field is added above the list only for lists whose info asks for one.
  if (shell::gameListInfo(bound.id).search) bound.search = addSearchAbove(bound.view);
  // The file name "Als CSV speichern ..." offers: the list's heading, else its tab's or window's name.
  QString name = listHeading(bound.view);
  // e.g. a list without a heading on "Wald" offers "Wald"; one in a tool window offers that
  // window's title.
  if (name.isEmpty()) name = bound.tab >= 0 ? tabs_->tabText(bound.tab) : bound.view->window()->windowTitle();
  if (!name.isEmpty()) bound.view->setExportName(name);
}

void GameWindow::keepListLayouts() {
  std::vector<std::pair<GameList, shell::ListLayout>> layouts;
  for (const auto& bound : lists_) {
    // A list that reports no widths is left out, so the model keeps whatever it had for it.
    std::vector<int32_t> widths = bound.view->columnWidths();
    if (!widths.empty())
      layouts.emplace_back(bound.id, shell::ListLayout{std::move(widths), bound.view->rowModel()->sort()});
  }
  // Called from finish() before the model's close, so the layouts are part of what close() sees.
  model_.keepListLayouts(layouts);
}

void GameWindow::fillSelectors() {
  // Rebuilt from the acting participants' view, with the no-company item always first at data 0.
  const views::View& acting = model_.list(GameList::ActingParticipants);
  for (QComboBox* box : selectors_) {
    box->clear();
    box->addItem("(keine Firma ausgewählt)", QVariant::fromValue<qlonglong>(0));
    for (const auto& r : acting.rows)
      box->addItem(icons_.icon(r.icon.name()), qtext(r.cells[0]), QVariant::fromValue<qlonglong>(r.id));
    const state::OwnerRef actor = model_.actor();
    // Only a firm as actor has a row to select; a private actor, or a firm missing from the list,
    // leaves the box on index 0.
    const int64_t current = actor.isFirm() ? views::participantRowId(actor) : 0;
    const int at = box->findData(QVariant::fromValue<qlonglong>(current));
    box->setCurrentIndex(at < 0 ? 0 : at);
  }
}

void GameWindow::fillItemKinds() {
  if (itemKinds_ == nullptr) return;  // "Handel" not made yet
  const views::View& kinds = model_.list(GameList::ItemKinds);
  itemKinds_->clear();
  for (const auto& r : kinds.rows)
    itemKinds_->addItem(icons_.icon(r.icon.name()), qtext(r.cells[0]), QVariant::fromValue<qlonglong>(r.id));
  const auto selected = model_.selectedRows(GameList::ItemKinds);
  // Items are added in the view's row order, so a selected row number is also the item's index;
  // with no selection the first item is shown.
  itemKinds_->setCurrentIndex(selected.empty() ? 0 : static_cast<int>(selected.front()));
}

void GameWindow::refresh() {
  // Once finish() has begun closing, nothing is drawn any more.
  if (closing_) return;
  // The tool windows are made the first time the model wants one of them open.
  if (anyToolWindowOpen()) makeToolWindows(true);
  updating_ = true;
  const auto fields = model_.statusFields();
  // The status fields are rewritten on every redraw, changed or not; ElidedLabel skips an
  // unchanged text.
  for (size_t i = 0; i < fields.size(); ++i) status_[i]->setFullText(qtext(fields[i]));
  // Labels, check boxes, selectors and the storage box are only rewritten when the version moved
  // since the last redraw.
  const bool changed = shownVersion_ != model_.version();
  shownVersion_ = model_.version();
  // The model's tab may not be built yet, e.g. when the model switched it from a key.
  buildTab(tabOf(model_.tab()));
  // updating_ is set, so the currentChanged handler ignores this switch.
  if (tabs_->currentIndex() != tabOf(model_.tab())) tabs_->setCurrentIndex(tabOf(model_.tab()));
  const int tab = tabs_->currentIndex();
  std::vector<BoundList*> visible;
  for (auto& bound : lists_) {
    // A list is visible when it belongs to the current tab, or to a tool window the model has
    // open.
    if (bound.tab == tab || (bound.tab == -1 && toolWindowOpen(bound.id))) visible.push_back(&bound);
  }
  // The lists the tab shows are built side by side first ("Wald" has three over the long lists).
  std::vector<GameList> outdated;
  for (const BoundList* bound : visible) {
    if (bound->shown != model_.version()) outdated.push_back(bound->id);
  }
  // The model builds all outdated visible lists in one call before any of them is shown.
  model_.buildLists(outdated);
  for (BoundList* bound : visible) refreshList(*bound);
  // Buttons are drawn on every redraw, since their state can change without a new version.
  for (auto& [id, widget] : buttons_) showButton(widget, model_.button(id));
  if (changed) {
    fillSelectors();
    fillItemKinds();
    for (auto& [label, text] : texts_) label->setText(qtext(text()));
    for (auto& [box, checked] : checks_) box->setChecked(checked());
    if (storageChange_ != nullptr && storageChange_->value() != model_.storageChange()) {
      storageChange_->setValue(model_.storageChange());
    }
  }
  // The chart is drawn only on the Statistiken tab and only when the chart version moved since the
  // last drawing.
  if (tab == tabOf(GameTab::Statistiken) && shownChart_ != model_.chartVersion()) drawStatistics();
  if (summary_ != nullptr) {
    summary_->setVisible(model_.summaryOpen());
    profitLoss_->setVisible(model_.profitLossOpen());
    turnCheck_->setVisible(model_.turnCheckOpen());
    // The changes window takes its title from the first text of the Changes view, set only as it
    // is about to be shown.
    if (model_.changesOpen() && !changes_->isVisible()) {
      const views::View& shown = model_.list(GameList::Changes);
      if (!shown.texts.empty()) changes_->setWindowTitle(qtext(shown.texts.front()));
    }
    changes_->setVisible(model_.changesOpen());
  }
  if (changed) checkStatus_->setFullText(qtext(model_.turnCheckStatus()));
  updating_ = false;
}

void GameWindow::drawStatistics() {
  // Draws the chosen series, then lists one legend entry per series with a 12-pixel swatch in the
  // colour the chart gave it; series beyond the chart's colours get no swatch.
  shownChart_ = model_.chartVersion();
  const auto series = model_.chartSeries();
  chart_->draw(series, static_cast<views::ChartKind>(model_.chartKind()), model_.chartOptions(), model_.markedRound());
  legend_->clear();
  const std::vector<QColor> colours = chart_->seriesColours();
  for (size_t i = 0; i < series.size(); ++i) {
    auto* item = new QListWidgetItem(qtext(series[i].legend), legend_);
    if (i < colours.size()) {
      QPixmap swatch(12, 12);
      swatch.fill(colours[i]);
      item->setIcon(QIcon(swatch));
    }
  }
}

void GameWindow::drawPrice() {
  const auto series = model_.priceSeries();
  // The chart of whichever trade list the model names; without a series that chart keeps its last
  // drawing.
  ChartPanel* target = model_.priceList() == GameList::GoodsTrade ? goodsChart_ : shareChart_;
  if (!series) return;
  target->draw({*series}, views::ChartKind::LinePoints, views::kGridY | views::kScaleY, model_.markedRound());
}

void GameWindow::showInfo(const std::optional<views::View>& view) {
  // No view means there is nothing to show; otherwise the info window runs modal until closed.
  if (!view) return;
  InfoWindow window(*view, &icons_, this);
  prepareForKeyboard(&window);
  window.exec();
}

// ---- command dialogs

// Runs the dialog over its model with the model's text in the status bar, then closes it into the
// turn ("OK" / "Fertig") or drops it.
template <typename Model, typename MakeDialog>
void GameWindow::runDialog(Model model, MakeDialog makeDialog) {
  // An empty model means the dialog cannot open now, and nothing is shown.
  if (!model) return;
  refresh();
  auto dialog = makeDialog(*model);
  prepareForKeyboard(dialog.get());
  const bool ok = dialog->exec() == QDialog::Accepted;
  // The dialog is destroyed before the model is closed, since it refers to the model.
  dialog.reset();
  // closeDialog learns whether the dialog was accepted; the refresh after it shows the outcome in
  // the window.
  model_.closeDialog(*model, ok);
  refresh();
}

void GameWindow::runDialogFor(GameButton id) {
  using shell::GameDialog;
  // run passes each case's model and dialog maker to runDialog; the maker gets the opened model by
  // reference.
  const auto run = [this](auto model, auto makeDialog) { runDialog(std::move(model), makeDialog); };
  switch (shell::GameWindowModel::dialogFor(id)) {
    case GameDialog::Trading:
      run(model_.openTradingDialog(id),
          [this](auto& m) { return std::make_unique<TradingDialog>(m, model_.clock(), &icons_, this); });
      break;
    case GameDialog::Founding:
      run(model_.openFoundingDialog(id), [this](auto& m) { return std::make_unique<FoundingDialog>(m, this); });
      break;
    case GameDialog::ShareIssue:
      run(model_.openShareIssueDialog(), [this](auto& m) { return std::make_unique<ShareIssueDialog>(m, this); });
      break;
    case GameDialog::DividendDialog:
      run(model_.openDividendDialog(), [this](auto& m) { return std::make_unique<DividendDialog>(m, this); });
      break;
    case GameDialog::BankruptcyDialog:
      run(model_.openBankruptcyDialog(), [this](auto& m) { return std::make_unique<BankruptcyDialog>(m, this); });
      break;
    case GameDialog::Credit:
      run(model_.openCreditDialog(id), [this](auto& m) { return std::make_unique<CreditDialog>(m, &icons_, this); });
      break;
    case GameDialog::Saving:
      run(model_.openSavingDialog(id), [this](auto& m) { return std::make_unique<SavingDialog>(m, &icons_, this); });
      break;
    case GameDialog::WorkerAssignment:
      run(model_.openWorkerAssignmentDialog(),
          [this](auto& m) { return std::make_unique<WorkerAssignmentDialog>(m, &icons_, this); });
      break;
    case GameDialog::Training:
      run(model_.openTrainingDialog(), [this](auto& m) { return std::make_unique<TrainingDialog>(m, &icons_, this); });
      break;
    case GameDialog::MachineSetUp:
      run(model_.openMachineSetUpDialog(),
          [this](auto& m) { return std::make_unique<MachineSetUpDialog>(m, &icons_, this); });
      break;
    case GameDialog::Law:
      run(model_.openLawDialog(), [this](auto& m) { return std::make_unique<LawDialog>(m, &icons_, this); });
      break;
    case GameDialog::CeoVoteDialog:
      run(model_.openCeoVoteDialog(), [this](auto& m) { return std::make_unique<CeoVoteDialog>(m, &icons_, this); });
      break;
    case GameDialog::LoggingSetUp:  // opened by a right click on a machine, see runLoggingSetUp
    case GameDialog::None:
      break;
  }
}

void GameWindow::runLoggingSetUp(int machineRow) {
  // A negative row opens nothing; otherwise the model opens the dialog for that machine row.
  if (machineRow < 0) return;
  runDialog(model_.openLoggingSetUpDialog(static_cast<size_t>(machineRow)),
            [this](auto& m) { return std::make_unique<LoggingSetUpDialog>(m, &icons_, this); });
}

// ---- closing

void GameWindow::chooseRound(int32_t round) {
  if (round == model_.round()) return;
  // In a window that looks back at an earlier round the choice is handed to the window underneath
  // through requestedRound_.
  if (model_.review()) {
    // The window looked back at closes; the one underneath opens the round chosen here.
    requestedRound_ = round;
    finish(false);
    return;
  }
  // Each earlier round opens in a nested window; a round chosen there comes back through
  // requestedRound() and is opened next. E.g. at round 5, choosing 3 opens 3; choosing 2 there
  // closes it and 2 opens; choosing 5 there ends the loop.
  while (round != model_.round()) {
    auto earlier = model_.openRound(round);
    if (!earlier) break;  // the loader said why; the round shown stays
    GameWindow window(*earlier, dataFolder_, this, Building::ShownTabFirst);
    window.exec();
    // A nested window closed without a choice yields this window's round, which ends the loop.
    round = window.requestedRound().value_or(model_.round());
  }
  // Redrawn because the nested windows may have changed the model.
  refresh();
}

bool GameWindow::toolWindowOpen(GameList id) const {
  // Only the tool windows' lists have an open flag; every other list answers false.
  switch (id) {
    case GameList::Summary:
      return model_.summaryOpen();
    case GameList::ProfitLoss:
    case GameList::ProfitLossDetail:
      return model_.profitLossOpen();
    case GameList::TurnCheck:
      return model_.turnCheckOpen();
    case GameList::Changes:
      return model_.changesOpen();
    default:
      return false;
  }
}

views::SendAnswer GameWindow::askSendQuestion(const std::string& question) {
  // The box's buttons are added in SendAnswer order, so the clicked button's index is the answer.
  // Return picks Anzeigen, Escape Abbrechen, and a box closed without a click also counts as
  // Abbrechen.
  QMessageBox box(QMessageBox::Warning, qtext(views::kTurnCheckTitle), qtext(question), QMessageBox::NoButton, this);
  box.setTextFormat(Qt::PlainText);
  std::vector<QAbstractButton*> buttons;
  for (const auto caption : views::kSendQuestionButtons) {
    buttons.push_back(box.addButton(qtext(caption), QMessageBox::ActionRole));
  }
  box.setDefaultButton(static_cast<QPushButton*>(buttons[static_cast<size_t>(views::SendAnswer::Anzeigen)]));
  box.setEscapeButton(buttons[static_cast<size_t>(views::SendAnswer::Abbrechen)]);
  box.exec();
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (box.clickedButton() == buttons[i]) return static_cast<views::SendAnswer>(i);
  }
  return views::SendAnswer::Abbrechen;
}

void GameWindow::finish(bool send) {
  // With send, a question from the model must be answered first; when the answer does not go on,
  // the window stays open and is redrawn.
  if (send) {
    if (const auto question = model_.sendQuestion()) {
      const bool goOn = model_.answerSendQuestion(askSendQuestion_(*question));
      refresh();
      if (!goOn) return;
    }
  }
  // Layouts are kept before close(), so the model has them whether it closes or not.
  keepListLayouts();
  result_ = model_.close(send);
  // A close the model refuses leaves the window open and redrawn.
  if (!result_.closeWindow) {
    refresh();
    return;
  }
  // closing_ stops further redraws and lets closeEvent accept; the tool windows are hidden before
  // accept().
  closing_ = true;
  if (summary_ != nullptr) {
    summary_->hide();
    profitLoss_->hide();
    turnCheck_->hide();
    changes_->hide();
  }
  accept();
}

void GameWindow::closeEvent(QCloseEvent* event) {
  // Only a close that finish() started is accepted.
  if (closing_) {
    event->accept();
    return;
  }
  // Any other close, e.g. from the window frame, goes through finish(false), which may keep the
  // window open.
  event->ignore();
  finish(false);
}

void GameWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    // F1 opens the help page the model names for its current state.
    runHelpWindow(model_.helpPage(), this);
    return;
  }
  // Escape would close the window without storing the turn: it goes through closing instead.
  if (event->key() == Qt::Key_Escape) {
    finish(false);
    return;
  }
  QDialog::keyPressEvent(event);
}

shell::CloseResult runGameWindow(shell::GameWindowModel& model, QWidget* parent) {
  // The main game window builds its shown tab first; result() holds what finish() got from the
  // model's close().
  GameWindow window(model, programDataFolder(), parent, GameWindow::Building::ShownTabFirst);
  window.exec();
  return window.result();
}

}  // namespace ovrel::gui
