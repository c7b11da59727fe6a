// The game window opens the trading, founding, company finance, credit and saving dialogs for the
// right actor, and closing one puts its commands into the turn and says so in the status bar.
#include <gtest/gtest.h>

#include "devkit/settings_writer.hpp"
#include "shell/game_window_model.hpp"
#include "round_fixture.hpp"
#include "state/state_loader.hpp"
#include "support/scripted_ui.hpp"
#include "support/temp_dir.hpp"
#include "turn/dialog_world.hpp"

namespace ovrel::shell {
namespace {

namespace fs = std::filesystem;
using namespace turn::testing;

// The fixture opens the dialog world at kRound and marks every dialog these tests use as
// available, because the window keeps a dialog's buttons disabled until setDialogAvailable turns
// it on.
struct GameWindowDialogs : shell::testing::RoundFixture {
  GameWindowDialogs() {
    openRound(dialogWorld(), kRound);
    for (GameDialog d :
         {GameDialog::Trading, GameDialog::Founding, GameDialog::ShareIssue, GameDialog::DividendDialog,
          GameDialog::BankruptcyDialog, GameDialog::Credit, GameDialog::Saving}) {
      m->setDialogAvailable(d, true);
    }
  }
};

TEST_F(GameWindowDialogs, EachTradingButtonOpensItsKindForItsActor) {
  ASSERT_TRUE(m);
  struct Case {
    GameButton button;
    bool company;  // with Holz AG selected
    std::string title;
    turn::TradeKind kind;
    bool sell;
  } cases[] = {
      {GameButton::PrivateBuyShares, true, "Aktien kaufen - Spieler Anna", turn::TradeKind::Shares, false},
      {GameButton::PrivateNewShares, false, "Junge Aktien kaufen - Spieler Anna", turn::TradeKind::NewShares,
       false},
      {GameButton::PrivateSellShares, false, "Aktien verkaufen - Spieler Anna", turn::TradeKind::Shares,
       true},
      {GameButton::SellGoods, true, "Waren verkaufen - Firma Holz AG", turn::TradeKind::Goods, true},
      {GameButton::BuyGoods, true, "Waren kaufen - Firma Holz AG", turn::TradeKind::Goods, false},
      {GameButton::TradeSellGoods, true, "Waren verkaufen - Firma Holz AG", turn::TradeKind::Goods, true},
      {GameButton::TradeBuyGoods, true, "Waren kaufen - Firma Holz AG", turn::TradeKind::Goods, false},
      {GameButton::OfferForest, true, "Wald verkaufen - Firma Holz AG", turn::TradeKind::Forests, true},
      {GameButton::BidForest, true, "Wald kaufen - Firma Holz AG", turn::TradeKind::Forests, false},
      {GameButton::BidRights, true, "Abholzungsrechte kaufen - Firma Holz AG", turn::TradeKind::LoggingRights,
       false},
      {GameButton::TradeBuyShares, false, "Aktien kaufen - Spieler Anna", turn::TradeKind::Shares, false},
      {GameButton::TradeSellShares, true, "Aktien verkaufen - Firma Holz AG", turn::TradeKind::Shares, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // The company flag picks the actor. With Holz AG selected the title names the firm and with
    // the selection cleared it names player Anna, though PrivateBuyShares still acts for Anna with
    // a company selected.
    if (c.company) {
      m->selectCompany(kHolz);
    } else {
      m->clearSelection();
    }
    auto dialog = m->openTradingDialog(c.button);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), c.title);
    EXPECT_EQ(dialog->setup().kind, c.kind);
    EXPECT_EQ(dialog->setup().sell, c.sell);
    // Status field 2 shows a buy or sell hint as soon as a trading dialog opens, before any order
    // is taken over.
    EXPECT_EQ(m->statusFields()[2], c.sell ? "Verkaufsangebote machen" : "Kaufangebote machen");
  }
  // Goods, forests and logging rights are a company's: without one the buttons are disabled.
  m->clearSelection();
  for (GameButton b : {GameButton::SellGoods, GameButton::TradeBuyGoods, GameButton::OfferForest,
                       GameButton::BidForest, GameButton::BidRights}) {
    EXPECT_FALSE(m->button(b).enabled) << static_cast<int>(b);
    EXPECT_FALSE(m->openTradingDialog(b)) << static_cast<int>(b);
  }
  // Produce is not a trading button, so openTradingDialog gives an empty result instead of a
  // dialog.
  EXPECT_FALSE(m->openTradingDialog(GameButton::Produce)) << "not a trading button";
  m->selectCompany(kFremd);
  // kFremd can be selected but Anna does not act for it, so company-only trading is refused just
  // as with no company.
  EXPECT_FALSE(m->openTradingDialog(GameButton::SellGoods)) << "a company Anna does not act for";
}

TEST_F(GameWindowDialogs, FertigAddsTheOrdersAndTheStatusDescribesTheLast) {
  ASSERT_TRUE(m);
  m->selectCompany(kHolz);
  auto dialog = m->openTradingDialog(GameButton::BuyGoods);
  ASSERT_TRUE(dialog);
  // Each takeOver adds one order stamped with the fixture clock's time. Both orders stay in the
  // dialog until closeDialog with true moves them into the turn.
  dialog->selectItem(0);
  dialog->setQuantity(5);
  dialog->takeOver(clock.now());
  dialog->selectItem(1);
  dialog->setQuantity(7);
  dialog->takeOver(clock.now());
  m->closeDialog(*dialog, true);
  ASSERT_EQ(m->turn().commands.size(), 2u);
  // The second order ends the turn, and the status text describes that same last order: 7 boards
  // at 60.
  EXPECT_EQ(m->turn().commands[1].text, "Ha;WK;10;1;8;7;60;12;0;-1");
  EXPECT_EQ(m->statusFields()[0], "Anz. Befehle: 2");
  EXPECT_EQ(m->statusFields()[2],
            "Firma 'Holz AG' : 7 Bretter egal welcher Qualität zu 60 in Runde 12  kaufen");
  EXPECT_EQ(m->list(GameList::Commands).rows.size(), 2u);

  auto cancelled = m->openTradingDialog(GameButton::BuyGoods);
  cancelled->selectItem(0);
  cancelled->takeOver(clock.now());
  // Closing with false discards the order taken over, so the turn keeps its two lines.
  m->closeDialog(*cancelled, false);
  EXPECT_EQ(m->turn().commands.size(), 2u) << "Abbruch adds nothing";
}

TEST_F(GameWindowDialogs, FinanceDialogsActForThePlayerOrTheCompany) {
  ASSERT_TRUE(m);
  // Without a company: the player founds, takes credits and saves; the company buttons are off.
  EXPECT_FALSE(m->openShareIssueDialog());
  EXPECT_FALSE(m->openDividendDialog());
  EXPECT_FALSE(m->openBankruptcyDialog());
  EXPECT_FALSE(m->openCreditDialog(GameButton::CompanyTakeCredit));
  EXPECT_FALSE(m->openFoundingDialog(GameButton::CompanyFoundBank));

  auto founding = m->openFoundingDialog(GameButton::FoundCompany);
  ASSERT_TRUE(founding);
  EXPECT_EQ(founding->title(), "Firma gründen");
  founding->setName("Neuholz");
  // A value of 1000 per share times 100 shares gives the founding line its capital of 100000.
  founding->setValuePerShare(1000, true);
  founding->setShares(100, true);
  m->closeDialog(*founding, true);
  auto credit = m->openCreditDialog(GameButton::PrivateTakeCredit);
  ASSERT_TRUE(credit);
  EXPECT_EQ(m->statusFields()[2], "Kredit aufnehmen");
  // take and addSaving are given a row index of the dialog's offers: the player uses row 0 here,
  // and the company uses row 1 below.
  credit->take(0);
  m->closeDialog(*credit, true);
  auto saving = m->openSavingDialog(GameButton::PrivateSave);
  ASSERT_TRUE(saving);
  EXPECT_EQ(m->statusFields()[2], "Sparen");
  saving->addSaving(0, "1000");
  m->closeDialog(*saving, true);

  m->selectCompany(kHolz);
  auto bank = m->openFoundingDialog(GameButton::CompanyFoundBank);
  ASSERT_TRUE(bank);
  EXPECT_EQ(bank->title(), "Bank gründen");
  auto issue = m->openShareIssueDialog();
  ASSERT_TRUE(issue);
  EXPECT_EQ(m->statusFields()[2], "Neue Aktien für Firma 'Holz AG'  ausgeben");
  m->closeDialog(*issue, true);
  auto dividend = m->openDividendDialog();
  ASSERT_TRUE(dividend);
  dividend->setAmount(1000);
  m->closeDialog(*dividend, true);
  auto companyCredit = m->openCreditDialog(GameButton::CompanyTakeCredit);
  companyCredit->take(1);
  m->closeDialog(*companyCredit, true);
  auto companySaving = m->openSavingDialog(GameButton::CompanySave);
  companySaving->addSaving(1, "250");
  m->closeDialog(*companySaving, true);
  auto bankruptcy = m->openBankruptcyDialog();
  ASSERT_TRUE(bankruptcy);
  EXPECT_EQ(m->statusFields()[2], "Konkurs für Firma 'Holz AG'  anmelden");
  // Cancelling the bankruptcy dialog adds no line but still replaces the status text with a
  // retraction message.
  m->closeDialog(*bankruptcy, false);
  EXPECT_EQ(m->statusFields()[2], "Doch keinen Konkurs anmelden");

  std::vector<std::string> lines;
  for (const auto& c : m->turn().commands) {
    // Each line is prefixed with "actorId/actorKind", so the check shows which commands act for
    // Anna (5/0) and which for Holz AG (10/1).
    lines.push_back(std::to_string(c.actorId) + "/" + std::to_string(c.actorKind) + ": " + c.text);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "5/0: Au;FG;Neuholz;5;0;100000;100", "5/0: Fi;IK2;5;0;Neuholz;1;20",
                       "5/0: Fi;KA;5;0;61;10'000", "5/0: Fi;GS;5;0;2;1'000", "10/1: Fi;NA;10;1;10;12",
                       "10/1: Fi;DA;10;1;1000", "10/1: Fi;KA;10;1;62;250'000", "10/1: Fi;GS;10;1;3;250"}));
  // There are eight lines. The founding dialog gave Anna two (FG and IK2) and credit and saving
  // one each; Holz AG has four. The bank founding dialog was never closed and the cancelled
  // bankruptcy added none.
  EXPECT_EQ(m->statusFields()[0], "Anz. Befehle: 8");
}

}  // namespace
}  // namespace ovrel::shell
