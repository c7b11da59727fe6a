#include "devserver/demo_world.hpp"

#include <algorithm>
#include <tuple>

#include "devkit/settings_writer.hpp"
#include "devkit/state_writer.hpp"
#include "state/lookups.hpp"

namespace ovrel::devserver {

using state::OwnerKind;
using state::OwnerRef;

namespace {

constexpr int32_t kDay = 24 * 3600;
constexpr int32_t kStartingCash = 100000;

OwnerRef player(int32_t id) { return {id, static_cast<int32_t>(OwnerKind::Player)}; }
OwnerRef company(int32_t id) { return {id, static_cast<int32_t>(OwnerKind::Company)}; }
OwnerRef bank(int32_t id) { return {id, static_cast<int32_t>(OwnerKind::Bank)}; }

// Goods numbers as bits of the machine fields: bit i stands for goods number i + 1.
constexpr int32_t goodsBit(int goods) { return int32_t{1} << (goods - 1); }
enum Goods { kFelling = 1, kTrees = 2, kRawWood = 3, kBoards = 4, kFirewood = 5, kChips = 6, kCharcoal = 7 };

// A machine's price in the state is what one condition point costs to repair (the repair command
// pays (100 - condition) x price x 1.05). The demo puts it at a hundredth of what the machine is
// worth new, so that a full overhaul costs about as much as a new machine and mending 10 % about
// a tenth of it.
constexpr int32_t repairPrice(int32_t worthNew) { return worthNew / 100; }

// Midnight of the day of value.
int32_t dayOf(platform::DateValue value) { return static_cast<int32_t>(value - value % kDay); }

// A worker employed by company `companyId`, working machine `machineId` (0: none), trained as a
// sawyer; returns the worker number.
int32_t employWorker(devkit::WorldBuilder& b, const std::string& name, int32_t wage, int32_t companyId,
                     int32_t machineId, int32_t contract) {
  auto& w = b.addWorker(name, wage);
  w.employerRef() = companyId;
  w.activity() = machineId != 0 ? 1 : 0;
  w.machineId() = machineId;
  w.contractRounds() = contract;
  w.noticeRounds() = 2;
  w.trainedSkills() = 1 << 3;
  auto& e = b.world().employments.emplace_back();
  e.employerId() = companyId;
  e.employerKind() = 1;
  e.workerNumber() = b.lastWorkerNumber();
  e.wage() = wage;
  e.duration() = contract;
  return b.lastWorkerNumber();
}

// The public hand, a bank with its stock, and forests of the public hand: what every world has.
void addBasics(devkit::WorldBuilder& b, int firstPublicForest, int publicForests) {
  b.addPlayer("Öffentlich", state::kPublicHand.id, 5000000).equity() = 5000000;
  auto& waldbank = b.addBank("Waldbank", 1, state::kPublicHand, 2000000);
  waldbank.savingsRate() = 25;  // tenths of a percent: 2.5 % a round
  // What it offers for current accounts: the limit, the rate and the overdraft rate (tenths of a
  // percent), the values after the savings rate.
  waldbank.values[13] = 20000;
  waldbank.values[14] = 15;
  waldbank.values[15] = 90;
  auto& stock = b.addStock("Waldbank", 3, 140, bank(1));
  stock.totalShares() = 20000;
  stock.initialShares() = 20000;
  stock.nominalValue() = 100;
  b.holdShares(state::kPublicHand, "Waldbank", bank(1), 20000);
  for (int i = 0; i < publicForests; ++i) {
    const int32_t n = firstPublicForest + i;
    b.setForest(n, state::kPublicHand, 400 + 50 * i,
                {40 * n, 30 * n, 30, 25, 20, 20, 30, 25 + n, 20, 10, 5, 1})
        .value() = 60000 + 5000 * i;
  }
  auto& credit = b.world().creditOffers.emplace_back();
  credit.name = "Waldbank Kredit 20 Runden";
  credit.id() = 1;
  credit.bankId() = 1;
  credit.interestRate() = 70;
  credit.termRounds() = 20;
  // The maximum sum and the rating asked for (hundredths of a percent of the sum).
  credit.values[4] = 80000;
  credit.values[5] = 5000;
  // Prices of goods slots 0..9 (slot i holds goods number i + 2).
  b.world().goodsMarket.emplace_back().values = {40, 25, 60, 15, 8, 45, 70, 55, 80, 0};
  b.world().valueA = 500;
  b.world().valueB = 20000;
  b.world().valueC = goodsBit(kRawWood) | goodsBit(kBoards) | goodsBit(kFirewood) | goodsBit(kCharcoal);
}

void addEconomyRecord(state::GameState& world, int32_t round) {
  auto& e = world.economy.emplace_back();
  e.head = {round, 0};
  // Figures that move from round to round, so that every chart has a line to draw.
  const int32_t wave = (round * 37) % 11 - 5;
  e.taxes = {1200 + round * 10, 800 + round * 5 + wave * 20, 2500 + round * 20, 1900 + round * 15 - wave * 30, 50 + round};
  e.marketsA = {900 + round * 40, 300, 120, 60 + wave * 5, 400};
  e.marketsB = {2600 + round * 90 + wave * 40, 800, 200, 150 - wave * 4, 700};
  e.totals[0] = 50000 + round * 1000;
  e.totals[1] = 3250 + round * 60;
  // The state's wealth: below zero, a debt that grows a little every round.
  e.totals[2] = -(1500000 + round * 25000);
  e.totals[3] = 20000 + round * 500;
  e.totals[6] = 900000 + round * 7000 + wave * 3000;
  e.totals[7] = 950000 + round * 7500 - wave * 2500;
  e.totals[8] = 870000 + round * 6000;
  e.block11[0] = 12 - round % 4;     // unemployment
  e.block11[1] = 1600 + round * 15;  // earnings
  e.block11[2] = 450;                // unemployment benefit
  e.block11[3] = 8 + wave;           // savings ratio
  for (size_t k = 0; k < e.block9a.size(); ++k) {
    e.block9a[k] = k < 3 ? 1400 + round * 50 + static_cast<int32_t>(k) * 300 : 0;
    e.block9b[k] = k < 3 ? 900 + static_cast<int32_t>(k) * 100 : 0;
  }
  for (size_t k = 6; k < state::kAgeClassCount; ++k) {
    e.ageClassesA[k] = 10 + round + static_cast<int32_t>(k);
    e.ageClassesB[k] = (10 + round + static_cast<int32_t>(k)) * 3;
  }
}

void addNotice(state::GameState& world, int32_t round, const std::string& text) {
  auto& n = world.notices.emplace_back();
  n.values = {round, static_cast<int32_t>(world.notices.size()), 0, 0};
  n.text = text;
}

// What a company's balance sheet lists as its assets: cash, shares and fund units at their prices,
// savings, its own initial shares at their nominal value, machines, computers, warehouses, forests,
// logging rights and goods at the market's prices.
int64_t companyAssets(const state::GameState& w, const state::Company& c) {
  const OwnerRef me = company(c.id());
  const auto owned = [&](int32_t id, int32_t kind) { return id == me.id && kind == me.kind; };
  int64_t total = c.cash();
  for (const auto& h : c.shareHoldings) {
    if (const auto* st = state::findStockByName(w, h.key)) total += int64_t{h.values[state::kHeldCountIndex]} * st->price();
  }
  for (const auto& h : c.fundHoldings) {
    for (const auto& f : w.funds) {
      if (f.name == h.key) total += int64_t{h.values[state::kHeldCountIndex]} * f.unitPrice();
    }
  }
  for (const auto& a : w.savingsAccounts) {
    if (owned(a.ownerId(), a.ownerKind())) total += a.balance();
  }
  if (const auto* own = state::findStock(w, c.stockId())) total += int64_t{own->initialShares()} * own->nominalValue();
  for (const auto& m : w.machines) {
    if (owned(m.ownerId(), m.ownerKind())) total += m.value();
  }
  for (const auto& pc : w.computers) {
    if (owned(pc.ownerId(), pc.ownerKind())) total += pc.value();
  }
  total += int64_t{c.warehouses()} * w.valueB;
  for (const auto& f : w.forests) {
    if (owned(f.ownerId(), f.ownerKind())) total += f.value();
  }
  for (const auto& r : w.loggingRights) {
    if (owned(r.holderId(), r.holderKind())) total += r.value();
  }
  if (!w.goodsMarket.empty()) {
    for (size_t i = 0; i < c.arrayA.size(); ++i) total += int64_t{c.arrayA[i]} * w.goodsMarket.front().slotPrice(i);
  }
  return total;
}

// Gives every company the equity with which its balance sheet balances, as a real game's books
// would: its assets less its loans, their interest, its debts and the round's profit, which the
// sheet lists beside the equity (a loss stands among the assets instead, and so adds to the
// equity). Its "Vermoegen" is the asset side's total.
void balanceSheets(state::GameState& w) {
  for (auto& c : w.companies) {
    const int64_t assets = companyAssets(w, c);
    const int64_t equity = assets - state::loanSum(w, c.id(), 1) - state::loanInterestSum(w, c.id(), 1) -
                           state::debtCollectionSum(w, c.id(), 1) - c.profit();
    c.equity() = static_cast<int32_t>(equity);
    c.assets() = static_cast<int32_t>(assets + std::max(0, -c.profit()));
  }
}

state::GameState runningWorld(int32_t round) {
  devkit::WorldBuilder b(round);
  addBasics(b, 1, 3);

  auto& greta = b.addPlayer("Greta Holz", 2, 42000);
  greta.equity() = 180000;
  auto& karl = b.addPlayer("Karl Stamm", 3, 27500);
  karl.equity() = 120000;

  auto& nord = b.addCompany("Sägewerk Nord", 1, player(2), 150000);
  nord.profit() = 12500;
  nord.dividend() = 2;
  nord.warehouses() = 2;
  nord.arrayA = {0, 350, 120, 0, 40, 0, 0, 0, 0, 0};  // per goods slot, as the market
  nord.arrayB[0] = 2;
  nord.arrayD[0] = 1;
  auto& sued = b.addCompany("Holzhandel Süd", 2, player(3), 90000);
  sued.profit() = -3200;
  sued.warehouses() = 1;
  sued.arrayA = {0, 80, 0, 200, 60, 30, 0, 0, 0, 0};
  sued.arrayB[1] = 1;

  for (auto [name, id, issuer, shares, price] :
       {std::tuple{"Sägewerk Nord", 1, company(1), 10000, 31}, {"Holzhandel Süd", 2, company(2), 8000, 17}}) {
    auto& s = b.addStock(name, id, price, issuer);
    s.totalShares() = shares;
    s.initialShares() = shares;
    s.nominalValue() = 10;
  }
  b.holdShares(player(2), "Sägewerk Nord", company(1), 5100);
  b.holdShares(player(3), "Sägewerk Nord", company(1), 900);
  b.holdShares(player(3), "Holzhandel Süd", company(2), 4400);
  b.holdShares(company(1), "Holzhandel Süd", company(2), 600);
  b.addFund("Waldfonds", 1, 120).values[1] = 5000;
  b.holdFundUnits(player(3), "Waldfonds", 1, 50);
  b.holdFundUnits(player(2), "Waldfonds", 1, 120);

  b.setForest(4, player(2), 500, {120, 90, 60, 40, 30, 30, 20, 15, 10, 5, 0, 0}).value() = 48000;
  b.setForest(5, company(1), 800, {0, 0, 40, 60, 80, 90, 120, 150, 80, 40, 10, 2}).value() = 132000;
  b.setForest(6, player(3), 300, {200, 50, 20, 10, 5, 0, 0, 0, 0, 0, 0, 0}).value() = 21000;
  b.world().forests[6].protection() = 1;

  // Two machines of the sawmill with a crew, a charcoal kiln of the trade house, one idle saw for sale.
  auto crew = [&](const char* name, int32_t wage, int32_t companyId, int32_t machineId) {
    return employWorker(b, name, wage, companyId, machineId, 12);
  };
  auto machine = [&](int32_t id, OwnerRef owner, int32_t kind, int32_t raw, int32_t finished, int32_t worthNew) -> state::Machine& {
    auto& m = b.addMachine(id, owner, kind);
    m.price() = repairPrice(worthNew);
    m.age() = std::max(1, b.world().round - 1);
    m.value() = worthNew - worthNew / 10 * m.age();
    m.productionCost() = worthNew / 20;
    m.productionQuantity() = 120;
    m.rawGoods() = raw;
    m.finishedGoods() = finished;
    m.inputGoods() = raw;
    m.outputGoods() = finished;
    return m;
  };
  auto& saw = machine(1, company(1), 0, goodsBit(kRawWood), goodsBit(kBoards) | goodsBit(kChips), 30000);
  saw.workers(0) = crew("Jonas Eiche", 1800, 1, 1);
  saw.workers(1) = crew("Mara Linde", 1750, 1, 1);
  saw.workers(2) = crew("Paul Ahorn", 1700, 1, 1);
  auto& feller = machine(4, company(1), 0, goodsBit(kFelling), goodsBit(kRawWood), 28000);
  feller.loggingForest() = 5;
  feller.loggingSettings(1) = 60;
  feller.workers(0) = crew("Ida Birke", 1650, 1, 4);
  auto& kiln = machine(2, company(2), 1, goodsBit(kFirewood), goodsBit(kCharcoal), 35000);
  kiln.workers(0) = crew("Emil Tanne", 1600, 2, 2);
  kiln.workers(1) = crew("Lena Kiefer", 1600, 2, 2);
  machine(3, company(2), 0, goodsBit(kRawWood), goodsBit(kBoards), 30000).condition() = 85;
  b.addWorker("Otto Erle", 1500).trainedSkills() = 1 << 2;  // looking for work
  auto& offer = b.world().jobOffers.emplace_back();
  offer.employerId() = 2;
  offer.employerKind() = 1;
  offer.workerNumber() = b.lastWorkerNumber();
  offer.wage() = 1550;
  offer.duration() = 6;
  b.addComputer(1, company(1), 4000);

  auto& sale = b.world().marketOffers.emplace_back();
  sale.id() = 1;
  sale.sellerId() = 2;
  sale.sellerKind() = 1;
  sale.itemKind() = static_cast<int32_t>(state::ItemKind::Machine);
  sale.itemId() = 3;
  sale.price() = 21000;
  auto& right = b.world().loggingRights.emplace_back();
  right.holderId() = 2;
  right.holderKind() = 1;
  right.id() = 1;
  right.trunks() = 40;
  right.forestNumber() = 2;
  right.duration() = 5;
  right.value() = 3200;

  auto& loan = b.addLoan("Betriebskredit", 1, company(1), 1, 50000);
  loan.interestRate() = 65;
  loan.interestDue() = 270;
  loan.termRounds() = 10;
  loan.elapsedRounds() = std::max(0, round - 1);
  b.addLoan("Anschaffungskredit", 2, company(2), 1, 30000).interestRate() = 70;
  b.world().loans.back().termRounds() = 8;
  b.addSavingsAccount(1, player(2), 1, 20000).interestRate() = 250;
  b.addCurrentAccount(player(2), 1, 42000).limit() = 10000;
  b.addCurrentAccount(player(3), 1, 27500).limit() = 5000;
  b.addCurrentAccount(company(1), 1, 150000).limit() = 50000;
  b.addCurrentAccount(company(2), 1, -4000).limit() = 20000;

  auto& trade = b.world().trades.emplace_back();
  trade.partyAId() = 1;
  trade.partyAKind() = 1;
  trade.partyBId() = 2;
  trade.partyBKind() = 1;
  trade.itemId() = 2;
  trade.itemKind() = static_cast<int32_t>(state::ItemKind::Shares);
  trade.quantity() = 600;
  trade.price() = 17;
  trade.total() = 10200;

  // Karl sells his forest, the trade house its logging right, the sawmill a computer.
  for (auto [id, seller, kind, item, price] : {std::tuple{2, company(2), state::ItemKind::LoggingRights, 1, 3500},
                                               {3, player(3), state::ItemKind::Forest, 6, 26000},
                                               {4, company(1), state::ItemKind::Computer, 1, 3500}}) {
    auto& offer = b.world().marketOffers.emplace_back();
    offer.id() = id;
    offer.sellerId() = seller.id;
    offer.sellerKind() = seller.kind;
    offer.itemKind() = static_cast<int32_t>(kind);
    offer.itemId() = item;
    offer.price() = price;
  }
  for (auto [id, title, law, setting] : {std::tuple{1, "Mindestlohn anheben", 24, 1800},
                                         {2, "Leitzins senken", 19, 30}}) {
    auto& initiative = b.world().lawInitiatives.emplace_back();
    initiative.title = title;
    initiative.id() = id;
    initiative.values[1] = law;
    initiative.values[2] = setting;
  }

  for (int32_t r = 1; r < round; ++r) addEconomyRecord(b.world(), r);
  addNotice(b.world(), round, "Sägewerk Nord hat eine Säge in Betrieb genommen.");
  addNotice(b.world(), round, "Holzhandel Süd bietet eine Säge zum Verkauf an.");
  balanceSheets(b.world());
  return b.take();
}

state::GameState waitingWorld() {
  devkit::WorldBuilder b(0);
  addBasics(b, 1, 4);
  return b.take();
}

state::GameState invitationWorld(int32_t round) {
  devkit::WorldBuilder b(round);
  addBasics(b, 1, 2);
  b.addPlayer("Hanna Buche", 2, 60000).equity() = 90000;
  b.addCompany("Köhlerei am Bach", 1, player(2), 45000);
  auto& s = b.addStock("Köhlerei am Bach", 1, 12, company(1));
  s.totalShares() = 5000;
  s.initialShares() = 5000;
  s.nominalValue() = 10;
  b.holdShares(player(2), "Köhlerei am Bach", company(1), 5000);
  b.setForest(3, company(1), 350, {60, 40, 30, 30, 20, 20, 10, 5, 0, 0, 0, 0}).value() = 30000;
  auto& kiln = b.addMachine(1, company(1), 1);
  kiln.price() = repairPrice(35000);
  kiln.value() = 33000;
  b.addCurrentAccount(player(2), 1, 60000);
  for (int32_t r = 1; r < round; ++r) addEconomyRecord(b.world(), r);
  balanceSheets(b.world());
  return b.take();
}

state::GameState meadowWorld(int32_t round) {
  devkit::WorldBuilder b(round);
  addBasics(b, 1, 3);
  b.addPlayer("Fritz Weide", 2, 38000).equity() = 52000;
  b.addCompany("Flößerei & Söhne", 1, player(2), 30000);
  b.setForest(4, company(1), 420, {90, 60, 40, 30, 20, 10, 5, 0, 0, 0, 0, 0}).value() = 36000;
  b.addCurrentAccount(player(2), 1, 38000);
  for (int32_t r = 1; r < round; ++r) addEconomyRecord(b.world(), r);
  addNotice(b.world(), round, "Die Flößerei & Söhne sucht Arbeiter für die Auen.");
  balanceSheets(b.world());
  return b.take();
}

}  // namespace

std::vector<DemoGame> demoGames(platform::DateValue now) {
  const int32_t today = dayOf(now);
  std::vector<DemoGame> games;

  // Weekly rounds; the running round is due within the week.
  constexpr int32_t kRunningRound = kDemoRunningRound;
  store::Game running = devkit::makeGame(std::string(kDemoRunning), kRunningRound,
                                         today - kRunningRound * 7 * kDay + 2 * kDay);
  running.maxPlayers = 12;
  running.participants = {"Greta Holz", "Karl Stamm"};
  running.playersSignedIn = 2;
  running.startFigure = 7;
  running.remark = "Ein laufendes Spiel zum Ausprobieren: Sägewerke, Wälder, Kredite.";
  running.texts = {"Demo", "Waldwirtschaft", "", "", ""};
  games.push_back({running, runningWorld(kRunningRound)});

  store::Game waiting = devkit::makeGame(std::string(kDemoWaiting), 0, today);
  waiting.status = store::kWaitingForStart;
  waiting.dueDate = 0;
  waiting.startCondition = 0;
  waiting.startFigure = 14;
  waiting.maxPlayers = 8;
  waiting.daysPerRound = 3;
  waiting.totalRounds = 30;
  waiting.lateSignIn = 0;
  waiting.remark = "Wartet auf Spieler; es beginnt zwei Wochen nach dem Stichtag.";
  games.push_back({waiting, waitingWorld()});

  constexpr int32_t kInvitationRound = 2;
  store::Game invitation = devkit::makeGame(std::string(kDemoInvitation), kInvitationRound,
                                            today - kInvitationRound * 7 * kDay + kDay);
  invitation.invitedOnly = 1;
  invitation.maxPlayers = 4;
  invitation.participants = {"Hanna Buche"};
  invitation.playersSignedIn = 1;
  invitation.invitations = {std::string(kDemoInvitedName), std::string(kDemoInvitedEmail)};
  invitation.remark = "Nur mit Einladung.";
  games.push_back({invitation, invitationWorld(kInvitationRound)});

  constexpr int32_t kMeadowRound = 3;
  store::Game meadow = devkit::makeGame(std::string(kDemoUmlaut), kMeadowRound,
                                        today - kMeadowRound * 7 * kDay + 3 * kDay);
  meadow.maxPlayers = 10;
  meadow.participants = {"Fritz Weide"};
  meadow.playersSignedIn = 1;
  meadow.remark = "Offen für alle: Flößerei, Auwälder und ein Name mit Umlaut und \"&\".";
  games.push_back({meadow, meadowWorld(kMeadowRound)});
  return games;
}

namespace {

template <typename List>
int32_t nextId(const List& list) {
  int32_t id = 1;
  for (const auto& r : list) id = std::max(id, r.id() + 1);
  return id;
}

// A joining player starts with something on every tab of the game window: a company and a bank
// it controls, with a stock, a saw and a charcoal kiln with their crews, goods in a warehouse,
// research, a forest, a logging right, loans, accounts, savings, shares, trades and the figures of
// a profit and loss statement.
void equipJoiningPlayer(state::GameState& world, int32_t playerId, const std::string& name) {
  devkit::WorldBuilder b(world.round, world.playerName);
  std::swap(b.world(), world);
  const OwnerRef me = player(playerId);

  const int32_t companyId = nextId(b.world().companies);
  const int32_t bankId = nextId(b.world().banks);
  const int32_t stockId = nextId(b.world().stocks);
  auto& firm = b.addCompany("Holzbetrieb " + name, companyId, me, 60000);
  firm.profit() = 4200;
  firm.dividend() = 1;
  firm.warehouses() = 2;
  firm.arrayA = {0, 240, 80, 60, 0, 30, 0, 0, 0, 0};
  firm.arrayB[0] = 1;
  firm.arrayB[1] = 2;
  firm.arrayD[1] = 1;
  firm.arrayC = {4000, 6000, 0, 0, 0, 0, 0, 0, 0, 0, 2500};
  auto& stock = b.addStock("Holzbetrieb " + name + "", stockId, 12, company(companyId));
  stock.totalShares() = 6000;
  stock.initialShares() = 6000;
  stock.nominalValue() = 10;
  b.holdShares(me, stock.name, company(companyId), 4200);
  if (const auto* nord = state::findStockByName(b.world(), "Sägewerk Nord")) {
    b.holdShares(me, nord->name, company(1), 300);
  }

  auto& house = b.addBank("Bank " + name, bankId, me, 400000);
  house.savingsRate() = 18;
  house.values[13] = 15000;
  house.values[14] = 20;
  house.values[15] = 110;
  auto& bankStock = b.addStock("Bank " + name + "", stockId + 1, 55, bank(bankId));
  bankStock.totalShares() = 4000;
  bankStock.initialShares() = 4000;
  bankStock.nominalValue() = 100;
  b.holdShares(me, bankStock.name, bank(bankId), 3600);
  b.holdShares(company(companyId), bankStock.name, bank(bankId), 400);
  if (!b.world().funds.empty()) b.holdFundUnits(me, b.world().funds.front().name, b.world().funds.front().id(), 30);

  // Machines with their crews.
  const int32_t machineId = nextId(b.world().machines);
  auto hire = [&](const std::string& worker, int32_t wage, int32_t machine, int32_t contract) {
    return employWorker(b, worker, wage, companyId, machine, contract);
  };
  auto& saw = b.addMachine(machineId, company(companyId), 0);
  saw.price() = repairPrice(28000);
  saw.age() = 2;
  saw.value() = 24000;
  saw.productionCost() = 1400;
  saw.productionQuantity() = 100;
  saw.rawGoods() = goodsBit(kFelling) | goodsBit(kRawWood);
  saw.finishedGoods() = goodsBit(kRawWood) | goodsBit(kBoards);
  saw.inputGoods() = goodsBit(kFelling);
  saw.outputGoods() = goodsBit(kRawWood);
  saw.loggingForest() = -1;
  saw.condition() = 90;
  saw.efficiency() = 1;
  saw.workers(0) = hire("Lotte Esche", 1600, machineId, 0);
  saw.workers(1) = hire("Max Ulme", 1550, machineId, 8);
  auto& kiln = b.addMachine(machineId + 1, company(companyId), 1);
  kiln.price() = repairPrice(35000);
  kiln.age() = 1;
  kiln.value() = 33000;
  kiln.productionCost() = 1750;
  kiln.productionQuantity() = 80;
  kiln.rawGoods() = goodsBit(kFirewood);
  kiln.finishedGoods() = goodsBit(kCharcoal);
  kiln.inputGoods() = goodsBit(kFirewood);
  kiln.outputGoods() = goodsBit(kCharcoal);
  kiln.condition() = 100;
  kiln.workers(0) = hire("Jan Pappel", 1500, machineId + 1, 6);
  hire("Rosa Weißdorn", 1450, 0, 0);
  // Someone looking for work, to whom the company offers a job.
  b.addWorker("Karla Hasel", 1400).trainedSkills() = 1 << 4;
  auto& jobOffer = b.world().jobOffers.emplace_back();
  jobOffer.employerId() = companyId;
  jobOffer.employerKind() = 1;
  jobOffer.workerNumber() = b.lastWorkerNumber();
  jobOffer.wage() = 1450;
  jobOffer.duration() = 10;

  // A forest of its own, a logging right, and a right of the trade house on offer.
  size_t forestNumber = b.world().forests.size();
  b.setForest(static_cast<int32_t>(forestNumber), company(companyId), 450,
              {80, 60, 50, 40, 30, 20, 10, 5, 0, 0, 0, 0})
      .value() = 38000;
  auto& right = b.world().loggingRights.emplace_back();
  right.holderId() = companyId;
  right.holderKind() = 1;
  right.id() = nextId(b.world().loggingRights);
  right.trunks() = 25;
  right.forestNumber() = 1;
  right.duration() = 4;
  right.value() = 2000;

  // Money: a private loan, a company loan, accounts and savings.
  auto& privateLoan = b.addLoan("Privatkredit", nextId(b.world().loans), me, 1, 15000);
  privateLoan.interestRate() = 60;
  privateLoan.interestDue() = 90;
  privateLoan.termRounds() = 12;
  auto& firmLoan = b.addLoan("Investitionskredit", nextId(b.world().loans), company(companyId), 1, 40000);
  firmLoan.interestRate() = 55;
  firmLoan.interestDue() = 220;
  firmLoan.termRounds() = 10;
  firmLoan.elapsedRounds() = 2;
  b.addCurrentAccount(company(companyId), 1, 60000).limit() = 25000;
  auto& overdrawn = b.addCurrentAccount(company(companyId), bankId, -1200);
  overdrawn.limit() = 5000;
  overdrawn.overdraftRate() = 120;
  overdrawn.rateB() = 20;
  b.addSavingsAccount(nextId(b.world().savingsAccounts), me, 1, 12000).interestRate() = 250;
  b.addSavingsAccount(nextId(b.world().savingsAccounts), company(companyId), bankId, 5000).interestRate() = 180;

  // A trade of the company and the lines of its profit and loss statement.
  auto& trade = b.world().trades.emplace_back();
  trade.partyAId() = companyId;
  trade.partyAKind() = 1;
  trade.partyBId() = 1;
  trade.partyBKind() = 1;
  trade.itemId() = 1;
  trade.itemKind() = static_cast<int32_t>(state::ItemKind::Shares);
  trade.quantity() = 300;
  trade.price() = 31;
  trade.total() = 9300;
  for (auto [line, amount, label] : {std::tuple{1, 18500, "Verkauf Bretter"},
                                     {1, 6200, "Verkauf Holzkohle"},
                                     {5, 7300, "Rohholz und Brennholz"},
                                     {7, 4650, "Löhne"},
                                     {8, 2100, "Abschreibung Maschinen"},
                                     {15, 220, "Kreditzinsen"},
                                     {20, 900, "Gewinnsteuer"}}) {
    auto& l = b.world().profitLossLines.emplace_back();
    l.ownerId() = companyId;
    l.ownerKind() = 1;
    l.lineNumber() = line;
    l.amount() = amount;
    l.label = label;
  }
  balanceSheets(b.world());
  std::swap(b.world(), world);
}

}  // namespace

int32_t addJoiningPlayer(state::GameState& world, const std::string& name) {
  int32_t id = 1;
  for (const auto& p : world.players) id = std::max(id, p.id() + 1);
  auto& p = world.players.emplace_back();
  p.name = name;
  p.id() = id;
  p.cash() = kStartingCash;
  p.equity() = kStartingCash;
  if (!world.banks.empty()) {
    auto& account = world.currentAccounts.emplace_back();
    account.ownerId() = id;
    account.ownerKind() = static_cast<int32_t>(OwnerKind::Player);
    account.bankId() = world.banks.front().id();
    account.balance() = 0;
    account.limit() = 10000;
    account.interestRate() = 15;
    account.overdraftRate() = 90;
    equipJoiningPlayer(world, id, name);
  }
  return id;
}

void advanceWorld(state::GameState& world) {
  const int32_t evaluated = world.round;
  ++world.round;
  const int32_t round = world.round;

  for (auto& f : world.forests) {
    if (f.area() <= 0) continue;
    // A fifth of every class moves up (the oldest stay), and the area sows a tenth of seedlings.
    for (size_t k = state::kAgeClassCount - 1; k > 0; --k) {
      const int32_t moving = f.trees(k - 1) / 5;
      f.trees(k - 1) -= moving;
      f.trees(k) += moving;
    }
    f.trees(0) += f.area() / 10;
    f.value() += f.area() * 2;
  }
  for (auto& c : world.companies) {
    const int32_t change = (c.id() * 7919 + round * 104729) % 9001 - 3000;
    c.cash() += change;
    c.profit() = change;
  }
  for (auto& p : world.players) {
    if (p.id() == state::kPublicHand.id) continue;
    p.cash() += (p.id() * 31 + round * 17) % 1001 - 300;
  }
  for (auto& m : world.machines) {
    ++m.age();
    m.value() -= m.value() / 20;
  }
  for (auto& l : world.loans) {
    if (l.elapsedRounds() < l.termRounds()) ++l.elapsedRounds();
  }
  for (auto& a : world.savingsAccounts) a.balance() += static_cast<int32_t>(int64_t{a.balance()} * a.interestRate() / 10000);
  for (auto& s : world.stocks) s.price() = std::max(1, s.price() + (s.id() + round) % 5 - 2);
  // The companies produced and sold: goods in stock move, and so do the goods prices.
  for (auto& c : world.companies) {
    for (size_t slot = 0; slot < c.arrayA.size(); ++slot) {
      if (c.arrayA[slot] == 0) continue;
      const int32_t moved = static_cast<int32_t>((c.id() * 13 + static_cast<int32_t>(slot) * 7 + round * 5) % 61) - 25;
      c.arrayA[slot] = std::max(0, c.arrayA[slot] + moved);
    }
  }
  if (!world.goodsMarket.empty()) {
    auto& prices = world.goodsMarket.front().values;
    for (size_t slot = 0; slot < 10; ++slot) {
      if (prices[slot] > 0) prices[slot] = std::max(1, prices[slot] + static_cast<int32_t>((slot + round) % 3) - 1);
    }
  }
  // The first initiative put to the vote was decided and passed: its law takes the proposed setting.
  if (!world.lawInitiatives.empty()) {
    const auto& decided = world.lawInitiatives.front();
    const int32_t law = decided.values[1];
    if (law >= 1 && law <= state::kLawCount) world.laws.setting(law) = decided.values[2];
    world.lawInitiatives.erase(world.lawInitiatives.begin());
  }

  balanceSheets(world);
  addEconomyRecord(world, evaluated);
  world.notices.clear();
  addNotice(world, round, "Runde " + std::to_string(evaluated) + " wurde ausgewertet.");
}

}  // namespace ovrel::devserver
