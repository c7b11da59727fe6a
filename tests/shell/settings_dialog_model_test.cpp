/*
 * Tests the settings dialog model on a session whose player folder holds one game setting and one
 * standard message. Each test builds a fresh model on the shared session, drives its setters, then
 * ends it with ok or cancel and checks three places: the session's preferences, the player folder
 * on disk and the boxes the scripted UI recorded. A folder change goes through a move question
 * that is answered from ui.answers, and ok returns whether the player folder changed.
 * movePlayerFolder is also tested on its own for a failed copy, a target that is not empty and a
 * plain move.
 */
#include "shell/settings_dialog_model.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/scripted_ui.hpp"
#include "support/temp_dir.hpp"

namespace ovrel::shell {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

// The session's player folder is base. It is seeded with a setting file and a standard message so
// that a move has files to carry and the tests can look for them afterwards.
struct SettingsFixture : ::testing::Test {
  test::TempDir dir;
  test::ScriptedUi ui;
  platform::FixedClock clock{platform::makeDate(2026, 3, 1, 12, 0, 0)};
  Session session{dir.path(), ui, clock};
  fs::path base = dir / "Anna";

  SettingsFixture() {
    writeFile(base / "Spiele" / "Wald" / "Setting" / "3.ovrset", "einstellungen");
    writeFile(base / "StdMsgs" / "Message 1 Hallo.ovrmsg", "hallo");
    session.beginPlayer(PlayerChoice{"Anna", base, {"A", "B", "Anna", ""}});
  }
};

// Each case resets the port to 80, types minutes and port text, and presses ok. The interval is
// stored in milliseconds after being held to 1..500 minutes: 5 gives 5 × 60000 = 300000, 0 is
// raised to 1 and gives 60000, and 501 is cut to 500 and gives 30000000. The port keeps only the
// typed digits, so "8a0b81" becomes 8081. Empty text, 0 and 70000 leave the old 80.
TEST_F(SettingsFixture, IntervalAndPortAreTakenOnOk) {
  struct Case {
    int minutes;
    std::string typedPort;
    int32_t intervalMs;
    int32_t port;
  } cases[] = {
      {1, "8080", 60000, 8080},
      {500, "81", 30000000, 81},
      {0, "0", 60000, 80},            // held at one minute; port 0 keeps the old one
      {501, "70000", 30000000, 80},   // held at 500 minutes; no such port
      {5, "8a0b81", 300000, 8081},    // only digits are typed
      {5, "", 300000, 80},
  };
  for (const Case& c : cases) {
    session.preferences.kommunikationPort = 80;
    SettingsDialogModel model(session);
    model.setIntervalMinutes(c.minutes);
    model.setPortText(c.typedPort);
    // No folder was chosen, so ok reports no folder change, yet the interval and port are still
    // taken.
    EXPECT_FALSE(model.ok());
    EXPECT_EQ(session.preferences.msgIntervall, c.intervalMs) << c.minutes;
    EXPECT_EQ(session.preferences.kommunikationPort, c.port) << c.typedPort;
  }
  // The question is only asked when a different folder is chosen, so no case shows a box.
  EXPECT_TRUE(ui.shown.empty()) << "the same folder asks nothing";
  EXPECT_TRUE(fs::is_regular_file(base / "Ovrel.ovkprfs")) << "the preferences are written";
}

// 420000 ms is shown as 420000 / 60000 = 7 minutes, and a spielstartUpdate of 0 shows as an
// unticked update box.
TEST_F(SettingsFixture, ShowsTheCurrentValuesAndCancelTakesNothing) {
  session.preferences.msgIntervall = 420000;
  session.preferences.spielstartUpdate = 0;
  SettingsDialogModel model(session);
  EXPECT_EQ(model.intervalMinutes(), 7);
  EXPECT_EQ(model.portText(), "80");
  EXPECT_FALSE(model.updateAtStart);
  EXPECT_EQ(model.folderLabel(), "Speicherpfad: " + platform::folderText(base));
  model.selectPage(2);
  // Page 7 is not taken; the page selected before, 2, stays.
  model.selectPage(7);
  EXPECT_EQ(model.page(), 2);
  model.setIntervalMinutes(9);
  model.chooseFolder(dir / "Neu");
  // Cancel drops both the interval edit and the chosen folder. ui.shown stays empty, so choosing a
  // folder alone asks nothing and the move question belongs to ok.
  model.cancel();
  EXPECT_EQ(session.preferences.msgIntervall, 420000);
  EXPECT_EQ(session.playerFolder(), base);
  EXPECT_TRUE(ui.shown.empty());
}

// Yes moves the files and switches the folder. No switches to the new folder but leaves the files
// where they were. Cancel keeps everything as it was.
TEST_F(SettingsFixture, MoveQuestionAnswers) {
  struct Case {
    platform::Answer answer;
    bool changed;
    bool oldStays;
    bool filesMoved;
  } cases[] = {
      {platform::Answer::Yes, true, false, true},
      {platform::Answer::No, true, true, false},
      {platform::Answer::Cancel, false, true, false},
  };
  // n gives each case its own target (Ziel0, Ziel1, Ziel2). Because ui.shown is never cleared, it
  // holds one question per case so far, which is why its size equals n.
  int n = 0;
  for (const Case& c : cases) {
    const fs::path target = dir / ("Ziel" + std::to_string(n++));
    // The No case left the session on its target, so each case starts again from base.
    session.setPlayerFolder(base);
    ui.answers = {c.answer};
    SettingsDialogModel model(session);
    model.chooseFolder(target);
    EXPECT_EQ(model.ok(), c.changed);
    ASSERT_EQ(ui.shown.size(), size_t(n));
    EXPECT_EQ(ui.shown.back().title, "Speicherpfad");
    EXPECT_EQ(ui.shown.back().text, kMoveQuestion);
    EXPECT_EQ(session.playerFolder(), c.changed ? target : base);
    EXPECT_EQ(fs::exists(base / "Spiele" / "Wald" / "Setting" / "3.ovrset"), c.oldStays);
    EXPECT_EQ(fs::exists(target / "Spiele" / "Wald" / "Setting" / "3.ovrset"), c.filesMoved);
    if (c.filesMoved) {
      EXPECT_EQ(readFile(target / "StdMsgs" / "Message 1 Hallo.ovrmsg"), "hallo");
    }
    // Whenever the folder changed, the new folder gets its working folders and a preferences file,
    // even when no files were moved.
    if (c.changed) {
      EXPECT_TRUE(fs::is_directory(target / "Tmp")) << "working folders there";
      EXPECT_TRUE(fs::is_regular_file(target / "Ovrel.ovkprfs")) << "preferences written there";
    }
    // Only the Yes case emptied base; renaming the target back restores the player for the next
    // case, carrying along the Tmp folder and preferences written there.
    if (!c.oldStays) {
      // Put the player back for the next case.
      fs::rename(target, base);
    }
  }
}

TEST_F(SettingsFixture, MoveIntoItselfIsRefusedAndChangesNothing) {
  // The three targets lie inside the player folder: a subfolder that exists, a deeper path that
  // does not, and a path that reaches back in through "..". The last one shows the check is not
  // fooled by the ".." spelling.
  for (const fs::path& target : {base / "Spiele", base / "Neu" / "Tief", base / ".." / "Anna" / "Unter"}) {
    // Cleared per target, so exactly one refusal message is expected each time.
    ui.shown.clear();
    ui.answers = {platform::Answer::Yes};
    SettingsDialogModel model(session);
    model.chooseFolder(target);
    EXPECT_FALSE(model.ok());
    ASSERT_EQ(ui.messagesTitled("Speicherpfad").size(), 1u) << target;
    EXPECT_NE(ui.messagesTitled("Speicherpfad")[0].find("nicht in sich selbst"), std::string::npos);
    EXPECT_EQ(session.playerFolder(), base);
    EXPECT_EQ(readFile(base / "Spiele" / "Wald" / "Setting" / "3.ovrset"), "einstellungen");
    // A refused move creates nothing, not even the missing target folders.
    EXPECT_FALSE(fs::exists(base / "Neu"));
    EXPECT_FALSE(fs::exists(base / "Spiele" / "Spiele"));
  }
}

TEST(MovePlayerFolder, AFailedCopyLeavesTheOldFolderCompleteAndRemovesThePartialCopy) {
  test::TempDir dir;
  const fs::path from = dir / "Alt";
  writeFile(from / "A" / "eins.txt", "1");
  writeFile(from / "Z" / "zwei.txt", "2");
  // Something that cannot be copied, found after the first folder was copied already.
  ASSERT_EQ(::mkfifo((from / "Z" / "rohr").c_str(), 0600), 0);
  std::string reason;
  // The failed move must delete the partly written target Neu entirely and leave both source files
  // readable.
  EXPECT_FALSE(movePlayerFolder(from, dir / "Neu", reason));
  EXPECT_NE(reason.find("konnten nicht"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "Neu"));
  EXPECT_EQ(readFile(from / "A" / "eins.txt"), "1");
  EXPECT_EQ(readFile(from / "Z" / "zwei.txt"), "2");

  // A target that already holds an entry of the same name is not merged into.
  fs::remove(from / "Z" / "rohr");
  writeFile(dir / "Voll" / "A" / "fremd.txt", "x");
  // Voll already has a folder A, so the move is refused as a whole. Nothing lands in A, the file
  // already there survives, and the source stays put.
  EXPECT_FALSE(movePlayerFolder(from, dir / "Voll", reason));
  EXPECT_TRUE(fs::exists(from / "A" / "eins.txt"));
  EXPECT_FALSE(fs::exists(dir / "Voll" / "A" / "eins.txt"));
  EXPECT_TRUE(fs::exists(dir / "Voll" / "A" / "fremd.txt"));

  // A target that does not exist yet succeeds, and the source folder is gone afterwards: a move,
  // not a copy.
  EXPECT_TRUE(movePlayerFolder(from, dir / "Leer", reason));
  EXPECT_FALSE(fs::exists(from));
  EXPECT_EQ(readFile(dir / "Leer" / "Z" / "zwei.txt"), "2");
}

}  // namespace
}  // namespace ovrel::shell
