/*
 * Tests the forest views: the texts for age classes and density, the figures of one forest,
 * logging rights counted per holder, the forest and logging-rights lists with their filters, offer
 * rows with the bid buttons, the logging dialog's reselection, and caption lookup. ForestWorld
 * builds one state and an index and context that refer to it. Tests that add market offers
 * afterwards build a new StateIndex and ViewContext, so the lists see those offers. An owner or
 * holder is an {id, kind} pair: kind 0 shows as "Spieler", 1 as "Firma" and 2 as "Bank".
 */
#include "views/forest_views.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "devkit/state_writer.hpp"

using namespace ovrel;
using namespace ovrel::views;
using state::OwnerRef;

namespace {

using Trees = std::array<int32_t, state::kAgeClassCount>;

// Trees only in one age class.
Trees inClass(size_t ageClass, int32_t count) {
  // The array is value-initialised, so every class but the one named holds 0.
  Trees t{};
  t[ageClass] = count;
  return t;
}

// Keeps the row ids in the order the view lists them, so a test checks both which rows a filter
// keeps and their order.
std::vector<int64_t> ids(const View& v) {
  std::vector<int64_t> out;
  for (const auto& r : v.rows) out.push_back(r.id);
  return out;
}

// Forest 0 public, 1 of company 1, 2 of player 4, 3 of company 4 (same id as the player, other
// kind), 4 of nobody; logging rights of player 4 and of company 4 in forest 2.
struct ForestWorld {
  // The declaration order matters: s is built first, then index from s, then ctx from index.
  // Reordering these would bind them to a state that is not yet built.
  state::GameState s;
  turn::StateIndex index{s};
  ViewContext ctx{index};

  // players[1] is Anna with id 4; players[0] is the public hand with id 1.
  ForestWorld() : s(build()) { ctx.player = &s.players[1]; }

  static state::GameState build() {
    devkit::WorldBuilder b;
    b.addPlayer("Öffentliche Hand", 1);
    b.addPlayer("Anna", 4);
    b.addCompany("Holzwerk", 1, {4, 0});
    b.addCompany("Sägerei", 4, {9, 0});
    b.setForest(0, state::kPublicHand, 100, inClass(5, 40));
    b.setForest(1, {1, 1}, 100, inClass(6, 95));
    b.setForest(2, {4, 0}, 100, inClass(0, 5));
    b.setForest(3, {4, 1}, 100, inClass(11, 70));
    b.setForest(4, {0, 0}, 100, {});
    auto& s = b.world();
    // Every right gets duration 3 and value 12500; only the id, holder, forest and trunks differ.
    const auto right = [&s](int32_t id, OwnerRef holder, int32_t forest, int32_t trunks) {
      state::LoggingRight r;
      r.id() = id;
      r.holderId() = holder.id;
      r.holderKind() = holder.kind;
      r.forestNumber() = forest;
      r.trunks() = trunks;
      r.duration() = 3;
      r.value() = 12500;
      s.loggingRights.push_back(r);
    };
    // In forest 2, player 4 holds rights 70 and 72 (30 + 5 = 35) and company 4 holds right 71
    // (50), 85 in all.
    right(70, {4, 0}, 2, 30);
    right(71, {4, 1}, 2, 50);
    right(72, {4, 0}, 2, 5);
    right(73, {1, 1}, 0, 1200);
    right(74, {4, 0}, -3, 7);    // names no forest
    right(75, {4, 0}, 4000, 7);  // beyond the table
    return b.take();
  }

  // The offer is appended to s after the index was built, so a test must index again before a view
  // sees it.
  void offer(int32_t id, state::ItemKind kind, int32_t itemId, OwnerRef seller, int32_t price) {
    state::MarketOffer o;
    o.id() = id;
    o.itemKind() = static_cast<int32_t>(kind);
    o.itemId() = itemId;
    o.sellerId() = seller.id;
    o.sellerKind() = seller.kind;
    o.price() = price;
    s.marketOffers.push_back(o);
  }
};

TEST(ForestFigures, AgeClassTextAtTheClassBounds) {
  // Each boundary is checked on both sides: 5 and 6, 30 and 31, 160 and 161. Ages below and above
  // the table fall into the first and the last text.
  const std::vector<std::pair<int64_t, std::string>> cases = {
      {-4, "Setzlinge"}, {5, "Setzlinge"},         {6, "Hecken"},         {30, "junge Bäume"},
      {31, "Bäume"},     {160, "sehr alte Bäume"}, {161, "uralte Bäume"}, {100000, "uralte Bäume"},
  };
  for (const auto& [age, text] : cases) EXPECT_EQ(ageClassTextOf(age), text) << age;
}

TEST(ForestFigures, DensityTextComparesExactly) {
  struct Case {
    int64_t trees, area;
    std::string text;
  };
  // The neighbouring pairs (999 and 1000 per 10000, 69 per 100 and 7 per 10) pin the bounds at 0.1
  // and 0.7 trees per unit. A ratio on such a bound takes the higher text. An area of zero or less
  // gives "keine Fläche" whatever the trees.
  const std::vector<Case> cases = {
      {999, 10000, "sehr licht"},
      {1000, 10000, "licht"},
      {4, 10, "normal"},
      {69, 100, "normal"},
      {7, 10, "dicht"},
      {9, 10, "sehr dicht"},
      {50, 10, "sehr dicht"},
      {0, 10, "sehr licht"},
      {5, 0, "keine Fläche"},
      {5, -3, "keine Fläche"},
      // Sums of twelve int32 classes and any int32 area must not wrap.
      {int64_t{12} * INT32_MAX, INT32_MAX, "sehr dicht"},
  };
  for (const auto& c : cases) EXPECT_EQ(densityTextOf(c.trees, c.area), c.text) << c.trees << "/" << c.area;
}

TEST(ForestFigures, AverageAgeTreesAndDensityOfOneForest) {
  devkit::WorldBuilder b;
  Trees mixed{};
  mixed[5] = 9;  // upper age 30
  mixed[6] = 1;  // upper age 40: (9 * 30 + 40) / 10 = 31
  b.setForest(0, state::kPublicHand, 25, mixed);
  // 4 trees on area 10 give 0.4, "normal", and age class 5 gives "junge Bäume".
  b.setForest(1, state::kPublicHand, 10, inClass(5, 4));
  b.setForest(2, state::kPublicHand, 10, {});
  // With area 0 there is no density, but the age text still shows.
  b.setForest(3, state::kPublicHand, 0, inClass(3, 8));
  Trees cancelling{};
  cancelling[0] = 5;
  cancelling[1] = -5;
  // The counts sum to 0, so there is no average age and nothing is divided by zero.
  b.setForest(4, state::kPublicHand, 10, cancelling);
  // Every class is full, so the total needs 64 bits. With equal weights the average is the plain
  // mean of the class ages.
  b.setForest(5, state::kPublicHand, 1,
              Trees{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX,
                    INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX});
  const auto s = b.take();

  EXPECT_EQ(forestAverageAge(s, 0), 31);
  EXPECT_EQ(forestTreeTotal(s, 0), 10);
  EXPECT_DOUBLE_EQ(*forestDensity(s, 0), 0.4);
  EXPECT_EQ(forestStateText(s, 0), "Bäume / normal");
  EXPECT_EQ(forestStateText(s, 1), "junge Bäume / normal");

  // Without trees there is no average age; the density is still 0.
  EXPECT_EQ(forestAverageAge(s, 2), std::nullopt);
  EXPECT_DOUBLE_EQ(*forestDensity(s, 2), 0.0);
  EXPECT_EQ(forestStateText(s, 2), "keine Bäume");
  // No area: no density.
  EXPECT_EQ(forestDensity(s, 3), std::nullopt);
  EXPECT_EQ(forestStateText(s, 3), "sehr junge Bäume / keine Fläche");
  // Counts that add up to 0 are no trees either (no division by zero).
  EXPECT_EQ(forestAverageAge(s, 4), std::nullopt);
  EXPECT_EQ(forestStateText(s, 4), "keine Bäume");
  // Twelve full classes add up in 64 bits.
  EXPECT_EQ(forestTreeTotal(s, 5), int64_t{12} * INT32_MAX);
  // The ages add up to 775, and 775 / 12 in integers gives 64.
  EXPECT_EQ(forestAverageAge(s, 5), (5 + 10 + 15 + 20 + 25 + 30 + 40 + 60 + 80 + 120 + 160 + 210) / 12);

  // Numbers outside the table name no forest.
  for (const int32_t n : {-1, 6, INT32_MAX}) {
    EXPECT_EQ(forestTreeTotal(s, n), 0);
    EXPECT_EQ(forestAverageAge(s, n), std::nullopt);
    EXPECT_EQ(forestDensity(s, n), std::nullopt);
    EXPECT_EQ(forestStateText(s, n), "");
  }
}

TEST(ForestFigures, RightsInForestCountTheHolderOfThatKindOnly) {
  const ForestWorld w;
  EXPECT_EQ(rightsInForest(w.s, 2, {4, 0}), 35);
  EXPECT_EQ(rightsInForest(w.s, 2, {4, 1}), 50);
  // Holder id 0 counts the rights of every holder, whatever its kind.
  EXPECT_EQ(rightsInForest(w.s, 2, {0, 0}), 85);  // id 0: every holder
  EXPECT_EQ(rightsInForest(w.s, 1, {4, 0}), 0);
  // Rights are matched by forest number alone, so right 74 at -3 is counted though no such forest
  // exists.
  EXPECT_EQ(rightsInForest(w.s, -3, {4, 0}), 7);

  // There is one entry per forest in the table, so rights 74 and 75 at -3 and 4000 have no slot.
  const auto perForest = rightsPerForest(w.s, {4, 0});
  ASSERT_EQ(perForest.size(), w.s.forests.size());
  for (int32_t n = 0; n < static_cast<int32_t>(perForest.size()); ++n) {
    EXPECT_EQ(perForest[static_cast<size_t>(n)], rightsInForest(w.s, n, {4, 0})) << n;
  }
}

TEST(ForestList, FiltersRowsAndRights) {
  const ForestWorld w;
  struct Case {
    OwnerRef viewer;
    ForestFilter filter;
    std::vector<int64_t> forests;
  };
  // Own needs both id and kind to match. Public keeps only forest 0, and Private keeps every other
  // forest, even the unowned forest 4.
  const std::vector<Case> cases = {
      {{4, 0}, ForestFilter::All, {0, 1, 2, 3, 4}},
      {{4, 0}, ForestFilter::Own, {2}},
      {{4, 1}, ForestFilter::Own, {3}},
      {{0, 0}, ForestFilter::Own, {}},  // forest 4 belongs to (0, 0), but viewer id 0 owns nothing
      {{4, 0}, ForestFilter::Public, {0}},
      {{4, 0}, ForestFilter::Private, {1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ids(forestList(w.ctx, c.viewer, c.filter)), c.forests)
        << c.viewer.id << "/" << c.viewer.kind << " " << static_cast<int>(c.filter);
  }

  const View all = forestList(w.ctx, {4, 0}, ForestFilter::All);
  EXPECT_EQ(all.columns, (std::vector<std::string>{"Einheit", "Besitzer", "Zustand", "Rechte"}));
  EXPECT_TRUE(all.texts.empty());
  // Forest 0 has 40 trees in class 5 on area 100, which gives "junge Bäume / normal". Its rights
  // cell counts only the viewer's rights.
  EXPECT_EQ(all.rows[0].cells, (std::vector<std::string>{"0", "Öffentlich", "junge Bäume / normal", "0"}));
  // Owner (1, 1) is company 1, not the public hand.
  EXPECT_EQ(all.rows[1].cells,
            (std::vector<std::string>{"1", "Firma 'Holzwerk' ", "Bäume / sehr dicht", "0"}));
  // Forest 2 has 5 seedlings on area 100, which is 0.05, "sehr licht". Its 35 rights belong to the
  // viewer {4, 0}.
  EXPECT_EQ(all.rows[2].cells,
            (std::vector<std::string>{"2", "Spieler 'Anna' ", "Setzlinge / sehr licht", "35"}));
  // An unused entry of the table (owner id 0) names no owner.
  EXPECT_EQ(all.rows[4].cells, (std::vector<std::string>{"4", "", "keine Bäume", "0"}));
  // The company's view counts the company's rights.
  EXPECT_EQ(forestList(w.ctx, {4, 1}, ForestFilter::All).rows[2].cells[3], "50");
}

TEST(ForestOffers, RowsAndTheBidButton) {
  ForestWorld w;
  // No offers exist yet, so both bid buttons stay off.
  EXPECT_FALSE(forestBidEnabled(w.ctx));
  EXPECT_FALSE(rightsBidEnabled(w.ctx));
  EXPECT_TRUE(forestOfferList(w.ctx).rows.empty());

  // The machine offer is left out of the forest list. Offer 502 names no forest and no bank, yet
  // it still gets a row, with an empty state and an empty bank name.
  w.offer(500, state::ItemKind::Machine, 1, {1, 1}, 10);
  w.offer(501, state::ItemKind::Forest, 1, {1, 1}, 1234567);
  w.offer(502, state::ItemKind::Forest, 99, {77, 2}, 5);  // no such forest, no such bank
  // The offers were added after w.index was built, so a fresh index is needed for the views to see
  // them.
  turn::StateIndex index(w.s);
  ViewContext ctx(index);
  EXPECT_TRUE(forestBidEnabled(ctx));
  EXPECT_FALSE(rightsBidEnabled(ctx));

  const View v = forestOfferList(ctx);
  EXPECT_EQ(v.columns, (std::vector<std::string>{"Einheit", "Besitzer", "Preis", "Zustand"}));
  ASSERT_EQ(v.rows.size(), 2u);
  EXPECT_EQ(v.rows[0].cells,
            (std::vector<std::string>{"1", "Firma 'Holzwerk' ", "1'234'567", "Bäume / sehr dicht"}));
  EXPECT_EQ(v.rows[0].id, 1);
  EXPECT_EQ(v.rows[1].cells, (std::vector<std::string>{"99", "Bank '' ", "5", ""}));

  w.offer(503, state::ItemKind::LoggingRights, 70, {4, 0}, 5);
  turn::StateIndex index2(w.s);
  // Only an offer of kind LoggingRights turns this button on.
  EXPECT_TRUE(rightsBidEnabled(ViewContext(index2)));
}

TEST(LoggingRights, FiltersOwnAndOffered) {
  ForestWorld w;
  // An offer of logging right 71 and a forest offer whose item id happens to be right 72's id.
  w.offer(600, state::ItemKind::LoggingRights, 71, {4, 1}, 10);
  w.offer(601, state::ItemKind::Forest, 72, {4, 0}, 10);
  turn::StateIndex index(w.s);
  ViewContext ctx(index);
  ctx.player = &w.s.players[1];  // Anna (4), who controls company 1 but not company 4

  EXPECT_EQ(ids(loggingRightsList(ctx, RightsFilter::All)), (std::vector<int64_t>{70, 71, 72, 73, 74, 75}));
  EXPECT_EQ(ids(loggingRightsList(ctx, RightsFilter::Own)), (std::vector<int64_t>{70, 72, 73, 74, 75}));
  EXPECT_EQ(ids(loggingRightsList(ctx, RightsFilter::Offered)), (std::vector<int64_t>{71}));

  ctx.player = nullptr;  // no viewing player: nothing is one's own
  EXPECT_TRUE(loggingRightsList(ctx, RightsFilter::Own).rows.empty());

  const View v = loggingRightsList(ctx, RightsFilter::All);
  EXPECT_EQ(v.columns, (std::vector<std::string>{"Waldeinheit", "Bäume", "Dauer", "Kosten", "Besitzer"}));
  // Row 3 is right 73 in forest 0, held by company 1, with the counts grouped by apostrophes.
  EXPECT_EQ(v.rows[3].cells, (std::vector<std::string>{"0", "1'200", "3", "12'500", "Firma 'Holzwerk' "}));
}

TEST(LoggingDialog, OwnChoiceMoneyNumbersAndReselection) {
  ForestWorld w;
  // Grows the table to 1001 forests so that the forest number and the trunks need thousands
  // grouping. Only forest 1000 gets an owner, company 4.
  w.s.forests.resize(1001);
  w.s.forests[1000].ownerId() = 4;
  w.s.forests[1000].ownerKind() = 1;
  state::LoggingRight big;
  big.id() = 80;
  big.holderId() = 4;
  big.holderKind() = 1;
  big.forestNumber() = 1000;
  big.trunks() = 2500;
  w.s.loggingRights.push_back(big);
  turn::StateIndex index(w.s);
  ViewContext ctx(index);

  // Company 4 owns forests 3 and 1000. Forest 1000 sits at row 1 of the filtered list, so
  // reselectRow is 1, not the forest number.
  const auto own = loggingForestList(ctx, {4, 1}, LoggingForestFilter::Own, 1000);
  EXPECT_EQ(ids(own.view), (std::vector<int64_t>{3, 1000}));
  EXPECT_EQ(own.view.rows[1].cells,
            (std::vector<std::string>{"1'000", "Firma 'Sägerei' ", "keine Bäume", "2'500"}));
  EXPECT_EQ(own.reselectRow, 1u);

  struct Case {
    LoggingForestFilter filter;
    int32_t selected;
    std::optional<size_t> row;
    size_t rows;
  };
  // reselectRow is empty when the previous forest is filtered out, when it is not in the table
  // (4000), or when nothing was selected (-1).
  const std::vector<Case> cases = {
      {LoggingForestFilter::All, 2, 2u, 1001},
      {LoggingForestFilter::Public, 0, 0u, 1},
      {LoggingForestFilter::Public, 2, std::nullopt, 1},   // filtered out
      {LoggingForestFilter::All, -1, std::nullopt, 1001},  // none selected before
      {LoggingForestFilter::Own, 4000, std::nullopt, 2},
  };
  for (const auto& c : cases) {
    const auto r = loggingForestList(ctx, {4, 1}, c.filter, c.selected);
    EXPECT_EQ(r.view.rows.size(), c.rows) << c.selected;
    EXPECT_EQ(r.reselectRow, c.row) << c.selected;
  }
}

TEST(ForestCaptions, MapBackToTheirChoice) {
  // Each caption's index in the array is the enum value it maps back to.
  for (size_t i = 0; i < kForestFilterCaptions.size(); ++i) {
    EXPECT_EQ(forestFilterFromCaption(kForestFilterCaptions[i]), static_cast<ForestFilter>(i));
  }
  for (size_t i = 0; i < kLoggingForestFilterCaptions.size(); ++i) {
    EXPECT_EQ(loggingForestFilterFromCaption(kLoggingForestFilterCaptions[i]),
              static_cast<LoggingForestFilter>(i));
  }
  EXPECT_EQ(rightsFilterFromCaption("nur eigene Rechte anzeigen"), RightsFilter::Own);
  EXPECT_EQ(rightsFilterFromCaption("nur angebotene Rechte anzeigen"), RightsFilter::Offered);
  // The lookup is exact and case-sensitive, so a caption in another case or an empty text gives no
  // filter.
  EXPECT_EQ(forestFilterFromCaption("alles"), std::nullopt);  // the panel's caption is "Alles"
  EXPECT_EQ(loggingForestFilterFromCaption("Alles"), std::nullopt);
  EXPECT_EQ(rightsFilterFromCaption(""), std::nullopt);
}

}  // namespace
