// The rows of long lists made when they are read: the same rows as made at once, made one at a
// time for drawing, and never read from a world that is gone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devkit/state_writer.hpp"
#include "turn/state_index.hpp"
#include "views/forest_views.hpp"
#include "views/market_views.hpp"
#include "views/view.hpp"
#include "views/worker_views.hpp"

using namespace ovrel;

namespace {

// A world whose long lists are just long enough to be made when read.
const state::GameState& longListsWorld() {
  static const state::GameState world = [] {
    devkit::LargeWorldParams params;
    params.workers = 20000;
    params.companies = 200;
    params.machines = 500;
    params.forests = 9000;
    params.players = 40;
    params.banks = 5;
    params.listLength = 9000;
    params.economyRounds = 2;
    return devkit::largeWorld(params);
  }();
  return world;
}

struct LongList {
  const char* name;
  std::function<views::View(const views::ViewContext&)> build;
};

std::vector<LongList> longLists(state::OwnerRef viewer) {
  return {
      {"forests", [](const views::ViewContext& c) { return views::forestList(c, {}, views::ForestFilter::All); }},
      {"logging forests",
       [viewer](const views::ViewContext& c) {
         return views::loggingForestList(c, viewer, views::LoggingForestFilter::All, -1).view;
       }},
      {"logging rights", [](const views::ViewContext& c) { return views::loggingRightsList(c, views::RightsFilter::All); }},
      {"job market", [](const views::ViewContext& c) { return views::jobMarket(c); }},
      {"notices", [](const views::ViewContext& c) { return views::noticeList(c, views::NoticeMode::All, 0); }},
  };
}

}  // namespace

TEST(RowsWhenRead, LongListsMadeWhenReadAreTheRowsMadeAtOnce) {
  const state::GameState& world = longListsWorld();
  const turn::StateIndex index(world);
  views::ViewContext atOnce(index);
  views::ViewContext whenRead(index);
  const auto alive = std::make_shared<const int>(0);
  whenRead.rowsWhenRead = alive;
  const state::OwnerRef viewer{1, world.companies.at(1).id()};
  for (const auto& list : longLists(viewer)) {
    SCOPED_TRACE(list.name);
    const views::View whole = list.build(atOnce);
    const views::View later = list.build(whenRead);
    ASSERT_GE(whole.rows.size(), views::ViewContext::kRowsWhenReadFrom);
    EXPECT_FALSE(whole.rows.madeWhenRead());
    ASSERT_TRUE(later.rows.madeWhenRead());
    ASSERT_EQ(later.rows.size(), whole.rows.size());

    // Ids and single rows, as a list draws them, leave the others unmade.
    views::Row scratch;
    const size_t n = whole.rows.size();
    for (const size_t i : {size_t{0}, size_t{1}, n / 2, n - 1}) {
      EXPECT_EQ(later.rows.id(i), whole.rows[i].id) << i;
      EXPECT_EQ(later.rows.row(i, scratch), whole.rows[i]) << i;
    }
    EXPECT_TRUE(later.rows.sameIds(whole.rows));

    // A copy shares them; another build of the list is not taken for the same rows unread.
    const views::View copy = later;
    EXPECT_TRUE(copy.rows.sameAs(later.rows));
    EXPECT_FALSE(list.build(whenRead).rows.sameAs(later.rows));

    // Read as a whole: every row made, equal cell for cell, shared with the copy.
    EXPECT_EQ(later.rows, whole.rows);
    EXPECT_EQ(&copy.rows.all(), &later.rows.all());
  }
}

TEST(RowsWhenRead, AShortListOrAContextWithoutTheTokenMakesItsRowsAtOnce) {
  const state::GameState& world = longListsWorld();
  const turn::StateIndex index(world);
  views::ViewContext ctx(index);
  const auto alive = std::make_shared<const int>(0);
  ctx.rowsWhenRead = alive;
  // The own forests of one company: far fewer than a long list.
  const views::View own = views::forestList(ctx, {1, world.companies.at(1).id()}, views::ForestFilter::Own);
  EXPECT_LT(own.rows.size(), views::ViewContext::kRowsWhenReadFrom);
  EXPECT_FALSE(own.rows.madeWhenRead());
  // The holder let go of its token: the lists made now are whole.
  ctx.rowsWhenRead.reset();
  EXPECT_FALSE(views::jobMarket(ctx).rows.madeWhenRead());
}

TEST(RowsWhenRead, RowsReadOnceTheWorldIsGoneKeepTheirIdsAndHaveNoCells) {
  const state::GameState& world = longListsWorld();
  const turn::StateIndex index(world);
  views::ViewContext ctx(index);
  auto alive = std::make_shared<const int>(0);
  ctx.rowsWhenRead = alive;
  const views::View forests = views::forestList(ctx, {}, views::ForestFilter::All);
  ASSERT_TRUE(forests.rows.madeWhenRead());
  alive.reset();
  views::Row scratch;
  const views::Row& first = forests.rows.row(1, scratch);
  EXPECT_EQ(first.id, forests.rows.id(1));
  EXPECT_TRUE(first.cells.empty());
  EXPECT_TRUE(forests.rows.back().cells.empty());
}

TEST(RowsWhenRead, ChangingTheRowsGivesTheListRowsOfItsOwn) {
  std::vector<uint32_t> at = {5, 6, 7};
  int made = 0;
  const auto alive = std::make_shared<const int>(0);
  const views::Rows later = views::Rows::whenRead(
      at, {50, 60, 70},
      [&made](uint32_t record, views::Row& row) {
        ++made;
        row.cells = {"Satz " + std::to_string(record)};
      },
      alive);
  views::Rows changed = later;
  changed.push_back(views::rowFromText("neu", 80));
  EXPECT_EQ(made, 3);  // made once for the change
  EXPECT_FALSE(changed.madeWhenRead());
  ASSERT_EQ(changed.size(), 4U);
  EXPECT_EQ(changed[2].cells, (std::vector<std::string>{"Satz 7"}));
  EXPECT_EQ(changed[2].id, 70);
  EXPECT_EQ(changed[3].id, 80);
  // The list it came from still has its three rows, made already, shared by its copies.
  EXPECT_TRUE(later.madeWhenRead());
  EXPECT_EQ(later.size(), 3U);
  EXPECT_EQ(later[0].cells, (std::vector<std::string>{"Satz 5"}));
  EXPECT_EQ(made, 3);

  // Rows no copy shares are taken over as made.
  views::Rows alone = views::Rows::whenRead(
      at, {}, [](uint32_t record, views::Row& row) { row.cells = {"Satz " + std::to_string(record)}; }, alive);
  alone.emplace_back().cells = {"neu"};
  ASSERT_EQ(alone.size(), 4U);
  EXPECT_EQ(alone[0].cells, (std::vector<std::string>{"Satz 5"}));
  EXPECT_EQ(alone[0].id, 0);
  EXPECT_EQ(alone[3].cells, (std::vector<std::string>{"neu"}));
}
