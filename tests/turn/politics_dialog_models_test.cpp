// The law dialog for every kind of left side, the vote on an initiative and the CEO vote dialog.
#include <gtest/gtest.h>

#include "turn/ceo_vote_dialog_model.hpp"
#include "turn/law_dialog_model.hpp"
#include "work_world.hpp"

namespace ovrel::turn {
namespace {

using namespace testing;

// Passed as the time to each commit; nothing here reads it back.
constexpr platform::DateValue kNow = 1772366400;

// law() builds a proposal dialog for Anna. The list 19, 24, 35 gives, in order, the laws that the
// voting-rule side of law 35 shows as rows.
struct PoliticsDialogTest : ::testing::Test {
  state::GameState world = workWorld();
  StateIndex index{world};
  Turn turn;

  LawDialogModel law(int number) { return LawDialogModel(index, number, kAnna, {19, 24, 35}); }
};

// A two-setting law presets the setting that is not in force, so OK is enabled at once. Every
// other side presets what is in force, so OK stays off. Percent values are kept in tenths, so 500
// shows 50.00 % and 450 shows 45.00 %. Law 99 has no side and shows nothing.
TEST_F(PoliticsDialogTest, EveryLeftSideStartsAtTheLawInForce) {
  struct Case {
    int law;
    LawSide side;
    std::string current;
    std::vector<std::string> options;
    std::optional<size_t> option;
    LawRange range;
    int64_t value;
    bool ok;  // the proposal as preset changes the law
  } cases[] = {
      {1,
       LawSide::TwoSettings,
       "Konzerne sind verboten",
       {"Konzerne sind erlaubt", "Konzerne sind verboten"},
       0,
       {},
       0,
       true},
      {11,
       LawSide::TwoSettings,
       "Es braucht die absolute Mehrheit der Stimmen",
       {"Es braucht die absolute Mehrheit der Stimmen", "Es braucht die relative Mehrheit der Stimmen"},
       1,
       {},
       0,
       true},
      {4,
       LawSide::Options,
       "Bilanzen sind für alle Aktionäre",
       {"Bilanzen sind nur für den CEO", "Bilanzen sind für alle Aktionäre",
        "Bilanzen sind öffentlich zugänglich"},
       1,
       {},
       0,
       false},
      {18,
       LawSide::Numeric,
       "Die Mindestkapital für neue Banken ist 2'000'000",
       {},
       std::nullopt,
       {0, 1'000'000'000},
       2'000'000,
       false},
      {5,
       LawSide::Numeric,
       "Die Strafe für Vertragsbruch (Konventionalstrafe) ist 50.00% des Streitwertes",
       {},
       std::nullopt,
       {0, 1000},
       500,
       false},
      {10,
       LawSide::Numeric,
       "Es braucht die relative Mehrheit der Stimmen",
       {},
       std::nullopt,
       {0, 100},
       1,
       false},
      {30,
       LawSide::AgeLimit,
       "Es gibt keine Altersgrenze für fällbare Bäume",
       {},
       std::nullopt,
       {0, 11},
       0,
       false},
      {21,
       LawSide::Benefit,
       "Arbeitslosengeld wird an die billigste Ware gekoppelt: Warenwert + 45.00%",
       {"absolute Summe (Betrag)", "% Aufschlag auf Durschschnittslohn", "% Aufschlag auf billigste Ware"},
       2,
       {0, 1'000'000'000},
       450,
       false},
      {34,
       LawSide::Forest,
       "(Waldeinheiten können zu Naturschutzgebiet erklärt werden)",
       {},
       std::nullopt,
       {},
       0,
       false},
      {35,
       LawSide::VotingRule,
       "(Wichtigkeit von Gesetzen können verändert werden)",
       {"50% der abgegebenen Stimmen", "66% der abgegebenen Stimmen", "50% der möglichen Stimmen",
        "66% der möglichen Stimmen"},
       std::nullopt,
       {},
       0,
       false},
      {99, LawSide::None, "", {}, std::nullopt, {}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.law);
    LawDialogModel m = law(c.law);
    EXPECT_EQ(m.side(), c.side);
    EXPECT_EQ(m.currentText(), c.current);
    EXPECT_EQ(m.options(), c.options);
    EXPECT_EQ(m.option(), c.option);
    EXPECT_EQ(m.range(), c.range);
    EXPECT_EQ(m.value(), c.value);
    EXPECT_EQ(m.okEnabled(), c.ok);
  }
  // The title names the law: 11 is the CEO election and 10 the person of the CEO.
  EXPECT_EQ(law(11).title(), "Neue Initiative einbringen für CEO Wahl");
  EXPECT_EQ(law(10).title(), "Neue Initiative einbringen für Person des CEO");
}

TEST_F(PoliticsDialogTest, EveryChangeGivesTheNewTextAndTheProposal) {
  // Protects forest 2, so its row offers lifting the protection.
  world.forests[2].protection() = 1;
  // 5'000'000'000 is cut to the range top of 1'000'000'000. Law 24 keeps its mode 3 as the
  // choice's second field. For law 21, a flat amount writes -1 and then the amount, while option 1
  // keeps 450. On the forest side the choice is the new protection and then the forest number:
  // unprotected forest 3 gives {1, 3} and protected forest 2 gives {0, 2}.
  struct Case {
    int law;
    std::optional<size_t> option;
    std::optional<int64_t> value;
    std::optional<size_t> listRow;
    std::string text;
    std::optional<LawChoice> choice;
    bool ok;
  } cases[] = {
      {1, 1, {}, {}, "Konzerne sind verboten", LawChoice{0, 0}, false},  // the law in force
      {4, 2, {}, {}, "Bilanzen sind öffentlich zugänglich", LawChoice{2, 0}, true},
      {18,
       {},
       2'500'000,
       {},
       "Die Mindestkapital für neue Banken ist 2'500'000",
       LawChoice{2'500'000, 0},
       true},
      {18,
       {},
       5'000'000'000,
       {},
       "Die Mindestkapital für neue Banken ist 1'000'000'000",
       LawChoice{1'000'000'000, 0},
       true},
      {24, {}, 1800, {}, "Der Mindestlohn ist 1'800", LawChoice{1800, 3}, true},  // its mode stays
      {30, {}, 7, {}, "Die Altersgrenze für fällbare Bäume liegt bei 7 Jahren", LawChoice{7, 0}, true},
      {21, 0, 40'000, {}, "Arbeitslosengeld wird pauschal bezahlt: 40'000", LawChoice{-1, 40'000}, true},
      {21,
       1,
       {},
       {},
       "Arbeitslosengeld wird an den Durschschnittslohn gekoppelt: 45.00%",
       LawChoice{1, 450},
       true},
      {21, std::nullopt, {}, {}, "", std::nullopt, false},
      {34, {}, {}, 1, "Waldeinheit 3 steht unter Naturschutz", LawChoice{1, 3}, true},
      {34, {}, {}, 0, "Waldeinheit 2 steht nicht unter Naturschutz", LawChoice{0, 2}, true},
      {34, {}, {}, std::nullopt, "", std::nullopt, false},
      {35,
       3,
       {},
       1,
       "Für die Abstimmung über Gesetz: Mindestlohn sind 2/3 aller möglichen Stimmen nötig",
       LawChoice{24, 3},
       true},
      {35,
       2,
       {},
       1,
       "Für die Abstimmung über Gesetz: Mindestlohn ist die einfache Mehrheit aller möglichen Stimmen nötig",
       LawChoice{24, 2},
       false},  // law 24 has that mode already
      {35, 0, {}, std::nullopt, "", std::nullopt, false},
  };
  // The row is chosen before the option because choosing a row presets the option, as the end of
  // this test shows. An empty option clears it, so law 21 shows no text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LawDialogModel m = law(c.law);
    if (c.listRow) m.selectListRow(c.listRow);
    m.setOption(c.option);
    if (c.value) m.setValue(*c.value);
    EXPECT_EQ(m.newText(), c.text);
    EXPECT_EQ(m.choice(), c.choice);
    EXPECT_EQ(m.okEnabled(), c.ok);
  }
  LawDialogModel forests = law(34);
  EXPECT_EQ(forests.listColumns(), (std::vector<std::string>{"Wald", "Besitzer"}));
  // Only forests with an owner are listed; forest 3 belongs to Holz AG.
  ASSERT_EQ(forests.listRows().size(), 2u) << "forests 0 and 1 hold nothing";
  EXPECT_EQ(forests.listRows()[0].cells, (std::vector<std::string>{"Wald 2 (Naturschutz)", "Öffentlich"}));
  EXPECT_EQ(forests.listRows()[1].cells, (std::vector<std::string>{"Wald 3 (Normal)", "Firma 'Holz AG' "}));
  // Law 19 gets mode 2, which has no text.
  world.laws.entries[19][1] = 2;  // a mode without a text
  LawDialogModel rules = law(35);
  EXPECT_EQ(rules.listColumns(), (std::vector<std::string>{"Gesetz", "Modus"}));
  ASSERT_EQ(rules.listRows().size(), 3u);
  EXPECT_EQ(rules.listRows()[0].cells, (std::vector<std::string>{"Leitzins", ""})) << "mode 2 is shown empty";
  EXPECT_EQ(rules.listRows()[1].cells, (std::vector<std::string>{"Mindestlohn", "50% abs."}));
  EXPECT_EQ(rules.listRows()[2].cells, (std::vector<std::string>{"Wahlmodus", ""})) << "law 35 keeps no mode";
  // Choosing Mindestlohn presets the option to the mode the law already has.
  rules.selectListRow(1);
  EXPECT_EQ(rules.option(), 2u) << "choosing a law chooses its mode";
}

// The line 'Po;G;actor;law;first;second' carries plain digits, while the description formats them
// with apostrophes. A flat benefit writes -1 first.
TEST_F(PoliticsDialogTest, OkProposesTheLawWithFullNumbers) {
  struct Case {
    int law;
    std::optional<size_t> option;
    int64_t value;
    std::string line;
    std::string description;
  } cases[] = {
      {18,
       {},
       2'500'000,
       "Po;G;5;18;2500000;0",
       "Spieler 'Anna' : Antrag auf neues Gesetz: 'Die Mindestkapital für neue Banken ist 2'500'000'"},
      {21, 0, 40'000, "Po;G;5;21;-1;40000",
       "Spieler 'Anna' : Antrag auf neues Gesetz: 'Arbeitslosengeld wird pauschal bezahlt: 40'000'"},
  };
  for (const Case& c : cases) {
    Turn t;
    LawDialogModel m = law(c.law);
    m.setOption(c.option);
    m.setValue(c.value);
    const auto added = m.commit(t, kNow);
    ASSERT_EQ(linesOf(added), (std::vector<std::string>{c.line}));
    EXPECT_EQ(added[0].actorId, kAnna);
    EXPECT_EQ(added[0].actorKind, 0);
    EXPECT_EQ(DescribeCommand(index, c.line), c.description);
  }
  LawDialogModel unchanged = law(18);
  // A value equal to the law in force commits nothing.
  EXPECT_TRUE(unchanged.commit(turn, kNow).empty()) << "the law in force is no proposal";
  EXPECT_TRUE(turn.commands.empty());
}

// Initiative 8's prompt shows the proposed 600, not the amount in force, and the unknown
// initiative 99 gives no prompt. voteLine writes yes as 0 and no as 1 in the fifth field.
TEST_F(PoliticsDialogTest, AVoteNamesTheInitiativeAndWritesYesAsZero) {
  const auto prompt = votePrompt(index, 8);
  ASSERT_TRUE(prompt);
  EXPECT_EQ(prompt->title, "Stimme abgeben");
  EXPECT_NE(prompt->text.find("Pauschales Arbeitslosengeld"), std::string::npos) << prompt->text;
  EXPECT_NE(prompt->text.find("Arbeitslosengeld wird pauschal bezahlt: 600"), std::string::npos)
      << "the proposed amount, not the one in force: " << prompt->text;
  EXPECT_FALSE(votePrompt(index, 99));

  EXPECT_EQ(voteLine(kAnna, 8, true), "Po;S;5;8;0;0");
  EXPECT_EQ(voteLine(kAnna, 8, false), "Po;S;5;8;1;0");
  EXPECT_EQ(DescribeCommand(index, voteLine(kAnna, 8, true)),
            "Spieler 'Anna' : Ja zur Gesetzesvorlage: 'Arbeitslosengeld wird pauschal bezahlt: 600'");
  EXPECT_EQ(DescribeCommand(index, voteLine(kAnna, 7, false)),
            "Spieler 'Anna' : Nein zur Gesetzesvorlage: 'Der Mindestlohn ist 1'800'");
}

// Law 10's setting is a threshold on a candidate's holding. At 0 every player but the public hand
// stands, 1 drops Bert with his 0.5 %, and 3 leaves only Anna. At 61 nobody qualifies, so the
// company's row loses '(Wahl mgl.)'.
TEST_F(PoliticsDialogTest, CeoCandidatesFollowLawTen) {
  struct Case {
    int32_t percent;
    std::vector<std::string> candidates;
    std::string entity;
  } cases[] = {
      {0, {"Anna", "Bert", "Cora"}, "Holz AG (Wahl mgl.)"},  // every player but the public hand
      {1, {"Anna", "Cora"}, "Holz AG (Wahl mgl.)"},          // 0.5 % is not enough
      {3, {"Anna"}, "Holz AG (Wahl mgl.)"},
      {61, {}, "Holz AG"},  // Anna holds 60 %
  };
  for (const Case& c : cases) {
    world.laws.setting(10) = c.percent;
    CeoVoteDialogModel m(index, turn, kAnna);
    ASSERT_EQ(m.entities().size(), 2u);
    EXPECT_EQ(m.entities()[0].cells, (std::vector<std::string>{c.entity, "600"})) << c.percent;
    EXPECT_EQ(m.entity(0), (state::OwnerRef{kHolz, 1}));
    std::vector<std::string> names;
    for (const auto& r : m.candidates(0)) names.push_back(r.cells[0]);
    EXPECT_EQ(names, c.candidates) << c.percent;
  }
  world.laws.setting(10) = 1;
  CeoVoteDialogModel m(index, turn, kAnna);
  EXPECT_EQ(m.entities()[1].cells, (std::vector<std::string>{"Waldbank (Wahl mgl.)", "10"}));
  EXPECT_EQ(m.entity(1), (state::OwnerRef{kBank, 2}));
  EXPECT_EQ(m.openStatus(), "Neuen CEO wählen");
}

// A vote already in the turn opens as a row. A second vote for the same candidate replaces the row
// but still adds a pending line. withdraw adds a vote for nobody, -1;-1, with an empty name cell.
// Candidate 9 and entity 9 add nothing.
TEST_F(PoliticsDialogTest, CeoVotesFollowTheKeyRuleAndDeletingVotesForNobody) {
  AddCommand(turn, kAnna, 0, "Au;CEO;5;10;1;5;0", kNow);
  CeoVoteDialogModel m(index, turn, kAnna);
  using Cells = std::vector<std::vector<std::string>>;
  const auto cells = [&] {
    Cells out;
    for (const auto& r : m.votes()) out.push_back(r.cells);
    return out;
  };
  EXPECT_EQ(cells(), (Cells{{"Holz AG", "Spieler 'Anna' "}})) << "the votes already in the turn";
  m.vote(0, 1);  // Cora
  EXPECT_EQ(cells(), (Cells{{"Holz AG", "Spieler 'Anna' "}, {"Holz AG", "Spieler 'Cora' "}}))
      << "a second candidate beside the first";
  m.vote(0, 1);
  EXPECT_EQ(cells().size(), 2u) << "the same candidate again replaces the vote";
  m.withdraw(0);
  EXPECT_EQ(cells().back(), (std::vector<std::string>{"Holz AG", ""}));
  EXPECT_EQ(m.pendingLines(),
            (std::vector<std::string>{"Au;CEO;5;10;1;7;0", "Au;CEO;5;10;1;7;0", "Au;CEO;5;10;1;-1;-1"}));
  m.vote(0, 9);  // no such candidate
  m.withdraw(9);
  EXPECT_EQ(m.pendingLines().size(), 3u);

  // The turn keeps the earlier vote for 5 and gets Cora, id 7, only once although two pending
  // lines name her. It ends with the vote for nobody.
  m.commit(turn, kNow);
  EXPECT_EQ(linesOf(turn.commands),
            (std::vector<std::string>{"Au;CEO;5;10;1;5;0", "Au;CEO;5;10;1;7;0", "Au;CEO;5;10;1;-1;-1"}));
  for (const auto& c : turn.commands) {
    EXPECT_EQ(c.actorId, kAnna);
    EXPECT_EQ(c.actorKind, 0);
  }
  expectDescribed(world, turn.commands);
  EXPECT_EQ(DescribeCommand(index, "Au;CEO;5;10;1;-1;-1"),
            "Anna: Für niemanden als CEO für Firma 'Holz AG'  votieren");
}

}  // namespace
}  // namespace ovrel::turn
