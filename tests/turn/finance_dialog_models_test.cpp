// The founding, share issue, dividend, bankruptcy, credit and saving dialogs: their fields and
// texts, what they refuse, and the lines "OK" adds.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

// Passed as the time to every commit below; no expectation in this file reads it back.
constexpr platform::DateValue kNow = 1772366400;

// Each test gets a fresh dialogWorld, and index is declared after world because it is built from
// it. The Dividend test relies on a model built after an edit to world seeing that edit. turn
// collects the lines that commits add, so tests can count them across several dialogs.
struct FinanceDialogTest : ::testing::Test {
  state::GameState world = dialogWorld();
  StateIndex index{world};
  Turn turn;
};

// Kind 1 founds a company and kind 2 a bank, with minimum capitals of 100'000 and 2'000'000, the
// values dialogWorld gives laws 17 and 18. Capital is value per share times shares: 1000 × 100 =
// 100'000 just passes and 999 × 100 = 99'900 fails. A typed 99 shares is refused, so the preset
// 100 stays.
TEST_F(FinanceDialogTest, FoundingEnablesOkOnlyWithTheMinimumAndAName) {
  struct Case {
    int32_t kind;
    const char* name;
    int64_t value;
    int64_t shares;
    bool ok;
  } cases[] = {
      {1, "Neue Säge", 1000, 100, true},    // 100'000 = the minimum
      {1, "Neue Säge", 1000, 99, true},     // 99 typed is refused; the value stays at 100
      {1, "Neue Säge", 999, 100, false},    // 99'900
      {1, "", 1000, 100, false},            // no name
      {2, "Neue Bank", 1000, 1999, false},  // 1'999'000 < 2'000'000
      {2, "Neue Bank", 1000, 2000, true},
  };
  // A fresh model per case keeps one case's refused input out of the next.
  for (const Case& c : cases) {
    FoundingDialogModel m(index, c.kind, {kAnna, 0});
    m.setName(c.name);
    m.setValuePerShare(c.value, true);
    m.setShares(c.shares, true);
    EXPECT_EQ(m.okEnabled(), c.ok) << c.name << " " << c.value << " x " << c.shares;
  }
}

// The second argument tells a spin box (true) from a slider (false). A spin value past sliderMax
// raises it, while a slider value past it is dropped. A spin value above 100'000'000 is refused
// and the old value is kept. A founder percent above 100 is clamped instead. A refused share count
// keeps 1000, while the box text still shows the typed 50.
TEST_F(FinanceDialogTest, FoundingSlidersSpinBoxesAndTexts) {
  FoundingDialogModel m(index, 1, {kAnna, 0});
  m.setName("Neue Säge");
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
  EXPECT_EQ(m.valuePerShare().value, 5000) << "a value above the box's range is refused, not cut";
  ASSERT_TRUE(m.refusal());
  EXPECT_EQ(m.refusal()->text, "Wert / Anteil: Erlaubt sind ganze Zahlen von 1 bis 100'000'000.");
  m.setValuePerShare(20, false);
  m.setShares(1000, false);
  // 20 % of 1000 shares gives 200 founder shares, costing 20 × 200 = 4'000. The capital 20 × 1000
  // = 20'000 is below the 100'000 shown as the minimum.
  m.setFounderPercent(20);
  EXPECT_EQ(m.founderShares(), 200);
  EXPECT_EQ(m.capitalText(), "Startkapital (min. 100'000): 20'000");
  EXPECT_EQ(m.costText(), "Kosten der jungen Aktien: 4'000") << "20 per share for the founder's 200 shares";
  m.setFounderPercent(150);
  EXPECT_EQ(m.founderPercent().value, 100);
  m.setShares(50, true);
  EXPECT_EQ(m.shares().value, 1000);
  EXPECT_EQ(m.shares().text, "50");
}

// Names are compared exactly against both companies and banks, so 'holz ag' passes beside 'Holz
// AG'. testName and refusal carry the same text, but their titles differ in capitalization. While
// a name is refused, commit adds nothing.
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
  // ';' is the field separator of the command lines below, so it is refused as 'Ungültiger Name',
  // and so is a line break.
  for (const char* bad : {"Holz;AG", "Holz\nAG"}) {
    m.setName(bad);
    ASSERT_TRUE(m.refusal()) << bad;
    EXPECT_EQ(m.refusal()->title, "Ungültiger Name");
    EXPECT_TRUE(m.commit(turn, kNow).empty()) << bad;
  }
  EXPECT_TRUE(turn.commands.empty());

  m.setName("holz ag");
  // The first line is 'Au;FG;name;actor id;actor kind;capital;shares' with 1000 × 1000 =
  // 1'000'000. It is followed by 'Fi;IK2;actor;kind;name;dialog kind;founder shares' with 20 % of
  // 1000 = 200. The bank below writes BG and 2 where a company writes FG and 1.
  const auto added = m.commit(turn, kNow);
  EXPECT_EQ(linesOf(added),
            (std::vector<std::string>{"Au;FG;holz ag;5;0;1000000;1000", "Fi;IK2;5;0;holz ag;1;200"}));
  EXPECT_EQ(turn.commands.size(), 2u);
  EXPECT_EQ(turn.commands[0].actorId, kAnna);
  expectDescribed(world, added);

  // A company may found a bank: 2000 × 1000 meets the 2'000'000 minimum exactly, and 55 % of 1000
  // gives 550 founder shares.
  FoundingDialogModel bank(index, 2, {kHolz, 1});
  bank.setName("Holzbank");
  bank.setValuePerShare(2000, true);
  bank.setShares(1000, true);
  bank.setFounderPercent(55);
  EXPECT_EQ(linesOf(bank.commit(turn, kNow)),
            (std::vector<std::string>{"Au;BG;Holzbank;10;1;2000000;1000", "Fi;IK2;10;1;Holzbank;2;550"}));
}

// Of Holz AG's 1000 shares, 600 + 100 are held, which leaves 300 unplaced and locks the price to
// the nominal 12. The count starts at 10. 250 × 12 = 3'000 and 250 / 1000 = 25 %. The line reads
// 'Fi;NA;owner id;owner kind;count;price'.
TEST_F(FinanceDialogTest, ShareIssue) {
  // Holz AG's stock has 300 new shares still unplaced: the price stays at the issue price.
  ShareIssueDialogModel m(index, {kHolz, 1});
  EXPECT_EQ(m.title(), "Aktien Emission für Holz AG");
  EXPECT_EQ(m.openStatus(), "Neue Aktien für Firma 'Holz AG'  ausgeben");
  EXPECT_EQ(m.count(), 10);
  EXPECT_EQ(m.price(), 12);
  EXPECT_FALSE(m.priceEnabled());
  // Ignored while priceEnabled is false.
  m.setPrice(99);
  EXPECT_EQ(m.price(), 12);
  m.setCount(250);
  EXPECT_EQ(m.totalText(), "3'000");
  EXPECT_EQ(m.shareText(), "25% der bisherigen Aktienmenge");
  m.setCount(0);
  EXPECT_EQ(m.count(), 250);
  EXPECT_TRUE(m.refusal()) << "0 new shares are refused, not made 1";
  m.setCount(250);
  const auto added = m.commit(turn, kNow);
  EXPECT_EQ(linesOf(added), std::vector<std::string>{"Fi;NA;10;1;250;12"});
  expectDescribed(world, added);

  // Every share of the bank's stock is placed: the price can change.
  ShareIssueDialogModel bank(index, {kBank, 2});
  // All 500 bank shares are held by player 1, so the price is free and starts at the nominal 100.
  // The count keeps its preset 10.
  EXPECT_TRUE(bank.priceEnabled());
  EXPECT_EQ(bank.price(), 100);
  bank.setPrice(150);
  EXPECT_EQ(linesOf(bank.commit(turn, kNow)), std::vector<std::string>{"Fi;NA;2;2;10;150"});
  EXPECT_EQ(turn.commands.size(), 2u);

  // Fremd GmbH has no stock, so the percentage has no number.
  ShareIssueDialogModel noStock(index, {kFremd, 1});
  EXPECT_EQ(noStock.shareText(), "% der bisherigen Aktienmenge");
}

// The maximum is the profit of 9'000, and setAmount cuts larger amounts to it; typed text is
// refused instead, as the next test shows. 2'500 / 1'000 shares = 2.50, and 6'500 is 9'000 less
// 2'500.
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

  // companies[0] is Holz AG. After a loss the maximum is 0, so any amount is cut to 0.
  world.companies[0].profit() = -400;
  DividendDialogModel loss(index, {kHolz, 1});
  loss.setAmount(100);
  EXPECT_EQ(loss.amount(), 0) << "nothing to pay out of a loss";
  EXPECT_EQ(DividendDialogModel(index, {kFremd, 1}).perShareText(), "") << "no stock";
}

// Every typed number of these dialogs is read one way: a value outside the field's range is
// refused with the field's name and range, the dialog adds nothing, and the value is never cut.
TEST_F(FinanceDialogTest, TypedNumbersOutsideTheirRangeAreRefusedNotCut) {
  // Each case holds a factory, so every case builds a fresh model on the fixture's index.
  struct Case {
    const char* what;
    std::function<std::unique_ptr<CommandDialog>(const StateIndex&)> make;
    const char* refusal;  // "" adds the line below
    const char* line;
  };
  const auto dividend = [](const char* typed) {
    return [typed](const StateIndex& index) {
      auto m = std::make_unique<DividendDialogModel>(index, state::OwnerRef{kHolz, 1});
      m->setAmountText(typed);
      return m;
    };
  };
  // Uses the bank so that the typed price is read, since its price field is enabled.
  const auto issue = [](const char* count, const char* price) {
    return [count, price](const StateIndex& index) {
      auto m = std::make_unique<ShareIssueDialogModel>(index, state::OwnerRef{kBank, 2});
      m->setCountText(count);
      m->setPriceText(price);
      return m;
    };
  };
  // The product of value and shares must also fit the capital field, so 100'000'000 × 100'000 =
  // 10'000'000'000'000 is refused. 1'000 × 100 = 100'000 is the smallest capital that passes.
  const auto founding = [](const char* value, const char* shares, const char* percent) {
    return [=](const StateIndex& index) {
      auto m = std::make_unique<FoundingDialogModel>(index, 1, state::OwnerRef{kAnna, 0});
      m->setName("Neue Säge");
      m->setValuePerShareText(value);
      m->setSharesText(shares);
      m->setFounderPercentText(percent);
      return m;
    };
  };
  const Case cases[] = {
      // The profit is 9'000: 9999 was once silently made 999 by the box.
      {"dividend above the profit", dividend("9999"), "Dividende: Erlaubt sind ganze Zahlen von 0 bis 9'000.", ""},
      {"dividend with a sign", dividend("-1"),
       "Dividende: \"-1\" ist keine ganze Zahl. Erlaubt sind ganze Zahlen von 0 bis 9'000.", ""},
      {"dividend, all of it", dividend("9'000"), "", "Fi;DA;10;1;9000"},
      {"dividend of nothing", dividend("0"), "", "Fi;DA;10;1;0"},
      {"no new shares", issue("0", "100"), "Anzahl neuer Aktien: Erlaubt sind ganze Zahlen von 1 bis 1'000'000.", ""},
      {"a price of letters", issue("10", "10a"),
       "Ausgabepreis: \"10a\" ist keine ganze Zahl. Erlaubt sind ganze Zahlen von 1 bis 100'000'000.", ""},
      {"an issue at the limits", issue("1'000'000", "100'000'000"), "", "Fi;NA;2;2;1000000;100000000"},
      {"founder share above 100", founding("1'000", "100", "101"),
       "Anzahl der Besitzeraktien bei Gründung: Erlaubt sind ganze Zahlen von 20 bis 100.", ""},
      {"99 shares", founding("1'000", "99", "20"),
       "Anzahl Anteile: Erlaubt sind ganze Zahlen von 100 bis 100'000'000.", ""},
      // 100'000'000 × 100'000 is past what the founding line's capital field carries.
      {"a capital past 32 bits", founding("100'000'000", "100'000", "20"),
       "Startkapital: Erlaubt sind ganze Zahlen von 100'000 bis 2'147'483'647.", ""},
      {"a founding", founding("1'000", "100", "20"), "", "Au;FG;Neue Säge;5;0;100000;100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Turn t;
    auto m = c.make(index);
    // The refusal is read before commit. A local Turn shows that a refused commit left no command
    // behind.
    const auto refusal = m->refusal();
    const auto added = m->commit(t, kNow);
    if (*c.refusal == 0) {
      EXPECT_EQ(refusal, std::nullopt);
      ASSERT_FALSE(added.empty());
      EXPECT_EQ(added[0].text, c.line);
    } else {
      ASSERT_TRUE(refusal);
      EXPECT_EQ(refusal->title, "Ungültige Eingabe");
      EXPECT_EQ(refusal->text, c.refusal);
      EXPECT_TRUE(added.empty());
      EXPECT_TRUE(t.commands.empty());
    }
  }
}

// A name with a character the game's files cannot hold is refused where it is typed, naming the
// character, by "testen" and by "OK"; it is never written with "?" in its place.
TEST_F(FinanceDialogTest, FoundingRefusesANameTheFilesCannotHold) {
  // Umlauts, ß and '&' pass, while €, Ō and an emoji are refused. Both refusal and testName begin
  // their text by naming the character.
  struct Case {
    const char* name;
    const char* character;  // "" when the name can be written
  } cases[] = {{"Holz€ AG", "€"}, {"Sägewerk Ōsaka", "Ō"}, {"Forst 🌲", "🌲"}, {"Größe & Söhne", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FoundingDialogModel m(index, 1, {kAnna, 0});
    // With the preset 100 shares, 1000 per share reaches the 100'000 minimum, so an accepted name
    // commits its two lines.
    m.setValuePerShare(1000, true);
    m.setName(c.name);
    Turn t;
    if (*c.character == 0) {
      EXPECT_EQ(m.refusal(), std::nullopt);
      EXPECT_EQ(m.testName().title, "positiver Namenstest");
      EXPECT_EQ(m.commit(t, kNow).size(), 2u);
      continue;
    }
    const std::string text = "Name: Das Zeichen \"" + std::string(c.character) + "\"";
    ASSERT_TRUE(m.refusal());
    // rfind at position 0 checks the expected text only as a prefix.
    EXPECT_EQ(m.refusal()->text.rfind(text, 0), 0u) << m.refusal()->text;
    EXPECT_EQ(m.testName().text.rfind(text, 0), 0u) << m.testName().text;
    EXPECT_TRUE(m.commit(t, kNow).empty());
  }
}

// The preset option writes 5 as the last field and option 0 writes 2. An option number past
// kOptions is ignored, so option 0 stays.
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

// The rate is shown as the stored value divided by 10 (70 shows 7.00). The rating is in hundredths
// of a percent of the maximum: 10'000 × 5000 / 10000 = 5'000, and 250'000 × 12500 / 10000 =
// 312'500. Full-term interest is 10'000 × 20 × 7 % = 14'000, repaid as 24'000.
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
  // An index past the two offers gives an empty text.
  EXPECT_EQ(m.details(2), "");
  EXPECT_TRUE(m.taken().empty()) << "no offer is taken at opening";
  EXPECT_FALSE(m.okEnabled());
  EXPECT_TRUE(m.commit(turn, kNow).empty());

  // take(7) is ignored, and removing row 0 drops Kleinkredit. That leaves 'Fi;KA;actor;kind;offer
  // id;amount', whose amount is the full maximum written with apostrophes.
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

  // The same offer taken twice gives two rows and two lines, so with Anna's line the fixture turn
  // holds 3.
  CreditDialogModel company(index, {kHolz, 1});
  company.take(0);
  company.take(0);
  EXPECT_EQ(linesOf(company.commit(turn, kNow)),
            (std::vector<std::string>{"Fi;KA;10;1;61;10'000", "Fi;KA;10;1;61;10'000"}));
  EXPECT_EQ(turn.commands.size(), 3u);
}

// Stadtbank's stored 40 shows as 4.00. Each refused amount is either not a whole number or outside
// 1 to 2'147'483'647; 2147483648 is one past the top.
TEST_F(FinanceDialogTest, SavingAsksForAnAmountPerBank) {
  SavingDialogModel m(index, {kHolz, 1});
  ASSERT_EQ(m.banks().size(), 2u);
  EXPECT_EQ(m.banks()[1].cells, (std::vector<std::string>{"Stadtbank", "4.00"}));
  EXPECT_EQ(m.details(0), "Bank: Waldbank\nZinssatz: 2.50 pro Runde\n");
  EXPECT_EQ(m.inputTitle(1), "Bei Stadtbank Geld sparen");
  EXPECT_FALSE(m.okEnabled()) << "nothing to save yet";
  for (const char* refused : {"0", "abc", "-50", "12.5", "99999999999999999999", "2147483648"}) {
    const auto message = m.addSaving(0, refused);
    ASSERT_TRUE(message) << refused;
    EXPECT_NE(message->text.find("Summe: "), std::string::npos) << message->text;
    EXPECT_NE(message->text.find("von 1 bis 2'147'483'647"), std::string::npos) << message->text;
  }
  EXPECT_TRUE(m.savings().empty()) << "a refused amount adds no row";
  // Rows keep their order: 1'000 at Waldbank, then 12'500 and 7 at Stadtbank. Removing row 2 drops
  // the 7. Each line carries bank id 2 or 3 and the formatted amount.
  EXPECT_EQ(m.addSaving(0, "1000"), std::nullopt);
  EXPECT_EQ(m.addSaving(1, "12'500"), std::nullopt);
  EXPECT_EQ(m.addSaving(1, "7"), std::nullopt);
  EXPECT_TRUE(m.okEnabled());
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
