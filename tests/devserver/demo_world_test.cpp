// A player who joins the running demo game finds something on every tab of the game window.
#include "devserver/demo_world.hpp"

#include <gtest/gtest.h>

#include "platform/clock.hpp"
#include "state/lookups.hpp"
#include "turn/describe.hpp"
#include "views/balance_views.hpp"
#include "views/catalogue.hpp"
#include "views/info_views.hpp"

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

namespace {

// Every demo game's world with a player who joined it, and the running one again a round later.
std::vector<state::GameState> demoWorlds() {
  std::vector<state::GameState> worlds;
  for (auto& g : devserver::demoGames(platform::FixedClock(1'700'000'000).now())) {
    if (g.settings.name == devserver::kDemoRunning) {
      auto later = g.world;
      devserver::addJoiningPlayer(later, "Bruno");
      devserver::advanceWorld(later);
      worlds.push_back(std::move(later));
    }
    devserver::addJoiningPlayer(g.world, "Anna");
    worlds.push_back(std::move(g.world));
  }
  return worlds;
}

}  // namespace

// The demo reads like a game: stocks named after their issuers (the texts add "Aktien"), repairs
// that cost a fraction of a machine's worth, and balance sheets whose two sides agree.
TEST(DemoWorld, ReadsLikeARealGame) {
  for (const auto& world : demoWorlds()) {
    SCOPED_TRACE("round " + std::to_string(world.round) + ", " + std::to_string(world.companies.size()) +
                 " companies");
    turn::StateIndex index(world);
    views::ViewContext ctx(index);

    for (const auto& st : world.stocks) {
      std::string issuer;
      for (const auto& c : world.companies) {
        if (c.stockId() == st.id()) issuer = c.name;
      }
      for (const auto& b : world.banks) {
        if (b.stockId() == st.id()) issuer = b.name;
      }
      EXPECT_EQ(st.name, issuer) << "stock " << st.id();
      const auto text = turn::DescribeCommand(index, "Ha;AK;2;0;" + std::to_string(st.id()) + ";100;31;0;0");
      EXPECT_NE(text.find(" " + issuer + "-Aktien zu 31"), std::string::npos) << text;
    }

    for (const auto& m : world.machines) {
      if (m.condition() >= 100) continue;
      // What "Reparatur (...)" and the machine's information window show.
      const int64_t cost = views::repairCost(m.condition(), m.price());
      EXPECT_GT(cost, 0) << "machine " << m.id();
      // Well below what the machine is still worth (it once cost ten times its worth).
      EXPECT_LT(cost * 2, m.value()) << "machine " << m.id() << " costs " << cost << " to repair";
    }

    for (const auto& c : world.companies) {
      const auto sheet = views::companyBalance(ctx, c.id());
      ASSERT_FALSE(sheet.rows.empty());
      const auto& total = sheet.rows.back().cells;
      ASSERT_EQ(total.size(), 5u);
      EXPECT_EQ(total[0], "Bilanzsumme");
      EXPECT_EQ(total[1], total[4]) << c.name;
      EXPECT_GT(c.equity(), 0) << c.name;
    }
  }
}

// The joining player's saw is 10 % worn: its repair is offered for a few thousand, not for ten
// times what the saw is worth.
TEST(DemoWorld, TheJoiningPlayersWornSawIsRepairedForLittle) {
  auto games = devserver::demoGames(platform::FixedClock(1'700'000'000).now());
  auto& world = games.front().world;
  const int32_t id = devserver::addJoiningPlayer(world, "Anna");
  const state::Machine* saw = nullptr;
  for (const auto& m : world.machines) {
    const auto* owner = state::findCompany(world, m.ownerId());
    if (m.ownerKind() == 1 && owner != nullptr && owner->controllerId() == id && m.condition() == 90) saw = &m;
  }
  ASSERT_NE(saw, nullptr);
  EXPECT_EQ(views::repairCost(saw->condition(), saw->price()), 2'940);  // 10 points x 280 x 1.05
  EXPECT_EQ(saw->value(), 24'000);
}
