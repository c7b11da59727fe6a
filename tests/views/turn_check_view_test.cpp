// What the window "Zugprüfung", the status bar and the send question show of a check.
#include "views/turn_check_view.hpp"

#include <gtest/gtest.h>

#include "devkit/state_writer.hpp"
#include "turn/describe.hpp"

using namespace ovrel;

// The world has player Anna with id 5 and cash 100, company 'Holz AG' with id 10 under owner {5,
// 0}, and a stock issued by {10, 1}; the turn is checked for player 5.
TEST(TurnCheckView, RowsStatusAndSendQuestion) {
  devkit::WorldBuilder b(3, "Anna");
  b.addPlayer("Anna", 5, 100);
  b.addCompany("Holz AG", 10, {5, 0}, 100);
  b.addStock("Holz Aktie", 30, 10, {10, 1});
  const state::GameState world = b.take();
  const turn::StateIndex index(world);

  turn::Turn t;
  // The two numbers after each command text pick the Auftraggeber column: {10, 1} shows as "Firma
  // 'Holz AG'" and {5, 0} as "Spieler 'Anna'".
  t.commands.push_back({"Pr;Pr;5;71", 10, 1, 0});                  // no such machine
  t.commands.push_back({"Fi;GS;5;0;2;1'000", 5, 0, 0});            // no such bank
  t.commands.push_back({"Ha;AK;5;0;30;1;1000;0;0", 5, 0, 0});      // more than Anna's 100
  t.commands.push_back({"Po;G;5;5;300;0", 5, 0, 0});               // fine
  t.commands.push_back({"Wa;F;5;0;0;1", 5, 0, 0});                 // forest 0 has nothing
  const auto check = turn::CheckTurn(index, t, index.player(5));
  ASSERT_EQ(check.errors, 3u);

  const views::View v = views::turnCheckList(index, check);
  EXPECT_EQ(v.columns, (std::vector<std::string>{"Art", "Auftraggeber", "Befehl", "Meldung"}));
  // Five commands give four rows, because the fourth command passes the check and gets no row.
  ASSERT_EQ(v.rows.size(), 4u);
  EXPECT_EQ(v.rows[0].cells, (std::vector<std::string>{"Fehler", "Firma 'Holz AG'", turn::DescribeCommand(index, "Pr;Pr;5;71"),
                                                        "Die Maschine 71 gibt es nicht."}));
  EXPECT_EQ(v.rows[0].icon, "severity-0");
  // The id is the command's row in "Aktionen": position + 1.
  EXPECT_EQ(v.rows[0].id, 1);
  EXPECT_EQ(v.rows[1].id, 2);
  EXPECT_EQ(v.rows[1].cells[1], "Spieler 'Anna'");
  EXPECT_EQ(v.rows[2].id, 3);
  // The third command, which spends more than Anna's cash, is only a Hinweis with icon severity-1,
  // while errors carry severity-0.
  EXPECT_EQ(v.rows[2].icon, "severity-1");
  EXPECT_EQ(v.rows[2].cells[0], "Hinweis");
  // The passing fourth command has no row, so the ids jump from 3 to 5.
  EXPECT_EQ(v.rows[3].id, 5);

  // One notice is "Hinweis" in the singular; the check below with none uses the plural "Hinweise".
  EXPECT_EQ(views::turnCheckStatus(check), "Prüfung: 3 Fehler, 1 Hinweis");
  EXPECT_EQ(views::sendQuestion(check), "Der Zug enthält 3 Fehler. Trotzdem senden?");

  // Keeping only the passing command leaves a check with no errors and no notices.
  t.commands = {t.commands[3]};
  const auto clean = turn::CheckTurn(index, t, index.player(5));
  EXPECT_EQ(views::turnCheckStatus(clean), "Prüfung: 0 Fehler, 0 Hinweise");
  // With no errors there is no question to ask.
  EXPECT_EQ(views::sendQuestion(clean), std::nullopt);
}
