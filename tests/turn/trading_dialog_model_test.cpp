/*
 * Drives the trading dialog model against the dialog test world: choosing an item, setting
 * quantity, price and time option, taking orders over into a pending list and committing them to
 * the turn. takeOver judges the fields and, if they pass, builds the command line for the selected
 * item. Pending orders reserve stock in the item list and can be removed by row, and commit
 * appends them to the turn in entry order. Typed fields are kept as text and judged only at
 * takeover, through takeOverRefusal.
 */
#include "turn/trading_dialog_model.hpp"

#include <gtest/gtest.h>

#include "dialog_world.hpp"

namespace ovrel::turn {
namespace {

using namespace testing;

// A fixed time for takeOver, so the createdAt of pending commands can be compared.
constexpr platform::DateValue kNow = 1772366400;

// Members are initialized in declaration order, so the index is built over an already filled
// world, and each test starts with an empty turn.
struct TradingTest : ::testing::Test {
  state::GameState world = dialogWorld();
  StateIndex index{world};
  Turn turn;

  // Each model is bound to this fixture's index and turn and opens at kRound, round 12 as the
  // lines and the von range below show.
  TradingDialogModel dialog(std::string title, TradeKind kind, bool sell, state::OwnerRef actor) {
    return TradingDialogModel(index, turn, {std::move(title), kind, sell, actor}, kRound);
  }
  // A linear search for an item id; an absent id records a failure and falls back to row 0 so the
  // test can go on.
  static size_t rowOf(const TradingDialogModel& m, int64_t id) {
    for (size_t i = 0; i < m.items().size(); ++i) {
      if (m.items()[i].id == id) return i;
    }
    ADD_FAILURE() << "no item " << id;
    return 0;
  }
};

TEST_F(TradingTest, EveryKindBuildsItsLineAndItsDescription) {
  struct Case {
    TradeKind kind;
    bool sell;
    state::OwnerRef actor;
    int64_t item;
    int64_t quantity;  // -1: keep the preset
    int64_t price;     // -1: keep the preset
    TimeOption option;
    int32_t from, to;
    std::string line;
    std::string description;  // "" : only checked to be there
  } cases[] = {
      {TradeKind::Goods,
       false,
       {kHolz, 1},
       kBoards,
       40,
       16,
       TimeOption::Sofort,
       0,
       0,
       "Ha;WK;10;1;8;40;16;12;0;-1",
       "Firma 'Holz AG' : 40 Bretter egal welcher Qualität zu 16 in Runde 12  kaufen"},
      {TradeKind::Goods,
       true,
       {kHolz, 1},
       kBoards,
       -1,
       -1,
       TimeOption::Zeitpunkt,
       15,
       0,
       "Ha;WV;10;1;8;350;60;15;0;-1",
       ""},
      {TradeKind::Shares,
       false,
       {kAnna, 0},
       kHolzStock,
       10,
       -1,
       TimeOption::Zeitraum,
       13,
       20,
       "Ha;AK;5;0;30;10;31;13;20",
       "10 Holz Aktie-Aktien zu 31 von Runde 13 bis 20  kaufen"},
      {TradeKind::Shares,
       true,
       {kAnna, 0},
       kHolzStock,
       -1,
       35,
       TimeOption::Sofort,
       0,
       0,
       "Ha;AV;5;0;30;600;35;12;0",
       ""},
      {TradeKind::Funds,
       true,
       {kAnna, 0},
       4,
       -1,
       -1,
       TimeOption::Sofort,
       0,
       0,
       "Ha;FV;5;0;4;50;120;12;0",
       ""},
      {TradeKind::NewShares,
       false,
       {kAnna, 0},
       kHolzStock,
       25,
       -1,
       TimeOption::Sofort,
       0,
       0,
       "Fi;IK;5;0;30;25;12;12;0",
       "Spieler 'Anna' : 25 junge Holz Aktie-Aktien zu 12 kaufen (300) insgesamt"},
      {TradeKind::Forests,
       false,
       {kHolz, 1},
       2,
       -1,
       -1,
       TimeOption::Sofort,
       0,
       0,
       "Ha;WlK;10;1;2;65000;12;0",
       "Firma 'Holz AG' : Für Wald 2 zu 65'000 in Runde 12  bieten"},
      {TradeKind::Forests,
       true,
       {kHolz, 1},
       3,
       -1,
       31000,
       TimeOption::Sofort,
       0,
       0,
       "Ha;WlV;10;1;3;31000;12;0",
       ""},
      {TradeKind::LoggingRights,
       false,
       {kHolz, 1},
       41,
       -1,
       -1,
       TimeOption::Sofort,
       0,
       0,
       "Ha;HK;10;1;41;950;12;0",
       "Firma 'Holz AG' : Für Abholzungsrechte 41 zu 950 in Runde 12  bieten"},
      {TradeKind::LoggingRights,
       true,
       {kFremd, 1},
       41,
       -1,
       -1,
       TimeOption::Sofort,
       0,
       0,
       "Ha;HV;11;1;41;900;12;0",
       ""},
      {TradeKind::Machines,
       false,
       {kHolz, 1},
       53,
       -1,
       -1,
       TimeOption::Sofort,
       0,
       0,
       "Ha;MK;10;1;53;4200;12;0",
       ""},
      {TradeKind::Machines,
       true,
       {kFremd, 1},
       21,
       -1,
       -1,
       TimeOption::Sofort,
       0,
       0,
       "Ha;MV;11;1;21;4000;12;0",
       ""},
  };
  // Each case runs the same way: nothing can be taken over before a row is chosen, then the fields
  // are set and the single pending line and its actor are compared.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto m = dialog("Handel", c.kind, c.sell, c.actor);
    EXPECT_FALSE(m.canTakeOver());
    EXPECT_FALSE(m.takeOver(kNow)) << "nothing selected";
    m.selectItem(rowOf(m, c.item));
    ASSERT_TRUE(m.canTakeOver());
    // With -1 the preset stays, as in the goods sale, whose line carries the stock 350 and the
    // price 60 that the dialog filled in.
    if (c.quantity >= 0) m.setQuantity(c.quantity);
    if (c.price >= 0) m.setPrice(c.price);
    m.setTimeOption(c.option);
    if (c.from != 0) m.setFrom(c.from);
    if (c.to != 0) m.setTo(c.to);
    ASSERT_TRUE(m.takeOver(kNow));
    ASSERT_EQ(m.pending().size(), 1u);
    EXPECT_EQ(m.pending()[0].text, c.line);
    EXPECT_EQ(m.pending()[0].actorId, c.actor.id);
    EXPECT_EQ(m.pending()[0].actorKind, c.actor.kind);
    // A case with a description checks its words; for the new shares, 25 at 12 gives the 300 in
    // the text.
    const std::string description = DescribeCommand(world, c.line);
    if (!c.description.empty()) {
      EXPECT_EQ(description, c.description);
    }
    expectDescribed(world, m.pending());
  }
}

TEST_F(TradingTest, FertigAppendsInEntryOrderWithoutReplacingAndAbbruchAddsNothing) {
  // A bid for the same forest is already in the turn before the dialog opens.
  turn.commands = {{"Ha;WlK;10;1;2;50000;12;0", kHolz, 1, 1}};
  {
    // This model goes out of scope without commit, as Abbruch does, so its three orders never
    // reach the turn.
    auto m = dialog("Wald kaufen", TradeKind::Forests, false, {kHolz, 1});
    m.selectItem(0);
    for (int64_t price : {61000, 62000, 63000}) {
      m.setPrice(price);
      ASSERT_TRUE(m.takeOver(kNow));
    }
    // Cancelling: the dialog goes without commit.
  }
  ASSERT_EQ(turn.commands.size(), 1u);

  auto m = dialog("Wald kaufen", TradeKind::Forests, false, {kHolz, 1});
  m.selectItem(0);
  for (int64_t price : {61000, 62000, 63000}) {
    m.setPrice(price);
    ASSERT_TRUE(m.takeOver(kNow));
  }
  // The second order row shows line, quantity, price and total, where 1 times 62'000 gives 62'000.
  EXPECT_EQ(m.orderRows()[1].cells,
            (std::vector<std::string>{"Ha;WlK;10;1;2;62000;12;0", "1", "62'000", "62'000"}));
  // commit appends the pending lines after the existing bid and returns what it added, while
  // createdAt stays the takeover time kNow rather than kNow + 5.
  const auto added = m.commit(turn, kNow + 5);
  EXPECT_EQ(linesOf(added), (std::vector<std::string>{"Ha;WlK;10;1;2;61000;12;0", "Ha;WlK;10;1;2;62000;12;0",
                                                      "Ha;WlK;10;1;2;63000;12;0"}));
  EXPECT_EQ(linesOf(turn.commands),
            (std::vector<std::string>{"Ha;WlK;10;1;2;50000;12;0", "Ha;WlK;10;1;2;61000;12;0",
                                      "Ha;WlK;10;1;2;62000;12;0", "Ha;WlK;10;1;2;63000;12;0"}))
      << "the bid already in the turn has the same key and stays";
  EXPECT_EQ(turn.commands[1].createdAt, kNow) << "taken when the order was taken over";
}

TEST_F(TradingTest, RemovedOrdersAreNotAdded) {
  auto m = dialog("Aktien kaufen", TradeKind::Shares, false, {kAnna, 0});
  m.selectItem(rowOf(m, kHolzStock));
  // Three orders of 1, 2 and 3 shares at the preset price 31.
  for (int64_t q : {1, 2, 3}) {
    m.setQuantity(q);
    m.takeOver(kNow);
  }
  m.removeOrder(1);  // a right click on the second row
  m.removeOrder(5);  // no such row: nothing happens
  EXPECT_EQ(m.orderRows().size(), 2u);
  m.removeOrder(0);  // a changed selection of the orders list removes that row too
  // After row 1 and then row 0 are dropped, only the order of 3 shares is left.
  const auto added = m.commit(turn, kNow);
  EXPECT_EQ(linesOf(turn.commands), std::vector<std::string>{"Ha;AK;5;0;30;3;31;12;0"});
  EXPECT_EQ(added.size(), 1u);
}

TEST_F(TradingTest, TimeOptions) {
  auto m = dialog("Aktien kaufen", TradeKind::Shares, false, {kAnna, 0});
  EXPECT_EQ(m.fromValue(), kRound);
  EXPECT_EQ(m.toValue(), kRound);
  EXPECT_FALSE(m.fromEnabled());
  EXPECT_FALSE(m.toEnabled());
  m.setTimeOption(TimeOption::Zeitpunkt);
  EXPECT_TRUE(m.fromEnabled());
  EXPECT_FALSE(m.toEnabled());
  EXPECT_EQ(m.fromLabel(), "am");
  // bis is kept at least von + 1 under Zeitraum: 12 and 12 become 12 and 13, von 20 moves bis to
  // 21, and bis 18 under von 20 also becomes 21.
  m.setTimeOption(TimeOption::Zeitraum);
  EXPECT_EQ(m.fromLabel(), "von");
  EXPECT_TRUE(m.toEnabled());
  EXPECT_EQ(m.toValue(), 13) << "Zeitraum with von 12 and bis 12 sets bis to 13";
  m.setFrom(20);
  EXPECT_EQ(m.toValue(), 21);
  m.setTo(18);
  EXPECT_EQ(m.toValue(), 21) << "bis not above von goes to von + 1";
  // At the last round von drops one below it so that bis can still lie above.
  m.setFrom(kRound + kTradeRoundsAhead);
  EXPECT_EQ(m.fromValue(), kRound + kTradeRoundsAhead - 1) << "von gives way at the last round";
  EXPECT_EQ(m.toValue(), kRound + kTradeRoundsAhead);
  // An out-of-range round leaves fromValue as it was but keeps takeover refused; even with a valid
  // quantity of 5 the refusal names von and its range.
  m.setFrom(500);
  EXPECT_EQ(m.fromValue(), kRound + kTradeRoundsAhead - 1) << "a round out of range is refused, not cut";
  EXPECT_TRUE(m.takeOverRefusal());
  m.setFrom(1);
  EXPECT_EQ(m.fromValue(), kRound + kTradeRoundsAhead - 1);
  m.setQuantity(5);
  ASSERT_TRUE(m.takeOverRefusal());
  EXPECT_EQ(m.takeOverRefusal()->text, "von: Erlaubt sind ganze Zahlen von 12 bis 112.");
}

TEST_F(TradingTest, SellingGoodsShowsAndKeepsTheReservedQuantity) {
  // Holz AG already offers 100 boards; the 7 offered by the other company do not count against its
  // stock.
  turn.commands = {{"Ha;WV;10;1;8;100;60;12;0;-1", kHolz, 1, 0},
                   {"Ha;WV;11;1;8;7;60;12;0;-1", kFremd, 1, 0}};  // another seller's
  auto m = dialog("Waren verkaufen", TradeKind::Goods, true, {kHolz, 1});
  ASSERT_EQ(m.items().size(), 3u);
  const size_t boards = rowOf(m, kBoards);
  // The stock cell shows the stock and, in brackets, what this actor's orders already offer.
  EXPECT_EQ(m.items()[boards].cells, (std::vector<std::string>{"Bretter", "60", "350 (100)", "400", ""}));
  EXPECT_EQ(m.items()[boards].icon, "goods-4");
  m.selectItem(boards);
  // The preset is what is left: 350 minus 100 gives 250, and 250 at 60 gives the total 15'000.
  EXPECT_EQ(m.quantity(), 250) << "the stock less what is already offered";
  EXPECT_EQ(m.price(), 60);
  EXPECT_EQ(m.totalText(), "Gesamt: 15'000");
  // Taking over the 250 raises the reserved amount to 350, so choosing the row again presets 1
  // rather than 0; removing the order brings it back to 100.
  m.takeOver(kNow);
  EXPECT_EQ(m.items()[boards].cells[2], "350 (350)") << "the dialog's own orders reserve too";
  m.selectItem(boards);
  EXPECT_EQ(m.quantity(), 1) << "nothing left: 1";
  m.removeOrder(0);
  EXPECT_EQ(m.items()[boards].cells[2], "350 (100)");

  // A buying dialog shows the plain stock and presets a quantity of 0 with the item's price.
  auto buy = dialog("Waren kaufen", TradeKind::Goods, false, {kHolz, 1});
  EXPECT_EQ(buy.items()[rowOf(buy, kBoards)].cells[2], "350") << "buying shows the stock alone";
  buy.selectItem(rowOf(buy, 1 << 5));
  EXPECT_EQ(buy.quantity(), 0) << "buying presets no quantity";
  EXPECT_EQ(buy.price(), 8);
}

// Window title, cash text and status depend on the actor and on buying or selling; money is
// written with an apostrophe between thousands.
TEST_F(TradingTest, ItemListsTitlesAndTexts) {
  auto shares = dialog("Aktien kaufen", TradeKind::Shares, false, {kAnna, 0});
  EXPECT_EQ(shares.windowTitle(), "Aktien kaufen - Spieler Anna");
  EXPECT_EQ(shares.cashText(), "Geld: 12'345");
  EXPECT_EQ(shares.openStatus(), "Kaufangebote machen");
  ASSERT_EQ(shares.items().size(), 2u);
  EXPECT_EQ(shares.items()[0].cells, (std::vector<std::string>{"Holz Aktie", "31", "600", "1'000", "0"}));
  EXPECT_EQ(shares.items()[0].icon, "logo:company-10");
  EXPECT_EQ(shares.items()[1].icon, "logo:bank-2");

  // For new shares the price is fixed at the issue price and only Sofort may be chosen, so asking
  // for Zeitraum leaves the option at Sofort.
  auto fresh = dialog("Junge Aktien kaufen", TradeKind::NewShares, false, {kAnna, 0});
  EXPECT_EQ(fresh.items()[0].cells, (std::vector<std::string>{"Holz Aktie", "12", "600", "300", "0"}))
      << "issue price and the new shares not yet placed";
  EXPECT_EQ(fresh.items()[1].cells[3], "0");
  EXPECT_FALSE(fresh.priceEnabled());
  EXPECT_FALSE(fresh.timeOptionEnabled(TimeOption::Zeitpunkt));
  EXPECT_FALSE(fresh.timeOptionEnabled(TimeOption::Zeitraum));
  fresh.setTimeOption(TimeOption::Zeitraum);
  EXPECT_EQ(fresh.timeOption(), TimeOption::Sofort);

  auto goods = dialog("Waren verkaufen", TradeKind::Goods, true, {kHolz, 1});
  EXPECT_EQ(goods.windowTitle(), "Waren verkaufen - Firma Holz AG");
  EXPECT_EQ(goods.openStatus(), "Verkaufsangebote machen");
  EXPECT_EQ(goods.cashText(), "Geld: 5'000");

  auto rights = dialog("Abholzungsrechte kaufen", TradeKind::LoggingRights, false, {kHolz, 1});
  ASSERT_EQ(rights.items().size(), 1u);
  EXPECT_EQ(rights.items()[0].cells,
            (std::vector<std::string>{"Wald 2", "950", "Firma 'Fremd GmbH' ", "1'200", "gültig bis 15"}));
  EXPECT_FALSE(rights.quantityEnabled());
  // Logging rights are single items: the quantity field is off and any quantity set becomes 1.
  rights.setQuantity(40);
  EXPECT_EQ(rights.quantity(), 1) << "a single item";

  auto forests = dialog("Wald verkaufen", TradeKind::Forests, true, {kHolz, 1});
  // Selling lists only the company's own forest 3, and buying lists only forest 2, which is on
  // offer.
  ASSERT_EQ(forests.items().size(), 1u) << "the company's own forest only";
  EXPECT_EQ(forests.items()[0].cells[0], "Wald 3");
  auto bids = dialog("Wald kaufen", TradeKind::Forests, false, {kHolz, 1});
  ASSERT_EQ(bids.items().size(), 1u) << "the forests on offer";
  EXPECT_EQ(bids.items()[0].cells,
            (std::vector<std::string>{"Wald 2", "65'000", "Spieler 'Öffentlich' ", "", ""}));

  // For a bank the cash text shows its equity.
  auto bank = dialog("Aktien verkaufen", TradeKind::Shares, true, {kBank, 2});
  EXPECT_EQ(bank.windowTitle(), "Aktien verkaufen - Bank Waldbank");
  EXPECT_EQ(bank.cashText(), "Geld: 900'000") << "a bank's equity";
}

// Each case types raw text into the fields and asks takeOverRefusal; a refusal has the title
// Ungültige Eingabe and a text naming the field, its range and, for non-integers, the text as
// typed.
TEST_F(TradingTest, TypedFieldsAreRefusedAtTakeOverNeverCut) {
  struct Case {
    const char* quantity;
    const char* price;
    const char* from;  // "" keeps "sofort"; else "Zeitraum" with this "von"
    const char* refusal;  // "" takes the order over
  } cases[] = {
      {"5", "0", "", ""},  // a price of 0 is the server's to judge
      {"0", "10", "", "Stück: Erlaubt sind ganze Zahlen von 1 bis 10'000'000."},
      {"-5", "10", "", "Stück: \"-5\" ist keine ganze Zahl. Erlaubt sind ganze Zahlen von 1 bis 10'000'000."},
      {"10'000'001", "10", "", "Stück: Erlaubt sind ganze Zahlen von 1 bis 10'000'000."},
      {"5", "99999999999999999999", "", "Preis: Erlaubt sind ganze Zahlen von 0 bis 10'000'000."},
      {"5", "zehn", "", "Preis: \"zehn\" ist keine ganze Zahl. Erlaubt sind ganze Zahlen von 0 bis 10'000'000."},
      {"10'000'000", "10'000'000", "", ""},
      {"5", "10", "113", "von: Erlaubt sind ganze Zahlen von 12 bis 112."},
      {"5", "10", "11", "von: Erlaubt sind ganze Zahlen von 12 bis 112."},
      {"5", "10", "20", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.quantity) + " x " + c.price + " from " + c.from);
    auto m = dialog("Aktien kaufen", TradeKind::Shares, false, {kAnna, 0});
    m.selectItem(0);
    // Nothing is clamped: an out-of-range or non-integer value only blocks takeover, and a blocked
    // takeover leaves the pending list empty.
    m.setQuantityText(c.quantity);
    m.setPriceText(c.price);
    if (*c.from != 0) {
      m.setTimeOption(TimeOption::Zeitraum);
      m.setFromText(c.from);
    }
    EXPECT_EQ(m.quantityText(), c.quantity) << "the text stays as typed";
    const auto refusal = m.takeOverRefusal();
    if (*c.refusal == 0) {
      EXPECT_EQ(refusal, std::nullopt);
      EXPECT_TRUE(m.takeOver(kNow));
      EXPECT_EQ(m.pending().size(), 1u);
    } else {
      ASSERT_TRUE(refusal);
      EXPECT_EQ(refusal->title, "Ungültige Eingabe");
      EXPECT_EQ(refusal->text, c.refusal);
      EXPECT_FALSE(m.takeOver(kNow));
      EXPECT_TRUE(m.pending().empty()) << "nothing is taken over";
    }
  }
  // A goods order of nothing: buying presets no quantity, so "Übernehmen" refuses until one is typed.
  auto goods = dialog("Waren kaufen", TradeKind::Goods, false, {kHolz, 1});
  goods.selectItem(0);
  EXPECT_FALSE(goods.takeOver(kNow));
  EXPECT_FALSE(goods.okEnabled()) << "\"Fertig\" needs an order";
  // Typing a quantity lets takeover pass, and with one pending order Fertig becomes enabled.
  goods.setQuantityText("3");
  EXPECT_TRUE(goods.takeOver(kNow));
  EXPECT_TRUE(goods.okEnabled());
}

}  // namespace
}  // namespace ovrel::turn
