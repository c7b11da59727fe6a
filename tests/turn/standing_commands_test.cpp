/*
 * Checks the standing-commands file: its byte layout, a parse that keeps whole records before a
 * cut, loading and saving under Spiele/<game>/Zug/AboCmds.txt, and the copy into a turn. Records
 * are written back to back with no header or count, so the size of one command serialized alone
 * marks where it ends within the whole file, which the cut test relies on.
 */
#include "turn/standing_commands.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/byte_io.hpp"
#include "support/temp_dir.hpp"

using namespace ovrel::turn;
using ovrel::test::readFile;
using ovrel::test::TempDir;
using ovrel::test::writeFile;

namespace {

StandingCommands sample() {
  StandingCommands s;
  s.commands = {{"Fo;I;3;0;1;900", 3, 1, 0}, {"Fi;KKF;4;0;2", 4, 0, 0}, {"Wa;F;4;0;17;1", 4, 0, 0}};
  return s;
}

}  // namespace

TEST(StandingCommandsFile, LayoutAndRoundTrip) {
  StandingCommands one;
  // The expected bytes below are given with an explicit length of 26 because they hold zero bytes,
  // at which a plain C string would stop.
  one.commands = {{"Pr;Pr;4;Wäldchen", -2, 1, 0}};
  // The line in Latin-1 with CR LF, then the two numbers; no header, no count.
  EXPECT_EQ(serializeStandingCommands(one),
            std::string("Pr;Pr;4;W\xE4ldchen\r\n\xFE\xFF\xFF\xFF\x01\x00\x00\x00", 26));

  StandingCommands back;
  const std::string bytes = serializeStandingCommands(sample());
  EXPECT_EQ(parseStandingCommands(bytes, back).status, ReadStatus::Read);
  EXPECT_EQ(back.commands, sample().commands);
}

TEST(StandingCommandsFile, CutShortKeepsTheWholeRecordsBeforeTheCut) {
  const std::string bytes = serializeStandingCommands(sample());
  // Where each record ends.
  std::vector<size_t> ends;
  for (const auto& c : sample().commands) {
    StandingCommands one;
    one.commands = {c};
    // Running sum: each end is the previous end plus the size of this record serialized alone.
    ends.push_back((ends.empty() ? 0 : ends.back()) + serializeStandingCommands(one).size());
  }
  // A cut exactly at a record end reads cleanly, and any other cut is Damaged with a problem text;
  // either way the records wholly before the cut are kept, so a cut at the first record's end
  // gives Read with one command.
  for (size_t cut = 1; cut < bytes.size(); ++cut) {
    StandingCommands got;
    const auto outcome = parseStandingCommands(std::string_view(bytes).substr(0, cut), got);
    const size_t whole = static_cast<size_t>(std::count_if(ends.begin(), ends.end(), [&](size_t e) { return e <= cut; }));
    const bool atRecordEnd = whole > 0 && ends[whole - 1] == cut;
    EXPECT_EQ(outcome.status, atRecordEnd ? ReadStatus::Read : ReadStatus::Damaged) << cut;
    EXPECT_EQ(outcome.problem.empty(), atRecordEnd) << cut;
    EXPECT_EQ(got.commands.size(), whole) << cut;
  }
  // One byte too many starts a record that never ends.
  StandingCommands got;
  EXPECT_EQ(parseStandingCommands(bytes + "X", got).status, ReadStatus::Damaged);
  EXPECT_EQ(got.commands.size(), 3u);
}

TEST(StandingCommandsFile, LoadAndSaveInTheGamesFolder) {
  TempDir dir;
  StandingCommands got;
  got.commands.push_back({"stale", 1, 1, 1});
  // With no file the status is Missing and the stale command is cleared.
  EXPECT_EQ(loadStandingCommands(dir.path(), "Wald", got, nullptr).status, ReadStatus::Missing);
  EXPECT_TRUE(got.commands.empty());

  std::filesystem::create_directories(dir.path() / "Spiele" / "Wald" / "Zug");
  ASSERT_TRUE(saveStandingCommands(dir.path(), "Wald", sample()));
  EXPECT_EQ(readFile(dir.path() / "Spiele" / "Wald" / "Zug" / "AboCmds.txt"), serializeStandingCommands(sample()));
  EXPECT_EQ(loadStandingCommands(dir.path(), "Wald", got, nullptr).status, ReadStatus::Read);
  EXPECT_EQ(got.commands, sample().commands);

  // Saving an empty set writes an empty file rather than leaving the old content.
  ASSERT_TRUE(saveStandingCommands(dir.path(), "Wald", StandingCommands{}));
  EXPECT_EQ(readFile(dir.path() / "Spiele" / "Wald" / "Zug" / "AboCmds.txt"), "");

  // A game name that would leave the player folder is never used as a path.
  EXPECT_FALSE(saveStandingCommands(dir.path(), "../Wald", sample()));
  // Only the Wald folders were created, so a game whose folder does not exist is refused as well.
  EXPECT_FALSE(saveStandingCommands(dir.path(), "Ohne Ordner", sample()));
}

TEST(StandingCommandsFile, CopiedOnlyIntoAnEmptyTurn) {
  Turn empty;
  // Each copy keeps line and actor and takes the given time 900 as createdAt.
  copyStandingCommandsIntoEmptyTurn(sample(), empty, 900);
  ASSERT_EQ(empty.commands.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(empty.commands[i].text, sample().commands[i].text);
    EXPECT_EQ(empty.commands[i].actorId, sample().commands[i].actorId);
    EXPECT_EQ(empty.commands[i].actorKind, sample().commands[i].actorKind);
    EXPECT_EQ(empty.commands[i].createdAt, 900);
  }

  Turn busy;
  busy.commands.push_back({"Ar;K;4;2", 3, 1, 5});
  // A turn that already holds a command is left as it is.
  copyStandingCommandsIntoEmptyTurn(sample(), busy, 900);
  EXPECT_EQ(busy.commands.size(), 1u);
}
