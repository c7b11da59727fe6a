/*
 * Tests the player's preferences: their text form with CR LF lines and groups, in Windows-1252 or
 * in UTF-8 marked by a byte order mark; the tolerant parser that fills a Preferences from such
 * text; and the file handling that keeps them enciphered in Ovrel.ovkprfs while the plain
 * Ovrel.ovkprf does not remain. The pure tests call preferencesText and parsePreferences directly.
 * The PreferencesFiles fixture first opens a log in a temporary player folder, because
 * LoadPreferences, WritePreferences and ReadPreferences report to that log. Stored profiles are
 * checked by deciphering them with kProfileKey.
 */
#include "shell/preferences.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "shell/profile_cipher.hpp"
#include "support/scripted_ui.hpp"
#include "support/temp_dir.hpp"

namespace ovrel::shell {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;
using test::writeFile;

// A player folder with an open log.
class PreferencesFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = dir / "Anna";
    fs::create_directories(folder);
    // The log must be open before any load or write, since the tests search its Ovrel.log for what
    // those calls report.
    ASSERT_TRUE(log.open(folder, ui));
    // Pointing prefs at the folder makes writes and loads land there.
    prefs.playerFolder = folder;
  }
  [[nodiscard]] std::string logText() const { return readFile(folder / "Ovrel.log"); }
  [[nodiscard]] fs::path plain() const { return folder / "Ovrel.ovkprf"; }
  [[nodiscard]] fs::path profile() const { return folder / "Ovrel.ovkprfs"; }
  // storeProfile enciphers text the way a saved profile holds it, so a test can plant a profile
  // without calling WritePreferences.
  void storeProfile(const std::string& text) const { writeFile(profile(), Encipher(text, kProfileKey)); }

  TempDir dir;
  fs::path folder;
  platform::FixedClock clock{platform::makeDate(2026, 3, 4, 5, 6)};
  test::ScriptedUi ui;
  platform::Log log{clock};
  Preferences prefs;
};

// Every parsed file needs the Global group naming Ovrel; AnotherApplicationChangesNothing shows
// that text without it is rejected.
std::string fileWith(const std::string& body) { return "[Global]\r\nApplicationName = Ovrel\r\n" + body; }

// All eighteen lines appear even for values left at their defaults, and the path is written as
// single-byte text.
TEST(PreferencesText, EighteenLinesInWindows1252) {
  Preferences p;
  p.id = 7;
  p.msgIntervall = 60000;
  p.kommunikationPort = 8080;
  p.windowX = -3;
  p.windowY = 44;
  p.playerFolder = "/home/jörg/Ovrel/Client/Anna/";
  p.spielstartAktualisieren = 0;
  p.spielstartUpdate = 1;
  p.spielstartSpielstand = 0;
  p.veraenderungenAnzeigen = 0;
  EXPECT_EQ(preferencesText(p),
            "[Global]\r\nApplicationName = Ovrel\r\nID = 7\r\nVersion = 0.5\r\n"
            "[Msg]\r\nMsg_Intervall = 60000\r\nKommunikationPort = 8080\r\n"
            "[Window]\r\nWindow X = -3\r\nWindow Y = 44\r\n"
            "[Pathes]\r\nPath = /home/j\xF6rg/Ovrel/Client/Anna/\r\n"
            "[Settings]\r\nSpielstartAktualisieren = 0\r\nSpielstartUpdate = 1\r\nSpielstartSpielstand = 0\r\n"
            "[Anzeige]\r\nVeraenderungen = 0\r\n");
  // A file written before the group existed shows the changes, as a new player's does.
  Preferences old;
  old.veraenderungenAnzeigen = 0;
  // old starts with veraenderungenAnzeigen at 0, and a file lacking the Anzeige group overrides
  // that with 1 rather than keeping it.
  ASSERT_TRUE(parsePreferences(fileWith("[Settings]\r\nSpielstartUpdate = 1\r\n"), old));
  EXPECT_EQ(old.veraenderungenAnzeigen, 1);
}

TEST(PreferencesText, RoundTripsIncludingAFolderWindows1252CannotHold) {
  // The second folder holds a character that Windows-1252 cannot hold, so it can only come back
  // through the UTF-8 form.
  for (const char* folder : {"/home/jörg/Client/Anna", "/home/\xC5\x81ukasz/Client/Anna"}) {
    Preferences written;
    written.msgIntervall = 120000;
    written.kommunikationPort = 81;
    written.windowX = 10;
    written.windowY = 20;
    written.playerFolder = folder;
    written.spielstartAktualisieren = 1;
    written.spielstartSpielstand = 1;
    written.spielstartUpdate = 0;
    written.veraenderungenAnzeigen = 0;
    // A layout is column widths plus an optional sort part of column and direction. Empty widths
    // and an empty sort part must both survive the round trip.
    written.lists["companies"] = {{180, 50, 40, 30, 50, 80}, {1, true}};
    written.lists["job-market"] = {{110, 60, 220, 160}, {}};
    written.lists["commands"] = {{}, {0, false}};
    Preferences read;
    // read starts at another folder, so equality shows that the path was read and not kept.
    read.playerFolder = "/elsewhere";
    ASSERT_TRUE(parsePreferences(preferencesText(written), read)) << folder;
    EXPECT_EQ(read, written) << folder;
  }
  // Only the folder that needs it is written as UTF-8, marked by its byte order mark.
  Preferences polish;
  polish.playerFolder = "/home/\xC5\x81ukasz";
  // Only the path needs UTF-8 here, so the mark at the start is caused by it.
  EXPECT_EQ(preferencesText(polish).substr(0, 3), "\xEF\xBB\xBF");
}

TEST(PreferencesText, ListLayoutsFollowTheGamesLinesUnchanged) {
  Preferences p;
  p.playerFolder = "/p";
  const std::string before = preferencesText(p);
  // With no layouts there is no Listen group at all.
  ASSERT_FALSE(before.find("[Listen]") != std::string::npos);  // a player who changed no list
  p.lists["job-market"] = {{110, 60, 220, 160}, {}};
  p.lists["companies"] = {{180, 50, 40}, {1, true}};
  p.lists["commands"] = {{}, {0, false}};
  p.lists["Bad Name"] = {{10}, {}};  // a name the file cannot hold is left out
  // The layouts follow the fixed lines in name order. The stored column is printed one higher, auf
  // for false and ab for true, and - when there is no sort part: {1,true} becomes 2 ab and
  // {0,false} becomes 1 auf.
  EXPECT_EQ(preferencesText(p), before +
                                    "[Listen]\r\n"
                                    "commands = ;1 auf\r\n"
                                    "companies = 180,50,40;2 ab\r\n"
                                    "job-market = 110,60,220,160;-\r\n");
}

TEST(PreferencesParse, ListLayoutsReadTolerantly) {
  struct Case {
    const char* what;
    const char* line;
    ListLayout layout;
  };
  // Any fault in the widths drops all widths but keeps a valid sort part. Any fault in the sort
  // part drops it and keeps the widths. Column n in the file is stored as n-1, so 3 auf reads as
  // {2,false}.
  const Case cases[] = {
      {"as written", "trades = 200,60,80;3 auf", {{200, 60, 80}, {2, false}}},
      {"blanks", "trades =  200 , 60 ;  1   ab ", {{200, 60}, {0, true}}},
      {"the game's order", "trades = 200;-", {{200}, {}}},
      {"widths only", "trades = 200,60", {{200, 60}, {}}},
      {"a width that is no number keeps none", "trades = 200,x,80;1 ab", {{}, {0, true}}},
      {"a width of 0 keeps none", "trades = 200,0;1 ab", {{}, {0, true}}},
      {"a width too wide keeps none", "trades = 200,99999;1 ab", {{}, {0, true}}},
      {"a negative width keeps none", "trades = -5;1 ab", {{}, {0, true}}},
      {"column 0 is no column", "trades = 200;0 ab", {{200}, {}}},
      {"an unknown direction", "trades = 200;2 rauf", {{200}, {}}},
      {"no direction", "trades = 200;2", {{200}, {}}},
      {"a column beyond any list", "trades = 200;65 ab", {{200}, {}}},
  };
  for (const Case& c : cases) {
    Preferences p;
    // Each case is one Listen line inside an otherwise minimal Ovrel file.
    ASSERT_TRUE(parsePreferences(fileWith("[Listen]\r\n" + std::string(c.line) + "\r\n"), p)) << c.what;
    ASSERT_EQ(p.lists.size(), 1u) << c.what;
    EXPECT_EQ(p.lists.begin()->first, "trades") << c.what;
    EXPECT_EQ(p.lists.begin()->second, c.layout) << c.what;
  }
  // The first line of a name counts; a file without the group has no layouts (a stale one goes).
  Preferences p;
  p.lists["forests"] = {{50}, {}};
  // Names compare without letter case: Trades claims the name first and the later trades line is
  // ignored, yet the key is stored in lower case.
  ASSERT_TRUE(parsePreferences(fileWith("[Listen]\r\nTrades = 1;1 auf\r\ntrades = 2;-\r\n"), p));
  EXPECT_EQ(p.lists, (std::map<std::string, ListLayout, std::less<>>{{"trades", {{1}, {0, false}}}}));
  // Each parse replaces the whole map, so the earlier forests entry is gone, and a file without
  // Listen leaves the map empty.
  ASSERT_TRUE(parsePreferences(fileWith("[Anzeige]\r\nVeraenderungen = 1\r\n"), p));
  EXPECT_TRUE(p.lists.empty());
  // So many lines are no list layouts: the rest is not read.
  std::string many = "[Listen]\r\n";
  // A thousand distinct names exceed kMaxListLayouts, and the parser stops at that count.
  for (int i = 0; i < 1000; ++i) many += "list" + std::to_string(i) + " = 10;-\r\n";
  ASSERT_TRUE(parsePreferences(fileWith(many), p));
  EXPECT_EQ(p.lists.size(), kMaxListLayouts);
}

TEST(PreferencesParse, ReadsTolerantly) {
  struct Case {
    const char* what;
    std::string bytes;
    int32_t msgIntervall, port, windowX, aktualisieren;
    std::string folder;
  };
  const std::string rest = "[Pathes]\r\nPath = /p/\r\n";
  // Each case gives only what it sets. A missing Msg_Intervall gives 300000, a missing port 80,
  // and a missing window value or flag 0. A missing, relative or empty path keeps /start, and a
  // number with trailing text keeps its leading digits.
  const Case cases[] = {
      {"as written", fileWith("[Msg]\r\nMsg_Intervall = 60000\r\nKommunikationPort = 81\r\n[Window]\r\nWindow X = 5\r\n"
                              "[Settings]\r\nSpielstartAktualisieren = 1\r\n" + rest),
       60000, 81, 5, 1, "/p"},
      {"blanks, tabs and letter case",
       "  \t[GLOBAL]\r\n applicationname\t=\t Ovrel \t\r\n\t[msg\r\nmsg_intervall=1000\r\n"
       "  KOMMUNIKATIONPORT   =   82   \r\n[window] trailing\r\nwindow x = 6\r\n[pathes]\r\nPATH= /q/ \r\n",
       1000, 82, 6, 0, "/q"},
      {"LF and CR line ends", "[Global]\nApplicationName = Ovrel\r[Msg]\nMsg_Intervall = 2000\r\n", 2000, 80, 0, 0, "/start"},
      {"comments and lines without =",
       fileWith("; Kommentar = 5\r\n[Msg]\r\nnur Text\r\n;Msg_Intervall = 1\r\nMsg_Intervall = 3000\r\n"), 3000, 80, 0, 0,
       "/start"},
      {"leading numbers", fileWith("[Msg]\r\nMsg_Intervall = 60000abc\r\nKommunikationPort = abc\r\n[Window]\r\n"
                                   "Window X = -12px\r\n[Settings]\r\nSpielstartAktualisieren = +1\r\n"),
       60000, 0, -12, 1, "/start"},
      {"numbers held at 32 bits", fileWith("[Msg]\r\nMsg_Intervall = 99999999999\r\n[Window]\r\nWindow X = -99999999999\r\n"),
       2147483647, 80, -2147483647 - 1, 0, "/start"},
      {"a key of another group is not seen", fileWith("Msg_Intervall = 5\r\n[Window]\r\nKommunikationPort = 9\r\n"), 300000,
       80, 0, 0, "/start"},
      {"the first group and key of a name count",
       fileWith("[Msg]\r\nMsg_Intervall = 1\r\nMsg_Intervall = 2\r\n[Msg]\r\nKommunikationPort = 3\r\n"), 1, 80, 0, 0,
       "/start"},
      {"a relative or empty path keeps the folder", fileWith("[Pathes]\r\nPath = Client/Anna\r\n"), 300000, 80, 0, 0, "/start"},
      {"Windows-1252 path", fileWith("[Pathes]\r\nPath = /home/j\xF6rg/\r\n"), 300000, 80, 0, 0, "/home/jörg"},
      {"UTF-8 after a byte order mark", "\xEF\xBB\xBF" + fileWith("[Pathes]\r\nPath = /home/jörg/\r\n"), 300000, 80, 0, 0,
       "/home/jörg"},
  };
  for (const Case& c : cases) {
    Preferences p;
    p.id = 9;
    p.msgIntervall = 1;
    p.kommunikationPort = 1;
    p.windowX = 1;
    p.windowY = 1;
    // Every field starts at a value no case expects, so each matching expectation shows that the
    // parser set it.
    p.playerFolder = "/start";
    ASSERT_TRUE(parsePreferences(c.bytes, p)) << c.what;
    EXPECT_EQ(p.msgIntervall, c.msgIntervall) << c.what;
    EXPECT_EQ(p.kommunikationPort, c.port) << c.what;
    EXPECT_EQ(p.windowX, c.windowX) << c.what;
    // windowY, SpielstartUpdate and SpielstartSpielstand are absent in every case, so they always
    // take their defaults 0, 1 and 0.
    EXPECT_EQ(p.windowY, 0) << c.what;
    EXPECT_EQ(p.spielstartAktualisieren, c.aktualisieren) << c.what;
    EXPECT_EQ(p.spielstartUpdate, 1) << c.what;
    EXPECT_EQ(p.spielstartSpielstand, 0) << c.what;
    EXPECT_EQ(p.id, 9) << c.what;  // missing "ID" keeps the current value
    EXPECT_EQ(p.playerFolder, c.folder) << c.what;
  }
}

TEST(PreferencesParse, AnotherApplicationChangesNothing) {
  for (const std::string bytes : {"", "[Global]\r\nApplicationName = Andere\r\n[Msg]\r\nMsg_Intervall = 5\r\n",
                                  "[Msg]\r\nApplicationName = Ovrel\r\nMsg_Intervall = 5\r\n"}) {
    Preferences p;
    p.playerFolder = "/start";
    const Preferences before = p;
    // Empty text, another ApplicationName, or Ovrel named outside the Global group each return
    // false and leave every field as it was.
    EXPECT_FALSE(parsePreferences(bytes, p));
    EXPECT_EQ(p, before);
  }
}

TEST_F(PreferencesFiles, AFirstStartWritesAProfileAndLeavesNoPlainFile) {
  // Without a profile, the current values are enciphered into a new one. The log line still names
  // the plain file's path although that file is not left behind.
  const PreferencesLoad load = LoadPreferences(prefs, log);
  EXPECT_FALSE(load.profileRead);
  EXPECT_FALSE(load.matched);
  EXPECT_TRUE(load.profileWritten);
  EXPECT_FALSE(fs::exists(plain()));
  ASSERT_TRUE(fs::exists(profile()));
  EXPECT_EQ(Decipher(readFile(profile()), kProfileKey), preferencesText(prefs));
  // The profile must not begin with the first group of the plain text.
  EXPECT_NE(readFile(profile()).find("[Global]"), 0u);  // not stored as plain text
  EXPECT_NE(logText().find("2026.03.04 - 05:06: Preferences geschrieben nach : " + folder.string() + "/Ovrel.ovkprf\r\n"),
            std::string::npos);
  // The start values stay: the start-up flags are all on.
  EXPECT_EQ(prefs.spielstartAktualisieren, 1);
  EXPECT_EQ(prefs.spielstartSpielstand, 1);
}

TEST_F(PreferencesFiles, WrittenPreferencesAreReadBackAtTheNextStart) {
  prefs.msgIntervall = 60000;
  prefs.kommunikationPort = 8080;
  prefs.windowX = 100;
  prefs.windowY = 200;
  prefs.spielstartAktualisieren = 0;
  prefs.spielstartSpielstand = 0;
  prefs.lists["forests"] = {{60, 190, 180, 100}, {3, true}};
  // Saving leaves only the enciphered file.
  ASSERT_TRUE(WritePreferences(prefs, log));
  EXPECT_FALSE(fs::exists(plain()));

  Preferences next;
  next.playerFolder = folder;
  const PreferencesLoad load = LoadPreferences(next, log);
  EXPECT_TRUE(load.profileRead);
  EXPECT_TRUE(load.matched);
  EXPECT_FALSE(load.folderChanged);
  EXPECT_FALSE(load.profileWritten);
  // Every field, layouts included, comes back equal.
  EXPECT_EQ(next, prefs);
  EXPECT_FALSE(fs::exists(plain()));
  EXPECT_NE(logText().find(": --- Preferences ausgelesen (" + folder.string() + "/Ovrel.ovkprf)\r\n"), std::string::npos);
}

TEST_F(PreferencesFiles, TheProfileIsTheOwnersAloneAlsoWhenItWasOpenBefore) {
  // With umask 0 the 0600 mode must come from the code. The chmod to 0644 then checks that a later
  // save narrows an existing file again.
  test::UmaskGuard mask(0);
  ASSERT_TRUE(WritePreferences(prefs, log));
  EXPECT_EQ(test::modeOf(profile()), 0600);
  ASSERT_EQ(::chmod(profile().c_str(), 0644), 0);
  ASSERT_TRUE(WritePreferences(prefs, log));
  EXPECT_EQ(test::modeOf(profile()), 0600);
}

TEST_F(PreferencesFiles, ThePlainFileIsTheOwnersOnlyAndReplacesALeftover) {
  storeProfile(fileWith("[Msg]\r\nMsg_Intervall = 1234\r\n"));
  // A leftover link must be replaced, not written through.
  writeFile(dir / "fremd.txt", "fremd");
  // The plain path is a link to a file outside the folder. ReadProfile must put a real file in its
  // place and leave fremd.txt's content as it was.
  fs::create_symlink(dir / "fremd.txt", plain());
  ASSERT_TRUE(ReadProfile(folder));
  ASSERT_FALSE(fs::is_symlink(plain()));
  EXPECT_EQ(readFile(dir / "fremd.txt"), "fremd");
  struct stat st {};
  ASSERT_EQ(::stat(plain().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // ReadProfile writes the deciphered text to the plain file. ReadPreferences then parses it and
  // removes it.
  EXPECT_EQ(readFile(plain()), fileWith("[Msg]\r\nMsg_Intervall = 1234\r\n"));

  const PreferencesRead read = ReadPreferences(prefs, log);
  EXPECT_TRUE(read.matched);
  EXPECT_EQ(prefs.msgIntervall, 1234);
  EXPECT_FALSE(fs::exists(plain()));
}

TEST_F(PreferencesFiles, AStoredPathMovesThePlayerFolderAtOnce) {
  const fs::path moved = dir / "Neu";
  fs::create_directories(moved);
  writeFile(moved / "Ovrel.ovkprf", "stray");
  // The profile's Path points to Neu, which already holds a stray plain file.
  storeProfile(fileWith("[Pathes]\r\nPath = " + moved.string() + "/\r\n"));
  const PreferencesLoad load = LoadPreferences(prefs, log);
  EXPECT_TRUE(load.matched);
  EXPECT_TRUE(load.folderChanged);
  // The new folder is taken at once, without the trailing slash the file gave.
  EXPECT_EQ(prefs.playerFolder, moved);
  // Neither the file that was read nor one in the new folder remains.
  EXPECT_FALSE(fs::exists(plain()));
  EXPECT_FALSE(fs::exists(moved / "Ovrel.ovkprf"));
  // The next save goes to the new folder.
  ASSERT_TRUE(WritePreferences(prefs, log));
  EXPECT_TRUE(fs::exists(moved / "Ovrel.ovkprfs"));
}

TEST_F(PreferencesFiles, AProfileOfAnotherApplicationIsIgnoredAndKept) {
  // A profile naming another application is read but not matched. prefs stays as it was and the
  // stored bytes are not overwritten.
  storeProfile("[Global]\r\nApplicationName = Andere\r\n[Msg]\r\nMsg_Intervall = 5\r\n");
  const std::string stored = readFile(profile());
  const Preferences before = prefs;
  const PreferencesLoad load = LoadPreferences(prefs, log);
  EXPECT_TRUE(load.profileRead);
  EXPECT_FALSE(load.matched);
  EXPECT_FALSE(load.profileWritten);
  EXPECT_EQ(prefs, before);
  EXPECT_FALSE(fs::exists(plain()));
  EXPECT_EQ(readFile(profile()), stored);
}

TEST_F(PreferencesFiles, AFailedSaveKeepsTheOldProfile) {
  storeProfile(fileWith(""));
  const std::string stored = readFile(profile());
  // Something that cannot be replaced stands where the plain file goes.
  fs::create_directories(plain() / "inhalt");
  EXPECT_FALSE(WritePreferences(prefs, log));
  EXPECT_EQ(readFile(profile()), stored);
  EXPECT_EQ(logText().find("Preferences geschrieben"), std::string::npos);
}

TEST_F(PreferencesFiles, AnEmptyProfileCountsAsNone) {
  writeFile(profile(), "");
  // An empty profile counts as missing: nothing is deciphered, and loading writes a fresh profile
  // from the current values.
  EXPECT_FALSE(ReadProfile(folder));
  EXPECT_FALSE(fs::exists(plain()));
  const PreferencesLoad load = LoadPreferences(prefs, log);
  EXPECT_TRUE(load.profileWritten);
  EXPECT_EQ(Decipher(readFile(profile()), kProfileKey), preferencesText(prefs));
}

}  // namespace
}  // namespace ovrel::shell
