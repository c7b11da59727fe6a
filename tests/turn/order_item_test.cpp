/*
 * Checks OrderItemName, which names the item of an order from a kind number and an item number,
 * against a small world, called both through a StateIndex and on the raw GameState. Kinds 0 to 7
 * each give a prefix followed by the record's name. A missing record leaves its part empty. A
 * goods mask with no named bit gives "(nichts)", and a kind outside 0 to 7 gives an empty string.
 */
#include "turn/order_item.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devkit/state_writer.hpp"

using namespace ovrel;
using turn::OrderItemName;

namespace {

state::GameState world() {
  devkit::WorldBuilder b;
  b.addCompany("Holzwerk", 3, {4, 0});
  b.addStock("Holzwerk AG", 30, 120, {3, 1});
  b.addFund("Mischfonds", 8, 50);
  b.addMachine(17, {3, 1}, 0);
  // Machine 18's kind 42 is outside the table, so its name part is empty and only ' - 18' remains.
  b.addMachine(18, {3, 1}, 42);  // kind outside the table
  auto& s = b.world();
  state::LoggingRight r;
  r.id() = 61;
  r.forestNumber() = 12;
  r.trunks() = 1500;
  s.loggingRights.push_back(r);
  return b.take();
}

TEST(OrderItemName, NamesEachKindOfItem) {
  const auto s = world();
  const turn::StateIndex index(s);
  struct Case {
    int32_t kind;
    int64_t item;
    std::string name;
  };
  // 12 sets bits 2 and 3, and the lowest, bit 2, gives Rohholz. Kinds 4 and 5 need no record, so
  // 21 and 137 appear as given.
  const std::vector<Case> cases = {
      {0, 8, "Bretter"},   // bit 3: goods number 4
      {0, 12, "Rohholz"},  // the lowest set bit names the goods
      {1, 30, "Aktien Holzwerk AG"},
      {7, 30, "junge Aktien Holzwerk AG"},
      {2, 8, "Fond Mischfonds"},
      {3, 17, "Maschine 'Säge - 17'"},
      {3, 18, "Maschine ' - 18'"},
      {4, 21, "Computer '21'"},
      {5, 137, "Wald 137"},
      {6, 61, "Abholzungsrechte für 1'500 Stämme in Wald '12'"},
      // Records that do not exist leave their part empty.
      {1, 99, "Aktien "},
      {1, 0, "Aktien "},
      {2, 0, "Fond "},
      {3, 99, "Maschine ''"},
      {6, 99, "Abholzungsrechte für  Stämme in Wald ''"},
      {0, 0, "(nichts)"},
      {0, 2048, "(nichts)"},
      {0, int64_t{1} << 40, "(nichts)"},
      {8, 30, ""},
      {-1, 30, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OrderItemName(index, c.kind, c.item), c.name) << c.kind << "/" << c.item;
  }
  // The GameState overload gives the same name as the index one.
  EXPECT_EQ(OrderItemName(s, 6, 61), "Abholzungsrechte für 1'500 Stämme in Wald '12'");
}

}  // namespace
