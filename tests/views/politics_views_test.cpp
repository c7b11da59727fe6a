/*
 * Checks the law list, the initiative list, the limit on law proposals and the voting-mode texts
 * of the politics views. Each test builds a world with devkit::WorldBuilder, takes its state,
 * wraps it in a turn::StateIndex and then a views::ViewContext, and compares the rows a view
 * function returns. A law row holds three cells (title, voting-mode text and sentence), and its id
 * is the law number.
 */
#include "views/politics_views.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "devkit/state_writer.hpp"
#include "turn/command.hpp"

using namespace ovrel;

TEST(PoliticsViews, LawListShowsTitleModeAndSentence) {
  devkit::WorldBuilder b(2, "Anna");
  b.setLaw(1, 1).setLaw(19, 40);
  // The value at index 1 of a law's entry is its voting mode, so mode 1 becomes the "66% rel." in
  // the first row's middle cell.
  b.world().laws.entries[1][1] = 1;
  b.world().laws.entries[19][1] = 2;  // mode 2 has no text
  b.world().laws.entries[34] = {5, 1};  // the second value is a forest number, not a mode
  const auto s = b.take();
  turn::StateIndex index(s);
  views::ViewContext ctx(index);
  const auto view = views::lawList(ctx);
  // No forest in this world: the forest laws 29-34 are left out, and law 22 always is.
  ASSERT_EQ(view.rows.size(), 36u - 1 - 6);
  EXPECT_EQ(view.rows[0].cells, (std::vector<std::string>{"Konzerne", "66% rel.", "Konzerne sind erlaubt"}));
  EXPECT_EQ(view.rows[0].id, 1);
  // Each row is checked by id as well as counted, so a wrong law cannot stand in for an excluded
  // one. Law 19's mode 2 must leave the middle cell empty.
  for (const auto& row : view.rows) {
    EXPECT_NE(row.id, 22);
    EXPECT_FALSE(row.id >= 29 && row.id <= 34);
    if (row.id == 19) {
      EXPECT_EQ(row.cells[1], "");
    }
  }
}

// Every row of "Gesetzeslage" puts a law's title beside that law's own sentence, and no title
// stands twice (law 7 once read "Haftung" with the bankruptcy penalty, law 8 "Konkurs" with the
// interest on debts, and law 9 "Haftung" again).
TEST(PoliticsViews, EachLawTitleStandsBesideItsOwnSentence) {
  // Each case pairs a law number with the exact title and the start of the sentence its row must
  // carry. Law 22 has no case because the list never shows it.
  struct Case {
    int law;
    const char* title;
    const char* sentence;  // how the law's sentence begins
  } cases[] = {
      {1, "Konzerne", "Konzerne sind"},
      {2, "eigene Aktien", "Firmen dürfen eigene Aktien"},
      {3, "Insidertrades", "Aktienspekulation auf eigene Aktien"},
      {4, "Bilanzen", "Bilanzen sind"},
      {5, "Vertragsbruch", "Die Strafe für Vertragsbruch"},
      {6, "Konventionalstrafe", "Konventionalstrafen sind"},
      {7, "Konkurs", "Die Konkursstrafe"},
      {8, "Schuldzinsen", "Der Zinssatz für Schulden"},
      {9, "Haftung", "Bei Firmenschulden ist ein Rückgriff"},
      {10, "Person des CEO", "Es braucht die"},
      {11, "CEO Wahl", "Es braucht die"},
      {12, "CEO Lohn begrenzen", "Es gibt keine Obergrenze für den CEO-Lohn"},
      {13, "CEO Lohn festlegen", "Die Aktionäre stimmen über den Lohn ab"},
      {14, "Beteiligungen", "keine Auskunft über Beteiligungen"},
      {15, "Tobin-Steuer", "Die Steuer für Spekulationen"},
      {16, "Patente", "keine Patente möglich"},
      {17, "Firma gründen", "Das Mindestkapital für neue Firmen"},
      {18, "Bank gründen", "Die Mindestkapital für neue Banken"},
      {19, "Leitzins", "Der Leitzins der Zentralbank"},
      {20, "Eigenkapital Bank", "Die Eigenkapitalquote der Banken"},
      {21, "Art des A'losengeld", "Arbeitslosengeld wird"},
      {23, "Kündigungsfrist", "Die Kündigungsfrist"},
      {24, "Mindestlohn", "Der Mindestlohn"},
      {25, "Einkommenssteuer", "Die Einkommensteuer"},
      {26, "Vermoegenssteuer", "Die Vermögensteuer ist"},
      {27, "Umsatzssteuer", "Die Umsatzsteuer"},
      {28, "Vermoegenssteuer Gesellschaften", "Die Vermögensteuer für Gesellschaften"},
      {29, "Abholzungsquote", "Die Quoten für die Abholzung"},
      {30, "Altersgrenze für Abholzung", "Es gibt keine Altersgrenze für fällbare Bäume"},
      {31, "Abholzgsgebuehr", "Die Abholzgebuehr"},
      {32, "Privatwald", "Der maximale Anteil des privaten Waldbesitzes"},
      {33, "Waldfrevel", "Waldfrevel wird nicht geahndet"},
      {34, "Naturschutzgebiete", "(Waldeinheiten können"},
      {35, "Wahlmodus", "(Wichtigkeit von Gesetzen"},
      {36, "Gesetztesinitiativen", "Gesetztesinitiativen sind kostenlos"},
  };
  devkit::WorldBuilder b(2, "Anna");
  b.setForest(3, {1, 0}, 500, {10});  // a forest, so that the forest laws are listed
  // These values pick the sentence variants that the case prefixes expect. For example, law 13 set
  // to 1 reads "Die Aktionäre stimmen über den Lohn ab".
  b.setLaw(16, 0).setLaw(30, 0).setLaw(33, 0).setLaw(36, 0).setLaw(12, 0).setLaw(14, 0).setLaw(13, 1);
  b.setLaw(21, -1).setLaw(34, -1).setLaw(35, 0);
  const auto s = b.take();
  turn::StateIndex index(s);
  views::ViewContext ctx(index);
  const auto view = views::lawList(ctx);
  std::set<std::string> titles;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.law);
    // Rows are found by id rather than by position, so a missing law fails on its own case.
    const auto row = std::find_if(view.rows.begin(), view.rows.end(), [&](const auto& r) { return r.id == c.law; });
    ASSERT_NE(row, view.rows.end());
    EXPECT_EQ(row->cells[0], c.title);
    // rfind with position 0 can only match at the start, so this tests that the sentence cell
    // begins with the expected text.
    EXPECT_EQ(row->cells[2].rfind(c.sentence, 0), 0u) << row->cells[2];
  }
  // insert's second value is false when the title is already in the set, so any title shared by
  // two rows fails, whether or not it is listed in the cases.
  for (const auto& row : view.rows) EXPECT_TRUE(titles.insert(std::string(row.cells[0])).second) << row.cells[0] << " twice";
}

// With a forest present only law 22 is dropped, so the 36 laws give 35 rows.
TEST(PoliticsViews, ForestLawsAppearInAWorldWithForests) {
  devkit::WorldBuilder b(2, "Anna");
  b.setForest(3, {1, 0}, 500, {10});
  auto s = b.take();
  // Law 34's second value names forest 3, so its middle cell stays empty instead of showing a
  // mode, and its sentence names Waldeinheit 3.
  s.laws.entries[34] = {1, 3};
  turn::StateIndex index(s);
  views::ViewContext ctx(index);
  const auto view = views::lawList(ctx);
  ASSERT_EQ(view.rows.size(), 35u);
  // Laws 1 to 34 without law 22 make 33 rows, so law 34 sits at index 32.
  const auto& law34 = view.rows[32];
  EXPECT_EQ(law34.id, 34);
  EXPECT_EQ(law34.cells, (std::vector<std::string>{"Naturschutzgebiete", "", "Waldeinheit 3 steht unter Naturschutz"}));
}

TEST(PoliticsViews, InitiativesAndTheOneProposalRule) {
  devkit::WorldBuilder b(2, "Anna");
  auto s = b.take();
  auto& i = s.lawInitiatives.emplace_back();
  i.title = "Mindestlohn erhöhen";
  i.id() = 12;
  // values[1] names the law being changed (24, the minimum wage) and values[2] the proposed
  // amount, which is shown grouped as 2'500.
  i.values[1] = 24;
  i.values[2] = 2500;
  // A proposal for law 21 carries the benefit it proposes as its second value.
  auto& benefit = s.lawInitiatives.emplace_back();
  benefit.title = "Pauschal";
  benefit.id() = 13;
  benefit.values = {13, 21, -1, 600};
  turn::StateIndex index(s);
  views::ViewContext ctx(index);
  const auto view = views::initiativeList(ctx);
  ASSERT_EQ(view.rows.size(), 2u);
  EXPECT_EQ(view.rows[0].cells,
            (std::vector<std::string>{"Mindestlohn erhöhen", "", "Der Mindestlohn ist 2'500"}));
  EXPECT_EQ(view.rows[0].id, 12);
  EXPECT_EQ(view.rows[1].cells[2], "Arbeitslosengeld wird pauschal bezahlt: 600") << "not the 450 in force";

  turn::Turn t;
  // An empty turn allows a proposal, and the "Po;S" command added next leaves it allowed. Only the
  // "Po;G" command after it blocks further proposals.
  EXPECT_TRUE(views::canProposeLaw(&t));
  turn::AddCommand(t, 4, 0, "Po;S;4;12;0;0", 0);
  EXPECT_TRUE(views::canProposeLaw(&t));
  turn::AddCommand(t, 4, 0, "Po;G;4;24;3000;0", 0);
  EXPECT_FALSE(views::canProposeLaw(&t));
}

// Modes 0, 1, 3 and 4 have short texts. Modes 2 and 5 and the out-of-range -1 give an empty
// string.
TEST(PoliticsViews, VotingModeTexts) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "50% rel."}, {1, "66% rel."}, {2, ""}, {3, "50% abs."}, {4, "66% abs."}, {5, ""}, {-1, ""}};
  for (const auto& [mode, text] : cases) EXPECT_EQ(views::votingModeShortText(mode), text) << mode;
  EXPECT_EQ(views::votingModeLongText(3), "50% der möglichen Stimmen");
  EXPECT_EQ(views::votingModeLongText(2), "");
}
