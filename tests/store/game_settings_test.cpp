/*
 * Tests how a store::Game is turned into the bytes of a settings file and back, plus the file
 * routines that read, choose and write these files. The layout is CRLF-ended CP1252 strings and
 * little-endian 32-bit integers: name, status, reference date, five texts, eleven numbers ending
 * with the round, the remark, then two lists, each a count followed by its entries. Parsing a
 * truncated file leaves the missing fields at their defaults, and list counts are bounded by the
 * data that is actually present. SelectSettingsFile looks for "<round>.ovrset" files in
 * Spiele/<game>/Setting and picks the wanted round or the highest one below it.
 */
#include "store/game_settings.hpp"

#include <gtest/gtest.h>

#include "devkit/settings_writer.hpp"
#include "support/temp_dir.hpp"

using namespace ovrel;
using store::Game;
using test::readFile;
using test::TempDir;
using test::writeFile;

namespace {

// Little-endian two's complement: for example, 1000 gives E8 03 00 00, and -5 gives FB FF FF FF.
std::string le32(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  return {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF), static_cast<char>((u >> 16) & 0xFF),
          static_cast<char>(u >> 24)};
}

// Every field gets a non-default value, so that together with parsed a field the parser fails to
// overwrite shows up as a mismatch.
Game sample() {
  Game g = devkit::makeGame("Wald & Wiese Größe", 12);
  g.status = store::kPaused;
  g.texts = {"eins", "", "drei", "vier", "fünf"};
  g.maxPlayers = 9;
  g.playersSignedIn = 4;
  g.totalRounds = 40;
  g.startCondition = 1;
  g.startFigure = 3;
  g.invitedOnly = 1;
  g.evaluateWhenAllMoved = 1;
  g.remark = "Bemerkung mit Ä";
  g.participants = {"Anna Müller", "Bert"};
  g.invitations = {"Zoë", "Carl", "Anna Müller"};
  return g;
}

Game parsed(std::string_view bytes) {
  Game g = sample();  // parsing must replace everything, not merge
  store::parseSettings(bytes, g);
  return g;
}

}  // namespace

TEST(Settings, FileLayoutPutsTheRoundAfterTheTenNumbersAndBeforeTheRemark) {
  Game g;
  g.name = "Süd";
  g.status = 1;
  g.referenceDate = 1000;
  g.texts = {"a", "b", "c", "d", "e"};
  g.maxPlayers = 9;
  g.playersSignedIn = 10;
  g.totalRounds = 11;
  g.daysPerRound = 12;
  g.dueDate = 13;
  g.startCondition = 14;
  g.startFigure = 15;
  g.lateSignIn = 16;
  g.invitedOnly = 17;
  g.evaluateWhenAllMoved = 18;
  g.round = 19;
  g.remark = "R";
  g.invitations = {"X", "Y"};
  // The literal is split after \xFC so that the hex escape does not also swallow the hex digit
  // 'd'.
  std::string expected = "S\xFC" "d\r\n" + le32(1) + le32(1000) + "a\r\nb\r\nc\r\nd\r\ne\r\n";
  // The values 9 to 19 are the eleven numbers from maxPlayers through round, in file order.
  for (int32_t v = 9; v <= 19; ++v) expected += le32(v);
  // The remark comes next, then a participant count of 0 with no entries, then two invitations.
  expected += "R\r\n" + le32(0) + le32(2) + "X\r\nY\r\n";
  EXPECT_EQ(store::settingsBytes(g), expected);
  EXPECT_EQ(parsed(expected), g);
}

TEST(Settings, RoundTripKeepsEveryFieldAndTheListOrder) {
  const Game g = sample();
  EXPECT_EQ(parsed(store::settingsBytes(g)), g);
  Game empty = g;
  empty.participants.clear();
  empty.invitations.clear();
  const std::string bytes = store::settingsBytes(empty);
  // Empty lists leave two zero counts right after the remark's CRLF.
  EXPECT_TRUE(bytes.ends_with("\r\n" + le32(0) + le32(0)));
  EXPECT_EQ(parsed(bytes), empty);
}

TEST(Settings, AFileThatEndsEarlyReadsTheRestAsMissing) {
  const Game full = sample();
  const std::string bytes = store::settingsBytes(full);
  // Up to and including the round: the texts are 5 lines after name, status and date.
  const size_t headEnd = bytes.find("f\xFCnf\r\n") + 6;
  // Eleven numbers of 4 bytes each are 44 bytes, so roundEnd falls just after the round.
  const size_t roundEnd = headEnd + 11 * 4;

  Game cutAfterRound = full;
  cutAfterRound.remark.clear();
  cutAfterRound.participants.clear();
  cutAfterRound.invitations.clear();
  EXPECT_EQ(parsed(bytes.substr(0, roundEnd)), cutAfterRound);

  // Two bytes of maxPlayers: the number and everything after it is missing; the two bytes are
  // not taken for the remark.
  Game cutInNumber = full;
  cutInNumber.maxPlayers = cutInNumber.playersSignedIn = cutInNumber.totalRounds = 0;
  cutInNumber.daysPerRound = cutInNumber.dueDate = cutInNumber.startCondition = 0;
  cutInNumber.startFigure = cutInNumber.lateSignIn = cutInNumber.invitedOnly = 0;
  cutInNumber.evaluateWhenAllMoved = cutInNumber.round = 0;
  cutInNumber.remark.clear();
  cutInNumber.participants.clear();
  cutInNumber.invitations.clear();
  // The half-read number is dropped, so all eleven numbers read as 0 and the two bytes do not
  // become the remark.
  EXPECT_EQ(parsed(bytes.substr(0, headEnd + 2)), cutInNumber);

  // One participant of two: the list holds what is there.
  const size_t firstEntryEnd = bytes.find("M\xFCller\r\n") + 8;
  Game cutInList = cutAfterRound;
  cutInList.remark = full.remark;
  cutInList.participants = {"Anna Müller"};
  EXPECT_EQ(parsed(bytes.substr(0, firstEntryEnd)), cutInList);

  // Every other cut reads without harm, and a byte too many changes nothing.
  for (size_t n = 0; n < bytes.size(); ++n) parsed(bytes.substr(0, n));
  EXPECT_EQ(parsed(bytes + "\x01"), full);
  EXPECT_EQ(parsed(""), Game{});
}

TEST(Settings, CountsLargerThanTheFileOrNegativeAreBounded) {
  Game g = devkit::makeGame("G", 1);
  std::string bytes = store::settingsBytes(g);
  // Drops the last eight bytes, which the test takes to be the two list counts.
  bytes.resize(bytes.size() - 8);  // drop both counts
  // A participant count of INT32_MAX followed by only two entries yields exactly those two and no
  // invitations.
  const std::string huge = bytes + le32(INT32_MAX) + "a\r\nb\r\n";
  const Game h = parsed(huge);
  EXPECT_EQ(h.participants, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(h.invitations.empty());
  // A negative count reads as no entries, and the next count of 1 then reads "x" as an invitation.
  const Game n = parsed(bytes + le32(-5) + le32(1) + "x\r\n");
  EXPECT_TRUE(n.participants.empty());
  EXPECT_EQ(n.invitations, (std::vector<std::string>{"x"}));
}

TEST(Settings, AMissingOrOversizedFileResetsTheRecord) {
  TempDir dir;
  Game g = sample();
  EXPECT_FALSE(store::ReadSettingsFile(dir / "fehlt.ovrset", g));
  // On failure the record is reset to a default Game, not left as it was.
  EXPECT_EQ(g, Game{});
  // Far larger than any settings file (sparse, so it costs no disk space).
  writeFile(dir / "riesig.ovrset", store::settingsBytes(sample()));
  // One byte over kMaxSettingsFileBytes is enough for the file to be refused by size alone.
  std::filesystem::resize_file(dir / "riesig.ovrset", store::kMaxSettingsFileBytes + 1);
  g = sample();
  EXPECT_FALSE(store::ReadSettingsFile(dir / "riesig.ovrset", g));
  EXPECT_EQ(g, Game{});
}

TEST(Settings, SelectChoosesTheWantedRoundOrTheNewestBelowIt) {
  TempDir dir;
  for (const int32_t round : {0, 3, 7}) ASSERT_TRUE(devkit::writeGameSettings(dir.path(), devkit::makeGame("Spiel A", round)));
  const auto setting = dir / "Spiele/Spiel A/Setting";
  // Not settings files of a round: other extensions, backups, names that are no number.
  writeFile(setting / "5.ovrset.bak", store::settingsBytes(devkit::makeGame("falsch", 5)));
  writeFile(setting / "6.txt", store::settingsBytes(devkit::makeGame("falsch", 6)));
  writeFile(setting / "neu.ovrset", store::settingsBytes(devkit::makeGame("falsch", 4)));
  writeFile(setting / "99999999999.ovrset", store::settingsBytes(devkit::makeGame("falsch", 9)));
  std::filesystem::create_directories(setting / "8.ovrset");

  // Pairs of wanted and expected round: -1 and INT32_MAX pick the newest, 7; 5 falls back to 3; 8
  // gives 7 because 8.ovrset is a folder.
  const std::pair<int32_t, int32_t> cases[] = {{-1, 7}, {3, 3}, {5, 3}, {2, 0}, {8, 7}, {0, 0}, {INT32_MAX, 7}};
  for (const auto& [wanted, round] : cases) {
    Game g;
    EXPECT_TRUE(store::SelectSettingsFile(dir.path(), "Spiel A", wanted, g)) << wanted;
    EXPECT_EQ(g.name, "Spiel A") << wanted;
    EXPECT_EQ(g.round, round) << wanted;
  }

  for (const int32_t round : {3, 7}) ASSERT_TRUE(devkit::writeGameSettings(dir.path(), devkit::makeGame("B", round)));
  for (const auto& [game, wanted] : std::initializer_list<std::pair<const char*, int32_t>>{
           {"B", 2}, {"A", -1}, {"Fehlt", -1}, {"..", -1}}) {
    Game g = sample();
    EXPECT_FALSE(store::SelectSettingsFile(dir.path(), game, wanted, g)) << game;
    EXPECT_EQ(g, Game{}) << game;
  }
}

TEST(Settings, WriteReplacesTheRoundsFileAndRefusesWhatCouldNotBeRead) {
  TempDir dir;
  Game g = sample();
  std::filesystem::create_directories(dir / "Spiele" / g.name / "Setting");
  // An existing file for the same round must be replaced completely.
  writeFile(store::settingsFilePath(dir.path(), g.name, 12), "alt");
  ASSERT_TRUE(store::WriteSettingsFile(dir.path(), g));
  EXPECT_EQ(readFile(dir / "Spiele" / g.name / "Setting/12.ovrset"), store::settingsBytes(g));
  Game back;
  ASSERT_TRUE(store::SelectSettingsFile(dir.path(), g.name, -1, back));
  EXPECT_EQ(back, g);

  Game negative = g;
  negative.round = -1;
  // Each of these refusals stops the write: a negative round, a game without a Setting folder and
  // a name that leaves "Spiele".
  EXPECT_FALSE(store::WriteSettingsFile(dir.path(), negative));
  Game noFolder = g;
  noFolder.name = "Ohne Ordner";
  EXPECT_FALSE(store::WriteSettingsFile(dir.path(), noFolder));
  Game escape = g;
  escape.name = "..";
  EXPECT_FALSE(store::WriteSettingsFile(dir.path(), escape));
}
