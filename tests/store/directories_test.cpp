/*
 * Tests the three store routines that create folders: the four base folders, the four folders of
 * one game under "Spiele", and the folder prefixes of a relative path written with backslashes.
 * Each test runs in a fresh TempDir and then checks which folders exist. Logged runs keep their
 * log in a separate TempDir with a fixed clock, so the log text can be compared byte for byte.
 * Names that would lead out of the base must be refused before anything is created, which is
 * proved by counting every entry in the tree.
 */
#include "store/directories.hpp"

#include <gtest/gtest.h>

#include "platform/codec.hpp"
#include "platform/files.hpp"
#include "support/scripted_ui.hpp"
#include "support/temp_dir.hpp"

using namespace ovrel;
using platform::isDirectory;
using test::readFile;
using test::ScriptedUi;
using test::TempDir;
using test::writeFile;

namespace {

// A log in a folder of its own, so that it does not show up in the tree under test.
struct LoggedRun {
  TempDir logDir;
  // A fixed clock gives every log line the same timestamp prefix, which the expected strings below
  // spell out.
  platform::FixedClock clock{platform::makeDate(2026, 3, 4, 5, 6)};
  platform::Log log{clock};
  ScriptedUi ui;
  LoggedRun() { log.open(logDir.path(), ui); }
  // Returns the log file's raw bytes, so the comparison also covers the encoding and the CRLF line
  // ends.
  std::string logText() const { return readFile(logDir / "Ovrel.log"); }
};

// Counts every file and folder below dir at any depth, not dir itself; for example, base plus
// base/Spiele gives 2.
size_t entriesIn(const std::filesystem::path& dir) {
  size_t n = 0;
  for (auto it = std::filesystem::recursive_directory_iterator(dir); it != std::filesystem::recursive_directory_iterator(); ++it) ++n;
  return n;
}

}  // namespace

TEST(BaseDirectories, CreatesTheBaseAndItsFoldersAndLogsEach) {
  TempDir dir;
  // A space and an umlaut in the base name make the test cover non-ASCII paths in the folders and
  // in the log.
  const auto base = dir / "Spieler Jörg";
  LoggedRun run;
  store::EnsureBaseDirectories(base, run.log, run.ui);
  std::string expected;
  for (const char* name : {"StdMsgs", "Spiele", "Settings", "Tmp"}) {
    EXPECT_TRUE(isDirectory(base / name)) << name;
    // The log names each folder with "/" and a trailing slash appended to the base string.
    const std::string full = base.string() + "/" + name + "/";
    expected += "2026.03.04 - 05:06: Dir nicht vorhanden: " + full + "\r\n";
    expected += "2026.03.04 - 05:06: Dir wurde erstellt: " + full + "\r\n";
  }
  // The log is written in CP1252, so the UTF-8 expectation is converted before the comparison.
  EXPECT_EQ(run.logText(), platform::utf8ToCp1252(expected));
  EXPECT_TRUE(run.ui.shown.empty());

  // A second run over folders that already exist must write no log line at all.
  LoggedRun again;
  store::EnsureBaseDirectories(base, again.log, again.ui);
  EXPECT_EQ(again.logText(), "");
}

TEST(BaseDirectories, AFolderThatCannotBeMadeIsReportedAndTheOthersAreStillMade) {
  TempDir dir;
  // A plain file, even an empty one, takes the place of a folder and makes creating it fail.
  writeFile(dir / "Spiele", "ein Dateiname, kein Ordner");
  writeFile(dir / "Tmp", "");
  LoggedRun run;
  store::EnsureBaseDirectories(dir.path(), run.log, run.ui);
  EXPECT_TRUE(isDirectory(dir / "StdMsgs"));
  EXPECT_TRUE(isDirectory(dir / "Settings"));
  const std::string base = dir.path().string() + "/";
  // There is one dialog for each folder that failed, in creation order, and each one names what
  // the folder is for.
  EXPECT_EQ(run.ui.messagesTitled("Fehler"),
            (std::vector<std::string>{
                "Konnte das Verzeichnis für die Spieldateien nicht erstellen\ngewählter Pfad " + base + "Spiele/",
                "Konnte das Verzeichnis für die temporären Dateien nicht erstellen\ngewählter Pfad " + base + "Tmp/"}));
  const std::string log = run.logText();
  EXPECT_NE(log.find("Dir konnte nicht erstellt werden: " + base + "Spiele/\r\n"), std::string::npos);
  EXPECT_NE(log.find("Dir konnte nicht erstellt werden: " + base + "Tmp/\r\n"), std::string::npos);
  // A failed folder must not also be logged as created.
  EXPECT_EQ(log.find("Dir wurde erstellt: " + base + "Spiele/"), std::string::npos);
}

TEST(GameDirectories, CreatesTheGameFolderWithItsFourFoldersUnderItsOwnName) {
  TempDir dir;
  ScriptedUi ui;
  const std::string game = "Wald & Wiese Größe 2";
  EXPECT_TRUE(store::EnsureGameDirectories(dir.path(), game, ui));
  for (const char* sub : {"Msgs", "Zug", "Setting", "Spielstand"}) {
    EXPECT_TRUE(isDirectory(dir / "Spiele" / game / sub)) << sub;
  }
  EXPECT_TRUE(ui.shown.empty());
}

TEST(GameDirectories, AnExistingGameFolderGetsWhatItLacks) {
  TempDir dir;
  ScriptedUi ui;
  // The existing game folder has only Zug, and Zug holds a file that must survive.
  std::filesystem::create_directories(dir / "Spiele/Alt/Zug");
  writeFile(dir / "Spiele/Alt/Zug/3.ovrtrn", "x");
  EXPECT_TRUE(store::EnsureGameDirectories(dir.path(), "Alt", ui));
  EXPECT_TRUE(isDirectory(dir / "Spiele/Alt/Msgs"));
  EXPECT_EQ(readFile(dir / "Spiele/Alt/Zug/3.ovrtrn"), "x");
  EXPECT_TRUE(ui.shown.empty());
}

TEST(GameDirectories, PlainFilesFailuresAndUnsafeNames) {
  TempDir dir;
  ScriptedUi ui;
  // A plain file of the game's name is left alone without a word.
  writeFile(dir / "Spiele/Datei", "bleibt");
  // A plain file with the game's name makes the call fail without a dialog and without touching
  // the file.
  EXPECT_FALSE(store::EnsureGameDirectories(dir.path(), "Datei", ui));
  EXPECT_EQ(readFile(dir / "Spiele/Datei"), "bleibt");
  EXPECT_TRUE(ui.shown.empty());

  // A folder that cannot be made is reported once.
  TempDir blocked;
  writeFile(blocked / "Spiele", "");
  EXPECT_FALSE(store::EnsureGameDirectories(blocked.path(), "Neu", ui));
  EXPECT_EQ(ui.messagesTitled("Fehler"),
            (std::vector<std::string>{"Konnte die Verzeichnisse für das Spiel\nNeu\n nicht anlegen"}));

  // A name that would leave "Spiele" creates nothing at all.
  TempDir outer;
  const auto base = outer / "base";
  std::filesystem::create_directories(base / "Spiele");
  // Covers a parent reference, a name with more than one component, an empty name and a drive
  // prefix.
  for (const char* bad : {"..", "../ausserhalb", "a/b", "", "C:"}) {
    EXPECT_FALSE(store::EnsureGameDirectories(base, bad, ui)) << bad;
  }
  EXPECT_EQ(entriesIn(outer.path()), 2u);  // base and base/Spiele only
  // The ui is shared, so this counts the one dialog from the blocked case plus one for each of the
  // five bad names.
  EXPECT_EQ(ui.messagesTitled("Fehler").size(), 6u);
}

TEST(EnsurePath, CreatesEveryFolderPrefixButNotTheFile) {
  TempDir dir;
  // The last backslash-separated component is taken as a file name: its folders are made but the
  // file is not.
  EXPECT_TRUE(store::EnsurePath(dir.path(), "Spiele\\Wald Süd\\Logos\\1-4.png"));
  EXPECT_TRUE(isDirectory(dir / "Spiele/Wald Süd/Logos"));
  EXPECT_FALSE(platform::pathExists(dir / "Spiele/Wald Süd/Logos/1-4.png"));
  // A trailing backslash marks every component as a folder.
  EXPECT_TRUE(store::EnsurePath(dir.path(), "Spiele\\Wald Süd\\Spielstand\\"));
  EXPECT_TRUE(isDirectory(dir / "Spiele/Wald Süd/Spielstand"));
  // A bare file name has no folder to create and still succeeds.
  EXPECT_TRUE(store::EnsurePath(dir.path(), "nur-eine-Datei.txt"));
  // A plain file where a folder belongs stops it.
  writeFile(dir / "Spiele/Datei", "");
  EXPECT_FALSE(store::EnsurePath(dir.path(), "Spiele\\Datei\\x\\y.png"));
}

TEST(EnsurePath, RefusesEveryEscapeBeforeCreatingAnything) {
  TempDir outer;
  const auto base = outer / "base";
  std::filesystem::create_directories(base);
  // Covers parent and current-dir components, absolute paths with either separator, a drive prefix
  // anywhere, an empty component from a doubled separator, a trailing ".." and a control
  // character.
  for (const char* bad : {"", "..\\x\\", "Spiele\\..\\..\\x\\", "Spiele\\a\\..\\", "\\etc\\x\\", "/etc/x\\",
                          "C:\\x\\", "Spiele\\C:\\x", "Spiele/../x\\", "Spiele\\\\x\\", ".\\x\\",
                          "Spiele\\ok\\..", "Spiele\\ok\\a\nb"}) {
    EXPECT_FALSE(store::EnsurePath(base, bad)) << bad;
  }
  // Cases such as "Spiele\\a\\..\\" would leave base/Spiele behind if checks ran while creating,
  // so only base may remain.
  EXPECT_EQ(entriesIn(outer.path()), 1u);  // base only
}
