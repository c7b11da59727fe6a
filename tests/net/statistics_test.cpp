#include "net/statistics.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include "devkit/state_writer.hpp"
#include "platform/byte_io.hpp"
#include "views/balance_views.hpp"
#include "views/chart_series.hpp"
#include "views/private_views.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "support/scripted_ui.hpp"
#include "support/temp_dir.hpp"

using namespace ovrel;
using net::RoundSnapshot;
using net::StatEntry;
using test::readFile;
using test::ScriptedUi;
using test::TempDir;
using test::writeFile;

namespace {

state::Holding holding(std::string key, int32_t count) {
  state::Holding h;
  h.key = std::move(key);
  h.values = {0, 0, count};
  return h;
}

// One company with something in every row of its balance sheet, a bank, two players, two funds.
state::GameState world() {
  state::GameState s;
  state::Player anna;
  anna.name = "Anna";
  anna.values = {4, 5000, 0, 0, 7000, 0, 0, 0};  // id, second value, ..., equity
  anna.fundHoldings = {holding("Misch", 3), holding("Misch", 99)};  // the first entry of a key counts
  state::Player bert = anna;
  bert.name = "Bert";
  bert.id() = 5;
  bert.fundHoldings = {holding("Misch", 2)};
  s.players = {anna, bert};

  state::Company c;
  c.name = "Holzwerk";
  c.id() = 3;
  c.stockId() = 30;
  c.cash() = 1000;
  c.equity() = 2500;
  c.profit() = -40;
  c.dividend() = 6;
  c.warehouses() = 2;
  c.arrayA[0] = 3;
  c.shareHoldings = {holding("Waldbank", 10)};
  c.fundHoldings = {holding("Misch", 5)};
  s.companies = {c};
  state::Bank b;
  b.name = "Waldbank";
  b.id() = 3;  // same id as the company: another participant
  b.stockId() = 20;
  b.equity() = 90000;
  b.shareHoldings = {holding("Holzwerk", 4)};
  s.banks = {b};

  const auto stock = [&s](std::string name, int32_t id, int32_t price, int32_t total, int32_t initial, int32_t nominal) {
    state::Stock st;
    st.name = std::move(name);
    st.values = {id, 0, 0, total, price, initial, nominal, 0};
    s.stocks.push_back(st);
  };
  stock("Holzwerk", 30, 15, 1000, 50, 10);
  stock("Waldbank", 20, 12, 400, 0, 0);
  stock("Ohne", 40, 1, 1, 0, 0);  // no issuer
  const auto fund = [&s](std::string name, int32_t id, int32_t unitPrice) {
    state::Fund f;
    f.name = std::move(name);
    f.id() = id;
    f.unitPrice() = unitPrice;
    s.funds.push_back(f);
  };
  fund("Misch", 8, 20);
  fund("Leer", 9, 30);

  state::SavingsAccount sa;
  sa.ownerId() = 3;
  sa.ownerKind() = 1;
  sa.balance() = 300;
  s.savingsAccounts.push_back(sa);
  sa.ownerId() = 4;
  sa.ownerKind() = 0;
  sa.balance() = 250;
  s.savingsAccounts.push_back(sa);
  state::Machine m;
  m.ownerId() = 3;
  m.ownerKind() = 1;
  m.value() = 700;
  s.machines.push_back(m);
  m.ownerKind() = 2;  // the bank's
  m.value() = 11;
  s.machines.push_back(m);
  state::Computer pc;
  pc.ownerId() = 3;
  pc.ownerKind() = 1;
  pc.value() = 80;
  s.computers.push_back(pc);
  s.forests[5].ownerId() = 3;
  s.forests[5].ownerKind() = 1;
  s.forests[5].value() = 900;
  state::LoggingRight lr;
  lr.holderId() = 3;
  lr.holderKind() = 1;
  lr.value() = 60;
  s.loggingRights.push_back(lr);
  s.valueB = 250;
  state::GoodsMarket gm;
  gm.values[0] = 7;
  s.goodsMarket.push_back(gm);
  return s;
}

net::StatisticsFile sampleFile() {
  net::StatisticsFile f;
  f.game = "Wald";
  f.lastRound = 2;
  f.playerName = "Jörg";
  f.lists.players = {{1, {{"4", {4, -1, -1, -1, 100, -1, 50}}}}, {2, {{"4", {4, -1, -1, -1, 110, -1, 55}}}}};
  f.lists.shares = {{2, {{"30", {30, 15, -1, 2500, 4241, -40, 6}}, {"20", {20, 12, -1, 90000, 181, -1, -1}}}}};
  f.lists.funds = {};
  return f;
}

std::string le(int32_t v) {
  platform::ByteWriter w;
  w.writeInt32(v);
  return w.bytes();
}

}  // namespace

TEST(StatisticsFile, LayoutAndRoundTrip) {
  net::StatisticsFile f;
  f.game = "Wald";
  f.lastRound = 3;
  f.playerName = "Jörg";
  f.lists.funds = {{3, {{"8", {8, 20, 77, -1, 100, -1, -1}}}}};
  EXPECT_EQ(net::serializeStatistics(f), "Wald\r\n" + le(3) + "J\xF6rg\r\n" + le(0) + le(0) + le(1) + le(3) + le(1) +
                                             "8\r\n" + le(8) + le(20) + le(-1) + le(100) + le(-1) + le(-1));

  net::StatisticsFile back;
  ASSERT_EQ(net::parseStatistics(net::serializeStatistics(f), back).status, turn::ReadStatus::Read);
  EXPECT_EQ(back.game, "Wald");
  EXPECT_EQ(back.lastRound, 3);
  EXPECT_EQ(back.playerName, "Jörg");
  ASSERT_EQ(back.lists.funds.size(), 1u);
  // Value 3 lives only in memory.
  EXPECT_EQ(back.lists.funds[0].entries[0].values, (std::array<int32_t, 7>{8, 20, -1, -1, 100, -1, -1}));

  const auto sample = sampleFile();
  net::StatisticsFile again;
  ASSERT_EQ(net::parseStatistics(net::serializeStatistics(sample), again).status, turn::ReadStatus::Read);
  EXPECT_EQ(again.lists, sample.lists);
}

TEST(StatisticsFile, RepeatedKeyOverwritesInPlace) {
  const std::string bytes = "Wald\r\n" + le(1) + "A\r\n" + le(1) + le(1) + le(3) +  // players: one snapshot, 3 entries
                            "4\r\n" + le(4) + le(1) + le(1) + le(1) + le(1) + le(1) +      //
                            "5\r\n" + le(5) + le(2) + le(2) + le(2) + le(2) + le(2) +      //
                            "4\r\n" + le(4) + le(3) + le(3) + le(3) + le(3) + le(3) +      //
                            le(0) + le(0);
  net::StatisticsFile f;
  ASSERT_EQ(net::parseStatistics(bytes, f).status, turn::ReadStatus::Read);
  ASSERT_EQ(f.lists.players.size(), 1u);
  const auto& entries = f.lists.players[0].entries;
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], (StatEntry{"4", {4, 3, -1, 3, 3, 3, 3}}));
  EXPECT_EQ(entries[1].key, "5");
}

TEST(StatisticsFile, DamagedFilesNeverReadBeyondTheirBytes) {
  const std::string bytes = net::serializeStatistics(sampleFile());
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    net::StatisticsFile f;
    const auto outcome = net::parseStatistics(std::string_view(bytes).substr(0, cut), f);
    EXPECT_EQ(outcome.status, turn::ReadStatus::Damaged) << cut;
    EXPECT_FALSE(outcome.problem.empty()) << cut;
    EXPECT_LE(f.lists.players.size(), 2u);
    EXPECT_LE(f.lists.shares.size(), 1u);
  }
  net::StatisticsFile f;
  EXPECT_EQ(net::parseStatistics(bytes + "x", f).status, turn::ReadStatus::Damaged);
  EXPECT_EQ(f.lists, sampleFile().lists);

  for (const int32_t count : {-1, std::numeric_limits<int32_t>::max()}) {
    net::StatisticsFile claimed;
    EXPECT_EQ(net::parseStatistics("Wald\r\n" + le(1) + "A\r\n" + le(count) + le(1) + le(0), claimed).status,
              turn::ReadStatus::Damaged)
        << count;
    net::StatisticsFile entries;
    EXPECT_EQ(net::parseStatistics("Wald\r\n" + le(1) + "A\r\n" + le(1) + le(1) + le(count), entries).status,
              turn::ReadStatus::Damaged)
        << count;
  }
}

TEST(Statistics, SnapshotsOfARound) {
  const auto s = world();
  const RoundSnapshot players = net::playerSnapshot(s, 4);
  EXPECT_EQ(players.round, 4);
  ASSERT_EQ(players.entries.size(), 2u);
  // The private balance sheet's total and profit (see the next test); equity.
  EXPECT_EQ(players.entries[0].values[0], 4);
  EXPECT_EQ(players.entries[0].values[6], 7000);
  EXPECT_EQ(players.entries[1].values[0], 5);

  const RoundSnapshot shares = net::shareSnapshot(s, 4);
  ASSERT_EQ(shares.entries.size(), 3u);
  // Cash 1000, shares 10 × 12, fund units 5 × 20, savings 300, initial shares 50 × 10, machine 700,
  // computer 80, warehouses 2 × 250, forest 900, logging right 60, goods 3 × 7, and the loss of 40
  // on the asset side, as the balance sheet shows it.
  EXPECT_EQ(*shares.find("30"), (StatEntry{"30", {30, 15, 1000, 2500, 4321, -40, 6}}));
  // The bank: shares 4 × 15 and its machine 11.
  EXPECT_EQ(*shares.find("20"), (StatEntry{"20", {20, 12, 400, 90000, 71, -1, -1}}));
  EXPECT_EQ(*shares.find("40"), (StatEntry{"40", {40, 1, 1, -1, -1, -1, -1}}));

  const RoundSnapshot funds = net::fundSnapshot(s, 4);
  ASSERT_EQ(funds.entries.size(), 2u);
  EXPECT_EQ(funds.entries[0], (StatEntry{"8", {8, 20, -1, -1, (3 + 2 + 5) * 20, -1, -1}}));
  EXPECT_EQ(funds.entries[1], (StatEntry{"9", {9, 30, -1, -1, 0, -1, -1}}));

  // A profit is not an asset.
  auto profitable = s;
  profitable.companies[0].profit() = 500;
  EXPECT_EQ(net::shareSnapshot(profitable, 4).find("30")->values[4], 4281);

  // A holder with a long list of holdings (a damaged file's): still only the first entry of each
  // key counts, wherever in the list the repetition stands.
  auto many = s;
  std::vector<state::Holding> longList;
  for (int k = 0; k < 40; ++k) longList.push_back(holding("Leer" + std::to_string(k), 1));
  longList[3] = holding("Misch", 3);
  longList.push_back(holding("Misch", 99));
  longList.insert(longList.begin() + 35, holding("Misch", 77));
  many.players[0].fundHoldings = longList;
  EXPECT_EQ(net::fundSnapshot(many, 4).entries[0].values[4], (3 + 2 + 5) * 20);
  auto manyShares = longList;
  manyShares[3] = holding("Waldbank", 10);
  manyShares.push_back(holding("Waldbank", 1000));
  many.companies[0].shareHoldings = manyShares;
  EXPECT_EQ(*net::shareSnapshot(many, 4).find("30"), *shares.find("30"));

  // Sums beyond 32 bits are held at the limit.
  auto rich = s;
  rich.companies[0].cash() = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(net::shareSnapshot(rich, 4).find("30")->values[4], std::numeric_limits<int32_t>::max());
}

namespace {

int64_t amountOf(std::string_view text) {
  std::string digits;
  for (const char c : text) {
    if (c != '\'') digits += c;
  }
  return std::stoll(digits);
}

// The amount beside `label` in column `labelColumn` of a view (nothing when no row has it).
std::optional<int64_t> shown(const views::View& view, size_t labelColumn, std::string_view label) {
  for (const auto& row : view.rows) {
    if (row.cells.size() > labelColumn + 1 && row.cells[labelColumn] == label) {
      return amountOf(row.cells[labelColumn + 1]);
    }
  }
  return std::nullopt;
}

}  // namespace

// Holdings worth more than 2^63 together (the largest counts at the largest prices) are held at
// the limit instead of wrapping into a negative total, and charted as the largest 32-bit figure.
TEST(Statistics, HoldingsBeyondTheLimitAreHeldThere) {
  auto s = world();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  s.stocks[0].price() = kMax;  // Holzwerk, and a second record of that name: their prices add up
  s.stocks.push_back(s.stocks[0]);
  s.stocks.back().id() = 31;
  s.funds[0].unitPrice() = kMax;  // Misch
  s.players[0].shareHoldings = {holding("Holzwerk", kMax)};
  s.players[0].fundHoldings = {holding("Misch", kMax)};
  s.companies[0].shareHoldings = s.players[0].shareHoldings;
  s.companies[0].fundHoldings = s.players[0].fundHoldings;
  const RoundSnapshot players = net::playerSnapshot(s, 4);
  EXPECT_EQ(players.entries[0].values[4], kMax);  // the total
  EXPECT_EQ(players.entries[0].values[5], kMax);  // the profit
  EXPECT_EQ(net::shareSnapshot(s, 4).find("30")->values[4], kMax);
}

// "Statistiken" charts for a round what the balance sheets show for it: each series of "Privat"
// and "Firmen" against its figure on the "Privat" tab and the company's balance sheet. (The total
// of "Privat" once charted the record's second value plus savings: 12'000 beside a shown 373'300.)
TEST(Statistics, SeriesChartTheFiguresTheBalanceSheetsShow) {
  auto s = world();
  s.loans.emplace_back();  // a loan of player 4 and a debt on the liability side
  s.loans.back().name = "Hauskredit";
  s.loans.back().borrowerId() = 4;
  s.loans.back().borrowerKind() = 0;
  s.loans.back().amount() = 20'000;
  const turn::StateIndex index(s);
  views::Statistics stats;
  stats.players.push_back(net::playerSnapshot(s, s.round));
  stats.shares.push_back(net::shareSnapshot(s, s.round));
  const auto last = [&](const views::ViewContext& ctx, int code) -> std::optional<int64_t> {
    const auto series = views::chartSeries(ctx, stats, code);
    if (series.size() != 1 || series[0].points.empty()) return std::nullopt;
    return series[0].points.back().value;
  };
  for (const auto& p : s.players) {
    SCOPED_TRACE(p.name);
    views::ViewContext ctx(index);
    ctx.player = &p;
    const views::PrivateBalance b = views::privateBalance(ctx);
    EXPECT_EQ(last(ctx, 101), shown(b.aktiva, 0, "Bilanzsumme")) << "Bilanzsumme";
    const auto profit = shown(b.passiva, 0, "Gewinn");
    const auto loss = shown(b.aktiva, 0, "Verlust");
    ASSERT_TRUE(profit || loss);
    EXPECT_EQ(last(ctx, 102), profit ? *profit : -*loss) << "Gewinn";
    EXPECT_EQ(last(ctx, 103), shown(b.passiva, 0, "Kredite ges.")) << "Kredite";
  }
  for (const auto& c : s.companies) {
    SCOPED_TRACE(c.name);
    views::ViewContext ctx(index);
    ctx.selectedCompany = c.id();
    const views::View b = views::companyBalance(ctx, c.id());
    // The asset side's total (this made-up sheet does not balance; a real one shows one total).
    EXPECT_EQ(last(ctx, 201), shown(b, 0, "Bilanzsumme")) << "Bilanzsumme";
    EXPECT_EQ(last(ctx, 202), shown(b, 3, "Eigenkapital")) << "EigenKapital";
    EXPECT_EQ(last(ctx, 203), shown(b, 3, "Kredite")) << "Kredite";
    const auto profit = shown(b, 3, "Gewinn");
    const auto loss = shown(b, 0, "Verlust");
    ASSERT_TRUE(profit || loss);
    EXPECT_EQ(last(ctx, 205), profit ? *profit : -*loss) << "Gewinn";
  }
}

TEST(Statistics, ReadAndAddOverRounds) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "Spiele" / "Wald");
  ScriptedUi ui;
  net::Statistics lists;

  // Round 1 of a new game: no file, no message; one snapshot per list is written.
  EXPECT_EQ(net::ReadStatistics(dir.path(), "Wald", 1, lists, ui, nullptr), 0);
  EXPECT_TRUE(ui.shown.empty());
  ASSERT_TRUE(net::AddRoundStatistics(dir.path(), "Wald", 1, "Anna", world(), lists));
  net::Statistics read;
  EXPECT_EQ(net::ReadStatistics(dir.path(), "Wald", 2, read, ui, nullptr), 1);
  EXPECT_EQ(read.players.size(), 1u);
  EXPECT_EQ(read.shares.size(), 1u);
  EXPECT_EQ(read.funds.size(), 1u);

  ASSERT_TRUE(net::AddRoundStatistics(dir.path(), "Wald", 2, "Anna", world(), read));
  ASSERT_TRUE(net::AddRoundStatistics(dir.path(), "Wald", 2, "Anna", world(), read));  // same round: replaced
  EXPECT_EQ(net::ReadStatistics(dir.path(), "Wald", 1, lists, ui, nullptr), 2);
  EXPECT_EQ(lists.players.size(), 2u);
  EXPECT_EQ(lists.players[1].round, 2);
  EXPECT_TRUE(ui.shown.empty());

  // Without a file for a later round (a player who joined late): nothing to report. A file that is
  // there but cannot be read (here a folder in its place), and a file of another game, are reported.
  EXPECT_EQ(net::ReadStatistics(dir.path(), "Berg", 3, lists, ui, nullptr), 0);
  EXPECT_TRUE(ui.shown.empty());
  std::filesystem::create_directories(dir.path() / "Spiele" / "Berg" / "Stat.ovrStt");
  EXPECT_EQ(net::ReadStatistics(dir.path(), "Berg", 3, lists, ui, nullptr), 0);
  EXPECT_EQ(ui.messagesTitled("Fehler"), std::vector<std::string>{"Konnte die statistischen Angaben nicht lesen.\n"});
  std::filesystem::remove(dir.path() / "Spiele" / "Berg" / "Stat.ovrStt");
  std::filesystem::copy_file(dir.path() / "Spiele" / "Wald" / "Stat.ovrStt", dir.path() / "Spiele" / "Berg" / "Stat.ovrStt");
  EXPECT_EQ(net::ReadStatistics(dir.path(), "Berg", 3, lists, ui, nullptr), 0);
  EXPECT_EQ(ui.messagesTitled("Fehler").back(), "Statistischen Angaben gehören nicht zu diesem Spiel.\n");
  EXPECT_TRUE(lists.players.empty());

  // The file cannot be written: the snapshot stays in memory, nothing is shown.
  const size_t shown = ui.shown.size();
  EXPECT_FALSE(net::AddRoundStatistics(dir.path(), "Ohne Ordner", 1, "Anna", world(), lists));
  EXPECT_EQ(lists.players.size(), 1u);
  EXPECT_EQ(ui.shown.size(), shown);
}

TEST(Statistics, ADamagedFileIsLoggedAndRewrittenByTheNextRound) {
  TempDir dir;
  platform::FixedClock clock(platform::makeDate(2024, 3, 1, 12, 30));
  platform::Log log(clock);
  ScriptedUi ui;
  ASSERT_TRUE(log.open(dir.path(), ui));
  const std::string bytes = net::serializeStatistics(sampleFile());
  writeFile(dir.path() / "Spiele" / "Wald" / "Stat.ovrStt", bytes.substr(0, bytes.size() - 10));

  net::Statistics lists;
  EXPECT_EQ(net::ReadStatistics(dir.path(), "Wald", 3, lists, ui, &log), 0);
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(lists.players, sampleFile().lists.players);  // what came before the fault
  EXPECT_NE(readFile(dir.path() / "Ovrel.log").find("Statistik besch"), std::string::npos);

  ASSERT_TRUE(net::AddRoundStatistics(dir.path(), "Wald", 3, "Anna", world(), lists));
  EXPECT_EQ(net::ReadStatistics(dir.path(), "Wald", 3, lists, ui, &log), 3);
  EXPECT_EQ(lists.players.size(), 3u);
}

namespace {

// The amount at the end of a text such as "Anz. Aktien: 1'000".
int64_t amountAfterColon(std::string_view text) { return amountOf(text.substr(text.rfind(": ") + 2)); }

}  // namespace

// Every series of "Mikroökonomie" against the figure the game window shows for the same round: the
// "Privat" tab, a company's and a bank's "Finanz-Info", the fund lists of every holder. A series
// whose figure no record keeps stays empty and says so; a series of the tree without a row here
// fails.
TEST(Statistics, EveryMicroSeriesChartsWhatTheWindowShows) {
  devkit::WorldBuilder b(5, "Anna");
  b.addPlayer("Anna", 4, 3000).equity() = 1000;
  b.addCompany("Holzwerk", 3, {4, 0}, 7000);
  auto& c = b.world().companies.back();
  c.equity() = 9000;
  c.profit() = 500;
  c.dividend() = 6;
  c.warehouses() = 1;
  b.addBank("Waldbank", 2, {4, 0}, 90000);
  auto& stock = b.addStock("Holzwerk", 30, 15, {3, 1});
  stock.totalShares() = 1000;
  stock.initialShares() = 200;
  stock.nominalValue() = 10;
  auto& bankStock = b.addStock("Waldbank", 20, 12, {2, 2});
  bankStock.totalShares() = 400;
  bankStock.initialShares() = 100;  // on the bank's asset side at the nominal value
  bankStock.nominalValue() = 50;
  b.addFund("Misch", 8, 20);
  b.holdFundUnits({4, 0}, "Misch", 8, 3);
  b.holdFundUnits({3, 1}, "Misch", 8, 5);
  b.holdFundUnits({2, 2}, "Misch", 8, 7);
  b.holdShares({4, 0}, "Holzwerk", {3, 1}, 40);
  b.holdShares({2, 2}, "Holzwerk", {3, 1}, 60);
  b.addLoan("Hauskredit", 1, {4, 0}, 2, 20'000);
  b.addLoan("Betriebskredit", 2, {3, 1}, 2, 9'000);
  b.addLoan("Refinanzierung", 3, {2, 2}, 1, 4'000);  // the bank borrows; what it lends is not its "Kredite"
  b.addSavingsAccount(1, {2, 2}, 1, 800);
  b.addMachine(1, {2, 2}, 0).value() = 1100;
  b.world().valueB = 250;
  const state::GameState s = b.take();
  const turn::StateIndex index(s);
  views::Statistics stats;
  stats.players.push_back(net::playerSnapshot(s, s.round));
  stats.shares.push_back(net::shareSnapshot(s, s.round));
  stats.funds.push_back(net::fundSnapshot(s, s.round));

  views::ViewContext ctx(index);
  ctx.player = &s.players[0];
  ctx.selectedCompany = 3;
  ctx.selectedBank = 2;
  const views::PrivateBalance own = views::privateBalance(ctx);
  const views::View company = views::companyBalance(ctx, 3);
  const views::View bank = views::bankBalance(ctx, 2);
  const auto profitOf = [](const views::View& gains, size_t gainColumn, const views::View& losses, size_t lossColumn) {
    if (auto profit = shown(gains, gainColumn, "Gewinn")) return profit;
    const auto loss = shown(losses, lossColumn, "Verlust");
    return loss ? std::optional<int64_t>(-*loss) : std::nullopt;
  };
  // The fund's holdings as the lists of each holder show them: column 1 the units, the last the value.
  const auto fundColumn = [&](bool value) {
    std::vector<views::View> lists = {views::privateFunds(ctx), views::companyFunds(ctx, state::OwnerRef{3, 1}),
                                      views::companyFunds(ctx, state::OwnerRef{2, 2})};
    int64_t sum = 0;
    for (const auto& list : lists) {
      for (const auto& row : list.rows) {
        if (row.cells[0] == "Misch") sum += amountOf(value ? row.cells[row.cells.size() - 1] : row.cells[1]);
      }
    }
    return std::optional<int64_t>(sum);
  };
  using Figure = std::function<std::optional<int64_t>()>;
  const Figure none = [] { return std::nullopt; };
  const std::vector<std::pair<int, Figure>> cases = {
      {101, [&] { return shown(own.aktiva, 0, "Bilanzsumme"); }},
      {102, [&] { return profitOf(own.passiva, 0, own.aktiva, 0); }},
      {103, [&] { return shown(own.passiva, 0, "Kredite ges."); }},
      {201, [&] { return shown(company, 0, "Bilanzsumme"); }},
      {202, [&] { return shown(company, 3, "Eigenkapital"); }},
      {203, [&] { return shown(company, 3, "Kredite"); }},
      {204, none},
      {205, [&] { return profitOf(company, 3, company, 0); }},
      {206, [&] { return amountAfterColon(company.texts[1]); }},
      {207, [&] { return amountAfterColon(company.texts[0]); }},
      {301,
       [&] {
         // A bank's sheet shows no total: the sum of its asset rows.
         int64_t sum = 0;
         for (const auto& row : bank.rows) sum += amountOf(row.cells[1]);
         return std::optional<int64_t>(sum);
       }},
      {302, [&] { return shown(bank, 3, "Eigenkapital"); }},
      {303, [&] { return shown(bank, 3, "Kredite"); }},
      {304, none},
      {305, none},
      {306, none},
      {401, [&] { return fundColumn(true); }},
      {402, [&] { return fundColumn(false); }},
  };
  std::set<int> tested;
  for (const auto& [code, figure] : cases) {
    SCOPED_TRACE(code);
    tested.insert(code);
    const auto series = views::chartSeries(ctx, stats, code);
    ASSERT_EQ(series.size(), 1u);
    const auto expected = figure();
    if (!expected) {
      EXPECT_TRUE(series[0].points.empty());
      EXPECT_TRUE(series[0].legend.ends_with(" (keine Angaben)")) << series[0].legend;
      continue;
    }
    ASSERT_FALSE(series[0].points.empty()) << series[0].legend;
    EXPECT_EQ(series[0].points.back().round, s.round);
    EXPECT_EQ(series[0].points.back().value, *expected) << series[0].legend;
  }
  for (const auto& node : views::microSeriesTree()) {
    if (node.level == 1) {
      EXPECT_TRUE(tested.count(node.code)) << node.code << " has no row in the table";
    }
  }
  // The tree names no seventh bank series.
  EXPECT_TRUE(views::chartSeries(ctx, stats, 307).empty());
}
