/*
 * Tests the German texts that DescribeCommand builds for command lines against one small
 * hand-built world, each line checked both through a StateIndex and straight from the GameState.
 * It also checks that StateIndex answers every record lookup, name and per-owner total the same
 * way as the plain state lookups or a walk along the lists. This holds for repeated, sparse and
 * extreme ids and when several threads first ask at the same time. Missing records and extreme
 * numbers must give empty names or values held at the limits. Smaller tests cover the time-window
 * text, training costs and machine labels.
 */
#include "turn/describe.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/parallel.hpp"
#include "state/lookups.hpp"
#include "turn/state_index.hpp"

using namespace ovrel;
using turn::DescribeCommand;

namespace {

// A small world with one record of each kind a description names, plus a few that are missing
// or point at missing records.
state::GameState world() {
  // Ids are chosen so that records refer to each other: company 3 'Holzwerk' is controlled by
  // player 4 (kind 0), its stock is 30, and machines 17 and 19 and computer 21 belong to it as
  // company kind 1.
  state::GameState s;
  for (const auto& [name, id] : std::vector<std::pair<std::string, int32_t>>{{"Anna", 4}, {"Bert", 5}}) {
    state::Player p;
    p.name = name;
    p.id() = id;
    s.players.push_back(p);
  }
  const auto company = [&s](std::string name, int32_t id, int32_t stockId, int32_t ctrlId, int32_t ctrlKind) {
    state::Company c;
    c.name = std::move(name);
    c.id() = id;
    c.stockId() = stockId;
    c.controllerId() = ctrlId;
    c.controllerKind() = ctrlKind;
    s.companies.push_back(c);
  };
  company("Holzwerk", 3, 30, 4, 0);
  // Sägerei is controlled by company 3 with kind 1, a company controlling another company.
  company("Sägerei", 6, 60, 3, 1);
  state::Bank bank;
  bank.name = "Waldbank";
  bank.id() = 2;
  bank.stockId() = 20;
  bank.controllerId() = 5;
  // Rates are stored in tenths of a percent, so 35 is described as 3.50 % in the Fi;GS row.
  bank.savingsRate() = 35;
  s.banks.push_back(bank);

  const auto stock = [&s](std::string name, int32_t id, int32_t total, int32_t nominal) {
    state::Stock st;
    st.name = std::move(name);
    st.id() = id;
    st.totalShares() = total;
    st.nominalValue() = nominal;
    s.stocks.push_back(st);
  };
  stock("Holzwerk", 30, 1000, 100);
  // Stock 20 has no shares, which leaves the Waldbank dividend per share blank instead of dividing
  // by zero. Stock 30 has 1000 shares, so a 5'000 dividend shows 5.00 per share.
  stock("Waldbank", 20, 0, 50);
  state::Fund fund;
  fund.name = "Mischfonds";
  fund.id() = 8;
  s.funds.push_back(fund);

  // Workers are addressed by their position. Index 0 stays unnamed, so worker 0 is nobody. Emil at
  // 1 works for company 3, and Frida at 2 for company 99, which does not exist, so her employer's
  // name is empty.
  s.workers.resize(3);
  s.workers[1].name = "Emil";
  s.workers[1].employerRef() = 3;
  s.workers[2].name = "Frida";
  s.workers[2].employerRef() = 99;

  const auto machine = [&s](int32_t id, int32_t kind, int32_t ownerId) {
    state::Machine m;
    m.id() = id;
    m.kind() = kind;
    m.ownerId() = ownerId;
    m.ownerKind() = 1;
    s.machines.push_back(m);
  };
  // Kinds 0 and 8 are described as 'Säge' and 'Computer' in the rows below. Kind 42 lies outside
  // the kind table, so machine 19 is labelled by its id alone.
  machine(17, 0, 3);
  machine(18, 8, 6);
  machine(19, 42, 3);
  state::Computer computer;
  computer.id() = 21;
  computer.ownerId() = 3;
  computer.ownerKind() = 1;
  s.computers.push_back(computer);

  const auto offer = [&s](int32_t id, state::ItemKind kind, int32_t item) {
    state::MarketOffer o;
    o.id() = id;
    o.itemKind() = static_cast<int32_t>(kind);
    o.itemId() = item;
    s.marketOffers.push_back(o);
  };
  // Offers 90 and 91 point at machine 18 and computer 21, so market commands that name an offer id
  // are described through its item. Offer 92 holds logging rights 55.
  offer(90, state::ItemKind::Machine, 18);
  offer(91, state::ItemKind::Computer, 21);
  offer(92, state::ItemKind::LoggingRights, 55);

  state::CreditOffer credit;
  credit.name = "Baukredit";
  credit.id() = 12;
  credit.bankId() = 2;
  // 45 is shown as 4.50% and termRounds as 10 in the Fi;KA row.
  credit.interestRate() = 45;
  credit.termRounds() = 10;
  s.creditOffers.push_back(credit);
  state::Loan loan;
  loan.name = "Darlehen A";
  loan.id() = 40;
  loan.borrowerId() = 4;
  // The Fi;KT row shows this amount as 50'000 next to the repayment.
  loan.amount() = 50000;
  s.loans.push_back(loan);
  state::SavingsAccount account;
  account.id() = 70;
  account.ownerId() = 4;
  account.bankId() = 2;
  s.savingsAccounts.push_back(account);
  state::LawInitiative initiative;
  initiative.title = "Zins";
  // The Po;S rows find this initiative by 3 and show its 55 as 5.50%. With 77 they find nothing
  // and the title is left empty.
  initiative.values = {3, 8, 55, 0, 0, 0, 0, 0};
  s.lawInitiatives.push_back(initiative);
  return s;
}

struct Row {
  std::string line;
  std::string description;
};

// One StateIndex serves every row, and each row is also run through the GameState overload, so the
// two ways of looking records up must give the same text.
void expectDescriptions(const state::GameState& s, const std::vector<Row>& rows) {
  const turn::StateIndex index(s);
  for (const auto& r : rows) {
    EXPECT_EQ(DescribeCommand(index, r.line), r.description) << r.line;
    EXPECT_EQ(DescribeCommand(s, r.line), r.description) << r.line << " (without a kept index)";
  }
}

}  // namespace

TEST(DescribeCommand, EveryRowOfTheTable) {
  // The expected texts are compared exactly, doubled blanks included. Amounts get apostrophes as
  // thousands marks, and per-share values are derived, for example 100'000 capital over 100 shares
  // gives 1'000 and 1'000'000 over 400 gives 2'500. The training rows take their cost and duration
  // from the table in the Training test: skill 3 gives 3'000 and 3 rounds.
  expectDescriptions(world(), {
      {"Wa;F;3;1;17;0", "Firma 'Holzwerk' : Aufforstung in Wald 17"},
      {"Wa;F;3;1;17;1", "Firma 'Holzwerk' : Pflege in Wald 17"},
      {"Wa;F;4;0;17; 0", "Spieler 'Anna' : Pflege in Wald 17"},  // only the text "0" is afforestation
      {"Pr;A;1;17", "Arbeiter Emil der Maschine 'Säge - 17' zuweisen."},
      {"Pr;A;1;-1", "Arbeiter Emil freistellen."},
      {"Pr;ME;17;3;4", "Firma 'Holzwerk' ': Maschine 'Säge - 17' einstellen: Input: Rohholz  /  Output: Bretter"},
      {"Pr;MD;17;5;7;300", "Firma 'Holzwerk' ': Maschine 'Säge - 17' justieren"},
      {"Pr;Pr;4;17", "Firma 'Holzwerk' ': Maschine 'Säge - 17' produziert"},
      {"Pr;Mr;18;630", "Firma 'Sägerei' ': Maschine 'Computer - 18' reparieren. Kosten: 630"},
      {"Pr;MV;3;17", "Firma 'Holzwerk' ': Maschine 'Säge - 17' verschrotten"},
      {"Pr;CV;3;21", "Firma 'Holzwerk' ': Computer '21' verschrotten"},
      {"Au;LB;4;3;5", "5 Lager für Firma 'Holzwerk' bauen"},
      {"Au;LA;4;3;2", "2 Lager der Firma 'Holzwerk' abreissen"},
      {"Au;W;3;10;25000", "Papier mit 25'000 bewerben"},
      {"Au;FK;3;1;5", "Holzwerk: Über die Holzwerk wird das Konkursverfahren über 5 Runden eröffnet"},
      {"Au;FK;2;2;9", "Waldbank: Über die Waldbank wird das Konkursverfahren über 9 Runden eröffnet"},
      {"Au;CEO;4;3;1;5;0", "Anna: Für Spieler 'Bert'  als CEO für Firma 'Holzwerk'  votieren"},
      {"Au;CEO;4;3;1;-1;-1", "Anna: Für niemanden als CEO für Firma 'Holzwerk'  votieren"},
      {"Au;CL;3;1;120000", "Den Lohn für den CEO von Firma 'Holzwerk'  auf 120'000 festsetzen."},
      {"Au;CLW;6;1;5000",
       "Firma 'Holzwerk'  schlägt einen neuen Lohn für den CEO von Firma 'Sägerei'  abstimmen. Vorschlag ist 5'000."},
      {"Au;FG;Neue Säge;4;0;100000;100",
       "Spieler 'Anna' : Neue Firma 'Neue Säge' mit 100'000 Startkapital bei 100 Anteilen (1'000 pro Anteil) gründen"},
      {"Au;BG;Kasse;5;0;1000000;400",
       "Spieler 'Bert' : Neue Bank 'Kasse' mit 1'000'000 Startkapital bei 400 Anteilen (2'500 pro Anteil) gründen"},
      {"Ha;AK;4;0;30;50;12;0;0", "50 Holzwerk-Aktien zu 12 sofort  kaufen"},
      {"Ha;AV;4;0;30;50;1500;7;9", "50 Holzwerk-Aktien zu 1'500 von Runde 7 bis 9  verkaufen"},
      {"Ha;WK;3;1;8;2000;35;7;0;-1", "Firma 'Holzwerk' : 2'000 Bretter egal welcher Qualität zu 35 in Runde 7  kaufen"},
      {"Ha;WV;3;1;512;10;5;7;7;2", "Firma 'Holzwerk' : 10 Papier der Qualität 2 zu 5 in Runde 7  verkaufen"},
      {"Ha;FK;4;0;8;3;250;0;0", "Spieler 'Anna' : 3 Mischfonds-Fond zu 250 sofort  kaufen"},
      {"Ha;FV;3;1;8;3;250;2;0", "Firma 'Holzwerk' : 3 Mischfonds-Fond zu 250 in Runde 2  verkaufen"},
      {"Ha;MV;3;1;17;5000; 0; 0", "Firma 'Holzwerk' : Maschine 'Säge - 17' für 5'000  sofort  zum Verkauf anbieten"},
      {"Ha;MK;3;1;90;7000; 0; 0", "Firma 'Holzwerk' : Für Maschine 'Computer - 18' 7'000  sofort  bieten"},
      {"Ha;MZ;3;1;90", "Firma 'Holzwerk' : Das Verkaufsangebot für Maschine 'Computer - 18' zurückziehen"},
      {"Ha;CV;3;1;21;800;3;0", "Firma 'Holzwerk' : Computer 21 zu 800 in Runde 3  zum Verkauf anbieten"},
      {"Ha;CK;3;1;91;900;0;0", "Firma 'Holzwerk' : Für Computer 21 zu 900 sofort  bieten"},
      {"Ha;CZ;3;1;91", "Firma 'Holzwerk' : Das Verkaufsangebot für Computer 21 zurückziehen"},
      {"Ha;WlV;3;1;7;90000;0;0", "Firma 'Holzwerk' : Wald 7 zu 90'000 sofort  zum Verkauf anbieten"},
      {"Ha;WlK;3;1;7;90000;4;6", "Firma 'Holzwerk' : Für Wald 7 zu 90'000 von Runde 4 bis 6  bieten"},
      {"Ha;WlZ;3;1;7", "Firma 'Holzwerk' : Das Verkaufsangebot für Wald 7 zurückziehen"},
      {"Ha;HV;3;1;55;1200;0;0", "Firma 'Holzwerk' : Die Abholzungsrechte 55 zu 1'200 sofort  zum Verkauf anbieten"},
      {"Ha;HK;3;1;55;1200;0;0", "Firma 'Holzwerk' : Für Abholzungsrechte 55 zu 1'200 sofort  bieten"},
      {"Ha;HZ;3;1;92", "Firma 'Holzwerk' : Das Verkaufsangebot für die Abholzungsrechte 55 zurückziehen"},
      {"Ar;U;1;3", "Firma 'Holzwerk': Arbeiter 'Emil' für Maschinist-Säge ausbilden. Kosten: 3'000. Dauer: 3."},
      {"Ar;K;1;2", "Firma 'Holzwerk': Arbeiter 'Emil' nach Ablauf von 2 Runden kündigen."},
      {"Ar;AE;2;6;900", "Firma 'Sägerei': Arbeiter 'Frida' zu einem Lohn von 900 einstellen"},
      {"Ar;LV;3;1;1500", "Firma 'Holzwerk': Den Lohn von Arbeiter 'Emil' neu auf 1'500 festsetzen."},
      {"Fo;I;3;4;2;900", "Firma 'Holzwerk' : investiert 900 in Papiermühle / Rationalisierung"},
      {"Fi;KA;4;0;12;10'000",
       "Spieler 'Anna' : Bei Waldbank den Kredit Baukredit über 10'000 zu 4.50% über eine Laufzeit von 10 Runden "
       "aufnehmen"},
      {"Fi;KT;40;2500", "Spieler 'Anna' : Kredit Darlehen A über 50'000: 2'500tilgen"},
      {"Fi;KG;2;Hauskredit;100000;45;12",
       "Bank 'Waldbank' :  bietet einen neuen Kredit Hauskredit über Max. 100'000 an. ZinsSatz 4.50% an. Laufzeit 12"},
      {"Fi;GS;4;0;2;1'000", "Spieler 'Anna' : Bei der Bank Waldbank 1'000 sparen für 3.50 % Zinsen"},
      {"Fi;GE;4;0;70;300", "Spieler 'Anna' : Vom Sparbuch bei der Bank Waldbank 300 abheben "},
      {"Fi;ZF;2;25", "Bank 'Waldbank' : Legt den Sparzins neu auf 2.50% fest"},
      {"Fi;DA;3;1;5000", "Firma 'Holzwerk' : 5'000 als Dividende ausschütten. Je Holzwerk-Aktie 5.00"},
      {"Fi;NA;3;1;100;25", "Firma 'Holzwerk' : 100 junge Holzwerk-Aktien zu 25 ausgeben"},
      {"Fi;IK;4;0;30;20;0;0", "Spieler 'Anna' : 20 junge Holzwerk-Aktien zu 100 kaufen (2'000) insgesamt"},
      {"Fi;IK2;4;0;Neue Säge;1;20", "Spieler 'Anna' : 20 junge Neue Säge-Aktien kaufen"},
      {"Fi;KKA;2;2;0;50000;45;120",
       "Bank 'Waldbank' : Kontokorrent anbieten: Limite: 50'000, Zinssatz: 4.50%, Überziehung: 12.00%"},
      {"Fi;KKE;2;2;4;0;60000;40;110",
       "Bank 'Waldbank' : Kontokorrent von Spieler 'Anna'  anpassen: Limite: 60'000, Zinssatz: 4.00%, Überziehung: "
       "11.00%"},
      {"Fi;KKK;2;4;0", "Bank 'Waldbank' : Kontokorrent von Spieler 'Anna' kündigen"},
      {"Fi;KKF;4;0;2", "Spieler 'Anna' : Kontokorrent bei Bank 'Waldbank'  eröffnen"},
      {"Fi;KKB;3;1;2", "Firma 'Holzwerk' : Kontokorrent bei Bank 'Waldbank'  beenden"},
      {"Fi;KKL;4;0;2;75000",
       "Spieler 'Anna' : Antrag auf Änderung der Limite des Kontokorrent bei Bank 'Waldbank'  auf: 75'000"},
      {"Po;G;4;1;1;0", "Spieler 'Anna' : Antrag auf neues Gesetz: 'Konzerne sind erlaubt'"},
      {"Po;S;4;3;0;0", "Spieler 'Anna' : Ja zur Gesetzesvorlage: 'Der Zinssatz für Schulden beträgt 5.50% pro Runde'"},
      {"Po;S;4;3;2;0", "Spieler 'Anna' : Nein zur Gesetzesvorlage: 'Der Zinssatz für Schulden beträgt 5.50% pro Runde'"},
  });
}

// Codes that exist but have no text, unknown groups, lines without a code, lowercase codes and a
// code longer than a known one all give an empty description.
TEST(DescribeCommand, CodesWithoutTextAndUnknownLinesAreEmpty) {
  const auto s = world();
  for (const char* line : {"Wa;A;3;1;17;5", "Au;IK;1;2", "Au;BS;1;2", "Ar;AN;1;2", "Ar;AB", "Ar;AZ;1", "Fi;KZ;1",
                           "Fi;KK;1", "Fi;SE;1", "Fi;SL;1", "Fi;ZK;1", "Fi;FA;1", "Fi;FB;1", "Fi;IFK;1", "Xy;Z;1",
                           "", "Pr", "Pr;", ";;;", "pr;a;1;17", "Fi;KKKK;2;4;0"}) {
    EXPECT_EQ(DescribeCommand(s, line), "") << line;
  }
}

TEST(DescribeCommand, MissingRecordsLeaveEmptyNames) {
  // A missing record empties only its own name. The fixed words around it and the numbers read
  // from the line are still written.
  expectDescriptions(world(), {
      {"Pr;ME;999;3;4", "': Maschine '' einstellen: Input: Rohholz  /  Output: Bretter"},
      {"Pr;A;77;17", "Arbeiter  der Maschine 'Säge - 17' zuweisen."},
      {"Pr;A;0;-1", "Arbeiter  freistellen."},  // worker number 0 is nobody
      {"Ar;U;2;1", "Firma '': Arbeiter 'Frida' für Werbung ausbilden. Kosten: 6'000. Dauer: 4."},
      {"Ar;LV;99;77;100", "Firma '': Den Lohn von Arbeiter '' neu auf 100 festsetzen."},
      {"Fi;KT;999;100", ": Kredit  über : 100tilgen"},
      {"Fi;KA;4;0;999;500", "Spieler 'Anna' : Bei  den Kredit  über 500 zu % über eine Laufzeit von  Runden aufnehmen"},
      {"Fi;GE;4;0;999;300", "Spieler 'Anna' : Vom Sparbuch bei der Bank  300 abheben "},
      {"Au;CLW;99;1;5000", " schlägt einen neuen Lohn für den CEO von Firma ''  abstimmen. Vorschlag ist 5'000."},
      {"Au;CEO;77;3;1;5;0", ": Für Spieler 'Bert'  als CEO für Firma 'Holzwerk'  votieren"},
      {"Au;FK;3;3;5", ": Über die  wird das Konkursverfahren über 5 Runden eröffnet"},
      {"Ha;AK;4;0;0;5;12;0;0", "5 -Aktien zu 12 sofort  kaufen"},  // stock id 0 is no stock
      {"Po;S;4;77;0;0", "Spieler 'Anna' : Ja zur Gesetzesvorlage: ''"},
      // A market offer of another kind of item has no machine or computer.
      {"Ha;MZ;3;1;91", "Firma 'Holzwerk' : Das Verkaufsangebot für Maschine '' zurückziehen"},
      {"Ha;CZ;3;1;90", "Firma 'Holzwerk' : Das Verkaufsangebot für Computer  zurückziehen"},
      // An id beyond 32 bits names nothing; it must not wrap onto machine 17 (2^32 + 17).
      {"Pr;A;1;4294967313", "Arbeiter Emil der Maschine '' zuweisen."},
      // A machine kind outside the table keeps its id.
      {"Pr;MD;19;5;7;300", "Firma 'Holzwerk' ': Maschine ' - 19' justieren"},
      // A goods number outside the table, and a goods mask without any of the eleven bits.
      {"Au;W;3;99;1", " mit 1 bewerben"},
      {"Ha;WK;3;1;2048;1;1;0;0;-1", "Firma 'Holzwerk' : 1 (nichts) egal welcher Qualität zu 1 sofort  kaufen"},
      {"Wa;F;3;7;17;0", ": Aufforstung in Wald 17"},  // an actor kind outside 0..3 has no name
  });
}

TEST(DescribeCommand, ArithmeticNeverFaults) {
  // Capital -2^63 divided by -1 share would overflow, and 99'999'999'999'999'999 shares times
  // nominal 100 exceed 64 bits, so both are held at the int64 maximum.
  expectDescriptions(world(), {
      // No shares: no value per share (and no division by zero).
      {"Au;FG;Leer;4;0;100000;0", "Spieler 'Anna' : Neue Firma 'Leer' mit 100'000 Startkapital bei 0 Anteilen ( pro Anteil) gründen"},
      {"Fi;DA;2;2;5000", "Bank 'Waldbank' : 5'000 als Dividende ausschütten. Je Waldbank-Aktie "},
      // The most negative capital divided by -1 shares, and products beyond 64 bits, are held at the limit.
      {"Au;FG;X;4;0;-9223372036854775808;-1",
       "Spieler 'Anna' : Neue Firma 'X' mit -9'223'372'036'854'775'808 Startkapital bei -1 Anteilen "
       "(9'223'372'036'854'775'807 pro Anteil) gründen"},
      {"Fi;IK;4;0;30;99999999999999999;0;0",
       "Spieler 'Anna' : 99'999'999'999'999'999 junge Holzwerk-Aktien zu 100 kaufen (9'223'372'036'854'775'807) "
       "insgesamt"},
      {"Fi;ZF;2;9223372036854775807", "Bank 'Waldbank' : Legt den Sparzins neu auf 92233720368547758.07% fest"},
  });
}

TEST(TimeWindowText, Windows) {
  // A start of 0 always means immediately. An end at or before the start gives a single round, and
  // only an end after the start gives a range.
  EXPECT_EQ(turn::TimeWindowText(0, 0), " sofort ");
  EXPECT_EQ(turn::TimeWindowText(0, 5), " sofort ");
  EXPECT_EQ(turn::TimeWindowText(7, 0), " in Runde 7 ");
  EXPECT_EQ(turn::TimeWindowText(7, 7), " in Runde 7 ");
  EXPECT_EQ(turn::TimeWindowText(9, 7), " in Runde 9 ");
  EXPECT_EQ(turn::TimeWindowText(7, 9), " von Runde 7 bis 9 ");
}

TEST(Training, CostAndDurationPerSkill) {
  struct Case {
    int64_t skill;
    int32_t cost;
    int32_t rounds;
  };
  // Machinists by their machine kind's figures, Computer by the computer's, Werbung and Vertrieb
  // by the two figures no machine kind uses.
  for (const auto& c : std::vector<Case>{{0, 1, 1},     {1, 6000, 4},  {2, 4000, 4},  {3, 3000, 3},
                                         {4, 3500, 3},  {5, 2000, 2},  {6, 2000, 2},  {7, 4500, 3},
                                         {8, 2000, 2},  {9, 2500, 2},  {10, 4000, 3}, {11, 3000, 2},
                                         {12, 1, 1},    {-1, 1, 1},    {1LL << 40, 1, 1}}) {
    EXPECT_EQ(turn::trainingCost(c.skill), c.cost) << c.skill;
    EXPECT_EQ(turn::trainingRounds(c.skill), c.rounds) << c.skill;
  }
}

TEST(StateIndex, AnswersAsTheLookups) {
  auto s = world();
  // Repeated ids: the first record wins, as in the lookups.
  state::Company twin;
  twin.name = "Zwilling";
  twin.id() = 3;
  s.companies.push_back(twin);
  state::Stock zero;
  zero.name = "Null";
  s.stocks.push_back(zero);  // id 0 never matches
  const turn::StateIndex index(s);
  // The ids cover every record in world() as well as absent ones. Kinds -1 through 4 reach past
  // the kinds the world uses on both sides.
  for (int32_t id : {-1, 0, 1, 2, 3, 4, 5, 6, 8, 12, 17, 18, 20, 21, 30, 40, 70, 99}) {
    for (int32_t kind = -1; kind <= 4; ++kind) {
      EXPECT_EQ(index.participantName(id, kind), state::participantName(s, id, kind)) << id << "/" << kind;
    }
    EXPECT_EQ(index.company(id), state::findCompany(s, id)) << id;
    EXPECT_EQ(index.machine(id), state::findMachine(s, id)) << id;
    EXPECT_EQ(index.stock(id), state::findStock(s, id)) << id;
    EXPECT_EQ(index.fund(id), state::findFund(s, id)) << id;
    EXPECT_EQ(index.loan(id), state::findLoan(s, id)) << id;
    EXPECT_EQ(index.creditOffer(id), state::findCreditOffer(s, id)) << id;
    EXPECT_EQ(index.savingsAccount(id), state::findSavingsAccount(s, id)) << id;
    EXPECT_EQ(index.lawInitiative(id), state::findLawInitiative(s, id)) << id;
    EXPECT_EQ(index.worker(id), state::worker(s, id)) << id;
    // A missing record gives an empty view, just as a null pointer from the lookups does.
    const auto nameOf = [](const auto* record) { return record ? std::string_view(record->name) : std::string_view(); };
    EXPECT_EQ(index.playerName(id), nameOf(state::findPlayer(s, id))) << id;
    EXPECT_EQ(index.companyName(id), nameOf(state::findCompany(s, id))) << id;
    EXPECT_EQ(index.bankName(id), nameOf(state::findBank(s, id))) << id;
    EXPECT_EQ(index.workerName(id), nameOf(state::worker(s, id))) << id;
  }
  // The first company with id 3 wins over the twin added above.
  EXPECT_EQ(index.company(3)->name, "Holzwerk");
}

namespace {

// What a walk along the lists sums for one owner.
turn::OwnerTotals scannedTotals(const state::GameState& s, int32_t id, int32_t kind) {
  turn::OwnerTotals t;
  // Kinds outside 0..2 get all-zero totals. Otherwise each list adds a record's value only when
  // both its owner id and kind match, and loans add their amount and interest due.
  if (kind < 0 || kind > 2) return t;
  const auto owns = [&](int32_t i, int32_t k) { return i == id && k == kind; };
  for (const auto& a : s.savingsAccounts) t.savings += owns(a.ownerId(), a.ownerKind()) ? a.balance() : 0;
  for (const auto& m : s.machines) t.machines += owns(m.ownerId(), m.ownerKind()) ? m.value() : 0;
  for (const auto& c : s.computers) t.computers += owns(c.ownerId(), c.ownerKind()) ? c.value() : 0;
  for (const auto& f : s.forests) t.forests += owns(f.ownerId(), f.ownerKind()) ? f.value() : 0;
  for (const auto& r : s.loggingRights) t.loggingRights += owns(r.holderId(), r.holderKind()) ? r.value() : 0;
  for (const auto& l : s.loans) {
    if (!owns(l.borrowerId(), l.borrowerKind())) continue;
    t.loans += l.amount();
    t.loanInterest += l.interestDue();
  }
  return t;
}

}  // namespace

// Totals must equal the reference walk only for owners the world knows. An unknown owner, such as
// id 77 named by the stray forest, gets all-zero totals even though records point at it.
TEST(StateIndex, OwnerTotalsAsAWalkAlongTheListsSumsThem) {
  auto s = world();
  state::Company twin;  // a repeated id: its records count for the first company with it
  twin.id() = 3;
  s.companies.push_back(twin);
  state::Machine extra;
  extra.ownerId() = 3;
  extra.ownerKind() = 1;
  extra.value() = 2'000'000'000;
  s.machines.push_back(extra);
  s.machines.push_back(extra);  // the sum leaves 32 bits
  state::Forest stranger;       // owned by nobody the world knows
  stranger.ownerId() = 77;
  stranger.ownerKind() = 1;
  stranger.value() = 5;
  s.forests.push_back(stranger);
  state::Loan loan;
  loan.borrowerId() = 5;  // Bert
  loan.borrowerKind() = 0;
  loan.amount() = 1200;
  loan.interestDue() = 36;
  s.loans.push_back(loan);
  const turn::StateIndex index(s);
  for (int32_t id : {-1, 0, 1, 2, 3, 4, 5, 6, 8, 12, 20, 21, 30, 77, 99}) {
    for (int32_t kind = -1; kind <= 4; ++kind) {
      const bool known = (kind == 0 && state::findPlayer(s, id)) ||
                         (kind == 1 && state::findCompany(s, id)) || (kind == 2 && state::findBank(s, id));
      const turn::OwnerTotals expected = known ? scannedTotals(s, id, kind) : turn::OwnerTotals{};
      EXPECT_TRUE(index.ownerTotals(id, kind) == expected) << id << "/" << kind;
    }
  }
  // Two machines worth 2'000'000'000 each already make 4'000'000'000, so the machine total must be
  // kept in more than 32 bits.
  EXPECT_GE(index.ownerTotals(3, 1).machines, 4'000'000'000);
  EXPECT_GE(index.ownerTotals(5, 0).loans, 1200);
  EXPECT_GE(index.ownerTotals(5, 0).loanInterest, 36);
  EXPECT_EQ(index.ownerTotals(77, 1).forests, 0);
}

TEST(StateIndex, ThreadsAskingAtOnceGetWhatOneThreadGets) {
  // 5000 companies with ids k * 7, each owning one forest worth k, give the index tables large
  // enough for threads to overlap while they are built.
  state::GameState s;
  for (int32_t k = 0; k < 5000; ++k) {
    state::Company c;
    c.id() = k * 7;
    c.name = "Firma " + std::to_string(k);
    s.companies.push_back(c);
    state::Forest f;
    f.ownerId() = k * 7;
    f.ownerKind() = 1;
    f.value() = k;
    s.forests.push_back(f);
  }
  const turn::StateIndex alone(s);
  for (int round = 0; round < 5; ++round) {
    const turn::StateIndex shared(s);  // its tables are built by whichever thread asks first
    // Each thread counts only into its own slot of wrong, so the counting itself needs no lock.
    std::vector<int> wrong(8, 0);
    platform::forEachInParallel(wrong.size(), [&](size_t t) {
      // Thread t checks k = t, t + 3, t + 6, and so on, so the eight threads ask for the same ids
      // at the same time against a single-threaded index.
      for (int32_t k = static_cast<int32_t>(t); k < 5000; k += 3) {
        const int32_t id = k * 7;
        if (shared.company(id) != alone.company(id) || shared.companyName(id) != alone.companyName(id) ||
            shared.ownerTotals(id, 1).forests != alone.ownerTotals(id, 1).forests)
          ++wrong[t];
      }
    });
    for (size_t t = 0; t < wrong.size(); ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
  }
}

TEST(StateIndex, SparseAndRepeatedIds) {
  // Ids spread far apart take the hashed table; ids next to each other the direct one.
  for (const int32_t spread : {1, 1000, 70001}) {
    state::GameState s;
    std::vector<int32_t> ids;
    // Ids are k times spread modulo 2^31 - 1, moved down by 50000 so that negatives appear. Spread
    // 1 gives a dense run and the larger spreads scatter the ids.
    for (int32_t k = 0; k < 3000; ++k) ids.push_back(static_cast<int32_t>((k * spread) % 2147483647) - 50000);
    // Both ends of the int32 range are added as extreme ids.
    ids.push_back(std::numeric_limits<int32_t>::min());
    ids.push_back(std::numeric_limits<int32_t>::max());
    ids.push_back(ids[17]);  // a repeated id: the first record keeps it
    for (const int32_t id : ids) {
      state::Machine m;
      m.id() = id;
      // kind records the insertion position, so the kind returned shows which of two records with
      // the same id a lookup found.
      m.kind() = static_cast<int32_t>(s.machines.size());
      s.machines.push_back(m);
    }
    const turn::StateIndex index(s);
    for (const int32_t id : ids) {
      EXPECT_EQ(index.machine(id), state::findMachine(s, id)) << spread << " " << id;
      ASSERT_NE(index.machineBrief(id), nullptr);
      EXPECT_EQ(index.machineBrief(id)->kind, state::findMachine(s, id)->kind()) << spread << " " << id;
    }
    // Extra ids, present or absent depending on the spread, must give the same answer as the
    // linear lookup.
    for (const int32_t id : {-49999, 12345678, 7, 0}) {
      EXPECT_EQ(index.machine(id), state::findMachine(s, id)) << spread << " " << id;
    }
    // The repeated id must resolve to the record at position 17, not to the copy appended at the
    // end.
    EXPECT_EQ(index.machine(ids[17])->kind(), 17);
  }
}

TEST(MachineLabel, KindNameAndId) {
  // MachineLabel joins the kind's name and the id with " - ". Kind 9 has no name here, which
  // leaves " - 120".
  state::Machine m;
  m.kind() = 4;
  m.id() = 120;
  EXPECT_EQ(turn::MachineLabel(m), "Papiermühle - 120");
  m.kind() = 9;
  EXPECT_EQ(turn::MachineLabel(m), " - 120");
}
