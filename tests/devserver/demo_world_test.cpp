// A player who joins the running demo game finds something on every tab of the game window.
#include "devserver/demo_world.hpp"

#include <gtest/gtest.h>

#include "platform/clock.hpp"
#include "views/catalogue.hpp"

using namespace ovrel;

TEST(DemoWorld, AJoiningPlayerSeesSomethingInEveryList) {
  auto games = devserver::demoGames(platform::FixedClock(1'700'000'000).now());
  auto running = std::find_if(games.begin(), games.end(),
                              [](const auto& g) { return g.settings.name == devserver::kDemoRunning; });
  ASSERT_NE(running, games.end());
  state::GameState& world = running->world;
  const int32_t id = devserver::addJoiningPlayer(world, "Anna");

  turn::StateIndex index(world);
  views::ViewContext ctx(index);
  for (const auto& p : world.players) {
    if (p.id() == id) ctx.player = &p;
  }
  ASSERT_NE(ctx.player, nullptr);
  std::string noError;
  const auto own = views::findView("acting-companies")->build(ctx, {}, noError);
  ASSERT_EQ(own.rows.size(), 1u);
  ctx.selectedCompany = static_cast<int32_t>(own.rows[0].id);

  views::ViewRequest request;
  request.company = ctx.selectedCompany;
  request.owner = state::OwnerRef{ctx.selectedCompany, 1};
  request.participant = state::OwnerRef{ctx.selectedCompany, 1};
  request.code = 20;
  views::Statistics none;
  request.statistics = &none;
  for (const char* name :
       {"private-shares", "private-funds", "private-accounts", "private-savings", "private-loans", "companies",
        "warehouse", "company-balance", "company-loans", "company-accounts", "company-savings", "company-shares",
        "profit-loss", "forests", "forest-offers", "logging-rights", "machine-market", "machines", "goods-trade",
        "share-trade", "research", "trades", "notices", "workers", "job-market", "job-offers", "laws",
        "initiatives", "series"}) {
    std::string error;
    const auto view = views::findView(name)->build(ctx, request, error);
    EXPECT_EQ(error, "") << name;
    EXPECT_FALSE(view.rows.empty()) << name;
  }
  // The economy reaches back five rounds, so that the charts draw lines.
  EXPECT_GE(world.economy.size(), 5u);
  // The player controls a bank too.
  EXPECT_TRUE(std::any_of(world.banks.begin(), world.banks.end(), [&](const auto& b) { return ctx.actsFor(2, b.id()); }));
}
