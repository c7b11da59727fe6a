// The turn check: each finding next to the line that is fine, in small turns against the work
// world of the dialog tests (Anna with Holz AG, its saw and kiln and their crews).
#include "turn/turn_check.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "work_world.hpp"

using namespace ovrel;
using namespace ovrel::turn;
using namespace ovrel::turn::testing;

namespace {
// Set by a test: the next allocation of this many bytes on its thread fails, after a pause long
// enough for the check's helper to have begun.
thread_local size_t gFailingAllocation = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (gFailingAllocation != 0 && size == gFailingAllocation) {
    gFailingAllocation = 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// The allocations above come from malloc: freeing them is right (the compiler cannot tell).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr state::OwnerRef kA{kAnna, 0};
constexpr state::OwnerRef kH{kHolz, 1};
constexpr state::OwnerRef kF{kFremd, 1};
constexpr int32_t kLoan = 81;
constexpr int32_t kSavings = 91;

// The work world with a loan and a current account of Holz AG (4'000 limit, 1'000 overdrawn, so
// 3'000 still to draw) and a savings account of Anna.
const state::GameState& checkWorld() {
  static const state::GameState world = [] {
    devkit::WorldBuilder b(kRound, "Anna");
    b.world() = workWorld();
    b.addLoan("Betriebskredit", kLoan, kH, kBank, 20000);
    b.addSavingsAccount(kSavings, kA, kBank, 3000);
    b.addCurrentAccount(kH, kBank, -1000).limit() = 4000;
    return b.take();
  }();
  return world;
}

struct Line {
  state::OwnerRef actor;
  const char* text;
};
struct Expected {
  size_t position;
  Severity severity;
  const char* fragment;  // part of the message
};
struct Case {
  const char* name;
  std::vector<Line> lines;
  std::vector<Expected> findings;
};

const Severity F = Severity::Fehler;
const Severity H = Severity::Hinweis;

// Each case: a turn whose every line but the named ones is fine.
const std::vector<Case> kCases = {
    // Records the world does not hold, or that are not the actor's.
    {"machine",
     {{kH, "Pr;Pr;5;71"}, {kH, "Pr;Pr;5;99"}, {kH, "Pr;Mr;21;100"}},
     {{1, F, "Die Maschine 99 gibt es nicht."},
      {2, F, "Maschine 'Säge - 21' gehört Firma 'Fremd GmbH', nicht Firma 'Holz AG'."}}},
    {"worker",
     {{kH, "Ar;K;4;2"}, {kH, "Ar;K;99;2"}, {kH, "Ar;U;5;3"}},
     {{1, F, "Den Arbeiter 99 gibt es nicht."},
      {2, F, "Arbeiter 'Karla Hasel' arbeitet nicht für Firma 'Holz AG'."}}},
    {"worker hired in the turn", {{kH, "Ar;AE;5;10;1400"}, {kH, "Ar;U;5;3"}}, {}},
    {"company",
     {{kH, "Fo;I;10;0;0;100"}, {kH, "Au;LB;5;11;1"}, {kH, "Ar;LV;12;4;1500"}},
     {{1, F, "Firma 'Fremd GmbH' wird nicht von Firma 'Holz AG' geführt."},
      {2, F, "Die Firma 12 gibt es nicht."}}},
    {"bank and current account",
     {{kH, "Fi;GS;10;1;2;1'000"},
      {kH, "Fi;GS;10;1;9;1'000"},
      {kH, "Fi;KKL;10;1;2;9000"},
      {kH, "Fi;KKL;10;1;3;9000"}},
     {{1, F, "Die Bank 9 gibt es nicht."},
      {3, F, "Firma 'Holz AG' hat bei Bank 'Stadtbank' kein Kontokorrentkonto."}}},
    {"forest",
     {{kH, "Ha;WlV;10;1;3;5000;0;0"}, {kH, "Ha;WlV;10;1;2;5000;0;0"}, {kH, "Wa;F;10;1;120;1"}},
     {{1, F, "Wald 2 gehört der öffentlichen Hand, nicht Firma 'Holz AG'."},
      {2, F, "Den Wald 120 gibt es nicht."}}},
    {"loan",
     {{kH, "Fi;KT;81;500"}, {kA, "Fi;KT;81;500"}, {kH, "Fi;KT;82;5"}},
     {{1, F, "Den Kredit 'Betriebskredit' hat Firma 'Holz AG' aufgenommen, nicht Spieler 'Anna'."},
      {2, F, "Den Kredit 82 gibt es nicht."}}},
    {"savings account",
     {{kA, "Fi;GE;5;0;91;1000"}, {kA, "Fi;GE;5;0;91;2500"}, {kA, "Fi;GE;5;0;92;1"}},
     {{1, F,
       "Abhebung von 2'500 vom Sparbuch 91, Spieler 'Anna' hat aber nur 3'000, davon verkaufen frühere "
       "Befehle schon 1'000: 500 zu viel."},
      {2, F, "Das Sparbuch 92 gibt es nicht."}}},
    {"market offer",
     {{kH, "Ha;MK;10;1;53;3000; 0; 0"},
      {kH, "Ha;MK;10;1;51;3000; 0; 0"},
      {kH, "Ha;MZ;10;1;53"},
      {kH, "Ha;HZ;10;1;99"}},
     {{1, F, "Das Marktangebot 51 bietet keine Maschine an."},
      {2, F, "Das Marktangebot 53 ist von Firma 'Fremd GmbH', nicht von Firma 'Holz AG'."},
      {3, F, "Das Marktangebot 99 gibt es nicht."}}},
    {"logging right",
     {{kH, "Ha;HK;10;1;41;100;0;0"}, {kH, "Ha;HV;10;1;41;200;0;0"}, {kH, "Ha;HK;10;1;49;100;0;0"}},
     {{1, F, "Die Abholzungsrechte 41 hält Firma 'Fremd GmbH', nicht Firma 'Holz AG'."},
      {2, F, "Die Abholzungsrechte 49 gibt es nicht."}}},
    {"initiative, law, fund, stock",
     {{kA, "Po;S;5;7;0;0"},
      {kA, "Po;S;5;9;0;0"},
      {kA, "Ha;FV;5;0;9;1;10;0;0"},
      {kA, "Ha;AK;5;0;39;1;10;0;0"}},
     {{1, F, "Die Gesetzesinitiative 9 gibt es nicht."},
      {2, F, "Den Fond 9 gibt es nicht."},
      {3, F, "Die Aktie 39 gibt es nicht."}}},
    {"law missing", {{kA, "Po;G;5;40;1;0"}}, {{0, F, "Das Gesetz 40 gibt es nicht."}}},
    {"actor",
     {{kF, "Fi;DA;11;1;0"}, {kH, "Fi;DA;11;1;0"}, {{9, 1}, "Fi;DA;9;1;0"}},
     {{0, F, "Firma 'Fremd GmbH' wird nicht von Spieler 'Anna' geführt."},
      {1, F,
       "Die Zeile nennt als Auftraggeber Firma 'Fremd GmbH', gegeben wird sie aber für Firma 'Holz AG'."},
      {2, F, "Den Auftraggeber Firma '' gibt es nicht."},
      {2, F, "Die Zeile nennt als Auftraggeber Firma '', den es nicht gibt."}}},

    // Lines that contradict each other.
    {"worker at two machines",
     {{kH, "Pr;A;4;71"}, {kH, "Pr;A;1;71"}, {kH, "Pr;A; 4;72"}},
     {{2, F, "Arbeiter 'Rosa Weißdorn' wird schon in Befehl 1 Maschine 'Säge - 71' zugewiesen"}}},
    {"assigned and given notice",
     {{kH, "Pr;A;4;72"}, {kH, "Ar;K;4;2"}, {kH, "Pr;A;1;-1"}, {kH, "Ar;K;1;2"}},
     {{1, F, "Arbeiter 'Rosa Weißdorn' wird in Befehl 1 einer Maschine zugewiesen und hier gekündigt"}}},
    {"assigned, and given notice by another company",
     {{kH, "Pr;A;4;72"}, {kF, "Ar;K;4;2"}},
     {{1, F, "Firma 'Fremd GmbH' wird nicht von Spieler 'Anna' geführt."},
      {1, F, "Arbeiter 'Rosa Weißdorn' arbeitet nicht für Firma 'Fremd GmbH'."},
      {1, F, "Arbeiter 'Rosa Weißdorn' wird in Befehl 1 einer Maschine zugewiesen und hier gekündigt"}}},
    {"used, and offered by another company",
     {{kH, "Pr;Pr;5;71"}, {kF, "Ha;MV;11;1;71;9000; 0; 0"}},
     {{1, F, "Firma 'Fremd GmbH' wird nicht von Spieler 'Anna' geführt."},
      {1, F, "Maschine 'Säge - 71' gehört Firma 'Holz AG', nicht Firma 'Fremd GmbH'."},
      {1, F,
       "Maschine 'Säge - 71' wird in Befehl 1 zum Produzieren eingesetzt und hier zum Verkauf angeboten"}}},
    {"given notice, then assigned",
     {{kH, "Ar;K;4;2"}, {kH, "Pr;A;4;72"}},
     {{1, F, "Arbeiter 'Rosa Weißdorn' wird in Befehl 1 gekündigt und hier einer Maschine zugewiesen"}}},
    {"set up twice",
     {{kH, "Pr;ME;71;1;4"}, {kH, "Pr;MD;71;3;4;25"}, {kH, "Pr;ME; 71;1;8"}},
     {{2, F, "Maschine 'Säge - 71' wird schon in Befehl 1 eingestellt"}}},
    {"sold and used",
     {{kH, "Ha;MV;10;1;72;9000; 0; 0"},
      {kH, "Pr;Pr;5;71"},
      {kH, "Pr;Pr;5;72"},
      {kH, "Pr;Mr;71;50"},
      {kH, "Ha;MV;10;1;71;9000; 0; 0"}},
     {{2, F,
       "Maschine 'Meiler - 72' wird in Befehl 1 zum Verkauf angeboten und hier zum Produzieren eingesetzt"},
      {4, F,
       "Maschine 'Säge - 71' wird in Befehl 2 zum Produzieren eingesetzt und hier zum Verkauf angeboten"}}},
    {"goods sold beyond stock",
     {{kH, "Ha;WV;10;1;8;300;25;0;0;-1"}, {kH, "Ha;WV;10;1;8;100;26;0;0;-1"}},
     {{1, F,
       "Verkauf von 100 Bretter, Firma 'Holz AG' hat aber nur 350, davon verkaufen frühere Befehle schon "
       "300: 50 zu viel."}}},
    {"shares and fund units sold beyond holding",
     {{kA, "Ha;AV;5;0;30;600;40;0;0"}, {kA, "Ha;AV;5;0;30;1;41;0;0"}, {kA, "Ha;FV;5;0;4;51;130;0;0"}},
     {{1, F, "Verkauf von 1 Aktien Holz Aktie, Spieler 'Anna' hat aber nur 600"},
      {2, F, "Verkauf von 51 Anteile Waldfonds, Spieler 'Anna' hat aber nur 50: 1 zu viel."}}},
    {"storage demolished beyond what stands",
     {{kH, "Au;LA;5;10;1"}},
     {{0, F, "Abriss von 1 Lagern, Firma 'Holz AG' hat aber nur 0: 1 zu viel."}}},
    {"vote twice",
     {{kA, "Po;S;5;7;0;0"}, {kA, "Po;S;5;8;1;0"}, {kA, "Po;S; 5;7;1;0"}},
     {{2, F, "Über die Gesetzesinitiative 'Mindestlohn anheben' stimmt schon Befehl 1 ab (Ja)"}}},
    {"law within the dialog's range", {{kA, "Po;G;5;5;1000;0"}}, {}},
    {"law above the dialog's range",
     {{kA, "Po;G;5;5;1001;0"}},
     {{0, F,
       "Die Einstellung 1'001 liegt außerhalb dessen, was das Gesetz 'Vertragsbruch' zulässt (0 bis 1'000): "
       "1 zu viel."}}},
    {"law with two settings", {{kA, "Po;G;5;1;2;0"}}, {{0, F, "(0 bis 1): 1 zu viel."}}},
    {"benefit law", {{kA, "Po;G;5;21;0;600"}}, {{0, F, "Die Art 0 gibt es beim Gesetz"}}},
    // The smallest number a line can carry: what is missing is held at the largest one.
    {"law far below its range",
     {{kA, "Po;G;5;1;-9223372036854775808;0"}},
     {{0, F, "(0 bis 1): 9'223'372'036'854'775'807 zu wenig."}}},
    {"founding capital far below the minimum",
     {{kA, "Au;FG;Neue AG;5;0;-9223372036854775808;1000"}},
     {{0, F, "es fehlen 9'223'372'036'854'775'807."}}},
    {"a sell far below the buy",
     {{kH, "Ha;WK;10;1;8;10;30;0;0;-1"}, {kH, "Ha;WV;10;1;8;10;-9223372036854775808;0;0;-1"}},
     {{1, H, "die Preise überkreuzen sich um 9'223'372'036'854'775'807."}}},
    {"two law proposals",
     {{kA, "Po;G;5;5;900;0"}, {kA, "Po;G;5;8;50;0"}},
     {{1, H, "Befehl 1 schlägt schon ein Gesetz vor"}}},
    {"founding",
     {{kA, "Au;FG;Neue AG;5;0;100000;1000"},
      {kA, "Fi;IK2;5;0;Neue AG;1;20"},
      {kA, "Au;BG;Holz AG;5;0;2000000;100"},
      {kA, "Au;FG;Neue AG;5;0;200000;1000"},
      {kA, "Au;FG;Kleine AG;5;0;99999;1000"}},
     {{2, F, "Den Namen 'Holz AG' trägt schon Firma 'Holz AG'."},
      {3, F, "Eine Firma oder Bank namens 'Neue AG' gründet schon Befehl 1."},
      {4, F, "Das Startkapital 99'999 liegt unter dem gesetzlichen Minimum von 100'000: es fehlen 1."}}},
    {"founder's shares without a founding",
     {{kA, "Fi;IK2;5;0;Keine AG;1;20"}},
     {{0, F, "Der Zug gründet keine Firma namens 'Keine AG' vor diesem Befehl."}}},

    // Hinweise.
    {"money of a player",
     {{kA, "Ha;AK;5;0;31;50;140;0;0"}, {kA, "Fi;GS;5;0;2;5'000"}, {kA, "Ha;AK;5;0;31;1;346;0;0"}},
     {{2, H,
       "Der Zug bindet für Spieler 'Anna' 12'346, verfügbar sind 12'345 (Kasse 12'345, freie "
       "Kontokorrentlimiten 0): es fehlen 1."}}},
    {"money of a company with its current account",
     {{kH, "Ha;WK;10;1;8;100;70;0;0;-1"}, {kH, "Wa;F;10;1;3;1"}, {kH, "Ar;U;4;3"}, {kH, "Fo;I;10;0;0;100"}},
     {{2, H,
       "Der Zug bindet für Firma 'Holz AG' 10'600, verfügbar sind 8'000 (Kasse 5'000, freie "
       "Kontokorrentlimiten "
       "3'000): es fehlen 2'600."}}},
    {"prices cross",
     {{kH, "Ha;WK;10;1;8;10;30;0;0;-1"},
      {kH, "Ha;WV;10;1;8;10;31;0;0;-1"},
      {kH, "Ha;WV;10;1;8;10;28;0;0;-1"}},
     {{2, H, "Verkauf von Bretter zu 28, Befehl 1 kauft dasselbe zu 30: die Preise überkreuzen sich um 2."}}},
    {"the same order twice",
     {{kH, "Ha;WK;10;1;8;10;30;0;0;-1"}, {kA, "Ha;AK;5;0;30;10;30;0;0"}, {kH, "Ha;WK;10;1;8;10;30;0;0;-1"}},
     {{2, H, "Derselbe Befehl steht schon als Befehl 1 im Zug"}}},
    {"two CEO wages",
     {{kH, "Au;CL;10;1;5000"}, {kH, "Au;CLW;10;1;5500"}, {kH, "Au;CL;10;1;6000"}},
     {{2, H,
       "Den CEO-Lohn von Firma 'Holz AG' setzt schon Befehl 1 auf 5'000 fest; beide Löhne bleiben im Zug "
       "(6'000 hier)."}}},
    {"CEO vote and its withdrawal",
     {{kA, "Au;CEO;5;2;2;6;0"}, {kA, "Au;CEO;5;10;1;6;0"}, {kA, "Au;CEO;5;2;2;-1;-1"}},
     {{2, H, "Befehl 1 votiert schon für Spieler 'Bert' als CEO von Bank 'Waldbank'"}}},
    {"CEO vote without shares",
     {{kA, "Au;CEO;5;11;1;6;0"}},
     {{0, F,
       "Spieler 'Anna' hält keine Aktien von Firma 'Fremd GmbH' und kann nicht über ihren CEO abstimmen."}}},
    {"two bids on one machine offer",
     {{kH, "Ha;MK;10;1;53;3000; 0; 0"}, {kH, "Ha;MK;10;1;53;3100; 0; 0"}},
     {{1, H,
       "Auf das Marktangebot 53 bietet schon Befehl 1 3'000; beide Gebote bleiben im Zug (3'100 hier)."}}},
    {"producing without workers",
     {{kH, "Pr;A;3;-1"}, {kH, "Pr;Pr;5;72"}, {kH, "Pr;A;1;72"}, {kH, "Pr;A;2;72"}, {kH, "Pr;Pr;5;71"}},
     {{4, H,
       "Maschine 'Säge - 71' soll produzieren, hat aber nach den Zuweisungen dieses Zuges keinen Arbeiter "
       "(sie braucht 3)."}}},
    {"logging without a right",
     {{kH, "Pr;MD;71;3;4;25"}, {kH, "Pr;MD;72;2;4;25"}},
     {{1, H, "Firma 'Holz AG' hält im Wald 2 keine Abholzungsrechte"}}},
    // Each actor's verdict is its own, whichever lines come between, and an actor of a kind no
    // record has is not taken for the company with its number.
    {"actors in turn",
     {{kH, "Fo;I;10;0;0;100"},
      {kF, "Fo;I;11;0;0;100"},
      {kH, "Fo;I;10;0;0;200"},
      {kF, "Fo;I;11;0;0;200"},
      {{kHolz, 5}, "Fo;I;10;0;0;300"}},
     {{1, F, "Firma 'Fremd GmbH' wird nicht von Spieler 'Anna' geführt."},
      {3, F, "Firma 'Fremd GmbH' wird nicht von Spieler 'Anna' geführt."},
      {4, F, "Den Auftraggeber "},
      {4, F, "Firma 'Holz AG' wird nicht von "}}},
};

TEST(TurnCheck, EachFindingBesideTheLineThatIsFine) {
  const StateIndex index(checkWorld());
  const state::Player* anna = index.player(kAnna);
  ASSERT_NE(anna, nullptr);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Turn turn;
    for (const Line& l : c.lines) turn.commands.push_back({l.text, l.actor.id, l.actor.kind, 0});
    const Turn before = turn;
    const TurnCheck check = CheckTurn(index, turn, anna);
    EXPECT_EQ(turn.commands, before.commands);

    std::string all;
    for (const auto& f : check.findings) all += std::to_string(f.position) + " " + f.message + "\n";
    ASSERT_EQ(check.findings.size(), c.findings.size()) << all;
    size_t errors = 0;
    for (size_t i = 0; i < c.findings.size(); ++i) {
      const Finding& f = check.findings[i];
      const Expected& e = c.findings[i];
      EXPECT_EQ(f.position, e.position) << f.message;
      EXPECT_EQ(f.severity, e.severity) << f.message;
      EXPECT_NE(f.message.find(e.fragment), std::string::npos) << f.message;
      const Command& cmd = turn.commands[f.position];
      EXPECT_EQ(f.actor, (state::OwnerRef{cmd.actorId, cmd.actorKind}));
      EXPECT_EQ(f.description, DescribeCommand(index, cmd.text));
      if (e.severity == Severity::Fehler) ++errors;
    }
    EXPECT_EQ(check.errors, errors);
    EXPECT_EQ(check.hints, c.findings.size() - errors);
  }
}

// A long turn is checked in two shares on two threads; that changes nothing of what is found.
// Each case above, alone and repeated into a long turn of its own (its group then cut into as many
// parts as it goes), and a long turn of all their lines over and over (repeated lines, actors in
// turn, lines that relate to others far before them), checked with a helper from the first line
// and without one, with and without a signed-in player.
TEST(TurnCheck, AHelperThreadChangesNoFinding) {
  const StateIndex index(checkWorld());
  const state::Player* anna = index.player(kAnna);
  const auto expectSame = [&](const Turn& turn, const state::Player* player) {
    const TurnCheck alone = CheckTurn(index, turn, player, SIZE_MAX);
    const TurnCheck helped = CheckTurn(index, turn, player, 0);
    EXPECT_EQ(helped.findings, alone.findings);
    EXPECT_EQ(helped.errors, alone.errors);
    EXPECT_EQ(helped.hints, alone.hints);
    return alone.findings.size();
  };
  // Repeats the lines up to a turn of `size` lines, every third round with the amounts changed,
  // so that not every later line is a repetition.
  const auto repeated = [](const Turn& lines, size_t size) {
    Turn turn;
    for (size_t round = 0; turn.commands.size() < size; ++round) {
      for (Command c : lines.commands) {
        if (round % 3 == 2) c.text += std::to_string(round);
        turn.commands.push_back(std::move(c));
      }
    }
    return turn;
  };
  Turn all;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Turn turn;
    for (const Line& l : c.lines) turn.commands.push_back({l.text, l.actor.id, l.actor.kind, 0});
    expectSame(turn, anna);
    // The case alone in a long turn: the lines of its group are then cut into as many parts as
    // they can be, and lines of other actors that name the same record must still meet.
    expectSame(repeated(turn, 2000), anna);
    all.commands.insert(all.commands.end(), turn.commands.begin(), turn.commands.end());
  }
  const Turn longTurn = repeated(all, 4000);
  EXPECT_GT(expectSame(longTurn, anna), longTurn.commands.size() / 2);
  EXPECT_GT(expectSame(longTurn, nullptr), 0u);
}

// Without a signed-in player (a state of the full variant) nobody's control is asked about, but
// the records still are.
TEST(TurnCheck, WithoutAPlayerOnlyTheRecordsCount) {
  const StateIndex index(checkWorld());
  Turn turn;
  turn.commands.push_back({"Fi;DA;11;1;0", kFremd, 1, 0});
  turn.commands.push_back({"Pr;Pr;5;99", kFremd, 1, 0});
  const TurnCheck check = CheckTurn(index, turn, nullptr);
  ASSERT_EQ(check.findings.size(), 1u);
  EXPECT_EQ(check.findings[0].position, 1u);
  EXPECT_EQ(check.findings[0].message, "Die Maschine 99 gibt es nicht.");
}

// The money of a line held at the 64-bit limit instead of wrapping into a negative sum that would
// hide the shortfall.
TEST(TurnCheck, HugeOrdersDoNotWrapTheMoney) {
  const StateIndex index(checkWorld());
  Turn turn;
  turn.commands.push_back({"Ha;AK;5;0;31;9223372036854775807;9223372036854775807;0;0", kAnna, 0, 0});
  turn.commands.push_back({"Ha;AK;5;0;31;9223372036854775807;2;0;0", kAnna, 0, 0});
  const TurnCheck check = CheckTurn(index, turn, index.player(kAnna));
  ASSERT_EQ(check.hints, 1u);
  EXPECT_EQ(check.findings[0].position, 0u);
  EXPECT_NE(check.findings[0].message.find("Der Zug bindet für Spieler 'Anna' 9'223'372'036'854'775'807"), std::string::npos)
      << check.findings[0].message;
}

// A long turn is checked in two shares (goods orders in one, machines and free lines in the
// other): what an actor commits in each share is below its means, the sum is not. The line from
// which the money runs out is the same whichever way the turn is checked.
TEST(TurnCheck, MoneyIsWeighedAcrossBothShares) {
  const StateIndex index(checkWorld());
  Turn turn;
  for (const char* line : {"Ha;WK;10;1;8;100;30;0;0;-1", "Pr;Mr;71;3000", "Fo;I;10;0;0;1500", "Ha;WK;10;1;8;100;10;0;0;-1"}) {
    turn.commands.push_back({line, kHolz, 1, 0});
  }
  for (const size_t helperFrom : {size_t{0}, SIZE_MAX}) {
    const TurnCheck check = CheckTurn(index, turn, index.player(kAnna), helperFrom);
    ASSERT_EQ(check.findings.size(), 1u) << helperFrom;
    EXPECT_EQ(check.findings[0].position, 3u);
    EXPECT_EQ(check.findings[0].message,
              "Der Zug bindet für Firma 'Holz AG' 8'500, verfügbar sind 8'000 (Kasse 5'000, freie Kontokorrentlimiten "
              "3'000): es fehlen 500. Ab diesem Befehl reicht das Geld nicht mehr.");
  }
}

// Out of memory while a long turn's parts are planned, with the helper already waiting for
// them: the check fails with the error (and does not wait for the helper forever).
TEST(TurnCheck, APlanThatFailsLeavesNoHelperWaiting) {
  const StateIndex index(checkWorld());
  Turn turn;
  for (int k = 0; k < 3001; ++k) turn.commands.push_back({"Pr;Pr;1;" + std::to_string(k), kAnna, 0, 0});
  gFailingAllocation = turn.commands.size() * sizeof(uint64_t);  // the plan's first table
  EXPECT_THROW(CheckTurn(index, turn, index.player(kAnna), 0), std::bad_alloc);
  gFailingAllocation = 0;
  // Nothing is left waiting: the next check in parts finishes, and finds what one thread finds.
  EXPECT_EQ(CheckTurn(index, turn, index.player(kAnna), 0).findings,
            CheckTurn(index, turn, index.player(kAnna), SIZE_MAX).findings);
}

}  // namespace
