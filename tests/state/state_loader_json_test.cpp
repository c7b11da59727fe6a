// The JSON form of a loaded state that `ovrelctl state --json` prints.
#include <gtest/gtest.h>

#include "devkit/state_writer.hpp"
#include "ovrelctl/state_json.hpp"

namespace {

using namespace ovrel;
using ovrelctl::statejson::stateJson;

// Builds the JSON of a round-7 world with the player name included and compares it member by
// member with the world.
TEST(StateJson, EveryMemberWithValuesNamedFieldsAndNumbers) {
  const state::GameState world = devkit::richWorld(7, "Anna");
  const auto j = stateJson(world, true);

  EXPECT_EQ(j["round"], 7);
  EXPECT_EQ(j["player"], "Anna");
  // Passing false leaves out the "player" key entirely rather than writing it empty.
  EXPECT_FALSE(stateJson(world, false).contains("player"));
  // Every list and value of the state must appear under some key, including the generically named
  // and reserved ones.
  for (const char* member :
       {"players", "companies", "banks", "notices", "bankruptcyCases", "profitLossLines", "ceoVotes", "reservedListA",
        "valueA", "forests", "valueB", "workers", "jobOffers", "employments", "machines", "valueC", "pairD",
        "computers", "tableE", "economy", "reservedNamedList", "trades", "goodsMarket", "marketOffers",
        "loggingRights", "stocks", "creditOffers", "bonds", "loans", "funds", "savingsAccounts", "blockEntries",
        "currentAccounts", "levyDebts", "valueF", "lawInitiatives", "laws", "shareOrders", "fundOrders", "national",
        "debtCollections"}) {
    EXPECT_TRUE(j.contains(member)) << member;
  }

  // Each record carries its raw "values" array beside named fields read from it. A logo that was
  // not loaded is null.
  const auto& player = j["players"][1];
  EXPECT_EQ(player["name"], "Jürgen Müller");
  EXPECT_EQ(player["values"], world.players[1].values);
  EXPECT_EQ(player["cash"], world.players[1].cash());
  EXPECT_TRUE(player["logo"].is_null());
  EXPECT_EQ(player["shareHoldings"][1]["key"], "Bank Süd");
  EXPECT_EQ(player["shareHoldings"][1]["values"], world.players[1].shareHoldings[1].values);

  const auto& company = j["companies"][1];
  // A company's value array has 14 entries and its second block 9.
  EXPECT_EQ(company["values"].size(), 14u);
  EXPECT_EQ(company["dividend"], world.companies[1].dividend());
  EXPECT_EQ(company["warehouses"], world.companies[1].warehouses());
  EXPECT_EQ(company["arrayB"].size(), 9u);
  EXPECT_EQ(company["arrayC"], world.companies[1].arrayC);
  EXPECT_EQ(company["fundHoldings"][1]["key"], "Rentenfonds");

  EXPECT_EQ(j["banks"][0]["savingsRate"], world.banks[0].savingsRate());
  EXPECT_EQ(j["notices"][1]["name"], "Lieferung über 300 Bretter");
  EXPECT_EQ(j["profitLossLines"][0]["name"], "Umsatzerlöse");
  EXPECT_EQ(j["profitLossLines"][0]["amount"], world.profitLossLines[0].amount());
  EXPECT_EQ(j["levyDebts"][1]["name"], "Abholzgsgebühr");
  EXPECT_EQ(j["lawInitiatives"][0]["name"], "Mindestlohn erhöhen");

  // Every forest is written, including number 0, and each record carries its index as "number".
  ASSERT_EQ(j["forests"].size(), world.forests.size());  // numbers 0..N
  for (size_t k = 0; k < world.forests.size(); ++k) EXPECT_EQ(j["forests"][k]["number"], k);
  EXPECT_EQ(j["forests"][3]["area"], world.forests[3].area());
  EXPECT_EQ(j["forests"][3]["trees"][11], world.forests[3].trees(11));

  // Worker entry 0 is left out, so JSON index k holds worker k + 1: index 2 is compared with
  // `world.workers[3]`.
  ASSERT_EQ(j["workers"].size(), 3u);  // numbers 1..W, the empty entry 0 left out
  EXPECT_EQ(j["workers"][0]["number"], 1);
  EXPECT_EQ(j["workers"][1]["name"], "Käthe Weiß");
  EXPECT_EQ(j["workers"][2]["trainingRounds"], world.workers[3].trainingRounds());

  const auto& machine = j["machines"][2];
  EXPECT_EQ(machine["values"], world.machines[2].values);
  EXPECT_EQ(machine["workers"][2], world.machines[2].workers(2));
  EXPECT_EQ(machine["loggingSettings"][1], world.machines[2].loggingSettings(1));
  EXPECT_EQ(machine["loggingForest"], world.machines[2].loggingForest());

  const auto& economy = j["economy"][1];
  EXPECT_EQ(economy["single"], world.economy[1].single);
  // Each economy record has 10 rows.
  EXPECT_EQ(economy["rows"].size(), 10u);
  EXPECT_EQ(economy["rows"][9], world.economy[1].rows[9]);
  EXPECT_EQ(economy["table10c"][2]["key"], "Alkohol");

  EXPECT_EQ(j["loans"][1]["elapsedRounds"], world.loans[1].elapsedRounds());
  EXPECT_EQ(j["bonds"][0]["name"], "Staatsanleihe");
  EXPECT_EQ(j["stocks"][1]["nominalValue"], world.stocks[1].nominalValue());
  EXPECT_EQ(j["savingsAccounts"][1]["interestRate"], world.savingsAccounts[1].interestRate());
  EXPECT_EQ(j["currentAccounts"][0]["rateB"], world.currentAccounts[0].rateB());
  EXPECT_EQ(j["marketOffers"][1]["itemId"], world.marketOffers[1].itemId());
  EXPECT_EQ(j["loggingRights"][0]["forestNumber"], world.loggingRights[0].forestNumber());
  EXPECT_EQ(j["trades"][2]["total"], world.trades[2].total());

  // Laws are written from law 1, so JSON index 0 holds `entries[1]`, index 35 holds `entries[36]`,
  // and `entries[0]` is not written.
  ASSERT_EQ(j["laws"].size(), 36u);
  EXPECT_EQ(j["laws"][0], world.laws.entries[1]);
  EXPECT_EQ(j["laws"][35], world.laws.entries[36]);
  EXPECT_EQ(j["shareOrders"].size(), 2u);
  EXPECT_EQ(j["debtCollections"][1]["items"].size(), world.debtCollections[1].items.size());
  EXPECT_EQ(j["debtCollections"][1]["debt"], world.debtCollections[1].debt());
  EXPECT_EQ(j["tableE"], world.tableE);
}

}  // namespace
