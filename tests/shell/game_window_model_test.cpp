/*
 * Drives GameWindowModel from a fixture that writes a whole game folder: a state file built with
 * devkit::WorldBuilder, a sign-in record, earlier statistics and, where a test needs them, stored
 * or standing turns. The fixture then opens round 3 for Anna through a Session whose UI is
 * scripted. ScriptedUi plays the user: its inputs, answers and paths queues feed prompts, yes/no
 * boxes and file choosers, and its shown list records every box so tests can check titles, texts
 * and refusals. Each test selects rows by id, triggers actions and reads back the turn's lines,
 * status fields, buttons, lists and the files written under the player's folder.
 */
#include "shell/game_window_model.hpp"

#include <gtest/gtest.h>

#include "devkit/png_writer.hpp"
#include "devkit/settings_writer.hpp"
#include "devkit/state_writer.hpp"
#include "net/statistics.hpp"
#include "net/turn_file.hpp"
#include "shell/help_topics.hpp"
#include "platform/codec.hpp"
#include "platform/files.hpp"
#include "platform/image.hpp"
#include "state/state_loader.hpp"
#include "store/sign_in.hpp"
#include "support/fake_http_server.hpp"
#include "support/scripted_ui.hpp"
#include "support/temp_dir.hpp"
#include "turn/describe.hpp"
#include "turn/standing_commands.hpp"
#include "views/catalogue.hpp"
#include "views/private_views.hpp"

namespace ovrel::shell {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

// These ids are shared by world() and the tests. kAnna and kHolz come back in the command lines as
// the actors 5/0 and 10/1.
constexpr int32_t kRound = 3;
constexpr int32_t kAnna = 5;
constexpr int32_t kHolz = 10;   // Anna's company
constexpr int32_t kFremd = 11;  // someone else's company
constexpr int32_t kSaw = 21;    // Holz AG's sawing machine, condition 40, price 10
constexpr int32_t kKiln = 22;   // Holz AG's kiln, condition 100

// A world in which every direct action has something to act on.
state::GameState world() {
  // Player 1 ("Öffentlich") controls Fremd GmbH and all three banks, so among these Anna acts only
  // for Holz AG.
  devkit::WorldBuilder b(kRound, "Anna");
  b.addPlayer("Öffentlich", 1);
  // 12345 is Anna's cash. Status field 1 shows it as "Anna: 12'345", and the changes list shows it
  // as the "Kasse" after value.
  b.addPlayer("Anna", kAnna, 12345);
  // Holz AG is controlled by Anna as a player (kind 0) and holds 5000, which status field 1 shows
  // while it acts. Its 4 warehouses set the most a demolition may remove.
  auto& holz = b.addCompany("Holz AG", kHolz, {kAnna, 0}, 5000);
  holz.warehouses() = 4;
  // With flagW at 1 the CEO wage is a proposal (CLW). CeoWageIsFixedWithoutTheVote clears the flag
  // and gets a fixed wage (CL) instead.
  holz.flagW() = 1;
  holz.arrayB[1] = 2;  // "Meiler" researched
  b.addCompany("Fremd GmbH", kFremd, {1, 0}, 70);
  // Banks offering current accounts: limit, rate, overdraft rate after the savings rate.
  auto& wald = b.addBank("Waldbank", 2, {1, 0}, 900000);
  // The values 20000, 150 and 900 show up in the account choice as "20'000" and " (1.50/9.00%)".
  wald.values[13] = 20000;
  wald.values[14] = 150;
  wald.values[15] = 900;
  b.addBank("Stadtbank", 3, {1, 0}, 800000);  // offers no current account
  auto& nord = b.addBank("Nordbank", 4, {1, 0}, 700000);
  nord.values[13] = 10000;
  nord.values[14] = 200;
  nord.values[15] = 1100;
  // Anna already has an account at bank 4 and Holz AG one at bank 2, so each is offered only the
  // other bank with a current account. The Stadtbank offers none and never appears.
  b.addCurrentAccount({kAnna, 0}, 4, -300).limit() = 5000;
  b.addCurrentAccount({kHolz, 1}, 2, 100).limit() = 1000;
  // Loans 7 and 8 hold 10000 and 2500, the most their repay prompts accept; Anna's "10'001" is
  // refused.
  b.addLoan("Hauskredit", 7, {kAnna, 0}, 2, 10000);
  b.addLoan("Betriebskredit", 8, {kHolz, 1}, 2, 2500);
  // Savings account 9 holds 3000, so Anna may withdraw up to 3000, and "3001" is refused.
  b.addSavingsAccount(9, {kAnna, 0}, 2, 3000);
  b.addSavingsAccount(12, {kHolz, 1}, 2, 800);

  // The saw's condition of 40 enables repair with the "Reparatur (630)" label. The kiln's
  // condition of 100 leaves repair disabled.
  auto& saw = b.addMachine(kSaw, {kHolz, 1}, 0);
  saw.price() = 10;
  saw.condition() = 40;
  saw.inputGoods() = 1;  // felling
  saw.loggingForest() = 2;
  saw.loggingSettings(0) = 5;
  saw.loggingSettings(1) = 300;
  auto& kiln = b.addMachine(kKiln, {kHolz, 1}, 1);
  kiln.price() = 50;
  kiln.condition() = 100;
  // Machine 99 belongs to Fremd GmbH, so it must never show in a machine list Anna acts from.
  b.addMachine(99, {kFremd, 1}, 0).condition() = 100;

  b.setForest(2, state::kPublicHand, 100, {10, 10, 10});
  b.setForest(3, {kAnna, 0}, 50, {5});

  // Fritz earns 800 with 2 rounds of notice, as the wage and dismissal prompts show. Only he is
  // employed by Holz AG, so Käthe and Otto stay on the job market as workers 2 and 3.
  auto& fritz = b.addWorker("Fritz", 800);
  fritz.noticeRounds() = 2;
  auto& e = b.world().employments.emplace_back();
  e.employerId() = kHolz;
  e.employerKind() = 1;
  // lastWorkerNumber ties the employment to Fritz, the worker just added.
  e.workerNumber() = b.lastWorkerNumber();
  b.addWorker("Käthe", 600);
  b.addWorker("Otto", 700);

  // Every offer is priced 700; kind and item say what is offered.
  auto offer = [&](int32_t id, state::OwnerRef seller, int32_t kind, int32_t item) {
    auto& o = b.world().marketOffers.emplace_back();
    o.id() = id;
    o.sellerId() = seller.id;
    o.sellerKind() = seller.kind;
    o.itemKind() = kind;
    o.itemId() = item;
    o.price() = 700;
  };
  offer(31, {kFremd, 1}, 3, 99);    // a foreign machine
  offer(32, {kHolz, 1}, 3, kKiln);  // our own
  offer(33, {kHolz, 1}, 6, 41);     // our logging right
  // Right 41 is Holz AG's, so its offer 33 can be withdrawn, and it is the offered right that
  // enables BidRights.
  auto& right = b.world().loggingRights.emplace_back();
  right.id() = 41;
  right.holderId() = kHolz;
  right.holderKind() = 1;
  right.forestNumber() = 2;

  // Trades: two of Anna's (a share and a fund), one of Holz AG's (a machine).
  const auto trade = [&](state::OwnerRef party, int32_t kind, int32_t item) {
    auto& t = b.world().trades.emplace_back();
    t.partyAId() = party.id;
    t.partyAKind() = party.kind;
    t.itemKind() = kind;
    t.itemId() = item;
    t.quantity() = 1;
  };
  trade({kAnna, 0}, 1, 0);
  trade({kAnna, 0}, 2, 0);
  trade({kHolz, 1}, 3, kKiln);

  // Initiative 77 gives the Vote button a row to enable on. The law values 5000, 100000 and
  // 2000000 come back as the CEO wage cap and in the company and bank founding tooltips.
  b.world().lawInitiatives.emplace_back().id() = 77;
  b.setLaw(12, 5000).setLaw(13, 1).setLaw(17, 100000).setLaw(18, 2000000);
  return b.take();
}

constexpr int32_t kAnnabank = 6;  // the bank Anna acts for, in withAnnasBank()

// The world with a bank Anna controls, its own stock and a savings account of its own.
state::GameState withAnnasBank(state::GameState w) {
  // Anna controls bank 6 as a player, so picking it makes the bank itself the actor, with kind 2
  // in every line it adds.
  auto& bank = w.banks.emplace_back();
  bank.name = "Annabank";
  bank.id() = kAnnabank;
  bank.controllerId() = kAnna;
  bank.controllerKind() = 0;
  bank.equity() = 250000;
  // stockId 60 ties the bank to stock 60, whose 1000 shares appear as "Anz. Aktien: 1'000" in the
  // balance list.
  bank.stockId() = 60;
  auto& stock = w.stocks.emplace_back();
  stock.name = "Annabank";
  stock.id() = 60;
  stock.totalShares() = 1000;
  stock.price() = 120;
  stock.nominalValue() = 100;
  auto& savings = w.savingsAccounts.emplace_back();
  savings.id() = 13;
  // Owner kind 2 makes the bank the owner, so this account is the single row of CompanySavings
  // while the bank acts.
  savings.ownerId() = kAnnabank;
  savings.ownerKind() = 2;
  savings.bankId() = 2;
  savings.balance() = 4400;
  return w;
}

// Each test gets a fresh temporary folder, a scripted UI and a clock fixed at one moment, so times
// stamped by dialogs do not vary between runs.
struct GameWindowFixture : ::testing::Test {
  test::TempDir dir;
  test::ScriptedUi ui;
  platform::FixedClock clock{platform::makeDate(2026, 3, 1, 12, 0, 0)};
  // session is declared after dir, ui and clock and is built from them; members are initialised in
  // declaration order, so moving it above them would hand it members not yet built.
  Session session{dir.path(), ui, clock};
  fs::path base = dir / "Anna";
  fs::path gameDir = base / "Spiele" / "Wald";

  GameWindowFixture() {
    // This builds the folder layout under the player's base and the game "Wald". Without the state
    // file written below, open() fails.
    fs::create_directories(base / "StdMsgs");
    for (const char* sub : {"Spielstand", "Zug", "Logos", "Msgs", "Setting"})
      fs::create_directories(gameDir / sub);
    session.beginPlayer(PlayerChoice{"Anna", base, {"Anna", "Adler", "Anna", ""}});
    // EndWithSendStoresBeforeSending replaces this address with the fake server's port before it
    // opens a window.
    session.exchange.server = net::ServerAddress{"127.0.0.1", uint16_t{1}};
    session.currentGame = devkit::makeGame("Wald", kRound);
    session.currentGame.status = store::kRunning;
    EXPECT_TRUE(store::WriteSignInRecord(base, "Wald", {"Anna", "Adler", "KEY123"}));
    writeWorld(world());
    // The statistics of the rounds before, so that opening round 3 has a file to read.
    writeFile(gameDir / "Stat.ovrStt", net::serializeStatistics({"Wald", kRound - 1, "Anna", {}}));
  }

  void writeWorld(const state::GameState& w) {
    // This overwrites round kRound's state file, so a test that changes the world must call it
    // before open().
    writeFile(gameDir / "Spielstand" / state::stateFileName(kRound), devkit::writeState(w));
  }

  std::unique_ptr<GameWindowModel> open(const std::string& player = "Anna") {
    // open returns an empty pointer when the state cannot be loaded or the player is missing,
    // which the ASSERT_TRUE checks rely on.
    return GameWindowModel::open(session, kRound, player);
  }

  // The turn's lines with their actors, "id/kind: line".
  static std::vector<std::string> lines(const turn::Turn& t) {
    std::vector<std::string> out;
    for (const auto& c : t.commands)
      out.push_back(std::to_string(c.actorId) + "/" + std::to_string(c.actorKind) + ": " + c.text);
    return out;
  }

  // Finds a row id's index in the list as it is built right now. A missing id records a failure
  // and returns 0, so the test goes on with row 0.
  static size_t rowWithId(GameWindowModel& m, GameList list, int64_t id) {
    const auto& rows = m.list(list).rows;
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows.id(i) == id) return i;
    ADD_FAILURE() << "no row " << id;
    return 0;
  }
  static void pick(GameWindowModel& m, GameList list, int64_t id) {
    // selectRows takes indices, so pick turns the id into an index first. The index holds only
    // until the list is rebuilt.
    m.selectRows(list, {rowWithId(m, list, id)});
  }
};

TEST_F(GameWindowFixture, OpeningCopiesStandingCommandsOnlyIntoAnEmptyTurn) {
  {
    auto m = open();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->statusFields()[0], "Anz. Befehle: 0");
    // Amounts use an apostrophe as the thousands separator, here and in every expected text of
    // this file.
    EXPECT_EQ(m->statusFields()[1], "Anna: 12'345");
    EXPECT_EQ(m->statusFields()[2], "Willkommen zu Spielzug 3, Anna");
    EXPECT_EQ(m->title(), "Wirtschaftssimulation - Spielzug 3 - Wald");
  }
  // The saved standing commands keep their own actors: two for Holz AG and one for Anna, all
  // copied in order into the empty turn.
  turn::StandingCommands standing;
  standing.commands = {
      {"Fo;I;10;1;0;900", kHolz, 1, 0}, {"Wa;F;5;0;3;1", kAnna, 0, 0}, {"Pr;Pr;5;21", kHolz, 1, 0}};
  ASSERT_TRUE(turn::saveStandingCommands(base, "Wald", standing));
  {
    auto m = open();
    ASSERT_TRUE(m);
    EXPECT_EQ(lines(m->turn()),
              (std::vector<std::string>{"10/1: Fo;I;10;1;0;900", "5/0: Wa;F;5;0;3;1", "10/1: Pr;Pr;5;21"}));
    EXPECT_EQ(m->statusFields()[0], "Anz. Befehle: 3");
    EXPECT_EQ(m->list(GameList::StandingCommands).rows.size(), 3u);
  }
  turn::Turn stored;
  stored.commands = {{"Ar;K;1;2", kHolz, 1, 0}};
  ASSERT_TRUE(net::StoreTurn(base, "Wald", kRound, stored));
  auto m = open();
  ASSERT_TRUE(m);
  // The stored turn already has a line, so no standing command is added, and nothing is shown.
  EXPECT_EQ(lines(m->turn()), std::vector<std::string>{"10/1: Ar;K;1;2"}) << "a turn with commands gets none";
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(GameWindowFixture, OpeningAddsTheRoundToTheStatisticsOnce) {
  ASSERT_TRUE(open());
  views::Statistics lists;
  // ReadStatistics returns the last round it holds. It gives kRound after the first open, though
  // the fixture wrote the file up to kRound - 1.
  EXPECT_EQ(net::ReadStatistics(base, "Wald", kRound, lists, ui, nullptr), kRound);
  ASSERT_EQ(lists.players.size(), 1u);
  auto m = open();
  ASSERT_TRUE(m);
  // A second open must not append the same round again, so the player list stays at one entry.
  EXPECT_EQ(m->statistics().players.size(), 1u) << "the round is already there";
  EXPECT_TRUE(ui.messagesTitled("Fehler").empty());
}

TEST_F(GameWindowFixture, OpeningFailsWithoutStateOrPlayer) {
  fs::remove(gameDir / "Spielstand" / state::stateFileName(kRound));
  EXPECT_FALSE(open());
  // A missing state file fails quietly, while a damaged one below is reported.
  EXPECT_TRUE(ui.shown.empty()) << "a missing file says nothing";

  const std::string bytes = devkit::writeState(world());
  // Half the bytes make a truncated state file. The loader reports it once under "Fehler" with a
  // text containing "beschädigt".
  writeFile(gameDir / "Spielstand" / state::stateFileName(kRound), bytes.substr(0, bytes.size() / 2));
  EXPECT_FALSE(open());
  ASSERT_EQ(ui.messagesTitled("Fehler").size(), 1u) << "the loader says why";
  EXPECT_NE(ui.messagesTitled("Fehler")[0].find("beschädigt"), std::string::npos);

  ui.shown.clear();
  state::GameState w = world();
  // players[1] is Anna, because "Öffentlich" was added first. Renaming her leaves the state
  // without the player the session names.
  w.players[1].name = "Anne";  // the file is Anna's, but she is not among the players
  writeWorld(w);
  EXPECT_FALSE(open());
  EXPECT_EQ(ui.messagesTitled("Fehler"), std::vector<std::string>{"Konnte den Spieler Anna nicht finden"});
}

TEST_F(GameWindowFixture, SelectionSetsStatusActorAndRefillsTheLists) {
  auto m = open();
  ASSERT_TRUE(m);
  // Machines are listed for the acting company only, so with Anna acting the list starts empty.
  EXPECT_TRUE(m->list(GameList::Machines).rows.empty());
  // version() grows with every change the window shows, so a larger value means the views must be
  // redrawn.
  const uint64_t before = m->version();
  pick(*m, GameList::Companies, kHolz);
  EXPECT_GT(m->version(), before);
  EXPECT_EQ(m->selectedCompany(), kHolz);
  EXPECT_EQ(m->statusFields()[1], "Holz AG: 5'000");
  EXPECT_EQ(m->statusFields()[2], "Firma ausgewählt: Holz AG");
  EXPECT_EQ(m->list(GameList::Machines).rows.size(), 2u) << "refilled for the company";
  EXPECT_EQ(m->actingCompany(), kHolz);
  EXPECT_EQ(m->actor(), (state::OwnerRef{kHolz, 1}));

  // The Waldbank is controlled by player 1, so selecting it clears the company selection and
  // leaves Anna acting.
  m->selectBank(2);
  EXPECT_EQ(m->selectedCompany(), 0);
  EXPECT_EQ(m->statusFields()[1], "Anna: 12'345") << "field 2 shows who acts: Anna, not the bank";
  EXPECT_EQ(m->statusFields()[2], "Bank ausgewählt: Waldbank");
  EXPECT_EQ(m->actor(), (state::OwnerRef{kAnna, 0})) << "Anna does not act for the bank";

  pick(*m, GameList::Companies, kFremd);
  EXPECT_EQ(m->selectedBank(), 0);
  // Fremd GmbH is shown but not acted for, so actingCompany is 0 and company buttons such as
  // StorageCmd are off.
  EXPECT_EQ(m->actingCompany(), 0) << "a company Anna does not act for is shown, not acted for";
  EXPECT_FALSE(m->button(GameButton::StorageCmd).enabled);

  // An empty selection of the companies list returns the window to the player, as field 2's
  // "Spieler" shows.
  m->selectRows(GameList::Companies, {});
  EXPECT_EQ(m->statusFields()[2], "Spieler");
  EXPECT_EQ(m->statusFields()[1], "Anna: 12'345");

  // The "für Firma" selectors list the companies Anna acts for; choosing one selects it.
  ASSERT_EQ(m->list(GameList::ActingParticipants).rows.size(), 1u);
  // Row 0 of the selectors is Holz AG, the only company Anna acts for, and choosing it selects the
  // company as the list would.
  m->selectRows(GameList::ActingParticipants, {0});
  EXPECT_EQ(m->statusFields()[2], "Firma ausgewählt: Holz AG");
}

// Every prompt: what the user is shown, what is typed, the line added and its actor.
TEST_F(GameWindowFixture, PromptsBuildTheirLines) {
  // Each case runs on a freshly opened window with its own queued inputs. A nullopt input means
  // the prompt was cancelled, an empty shownTitle means no box may appear, and an empty line means
  // the turn must stay empty.
  struct Case {
    std::string name;
    std::function<void(GameWindowModel&)> act;
    std::vector<std::optional<std::string>> inputs;
    std::string shownTitle;  // the title of the first box or dialog
    std::string shownText;
    std::string line;  // "actor/kind: line"; "" for none
  };
  const auto company = [](GameWindowModel& m) { m.selectCompany(kHolz); };
  const std::vector<Case> cases = {
      {"repay private",
       [](GameWindowModel& m) {
         pick(m, GameList::PrivateLoans, 7);
         m.repayLoan(false);
       },
       {"4'000"},
       "Kredit Hauskreditüber 10'000tilgen",
       "Geben Sie an, welche Summe Sie tilgen wollen",
       "5/0: Fi;KT;7;4000"},
      {"repay the preset",
       [](GameWindowModel& m) {
         pick(m, GameList::PrivateLoans, 7);
         m.repayLoan(false);
       },
       {"10'000"},
       "Kredit Hauskreditüber 10'000tilgen",
       "Geben Sie an, welche Summe Sie tilgen wollen",
       "5/0: Fi;KT;7;10000"},
      {"repay company",
       [&](GameWindowModel& m) {
         company(m);
         pick(m, GameList::CompanyLoans, 8);
         m.repayLoan(true);
       },
       {"2500"},
       "Kredit Betriebskredit über 2'500 tilgen",
       "Geben Sie an, welche Summe Sie tilgen wollen",
       "10/1: Fi;KT;8;2500"},
      {"repay nothing",
       [](GameWindowModel& m) {
         pick(m, GameList::PrivateLoans, 7);
         m.repayLoan(false);
       },
       {"0"},
       "Kredit Hauskreditüber 10'000tilgen",
       "Geben Sie an, welche Summe Sie tilgen wollen",
       ""},
      {"withdraw private",
       [](GameWindowModel& m) {
         pick(m, GameList::PrivateSavings, 9);
         m.withdrawSavings(false);
       },
       {"3'000"},
       "Vom Sparbuch Waldbank mit Guthaben von 3'000 abheben",
       "Wieviel wollen sie von diesem Sparkonto abheben?",
       "5/0: Fi;GE;5;0;9;3000"},
      {"withdraw company",
       [&](GameWindowModel& m) {
         company(m);
         pick(m, GameList::CompanySavings, 12);
         m.withdrawSavings(true);
       },
       {"500"},
       "Vom Sparbuch Waldbank mit Guthaben von 800 abheben",
       "Geben Sie an, welche Summe Sie abheben wollen",
       "10/1: Fi;GE;10;1;12;500"},
      {"limit private",
       [](GameWindowModel& m) {
         pick(m, GameList::PrivateAccounts, 4);
         m.changeLimit(false);
       },
       {"8000"},
       "Neue Kontokorrentlimite beantragen (bisher: 5'000)",
       "Geben Sie bitte die gewünschte Limite für ihr Kontokorrentkonto ein.",
       "5/0: Fi;KKL;5;0;4;8000"},
      {"limit company",
       [&](GameWindowModel& m) {
         company(m);
         pick(m, GameList::CompanyAccounts, 2);
         m.changeLimit(true);
       },
       {"1500"},
       "Neue Kontokorrentlimite beantragen (bisher: 1'000)",
       "Geben Sie bitte die gewünschte Limite für ihr Kontokorrentkonto ein.",
       "10/1: Fi;KKL;10;1;2;1500"},
      {"storage build",
       [&](GameWindowModel& m) {
         company(m);
         // Building 2 warehouses needs no prompt, so nothing is shown and the line follows from
         // the change alone.
         m.setStorageChange(2);
         m.storageCommand();
       },
       {},
       "",
       "",
       "10/1: Au;LB;5;10;2"},
      {"storage demolish",
       [&](GameWindowModel& m) {
         company(m);
         // A change of -3 becomes a demolition line that carries the count as 3.
         m.setStorageChange(-3);
         m.storageCommand();
       },
       {},
       "",
       "",
       "10/1: Au;LA;5;10;3"},
      {"ceo wage proposal",
       [&](GameWindowModel& m) {
         company(m);
         m.ceoWage();
       },
       {"4000"},
       "CEO-Lohn Vorschlag",
       "Geben Sie die neue Lohnsumme an. (Bisher: 0)",
       "10/1: Au;CLW;10;1;4000"},
      {"wage",
       [&](GameWindowModel& m) {
         company(m);
         pick(m, GameList::Workers, 1);
         m.changeWage();
       },
       {"900"},
       "Neuen Lohn für Arbeiter Fritz setzen",
       "Bisheriger Lohn: 800",
       "10/1: Ar;LV;10;1;900"},
      {"hire",
       [&](GameWindowModel& m) {
         company(m);
         // Two workers chosen at one wage. got.back() is the line for worker 3, and
         // UndoAndRedoWalkThroughEveryChangeOfTheTurn counts the pair as one step.
         m.selectRows(GameList::JobMarket,
                      {rowWithId(m, GameList::JobMarket, 2), rowWithId(m, GameList::JobMarket, 3)});
         m.hireWorkers();
       },
       {"1200"},
       "Lohn eingeben",
       "Diesen Arbeiter(n) eine Stelle anbieten:\nKäthe\nOtto\nzu welchem Lohn?",
       "10/1: Ar;AE;3;10;1200"},
      {"offer machine",
       [&](GameWindowModel& m) {
         company(m);
         pick(m, GameList::Machines, kKiln);
         m.offerMachine();
       },
       {"1500"},
       "Verkaufpreis",
       "Geben Sie den minimalen Verkaufpreis für die Maschine an",
       "10/1: Ha;MV;10;1;22;1500; 0; 0"},
      {"bid",
       [&](GameWindowModel& m) {
         company(m);
         pick(m, GameList::MachineMarket, 31);
         m.bidForMachine();
       },
       {"650"},
       "Kaufpreis",
       "Geben Sie den maximalen Kaufpreis für die Maschine an",
       "10/1: Ha;MK;10;1;31;650; 0; 0"},
      {"invest",
       [&](GameWindowModel& m) {
         company(m);
         pick(m, GameList::Research, 65536 + 1);
         m.invest();
       },
       {"900"},
       "Summe eingeben",
       "In Meiler Effizienz investieren",
       "10/1: Fo;I;10;1;1;900"},
      {"invest nothing",
       [&](GameWindowModel& m) {
         company(m);
         pick(m, GameList::Research, 65536 + 1);
         m.invest();
       },
       {"0"},
       "Summe eingeben",
       "In Meiler Effizienz investieren",
       ""},
      {"cancelled",
       [&](GameWindowModel& m) {
         company(m);
         pick(m, GameList::Research, 65536 + 1);
         m.invest();
       },
       {std::nullopt},
       "Summe eingeben",
       "In Meiler Effizienz investieren",
       ""},
  };
  for (const Case& c : cases) {
    ui.shown.clear();
    // inputs is replaced for each case, so a leftover answer from an earlier case cannot feed this
    // one.
    ui.inputs.assign(c.inputs.begin(), c.inputs.end());
    auto m = open();
    ASSERT_TRUE(m) << c.name;
    c.act(*m);
    if (!c.shownTitle.empty()) {
      ASSERT_FALSE(ui.shown.empty()) << c.name;
      EXPECT_EQ(ui.shown[0].title, c.shownTitle) << c.name;
      EXPECT_EQ(ui.shown[0].text, c.shownText) << c.name;
    } else {
      EXPECT_TRUE(ui.shown.empty()) << c.name;
    }
    const auto got = lines(m->turn());
    if (c.line.empty()) {
      EXPECT_TRUE(got.empty()) << c.name;
      continue;
    }
    ASSERT_FALSE(got.empty()) << c.name;
    EXPECT_EQ(got.back(), c.line) << c.name;
    // Status field 2 must equal DescribeCommand of the last line, so every prompt reports what it
    // added in the same words.
    EXPECT_EQ(m->statusFields()[2], turn::DescribeCommand(m->state(), m->turn().commands.back().text))
        << c.name;
    EXPECT_EQ(m->statusFields()[0], "Anz. Befehle: " + std::to_string(got.size())) << c.name;
  }
}

TEST_F(GameWindowFixture, DirectActionsWithoutPrompt) {
  auto m = open();
  ASSERT_TRUE(m);
  pick(*m, GameList::PrivateAccounts, 4);
  // Closing Anna's account at bank 4 adds its line at once, with no prompt.
  m->closeAccount(false);
  pick(*m, GameList::Forests, 3);
  m->tendForest();
  m->selectCompany(kHolz);
  pick(*m, GameList::Forests, 2);
  m->afforestForest();
  pick(*m, GameList::Machines, kSaw);
  m->produce();
  // The label carries the repair cost only while a machine below full condition is picked; the
  // kiln below gets the bare "Reparatur".
  EXPECT_EQ(m->button(GameButton::Repair).label, "Reparatur (630)");
  EXPECT_TRUE(m->button(GameButton::Repair).enabled);
  m->repairMachine();
  pick(*m, GameList::MachineMarket, 32);
  // Offer 32 is Holz AG's own, so MarketBid is off while withdrawing it is allowed.
  EXPECT_FALSE(m->button(GameButton::MarketBid).enabled) << "no bid on our own offer";
  m->withdrawMachineOffer();
  pick(*m, GameList::LoggingRights, 41);
  m->withdrawRights();
  EXPECT_EQ(lines(m->turn()), (std::vector<std::string>{
                                  "5/0: Fi;KKK;4;5;0",
                                  "5/0: Wa;F;5;0;3;1",
                                  "10/1: Wa;F;10;1;2;0",
                                  "10/1: Pr;Pr;5;21",
                                  "10/1: Pr;Mr;21;630",
                                  "10/1: Ha;MZ;10;1;32",
                                  "10/1: Ha;HZ;10;1;33",
                              }));
  pick(*m, GameList::Machines, kKiln);
  EXPECT_EQ(m->button(GameButton::Repair).label, "Reparatur");
  EXPECT_FALSE(m->button(GameButton::Repair).enabled) << "condition 100";
  m->repairMachine();
  // Repair on the kiln, at condition 100, is refused, so the turn keeps its seven lines.
  EXPECT_EQ(m->turn().commands.size(), 7u);
}

TEST_F(GameWindowFixture, ListChoicesForAccountLoggingAndDismissal) {
  auto m = open();
  ASSERT_TRUE(m);
  std::vector<ListChoice> asked;
  // The callback answers every list choice with this value; resetting it to nullopt acts like
  // closing the list without a choice.
  std::optional<size_t> answer = 0;
  m->setListChoice([&](const ListChoice& c) {
    asked.push_back(c);
    return answer;
  });
  // Anna has an account at the Nordbank; the Stadtbank offers none.
  m->openAccount(false);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, "Kontokorrent eröffnen");
  EXPECT_EQ(asked[0].heading, "Bei welcher Bank soll eröffnet werden");
  EXPECT_EQ(asked[0].columns, (std::vector<std::string>{"Bank  (Limite)", "Zins"}));
  // The rates 150 and 900 from world() read as 1.50 and 9.00 percent.
  EXPECT_EQ(asked[0].rows, (std::vector<std::vector<std::string>>{{"Waldbank: 20'000", " (1.50/9.00%)"}}));
  m->selectCompany(kHolz);
  answer = 0;
  m->openAccount(true);  // the company has one at the Waldbank
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].rows, (std::vector<std::vector<std::string>>{{"Nordbank: 10'000", " (2.00/11.00%)"}}));

  pick(*m, GameList::Forests, 3);
  // Logging asks which machine should log. Only the saw is offered, with its logging forest 2
  // shown.
  m->logForest();
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[2].title, "Maschine auswählen");
  EXPECT_EQ(asked[2].heading, "Welche Maschine soll in diesem Wald abholzen");
  EXPECT_EQ(asked[2].rows, (std::vector<std::vector<std::string>>{{"Säge - 21 - (Wald 2)"}}));

  answer.reset();
  // With no choice made, openAccount adds nothing, so the turn ends with one account line for each
  // actor.
  m->openAccount(true);  // closed without a choice
  pick(*m, GameList::Workers, 1);
  // The answers are used in order: No for the first dismissal adds nothing, and Yes for the second
  // adds the dismissal line.
  ui.answers = {platform::Answer::No, platform::Answer::Yes};
  m->dismissWorker();
  m->dismissWorker();
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[0].title, "Wollen Sie wirklich kündigen?");
  EXPECT_EQ(ui.shown[0].text, "Arbeiter Fritz kündigen. Kündigungsfrist: 2");
  EXPECT_EQ(lines(m->turn()), (std::vector<std::string>{"5/0: Fi;KKF;5;0;2", "10/1: Fi;KKF;10;1;4",
                                                        "10/1: Pr;MD;21;3;5;3", "10/1: Ar;K;1;2"}));
}

TEST_F(GameWindowFixture, RefusalsAddNothingAndSayWhy) {
  auto m = open();
  ASSERT_TRUE(m);
  m->selectCompany(kHolz);

  m->produce();
  // Without a picked machine, produce only says why in field 2 and shows no box.
  EXPECT_EQ(m->statusFields()[2], "Keine Maschine ausgewählt");

  m->storageCommand();
  EXPECT_EQ(ui.messagesTitled("Problem"),
            std::vector<std::string>{"Es gibt keine Veränderung der Lageranzahl"});

  // Every prompt reads its number one way and refuses, with a message naming the field and its
  // range, what it cannot take: letters, nothing, 0 where 0 means nothing, a sign, a number past
  // any command's range, more than the account or loan holds. Nothing is ever cut to fit.
  struct Prompt {
    std::string field;
    std::function<void(GameWindowModel&)> act;
    std::vector<std::string> refused;
  };
  // Twenty digits pass int64_t's maximum of about 9.22e18, so this can never parse to any amount.
  const std::string huge = "99999999999999999999";
  const std::vector<Prompt> prompts = {
      {"Lohn",
       [](GameWindowModel& w) {
         pick(w, GameList::Workers, 1);
         w.changeWage();
       },
       {"0", "-5", "abc", "", "12abc", huge}},
      {"Geld abheben",
       [](GameWindowModel& w) {
         pick(w, GameList::PrivateSavings, 9);
         w.withdrawSavings(false);
       },
       {"0", "3001", "1.5", huge}},
      {"Kredit tilgen",
       [](GameWindowModel& w) {
         pick(w, GameList::PrivateLoans, 7);
         w.repayLoan(false);
       },
       {"0", "10'001", "-100", huge}},
      {"Limite",
       [](GameWindowModel& w) {
         pick(w, GameList::PrivateAccounts, 4);
         w.changeLimit(false);
       },
       {"0", "-1", "x", huge}},
      {"CEO-Lohn", [](GameWindowModel& w) { w.ceoWage(); }, {"-1", "viel", huge}},
      {"Verkaufpreis",
       [](GameWindowModel& w) {
         pick(w, GameList::Machines, kSaw);
         w.offerMachine();
       },
       {"0", "abc", huge}},
      {"Investieren",
       [](GameWindowModel& w) {
         pick(w, GameList::Research, 65536 + 1);
         w.invest();
       },
       {"0", "neun", huge}},
  };
  for (const Prompt& prompt : prompts) {
    for (const std::string& typed : prompt.refused) {
      ui.shown.clear();
      ui.inputs = {typed};
      prompt.act(*m);
      // Each refused input must give exactly one "Ungültige Eingabe" box, whose text starts with
      // the field name and contains " bis " from the range it states.
      const auto refusals = ui.messagesTitled("Ungültige Eingabe");
      ASSERT_EQ(refusals.size(), 1u) << prompt.field << ": " << typed;
      EXPECT_EQ(refusals[0].rfind(prompt.field + ": ", 0), 0u) << refusals[0];
      EXPECT_NE(refusals[0].find(" bis "), std::string::npos) << refusals[0];
    }
  }
  // None of the refused inputs, in any prompt, added a line.
  EXPECT_TRUE(m->turn().commands.empty());

  pick(*m, GameList::PrivateAccounts, 4);
  // Both spellings parse to 5000, the limit the account already has, so field 2 says the limit is
  // invalid and no line is added.
  for (const char* limit : {"5000", "5'000"}) {
    ui.inputs = {std::string(limit)};
    m->changeLimit(false);
    EXPECT_EQ(m->statusFields()[2], "Limite ungültig") << "the limit it has: " << limit;
  }
  m->selectCompany(kHolz);
  m->setStorageChange(-5);  // Holz AG has 4
  ui.shown.clear();
  m->storageCommand();
  EXPECT_EQ(ui.messagesTitled("Problem"), std::vector<std::string>{"Es können höchstens 4 Lager abgebaut werden"});
  EXPECT_TRUE(m->turn().commands.empty());

  ui.shown.clear();
  // 9000 is above the cap of 5'000. Unlike the refusals above, this prompt takes it, says so in
  // its own box and stores the cap.
  ui.inputs = {std::string("9000")};
  m->ceoWage();
  EXPECT_EQ(ui.messagesTitled("Zu hoher CEO-Lohn"),
            std::vector<std::string>{
                "Der maximale CEO-Lohn liegt bei 5'000.\nDer Lohn wurde entsprechend angepasst. "});
  EXPECT_EQ(lines(m->turn()), std::vector<std::string>{"10/1: Au;CLW;10;1;5000"});
  // The wage the turn now sets is the one known; without the company's vote flag the wage is fixed.
  ui.shown.clear();
  ui.inputs = {std::string("100")};
  m->ceoWage();
  // "Bisher" shows 5'000 though the world's wage is 0, because the prompt reads the wage the turn
  // now sets.
  EXPECT_EQ(ui.shown[0].text, "Geben Sie die neue Lohnsumme an. (Bisher: 5'000)");
}

TEST_F(GameWindowFixture, CeoWageIsFixedWithoutTheVote) {
  state::GameState w = world();
  // With flagW at 0 the prompt is titled "CEO-Lohn bestimmen" and adds CL instead of CLW.
  w.companies[0].flagW() = 0;
  writeWorld(w);
  auto m = open();
  ASSERT_TRUE(m);
  m->selectCompany(kHolz);
  ui.inputs = {std::string("300")};
  m->ceoWage();
  EXPECT_EQ(ui.shown.at(0).title, "CEO-Lohn bestimmen");
  EXPECT_EQ(lines(m->turn()), std::vector<std::string>{"10/1: Au;CL;10;1;300"});
}

// A world of 9'000 forests: the forest list makes its rows when drawn, and a forest picked far
// down is what the command names, through a change of the turn that builds the list again.
TEST_F(GameWindowFixture, ALongListMadeWhenDrawnSelectsAndActsById) {
  state::GameState w = world();
  const state::Forest sample = w.forests.at(3);
  // The copies of forest 3 fill the forest list up to 9000 entries; row 8500 then carries 8500
  // both in its first cell and in the command.
  w.forests.resize(9000, sample);
  writeWorld(w);
  auto m = open();
  ASSERT_TRUE(m);
  // madeWhenRead means rows are built only when read, so a list this long is not built up front.
  ASSERT_TRUE(m->list(GameList::Forests).rows.madeWhenRead());
  pick(*m, GameList::Forests, 8500);
  EXPECT_EQ(m->selectedRows(GameList::Forests), std::vector<size_t>{8500});
  m->tendForest();
  ASSERT_FALSE(m->turn().commands.empty());
  // The copied forest is Anna's, so the tend line acts for 5/0.
  EXPECT_EQ(m->turn().commands.back().text, "Wa;F;5;0;8500;1");
  const auto& rebuilt = m->list(GameList::Forests).rows;
  EXPECT_TRUE(rebuilt.madeWhenRead());
  // The turn change rebuilt the list, yet the selection is still row 8500, because the window
  // keeps it by id.
  EXPECT_EQ(m->selectedRows(GameList::Forests), std::vector<size_t>{8500});
  views::Row scratch;
  // row() builds the lazily made row on demand into scratch.
  EXPECT_EQ(rebuilt.row(8500, scratch).cells[0], "8500");
}

TEST_F(GameWindowFixture, ButtonsFollowSelectionsAndAvailableDialogs) {
  auto m = open();
  ASSERT_TRUE(m);
  struct Case {
    GameButton button;
    GameList list;
    int64_t id;
  } cases[] = {
      {GameButton::PrivateRepay, GameList::PrivateLoans, 7},
      {GameButton::PrivateWithdraw, GameList::PrivateSavings, 9},
      {GameButton::PrivateCloseAccount, GameList::PrivateAccounts, 4},
      {GameButton::PrivateLimit, GameList::PrivateAccounts, 4},
      {GameButton::Tend, GameList::Forests, 2},
      {GameButton::Vote, GameList::Initiatives, 77},
  };
  // Vote belongs to the Law dialog, so it is made available before the vote case runs.
  m->setDialogAvailable(GameDialog::Law, true);
  for (const Case& c : cases) {
    // An empty selection must disable each button before picking a row enables it, so the button
    // is shown to follow the row and nothing else.
    m->selectRows(c.list, {});
    EXPECT_FALSE(m->button(c.button).enabled) << static_cast<int>(c.button);
    pick(*m, c.list, c.id);
    EXPECT_TRUE(m->button(c.button).enabled) << static_cast<int>(c.button);
  }
  // Company buttons need a company Anna acts for, the machine ones a machine of it.
  EXPECT_FALSE(m->button(GameButton::CeoWage).enabled);
  m->selectCompany(kHolz);
  EXPECT_TRUE(m->button(GameButton::CeoWage).enabled);
  for (GameButton b : {GameButton::OfferMachine, GameButton::Produce, GameButton::MachineInfo}) {
    EXPECT_FALSE(m->button(b).enabled);
  }
  pick(*m, GameList::Machines, kKiln);
  for (GameButton b : {GameButton::OfferMachine, GameButton::Produce, GameButton::MachineInfo}) {
    EXPECT_TRUE(m->button(b).enabled);
  }
  // AssignWorkers has no action yet, so it stays off even with a machine picked.
  EXPECT_FALSE(m->button(GameButton::AssignWorkers).enabled) << "it has no action";

  // Buttons of dialogs still to come stay disabled until the window has the dialog.
  EXPECT_EQ(m->button(GameButton::SetUpMachine).label, "Einstellungen");
  EXPECT_FALSE(m->button(GameButton::SetUpMachine).enabled);
  EXPECT_FALSE(m->button(GameButton::BidForest).enabled);
  EXPECT_FALSE(m->button(GameButton::FoundCompany).enabled);
  EXPECT_EQ(m->button(GameButton::FoundCompany).toolTip,
            "Es werden 100'000 benötigt, um eine neue Firma zu gründen");
  EXPECT_EQ(m->button(GameButton::FoundBank).toolTip,
            "Es werden 2'000'000 benötigt, um eine neue Bank zu gründen");
  m->setDialogAvailable(GameDialog::MachineSetUp, true);
  m->setDialogAvailable(GameDialog::Trading, true);
  EXPECT_TRUE(m->button(GameButton::SetUpMachine).enabled);
  // BidForest stays off even with Trading available, because world() offers no forest.
  EXPECT_FALSE(m->button(GameButton::BidForest).enabled) << "no forest is offered";
  EXPECT_TRUE(m->button(GameButton::BidRights).enabled) << "a logging right is offered";
  EXPECT_EQ(GameWindowModel::dialogFor(GameButton::Initiative), GameDialog::Law);

  // "Initiative" needs a law row and no proposal in the turn yet.
  EXPECT_FALSE(m->button(GameButton::Initiative).enabled);
  // Row 0 of the laws is picked with no proposal in the turn, so Initiative turns on.
  m->selectRows(GameList::Laws, {0});
  EXPECT_TRUE(m->button(GameButton::Initiative).enabled);
}

TEST_F(GameWindowFixture, InitiativeStaysDisabledWithAProposalInTheTurn) {
  turn::Turn stored;
  stored.commands = {{"Po;G;5;12;100;0", kAnna, 0, 0}};
  ASSERT_TRUE(net::StoreTurn(base, "Wald", kRound, stored));
  auto m = open();
  ASSERT_TRUE(m);
  m->setDialogAvailable(GameDialog::Law, true);
  m->selectRows(GameList::Laws, {0});
  // The stored "Po;G" line is a proposal, so a picked law row no longer enables Initiative.
  EXPECT_FALSE(m->button(GameButton::Initiative).enabled);
}

TEST_F(GameWindowFixture, ActionsTabSubscribesAndDeletes) {
  auto m = open();
  ASSERT_TRUE(m);
  m->selectCompany(kHolz);
  for (int32_t id : {kSaw, kKiln}) {
    pick(*m, GameList::Machines, id);
    m->produce();
  }
  pick(*m, GameList::Forests, 2);
  m->tendForest();
  // Three lines: the saw, the kiln and the forest, in the order they were added.
  ASSERT_EQ(m->list(GameList::Commands).rows.size(), 3u);
  EXPECT_EQ(m->list(GameList::Commands).columns, (std::vector<std::string>{"Bereich", "Detail"}));
  EXPECT_EQ(m->list(GameList::Commands).rows[0].cells[1], "Pr;Pr;5;21");
  EXPECT_FALSE(m->button(GameButton::Subscribe).enabled);
  EXPECT_FALSE(m->button(GameButton::DeleteCommands).enabled);

  // Rows 0 and 2 are the saw's production and the forest line, and both become standing commands.
  m->selectRows(GameList::Commands, {0, 2});
  EXPECT_TRUE(m->button(GameButton::Subscribe).enabled);
  m->subscribeCommands();
  m->selectRows(GameList::Commands, {0});
  // The saw's line is already a standing command, so subscribing it again adds no duplicate.
  m->subscribeCommands();  // already a standing command
  EXPECT_EQ(lines(turn::Turn{m->standingCommands().commands, 0}),
            (std::vector<std::string>{"10/1: Pr;Pr;5;21", "10/1: Wa;F;10;1;2;1"}));

  // The rows are given out of order as {2, 0} and both still go, leaving only the kiln's line.
  m->selectRows(GameList::Commands, {2, 0});
  m->deleteCommands();
  EXPECT_EQ(lines(m->turn()), std::vector<std::string>{"10/1: Pr;Pr;5;22"});
  EXPECT_FALSE(m->button(GameButton::DeleteCommands).enabled) << "the selection ends with the change";

  m->selectRows(GameList::StandingCommands, {1});
  EXPECT_TRUE(m->button(GameButton::DeleteStanding).enabled);
  // Standing row 1 is the forest line; deleting it leaves the saw's line as the one standing
  // command.
  m->deleteStandingCommands();
  EXPECT_EQ(m->standingCommands().commands.size(), 1u);

  m->selectRows(GameList::Commands, {0});
  m->deleteCommands();
  EXPECT_EQ(m->statusFields()[0], "Anz. Befehle: 0");
  // close(false) stores the turn without sending it and lets the window close.
  const CloseResult r = m->close(false);
  EXPECT_TRUE(r.closeWindow);
  EXPECT_TRUE(r.turnStored);
  EXPECT_FALSE(r.sent);
  EXPECT_FALSE(fs::exists(gameDir / "Zug" / "3.ovrtrn")) << "an empty turn is stored as no file";
  turn::StandingCommands standing;
  turn::loadStandingCommands(base, "Wald", standing, nullptr);
  EXPECT_EQ(lines(turn::Turn{standing.commands, 0}), std::vector<std::string>{"10/1: Pr;Pr;5;21"});
}

TEST_F(GameWindowFixture, EndWithSendStoresBeforeSending) {
  const std::string answer =
      "HTTP/1.1 200 OK\r\nDate: x\r\nServer: y\r\nContent-Type: text/html\r\nContent-Length: 9\r\n\r\n"
      "Upload\r\nfertig\r\n10\r\n";
  test::FakeHttpServer server;
  server.answer(answer);
  session.exchange.server = net::ServerAddress{"127.0.0.1", server.port()};
  auto m = open();
  ASSERT_TRUE(m);
  m->selectCompany(kHolz);
  pick(*m, GameList::Machines, kSaw);
  m->produce();
  // close(true) stores the turn, then sends it to the fake server; both the request and the result
  // are checked below.
  const CloseResult r = m->close(true);
  EXPECT_TRUE(r.closeWindow);
  EXPECT_TRUE(r.sendRequested);
  ASSERT_TRUE(r.sent);
  EXPECT_EQ(*r.sent, net::SendResult::Sent);
  ASSERT_EQ(server.requests().size(), 1u);
  // The request carries the command count followed by each line with its actor prefix, "10;1" for
  // Holz AG.
  EXPECT_NE(server.requests()[0].find("\r\n1\r\n10;1;Pr;Pr;5;21\r\n"), std::string::npos)
      << "the upload carries the command added in this window";
  turn::Turn stored;
  net::LoadTurn(base, "Wald", kRound, stored, nullptr);
  // The turn stored on disk records one send and the line this window added.
  EXPECT_EQ(stored.sendCounter, 1);
  EXPECT_EQ(lines(stored), std::vector<std::string>{"10/1: Pr;Pr;5;21"});
}

TEST_F(GameWindowFixture, ATurnThatCannotBeStoredIsNotSent) {
  auto m = open();
  ASSERT_TRUE(m);
  pick(*m, GameList::Forests, 3);
  m->tendForest();
  fs::remove_all(gameDir / "Zug");
  // A file where the "Zug" folder was makes storing the turn fail.
  writeFile(gameDir / "Zug", "a file where the folder was");
  // The yes/no box shown on the failed store is answered No. The window then stays open and
  // nothing is sent.
  ui.answers = {platform::Answer::No};
  const CloseResult r = m->close(true);
  EXPECT_FALSE(r.turnStored);
  EXPECT_FALSE(r.sent);
  EXPECT_FALSE(r.closeWindow) << "the window stays open rather than lose the turn";
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].kind, "yesno");
}

TEST_F(GameWindowFixture, NewLogoChecksTheSizeAndKeepsTheIcon) {
  const fs::path big = dir / "gross.png";
  const fs::path small = dir / "klein.png";
  writeFile(big, devkit::encodePng(devkit::makeLogo(1, 32)));
  const std::string png = devkit::encodePng(devkit::makeLogo(2, 16));
  writeFile(small, png);
  auto m = open();
  ASSERT_TRUE(m);
  std::vector<ListChoice> asked;
  m->setListChoice([&](const ListChoice& c) {
    asked.push_back(c);
    // Every choice answers row 1, "Firma 'Holz AG'", so the second logo goes to the company.
    return std::optional<size_t>(1);
  });
  // Paths are used in order: the 32-pixel logo is refused by size before any target is asked for,
  // and the 16-pixel one is accepted.
  ui.paths = {big.string(), small.string()};
  m->newLogo();
  EXPECT_EQ(ui.messagesTitled("Falsche Bildgrösse"),
            std::vector<std::string>{"Das Bild mus die Grösse 16x16 haben"});
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(ui.shown[0].kind, "file");
  EXPECT_EQ(ui.shown[0].title, "Neues Icon laden. Grösse 16x16");

  const uint64_t before = m->version();
  m->newLogo();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, "Das neue Ziel für das Logo auswählen");
  EXPECT_EQ(asked[0].heading, "Für wen ist das neue Logo");
  EXPECT_EQ(asked[0].columns, std::vector<std::string>{"Logo für"});
  EXPECT_EQ(asked[0].rows,
            (std::vector<std::vector<std::string>>{{"Spieler 'Anna' "}, {"Firma 'Holz AG' "}}));
  // The icon file is named for the chosen owner, Holz AG (kind 1, id 10).
  const std::string ico = readFile(gameDir / "1-10.ico");
  // The file is 22 bytes of ICO header and directory entry, followed by the PNG bytes unchanged.
  ASSERT_EQ(ico.size(), 22 + png.size());
  EXPECT_EQ(ico.substr(0, 8), std::string("\0\0\1\0\1\0\x10\x10", 8));
  EXPECT_EQ(ico.substr(22), png);
  const auto& logo = m->state().companies[0].logo;
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->width, 16);
  // The company's logo is replaced in the state, and version() grows so the views redraw.
  EXPECT_GT(m->version(), before);
}

TEST_F(GameWindowFixture, WindowsLogWhatTheyShow) {
  ASSERT_TRUE(session.log.open(base, ui));
  auto m = open();
  ASSERT_TRUE(m);
  // Each toggle returns whether the window is now open: the summary opens, then closes, and the
  // profit and loss opens.
  EXPECT_TRUE(m->toggleSummary());
  EXPECT_FALSE(m->toggleSummary());
  EXPECT_TRUE(m->toggleProfitLoss());
  // With no machine picked there is no machine window to give.
  EXPECT_FALSE(m->machineInfoWindow());
  m->selectCompany(kHolz);
  pick(*m, GameList::Machines, kSaw);
  const auto machine = m->machineInfoWindow();
  ASSERT_TRUE(machine);
  const auto info = m->companyInfoWindow(rowWithId(*m, GameList::Companies, kHolz));
  ASSERT_TRUE(info);
  // The log is written in cp1252 and converted before the search. Each entry ends in "\r\n" after
  // ": " and the text.
  const std::string log = platform::cp1252ToUtf8(readFile(base / "Ovrel.log"));
  for (const std::string& line :
       {std::string("Zeige die Zusammenfassung"), std::string("Zeige die Gewinn- und Verlustrechnung"),
        machine->texts[0], info->texts[0]}) {
    EXPECT_NE(log.find(": " + line + "\r\n"), std::string::npos) << line;
  }
  EXPECT_EQ(info->texts[0], "Infos zur Firma 'Holz AG'");
}

}  // namespace
}  // namespace ovrel::shell

namespace ovrel::shell {
namespace {

TEST_F(GameWindowFixture, StorageFieldAndChartState) {
  auto m = open();
  ASSERT_TRUE(m);
  m->selectCompany(kHolz);
  EXPECT_EQ(m->storageNewText(), "Lager (neu): 4");
  m->setStorageChange(-3);
  EXPECT_EQ(m->storageNewText(), "Lager (neu): 1");
  // A request of 500 is capped at a change of 100, so the new count is 4 + 100 = 104.
  m->setStorageChange(500);
  EXPECT_EQ(m->storageChange(), 100);
  EXPECT_EQ(m->storageNewText(), "Lager (neu): 104");

  EXPECT_EQ(m->chartKind(), 0);
  EXPECT_EQ(m->chartOptions(), kChartGridX | kChartGridY | kChartScaleX);
  EXPECT_TRUE(m->chartSeries().empty()) << "no series chosen yet";
  // The player's balance sheet total of the round just added to the statistics, as "Privat"
  // shows it.
  m->setChartCode(101);
  const auto series = m->chartSeries();
  ASSERT_EQ(series.size(), 1u);
  // The series has a single point, at round kRound, the only round in the statistics, and it
  // equals the total in the Aktiva list.
  EXPECT_EQ(series[0].points, (std::vector<views::SeriesPoint>{{kRound, 15'345}}));
  const auto& aktiva = m->list(GameList::PrivateAktiva).rows;
  ASSERT_FALSE(aktiva.empty());
  EXPECT_EQ(aktiva.back().cells, (std::vector<std::string>{"Bilanzsumme", "15'345"}));
}

}  // namespace
}  // namespace ovrel::shell

namespace ovrel::shell {
namespace {

TEST_F(GameWindowFixture, F1OpensTheInGamePageOfTheTabsArea) {
  auto m = open();
  ASSERT_TRUE(m);
  for (size_t tab = 0; tab < kGameTabNames.size(); ++tab) {
    m->showTab(static_cast<GameTab>(tab));
    // The first entry below the tab's area in the help tree ("Im Spiel"; "Bedienung" for Aktionen).
    int expected = -2;
    for (const auto& topic : helpTopics()) {
      if (topic.text == kGameTabNames[tab] && !topic.children.empty()) {
        expected = helpPageOfTopic(topic.children.front().number);
      }
    }
    EXPECT_EQ(m->helpPage(), expected) << kGameTabNames[tab];
  }
}

}  // namespace
}  // namespace ovrel::shell

namespace ovrel::shell {
namespace {

TEST_F(GameWindowFixture, ABankAppearsOnFirmenAndActsForItself) {
  writeWorld(withAnnasBank(world()));
  auto m = open();
  ASSERT_TRUE(m);
  for (size_t d = 1; d < kGameDialogCount; ++d) m->setDialogAvailable(static_cast<GameDialog>(d), true);
  // participantRowId gives the bank's id in the companies list, which mixes companies and banks.
  const int64_t bankRow = views::participantRowId(state::OwnerRef::of(state::OwnerKind::Bank, kAnnabank));
  const views::View& firms = m->list(GameList::Companies);
  ASSERT_EQ(firms.rows.size(), 2u + 4u) << "two companies, then the four banks";
  EXPECT_EQ(firms.rows[rowWithId(*m, GameList::Companies, bankRow)].cells[0], "Annabank (Bank)");

  pick(*m, GameList::Companies, bankRow);
  EXPECT_EQ(m->selectedBank(), kAnnabank);
  EXPECT_EQ(m->actor(), state::OwnerRef::of(state::OwnerKind::Bank, kAnnabank));
  // The bank acts for itself, so field 1 shows its equity, 250'000, in place of Anna's cash.
  EXPECT_EQ(m->statusFields()[1], "Annabank: 250'000");
  EXPECT_EQ(m->statusFields()[2], "Bank ausgewählt: Annabank");
  EXPECT_EQ(m->actorCaption(), "Bank: Annabank");
  EXPECT_EQ(m->profitLossOwner(), "Bank 'Annabank' ");
  EXPECT_EQ(m->list(GameList::CompanySavings).rows.size(), 1u) << "the bank's own savings account";
  EXPECT_EQ(m->list(GameList::CompanyBalance).texts.at(0), "Anz. Aktien: 1'000");
  // The selectors name the bank too, and show it as the one acting.
  EXPECT_EQ(m->list(GameList::ActingParticipants).rows.size(), 2u);

  for (GameButton b : {GameButton::IssueShares, GameButton::Dividend, GameButton::Bankruptcy,
                       GameButton::CompanyTakeCredit, GameButton::CompanySave}) {
    EXPECT_TRUE(m->button(b).enabled) << static_cast<int>(b);
  }
  // Warehouses, the CEO wage, goods and work belong to companies, so they stay off while the bank
  // acts.
  for (GameButton b : {GameButton::StorageCmd, GameButton::CeoWage, GameButton::SellGoods, GameButton::AssignWork}) {
    EXPECT_FALSE(m->button(b).enabled) << "a company's action: " << static_cast<int>(b);
  }

  auto issue = m->openShareIssueDialog();
  ASSERT_TRUE(issue);
  m->closeDialog(*issue, true);
  auto bankruptcy = m->openBankruptcyDialog();
  ASSERT_TRUE(bankruptcy);
  m->closeDialog(*bankruptcy, true);
  pick(*m, GameList::Forests, 3);
  m->tendForest();
  const auto added = lines(m->turn());
  ASSERT_EQ(added.size(), 3u);
  // Only the first 15 characters of the share issue line are compared: actor 6/2 and the start of
  // the command.
  EXPECT_EQ(added[0].substr(0, 15), "6/2: Fi;NA;6;2;");
  EXPECT_EQ(added[1], "6/2: Au;FK;6;2;5");
  EXPECT_EQ(added[2], "6/2: Wa;F;6;2;3;1") << "forest work acts for the bank when no company acts";
}

TEST_F(GameWindowFixture, OneActorDrivesEveryScreen) {
  auto m = open();
  ASSERT_TRUE(m);
  // A company Anna does not act for: the "Firmen" tab shows its balance sheet, everything else
  // stays Anna's.
  pick(*m, GameList::Companies, kFremd);
  EXPECT_EQ(m->statusFields()[2], "Firma ausgewählt: Fremd GmbH");
  EXPECT_EQ(m->statusFields()[1], "Anna: 12'345");
  EXPECT_EQ(m->actor(), state::OwnerRef::of(state::OwnerKind::Player, kAnna));
  EXPECT_EQ(m->actorCaption(), "Firma: (keine Firma ausgewählt)");
  EXPECT_FALSE(m->list(GameList::CompanyBalance).rows.empty()) << "its balance sheet is shown";
  EXPECT_TRUE(m->list(GameList::Machines).rows.empty()) << "its machine 99 is not Anna's to use";
  EXPECT_TRUE(m->list(GameList::Workers).rows.empty());
  EXPECT_TRUE(m->list(GameList::CompanyAccounts).rows.empty());
  EXPECT_EQ(m->storageNewText(), "Lager (neu): ");
  EXPECT_EQ(m->list(GameList::Warehouse).texts.at(0), "Lager: ") << "the frame keeps its captions only";
  EXPECT_EQ(m->profitLossOwner(), "Spieler 'Anna' ");

  pick(*m, GameList::Companies, kHolz);
  EXPECT_EQ(m->actorCaption(), "Firma: Holz AG");
  EXPECT_EQ(m->statusFields()[1], "Holz AG: 5'000");
  EXPECT_EQ(m->list(GameList::Machines).rows.size(), 2u);
  EXPECT_EQ(m->storageNewText(), "Lager (neu): 4");
  EXPECT_EQ(m->profitLossOwner(), "Firma 'Holz AG' ");
}

TEST_F(GameWindowFixture, TheItemKindFilterStartsAgainWhenTheActorChanges) {
  auto m = open();
  ASSERT_TRUE(m);
  // With Anna acting, her two trades are listed, the share and the fund.
  EXPECT_EQ(m->list(GameList::Trades).rows.size(), 2u);
  pick(*m, GameList::Companies, kHolz);
  pick(*m, GameList::ItemKinds, 3);  // machines: a company's kind
  // Item kind 3 is machines, so the filter leaves Holz AG's single machine trade.
  EXPECT_EQ(m->list(GameList::Trades).rows.size(), 1u);
  m->clearSelection();
  EXPECT_TRUE(m->selectedRows(GameList::ItemKinds).empty()) << "\"- alle -\" again";
  EXPECT_EQ(m->list(GameList::Trades).rows.size(), 2u) << "Anna's trades are not hidden by the old kind";
}

TEST_F(GameWindowFixture, OnlyOwnDropsASelectionThatLeavesTheList) {
  auto m = open();
  ASSERT_TRUE(m);
  pick(*m, GameList::Companies, kFremd);
  // Fremd GmbH is not Anna's, so hiding foreign companies drops the selection and clears its
  // balance sheet.
  m->setOnlyOwnCompanies(true);
  EXPECT_EQ(m->selectedCompany(), 0);
  EXPECT_EQ(m->list(GameList::CompanyBalance).rows.size(), 0u) << "the balance sheet is cleared";
  EXPECT_EQ(m->statusFields()[2], "Spieler");
  pick(*m, GameList::Companies, kHolz);
  m->setOnlyOwnCompanies(true);
  // Holz AG stays in the filtered list, so the selection survives.
  EXPECT_EQ(m->selectedCompany(), kHolz) << "an own company stays";
}

TEST_F(GameWindowFixture, TheChartFollowsTheSelection) {
  auto m = open();
  ASSERT_TRUE(m);
  m->setChartCode(201);
  const uint64_t drawn = m->chartVersion();
  pick(*m, GameList::Companies, kHolz);
  // A company series must be redrawn for the new selection, so chartVersion changes.
  EXPECT_NE(m->chartVersion(), drawn) << "a company series is drawn again for the new company";
}

TEST_F(GameWindowFixture, EveryListHasItsRowInTheTable) {
  for (size_t i = 0; i < kGameListCount; ++i) {
    const auto list = static_cast<GameList>(i);
    const GameListInfo& info = gameListInfo(list);
    // Row i must describe list i, because gameListInfo looks rows up by the list's index.
    EXPECT_EQ(info.list, list) << "table row " << i << " is out of place";
    if (!info.widths.empty()) {
      // A list with widths must have a name, because layouts are stored in the preferences under
      // that name.
      EXPECT_FALSE(gameListName(list).empty()) << "table row " << i << " has no name for the preferences";
    }
    if (!info.view.empty()) {
      EXPECT_NE(views::findView(info.view), nullptr) << info.view;
    }
  }
}

TEST_F(GameWindowFixture, ListLayoutsAreKeptPerPlayerInThePreferences) {
  auto m = open();
  ASSERT_TRUE(m);
  const std::vector<int> table = gameListInfo(GameList::Companies).widths;
  const std::vector<int32_t> own(table.begin(), table.end());
  // With nothing stored, the layout is the table's widths with no sort.
  EXPECT_EQ(m->listLayout(GameList::Companies), (ListLayout{own, {}})) << "nothing stored: the table's";

  // A sorted, resized list is kept and written once; the same again writes nothing.
  std::vector<int32_t> wider = own;
  wider[0] += 40;
  const ListLayout sorted{wider, {1, true}};
  EXPECT_TRUE(m->keepListLayouts(
      {{GameList::Companies, sorted}, {GameList::Forests, m->listLayout(GameList::Forests)}}));
  // The forests layout equals its default, so only Companies is written to the preferences.
  EXPECT_EQ(session.preferences.lists.size(), 1u) << "an unchanged list is not stored";
  EXPECT_EQ(m->listLayout(GameList::Companies), sorted);
  EXPECT_TRUE(fs::exists(base / "Ovrel.ovkprfs"));
  // Keeping the same layout again changes nothing, so the call returns false and writes nothing.
  EXPECT_FALSE(m->keepListLayouts({{GameList::Companies, sorted}}));

  // The turn's own lists have names of their own; a list without columns and widths that do not
  // fit the list are not kept.
  EXPECT_TRUE(m->keepListLayouts({{GameList::Commands, {{300, 250}, {0, false}}}}));
  EXPECT_EQ(session.preferences.lists.count("commands"), 1u);
  // Neither is kept: ItemKinds has no columns, and the Trades widths do not fit its columns.
  EXPECT_FALSE(
      m->keepListLayouts({{GameList::ItemKinds, {{100}, {0, false}}}, {GameList::Trades, {{1, 2}, {}}}}));

  // What a stored layout says that the list cannot show is not used.
  session.preferences.lists["forests"] = {{1, 2}, {9, false}};
  const std::vector<int> forests = gameListInfo(GameList::Forests).widths;
  EXPECT_EQ(m->listLayout(GameList::Forests), (ListLayout{{forests.begin(), forests.end()}, {}}));

  // Back to the table's layout: the list is no longer stored.
  EXPECT_TRUE(m->keepListLayouts({{GameList::Companies, {own, {}}}}));
  // Going back to the table's layout removes the stored entry, so the preferences hold only
  // changed lists.
  EXPECT_EQ(session.preferences.lists.count("companies"), 0u);
}

TEST_F(GameWindowFixture, StatusFieldThreeNeverKeepsAStaleText) {
  auto m = open();
  ASSERT_TRUE(m);
  m->setDialogAvailable(GameDialog::Trading, true);
  auto trading = m->openTradingDialog(GameButton::PrivateBuyShares);
  ASSERT_TRUE(trading);
  EXPECT_FALSE(m->statusFields()[2].empty());
  m->closeDialog(*trading, false);
  EXPECT_EQ(m->statusFields()[2], "") << "cancelled: the open dialog's text goes";
  pick(*m, GameList::PrivateLoans, 7);
  // The queued "100" answers the repay prompt, so exactly one line exists for the deletion below.
  ui.inputs.push_back("100");
  m->repayLoan(false);
  m->selectRows(GameList::Commands, {0});
  m->deleteCommands();
  // The deletion reports its count in field 2, replacing the text the repay left.
  EXPECT_EQ(m->statusFields()[2], "1 Befehl gelöscht");
}

}  // namespace
}  // namespace ovrel::shell

namespace ovrel::shell {
namespace {

TEST_F(GameWindowFixture, TheTurnIsCheckedAfterEveryChangeAndSendingWithFehlerAsksFirst) {
  auto m = open();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->turnCheckStatus(), "Prüfung: 0 Fehler, 0 Hinweise");
  EXPECT_FALSE(m->sendQuestion()) << "nothing to ask about an empty turn";

  // A standing order for a machine that is gone, then a line that is fine.
  m->selectCompany(kHolz);
  turn::Turn stored;
  // Machine 999 does not exist, so this stored line is counted by the turn check as one error.
  stored.commands = {{"Pr;Pr;5;999", kHolz, 1, 0}};
  ASSERT_TRUE(net::StoreTurn(base, "Wald", kRound, stored));
  // The window is reopened so that the turn just stored on disk is read in and checked.
  m.reset();
  m = open();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->turnCheck().errors, 1u);
  EXPECT_EQ(m->turnCheckStatus().rfind("Prüfung: 1 Fehler", 0), 0u) << m->turnCheckStatus();
  ASSERT_TRUE(m->sendQuestion());
  EXPECT_EQ(*m->sendQuestion(), "Der Zug enthält 1 Fehler. Trotzdem senden?");

  // "Anzeigen" opens the findings and neither sends nor closes; "Abbrechen" does nothing.
  EXPECT_FALSE(m->answerSendQuestion(views::SendAnswer::Abbrechen));
  EXPECT_FALSE(m->turnCheckOpen());
  EXPECT_FALSE(m->answerSendQuestion(views::SendAnswer::Anzeigen));
  EXPECT_TRUE(m->turnCheckOpen());
  EXPECT_TRUE(m->answerSendQuestion(views::SendAnswer::Senden));
  ASSERT_EQ(m->list(GameList::TurnCheck).rows.size(), 1u);

  // A double click on the finding selects its command on "Aktionen".
  m->showFinding(0);
  EXPECT_EQ(m->tab(), GameTab::Aktionen);
  EXPECT_EQ(m->selectedRows(GameList::Commands), std::vector<size_t>{0});

  // Deleting the line checks the turn again.
  m->deleteCommands();
  // The deletion triggers a new check, which leaves no findings and no send question.
  EXPECT_EQ(m->turnCheckStatus(), "Prüfung: 0 Fehler, 0 Hinweise");
  EXPECT_TRUE(m->list(GameList::TurnCheck).rows.empty());
  EXPECT_FALSE(m->sendQuestion());
}

// Every change of the turn is one step: undoing walks back through the states the turn, the
// standing commands, the status fields and the turn check had, redoing forward again, and a new
// change after an undo drops what was undone.
TEST_F(GameWindowFixture, UndoAndRedoWalkThroughEveryChangeOfTheTurn) {
  auto m = open();
  ASSERT_TRUE(m);
  m->selectCompany(kHolz);
  EXPECT_EQ(m->button(GameButton::Undo).label, "Rückgängig");
  EXPECT_EQ(m->button(GameButton::Redo).label, "Wiederholen");
  EXPECT_FALSE(m->button(GameButton::Undo).enabled) << "nothing to undo at opening";
  EXPECT_FALSE(m->button(GameButton::Redo).enabled);

  // Shown gathers everything a step changes, so one comparison checks the turn, the standing
  // commands, the status fields, the check and the command rows together.
  struct Shown {
    std::vector<std::string> turn, standing;
    std::string count, check, said;
    size_t rows = 0;
    bool operator==(const Shown&) const = default;
  };
  const auto shown = [&] {
    return Shown{lines(m->turn()), lines(turn::Turn{m->standingCommands().commands, 0}), m->statusFields()[0],
                 m->turnCheckStatus(), m->statusFields()[2], m->list(GameList::Commands).rows.size()};
  };
  // states[0] is the window at opening; each step appends the state after its change.
  std::vector<Shown> states{shown()};
  const auto step = [&](const std::function<void()>& change) {
    change();
    states.push_back(shown());
  };
  step([&] {
    pick(*m, GameList::Workers, 1);
    ui.inputs = {std::string("900")};
    m->changeWage();
  });
  step([&] {
    pick(*m, GameList::Forests, 2);
    m->tendForest();
  });
  step([&] {  // the same worker's wage again: the first line is replaced by key
    pick(*m, GameList::Workers, 1);
    ui.inputs = {std::string("950")};
    m->changeWage();
  });
  // Replacing the wage line by key drops the old line and appends the new one, so the wage now
  // follows the forest line.
  EXPECT_EQ(states.back().turn, (std::vector<std::string>{"10/1: Wa;F;10;1;2;1", "10/1: Ar;LV;10;1;950"}));
  step([&] {
    m->selectRows(GameList::Commands, {0});
    m->subscribeCommands();
  });
  step([&] {  // two workers hired at one wage: two lines, one step
    m->selectRows(GameList::JobMarket, {rowWithId(*m, GameList::JobMarket, 2), rowWithId(*m, GameList::JobMarket, 3)});
    ui.inputs = {std::string("1200")};
    m->hireWorkers();
  });
  step([&] {  // two more warehouses
    m->setStorageChange(2);
    m->storageCommand();
  });
  step([&] {
    m->selectRows(GameList::Commands, {0, 2});
    m->deleteCommands();
  });
  step([&] {
    m->selectRows(GameList::StandingCommands, {0});
    m->deleteStandingCommands();
  });
  // The opening plus eight steps gives nine states.
  ASSERT_EQ(states.size(), 9u);
  // After the hiring step the turn holds four lines: forest, wage and one for each hired worker.
  EXPECT_EQ(states[5].turn.size(), 4u);

  // Each undo must restore the previous state exactly, except that field 2 reads "Rückgängig: "
  // followed by what the undone step said, and the command selection is cleared.
  for (size_t k = states.size() - 1; k > 0; --k) {
    ASSERT_TRUE(m->button(GameButton::Undo).enabled) << k;
    m->press(GameButton::Undo);
    Shown expected = states[k - 1];
    expected.said = "Rückgängig: " + states[k].said;
    EXPECT_EQ(shown(), expected) << "undoing step " << k;
    EXPECT_TRUE(m->selectedRows(GameList::Commands).empty());
  }
  EXPECT_FALSE(m->button(GameButton::Undo).enabled);
  // With nothing left to undo, undo does nothing.
  m->undo();  // nothing left: nothing happens
  EXPECT_EQ(shown().turn, states[0].turn);
  for (size_t k = 1; k < states.size(); ++k) {
    ASSERT_TRUE(m->button(GameButton::Redo).enabled) << k;
    m->press(GameButton::Redo);
    Shown expected = states[k];
    // Each redo shows the state after its step again, with "Wiederholt: " before that step's text.
    expected.said = "Wiederholt: " + states[k].said;
    EXPECT_EQ(shown(), expected) << "redoing step " << k;
  }
  EXPECT_FALSE(m->button(GameButton::Redo).enabled);

  // Back to before the deletions, then a new change: the deletions cannot be redone any more.
  m->undo();
  m->undo();
  ASSERT_TRUE(m->button(GameButton::Redo).enabled);
  pick(*m, GameList::Forests, 3);
  m->afforestForest();  // replaces the forest line by key
  EXPECT_FALSE(m->button(GameButton::Redo).enabled);
  // The afforest line replaced the forest line by key, so the count matches states[6] and the line
  // moves to the end.
  EXPECT_EQ(lines(m->turn()).size(), states[6].turn.size());
  EXPECT_EQ(lines(m->turn()).back(), "10/1: Wa;F;10;1;3;0");
  m->undo();
  // The afforest change is one step, so one undo returns exactly to states[6].
  EXPECT_EQ(shown().turn, states[6].turn);

  // Closing stores the turn as it stands.
  const CloseResult closed = m->close(false);
  ASSERT_TRUE(closed.turnStored);
  turn::Turn stored;
  net::LoadTurn(base, "Wald", kRound, stored, nullptr);
  EXPECT_EQ(lines(stored), states[6].turn);
}

}  // namespace
}  // namespace ovrel::shell

namespace ovrel::shell {
namespace {

TEST_F(GameWindowFixture, ChangesSinceThePreviousRoundOpenAtTheFirstOpening) {
  {
    auto m = open();
    ASSERT_TRUE(m);
    // With no earlier state file there is nothing to compare, so the changes window cannot open.
    EXPECT_FALSE(m->earlierRound()) << "no earlier round on disk";
    EXPECT_FALSE(m->toggleChanges());
    EXPECT_FALSE(m->changesOpen());
  }
  // The round before, with less cash: opening round 3 for the first time shows what changed.
  state::GameState before = world();
  before.round = kRound - 1;
  before.players[1].cash() = 10000;
  writeFile(gameDir / "Spielstand" / state::stateFileName(kRound - 1), devkit::writeState(before));
  // The statistics are rewritten to end at round 2, so opening round 3 counts as its first
  // opening.
  fs::remove(gameDir / "Stat.ovrStt");  // the round's figures are not in the statistics yet
  writeFile(gameDir / "Stat.ovrStt", net::serializeStatistics({"Wald", kRound - 1, "Anna", {}}));
  auto m = open();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->earlierRound(), std::optional<int32_t>(kRound - 1));
  EXPECT_TRUE(m->firstOpening());
  // On a first opening the changes open by themselves while the preferences allow it.
  EXPECT_TRUE(m->changesOpen()) << "shown by itself, as the preferences say";
  const views::View& changes = m->list(GameList::Changes);
  bool cash = false;
  for (const auto& row : changes.rows) {
    if (row.cells[0] == "Kasse" && row.cells[1] == "10'000" && row.cells[2] == "12'345") cash = true;
  }
  EXPECT_TRUE(cash) << "the player's cash before and after";
  if (!cash) {
    for (const auto& row : changes.rows) ADD_FAILURE() << row.cells[0] << " | " << row.cells[1] << " | " << row.cells[2];
  }

  // The choice is kept in the preferences; a second opening of the round does not open it.
  m->setShowChangesAtOpening(false);
  // The choice is stored in the preferences as 0.
  EXPECT_EQ(session.preferences.veraenderungenAnzeigen, 0);
  m.reset();
  m = open();
  ASSERT_TRUE(m);
  // On a second opening the round is already in the statistics, so the changes stay closed but can
  // still be opened by hand.
  EXPECT_FALSE(m->firstOpening());
  EXPECT_FALSE(m->changesOpen());
  EXPECT_TRUE(m->toggleChanges());
}

}  // namespace
}  // namespace ovrel::shell

namespace ovrel::shell {
namespace {

TEST_F(GameWindowFixture, LookingBackAtAnEarlierRoundKeepsTheComposedTurn) {
  // Round 2's world and the turn that was sent for it.
  state::GameState before = world();
  before.round = kRound - 1;
  before.players[1].cash() = 777;
  writeFile(gameDir / "Spielstand" / state::stateFileName(kRound - 1), devkit::writeState(before));
  turn::Turn sent;
  sent.commands = {{"Ar;K;1;2", kHolz, 1, 0}};
  ASSERT_TRUE(net::StoreTurn(base, "Wald", kRound - 1, sent));
  // The sent turn's bytes are kept, to prove at the end that looking back never rewrote the file.
  const std::string sentBytes = readFile(net::turnFilePath(base, "Wald", kRound - 1));

  auto m = open();
  ASSERT_TRUE(m);
  pick(*m, GameList::PrivateLoans, 7);
  ui.inputs = {std::string("100")};
  m->repayLoan(false);
  const auto composed = lines(m->turn());
  ASSERT_EQ(composed.size(), 1u);
  // Both rounds have stored files, so both are listed, oldest first.
  EXPECT_EQ(m->storedRounds(), (std::vector<int32_t>{kRound - 1, kRound}));

  {
    auto earlier = m->openRound(kRound - 1);
    ASSERT_TRUE(earlier);
    EXPECT_EQ(earlier->title(), "Wirtschaftssimulation - Spielzug 2 - Wald (Rückblick)");
    EXPECT_EQ(earlier->statusFields()[1], "Anna: 777") << "that round's world";
    EXPECT_EQ(lines(earlier->turn()), std::vector<std::string>{"10/1: Ar;K;1;2"}) << "the turn stored for it";
    earlier->selectCompany(kHolz);
    pick(*earlier, GameList::Machines, kSaw);
    // A round looked back at is read-only: every button that would change its turn or act is off.
    for (GameButton b : {GameButton::Produce, GameButton::StorageCmd, GameButton::PrivateOpenAccount,
                         GameButton::DeleteCommands, GameButton::FoundCompany, GameButton::Undo}) {
      EXPECT_FALSE(earlier->button(b).enabled) << static_cast<int>(b);
    }
    // EndWithSend stays on, but for this round it only closes the window.
    EXPECT_TRUE(earlier->button(GameButton::EndWithSend).enabled);
    // produce is ignored here, so nothing is added for closing to store.
    earlier->produce();
    const CloseResult closed = earlier->close(true);
    EXPECT_TRUE(closed.closeWindow);
    EXPECT_FALSE(closed.turnStored);
    EXPECT_FALSE(closed.sent) << "nothing is sent for a round looked back at";
  }
  EXPECT_EQ(readFile(net::turnFilePath(base, "Wald", kRound - 1)), sentBytes);
  // Looking back left the composed turn of the current window unchanged.
  EXPECT_EQ(lines(m->turn()), composed) << "the composed turn is kept exactly";
  EXPECT_EQ(m->statusFields()[1], "Anna: 12'345");
  EXPECT_EQ(session.gameState.round, kRound) << "the session keeps the current world";
}

}  // namespace
}  // namespace ovrel::shell
