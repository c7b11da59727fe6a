/*
 * Checks Log. Each line carries a "%yyyy.%mm.%dd - %hh:%ii: " stamp from the clock it is given, is
 * stored in CP1252 and ends in CR LF. open empties an existing Ovrel.log, or asks through the UI
 * for another folder when it cannot create one. followMove moves to the log's new place, and the
 * file is kept at mode 0600. ScriptedUi records each message shown, and with no paths queued its
 * chooser cancels.
 */
#include "platform/log.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/scripted_ui.hpp"
#include "support/temp_dir.hpp"

using namespace ovrel::platform;
using ovrel::test::readFile;
using ovrel::test::ScriptedUi;
using ovrel::test::TempDir;
using ovrel::test::modeOf;
using ovrel::test::UmaskGuard;
using ovrel::test::writeFile;

TEST(Log, LinesCarryTheirTimeStampAndCp1252Bytes) {
  TempDir dir;
  FixedClock clock(makeDate(2026, 12, 1, 8, 3));
  ScriptedUi ui;
  Log log(clock);
  EXPECT_TRUE(log.open(dir.path(), ui));
  log.LogAppend("Dir wurde erstellt: ä");
  // An embedded CR LF is written as it is, not split into two stamped lines.
  log.LogAppend("zwei\r\nZeilen");
  // ä is stored as the single byte E4.
  EXPECT_EQ(readFile(dir / "Ovrel.log"),
            "2026.12.01 - 08:03: Dir wurde erstellt: \xE4\r\n"
            "2026.12.01 - 08:03: zwei\r\nZeilen\r\n");
  EXPECT_TRUE(ui.shown.empty());
}

TEST(Log, HeaderBlock) {
  TempDir dir;
  FixedClock clock(makeDate(2026, 12, 1, 8, 3));
  ScriptedUi ui;
  Log log(clock);
  ASSERT_TRUE(log.open(dir.path(), ui));
  // writeHeader first writes a Datum line in day.month.year form and a "--- Hardware" line, then
  // each given line, all under the stamp.
  log.writeHeader({"OS: Linux", "OS-Version: 393472", "Processor: x64"});
  EXPECT_EQ(readFile(dir / "Ovrel.log"),
            "2026.12.01 - 08:03: Datum: 01.12.2026 - 08:03\r\n"
            "2026.12.01 - 08:03: --- Hardware\r\n"
            "2026.12.01 - 08:03: OS: Linux\r\n"
            "2026.12.01 - 08:03: OS-Version: 393472\r\n"
            "2026.12.01 - 08:03: Processor: x64\r\n");
  // Only the first line's text and the second's prefix are fixed; the rest depend on the machine.
  const auto lines = systemDescriptionLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "OS: Linux");
  EXPECT_TRUE(lines[1].starts_with("OS-Version: "));
}

TEST(Log, ReopeningEmptiesTheFileAndAnotherPlayerKeepsTheOldLog) {
  TempDir a, b;
  // The default clock stamps 1970.01.01 - 00:00, which is second 0.
  FixedClock clock;
  ScriptedUi ui;
  Log log(clock);
  log.open(a.path(), ui);
  log.LogAppend("eins");
  // Opening b leaves a's file with its one line; after close, appends are dropped.
  log.open(b.path(), ui);
  log.LogAppend("zwei");
  log.close();
  log.LogAppend("nach dem Schliessen");
  EXPECT_EQ(readFile(a / "Ovrel.log"), "1970.01.01 - 00:00: eins\r\n");
  EXPECT_EQ(readFile(b / "Ovrel.log"), "1970.01.01 - 00:00: zwei\r\n");
  Log again(clock);
  // A fresh open of the same folder empties the file.
  again.open(a.path(), ui);
  again.close();
  EXPECT_EQ(readFile(a / "Ovrel.log"), "");
}

TEST(Log, FallsBackToAChosenFolder) {
  TempDir dir;
  const auto missing = dir / "gibt-es-nicht";
  FixedClock clock;
  ScriptedUi ui;
  ui.paths.push_back(dir.path().string());
  Log log(clock);
  EXPECT_FALSE(log.open(missing, ui));  // no header outside the player folder
  EXPECT_TRUE(log.isOpen());
  ASSERT_EQ(ui.shown.size(), 3u);
  EXPECT_EQ(ui.shown[0].title, "Fehler");
  // The error names the folder with "/Ovrel.log" appended.
  EXPECT_EQ(ui.shown[0].text, "Konnte das Logfile " + missing.string() +
                                  "/Ovrel.log nicht erstellen.\nGeben sie bitte an, wo das Logfile gespeichert werden soll");
  EXPECT_EQ(ui.shown[1].title, "Bitte wählen Sie einen Pfad aus");
  EXPECT_EQ(ui.shown[2].title, "Info");
  EXPECT_EQ(ui.shown[2].text,
            "Das Logfile `Ovrel.log` wurde im Verzeichnis " + dir.path().string() + "/Ovrel.log erstellt.");
}

TEST(Log, CancelledOrFailedFallbackRunsWithoutLog) {
  TempDir dir;
  FixedClock clock;
  {
    ScriptedUi ui;  // cancels the chooser
    Log log(clock);
    EXPECT_FALSE(log.open(dir / "x", ui));
    EXPECT_FALSE(log.isOpen());
    EXPECT_EQ(ui.messagesTitled("Information"), std::vector<std::string>{"Der Vorgang wurde abgebrochen."});
    log.LogAppend("verloren");  // must not crash
  }
  {
    ScriptedUi ui;
    const std::string bad = (dir / "auch-nicht").string();
    ui.paths.push_back(bad);
    Log log(clock);
    EXPECT_FALSE(log.open(dir / "x", ui));
    EXPECT_FALSE(log.isOpen());
    // A chosen folder that does not exist fails too; the message shows it with a trailing slash.
    EXPECT_EQ(ui.messagesTitled("Info"),
              std::vector<std::string>{"Das Logfile `Ovrel.log` konnte im Verzeichnis " + bad +
                                       "/ nicht erstellt werden.\nDer Vorgang wurde abgebrochen."});
  }
}

TEST(Log, FollowsAMovedPlayerFolderAtTheEndOfItsCopy) {
  TempDir dir;
  FixedClock clock;
  ScriptedUi ui;
  Log log(clock);
  const auto from = dir / "alt";
  const auto to = dir / "neu";
  std::filesystem::create_directories(from);
  ASSERT_TRUE(log.open(from, ui));
  log.LogAppend("vorher");
  // The folder is copied and then removed, so followMove must reopen the file at its new place and
  // append, keeping "vorher".
  std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
  std::filesystem::remove_all(from);
  EXPECT_TRUE(log.followMove(from, to));
  log.LogAppend("nachher");
  EXPECT_EQ(log.path(), to / "Ovrel.log");
  EXPECT_EQ(readFile(to / "Ovrel.log"), "1970.01.01 - 00:00: vorher\r\n1970.01.01 - 00:00: nachher\r\n");
  // A log elsewhere stays where it is.
  Log other(clock);
  ASSERT_TRUE(other.open(dir / "neu", ui));
  // A move of a folder that does not hold the log succeeds and leaves the path unchanged.
  EXPECT_TRUE(other.followMove(dir / "woanders", dir / "x"));
  EXPECT_EQ(other.path(), to / "Ovrel.log");
}

TEST(Log, IsTheOwnersAloneNewReopenedAndFollowingAMove) {
  // The download lines carry the player key.
  TempDir dir;
  FixedClock clock(makeDate(2026, 12, 1, 8, 3));
  ScriptedUi ui;
  // With umask 0, the 0600 results come from Log alone.
  UmaskGuard mask(0);
  Log log(clock);
  std::filesystem::create_directories(dir / "neu");
  ASSERT_TRUE(log.open(dir / "neu", ui));
  log.LogAppend("a");
  EXPECT_EQ(modeOf(dir / "neu" / "Ovrel.log"), 0600);

  writeFile(dir / "alt" / "Ovrel.log", "von einer alten Version\r\n");
  ASSERT_EQ(::chmod((dir / "alt" / "Ovrel.log").c_str(), 0644), 0);
  ASSERT_TRUE(log.open(dir / "alt", ui));
  // Reopening an existing 0644 log tightens it to 0600.
  EXPECT_EQ(modeOf(dir / "alt" / "Ovrel.log"), 0600);

  writeFile(dir / "ziel" / "Ovrel.log", "");
  ASSERT_EQ(::chmod((dir / "ziel" / "Ovrel.log").c_str(), 0664), 0);
  // Following a move onto an existing 0664 file also tightens it to 0600.
  ASSERT_TRUE(log.followMove(dir / "alt", dir / "ziel"));
  log.LogAppend("b");
  EXPECT_EQ(modeOf(dir / "ziel" / "Ovrel.log"), 0600);
  EXPECT_NE(readFile(dir / "ziel" / "Ovrel.log").find(": b\r\n"), std::string::npos);
}
