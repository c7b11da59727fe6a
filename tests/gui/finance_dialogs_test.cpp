// The trading, founding, share issue, dividend, bankruptcy, credit and saving dialogs open from
// their buttons in the game window over the demo world with their controls, and "OK" / "Fertig"
// puts the dialog's lines into the turn that "Aktionen" lists. With OVREL_SHOTS set, each dialog
// is saved as a picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest/QTest>
#include <fstream>

#include "devkit/settings_writer.hpp"
#include "devkit/state_writer.hpp"
#include "devserver/demo_world.hpp"
#include "gui/bankruptcy_dialog.hpp"
#include "gui/credit_dialog.hpp"
#include "gui/dividend_dialog.hpp"
#include "gui/founding_dialog.hpp"
#include "gui/game_window.hpp"
#include "gui/saving_dialog.hpp"
#include "gui/share_issue_dialog.hpp"
#include "gui/trading_dialog.hpp"
#include "demo_game_fixture.hpp"
#include "gui_support.hpp"
#include "net/statistics.hpp"
#include "state/state_loader.hpp"
#include "store/sign_in.hpp"
#include "support/scripted_ui.hpp"
#include "support/temp_dir.hpp"
#include "turn/describe.hpp"

namespace ovrel::gui {
namespace {

using testing::rightClickRow;
using testing::whenShown;

namespace fs = std::filesystem;
using shell::GameButton;
using shell::GameList;

// The fixture's model, session and temporary game files serve this test unchanged; this type adds
// only the selection of Anna's company, which the company-side dialogs act for.
struct FinanceDialogsTest : testing::DemoGameFixture {

  // Selects Anna's company on "Firmen".
  void selectOwnCompany(GameWindow& window) {
    // The companies list is read only after index 1 ("Firmen") is current and refreshed, so its
    // rows are the model's rows when the loop searches them.
    window.tabs()->setCurrentIndex(1);
    window.refresh();
    ListView* companies = window.listOf(GameList::Companies);
    for (int r = 0; r < companies->model()->rowCount(); ++r) {
      // Matching is on the whole cell text; if no row matches, nothing is selected and the
      // assertion below fails.
      if (companies->model()->index(r, 0).data().toString() == "Holzbetrieb Anna") companies->selectRow(r);
    }
    // An ASSERT inside a void helper leaves only the helper, so a failed selection does not stop
    // the calling test, which then goes on acting without a company.
    ASSERT_EQ(window.statusField(2)->fullText(), "Firma ausgewählt: Holzbetrieb Anna");
  }

};

// One window and one turn carry all the dialogs in order, so the command counts build on each
// other: 1 after buying shares, still 1 after the cancelled new shares, 2 after selling goods, 4
// after founding (two lines), and so on.
TEST_F(FinanceDialogsTest, EachDialogOpensFromItsButtonAndAddsItsLines) {
  ASSERT_TRUE(model);
  GameWindow window(*model, fs::path(OVREL_DATA_DIR));
  window.show();

  // "Aktien kaufen" on "Privat": an order for the first stock.
  whenShown<TradingDialog>([](TradingDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Aktien kaufen - Spieler Anna");
    EXPECT_EQ(d.items()->model()->headerData(4, Qt::Horizontal).toString(), "HandelsVol.");
    // Taking over needs a selected row; the button is enabled once row 0 is selected.
    EXPECT_FALSE(d.takeOverButton()->isEnabled());
    d.items()->selectRow(0);
    EXPECT_TRUE(d.takeOverButton()->isEnabled());
    testing::typeInto(d.quantity(), "20");
    d.option(turn::TimeOption::Zeitraum)->click();
    EXPECT_TRUE(d.to()->isEnabled());
    // Choosing "Zeitraum" enables the end field and presets it one above the start, e.g. from 6 to
    // 7.
    EXPECT_EQ(d.to()->text().toInt(), d.from()->text().toInt() + 1);
    // The order goes only into the dialog's own list; the turn gains its line when "Fertig" is
    // clicked.
    d.takeOverButton()->click();
    EXPECT_EQ(d.orders()->model()->rowCount(), 1);
    testing::shot(d, "dialog-trading-shares");
    d.doneButton()->click();
  });
  // The handler is queued before the click: its zero-delay timer fires inside the dialog's modal
  // loop, so click returns only after the handler has closed the dialog.
  click(window, GameButton::PrivateBuyShares);
  ASSERT_EQ(model->turn().commands.size(), 1u);
  EXPECT_TRUE(lastLine().starts_with("Ha;AK;")) << lastLine();

  // "Junge Aktien": price and time are fixed.
  whenShown<TradingDialog>([](TradingDialog& d) {
    EXPECT_FALSE(d.price()->isEnabled());
    EXPECT_FALSE(d.option(turn::TimeOption::Zeitpunkt)->isEnabled());
    EXPECT_FALSE(d.from()->isEnabled());
    // Closing by reject is "Abbruch": the turn keeps its one line, checked below.
    d.reject();
  });
  click(window, GameButton::PrivateNewShares);
  EXPECT_EQ(model->turn().commands.size(), 1u) << "Abbruch adds nothing";

  // "Waren verkaufen" for the company: two orders, the first removed by a right click.
  selectOwnCompany(window);
  whenShown<TradingDialog>([](TradingDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Waren verkaufen - Firma Holzbetrieb Anna");
    d.items()->selectRow(0);
    // The quantity is shown with ' as thousands separator, so it is stripped before toInt; "1'200"
    // becomes 1200, while toInt on "1'200" would give 0.
    EXPECT_GT(d.quantity()->text().remove('\'').toInt(), 0) << "selling presets what is in stock";
    d.takeOverButton()->click();
    d.items()->selectRow(1);
    d.takeOverButton()->click();
    ASSERT_EQ(d.orders()->model()->rowCount(), 2);
    testing::shot(d, "dialog-trading-goods");
    // The right click removes the first of the two orders, so one goods line reaches the turn and
    // the count goes from 1 to 2.
    rightClickRow(d.orders(), 0);
    EXPECT_EQ(d.orders()->model()->rowCount(), 1);
    d.doneButton()->click();
  });
  click(window, GameButton::SellGoods);
  ASSERT_EQ(model->turn().commands.size(), 2u);
  EXPECT_TRUE(lastLine().starts_with("Ha;WV;")) << lastLine();
  EXPECT_TRUE(lastLine().ends_with(";-1")) << lastLine();

  // "Firma gründen": a spin value above the slider raises it; two lines.
  whenShown<FoundingDialog>([](FoundingDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Firma gründen");
    EXPECT_FALSE(d.okButton()->isEnabled());
    d.name()->setText("Sägerei Anna");
    // A typed value of 5'000 above the slider's range raises the slider's maximum to 5000 and
    // moves the slider there, instead of being cut down.
    testing::typeInto(d.valueSpin(), "5'000");
    EXPECT_EQ(d.valueSlider()->maximum(), 5000);
    EXPECT_EQ(d.valueSlider()->value(), 5000);
    // Slider and spin box follow each other in both directions; here the slider drives the spin
    // text.
    d.sharesSlider()->setValue(200);
    EXPECT_EQ(d.sharesSpin()->text(), "200");
    EXPECT_TRUE(d.okButton()->isEnabled());
    testing::shot(d, "dialog-founding");
    d.okButton()->click();
  });
  click(window, GameButton::CompanyFoundCompany);
  // Founding adds two lines at once, taking the count from 2 to 4; the last of them starts with
  // "Fi;IK2;".
  ASSERT_EQ(model->turn().commands.size(), 4u);
  EXPECT_TRUE(lastLine().starts_with("Fi;IK2;")) << lastLine();

  whenShown<ShareIssueDialog>([](ShareIssueDialog& d) {
    EXPECT_EQ(d.count()->text(), "10");
    testing::shot(d, "dialog-share-issue");
    d.okButton()->click();
  });
  click(window, GameButton::IssueShares);
  EXPECT_TRUE(lastLine().starts_with("Fi;NA;")) << lastLine();

  whenShown<DividendDialog>([](DividendDialog& d) {
    // Above the profit: refused with the field and its range, and the box keeps what was typed.
    std::vector<std::string> refusals;
    // The refusal is captured instead of shown, since a real message box would block the test in
    // its own modal loop.
    d.setMessageBox([&](QWidget*, const std::string&, const std::string& text) { refusals.push_back(text); });
    testing::typeInto(d.amount(), "99999999");
    d.okButton()->click();
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_TRUE(refusals[0].starts_with("Dividende: Erlaubt sind ganze Zahlen von 0 bis ")) << refusals[0];
    // The dialog stays open and keeps the out-of-range text, so the player can correct it.
    EXPECT_EQ(d.amount()->text(), "99999999") << "never cut into the range";
    EXPECT_TRUE(d.isVisible());
    d.slider()->setValue(1000);
    // The slider writes the amount grouped as "1'000", yet the turn line below ends with the plain
    // ";1000", while the credit and saving lines end with grouped text.
    EXPECT_EQ(d.amount()->text(), "1'000");
    testing::shot(d, "dialog-dividend");
    d.okButton()->click();
  });
  click(window, GameButton::Dividend);
  EXPECT_TRUE(lastLine().ends_with(";1000")) << lastLine();

  whenShown<BankruptcyDialog>([](BankruptcyDialog& d) {
    EXPECT_TRUE(d.option(2)->isChecked());
    testing::shot(d, "dialog-bankruptcy");
    d.reject();
  });
  // Saved to prove that cancelling the bankruptcy dialog adds no line.
  const size_t before = model->turn().commands.size();
  click(window, GameButton::Bankruptcy);
  EXPECT_EQ(model->turn().commands.size(), before);
  EXPECT_EQ(window.statusField(2)->fullText(), "Doch keinen Konkurs anmelden");

  // "Kredit aufnehmen" on the company's inner tab: selecting an offer shows it, a double click
  // takes it.
  whenShown<CreditDialog>([](CreditDialog& d) {
    // The demo world must offer at least one credit, or the double click below would have nothing
    // to take.
    ASSERT_GT(d.offers()->model()->rowCount(), 0);
    d.offers()->selectRow(0);
    EXPECT_EQ(d.taken()->model()->rowCount(), 0);
    const QRect first = d.offers()->visualRect(d.offers()->model()->index(0, 0));
    // A double click as the mouse gives it: a click, then the second press.
    QTest::mouseClick(d.offers()->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(d.offers()->viewport(), Qt::LeftButton, {}, first.center());
    // The single click plus the double click take exactly one offer; the click alone only selects.
    EXPECT_EQ(d.taken()->model()->rowCount(), 1);
    EXPECT_TRUE(d.details()->toPlainText().startsWith("Kredit: "))
        << d.details()->toPlainText().toStdString();
    testing::shot(d, "dialog-credit");
    d.okButton()->click();
  });
  click(window, GameButton::CompanyTakeCredit);
  EXPECT_TRUE(lastLine().starts_with("Fi;KA;")) << lastLine();
  EXPECT_TRUE(lastLine().ends_with(";80'000")) << lastLine();

  whenShown<SavingDialog>([](SavingDialog& d) {
    // The input box is replaced so the saving amount is answered without a modal prompt; it checks
    // the preset 1000 and answers 2500.
    d.setInputBox([](QWidget*, const std::string& title, const std::string&, const std::string& preset) {
      EXPECT_EQ(preset, "1000");
      EXPECT_TRUE(title.starts_with("Bei ")) << title;
      return std::optional<std::string>("2500");
    });
    // Saving on row 0 is started directly, and the answered 2500 appears grouped as "2'500" at the
    // end of the turn line.
    d.saveAt(0);
    EXPECT_EQ(d.savings()->model()->rowCount(), 1);
    testing::shot(d, "dialog-saving");
    d.okButton()->click();
  });
  click(window, GameButton::PrivateSave);
  EXPECT_TRUE(lastLine().starts_with("Fi;GS;")) << lastLine();
  EXPECT_TRUE(lastLine().ends_with(";2'500")) << lastLine();

  // "Aktionen" lists every line with its description.
  window.tabs()->setCurrentIndex(9);
  window.refresh();
  ListView* commands = window.listOf(GameList::Commands);
  // "Aktionen" has one row per turn line, in the turn's order, so row r describes commands[r].
  ASSERT_EQ(commands->model()->rowCount(), static_cast<int>(model->turn().commands.size()));
  for (int r = 0; r < commands->model()->rowCount(); ++r) {
    const std::string line = model->turn().commands[static_cast<size_t>(r)].text;
    const QString described = commands->model()->index(r, 0).data().toString();
    EXPECT_FALSE(described.isEmpty()) << line;
    // Each row must equal the text turn::DescribeCommand gives for that line over the model's
    // state.
    EXPECT_EQ(described.toStdString(), turn::DescribeCommand(model->state(), line));
  }
  testing::shot(window, "dialog-aktionen");
}

// The credit dialog is built without the game window, over its own CreditDialogModel on the
// fixture's state, so the mouse and key rules are checked alone.
TEST_F(FinanceDialogsTest, ADoubleClickTakesACreditOfferOnceAndRightClicksTakeNothing) {
  ASSERT_TRUE(model);
  const turn::StateIndex index(model->state());
  turn::CreditDialogModel credit(index, {model->player().id(), 0});
  CreditDialog d(credit, nullptr);
  d.show();
  d.activateWindow();
  d.offers()->setFocus();
  // Showing, activating, focusing and processing events lets the list lay out its rows, so
  // visualRect gives a real position and the Down key reaches the list.
  QApplication::processEvents();
  EXPECT_EQ(d.taken()->model()->rowCount(), 0) << "nothing is taken at opening";
  // OK stays disabled while no credit is taken.
  EXPECT_FALSE(d.okButton()->isEnabled());
  const QRect first = d.offers()->visualRect(d.offers()->model()->index(0, 0));
  // A click selects the offer and takes nothing; so does a key that moves the selection.
  QTest::mouseClick(d.offers()->viewport(), Qt::LeftButton, {}, first.center());
  QTest::keyClick(d.offers(), Qt::Key_Down);
  EXPECT_EQ(d.taken()->model()->rowCount(), 0) << "a selection takes nothing";
  // One double click, one offer.
  QTest::mouseDClick(d.offers()->viewport(), Qt::LeftButton, {}, first.center());
  EXPECT_EQ(d.taken()->model()->rowCount(), 1);
  EXPECT_TRUE(d.okButton()->isEnabled());
  // The details are cleared first, so the check below proves that the right click filled them
  // again.
  d.details()->clear();
  rightClickRow(d.offers(), 0);
  EXPECT_FALSE(d.details()->toPlainText().isEmpty()) << "a right click shows the details";
  EXPECT_EQ(d.taken()->model()->rowCount(), 1) << "and takes nothing";
  // A right click on the taken list removes the credit, unlike the right click on the offers,
  // which only shows details.
  rightClickRow(d.taken(), 0);
  EXPECT_EQ(d.taken()->model()->rowCount(), 0);
}

}  // namespace
}  // namespace ovrel::gui
