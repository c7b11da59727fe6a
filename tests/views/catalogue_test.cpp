/*
 * Tests the catalogue that finds views by name and builds them from a request. findView returns an
 * entry or nullptr. An entry's build takes a context, a request with an optional filter and
 * options, and a string it fills with an error message. The later tests run against
 * devkit::richWorld through a turn::StateIndex.
 */
#include "views/catalogue.hpp"

#include <gtest/gtest.h>

#include "devkit/state_writer.hpp"

using namespace ovrel;

TEST(ViewCatalogue, NamesEveryListOfTheGameWindow) {
  for (const char* name :
       {"private-aktiva", "private-passiva", "private-shares", "private-funds", "private-accounts", "private-savings",
        "private-loans", "acting-companies", "companies", "warehouse", "company-balance", "company-loans",
        "company-accounts", "profit-loss", "profit-loss-detail", "company-info", "machine-info", "forests",
        "forest-offers", "logging-rights", "logging-forests", "item-kinds", "machine-market", "machines",
        "goods-trade", "share-trade", "research", "trades", "notices", "workers", "job-market", "laws",
        "initiatives", "series"}) {
    // Every listed name must resolve to an entry.
    EXPECT_NE(views::findView(name), nullptr) << name;
  }
  EXPECT_EQ(views::findView("nix"), nullptr);
}

TEST(ViewCatalogue, FiltersAndRequiredOptions) {
  const auto s = devkit::richWorld(7, "Anna");
  turn::StateIndex index(s);
  views::ViewContext ctx(index);
  views::ViewRequest request;
  std::string error;

  request.filter = "nur öffentlichen Wald anzeigen";
  const auto publicForests = views::findView("forests")->build(ctx, request, error);
  // A known filter leaves the error empty and keeps only public forests.
  EXPECT_EQ(error, "");
  for (const auto& row : publicForests.rows) EXPECT_EQ(row.cells[1], "Öffentlich");

  request.filter = "nur Wald";
  views::findView("forests")->build(ctx, request, error);
  // An unknown filter is reported with its caption quoted.
  EXPECT_EQ(error, "Unbekannter Filter 'nur Wald'.");

  // The error is cleared and the filter dropped, so each check sees only the message of its own
  // call.
  error.clear();
  request.filter.reset();
  views::findView("machine-info")->build(ctx, request, error);
  EXPECT_EQ(error, "Die Ansicht braucht die Angabe --machine.");
  error.clear();
  views::findView("profit-loss")->build(ctx, request, error);
  EXPECT_EQ(error, "Die Ansicht braucht die Angabe --owner.");
}

TEST(ViewCatalogue, EveryViewBuildsOnARichWorldWithEveryFilter) {
  const auto s = devkit::richWorld(7, "Anna");
  turn::StateIndex index(s);
  views::ViewContext ctx(index);
  // Views about the viewer need a viewing player, here the first one.
  ctx.player = &s.players.front();
  const views::Statistics none;
  const auto presets = views::buildEveryView(ctx, &none);
  const auto all = views::buildEveryView(ctx, &none, true);
  // With true, buildEveryView yields more views than the presets, and together they must list at
  // least one row.
  EXPECT_GT(all.size(), presets.size());
  size_t rows = 0;
  for (const auto& v : all) rows += v.rows.size();
  EXPECT_GT(rows, 0u);
}
