#include "views/changes_view.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "devkit/state_writer.hpp"
#include "state/formatting.hpp"
#include "state/names.hpp"
#include "state/state_loader.hpp"
#include "views/balance_views.hpp"
#include "view_test_support.hpp"

using namespace ovrel;
using views::View;

namespace {

using namespace views::testing;
using state::OwnerKind;
using state::OwnerRef;

constexpr OwnerRef kAnna{4, 0};
constexpr OwnerRef kBert{5, 0};
constexpr OwnerRef kHolzwerk{3, 1};
constexpr OwnerRef kFremd{7, 1};
constexpr OwnerRef kWaldbank{2, 2};

// Anna (4) acts for her company Holzwerk (3) and the bank Waldbank (2); Bert (5) for his company
// Fremd (7), whose changes are none of Anna's business.
//   Anna: cash 2'000, equity 100, 50 Holzwerk shares at 12, 10 fund units at 7, savings 300,
//     a loan of 2'000: aktiva 2'970, passiva 2'100, "Gewinn" 870.
//   Holzwerk: cash 8'000, equity 20'000, profit 500, 10 Fremd shares at 9, a saw (3'000), a
//     computer (400), one warehouse (1'000), forest 5 (4'000), a logging right (200), 100 boards at
//     6: balance total 17'290. Workers Jonas (1'500) and Paul (1'300).
state::GameState world() {
  devkit::WorldBuilder b(5, "Anna");
  b.addPlayer("Anna", 4, 2000).equity() = 100;
  b.addPlayer("Bert", 5, 900);
  b.addBank("Waldbank", 2, kAnna, 100000);
  auto& holz = b.addCompany("Holzwerk", 3, kAnna, 8000);
  holz.equity() = 20000;
  holz.profit() = 500;
  holz.warehouses() = 1;
  holz.arrayA[2] = 100;  // slot 2: boards
  b.addCompany("Fremd", 7, kBert, 5000);
  b.addStock("Holzwerk-Aktie", 30, 12, kHolzwerk);
  b.addStock("Fremd-Aktie", 70, 9, kFremd);
  b.addFund("Mischfonds", 8, 7);
  b.holdShares(kAnna, "Holzwerk-Aktie", kHolzwerk, 50);
  b.holdFundUnits(kAnna, "Mischfonds", 8, 10);
  b.holdShares(kHolzwerk, "Fremd-Aktie", kFremd, 10);
  b.holdShares(kBert, "Fremd-Aktie", kFremd, 90);
  b.addSavingsAccount(71, kAnna, 2, 300);
  b.addLoan("Baukredit", 61, kAnna, 2, 2000);
  b.world().valueB = 1000;
  b.world().goodsMarket.emplace_back().values = {4, 5, 6, 7, 8, 9, 10, 11, 12, 0};

  auto& saw = b.addMachine(11, kHolzwerk, 0);
  saw.value() = 3000;
  saw.inputGoods() = 1 << 2;   // raw wood (goods 3, slot 1)
  saw.outputGoods() = 1 << 3;  // boards (goods 4, slot 2)
  b.addMachine(91, kFremd, 1).value() = 7000;
  b.addComputer(31, kHolzwerk, 400);
  b.setForest(5, kHolzwerk, 100).value() = 4000;
  b.setForest(9, kBert, 100).value() = 1000;
  auto& right = b.world().loggingRights.emplace_back();
  right.holderId() = 3;
  right.holderKind() = 1;
  right.id() = 21;
  right.forestNumber() = 5;
  right.trunks() = 30;
  right.value() = 200;
  for (auto [name, wage, employer] : {std::tuple{"Jonas", 1500, kHolzwerk}, {"Paul", 1300, kHolzwerk},
                                      {"Mara", 1400, kFremd}, {"Otto", 1200, kFremd}}) {
    b.addWorker(name, wage);
    auto& e = b.world().employments.emplace_back();
    e.employerId() = employer.id;
    e.employerKind() = employer.kind;
    e.workerNumber() = b.lastWorkerNumber();
  }
  auto& trade = b.world().trades.emplace_back();  // Bert sold Fremd shares to Holzwerk
  trade.partyAId() = 3;
  trade.partyAKind() = 1;
  trade.partyBId() = 5;
  trade.partyBKind() = 0;
  trade.itemKind() = static_cast<int32_t>(state::ItemKind::Shares);
  trade.itemId() = 70;
  auto& notice = b.world().notices.emplace_back();
  notice.values = {5, 1, 0, 0};
  notice.text = "Runde 4 wurde ausgewertet.";
  auto& initiative = b.world().lawInitiatives.emplace_back();
  initiative.title = "Mindestlohn anheben";
  initiative.id() = 1;
  initiative.values = {1, 23, 1800, 0, 0, 0, 0, 0};
  return b.take();
}

struct Shown {
  std::vector<std::string> cells;
  std::optional<views::Rgb> colour;
  bool emphasis = false;
  friend bool operator==(const Shown&, const Shown&) = default;
};

void PrintTo(const Shown& s, std::ostream* out) {
  *out << "{";
  for (const auto& c : s.cells) *out << "\"" << c << "\" ";
  *out << (s.colour == views::kGreen ? "green" : s.colour == views::kRed ? "red" : s.colour ? "?" : "-")
       << (s.emphasis ? " bold" : "") << "}";
}

std::vector<Shown> shown(const View& v) {
  std::vector<Shown> out;
  for (const auto& r : v.rows) out.push_back({r.cells, r.colour, r.emphasis});
  return out;
}

constexpr std::optional<views::Rgb> kNone = std::nullopt;
Shown heading(std::string name) { return {{std::move(name), "", "", ""}, kNone, true}; }
Shown row(std::string what, std::string before, std::string after, std::string difference,
          std::optional<views::Rgb> colour = std::nullopt) {
  return {{std::move(what), std::move(before), std::move(after), std::move(difference)}, colour, false};
}
const Shown kAnnaHeading = heading("Spieler 'Anna'");
const Shown kHolzHeading = heading("Firma 'Holzwerk'");

View compare(const state::GameState& before, const state::GameState& after) {
  return views::changesView(before, after, "Anna");
}

// The world as the loader gives it from its file: with the owner columns the comparison reads
// instead of the records' owner fields.
state::GameState loaded(const state::GameState& w) {
  state::GameState out;
  state::StateReadOptions options;
  options.variant = state::StateVariant::Player;
  EXPECT_EQ(state::readState(devkit::writeState(w), options, out), state::StateReadResult::Loaded);
  EXPECT_EQ(out.ownerColumns.machines.codes.size(), out.machines.size());
  return out;
}

state::Company& company(state::GameState& w, int32_t id) {
  for (auto& c : w.companies) {
    if (c.id() == id) return c;
  }
  throw std::logic_error("no company");
}
state::Player& player(state::GameState& w, int32_t id) {
  for (auto& p : w.players) {
    if (p.id() == id) return p;
  }
  throw std::logic_error("no player");
}

}  // namespace

TEST(Changes, EqualWorldsGiveNoRows) {
  const View v = compare(world(), world());
  EXPECT_EQ(v.columns, (std::vector<std::string>{"Was", "Vorher", "Nachher", "Differenz"}));
  EXPECT_TRUE(v.rows.empty());
  EXPECT_EQ(v.texts, (std::vector<std::string>{"Veränderungen seit Runde 5"}));
}

// Each case changes one group of things in the after world and lists every row the comparison
// must show, and nothing else.
TEST(Changes, EachDifferenceAndNoOther) {
  const auto green = std::optional(views::kGreen);
  const auto red = std::optional(views::kRed);
  struct Case {
    const char* name;
    std::function<void(state::GameState&)> change;
    std::vector<Shown> rows;
  };
  const std::vector<Case> cases = {
      {"the player's cash",
       [](state::GameState& w) { player(w, 4).cash() = 2500; },
       {kAnnaHeading, row("Kasse", "2'000", "2'500", "+500", green), row("Bilanzsumme", "2'970", "3'470", "+500", green),
        row("Gewinn", "870", "1'370", "+500", green)}},
      {"the company's money and a loss",
       [](state::GameState& w) {
         auto& c = company(w, 3);
         c.cash() = 7000;
         c.equity() = 19500;
         c.profit() = -500;
       },
       // The loss stands on the asset side, as in the balance sheet: 17'290 − 1'000 + 500.
       {kHolzHeading, row("Kasse", "8'000", "7'000", "-1'000", red), row("Eigenkapital", "20'000", "19'500", "-500", red),
        row("Bilanzsumme", "17'290", "16'790", "-500", red),
        row("Verlust der Runde", "500", "-500", "-1'000", red)}},
      {"shares and fund units that came, grew and went",
       [](state::GameState& w) {
         auto& anna = player(w, 4);
         anna.shareHoldings[0].values[2] = 80;
         anna.shareHoldings.push_back({"Fremd-Aktie", {7, 1, 5}});
         anna.fundHoldings.clear();
       },
       // Aktiva: + 30 × 12 + 5 × 9 − 10 × 7 = +335.
       {kAnnaHeading, row("Bilanzsumme", "2'970", "3'305", "+335", green), row("Gewinn", "870", "1'205", "+335", green),
        row("Aktien Fremd", "0", "5", "+5", green), row("Aktien Holzwerk", "50", "80", "+30", green),
        row("Fonds Mischfonds", "10", "0", "-10", red)}},
      {"savings and loans opened and closed",
       [](state::GameState& w) {
         w.savingsAccounts.clear();
         auto& s = w.savingsAccounts.emplace_back();
         s.id() = 72;
         s.ownerId() = 4;
         s.bankId() = 2;
         s.balance() = 1300;
         w.loans.front().id() = 62;
         w.loans.front().name = "Umschuldung";
         w.loans.front().amount() = 3000;
       },
       // Aktiva +1'000, passiva +1'000: the "Gewinn" stays.
       {kAnnaHeading, row("Bilanzsumme", "2'970", "3'970", "+1'000", green),
        row("Sparkonto bei Waldbank", "300", "", "aufgelöst", red),
        row("Sparkonto bei Waldbank", "", "1'300", "eröffnet", green), row("Kredit 'Baukredit'", "2'000", "", "getilgt", green),
        row("Kredit 'Umschuldung'", "", "3'000", "aufgenommen", red)}},
      {"machines, forests and logging rights that came and went",
       [](state::GameState& w) {
         w.machines.front().id() = 12;
         w.machines.front().kind() = 1;
         w.machines.front().inputGoods() = 1 << 4;   // firewood (slot 3)
         w.machines.front().outputGoods() = 1 << 6;  // charcoal (slot 5)
         w.forests[6] = w.forests[5];
         w.forests[5] = {};
         w.loggingRights.front().id() = 22;
         w.loggingRights.front().forestNumber() = 6;
       },
       // Equal values: the balance total stays.
       {kHolzHeading, row("Maschine 11: Säge", "3'000", "", "weg", red), row("Maschine 12: Meiler", "", "3'000", "neu", green),
        row("Wald 5", "4'000", "", "weg", red), row("Wald 6", "", "4'000", "neu", green),
        row("Abholzungsrechte für Wald 5 (30 Stämme)", "200", "", "weg", red),
        row("Abholzungsrechte für Wald 6 (30 Stämme)", "", "200", "neu", green)}},
      {"workers hired and gone, and a wage",
       [](state::GameState& w) {
         w.workers[1].wage() = 1600;                   // Jonas
         w.employments[1].workerNumber() = 3;          // Holzwerk took Mara instead of Paul
         w.employments[2].employerId() = 9;            // and Fremd lost her
         w.workers[4].wage() = 9999;                   // Otto, Fremd's: no row
       },
       {kHolzHeading, row("Arbeiter 'Paul'", "1'300", "", "ausgeschieden"), row("Arbeiter 'Mara'", "", "1'400", "eingestellt"),
        row("Lohn 'Jonas'", "1'500", "1'600", "+100", red)}},
      {"goods in stock and their prices",
       [](state::GameState& w) {
         company(w, 3).arrayA[2] = 150;
         w.goodsMarket.front().values[2] = 9;  // boards: in stock, and the saw makes them
         w.goodsMarket.front().values[1] = 4;  // raw wood: the saw takes it
         w.goodsMarket.front().values[8] = 99;  // paper and trees: nobody of Anna's has, takes or
         w.goodsMarket.front().values[0] = 99;  // makes them
       },
       // Goods: 100 × 6 → 150 × 9, +750.
       {kHolzHeading, row("Bilanzsumme", "17'290", "18'040", "+750", green), row("Lager Bretter", "100", "150", "+50", green),
        row("Preis Rohholz", "5", "4", "-1 (-20.00 %)", red), row("Preis Bretter", "6", "9", "+3 (+50.00 %)", green)}},
      {"share and fund prices of what is held or traded",
       [](state::GameState& w) {
         w.stocks[0].price() = 15;      // Holzwerk-Aktie, Anna's
         w.stocks[1].price() = 8;       // Fremd-Aktie, Holzwerk's
         w.funds[0].unitPrice() = 8;    // Anna's fund
         player(w, 5).shareHoldings.push_back({"Dritt-Aktie", {0, 0, 1}});
       },
       {kAnnaHeading, row("Bilanzsumme", "2'970", "3'130", "+160", green), row("Gewinn", "870", "1'030", "+160", green),
        row("Kurs Holzwerk-Aktie", "12", "15", "+3 (+25.00 %)", green),
        row("Kurs Fonds Mischfonds", "7", "8", "+1 (+14.28 %)", green), kHolzHeading,
        row("Bilanzsumme", "17'290", "17'280", "-10", red), row("Kurs Fremd-Aktie", "9", "8", "-1 (-11.11 %)", red)}},
      {"a traded stock the actor does not hold",
       [](state::GameState& w) {
         company(w, 3).shareHoldings.clear();
         w.stocks[1].price() = 10;
       },
       {kHolzHeading, row("Bilanzsumme", "17'290", "17'200", "-90", red), row("Aktien Fremd", "10", "0", "-10", red),
        row("Kurs Fremd-Aktie", "9", "10", "+1 (+11.11 %)", green)}},
      {"the bank's equity",
       [](state::GameState& w) { w.banks.front().equity() = 90000; },
       {heading("Bank 'Waldbank'"), row("Eigenkapital", "100'000", "90'000", "-10'000", red)}},
      {"control of a company and a bank",
       [](state::GameState& w) {
         company(w, 7).controllerId() = 4;
         w.banks.front().controllerId() = 5;
       },
       {heading("Firma 'Fremd'"), row("Firma", "", "Fremd", "neu"), heading("Bank 'Waldbank'"),
        row("Bank", "Waldbank", "", "abgegeben")}},
      {"what only others have",
       [](state::GameState& w) {
         player(w, 5).cash() = 1;
         company(w, 7).cash() = 1;
         w.machines[1].value() = 1;
         w.machines.push_back(w.machines[1]);
         w.machines.back().id() = 92;
         w.forests[9].value() = 5;
         w.forests[10].ownerId() = 5;
       },
       {}},
  };
  // Built in memory, and loaded from files as the window has them.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state::GameState after = world();
    c.change(after);
    EXPECT_EQ(shown(compare(world(), after)), c.rows);
    EXPECT_EQ(shown(compare(loaded(world()), loaded(after))), c.rows) << "loaded";
  }
}

// The loader's owner columns stand for the lists only while they are as long: records added to a
// loaded world (as a test or a tool may) are found all the same.
TEST(Changes, OwnerColumnsThatNoLongerFitTheirListsAreNotRead) {
  const state::GameState before = loaded(world());
  state::GameState after = loaded(world());
  after.machines.push_back(after.machines.front());
  after.machines.back().id() = 13;
  auto& t = after.trades.emplace_back();  // Holzwerk bought units of Anna's fund
  t.partyAId() = 3;
  t.partyAKind() = 1;
  t.itemKind() = static_cast<int32_t>(state::ItemKind::FundUnits);
  t.itemId() = 8;
  after.funds[0].unitPrice() = 9;
  const std::vector<Shown> rows = shown(compare(before, after));
  EXPECT_NE(std::find(rows.begin(), rows.end(), row("Maschine 13: Säge", "", "3'000", "neu", views::kGreen)), rows.end());
  // Anna holds the fund, and Holzwerk now trades it.
  EXPECT_EQ(std::count(rows.begin(), rows.end(), row("Kurs Fonds Mischfonds", "7", "9", "+2 (+28.57 %)", views::kGreen)), 2);
}

TEST(Changes, NoticesLawsAndInitiatives) {
  state::GameState after = world();
  auto& kept = after.notices.front();
  auto added = kept;
  added.text = "Runde 5 wurde ausgewertet.";
  after.notices.insert(after.notices.begin(), added);
  auto twice = kept;  // a second notice equal to the kept one is new as well
  after.notices.push_back(twice);
  after.laws.setting(23) = 1800;  // the initiative passed
  after.laws.setting(17) = 2000;
  after.lawInitiatives.front().id() = 2;
  after.lawInitiatives.front().title = "Leitzins senken";
  after.lawInitiatives.front().values = {2, 18, 30, 0, 0, 0, 0, 0};
  const state::GameState before = world();

  auto sentence = [](const state::GameState& w, int law) {
    return state::lawText(w.laws, law, w.laws.setting(law), w.laws.entries[static_cast<size_t>(law)][1]);
  };
  EXPECT_EQ(shown(compare(before, after)),
            (std::vector<Shown>{
                kAnnaHeading, row("Meldung", "", "Runde 5 wurde ausgewertet.", "neu"),
                row("Meldung", "", "Runde 4 wurde ausgewertet.", "neu"),
                row("Gesetz '" + std::string(state::lawTitle(17)) + "'", sentence(before, 17), sentence(after, 17), "geändert"),
                row("Gesetz '" + std::string(state::lawTitle(23)) + "'", sentence(before, 23), sentence(after, 23), "geändert"),
                row("Initiative 'Mindestlohn anheben'", state::lawProposalText(before.laws, 23, 1800, 0), "", "angenommen"),
                row("Initiative 'Leitzins senken'", "", state::lawProposalText(after.laws, 18, 30, 0), "neu")}));

  // Not passed: the law kept its setting.
  after.laws.setting(23) = before.laws.setting(23);
  const View v = compare(before, after);
  const auto it = std::find_if(v.rows.begin(), v.rows.end(), [](const views::Row& r) { return r.cells[0] == "Initiative 'Mindestlohn anheben'"; });
  ASSERT_NE(it, v.rows.end());
  EXPECT_EQ(it->cells[3], "abgelehnt");
}

TEST(Changes, ARoundShowsTheCompanysProfitEvenWhenItRepeats) {
  state::GameState after = world();
  after.round = 6;
  EXPECT_EQ(shown(compare(world(), after)),
            (std::vector<Shown>{kHolzHeading, row("Gewinn der Runde", "500", "500", "0", views::kGreen)}));
}

// The figures are the balance sheets' own: the Nachher cell of "Bilanzsumme" equals the total the
// private and the company balance sheet show.
TEST(Changes, BalanceTotalsAreTheBalanceSheets) {
  state::GameState after = world();
  player(after, 4).cash() = 12345;
  auto& c = company(after, 3);
  c.cash() = 999;
  c.profit() = -77;
  after.savingsAccounts.front().ownerId() = 3;
  after.savingsAccounts.front().ownerKind() = 1;
  after.debtCollections.emplace_back().debtorId() = 4;
  after.debtCollections.back().debt() = 250;
  // Stock records that repeat an id: a holding counts the prices of every record whose id's first
  // record carries its name, whatever the later records are called.
  auto addStock = [&](int32_t id, const char* name, int32_t price) {
    state::Stock& s = after.stocks.emplace_back(after.stocks.front());
    s.id() = id;
    s.name = name;
    s.price() = price;
  };
  addStock(after.stocks[0].id(), "Zweitname", 40);  // counts for Anna's Holzwerk-Aktie
  addStock(777, "Niemand", 5);
  addStock(777, "Holzwerk-Aktie", 3000);  // counts for "Niemand", which nobody holds
  addStock(after.stocks[1].id(), "Fremd-Aktie", 2);  // counts for Holzwerk's Fremd-Aktie
  const View v = compare(world(), after);

  Viewer viewer(after);
  const auto totalOf = [](const View& balance, size_t cell) { return std::string(balance.rows.back().cells[cell]); };
  std::vector<std::string> totals;
  for (const auto& r : v.rows) {
    if (r.cells[0] == "Bilanzsumme") totals.push_back(std::string(r.cells[2]));
  }
  EXPECT_EQ(totals, (std::vector<std::string>{totalOf(views::privateBalance(viewer.ctx).aktiva, 1),
                                              totalOf(views::companyBalance(viewer.ctx, 3), 1)}));
}

TEST(Changes, WithoutThePlayerInAWorld) {
  // The player is in neither world: nothing to say. In the after world only: nothing to compare
  // with but the companies it now acts for.
  EXPECT_TRUE(views::changesView(world(), world(), "Niemand").rows.empty());
  state::GameState before = world();
  before.players.erase(before.players.begin());
  const View v = compare(before, world());
  EXPECT_EQ(shown(v), (std::vector<Shown>{kHolzHeading, row("Firma", "", "Holzwerk", "neu"), heading("Bank 'Waldbank'"),
                                           row("Bank", "", "Waldbank", "neu")}));
}

#ifdef OVRELCTL_PROGRAM
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "support/temp_dir.hpp"

namespace {

// Runs ovrelctl with the arguments; its standard output and exit code.
std::pair<std::string, int> ovrelctl(const std::string& arguments) {
  std::string out;
  FILE* pipe = ::popen((std::string("'") + OVRELCTL_PROGRAM + "' " + arguments + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return {"", -1};
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int status = ::pclose(pipe);
  return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

}  // namespace

// `ovrelctl changes` prints the rows the view builds from the same two files.
TEST(Changes, OvrelctlPrintsTheViewsRows) {
  test::TempDir dir;
  state::GameState after = world();
  after.round = 6;
  player(after, 4).cash() = 2500;
  after.machines.front().id() = 12;
  after.stocks[0].price() = 15;
  const auto oldFile = dir.path() / "5.ovrgam";
  const auto newFile = dir.path() / "6.ovrgam";
  test::writeFile(oldFile, devkit::writeState(world()));
  test::writeFile(newFile, devkit::writeState(after));
  const View expected = compare(world(), after);
  ASSERT_GT(expected.rows.size(), 5u);

  const std::string files = "'" + oldFile.string() + "' '" + newFile.string() + "'";
  const auto [json, code] = ovrelctl("changes " + files + " --player Anna --json");
  ASSERT_EQ(code, 0);
  const auto printed = nlohmann::json::parse(json);
  ASSERT_EQ(printed["rows"].size(), expected.rows.size());
  for (size_t i = 0; i < expected.rows.size(); ++i) {
    const auto& r = expected.rows[i];
    EXPECT_EQ(printed["rows"][i]["cells"], r.cells.toVector()) << i;
    EXPECT_EQ(printed["rows"][i]["emphasis"], r.emphasis) << i;
    EXPECT_EQ(printed["rows"][i]["colour"].is_null(), !r.colour.has_value()) << i;
  }
  EXPECT_EQ(printed["texts"], expected.texts);

  const auto [csv, csvCode] = ovrelctl("changes " + files + " --player Anna --csv");
  EXPECT_EQ(csvCode, 0);
  EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBFWas;Vorher;Nachher;Differenz\r\n")) << csv;

  // Only states of the named player are compared.
  EXPECT_EQ(ovrelctl("changes " + files + " --player Bert").second, 1);
  EXPECT_EQ(ovrelctl("changes '" + oldFile.string() + "' --player Anna").second, 2);
}
#endif
