#include "gui/game_window.hpp"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gui/bankruptcy_dialog.hpp"
#include "gui/ceo_vote_dialog.hpp"
#include "gui/credit_dialog.hpp"
#include "gui/dialogs.hpp"
#include "gui/dividend_dialog.hpp"
#include "gui/founding_dialog.hpp"
#include "gui/info_window.hpp"
#include "gui/law_dialog.hpp"
#include "gui/logging_set_up_dialog.hpp"
#include "gui/machine_set_up_dialog.hpp"
#include "gui/profit_loss_window.hpp"
#include "gui/saving_dialog.hpp"
#include "gui/share_issue_dialog.hpp"
#include "gui/summary_window.hpp"
#include "gui/trading_dialog.hpp"
#include "gui/training_dialog.hpp"
#include "gui/windows.hpp"
#include "gui/worker_assignment_dialog.hpp"
#include "state/lookups.hpp"

namespace ovrel::gui {

namespace {

using shell::GameButton;
using shell::GameList;
using shell::GameTab;

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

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

QHBoxLayout* row(std::initializer_list<QWidget*> widgets, bool stretch = true) {
  auto* layout = new QHBoxLayout;
  for (QWidget* w : widgets) layout->addWidget(w);
  if (stretch) layout->addStretch();
  return layout;
}

QWidget* page(QLayout* layout) {
  auto* w = new QWidget;
  w->setLayout(layout);
  return w;
}

constexpr int tabOf(GameTab tab) { return static_cast<int>(tab); }

}  // namespace

GameWindow::GameWindow(shell::GameWindowModel& model, std::filesystem::path dataFolder, QWidget* parent)
    : QDialog(parent), model_(model), dataFolder_(std::move(dataFolder)), icons_(dataFolder_ / "icons") {
  icons_.setState(&model_.state());
  setWindowTitle(qs(model_.title()));
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  resize(shell::kGameWindowWidth, shell::kGameWindowHeight);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 0, 4, 0);
  auto* tools = new QToolBar;
  tools->setIconSize(QSize(24, 24));
  tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  QAction* summary = tools->addAction(icons_.icon("summary"), "Zusammenfassung");
  QAction* profitLoss = tools->addAction(icons_.icon("profit-loss"), "Gewinn- und Verlustrechnung");
  layout->addWidget(tools);

  summary_ = new SummaryWindow([this](views::NoticeMode mode) { act([&] { model_.setNoticeMode(mode); }); }, this);
  profitLoss_ = new ProfitLossWindow(this);
  lists_.push_back({GameList::Summary, summary_->notices(), -1});
  lists_.push_back({GameList::ProfitLoss, profitLoss_->statement(), -1});
  lists_.push_back({GameList::ProfitLossDetail, profitLoss_->detail(), -1});
  for (auto* view : {profitLoss_->statement(), profitLoss_->detail(), summary_->notices()}) {
    view->rowModel()->setParent(view);
  }
  connect(profitLoss_->statement()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (updating_) return;
    std::vector<size_t> rows;
    for (int r : profitLoss_->statement()->selectedRowNumbers()) rows.push_back(static_cast<size_t>(r));
    act([&] { model_.selectRows(GameList::ProfitLoss, rows); });
  });
  connect(summary, &QAction::triggered, this, [this] { act([this] { model_.toggleSummary(); }); });
  connect(profitLoss, &QAction::triggered, this, [this] { act([this] { model_.toggleProfitLoss(); }); });
  connect(summary_, &QDialog::finished, this, [this] {
    if (model_.summaryOpen() && !updating_) act([this] { model_.toggleSummary(); });
  });
  connect(profitLoss_, &QDialog::finished, this, [this] {
    if (model_.profitLossOpen() && !updating_) act([this] { model_.toggleProfitLoss(); });
  });

  auto* middle = new QHBoxLayout;
  tabs_ = new QTabWidget;
  tabs_->addTab(buildPrivat(), "Privat");
  tabs_->addTab(buildFirmen(), "Firmen");
  tabs_->addTab(buildWald(), "Wald");
  tabs_->addTab(buildArbeiter(), "Arbeiter");
  tabs_->addTab(buildProduktion(), "Produktion");
  tabs_->addTab(buildForschung(), "Forschung");
  tabs_->addTab(buildHandel(), "Handel");
  tabs_->addTab(buildPolitik(), "Politik");
  tabs_->addTab(buildStatistiken(), "Statistiken");
  tabs_->addTab(buildAktionen(), "Aktionen");
  middle->addWidget(tabs_, 1);
  middle->addWidget(sideButtons());
  layout->addLayout(middle, 1);
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    if (!updating_) act([&] { model_.showTab(static_cast<GameTab>(index)); });
  });

  auto* bar = new QStatusBar;
  bar->setSizeGripEnabled(false);
  for (size_t i = 0; i < status_.size(); ++i) {
    status_[i] = plainLabel();
    // The third field takes the rest of the bar (its 720 pixels would not leave room for frames).
    if (i < 2) status_[i]->setMinimumWidth(shell::kGameStatusFieldWidths[i]);
    bar->addWidget(status_[i], i == 2 ? 1 : 0);
  }
  layout->addWidget(bar);
  wireFinanceDialogs();
  wireWorkDialogs();
  refresh();
  drawStatistics();
}

GameWindow::~GameWindow() = default;


// ---- the tabs

QWidget* GameWindow::sideButtons() {
  auto* side = new QVBoxLayout;
  side->addSpacing(24);
  side->addWidget(button(GameButton::FoundCompany, [] {}));
  side->addWidget(button(GameButton::FoundBank, [] {}));
  side->addWidget(button(GameButton::NewLogo, [this] {
    model_.newLogo();
    icons_.forgetLogos();
    for (auto& b : lists_) b.shown = ~uint64_t{0};
  }));
  side->addStretch();
  auto* withoutSend = new QPushButton("Ende ohne senden");
  auto* withSend = new QPushButton("Ende mit senden");
  connect(withoutSend, &QPushButton::clicked, this, [this] { finish(false); });
  connect(withSend, &QPushButton::clicked, this, [this] { finish(true); });
  side->addWidget(withoutSend);
  side->addWidget(withSend);
  side->addSpacing(8);
  auto* w = page(side);
  w->setFixedWidth(136);
  return w;
}

QWidget* GameWindow::buildPrivat() {
  const int tab = tabOf(GameTab::Privat);
  auto* layout = new QHBoxLayout;
  auto* balance = new QVBoxLayout;
  balance->addWidget(caption("Bilanz"));
  auto* sides = new QHBoxLayout;
  auto* aktiva = list(GameList::PrivateAktiva, tab, {120, 90});
  auto* passiva = list(GameList::PrivatePassiva, tab, {120, 90});
  for (auto* v : {aktiva, passiva}) {
    v->setMinimumWidth(215);
    v->setAlternatingRowColors(false);
    v->setSelectionMode(QAbstractItemView::NoSelection);
  }
  sides->addWidget(aktiva);
  sides->addWidget(passiva);
  balance->addLayout(sides);
  layout->addLayout(balance, 2);

  auto* inner = new QTabWidget;
  auto innerTab = [&](const char* name, ListView* view, std::initializer_list<QWidget*> buttons) {
    auto* v = new QVBoxLayout;
    v->addWidget(view);
    v->addLayout(row(buttons));
    inner->addTab(page(v), QString::fromUtf8(name));
  };
  innerTab("Kontokorrent", list(GameList::PrivateAccounts, tab, {150, 100, 100, 100}),
           {button(GameButton::PrivateOpenAccount, [this] { model_.openAccount(false); }),
            button(GameButton::PrivateCloseAccount, [this] { model_.closeAccount(false); }),
            button(GameButton::PrivateLimit, [this] { model_.changeLimit(false); })});
  innerTab("Aktien", list(GameList::PrivateShares, tab, {160, 40, 100}),
           {button(GameButton::PrivateBuyShares, [] {}), button(GameButton::PrivateNewShares, [] {}),
            button(GameButton::PrivateSellShares, [] {})});
  innerTab("Sparkonten", list(GameList::PrivateSavings, tab, {160, 40, 100}),
           {button(GameButton::PrivateWithdraw, [this] { model_.withdrawSavings(false); }),
            button(GameButton::PrivateSave, [] {})});
  innerTab("Kredite", list(GameList::PrivateLoans, tab, {140, 60, 90, 60, 90}),
           {button(GameButton::PrivateRepay, [this] { model_.repayLoan(false); }),
            button(GameButton::PrivateTakeCredit, [] {})});
  innerTab("Fonds", list(GameList::PrivateFunds, tab, {160, 40, 100}),
           {button(GameButton::PrivateBuyFund, [] {}), button(GameButton::PrivateSellFund, [] {})});
  layout->addWidget(inner, 3);
  return page(layout);
}

QWidget* GameWindow::buildFirmen() {
  const int tab = tabOf(GameTab::Firmen);
  // Three columns: the companies over the chosen one's balance sheet; its storage over its accounts,
  // loans, savings and holdings; its goods over the company actions and the group.
  auto* grid = new QGridLayout;

  auto* companiesBox = new QVBoxLayout;
  companiesBox->addWidget(caption("Firmen"));
  auto* companies = list(GameList::Companies, tab, {140, 50, 45, 30, 50, 90});
  companies->setToolTip("Doppelklick zeigt die Informationen zur Firma");
  connect(companies, &QTableView::doubleClicked, this,
          [this](const QModelIndex& index) { showInfo(model_.companyInfoWindow(static_cast<size_t>(index.row()))); });
  companiesBox->addWidget(companies);
  auto* own = new QCheckBox("nur eigene");
  connect(own, &QCheckBox::toggled, this, [this](bool on) { act([&] { model_.setOnlyOwnCompanies(on); }); });
  companiesBox->addWidget(own);
  grid->addLayout(companiesBox, 0, 0);

  auto* finance = new QGroupBox("Finanz-Info");
  auto* financeLayout = new QVBoxLayout(finance);
  auto balanceText = [this](size_t i) {
    return [this, i] {
      const views::View& b = model_.list(GameList::CompanyBalance);
      return i < b.texts.size() ? b.texts[i] : std::string();
    };
  };
  auto* figures = new QVBoxLayout;
  figures->setSpacing(2);
  for (size_t i = 0; i < 3; ++i) {
    auto* figure = plainLabel();
    texts_.emplace_back(figure, balanceText(i));
    figures->addWidget(figure);
  }
  financeLayout->addLayout(figures);
  auto* balance = list(GameList::CompanyBalance, tab, {95, 70, 4, 90, 70});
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
  texts_.emplace_back(stock, warehouseText(0));
  storageLayout->addWidget(stock, 0, 0, 1, 3);
  storageLayout->addWidget(new QLabel("Änderungen"), 1, 0);
  storageChange_ = new QSpinBox;
  storageChange_->setRange(-100, 100);
  connect(storageChange_, &QSpinBox::valueChanged, this, [this](int v) {
    if (!updating_) act([&] { model_.setStorageChange(v); });
  });
  storageLayout->addWidget(storageChange_, 1, 1);
  storageLayout->addWidget(button(GameButton::StorageCmd, [this] { model_.storageCommand(); }), 1, 2);
  auto* newStock = plainLabel();
  texts_.emplace_back(newStock, [this] { return model_.storageNewText(); });
  storageLayout->addWidget(newStock, 2, 0, 1, 3);
  auto* costs = plainLabel();
  texts_.emplace_back(costs, warehouseText(3));
  storageLayout->addWidget(costs, 3, 0, 1, 3);
  storageLayout->setRowStretch(4, 1);
  grid->addWidget(storage, 0, 1);

  auto* inner = new QTabWidget;
  auto innerTab = [&](const char* name, ListView* view, std::initializer_list<QWidget*> buttons) {
    auto* v = new QVBoxLayout;
    v->addWidget(view);
    v->addLayout(row(buttons));
    inner->addTab(page(v), QString::fromUtf8(name));
  };
  innerTab("KontoKorrent", list(GameList::CompanyAccounts, tab, {100, 80, 90}),
           {button(GameButton::CompanyOpenAccount, [this] { model_.openAccount(true); }),
            button(GameButton::CompanyCloseAccount, [this] { model_.closeAccount(true); }),
            button(GameButton::CompanyLimit, [this] { model_.changeLimit(true); })});
  innerTab("Kredite", list(GameList::CompanyLoans, tab, {110, 50, 80, 40}),
           {button(GameButton::CompanyRepay, [this] { model_.repayLoan(true); }),
            button(GameButton::CompanyTakeCredit, [] {})});
  innerTab("Sparen", list(GameList::CompanySavings, tab, {110, 50, 100}),
           {button(GameButton::CompanyWithdraw, [this] { model_.withdrawSavings(true); }),
            button(GameButton::CompanySave, [] {})});
  innerTab("Aktien", list(GameList::CompanyShares, tab, {110, 40, 50, 80}),
           {button(GameButton::CompanySellShares, [] {}), button(GameButton::CompanyBuyShares, [] {})});
  innerTab("Fonds", list(GameList::CompanyFunds, tab, {110, 40, 50, 80}),
           {button(GameButton::CompanySellFund, [] {}), button(GameButton::CompanyBuyFund, [] {})});
  grid->addWidget(inner, 1, 1);

  auto* goods = new QVBoxLayout;
  goods->addWidget(caption("Warenlager"));
  goods->addWidget(list(GameList::Warehouse, tab, {100, 60, 50}));
  grid->addLayout(goods, 0, 2);

  auto* right = new QVBoxLayout;
  auto* actions = new QGridLayout;
  int n = 0;
  for (auto [id, work] : std::initializer_list<std::pair<GameButton, std::function<void()>>>{
           {GameButton::SellGoods, [] {}},
           {GameButton::BuyGoods, [] {}},
           {GameButton::IssueShares, [] {}},
           {GameButton::Dividend, [] {}},
           {GameButton::CeoVote, [] {}},
           {GameButton::CeoWage, [this] { model_.ceoWage(); }},
           {GameButton::CompanyFoundBank, [] {}},
           {GameButton::CompanyFoundCompany, [] {}},
           {GameButton::Bankruptcy, [] {}}}) {
    actions->addWidget(button(id, work), n / 2, n % 2);
    ++n;
  }
  right->addLayout(actions);
  right->addWidget(caption("Konzern"));
  right->addWidget(list(GameList::CompanyGroup, tab, {110, 35, 100}));
  grid->addLayout(right, 1, 2);

  grid->setColumnStretch(0, 46);
  grid->setColumnStretch(1, 29);
  grid->setColumnStretch(2, 25);
  grid->setRowStretch(0, 2);
  grid->setRowStretch(1, 3);
  return page(grid);
}

QWidget* GameWindow::buildWald() {
  const int tab = tabOf(GameTab::Wald);
  auto* layout = new QVBoxLayout;
  auto* top = new QHBoxLayout;
  auto* forests = new QVBoxLayout;
  forests->addWidget(caption("Wald"));
  auto* forestList = list(GameList::Forests, tab, {50, 150, 180, 100});
  forestList->setShowGrid(true);
  forests->addWidget(forestList);
  top->addLayout(forests, 3);
  auto* controls = new QVBoxLayout;
  auto* filters = new QButtonGroup(this);
  for (size_t i = 0; i < views::kForestFilterCaptions.size(); ++i) {
    auto* option = new QRadioButton(qs(views::kForestFilterCaptions[i]));
    option->setChecked(i == 0);
    filters->addButton(option, static_cast<int>(i));
    controls->addWidget(option);
  }
  connect(filters, &QButtonGroup::idClicked, this,
          [this](int id) { act([&] { model_.setForestFilter(static_cast<views::ForestFilter>(id)); }); });
  controls->addSpacing(8);
  controls->addWidget(button(GameButton::Tend, [this] { model_.tendForest(); }));
  controls->addWidget(button(GameButton::Afforest, [this] { model_.afforestForest(); }));
  controls->addSpacing(8);
  controls->addWidget(new QLabel("für Firma"));
  controls->addWidget(companySelector());
  controls->addWidget(button(GameButton::LogForest, [this] { model_.logForest(); }));
  controls->addStretch();
  top->addLayout(controls, 1);
  layout->addLayout(top, 3);

  auto* bottom = new QHBoxLayout;
  auto* offers = new QVBoxLayout;
  offers->addWidget(caption("Wald handeln"));
  offers->addWidget(list(GameList::ForestOffers, tab, {50, 150, 100, 180}));
  offers->addLayout(row({button(GameButton::OfferForest, [] {}), button(GameButton::BidForest, [] {})}));
  bottom->addLayout(offers, 1);
  auto* rights = new QVBoxLayout;
  rights->addWidget(caption("Abholzungsrechte handeln"));
  rights->addWidget(list(GameList::LoggingRights, tab, {70, 70, 60, 100, 150}));
  auto* ownRights = new QCheckBox(qs(views::kRightsFilterCaptions[0]));
  auto* offeredRights = new QCheckBox(qs(views::kRightsFilterCaptions[1]));
  // The two filters exclude each other; neither shows every right.
  auto chooseRights = [this, ownRights, offeredRights](QCheckBox* clicked) {
    QCheckBox* other = clicked == ownRights ? offeredRights : ownRights;
    if (clicked->isChecked()) other->setChecked(false);
    const auto filter = ownRights->isChecked()       ? views::RightsFilter::Own
                        : offeredRights->isChecked() ? views::RightsFilter::Offered
                                                     : views::RightsFilter::All;
    act([&] { model_.setRightsFilter(filter); });
  };
  connect(ownRights, &QCheckBox::clicked, this, [=] { chooseRights(ownRights); });
  connect(offeredRights, &QCheckBox::clicked, this, [=] { chooseRights(offeredRights); });
  rights->addLayout(row({button(GameButton::BidRights, [] {}),
                         button(GameButton::WithdrawRights, [this] { model_.withdrawRights(); }), ownRights,
                         offeredRights}));
  bottom->addLayout(rights, 1);
  layout->addLayout(bottom, 2);
  return page(layout);
}

QWidget* GameWindow::buildArbeiter() {
  const int tab = tabOf(GameTab::Arbeiter);
  auto* grid = new QGridLayout;
  auto* company = plainLabel();
  texts_.emplace_back(company, [this] {
    const auto* c = model_.actingCompany() != 0 ? state::findCompany(model_.state(), model_.actingCompany()) : nullptr;
    return c != nullptr ? "Firma: " + c->name : std::string("Firma: (keine Firma ausgewählt)");
  });
  grid->addWidget(company, 0, 0, 1, 2);
  auto* workers = new QVBoxLayout;
  workers->addWidget(caption("Arbeiter"));
  workers->addWidget(list(GameList::Workers, tab, {120, 60, 200, 100}));
  grid->addLayout(workers, 1, 0);
  auto* info = new QVBoxLayout;
  info->addWidget(caption("ArbeiterInfo"));
  auto* infoList = list(GameList::WorkerInfo, tab, {110, 150});
  infoList->setSelectionMode(QAbstractItemView::NoSelection);
  info->addWidget(infoList);
  grid->addLayout(info, 1, 1);
  auto* actions = new QGroupBox("Aktionen");
  auto* actionsLayout = new QHBoxLayout(actions);
  actionsLayout->addWidget(button(GameButton::Train, [] {}));
  actionsLayout->addWidget(button(GameButton::Dismiss, [this] { model_.dismissWorker(); }));
  actionsLayout->addWidget(button(GameButton::ChangeWage, [this] { model_.changeWage(); }));
  actionsLayout->addWidget(button(GameButton::AssignWork, [] {}));
  actionsLayout->addStretch();
  grid->addWidget(actions, 2, 0, 1, 2);
  auto* market = new QVBoxLayout;
  market->addWidget(caption("Arbeitsmarkt"));
  market->addWidget(list(GameList::JobMarket, tab, {110, 60, 220, 160}, true));
  market->addLayout(row({button(GameButton::Hire, [this] { model_.hireWorkers(); })}));
  grid->addLayout(market, 3, 0);
  auto* offers = new QGroupBox("Stellenangebote");
  auto* offersLayout = new QVBoxLayout(offers);
  offersLayout->addWidget(list(GameList::JobOffers, tab, {110, 60, 80}));
  offersLayout->addLayout(
      row({button(GameButton::OfferJob, [] {}), button(GameButton::DeleteJobOffer, [] {})}));
  grid->addWidget(offers, 3, 1);
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(1, 2);
  grid->setRowStretch(1, 1);
  grid->setRowStretch(3, 1);
  return page(grid);
}

QWidget* GameWindow::buildProduktion() {
  const int tab = tabOf(GameTab::Produktion);
  auto* layout = new QVBoxLayout;
  layout->addLayout(row({new QLabel("Für Firma"), companySelector()}));
  layout->addWidget(caption("Maschinen"));
  auto* machines = list(GameList::Machines, tab, {50, 110, 70, 170, 70, 80, 80, 200});
  machines->setToolTip("Mit einem Rechtsklick auf eine Sägemaschine kann die Abholzung eingestellt werde");
  connect(machines, &QTableView::doubleClicked, this, [this] { showInfo(model_.machineInfoWindow()); });
  auto* machinesAndGoods = new QHBoxLayout;
  machinesAndGoods->addWidget(machines, 1);
  auto* goods = new QGroupBox("Waren");
  goods->setFixedWidth(285);
  (new QVBoxLayout(goods))->addWidget(list(GameList::ProductionGoods, tab, {100, 50, 50, 50}));
  machinesAndGoods->addWidget(goods);
  layout->addLayout(machinesAndGoods, 3);
  layout->addLayout(row({button(GameButton::OfferMachine, [this] { model_.offerMachine(); }),
                         button(GameButton::SetUpMachine, [] {}),
                         button(GameButton::Produce, [this] { model_.produce(); }),
                         button(GameButton::Repair, [this] { model_.repairMachine(); }),
                         button(GameButton::AssignWorkers, [] {}),
                         button(GameButton::MachineInfo, [this] { showInfo(model_.machineInfoWindow()); })}));
  auto* market = new QGroupBox("Maschinenmarkt");
  auto* marketLayout = new QVBoxLayout(market);
  auto* offers = list(GameList::MachineMarket, tab, {130, 50, 90, 180, 120});
  offers->setToolTip("Mit einem Rechtsklick werden weitere Daten zu den Maschinen angezeigt");
  marketLayout->addWidget(offers);
  auto* kinds = new QButtonGroup(this);
  std::vector<QWidget*> controls;
  for (size_t i = 0; i < views::kMarketChoiceCaptions.size(); ++i) {
    auto* option = new QRadioButton(qs(views::kMarketChoiceCaptions[i]));
    option->setChecked(i == 0);
    kinds->addButton(option, static_cast<int>(i));
    controls.push_back(option);
  }
  connect(kinds, &QButtonGroup::idClicked, this,
          [this](int id) { act([&] { model_.setMarketChoice(static_cast<views::MarketChoice>(id)); }); });
  auto* own = new QCheckBox("Eigene Angebote");
  connect(own, &QCheckBox::toggled, this, [this](bool on) { act([&] { model_.setOwnMarketOffers(on); }); });
  auto* marketButtons = row({controls[0], controls[1], own});
  marketButtons->addWidget(button(GameButton::MarketBid, [this] { model_.bidForMachine(); }));
  marketButtons->addWidget(button(GameButton::MarketWithdraw, [this] { model_.withdrawMachineOffer(); }));
  marketLayout->addLayout(marketButtons);
  layout->addWidget(market, 2);
  return page(layout);
}

QWidget* GameWindow::buildForschung() {
  const int tab = tabOf(GameTab::Forschung);
  auto* layout = new QVBoxLayout;
  layout->addLayout(row({new QLabel("für Firma"), companySelector()}));
  layout->addWidget(caption("Forschungsbereiche"));
  auto* research = list(GameList::Research, tab, {170, 110, 90, 80});
  layout->addWidget(research, 1);
  layout->addLayout(row({button(GameButton::Invest, [this] { model_.invest(); })}));
  return page(layout);
}

QWidget* GameWindow::buildHandel() {
  const int tab = tabOf(GameTab::Handel);
  auto* grid = new QGridLayout;
  grid->addLayout(row({new QLabel("für Firma"), companySelector()}), 0, 0, 1, 2);
  auto* goods = new QVBoxLayout;
  goods->addWidget(caption("Waren"));
  goods->addWidget(list(GameList::GoodsTrade, tab, {110, 90, 80}));
  goods->addLayout(row({button(GameButton::GoodsSell, [] {}), button(GameButton::GoodsBuy, [] {})}));
  grid->addLayout(goods, 1, 0);
  auto* goodsFrame = new QGroupBox("Kurs");
  goodsChart_ = new ChartPanel;
  goodsChart_->setMinimumHeight(170);
  (new QVBoxLayout(goodsFrame))->addWidget(goodsChart_);
  grid->addWidget(goodsFrame, 1, 1);
  auto* shares = new QVBoxLayout;
  shares->addWidget(caption("Aktien"));
  shares->addWidget(list(GameList::ShareTrade, tab, {150, 60, 50, 60}));
  shares->addLayout(row({button(GameButton::SharesSell, [] {}), button(GameButton::SharesBuy, [] {})}));
  grid->addLayout(shares, 2, 0);
  auto* shareFrame = new QGroupBox("Kurs");
  shareChart_ = new ChartPanel;
  shareChart_->setMinimumHeight(170);
  (new QVBoxLayout(shareFrame))->addWidget(shareChart_);
  grid->addWidget(shareFrame, 2, 1);
  auto* trades = new QVBoxLayout;
  trades->addWidget(caption("Börsenhandel"));
  auto* kinds = new QComboBox;
  kinds->setIconSize(QSize(16, 16));
  connect(kinds, &QComboBox::activated, this, [this](int index) {
    if (!updating_) act([&] { model_.selectRows(GameList::ItemKinds, {static_cast<size_t>(index)}); });
  });
  itemKinds_ = kinds;
  trades->addWidget(kinds);
  trades->addWidget(list(GameList::Trades, tab, {200, 60, 80, 90, 60}));
  grid->addLayout(trades, 3, 0, 1, 2);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  return page(grid);
}

QWidget* GameWindow::buildPolitik() {
  const int tab = tabOf(GameTab::Politik);
  auto* layout = new QVBoxLayout;
  layout->addWidget(caption("Gesetzeslage"));
  layout->addWidget(list(GameList::Laws, tab, {160, 80, 500}), 3);
  layout->addLayout(row({button(GameButton::Initiative, [] {})}));
  layout->addWidget(caption("Gesetzesinitiativen"));
  layout->addWidget(list(GameList::Initiatives, tab, {160, 100, 400}), 1);
  layout->addLayout(row({button(GameButton::Vote, [] {})}));
  return page(layout);
}

QWidget* GameWindow::buildStatistiken() {
  auto* layout = new QHBoxLayout;
  auto* trees = new QVBoxLayout;
  auto tree = [this](const std::vector<views::SeriesNode>& nodes) {
    auto* widget = new QTreeWidget;
    widget->setHeaderHidden(true);
    QTreeWidgetItem* heading = nullptr;
    for (const auto& node : nodes) {
      auto* item = node.level == 0 || heading == nullptr ? new QTreeWidgetItem(widget) : new QTreeWidgetItem(heading);
      if (node.level == 0) heading = item;
      item->setText(0, qs(node.text));
      item->setData(0, Qt::UserRole, node.code);
    }
    widget->expandAll();
    connect(widget, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
      if (item == nullptr || updating_) return;
      act([&] { model_.setChartCode(item->data(0, Qt::UserRole).toInt()); });
      drawStatistics();
    });
    return widget;
  };
  trees->addWidget(caption("Makroökonomie"));
  trees->addWidget(tree(views::macroSeriesTree()), 3);
  trees->addWidget(caption("Mikroökonomie"));
  trees->addWidget(tree(views::microSeriesTree()), 2);
  auto* left = page(trees);
  left->setFixedWidth(205);
  layout->addWidget(left);

  auto* right = new QVBoxLayout;
  right->addWidget(caption("Grafiken"));
  auto* options = new QHBoxLayout;
  auto* kindFrame = new QGroupBox("Grafikart");
  auto* kindLayout = new QGridLayout(kindFrame);
  auto* kinds = new QButtonGroup(this);
  for (size_t i = 0; i < views::kChartKindCaptions.size(); ++i) {
    auto* option = new QRadioButton(qs(views::kChartKindCaptions[i]));
    option->setChecked(static_cast<int>(i) == model_.chartKind());
    kinds->addButton(option, static_cast<int>(i));
    kindLayout->addWidget(option, static_cast<int>(i % 3), static_cast<int>(i / 3));
  }
  connect(kinds, &QButtonGroup::idClicked, this, [this](int id) {
    act([&] { model_.setChartKind(id); });
    drawStatistics();
  });
  options->addWidget(kindFrame);
  auto* optionFrame = new QGroupBox("Optionen");
  auto* optionLayout = new QGridLayout(optionFrame);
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
      act([&] { model_.setChartOptions(on ? (model_.chartOptions() | bit) : (model_.chartOptions() & ~bit)); });
      drawStatistics();
    });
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
  legend_ = new QListWidget;
  legend_->setFixedWidth(150);
  legend_->setWordWrap(true);
  displayLayout->addWidget(legend_);
  right->addWidget(display, 1);
  layout->addLayout(right, 1);
  return page(layout);
}

QWidget* GameWindow::buildAktionen() {
  const int tab = tabOf(GameTab::Aktionen);
  auto* layout = new QVBoxLayout;
  layout->addWidget(caption("Aktionen"));
  layout->addWidget(list(GameList::Commands, tab, {560, 250}, true), 2);
  layout->addLayout(row({button(GameButton::Subscribe, [this] { model_.subscribeCommands(); }),
                         button(GameButton::DeleteCommands, [this] { model_.deleteCommands(); })}));
  layout->addWidget(caption("regelmässige Befehle"));
  layout->addWidget(list(GameList::StandingCommands, tab, {560, 250}, true), 1);
  layout->addLayout(row({button(GameButton::DeleteStanding, [this] { model_.deleteStandingCommands(); })}));
  return page(layout);
}

// ---- binding

ListView* GameWindow::list(GameList id, int tab, const std::vector<int>& widths, bool multi) {
  auto* view = new ListView(new ViewTableModel({}, &icons_), widths);
  if (multi) view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lists_.push_back({id, view, tab});
  connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, id, view] {
    if (updating_) return;
    std::vector<size_t> rows;
    for (int r : view->selectedRowNumbers()) rows.push_back(static_cast<size_t>(r));
    act([&] { model_.selectRows(id, rows); });
    if (id == GameList::GoodsTrade || id == GameList::ShareTrade) {
      lastPriceList_ = id;
      drawPrice();
    }
  });
  return view;
}

ListView* GameWindow::listOf(GameList id) const {
  for (const auto& b : lists_) {
    if (b.id == id) return b.view;
  }
  return nullptr;
}

QPushButton* GameWindow::button(GameButton id, std::function<void()> action) {
  auto* b = new QPushButton;
  buttons_.emplace_back(id, b);
  connect(b, &QPushButton::clicked, this, [this, action = std::move(action)] { act(action); });
  return b;
}

QPushButton* GameWindow::buttonOf(GameButton id) const {
  for (const auto& [b, widget] : buttons_) {
    if (b == id) return widget;
  }
  return nullptr;
}

QComboBox* GameWindow::companySelector() {
  auto* box = new QComboBox;
  box->setMinimumWidth(180);
  box->setIconSize(QSize(16, 16));
  selectors_.push_back(box);
  connect(box, &QComboBox::activated, this, [this, box](int index) {
    if (updating_) return;
    const int64_t id = box->itemData(index).toLongLong();
    act([&] {
      if (id == 0) {
        model_.clearSelection();
      } else {
        model_.selectCompany(static_cast<int32_t>(id));
      }
    });
  });
  return box;
}

void GameWindow::act(const std::function<void()>& work) {
  work();
  refresh();
}

// ---- drawing

void GameWindow::refreshList(BoundList& bound) {
  const uint64_t version = model_.version();
  if (bound.shown == version) return;
  bound.shown = version;
  const views::View& view = model_.list(bound.id);
  bound.view->rowModel()->setView(view);
  // The model keeps the selection by id through a rebuild; show it.
  const std::vector<size_t> selected = model_.selectedRows(bound.id);
  QItemSelection selection;
  for (size_t r : selected) {
    const QModelIndex index = bound.view->model()->index(static_cast<int>(r), 0);
    selection.select(index, index);
  }
  bound.view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void GameWindow::fillSelectors() {
  const views::View& acting = model_.list(GameList::ActingCompanies);
  for (QComboBox* box : selectors_) {
    box->clear();
    box->addItem("(keine Firma ausgewählt)", QVariant::fromValue<qlonglong>(0));
    for (const auto& r : acting.rows)
      box->addItem(icons_.icon(r.icon.name()), qs(r.cells[0]), QVariant::fromValue<qlonglong>(r.id));
    const int at = box->findData(QVariant::fromValue<qlonglong>(model_.actingCompany()));
    box->setCurrentIndex(at < 0 ? 0 : at);
  }
}

void GameWindow::fillItemKinds() {
  const views::View& kinds = model_.list(GameList::ItemKinds);
  itemKinds_->clear();
  for (const auto& r : kinds.rows)
    itemKinds_->addItem(icons_.icon(r.icon.name()), qs(r.cells[0]), QVariant::fromValue<qlonglong>(r.id));
  const auto selected = model_.selectedRows(GameList::ItemKinds);
  itemKinds_->setCurrentIndex(selected.empty() ? 0 : static_cast<int>(selected.front()));
}

void GameWindow::refresh() {
  if (closing_) return;
  updating_ = true;
  const auto fields = model_.statusFields();
  for (size_t i = 0; i < fields.size(); ++i) status_[i]->setText(qs(fields[i]));
  const bool changed = shownVersion_ != model_.version();
  shownVersion_ = model_.version();
  if (tabs_->currentIndex() != tabOf(model_.tab())) tabs_->setCurrentIndex(tabOf(model_.tab()));
  const int tab = tabs_->currentIndex();
  std::vector<BoundList*> visible;
  for (auto& bound : lists_) {
    if (bound.tab == tab || (bound.tab == -1 && ((bound.id == GameList::Summary && model_.summaryOpen()) ||
                                                 (bound.id != GameList::Summary && model_.profitLossOpen()))))
      visible.push_back(&bound);
  }
  // The lists the tab shows are built side by side first ("Wald" has three over the long lists).
  std::vector<GameList> outdated;
  for (const BoundList* bound : visible) {
    if (bound->shown != model_.version()) outdated.push_back(bound->id);
  }
  model_.buildLists(outdated);
  for (BoundList* bound : visible) refreshList(*bound);
  for (auto& [id, widget] : buttons_) {
    const shell::ButtonState state = model_.button(id);
    widget->setText(qs(state.label));
    widget->setEnabled(state.enabled);
    widget->setToolTip(qs(state.toolTip));
  }
  if (changed) {
    fillSelectors();
    fillItemKinds();
    for (auto& [label, text] : texts_) label->setText(qs(text()));
    if (storageChange_ != nullptr && storageChange_->value() != model_.storageChange()) {
      storageChange_->setValue(model_.storageChange());
    }
  }
  summary_->setVisible(model_.summaryOpen());
  profitLoss_->setVisible(model_.profitLossOpen());
  updating_ = false;
}

void GameWindow::drawStatistics() {
  const auto series = model_.chartSeries();
  chart_->draw(series, static_cast<views::ChartKind>(model_.chartKind()), model_.chartOptions());
  legend_->clear();
  const std::vector<QColor> colours = chart_->seriesColours();
  for (size_t i = 0; i < series.size(); ++i) {
    auto* item = new QListWidgetItem(qs(series[i].legend), legend_);
    if (i < colours.size()) {
      QPixmap swatch(12, 12);
      swatch.fill(colours[i]);
      item->setIcon(QIcon(swatch));
    }
  }
}

void GameWindow::drawPrice() {
  const auto series = model_.priceSeries();
  ChartPanel* target = lastPriceList_ == GameList::GoodsTrade ? goodsChart_ : shareChart_;
  if (!series) return;
  target->draw({*series}, views::ChartKind::LinePoints, views::kGridY | views::kScaleY);
}

void GameWindow::showInfo(const std::optional<views::View>& view) {
  if (!view) return;
  InfoWindow(*view, &icons_, this).exec();
}

// ---- command dialogs

void GameWindow::declareDialogs(std::initializer_list<shell::GameDialog> dialogs,
                                void (GameWindow::*runFor)(shell::GameButton)) {
  for (shell::GameDialog d : dialogs) model_.setDialogAvailable(d, true);
  for (auto& [id, widget] : buttons_) {
    const shell::GameDialog d = shell::GameWindowModel::dialogFor(id);
    if (std::find(dialogs.begin(), dialogs.end(), d) == dialogs.end()) continue;
    connect(widget, &QPushButton::clicked, this, [this, runFor, id = id] { (this->*runFor)(id); });
  }
}

// Runs the dialog over its model with the model's text in the status bar, then closes it into the
// turn ("OK" / "Fertig") or drops it.
template <typename Model, typename MakeDialog>
void GameWindow::runDialog(Model model, MakeDialog makeDialog) {
  if (!model) return;
  refresh();
  auto dialog = makeDialog(*model);
  const bool ok = dialog->exec() == QDialog::Accepted;
  dialog.reset();
  model_.closeDialog(*model, ok);
  refresh();
}

// ---- dialogs of trading, founding, company finance, credits and savings

void GameWindow::wireFinanceDialogs() {
  using shell::GameDialog;
  declareDialogs({GameDialog::Trading, GameDialog::Founding, GameDialog::ShareIssue, GameDialog::DividendDialog,
                  GameDialog::BankruptcyDialog, GameDialog::Credit, GameDialog::Saving},
                 &GameWindow::runFinanceDialog);
}

void GameWindow::runFinanceDialog(GameButton id) {
  const auto run = [this](auto model, auto makeDialog) { runDialog(std::move(model), makeDialog); };
  switch (shell::GameWindowModel::dialogFor(id)) {
    case shell::GameDialog::Trading:
      run(model_.openTradingDialog(id),
          [this](auto& m) { return std::make_unique<TradingDialog>(m, model_.clock(), &icons_, this); });
      break;
    case shell::GameDialog::Founding:
      run(model_.openFoundingDialog(id), [this](auto& m) { return std::make_unique<FoundingDialog>(m, this); });
      break;
    case shell::GameDialog::ShareIssue:
      run(model_.openShareIssueDialog(), [this](auto& m) { return std::make_unique<ShareIssueDialog>(m, this); });
      break;
    case shell::GameDialog::DividendDialog:
      run(model_.openDividendDialog(), [this](auto& m) { return std::make_unique<DividendDialog>(m, this); });
      break;
    case shell::GameDialog::BankruptcyDialog:
      run(model_.openBankruptcyDialog(), [this](auto& m) { return std::make_unique<BankruptcyDialog>(m, this); });
      break;
    case shell::GameDialog::Credit:
      run(model_.openCreditDialog(id), [this](auto& m) { return std::make_unique<CreditDialog>(m, &icons_, this); });
      break;
    case shell::GameDialog::Saving:
      run(model_.openSavingDialog(id), [this](auto& m) { return std::make_unique<SavingDialog>(m, &icons_, this); });
      break;
    default:
      break;
  }
}

// ---- dialogs of workers, machines, logging, laws and votes

void GameWindow::wireWorkDialogs() {
  using shell::GameDialog;
  declareDialogs({GameDialog::WorkerAssignment, GameDialog::Training, GameDialog::MachineSetUp,
                  GameDialog::LoggingSetUp, GameDialog::Law, GameDialog::CeoVoteDialog},
                 &GameWindow::runWorkDialog);
  onRightClick(listOf(GameList::Machines), [this](int row) { runLoggingSetUp(row); });
}

void GameWindow::runWorkDialog(GameButton id) {
  const auto run = [this](auto model, auto makeDialog) { runDialog(std::move(model), makeDialog); };
  switch (id) {
    case GameButton::AssignWork:
      run(model_.openWorkerAssignmentDialog(),
          [this](auto& m) { return std::make_unique<WorkerAssignmentDialog>(m, &icons_, this); });
      break;
    case GameButton::Train:
      run(model_.openTrainingDialog(),
          [this](auto& m) { return std::make_unique<TrainingDialog>(m, &icons_, this); });
      break;
    case GameButton::SetUpMachine:
      run(model_.openMachineSetUpDialog(),
          [this](auto& m) { return std::make_unique<MachineSetUpDialog>(m, &icons_, this); });
      break;
    case GameButton::Initiative:
      run(model_.openLawDialog(), [this](auto& m) { return std::make_unique<LawDialog>(m, &icons_, this); });
      break;
    case GameButton::Vote:
      act([this] { model_.vote(); });
      break;
    case GameButton::CeoVote:
      run(model_.openCeoVoteDialog(),
          [this](auto& m) { return std::make_unique<CeoVoteDialog>(m, &icons_, this); });
      break;
    default:
      break;
  }
}

void GameWindow::runLoggingSetUp(int machineRow) {
  if (machineRow < 0) return;
  runDialog(model_.openLoggingSetUpDialog(static_cast<size_t>(machineRow)),
            [this](auto& m) { return std::make_unique<LoggingSetUpDialog>(m, &icons_, this); });
}

// ---- closing

void GameWindow::finish(bool send) {
  result_ = model_.close(send);
  if (!result_.closeWindow) {
    refresh();
    return;
  }
  closing_ = true;
  summary_->hide();
  profitLoss_->hide();
  accept();
}

void GameWindow::closeEvent(QCloseEvent* event) {
  if (closing_) {
    event->accept();
    return;
  }
  event->ignore();
  finish(false);
}

void GameWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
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
  GameWindow window(model, programDataFolder(), parent);
  window.exec();
  return window.result();
}

}  // namespace ovrel::gui
