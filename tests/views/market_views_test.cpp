/*
 * Checks the market and production views: item-kind filter, machine and computer market, a
 * company's machine list, goods and share trade lists, research, past trades, notices and the
 * goods balance of production. Tests build state with the devkit writer and wrap it in World,
 * whose context starts with Anna as viewing player, no selected company and no turn. Pending
 * orders are given as a turn of raw command lines from turnOf; pointing ctx.turn at it makes the
 * views apply those commands over the stored records without changing them. Results are compared
 * by row ids, cells and icon names.
 */
#include "views/market_views.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devkit/state_writer.hpp"
#include "turn/command.hpp"
#include "view_test_support.hpp"

using namespace ovrel;
using namespace ovrel::views;
using Cells = std::vector<std::string>;

namespace {

// Row ids in row order, so tests can check which records a view picked and in what order.
std::vector<int64_t> ids(const View& v) {
  std::vector<int64_t> out;
  for (const auto& r : v.rows) out.push_back(r.id);
  return out;
}

std::vector<Cells> cells(const View& v) {
  std::vector<Cells> out;
  for (const auto& r : v.rows) out.push_back(r.cells);
  return out;
}

// Every line is filed with the same values 3, 1, 0; the research test shows the view takes the
// company from the line text, since a line for company 6 counts and one for company 3 does not.
turn::Turn turnOf(const std::vector<std::string>& lines) {
  turn::Turn t;
  for (const auto& line : lines) t.commands.push_back({line, 3, 1, 0});
  return t;
}

// Anna (4) controls Holzwerk (3), Bert (5) controls Sägerei (6); company 4 shares Anna's id.
struct World {
  // s is declared first because members initialise in declaration order: index is built from s and
  // ctx from index, so s must already hold the moved-in state.
  state::GameState s;
  turn::StateIndex index{s};
  ViewContext ctx{index};

  // Anna, the first player added in base, becomes the viewing player.
  explicit World(state::GameState world) : s(std::move(world)) { ctx.player = &s.players[0]; }

  static devkit::WorldBuilder base() {
    devkit::WorldBuilder b;
    b.addPlayer("Anna", 4);
    b.addPlayer("Bert", 5);
    b.addCompany("Holzwerk", 3, {4, 0});
    b.addCompany("Sägerei", 6, {5, 0});
    // Vierer makes {4, 1} a real company distinct from player {4, 0}, so tests can show that the
    // owner kind, not the id alone, picks the holder.
    b.addCompany("Vierer", 4, {5, 0});
    return b;
  }
};

// Builds a market offer by hand and appends it; seller id and kind are stored separately, so an
// offer can name any owner, existing or not.
void offer(state::GameState& s, int32_t id, state::ItemKind kind, int32_t itemId, state::OwnerRef seller,
           int32_t price) {
  state::MarketOffer o;
  o.id() = id;
  o.itemKind() = static_cast<int32_t>(kind);
  o.itemId() = itemId;
  o.sellerId() = seller.id;
  o.sellerKind() = seller.kind;
  o.price() = price;
  s.marketOffers.push_back(o);
}

TEST(ItemKindFilter, CompaniesGetEveryKindOthersSharesAndFunds) {
  World w(World::base().take());
  // Viewer kinds 0, 2 and 3 get only the all row plus shares and funds; kind 1 gets item kinds 1
  // to 6.
  for (const int32_t kind : {0, 2, 3}) {
    const View v = itemKindFilter(w.ctx, kind);
    EXPECT_EQ(ids(v), (std::vector<int64_t>{-1, 1, 2})) << kind;
    EXPECT_EQ(cells(v), (std::vector<Cells>{{"- alle -"}, {"Aktien"}, {"Fonds"}})) << kind;
  }
  const View company = itemKindFilter(w.ctx, 1);
  EXPECT_EQ(ids(company), (std::vector<int64_t>{-1, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(company.rows[6].cells, Cells{"Abholzungsrechte"});
  // The all row has id −1 and no icon; the other rows use itemkind-<id>.
  EXPECT_EQ(company.rows[0].icon, "");
  EXPECT_EQ(company.rows[3].icon, "itemkind-3");

  for (size_t i = 0; i < company.rows.size(); ++i) {
    // Each caption maps back to its own row id, including −1 for the all row.
    EXPECT_EQ(itemKindFromCaption(company.rows[i].cells[0]), company.rows[i].id);
  }
  // Only whole captions match: "Fond" is a prefix of "Fonds" yet gives nullopt.
  EXPECT_EQ(itemKindFromCaption("Fond"), std::nullopt);
}

TEST(MachineMarket, KindsOwnOffersAndPendingBids) {
  auto b = World::base();
  b.addMachine(17, {3, 1}, 0).age() = 4;
  b.addMachine(18, {6, 1}, 99).age() = 2;  // kind outside the table
  auto& s = b.world();
  offer(s, 900, state::ItemKind::Machine, 17, {3, 1}, 25000);
  offer(s, 901, state::ItemKind::Computer, 21, {6, 1}, 800);
  offer(s, 902, state::ItemKind::Machine, 999, {5, 0}, 10);  // the machine does not exist
  // A forest offer on machine 17's id must not appear among machines: the market filters by item
  // kind, not by item id.
  offer(s, 903, state::ItemKind::Forest, 17, {3, 1}, 10);
  offer(s, 904, state::ItemKind::Machine, 18, {3, 0}, 10);  // player 3, not company 3
  World w(b.take());

  const View machines = machineMarket(w.ctx, MarketChoice::Machines, false);
  EXPECT_EQ(machines.columns, (Cells{"Art", "Alter", "Preis", "Besitzer", "Status"}));
  // Offer 902 keeps a row with empty kind and age because its machine is missing; 904's machine
  // has kind 99, so kind and icon are empty while the age 2 still shows, and its seller, player 3,
  // prints as an empty name.
  EXPECT_EQ(cells(machines), (std::vector<Cells>{{"Säge", "4", "25'000", "Firma 'Holzwerk' ", ""},
                                                 {"", "", "10", "Spieler 'Bert' ", ""},
                                                 {"", "2", "10", "Spieler '' ", ""}}));
  EXPECT_EQ(ids(machines), (std::vector<int64_t>{900, 902, 904}));
  EXPECT_EQ(machines.rows[0].icon, "machine-0");
  EXPECT_EQ(machines.rows[2].icon, "");

  const View computers = machineMarket(w.ctx, MarketChoice::Computers, false);
  // Computer offers print the kind and the machine-8 icon without any machine record; item 21
  // exists nowhere, so the age stays empty.
  EXPECT_EQ(cells(computers), (std::vector<Cells>{{"Computer", "", "800", "Firma 'Sägerei' ", ""}}));
  EXPECT_EQ(computers.rows[0].icon, "machine-8");

  // Own offers: those of the selected company only, none without a selection.
  EXPECT_TRUE(machineMarket(w.ctx, MarketChoice::Machines, true).rows.empty());
  // selectedCompany 0 counts as no selection; it is set back to 0 below so that every offer is
  // listed again.
  w.ctx.selectedCompany = 3;
  EXPECT_EQ(ids(machineMarket(w.ctx, MarketChoice::Machines, true)), (std::vector<int64_t>{900}));
  EXPECT_TRUE(machineMarket(w.ctx, MarketChoice::Computers, true).rows.empty());

  // Bids of the turn: the last bid for an offer shows.
  const turn::Turn t = turnOf({"Ha;MK;3;1;900;26000; 0; 0", "Ha;MK;3;1;900;27000; 0; 0",
                               "Ha;MK;3;1;999;5; 0; 0", "Ha;CK;6;1;901;900;0;0", "Ha;MV;3;1;17;1;0;0"});
  // The bid for offer 999 matches no row and the MV line is not a bid; the CK line shows on offer
  // 901 although it names Sägerei, the seller.
  w.ctx.turn = &t;
  w.ctx.selectedCompany = 0;
  // Of the two bids on 900 the later 27'000 is shown; offer 902 has none, so its status cell stays
  // empty.
  EXPECT_EQ(machineMarket(w.ctx, MarketChoice::Machines, false).rows[0].cells[4], "Gebot: 27'000");
  EXPECT_EQ(machineMarket(w.ctx, MarketChoice::Machines, false).rows[1].cells[4], "");
  EXPECT_EQ(machineMarket(w.ctx, MarketChoice::Computers, false).rows[0].cells[4], "Gebot: 900");

  EXPECT_EQ(marketChoiceFromCaption("Computer"), MarketChoice::Computers);
  EXPECT_EQ(marketChoiceFromCaption("Maschinen"), MarketChoice::Machines);
  // Own offers are a flag of machineMarket, not a choice, so that caption maps to nothing.
  EXPECT_EQ(marketChoiceFromCaption("Eigene Angebote"), std::nullopt);
}

// Holzwerk's machines: a saw with Emil, a charcoal kiln with Frida and Gustav, a still without
// crew, and a machine of an unknown kind; Sägerei's machine 30 has Hanna.
state::GameState machineWorld() {
  // Workers get ids 1 to 7 in this order, which the Pr;A lines below rely on: 1 is Emil, 4 Hanna,
  // 5 Ida.
  auto b = World::base();
  for (const char* name : {"Emil", "Frida", "Gustav", "Hanna", "Ida", "Jan", "Karl"}) b.addWorker(name);
  auto& saw = b.addMachine(17, {3, 1}, 0);
  saw.inputGoods() = 1;
  saw.outputGoods() = 4;
  saw.workers(0) = 1;
  saw.productionQuantity() = 500;
  saw.loggingSettings(1) = 200;
  saw.productionCost() = 1500;
  saw.price() = 100;
  auto& kiln = b.addMachine(18, {3, 1}, 1);
  kiln.inputGoods() = 16;
  kiln.outputGoods() = 64;
  kiln.workers(0) = 2;
  kiln.workers(1) = 3;
  kiln.condition() = 60;
  kiln.price() = 100;
  kiln.productionQuantity() = 1200;
  auto& still = b.addMachine(19, {3, 1}, 2);
  still.condition() = 90;
  still.price() = 100;
  b.addMachine(20, {3, 1}, 42).workers(2) = 99;  // no such worker
  // Hanna (id 4) starts on Sägerei's machine 30; a later command moves her onto the saw.
  b.addMachine(30, {6, 1}, 0).workers(0) = 4;
  b.addMachine(31, {3, 0}, 0);  // player 3's, not the company's
  return b.take();
}

TEST(MachineList, RecordsAsTheyAre) {
  World w(machineWorld());
  // Only company 3's machines, in record order: 30 is Sägerei's and 31 player 3's, which leaves
  // four rows.
  const View v = machineList(w.ctx, 3);
  EXPECT_EQ(v.columns, (Cells{"ID", "Art", "ProdKosten", "Arbeiter", "Anz", "Input", "Output", "Status"}));
  // Each of the three worker slots prints a name, " - " when empty, or nothing when the id matches
  // no worker, each followed by a slash. Anz joins amount and production quantity. Status adds the
  // condition percentage below 100 and leaves it out at 100, as for the saw and machine 20.
  EXPECT_EQ(cells(v), (std::vector<Cells>{
                          // The saw's record keeps 2 trees as 200: the list shows the trees.
                          {"17", "Säge", "1'500", "Emil/ - / - /", "2/500", "in Wald fällen", "Rohholz",
                           "kein Wald zum abholzen ausgewählt"},
                          {"18", "Meiler", "0", "Frida/Gustav/ - /", "0/1'200", "Brennholz", "Holzkohle",
                           "Maschinenschaden (60%)"},
                          {"19", "Destillierer", "0", " - / - / - /", "0/0", "(nichts)", "(nichts)",
                           "Produktionsbereit (90%)"},
                          {"20", "", "0", " - / - //", "0/0", "(nichts)", "(nichts)", "Produktionsbereit"},
                      }));
  EXPECT_EQ(v.rows[0].icon, "machine-0");
  EXPECT_EQ(v.rows[3].icon, "");
  // A company without machines (99) gives no rows.
  EXPECT_TRUE(machineList(w.ctx, 99).rows.empty());
}

TEST(MachineList, StatusByCondition) {
  World w(machineWorld());
  struct Case {
    int32_t condition;
    int32_t forest;
    std::string status;
  };
  const std::vector<Case> cases = {
      {70, -1, "Maschinenschaden (70%)"}, {71, -1, "kein Wald zum abholzen ausgewählt (71%)"},
      {100, 12, "holzt in Wald 12"},      {100, -7, "kein Wald zum abholzen ausgewählt"},
      {120, 0, "holzt in Wald 0"},        {-5, 3, "Maschinenschaden (-5%)"},
  };
  for (const auto& c : cases) {
    // Only the saw's status is checked, since it depends on the logging forest. A condition of 70
    // or less reports damage whatever the forest; above that, a forest of 0 or more means logging
    // and a negative one means none chosen. In these cases the percentage appears only below 100.
    // The view reads w.s at each call, so no rebuild is needed between cases.
    w.s.machines[0].condition() = c.condition;
    w.s.machines[0].loggingForest() = c.forest;
    EXPECT_EQ(machineList(w.ctx, 3).rows[0].cells[7], c.status) << c.condition;
  }
}

TEST(MachineList, PendingCommandsShowTheMachinesAfterTheTurn) {
  World w(machineWorld());
  const turn::Turn t = turnOf({
      "Pr;ME;19;5;8",      // still: Brennholz -> Alkohol
      "Pr;ME;18;5;7;900",  // kiln: with a new maximum
      "Pr;A;1;-1",         // Emil leaves the saw
      "Pr;A;4;17",         // Hanna comes from Sägerei's machine to the saw
      "Pr;A;5;18",         // Ida first to the kiln ...
      "Pr;A;2;19",         // Frida moves from the kiln to the still
      "Pr;A;6;19",
      "Pr;A;7;19",
      "Pr;A;5;19",         // ... then to the still: the still is full, Ida is not shown
      "Pr;MD;17;12;5;30",  // the saw logs in forest 12, 30 trees
      "Pr;Pr;4;19",
      "Pr;Mr;19;525",  // 525 / 105 = 5 points
      "Pr;Pr;4;18",
      "Pr;Mr;18;99999",  // more than the 40 points of impairment
      "Pr;Mr;17;100",    // a repair without production shows no mark
      "Pr;Pr;4;20",
  });
  // The commands apply in order on top of the stored machines, which stay unchanged, as the second
  // turn below shows.
  w.ctx.turn = &t;
  // Hanna takes the saw slot Emil freed. Ida first fills the kiln's free third slot, then leaves
  // it for the still, where Frida, Jan and Karl already hold all three slots, so she appears
  // nowhere and the kiln keeps only Gustav. The kind gets " (P)" for a production order and
  // "/R:n%" inside it for a repair: the still's cost per point is its price 100 × 1.05 = 105, and
  // the kiln's repair is capped at its impairment. The status still uses the stored condition, 60%
  // and 90%.
  EXPECT_EQ(cells(machineList(w.ctx, 3)),
            (std::vector<Cells>{
                // 30 trees as typed, not the record's 3'000.
                {"17", "Säge", "1'500", "Hanna/ - / - /", "30/500", "in Wald fällen", "Rohholz",
                 "holzt in Wald 12"},
                {"18", "Meiler (P/R:40%)", "0", " - /Gustav/ - /", "0/900", "Brennholz", "Holzkohle",
                 "Maschinenschaden (60%)"},
                {"19", "Destillierer (P/R:5%)", "0", "Frida/Jan/Karl/", "0/0", "Brennholz", "Alkohol",
                 "Produktionsbereit (90%)"},
                {"20", " (P)", "0", " - / - //", "0/0", "(nichts)", "(nichts)", "Produktionsbereit"},
            }));

  // A set-up that makes a machine fell trees shows its logging state.
  const turn::Turn felling = turnOf({"Pr;ME;19;1;3", "Pr;Pr;4;19"});
  // This turn replaces the first: the still has no crew again, and the felling set-up gives it the
  // saw's input, output and logging status, with its 90%.
  w.ctx.turn = &felling;
  EXPECT_EQ(machineList(w.ctx, 3).rows[2].cells,
            (Cells{"19", "Destillierer (P)", "0", " - / - / - /", "0/0", "in Wald fällen", "Rohholz",
                   "kein Wald zum abholzen ausgewählt (90%)"}));
}

TEST(MachineList, RepairPercentageWithoutPrice) {
  World w(machineWorld());
  // With price 0 even a repair sum of 5 reports the kiln's whole 40-point impairment; the still,
  // at 100, has nothing to repair and shows 0%.
  w.s.machines[1].price() = 0;
  w.s.machines[2].condition() = 100;
  const turn::Turn t = turnOf({"Pr;Pr;4;18", "Pr;Mr;18;5", "Pr;Pr;4;19", "Pr;Mr;19;525"});
  w.ctx.turn = &t;
  const View v = machineList(w.ctx, 3);
  EXPECT_EQ(v.rows[1].cells[1], "Meiler (P/R:40%)");       // the whole impairment
  EXPECT_EQ(v.rows[2].cells[1], "Destillierer (P/R:0%)");  // nothing to repair
}

TEST(GoodsTradeList, StockOnlyForTheController) {
  auto b = World::base();
  auto& s = b.world();
  // Bit n stands for storage slot n − 1 and goods n + 1: bit 1 is slot 0, Bäume, and bit 3 is slot
  // 2, Bretter, shown with the goods-4 icon.
  s.valueC = (1 << 1) | (1 << 3) | 1 | (1 << 12);  // slots 0 and 2; bit 0 and bit 12 name no slot
  // Prices come from the first goods-market entry by slot; stock comes from the company's arrayA
  // by the same slot.
  s.goodsMarket.emplace_back().values[0] = 11;
  s.goodsMarket[0].values[2] = 3300;
  s.companies[0].arrayA[0] = 100;
  s.companies[0].arrayA[2] = 1234;
  World w(b.take());

  EXPECT_TRUE(goodsTradeEnabled(w.ctx, 3));
  const View v = goodsTradeList(w.ctx, 3);
  EXPECT_EQ(v.columns, (Cells{"Ware", "Preis", "Lager"}));
  EXPECT_EQ(cells(v), (std::vector<Cells>{{"Bäume", "11", "100"}, {"Bretter", "3'300", "1'234"}}));
  // Row ids are the mask bits themselves, 2 and 8.
  EXPECT_EQ(ids(v), (std::vector<int64_t>{2, 8}));
  EXPECT_EQ(v.rows[1].icon, "goods-4");

  // Not the controller, or no such company: goods and prices only, buttons disabled.
  for (const int32_t company : {6, 77}) {
    EXPECT_FALSE(goodsTradeEnabled(w.ctx, company)) << company;
    EXPECT_EQ(cells(goodsTradeList(w.ctx, company)),
              (std::vector<Cells>{{"Bäume", "11"}, {"Bretter", "3'300"}}));
  }
  // Without a viewing player nobody controls a company, so trading is off even for Holzwerk.
  w.ctx.player = nullptr;
  EXPECT_FALSE(goodsTradeEnabled(w.ctx, 3));

  // With no market entry the price cells are empty strings, while the controller still sees the
  // stock.
  w.s.goodsMarket.clear();
  w.ctx.player = &w.s.players[0];
  EXPECT_EQ(cells(goodsTradeList(w.ctx, 3)),
            (std::vector<Cells>{{"Bäume", "", "100"}, {"Bretter", "", "1'234"}}));
}

TEST(ShareTradeList, HoldingsOfTheActor) {
  auto b = World::base();
  // Stock 30 at price 120, issued by Holzwerk with 10'000 shares; Sägerei AG keeps 0 issued
  // shares.
  b.addStock("Holzwerk AG", 30, 120, {3, 1}).totalShares() = 10000;
  b.addStock("Sägerei AG", 60, 1500, {6, 1});
  b.holdShares({4, 0}, "Holzwerk AG", {3, 1}, 2500);
  b.holdShares({6, 1}, "Sägerei AG", {6, 1}, 7);
  World w(b.take());

  // Holdings are looked up by the exact owner reference; company {4, 1} and the missing bank {99,
  // 2} still get every stock row, each showing 0.
  const View anna = shareTradeList(w.ctx, {4, 0});
  EXPECT_EQ(anna.columns, (Cells{"Name", "Insg", "Kurs", "Besitz"}));
  EXPECT_EQ(cells(anna), (std::vector<Cells>{{"Holzwerk AG", "10'000", "120", "2'500"},
                                             {"Sägerei AG", "0", "1'500", "0"}}));
  // Row ids are the stock ids.
  EXPECT_EQ(ids(anna), (std::vector<int64_t>{30, 60}));
  EXPECT_EQ(shareTradeList(w.ctx, {6, 1}).rows[1].cells[3], "7");
  EXPECT_EQ(shareTradeList(w.ctx, {4, 1}).rows[0].cells[3], "0");   // company 4 holds nothing
  EXPECT_EQ(shareTradeList(w.ctx, {99, 2}).rows[0].cells[3], "0");  // no such bank
}

TEST(ResearchList, UnresearchedKindsAreOneRowEach) {
  auto b = World::base();
  // Kind 4's investment while unresearched fills the third cell; with no turn there is no fourth
  // cell.
  b.world().companies[0].arrayC[4] = 1500;
  World w(b.take());
  const View v = researchList(w.ctx, 3);
  EXPECT_EQ(v.columns, (Cells{"Bereich", "Niveau", "Investiert", "Aktuell"}));
  ASSERT_EQ(v.rows.size(), 9u);
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(v.rows[i].cells[1], "Nicht erforscht");
    // Row id is kind × 65536 plus the area, so the kind rows here are plain multiples of 65536.
    EXPECT_EQ(v.rows[i].id, static_cast<int64_t>(i) * 65536);
    EXPECT_EQ(v.rows[i].icon, "machine-" + std::to_string(i));
  }
  EXPECT_EQ(v.rows[4].cells, (Cells{"Papiermühle", "Nicht erforscht", "1'500"}));
  EXPECT_TRUE(researchList(w.ctx, 77).rows.empty());
}

TEST(ResearchList, ResearchedKindsAndPlannedInvestments) {
  auto b = World::base();
  // arrayB holds the research level, arrayD and arrayE the levels shown for Effizienz and
  // Rationalisierung, and arrayC the investments at index area × 9 + kind: 10, 19 and 28 are areas
  // 1 to 3 of kind 1.
  auto& c = b.world().companies[1];  // Sägerei (6)
  c.arrayB[1] = 2;
  c.arrayD[1] = 3;
  c.arrayE[1] = 1;
  c.arrayC[1] = 100;
  c.arrayC[10] = 200;
  c.arrayC[19] = 300;
  c.arrayC[28] = 400000;
  World w(b.take());
  // Lines read company, kind, area and amount: the two kind 1, area 2 lines add up to 1'000, and
  // the kind 0, area 0 line gives Säge its planned 70.
  const turn::Turn t = turnOf({
      "Fo;I;6;1;2;900", "Fo;I;6;1;2;100",  // two investments in one area add up
      "Fo;I;3;1;3;500",                    // another company's
      "Fo;I;6;0;1;50",                     // an area of an unresearched kind: no row
      "Fo;I;6;0;0;70", "Fo;I;6;9;0;70", "Fo;I;6;1;4;70", "Fo;I;6;-1;0;70",  // outside the table
  });
  w.ctx.turn = &t;
  const View v = researchList(w.ctx, 6);
  // Kind 0 gives one row, kind 1 a heading plus three areas, and kinds 2 to 8 one row each: 1 + 4
  // + 7 = 12.
  ASSERT_EQ(v.rows.size(), 12u);
  EXPECT_EQ(cells(v)[0], (Cells{"Säge", "Nicht erforscht", "0", "70"}));
  EXPECT_TRUE(v.rows[0].emphasis);
  const auto rows = cells(v);
  const auto rowIds = ids(v);
  EXPECT_EQ(std::vector<Cells>(rows.begin() + 1, rows.begin() + 5),
            (std::vector<Cells>{{"Meiler", "erforscht auf: 2"},
                                {"   Effizienz", "3", "200"},
                                {"   Rationalisierung", "1", "300", "1'000"},
                                {"   Automatisierung", "0", "400'000"}}));
  EXPECT_EQ(std::vector<int64_t>(rowIds.begin() + 1, rowIds.begin() + 5),
            (std::vector<int64_t>{65536, 65537, 65538, 65539}));
  // Emphasis marks the two rows with a planned investment, Säge and Rationalisierung.
  for (size_t i = 0; i < v.rows.size(); ++i) EXPECT_EQ(v.rows[i].emphasis, i == 0 || i == 3) << i;
  EXPECT_EQ(v.rows[1].icon, "machine-1");
  // Area rows carry no icon.
  EXPECT_EQ(v.rows[2].icon, "");
}

TEST(TradesList, TradesOfTheParticipantByItemKind) {
  auto b = World::base();
  b.addStock("Holzwerk AG", 30, 120, {3, 1});
  b.addMachine(17, {3, 1}, 0);
  auto& s = b.world();
  // The view prints the stored total, which this helper fills as quantity × price, e.g. 1000 × 120
  // = 120'000.
  const auto trade = [&s](state::OwnerRef a, state::OwnerRef bParty, state::ItemKind kind, int32_t item,
                          int32_t quantity, int32_t price) {
    state::TradeRecord t;
    t.partyAId() = a.id;
    t.partyAKind() = a.kind;
    t.partyBId() = bParty.id;
    t.partyBKind() = bParty.kind;
    t.itemKind() = static_cast<int32_t>(kind);
    t.itemId() = item;
    t.quantity() = quantity;
    t.price() = price;
    t.total() = quantity * price;
    s.trades.push_back(t);
  };
  trade({4, 0}, {5, 0}, state::ItemKind::Shares, 30, 1000, 120);
  trade({3, 1}, {4, 0}, state::ItemKind::Machine, 17, 1, 25000);
  trade({4, 1}, {5, 0}, state::ItemKind::Shares, 30, 1, 1);  // company 4, not player 4
  trade({0, 0}, {0, 0}, state::ItemKind::Forest, 2, 1, 1);
  trade({5, 0}, {4, 0}, state::ItemKind::Forest, 2, 1, 900);
  World w(b.take());

  // Anna is party A in trade 0 and party B in trades 1 and 4; row ids are indexes into s.trades,
  // and the count column has no separators.
  const View all = tradesList(w.ctx, {4, 0}, kAllItemKinds);
  EXPECT_EQ(all.columns, (Cells{"Name", "Anz", "Preis", "Summe", "Zeit"}));
  EXPECT_EQ(cells(all), (std::vector<Cells>{{"Aktien Holzwerk AG", "1000", "120", "120'000"},
                                            {"Maschine 'Säge - 17'", "1", "25'000", "25'000"},
                                            {"Wald 2", "1", "900", "900"}}));
  EXPECT_EQ(ids(all), (std::vector<int64_t>{0, 1, 4}));
  // Filter 5 keeps only the forest trade and 6 matches none; company {4, 1} sees only trade 2, its
  // share trade, not player 4's.
  EXPECT_EQ(ids(tradesList(w.ctx, {4, 0}, 5)), (std::vector<int64_t>{4}));
  EXPECT_TRUE(tradesList(w.ctx, {4, 0}, 6).rows.empty());
  EXPECT_EQ(ids(tradesList(w.ctx, {4, 1}, 1)), (std::vector<int64_t>{2}));
  // No participant chosen: nothing, not the records of party (0, 0).
  EXPECT_TRUE(tradesList(w.ctx, {0, 0}, kAllItemKinds).rows.empty());
}

TEST(NoticeList, ThreeModes) {
  auto b = World::base();
  // Each notice prints its four numbers as a/b - c/d, then two spaces and its text.
  const auto notice = [&b](std::array<int32_t, 4> values, std::string text) {
    b.world().notices.push_back({values, std::move(text)});
  };
  notice({3, 1, 2, 9}, "Holzwerk selbst");
  notice({5, 0, 2, 3}, "Für Holzwerk");
  notice({5, 0, 4, 7}, "Anderes");
  notice({8, 1, 2, 0}, "Panel 2");
  World w(b.take());

  const View all = noticeList(w.ctx, NoticeMode::All, 0);
  EXPECT_EQ(all.columns, Cells{"Meldungen"});
  EXPECT_EQ(all.texts, Cells{"Zusammenfassung"});
  EXPECT_EQ(cells(all), (std::vector<Cells>{{"3/1 - 2/9:  Holzwerk selbst"},
                                            {"5/0 - 2/3:  Für Holzwerk"},
                                            {"5/0 - 4/7:  Anderes"},
                                            {"8/1 - 2/0:  Panel 2"}}));

  // Cuts off everything up to the first ":  ", leaving the notice text alone.
  const auto texts = [&w](NoticeMode mode, int32_t panel) {
    std::vector<std::string> out;
    for (const auto& r : noticeList(w.ctx, mode, panel).rows)
      out.emplace_back(r.cells[0].substr(r.cells[0].find(":  ") + 3));
    return out;
  };
  using Texts = std::vector<std::string>;
  // With no company selected, PerPanel keeps the notices whose third number is the panel, here 2.
  EXPECT_EQ(texts(NoticeMode::PerPanel, 2), (Texts{"Holzwerk selbst", "Für Holzwerk", "Panel 2"}));
  // Without a selection, PerCompany ends with a row saying no company is selected.
  EXPECT_EQ(
      cells(noticeList(w.ctx, NoticeMode::PerCompany, 0)),
      (std::vector<Cells>{
          {"5/0 - 2/3:  Für Holzwerk"}, {"5/0 - 4/7:  Anderes"}, {"(aktuell keine Firma ausgewählt)"}}));

  // Selecting company 3 narrows both modes: panel 2 keeps only Für Holzwerk, panel 4 shows
  // nothing, and PerCompany shows Holzwerk selbst and Für Holzwerk.
  w.ctx.selectedCompany = 3;
  EXPECT_EQ(texts(NoticeMode::PerPanel, 2), (Texts{"Für Holzwerk"}));
  EXPECT_EQ(texts(NoticeMode::PerPanel, 4), Texts{});
  EXPECT_EQ(texts(NoticeMode::PerCompany, 0), (Texts{"Holzwerk selbst", "Für Holzwerk"}));

  // The caption order in kNoticeModeCaptions must match the enum, because index i is cast to
  // NoticeMode.
  for (size_t i = 0; i < kNoticeModeCaptions.size(); ++i) {
    EXPECT_EQ(noticeModeFromCaption(kNoticeModeCaptions[i]), static_cast<NoticeMode>(i));
  }
  EXPECT_EQ(noticeModeFromCaption("alle"), std::nullopt);
}

}  // namespace

// Builds its own StateIndex and context rather than World, and takes the viewing player from
// index.player(4).
TEST(ProductionGoods, StockWhatProducingMachinesTakeAndWhatTheyMake) {
  devkit::WorldBuilder b(2, "Anna");
  b.addPlayer("Anna", 4);
  auto& company = b.addCompany("Holzwerk", 3, {4, 0});
  company.arrayA = {0, 500, 20, 0, 0, 0, 0, 0, 0, 0};  // slot 1 Rohholz, slot 2 Bretter
  b.world().valueC = (1 << 2) | (1 << 3);              // Rohholz and Bretter are stored
  auto& saw = b.addMachine(7, {3, 1}, 0);
  saw.inputGoods() = 1 << 2;   // Rohholz (goods 3)
  saw.outputGoods() = 1 << 3;  // Bretter (goods 4)
  saw.productionQuantity() = 120;
  // Machine 8 has a quantity but no production order, so it never enters the totals.
  b.addMachine(8, {3, 1}, 0).productionQuantity() = 999;  // idle: no production command
  const auto s = b.take();
  turn::StateIndex index(s);
  views::ViewContext ctx(index);
  ctx.player = index.player(4);

  using Cells = std::vector<std::vector<std::string>>;
  auto cellsNow = [&] { return views::testing::cellsOf(views::productionGoods(ctx, 3)); };
  // Columns are stock, amount taken by production and stock after the turn; without a turn nothing
  // moves.
  EXPECT_EQ(cellsNow(), (Cells{{"Rohholz", "500", "0", "500"}, {"Bretter", "20", "0", "20"}}));
  turn::Turn t;
  // The production order for machine 7 moves its 120: Rohholz 500 − 120 = 380 and Bretter 20 + 120
  // = 140.
  turn::AddCommand(t, 3, 1, "Pr;Pr;4;7", 0);
  ctx.turn = &t;
  EXPECT_EQ(cellsNow(), (Cells{{"Rohholz", "500", "120", "380"}, {"Bretter", "20", "0", "140"}}));
  // A set-up in the turn with its own quantity counts instead.
  turn::AddCommand(t, 3, 1, "Pr;ME;7;3;4;50", 0);
  // The set-up quantity 50 replaces 120: 500 − 50 = 450 and 20 + 50 = 70.
  EXPECT_EQ(cellsNow(), (Cells{{"Rohholz", "500", "50", "450"}, {"Bretter", "20", "0", "70"}}));
  // Someone else's company shows nothing.
  ctx.player = nullptr;
  EXPECT_TRUE(views::productionGoods(ctx, 3).rows.empty());
}
