// The founding, share issue, dividend, bankruptcy, credit and saving dialogs: their fields and
// texts, what they refuse, and the lines "OK" adds.
#include <gtest/gtest.h>

#include "dialog_world.hpp"
#include "turn/bankruptcy_dialog_model.hpp"
#include "turn/credit_dialog_model.hpp"
#include "turn/dividend_dialog_model.hpp"
#include "turn/founding_dialog_model.hpp"
#include "turn/saving_dialog_model.hpp"
#include "turn/share_issue_dialog_model.hpp"

namespace ovrel::turn {
namespace {

using namespace testing;

constexpr platform::DateValue kNow = 1772366400;

struct FinanceDialogTest : ::testing::Test {
  state::GameState world = dialogWorld();
  StateIndex index{world};
  Turn turn;
};

TEST_F(FinanceDialogTest, FoundingEnablesOkOnlyWithTheMinimumAndAName) {
  struct Case {
    int32_t kind;
    const char* name;
    int64_t value;
    int64_t shares;
    bool ok;
  } cases[] = {
      {1, "Neue Säge", 1000, 100, true},    // 100'000 = the minimum
      {1, "Neue Säge", 1000, 99, true},     // no 99 shares: the spin box holds at its minimum, 100
      {1, "Neue Säge", 999, 100, false},    // 99'900
      {1, "", 1000, 100, false},            // no name
      {2, "Neue Bank", 1000, 1999, false},  // 1'999'000 < 2'000'000
      {2, "Neue Bank", 1000, 2000, true},
  };
  for (const Case& c : cases) {
    FoundingDialogModel m(index, c.kind, {kAnna, 0});
    m.setName(c.name);
    m.setValuePerShare(c.value, true);
    m.setShares(c.shares, true);
    EXPECT_EQ(m.okEnabled(), c.ok) << c.name << " " << c.value << " x " << c.shares;
  }
}

TEST_F(FinanceDialogTest, FoundingSlidersSpinBoxesAndTexts) {
  FoundingDialogModel m(index, 1, {kAnna, 0});
  EXPECT_EQ(m.title(), "Firma gründen");
  EXPECT_EQ(m.toolTip(), "Es werden 100'000 benötigt, um eine neue Firma zu gründen");
  EXPECT_EQ(FoundingDialogModel(index, 2, {kHolz, 1}).toolTip(),
            "Es werden 2'000'000 benötigt, um eine neue Bank zu gründen");
  EXPECT_EQ(m.valuePerShare().sliderMax, 1000);
  m.setValuePerShare(5000, true);
  EXPECT_EQ(m.valuePerShare().value, 5000);
  EXPECT_EQ(m.valuePerShare().sliderMax, 5000) << "a spin value of 5,000 raises the slider's maximum";
  m.setValuePerShare(7000, false);
  EXPECT_EQ(m.valuePerShare().value, 5000) << "the slider stays within its range";
  m.setValuePerShare(200'000'000, true);
  EXPECT_EQ(m.valuePerShare().value, 100'000'000);
  m.setValuePerShare(20, false);
  m.setShares(1000, false);
  m.setFounderPercent(20);
  EXPECT_EQ(m.founderShares(), 200);
  EXPECT_EQ(m.capitalText(), "Startkapital (min. 100'000): 20'000");
  EXPECT_EQ(m.costText(), "Kosten der jungen Aktien: 4'000") << "20 per share for the founder's 200 shares";
  m.setFounderPercent(150);
  EXPECT_EQ(m.founderPercent().value, 100);
  m.setShares(50, true);
  EXPECT_EQ(m.shares().value, 100);
}

TEST_F(FinanceDialogTest, FoundingTestsTheNameExactlyAndAddsTwoLines) {
  FoundingDialogModel m(index, 1, {kAnna, 0});
  m.setValuePerShare(1000, true);
  m.setShares(1000, true);
  m.setFounderPercent(20);
  m.setName("Holz AG");
  EXPECT_EQ(m.testName(),
            (DialogMessage{"negativer Namenstest", "Es gibt bereits eine Firma mit dem Namen 'Holz AG'"}));
  EXPECT_EQ(m.refusal(),
            (DialogMessage{"Negativer Namenstest", "Es gibt bereits eine Firma mit dem Namen 'Holz AG'"}));
  EXPECT_TRUE(m.commit(turn, kNow).empty());
  m.setName("Waldbank");
  EXPECT_EQ(m.testName().title, "negativer Namenstest") << "bank names count too";
  m.setName("holz ag");
  EXPECT_EQ(m.testName(),
            (DialogMessage{"positiver Namenstest", "Der Namen 'holz ag' ist noch nicht vorhanden"}))
      << "names differing only in case are different";
  for (const char* bad : {"Holz;AG", "Holz\nAG"}) {
    m.setName(bad);
    ASSERT_TRUE(m.refusal()) << bad;
    EXPECT_EQ(m.refusal()->title, "Ungültiger Name");
    EXPECT_TRUE(m.commit(turn, kNow).empty()) << bad;
  }
  EXPECT_TRUE(turn.commands.empty());

  m.setName("holz ag");
  const auto added = m.commit(turn, kNow);
  EXPECT_EQ(linesOf(added),
            (std::vector<std::string>{"Au;FG;holz ag;5;0;1000000;1000", "Fi;IK2;5;0;holz ag;1;200"}));
  EXPECT_EQ(turn.commands.size(), 2u);
  EXPECT_EQ(turn.commands[0].actorId, kAnna);
  expectDescribed(world, added);

  FoundingDialogModel bank(index, 2, {kHolz, 1});
  bank.setName("Holzbank");
  bank.setValuePerShare(2000, true);
  bank.setShares(1000, true);
  bank.setFounderPercent(55);
  EXPECT_EQ(linesOf(bank.commit(turn, kNow)),
            (std::vector<std::string>{"Au;BG;Holzbank;10;1;2000000;1000", "Fi;IK2;10;1;Holzbank;2;550"}));
}

TEST_F(FinanceDialogTest, ShareIssue) {
  // Holz AG's stock has 300 new shares still unplaced: the price stays at the issue price.
  ShareIssueDialogModel m(index, {kHolz, 1});
  EXPECT_EQ(m.title(), "Aktien Emission für Holz AG");
  EXPECT_EQ(m.openStatus(), "Neue Aktien für Firma 'Holz AG'  ausgeben");
  EXPECT_EQ(m.count(), 10);
  EXPECT_EQ(m.price(), 12);
  EXPECT_FALSE(m.priceEnabled());
  m.setPrice(99);
  EXPECT_EQ(m.price(), 12);
  m.setCount(250);
  EXPECT_EQ(m.totalText(), "3'000");
  EXPECT_EQ(m.shareText(), "25% der bisherigen Aktienmenge");
  m.setCount(0);
  EXPECT_EQ(m.count(), 1);
  m.setCount(250);
  const auto added = m.commit(turn, kNow);
  EXPECT_EQ(linesOf(added), std::vector<std::string>{"Fi;NA;10;1;250;12"});
  expectDescribed(world, added);

  // Every share of the bank's stock is placed: the price can change.
  ShareIssueDialogModel bank(index, {kBank, 2});
  EXPECT_TRUE(bank.priceEnabled());
  EXPECT_EQ(bank.price(), 100);
  bank.setPrice(150);
  EXPECT_EQ(linesOf(bank.commit(turn, kNow)), std::vector<std::string>{"Fi;NA;2;2;10;150"});
  EXPECT_EQ(turn.commands.size(), 2u);

  ShareIssueDialogModel noStock(index, {kFremd, 1});
  EXPECT_EQ(noStock.shareText(), "% der bisherigen Aktienmenge");
}

TEST_F(FinanceDialogTest, Dividend) {
  DividendDialogModel m(index, {kHolz, 1});
  EXPECT_EQ(m.title(), "Dividende ausschütten für Holz AG");
  EXPECT_EQ(m.openStatus(), "Dividende für Firma 'Holz AG'  festlegen");
  EXPECT_EQ(m.maximum(), 9000);
  m.setAmount(12000);
  EXPECT_EQ(m.amount(), 9000);
  m.setAmount(2500);
  EXPECT_EQ(m.profitText(), "9'000");
  EXPECT_EQ(m.perShareText(), "2.50") << "2'500 over 1'000 shares";
  EXPECT_EQ(m.equityText(), "6'500");
  const auto added = m.commit(turn, kNow);
  EXPECT_EQ(linesOf(added), std::vector<std::string>{"Fi;DA;10;1;2500"});
  expectDescribed(world, added);

  world.companies[0].profit() = -400;
  DividendDialogModel loss(index, {kHolz, 1});
  loss.setAmount(100);
  EXPECT_EQ(loss.amount(), 0) << "nothing to pay out of a loss";
  EXPECT_EQ(DividendDialogModel(index, {kFremd, 1}).perShareText(), "") << "no stock";
}

TEST_F(FinanceDialogTest, Bankruptcy) {
  BankruptcyDialogModel m(index, {kHolz, 1});
  EXPECT_EQ(m.openStatus(), "Konkurs für Firma 'Holz AG'  anmelden");
  EXPECT_EQ(m.cancelStatus(), "Doch keinen Konkurs anmelden");
  EXPECT_EQ(BankruptcyDialogModel::kOptions[m.option()], "normal (5 Runden)");
  auto added = m.commit(turn, kNow);
  EXPECT_EQ(linesOf(added), std::vector<std::string>{"Au;FK;10;1;5"}) << "without changing the option";
  expectDescribed(world, added);
  m.setOption(0);
  m.setOption(9);  // no such option
  EXPECT_EQ(linesOf(m.commit(turn, kNow)), std::vector<std::string>{"Au;FK;10;1;2"});
}

TEST_F(FinanceDialogTest, CreditOffersDetailsAndTakenRows) {
  CreditDialogModel m(index, {kAnna, 0});
  ASSERT_EQ(m.offers().size(), 2u);
  EXPECT_EQ(m.offers()[0].cells,
            (std::vector<std::string>{"Kleinkredit", "Waldbank", "7.00", "10'000", "20"}));
  EXPECT_EQ(m.details(0),
            "Kredit: Kleinkredit\n"
            "Kreditgebende Bank: Waldbank\n"
            "Maximale Kreditsumme: 10'000\n"
            "zu einem Zinssatz: 7.00% pro Runde\n\n"
            "maximale Laufzeit: 20 Runden\n\n"
            "Zinsen bei voller Laufzeit: 14'000\n"
            "Rückzahlung bei Fälligkeit: 24'000\n"
            "die erforderliche Bonität ist 5'000\n"
            "Das entspricht 50.00% der Kreditsumme");
  // 250'000 × 40 × 4.5 % = 450'000; rating 125.00 % of the sum.
  EXPECT_NE(
      m.details(1).find("Zinsen bei voller Laufzeit: 450'000\nRückzahlung bei Fälligkeit: 700'000\n"
                        "die erforderliche Bonität ist 312'500\nDas entspricht 125.00% der Kreditsumme"),
      std::string::npos)
      << m.details(1);
  EXPECT_EQ(m.details(2), "");

  m.take(0);
  m.take(1);
  m.take(7);  // no such offer
  ASSERT_EQ(m.taken().size(), 2u);
  m.removeTaken(0);  // a right click on the first row
  const auto added = m.commit(turn, kNow);
  EXPECT_EQ(linesOf(added), std::vector<std::string>{"Fi;KA;5;0;62;250'000"});
  expectDescribed(world, added);
  EXPECT_NE(DescribeCommand(world, added[0].text).find(" über 250'000 "), std::string::npos)
      << "the amount text is read with its apostrophes";

  CreditDialogModel company(index, {kHolz, 1});
  company.take(0);
  company.take(0);
  EXPECT_EQ(linesOf(company.commit(turn, kNow)),
            (std::vector<std::string>{"Fi;KA;10;1;61;10'000", "Fi;KA;10;1;61;10'000"}));
  EXPECT_EQ(turn.commands.size(), 3u);
}

TEST_F(FinanceDialogTest, SavingAsksForAnAmountPerBank) {
  SavingDialogModel m(index, {kHolz, 1});
  ASSERT_EQ(m.banks().size(), 2u);
  EXPECT_EQ(m.banks()[1].cells, (std::vector<std::string>{"Stadtbank", "4.00"}));
  EXPECT_EQ(m.details(0), "Bank: Waldbank\nZinssatz: 2.50 pro Runde\n");
  EXPECT_EQ(m.inputTitle(1), "Bei Stadtbank Geld sparen");
  EXPECT_FALSE(m.addSaving(0, "0"));
  EXPECT_FALSE(m.addSaving(0, "abc"));
  EXPECT_FALSE(m.addSaving(0, "-50"));
  EXPECT_TRUE(m.addSaving(0, "1000"));
  EXPECT_TRUE(m.addSaving(1, "12'500"));
  EXPECT_TRUE(m.addSaving(1, "7"));
  EXPECT_EQ(m.savings()[1].cells, (std::vector<std::string>{"Stadtbank", "4.00", "12'500"}));
  m.removeSaving(2);
  const auto added = m.commit(turn, kNow);
  EXPECT_EQ(linesOf(added), (std::vector<std::string>{"Fi;GS;10;1;2;1'000", "Fi;GS;10;1;3;12'500"}));
  expectDescribed(world, added);
  EXPECT_EQ(DescribeCommand(world, added[1].text),
            "Firma 'Holz AG' : Bei der Bank Stadtbank 12'500 sparen für 4.00 % Zinsen");
}

}  // namespace
}  // namespace ovrel::turn
