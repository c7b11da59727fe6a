/*
 * Tests how server messages are read and filed. GetField and GetFieldText read header values, and
 * parseMessageDate reads the Date header. ProcessMessages turns fetched texts into stored message
 * files, extracted attachments, participant changes and calls on RemoteActions. FetchMessages and
 * LoadPendingMessages gather those texts from the server and from the Tmp folder. The MessagesTest
 * fixture builds on ExchangeFixture: join creates a joined game, and process wraps texts as
 * FetchedMessage values and runs ProcessMessages with a FakeActions recorder. The tests check both
 * the returned Message values and the files left below base.
 */
#include "net/messages.hpp"

#include <gtest/gtest.h>

#include <set>

#include "devkit/settings_writer.hpp"
#include "platform/byte_io.hpp"
#include "platform/codec.hpp"
#include "platform/files.hpp"
#include "store/directories.hpp"
#include "store/game_settings.hpp"
#include "store/sign_in.hpp"
#include "store/store_paths.hpp"
#include "support/exchange_fixture.hpp"
#include "support/scripted_ui.hpp"
#include "support/temp_dir.hpp"

using namespace ovrel;
using test::httpOk;
using test::readFile;
using test::TempDir;
using test::writeFile;
namespace fs = std::filesystem;

namespace {

using test::kNotFound;

// A message as the server writes it: header lines, then the text.
std::string message(const std::string& subject, const std::string& moreHeaders = "", const std::string& body = "Hallo") {
  // Header lines end in CRLF, so moreHeaders must bring its own CRLF per line. The extra CRLF
  // after moreHeaders is the blank line that separates headers from the body. The Date header uses
  // the form parseMessageDate accepts, so a reloaded message gets a parsed date.
  return "Sender: Admin\r\nDate: 04/05/2025 @ 10:00:00\r\nVersion: 2\r\nSubject: " + subject + "\r\n" + moreHeaders +
         "\r\n" + body + "\r\n";
}

// Records each RemoteActions call as one text line, so a test can compare the whole sequence at
// once. reloadSettings returns settingsResult so a failed settings download can be simulated,
// while reloadGameData and downloadStatePackage always report success.
struct FakeActions : net::RemoteActions {
  bool reloadGameData(std::string_view game) override {
    calls.push_back("data " + std::string(game));
    return true;
  }
  bool reloadSettings(std::string_view game) override {
    calls.push_back("settings " + std::string(game));
    return settingsResult;
  }
  void sendTurn(std::string_view game, int32_t round) override {
    calls.push_back("turn " + std::string(game) + " " + std::to_string(round));
  }
  bool downloadStatePackage(std::string_view game, std::string_view key, int32_t round) override {
    calls.push_back("package " + std::string(game) + " " + std::string(key) + " " + std::to_string(round));
    return true;
  }
  std::vector<std::string> calls;
  // Set to false in RemoteCommandsThroughTheRefreshAndSending to drive the failure path of
  // ReloadSetting.
  bool settingsResult = true;
};

// Every file below root, as relative paths.
std::set<std::string> filesBelow(const fs::path& root) {
  std::set<std::string> out;
  // Directories are skipped, so an empty folder created during processing does not change the set;
  // only added or removed files do.
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_regular_file()) out.insert(fs::relative(e.path(), root).string());
  }
  return out;
}

// The actions member collects calls across every process invocation of one test. A test that
// expects no remote actions therefore checks actions.calls once, at its end.
class MessagesTest : public test::ExchangeFixture {
 protected:
  // A joined game whose settings lie in "0.ovrset" at the given round, so that a write under the
  // round's number would show up as "<round>.ovrset".
  void join(const std::string& game, const std::string& key, std::vector<std::string> participants = {},
            int32_t round = 3) {
    // Replacing the participant list before joining lets the remote-command tests start from a
    // known list.
    store::Game g = devkit::makeGame(game, round);
    g.participants = std::move(participants);
    ExchangeFixture::join(g, key, 0);
  }

  std::vector<net::Message> process(const std::vector<std::string>& texts, const net::MessageLimits& limits = {}) {
    std::vector<net::FetchedMessage> fetched;
    // Each text gets the source name Test/1, Test/2 and so on in order, which is how log lines
    // name it, as in the "Message Test/1: ..." line checked in
    // NamesFromTheServerStayInsideThePlayerFolder.
    for (size_t i = 0; i < texts.size(); ++i) fetched.push_back({"Test/" + std::to_string(i + 1), texts[i]});
    auto kept = net::ProcessMessages(ex, fetched, actions, limits);
    // ProcessMessages takes the fetched list by reference and must consume all of it, whatever it
    // keeps.
    EXPECT_TRUE(fetched.empty());
    return kept;
  }

  // Reads the settings file with exactly this number, so a test can tell which numbered file a
  // change landed in. A failed read is flagged but still returns a default Game.
  store::Game settingsOf(const std::string& game, int32_t round) {
    store::Game g;
    EXPECT_TRUE(store::ReadSettingsFile(store::settingsFilePath(base, game, round), g));
    return g;
  }

  FakeActions actions;
};

}  // namespace

// Each case is a text, a key and the value GetField should return. Non-ASCII bytes, "&" and
// control characters become blanks. Keys match exactly and whole, and CRLF, LF or a lone CR each
// end a line. A missing key or a line without a colon gives an empty value.
TEST(GetField, ValuesOfHeaderLines) {
  struct Case {
    std::string text, key, value;
  };
  const std::vector<Case> cases = {
      {"Sender: Admin\r\nSubject: Ovrel.Wald\r\n", "Subject", "Ovrel.Wald"},
      {"Sender: J\xFCrgen Berg", "Sender", "J rgen Berg"},            // an umlaut becomes one blank
      {"Sender: Hans&Grete", "Sender", "Hans Grete"},                 // so does "&"
      {"Cmd:\tx\x01y  \x7F ", "Cmd", "x y  \x7F"},                     // below 32 blank, 127 stays
      {"subject: klein", "Subject", ""},                              // keys compare exactly
      {"  Subject : Ovrel.Wald ", "Subject", "Ovrel.Wald"},           // the key part is trimmed
      {"SendDate: 1\nDate: 2", "Date", "2"},                          // whole keys only; LF ends lines
      {"A: 1\rSubject: cr\rB: 2", "Subject", "cr"},                   // so does a lone CR
      {"Subject: erste\r\nSubject: zweite", "Subject", "erste"},     // the first line wins
      {"Date: 04/05/2025 @ 10:00:00", "Date", "04/05/2025 @ 10:00:00"},  // the first ":" splits
      {"Subject", "Subject", ""},
      {"", "Subject", ""},
  };
  // The text is streamed on failure so the failing case can be identified.
  for (const auto& c : cases) EXPECT_EQ(net::GetField(c.text, c.key), c.value) << c.text;
}

// Unlike GetField, GetFieldText keeps Latin-1 letters and "&" and returns them converted to UTF-8.
// Control characters are still blanked, so the two functions differ only in those two classes of
// characters.
TEST(GetFieldText, KeepsUmlautsAndAmpersandsAndDecodesThem) {
  EXPECT_EQ(net::GetFieldText("Subject: Ovrel.W\xE4lder & Auen.Message 1.x\r\n", "Subject"),
            "Ovrel.Wälder & Auen.Message 1.x");
  EXPECT_EQ(net::GetFieldText("Cmd:\tx\x01y  \x7F ", "Cmd"), "x y  \x7F");  // control characters still blank
  EXPECT_EQ(net::GetFieldText("Subject: Ovrel", "Sender"), "");
  // The shown value stays plain ASCII.
  EXPECT_EQ(net::GetField("Subject: Ovrel.W\xE4lder & Auen", "Subject"), "Ovrel.W lder   Auen");
}

// The first number is the day and the second the month: a month of 13 is rejected, and the
// expected makeDate takes 4 as the day. Day, month and hour may have one digit, as the second
// check shows. A missing time, another separator, an out-of-range month or hour, trailing text and
// non-digits all give 0.
TEST(MessageDate, ParsesTheServersFormatOnly) {
  EXPECT_EQ(net::parseMessageDate("04/05/2025 @ 10:07:09"), platform::makeDate(2025, 5, 4, 10, 7, 9));
  EXPECT_EQ(net::parseMessageDate("4/5/2025 @ 9:07:09"), platform::makeDate(2025, 5, 4, 9, 7, 9));
  for (const char* bad : {"", "04/05/2025", "04.05.2025 @ 10:00:00", "04/13/2025 @ 10:00:00",
                          "04/05/2025 @ 24:00:00", "04/05/2025 @ 10:00:00 x", "aa/05/2025 @ 10:00:00"}) {
    EXPECT_EQ(net::parseMessageDate(bad), 0) << bad;
  }
}

// The file name joins subject fields 3 and 4 with a blank. Two messages with the same kind and
// command therefore share one file, and the later one overwrites the earlier. An empty game field
// sends the file to StdMsgs instead of a game's Msgs folder.
TEST_F(MessagesTest, KeptMessagesAreStoredByTheirSubject) {
  join("Alpha", "K1");
  const std::string first = message("Ovrel.Alpha.Message 12.From Bob", "", "erste F\xE4ssung");
  const std::string second = message("Ovrel.Alpha.Message 12.From Bob", "", "zweite");
  const std::string standard = message("Ovrel..Message 3.Willkommen");
  // The order first, standard, second makes the overwrite visible: second is processed last and
  // its text is what remains on disk.
  const auto kept = process({first, standard, second});

  // The second message with the same fields 3 and 4 replaced the first.
  const fs::path alpha = base / "Spiele/Alpha/Msgs/Message 12 From Bob.ovrmsg";
  EXPECT_EQ(readFile(alpha), second);
  EXPECT_EQ(readFile(base / "StdMsgs/Message 3 Willkommen.ovrmsg"), standard);
  // All three messages are returned although only two files remain, so the returned list counts
  // messages, not files.
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].game, "Alpha");
  EXPECT_EQ(kept[0].kind, "Message 12");
  EXPECT_EQ(kept[0].command, "From Bob");
  EXPECT_EQ(kept[0].sender, "Admin");
  EXPECT_EQ(kept[0].dateText, "04/05/2025 @ 10:00:00");
  // A freshly processed message carries the receive time from the fixture clock, not its Date
  // header; only the loaders parse that header.
  EXPECT_EQ(kept[0].date, clock.now());  // received now
  EXPECT_EQ(kept[0].path, alpha);
  // The returned text is converted from Latin-1 to UTF-8, while the file keeps the raw bytes, as
  // the readFile checks above show.
  EXPECT_EQ(kept[0].text, platform::latin1ToUtf8(first));
  EXPECT_EQ(kept[1].game, "");
  EXPECT_EQ(kept[1].path, base / "StdMsgs/Message 3 Willkommen.ovrmsg");

  // Loaded again from disk: the game is the subject's game field, the date the parsed "Date".
  const auto loaded = net::LoadMessages(base, "Alpha");
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0].game, "Alpha");
  EXPECT_EQ(loaded[0].kind, "Message 12");
  EXPECT_EQ(loaded[0].command, "From Bob");
  EXPECT_EQ(loaded[0].text, "Sender: Admin\r\nDate: 04/05/2025 @ 10:00:00\r\nVersion: 2\r\nSubject: "
                            "Ovrel.Alpha.Message 12.From Bob\r\n\r\nzweite\r\n");
  EXPECT_EQ(loaded[0].date, platform::makeDate(2025, 5, 4, 10, 0));
  EXPECT_EQ(loaded[0].path, alpha);
  // LoadStandardMessages reads the StdMsgs folder, where the message with an empty game field was
  // stored.
  const auto standards = net::LoadStandardMessages(base);
  ASSERT_EQ(standards.size(), 1u);
  EXPECT_EQ(standards[0].kind, "Message 3");
}

// Each subject differs from a kept one in one way: wrong case or word in the prefix, an unknown or
// misspelled kind in field 3, too few fields, or nothing at all. A text without any header is
// tried too. None of them may write a file or call an action.
TEST_F(MessagesTest, OnlyMessagesAndGameFilesAreKept) {
  join("Alpha", "K1");
  const auto before = filesBelow(base);
  for (const char* subject : {"ovrel.Alpha.Message 1.x", "Other.Alpha.Message 1.x", "Ovrel.Alpha.SignedOut",
                              "Ovrel.Alpha.Messages 1.x", "Ovrel.Alpha.LoadUpdate 1.x", "Ovrel.Alpha", "", "Ovrel"}) {
    EXPECT_TRUE(process({message(subject)}).empty()) << subject;
  }
  EXPECT_TRUE(process({"kein Kopf"}).empty());
  // Comparing the whole file set before and after proves that no file was written anywhere below
  // base.
  EXPECT_EQ(filesBelow(base), before);
  EXPECT_TRUE(actions.calls.empty());
}

TEST_F(MessagesTest, AMessageOfAGameNotJoinedIsListedButMakesNoFolder) {
  // Beta was never joined, so the message is returned with an empty path and processing must not
  // create the game's folder.
  const auto kept = process({message("Ovrel.Beta.Message 1.x")});
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(kept[0].path.empty());
  EXPECT_FALSE(fs::exists(base / "Spiele/Beta"));
}

// Five subjects put a slash, backslash or drive colon into the game, kind or command field. The
// kept Spiel message carries six attachments whose names are a relative climb, an absolute path, a
// drive name, a backslash name, ".." or empty. Each of these 5 + 6 names must be refused with its
// own log line containing "abgelehnt".
TEST_F(MessagesTest, NamesFromTheServerStayInsideThePlayerFolder) {
  join("Alpha", "K1");
  // Wache.txt lies in dir, outside the player folder, as a target that an escaping attachment name
  // could overwrite.
  writeFile(dir / "Wache.txt", "Wache");
  const auto before = filesBelow(dir.path());
  const std::string attachment = "Content-Type: multipart/mixed; boundary=\"GRENZE\"\r\n";
  // Builds one attachment part with the given file name, plain content and no transfer encoding,
  // so any accepted name would write a file.
  const auto part = [](const std::string& name) {
    return "--GRENZE\r\nContent-Disposition: Attachment; filename=\"" + name + "\"\r\n\r\nBOESE\r\n";
  };
  const auto kept = process({
      message("Ovrel.a/b.Message 1.x"),
      message("Ovrel.C:x.Message 1.x"),
      message("Ovrel.Alpha.Message 1/x.y"),
      message("Ovrel.Alpha.Message 1.\\x"),
      message("Ovrel.Alpha.Message 1.C:x"),
      message("Ovrel.Alpha.Spiel 1.Stand", attachment,
              "--GRENZE\r\n\r\nText\r\n" + part("../../Wache.txt") + part("/tmp/x") + part("C:x") + part("a\\b") +
                  part("..") + part("") + "--GRENZE--"),
  });
  // Only the "Spiel" message was kept; none of its attachments was written.
  ASSERT_EQ(kept.size(), 1u);
  // The stored Spiel message is the only file allowed to appear; after erasing it, the set must
  // equal the files that existed before.
  auto after = filesBelow(dir.path());
  after.erase("Spieler/Spiele/Alpha/Msgs/Spiel 1 Stand.ovrmsg");
  EXPECT_EQ(after, before);
  EXPECT_EQ(readFile(dir / "Wache.txt"), "Wache");
  const auto lines = logLines();
  // The count is the five refused subjects plus the six refused attachment names.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("abgelehnt") != std::string::npos; }),
            5 + 6);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Message Test/1: unzulässiger Spielname abgelehnt: a/b"),
            lines.end());
}

// Only parts whose Content-Disposition reads "Attachment" with that exact case are extracted.
// Base64 content is decoded even when it is split over several lines. A part without a transfer
// encoding keeps only its first line, without the leading control bytes. Decoding failures write
// nothing.
TEST_F(MessagesTest, GameFilesAreTakenFromTheAttachments) {
  join("Alpha", "K1");
  // The explicit length of 3 keeps the embedded NUL byte, so the file must match byte for byte,
  // including bytes above 127.
  const std::string decoded = "Stand Runde 3\r\n" + std::string("\x00\xFF\xE4", 3);
  const std::string headers = "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"=_b7\"\r\n";
  const std::string body =
      "--=_b7\r\nContent-Type: text/plain\r\n\r\nDer Stand der Runde 3\r\n"
      "--=_b7\r\nContent-Type: application/octet-stream\r\n"
      "Content-Disposition: Attachment; filename=\"3.ovrgam\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
      "U3RhbmQgUnVuZGUgMw0KAP/k\r\n"
      "--=_b7\r\nContent-Disposition: Attachment; filename=\"umbrochen.txt\"\r\nContent-Transfer-Encoding: base64\r\n"
      "\r\nU3RhbmQg\r\nUnVuZGUg\r\nMw0KAP/k\r\n"
      "--=_b7\r\nContent-Disposition: Attachment; filename=\"notiz.txt\"\r\n\r\n\x01\x02Zeile eins\r\nZeile zwei\r\n"
      "--=_b7\r\nContent-Disposition: attachment; filename=\"klein.txt\"\r\n\r\nklein\r\n"
      "--=_b7\r\nContent-Disposition: Attachment; filename=\"kaputt.bin\"\r\nContent-Transfer-Encoding: base64\r\n"
      "\r\nQQ=A\r\n"
      "--=_b7--\r\n";
  const std::string text = message("Ovrel.Alpha.Spiel 3.Stand", headers, body);
  const auto kept = process({text});

  const fs::path state = base / "Spiele/Alpha/Spielstand";
  EXPECT_EQ(readFile(state / "3.ovrgam"), decoded);
  EXPECT_EQ(readFile(state / "umbrochen.txt"), decoded);  // wrapped Base64
  EXPECT_EQ(readFile(state / "notiz.txt"), "Zeile eins");  // plain content: one line
  EXPECT_FALSE(fs::exists(state / "klein.txt"));           // not an "Attachment"
  EXPECT_FALSE(fs::exists(state / "kaputt.bin"));          // bad Base64 writes nothing
  ASSERT_EQ(kept.size(), 1u);
  // The stored message is the whole raw text, body and attachments included.
  EXPECT_EQ(readFile(base / "Spiele/Alpha/Msgs/Spiel 3 Stand.ovrmsg"), text);

  // LF-only line ends and an unquoted boundary read the same.
  std::string lf = message("Ovrel.Alpha.Spiel 4.Stand", "Content-Type: multipart/mixed; boundary=b8\r\n",
                           "--b8\n\nText\n--b8\nContent-Disposition: Attachment; filename=\"4.ovrgam\"\n"
                           "Content-Transfer-Encoding: base64\n\nU3RhbmQgUnVuZGUgMw0KAP/k\n--b8--\n");
  // Removing every CR also turns the CRLFs written by message into bare LFs, so the whole text
  // uses LF line ends.
  std::erase(lf, '\r');
  process({lf});
  EXPECT_EQ(readFile(state / "4.ovrgam"), decoded);
}

// Three conditions must hold for extraction. The Content-Type must be multipart/mixed, and a
// boundary on text/plain does not count. The decoded size must not exceed maxAttachmentBytes. The
// message must belong to a game.
TEST_F(MessagesTest, AttachmentsNeedAMultipartMessageAGameAndStayWithinTheCap) {
  join("Alpha", "K1");
  const std::string parts = "--X\r\n\r\nText\r\n--X\r\nContent-Disposition: Attachment; filename=\"a.txt\"\r\n"
                            "Content-Transfer-Encoding: base64\r\n\r\nQUJDREVGRw==\r\n--X--\r\n";
  // Not multipart/mixed: stored, nothing extracted.
  EXPECT_EQ(process({message("Ovrel.Alpha.Spiel 1.a", "Content-Type: text/plain; boundary=\"X\"\r\n", parts)}).size(),
            1u);
  EXPECT_TRUE(fs::exists(base / "Spiele/Alpha/Msgs/Spiel 1 a.ovrmsg"));
  EXPECT_FALSE(fs::exists(base / "Spiele/Alpha/Spielstand/a.txt"));

  // Seven bytes decoded, six allowed.
  net::MessageLimits limits;
  limits.maxAttachmentBytes = 6;
  const std::string multipart = "Content-Type: multipart/mixed; boundary=\"X\"\r\n";
  process({message("Ovrel.Alpha.Spiel 2.a", multipart, parts)}, limits);
  EXPECT_FALSE(fs::exists(base / "Spiele/Alpha/Spielstand/a.txt"));
  // Raising the cap to exactly the decoded size lets the attachment through, so the limit is
  // inclusive. The same subject is reused, so the stored message file is simply overwritten.
  limits.maxAttachmentBytes = 7;
  process({message("Ovrel.Alpha.Spiel 2.a", multipart, parts)}, limits);
  EXPECT_EQ(readFile(base / "Spiele/Alpha/Spielstand/a.txt"), "ABCDEFG");

  // A "Spiel" message of no game has nowhere to put its files.
  EXPECT_EQ(process({message("Ovrel..Spiel 5.a", multipart, parts)}).size(), 1u);
  EXPECT_TRUE(fs::exists(base / "StdMsgs/Spiel 5 a.ovrmsg"));
  // Spiele/Spielstand is the folder an empty game name would produce; it must not be created.
  EXPECT_FALSE(fs::exists(base / "Spiele/Spielstand"));
}

// The game name is UTF-8 inside the client but Latin-1 in subjects and Cmd headers. Processing
// must map the Latin-1 name back to the joined game for stored messages, attachment names and
// remote commands alike.
TEST_F(MessagesTest, AGameWhoseNameHasUmlautsAndAnAmpersandKeepsItsMessages) {
  const std::string game = "Wälder & Auen";
  const std::string onWire = "W\xE4lder & Auen";  // the name as the server writes it (Latin-1)
  join(game, "K1", {"Jürgen", "K1"});
  const std::string text = message("Ovrel." + onWire + ".Message 2.Gr\xFC\xDF" "e");
  const std::string files =
      message("Ovrel." + onWire + ".Spiel 3.Stand", "Content-Type: multipart/mixed; boundary=\"X\"\r\n",
              "--X\r\n\r\nText\r\n--X\r\nContent-Disposition: Attachment; filename=\"St\xE4nde.txt\"\r\n\r\nInhalt\r\n--X--\r\n");
  const auto remote = [&](const std::string& command, const std::string& cmd) {
    return message("Ovrel." + onWire + ".Remote." + command, "Cmd: Ovrel." + onWire + "." + cmd + "\r\n");
  };
  // Only the two ordinary messages come back; the two remote commands are applied but not
  // returned.
  const auto kept = process({text, files, remote("AddPlayer", "Add.B\xE4r"), remote("RemovePlayer", "Del.J\xFCrgen")});

  const fs::path folder = base / "Spiele" / game;
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].game, game);
  EXPECT_EQ(kept[0].command, "Grüße");
  EXPECT_EQ(kept[0].path, folder / "Msgs/Message 2 Grüße.ovrmsg");
  EXPECT_EQ(readFile(kept[0].path), text);
  EXPECT_EQ(readFile(folder / "Spielstand/Stände.txt"), "Inhalt");
  store::Game settings;
  ASSERT_TRUE(store::SelectSettingsFile(base, game, -1, settings));
  // The list starts with two entries. AddPlayer appends the new name and RemovePlayer drops the
  // first entry, both names decoded from Latin-1, which leaves the player key followed by the
  // added name.
  EXPECT_EQ(settings.participants, (std::vector<std::string>{"K1", "Bär"}));

  // Read again at the next start, the stored message still belongs to the game.
  const auto loaded = net::LoadMessages(base, game);
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0].game, game);
  EXPECT_EQ(loaded[0].kind, "Message 2");
}

// Each call in the first batch should be a no-op: adding a present player, removing an absent one,
// an Add without a name, changing an absent id, a change to a name with a slash, and a command for
// a game not joined. The settings file must stay byte-identical.
TEST_F(MessagesTest, RemoteCommandsChangeTheParticipants) {
  join("Alpha", "K1", {"P1", "K1", "P2"});
  const std::string settings0 = readFile(store::settingsFilePath(base, "Alpha", 0));
  const auto remote = [](const std::string& command, const std::string& cmd) {
    return message("Ovrel.Alpha.Remote." + command, "Cmd: " + cmd + "\r\n");
  };
  // None of these changes anything.
  EXPECT_TRUE(process({remote("AddPlayer", "Ovrel.Alpha.Add.P2"), remote("RemovePlayer", "Ovrel.Alpha.Del.P9"),
                       remote("AddPlayer", "Ovrel.Alpha.Add"), remote("ChangePlayer", "Ovrel.Alpha.Chg.P9.P8"),
                       remote("ChangePlayer", "Ovrel.Alpha.Chg.P1.a/b"), message("Ovrel.Beta.Remote.AddPlayer", "Cmd: Ovrel.Beta.Add.P4\r\n")})
                  .empty());
  EXPECT_EQ(readFile(store::settingsFilePath(base, "Alpha", 0)), settings0);
  EXPECT_FALSE(fs::exists(base / "Spiele/Beta"));

  // The changes are written under the newest file's number (0), never under the round's (3).
  process({remote("AddPlayer", "Ovrel.Alpha.Add.P3")});
  // AddPlayer appends at the end of the list.
  EXPECT_EQ(settingsOf("Alpha", 0).participants, (std::vector<std::string>{"P1", "K1", "P2", "P3"}));
  process({remote("RemovePlayer", "Ovrel.Alpha.Del.P1")});
  // RemovePlayer drops the entry wherever it stands and keeps the order of the others.
  EXPECT_EQ(settingsOf("Alpha", 0).participants, (std::vector<std::string>{"K1", "P2", "P3"}));
  // Listing the whole Setting folder proves that no second file, such as one named after round 3,
  // was added.
  EXPECT_EQ(platform::listEntries(base / "Spiele/Alpha/Setting", "*"), std::vector<std::string>{"0.ovrset"});
  // Only the participants changed.
  store::Game expected;
  // Comparing with the parsed original proves that every setting other than the participants
  // survives the rewrite.
  store::parseSettings(settings0, expected);
  expected.participants = {"K1", "P2", "P3"};
  EXPECT_EQ(settingsOf("Alpha", 0), expected);

  // ChangePlayer replaces the entry and the player key that equal the id.
  process({remote("ChangePlayer", "Ovrel.Alpha.Chg.K1.K9")});
  EXPECT_EQ(settingsOf("Alpha", 0).participants, (std::vector<std::string>{"K9", "P2", "P3"}));
  store::SignInRecord record;
  ASSERT_TRUE(store::ReadSignInRecord(base, "Alpha", record));
  EXPECT_EQ(record, (store::SignInRecord{"Anna", "Berg", "K9"}));
  // Another player's change leaves the key alone.
  process({remote("ChangePlayer", "Ovrel.Alpha.Chg.P2.P7")});
  EXPECT_EQ(settingsOf("Alpha", 0).participants, (std::vector<std::string>{"K9", "P7", "P3"}));
  ASSERT_TRUE(store::ReadSignInRecord(base, "Alpha", record));
  EXPECT_EQ(record.playerKey, "K9");

  // The next settings download of the game (round 4) is what the client reads afterwards.
  ASSERT_TRUE(devkit::writeSettingsFileTo(store::settingsFilePath(base, "Alpha", 0), devkit::makeGame("Alpha", 4)));
  store::Game newest;
  ASSERT_TRUE(store::SelectSettingsFile(base, "Alpha", -1, newest));
  EXPECT_EQ(newest.round, 4);

  // A game whose newest file is numbered by a round keeps that number.
  join("Gamma", "K1", {}, 5);
  ASSERT_TRUE(devkit::writeGameSettings(base, devkit::makeGame("Gamma", 5)));
  process({message("Ovrel.Gamma.Remote.AddPlayer", "Cmd: Ovrel.Gamma.Add.P1\r\n")});
  EXPECT_EQ(settingsOf("Gamma", 5).participants, std::vector<std::string>{"P1"});
  EXPECT_TRUE(settingsOf("Gamma", 0).participants.empty());

  EXPECT_TRUE(platform::listEntries(base / "Spiele/Alpha/Msgs", "*").empty());  // commands are not kept
  EXPECT_TRUE(actions.calls.empty());
}

// Each remote command name maps to one RemoteActions call. Spielstand needs a numeric field 5, so
// the bare and the non-numeric forms are ignored. LoadUpdate and unknown names do nothing, and
// Beta, which has no settings, sends no turn.
TEST_F(MessagesTest, RemoteCommandsThroughTheRefreshAndSending) {
  join("Alpha", "K1", {}, 6);
  const auto remote = [](const std::string& fields) { return message("Ovrel.Alpha.Remote." + fields); };
  process({remote("ReloadGameData"), remote("ReloadSetting"), remote("SendZugCommands"), remote("Spielstand.7"),
           remote("Spielstand"), remote("Spielstand.sieben"), remote("LoadUpdate"), remote("Unbekannt"),
           message("Ovrel.Beta.Remote.SendZugCommands")});
  // SendZugCommands takes the round of the newest settings; Spielstand asks under the player's
  // name in the game for the round in field 5; a game without settings sends nothing.
  EXPECT_EQ(actions.calls, (std::vector<std::string>{"data Alpha", "settings Alpha", "turn Alpha 6",
                                                      "package Alpha Ab 7"}));
  // No wait happened while every settings reload succeeded.
  EXPECT_EQ(ui.waitedMs, 0);

  // A failed reloadSettings costs a 250 ms wait through the UI, and the log must hold both the
  // download line and the failure line.
  actions.settingsResult = false;
  process({remote("ReloadSetting")});
  EXPECT_EQ(ui.waitedMs, 250);
  const auto lines = logLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Spielsettings wurde heruntergeladen"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Konnte die Spielsettings nicht abrufen"), lines.end());
}

// Only joined games with a sign-in record are asked: Beta's record is removed, and the hidden
// .versteckt folder is not a game. For each game, numbers 1, 2 and so on are requested until the
// first 404. That gives Alpha three requests and Gamma Wald one, and the fifth answer is never
// consumed.
TEST_F(MessagesTest, FetchAsksFromOneUpToTheFirstMissingNumber) {
  join("Alpha", "K1");
  join("Beta", "K2");
  ASSERT_TRUE(fs::remove(store::signInRecordPath(base, "Beta")));  // not confirmed: no messages
  join("Gamma Wald", "K3");
  fs::create_directories(base / "Spiele/.versteckt");
  server.answer(httpOk("erste"));
  server.answer(httpOk("zweite"));
  server.answer(kNotFound);
  server.answer(kNotFound);
  server.answer(httpOk("unerwartet"));

  const auto fetched = net::FetchMessages(ex);
  // The blank in Gamma Wald is percent-encoded in the request path.
  EXPECT_EQ(paths(), (std::vector<std::string>{"/ServerUpload/Ovrel.Alpha.K1.1.Msg.nfo",
                                                "/ServerUpload/Ovrel.Alpha.K1.2.Msg.nfo",
                                                "/ServerUpload/Ovrel.Alpha.K1.3.Msg.nfo",
                                                "/ServerUpload/Ovrel.Gamma%20Wald.K3.1.Msg.nfo"}));
  ASSERT_EQ(fetched.size(), 2u);
  EXPECT_EQ(fetched[0].bytes, "erste");
  EXPECT_EQ(fetched[1].bytes, "zweite");
  // The source is the game's Msgs folder plus the message number, the same name the log lines use.
  EXPECT_EQ(fetched[1].source, "Alpha/Msgs/2");
  EXPECT_TRUE(platform::listEntries(base / "Spiele/Alpha/Msgs", "*").empty());  // read and deleted
  EXPECT_EQ(logLines(), (std::vector<std::string>{"--- Messages abrufen", "Neue Message: Alpha/Msgs/1",
                                                   "Neue Message: Alpha/Msgs/2"}));
}

// The second message trickles in, and the scripted UI cancels while the progress text for message
// 2 is shown. FetchMessages must return only the first message, never ask for Gamma, and close its
// progress window.
TEST_F(MessagesTest, AbbrechenKeepsTheMessagesFetchedSoFarAndAsksForNoMore) {
  join("Alpha", "K1");
  join("Gamma", "K3");
  server.answer(httpOk("erste"));
  server.add(test::trickle("HTTP/1.1 200 OK\r\nContent-Length: 60\r\n\r\n", 60, 20));
  addSpare();
  ui.cancelWhileShowing = "Hole Message 2 für Alpha";
  ui.cancelWhileShowingAt = 5;  // while it trickles in

  const auto fetched = net::FetchMessages(ex);
  EXPECT_TRUE(ex.cancelled);
  ASSERT_EQ(fetched.size(), 1u);
  EXPECT_EQ(fetched[0].bytes, "erste");
  server.finish();
  EXPECT_EQ(paths(), (std::vector<std::string>{"/ServerUpload/Ovrel.Alpha.K1.1.Msg.nfo",
                                               "/ServerUpload/Ovrel.Alpha.K1.2.Msg.nfo"}));
  EXPECT_TRUE(platform::listEntries(base / "Spiele/Alpha/Msgs", "*").empty());
  EXPECT_EQ(ui.progressTitles, std::vector<std::string>{"Messages holen"});
  EXPECT_FALSE(ui.progressOpen);
}

// maxMessagesPerGame ends Alpha after two numbers even without a 404. maxMessageBytes drops the
// seven-byte answer but still uses up its number. Beta then asks until its 404.
TEST_F(MessagesTest, FetchStopsAtTheCapsAndDropsOversizedMessages) {
  join("Alpha", "K1");
  join("Beta", "K2");
  net::MessageLimits limits;
  limits.maxMessagesPerGame = 2;
  limits.maxMessageBytes = 5;
  server.answer(httpOk("zu lang"));
  server.answer(httpOk("kurz"));
  server.answer(httpOk("B1"));
  server.answer(kNotFound);
  const auto fetched = net::FetchMessages(ex, limits);
  EXPECT_EQ(paths(), (std::vector<std::string>{"/ServerUpload/Ovrel.Alpha.K1.1.Msg.nfo",
                                                "/ServerUpload/Ovrel.Alpha.K1.2.Msg.nfo",
                                                "/ServerUpload/Ovrel.Beta.K2.1.Msg.nfo",
                                                "/ServerUpload/Ovrel.Beta.K2.2.Msg.nfo"}));
  ASSERT_EQ(fetched.size(), 2u);
  EXPECT_EQ(fetched[0].bytes, "kurz");
  EXPECT_EQ(fetched[1].bytes, "B1");
  EXPECT_TRUE(platform::listEntries(base / "Spiele/Alpha/Msgs", "*").empty());
  const auto lines = logLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Message Alpha/Msgs/1 ist zu gross (7 Bytes) und wird verworfen"),
            lines.end());

  // All messages of one fetch together stay below their cap too.
  limits = {};
  // A cap of 8 admits the first six-byte message; the second would raise the total to 12, so it is
  // dropped and fetching stops. That adds only two requests to the four made earlier.
  limits.maxFetchedBytes = 8;
  server.answer(httpOk("A1A1A1"));
  server.answer(httpOk("A2A2A2"));
  server.answer(httpOk("unerwartet"));
  const auto capped = net::FetchMessages(ex, limits);
  ASSERT_EQ(capped.size(), 1u);
  EXPECT_EQ(capped[0].bytes, "A1A1A1");
  EXPECT_EQ(server.requests().size(), 4u + 2u);
}

TEST_F(MessagesTest, MessagesLeftInTmp) {
  writeFile(base / "Tmp/b.ovrmsg", message("Ovrel..Message 1.b"));
  writeFile(base / "Tmp/a.ovrmsg", "");
  writeFile(base / "Tmp/c.txt", "kein Message");
  // Only .ovrmsg files in Tmp are returned, sorted by name, with the source given relative to
  // base. An empty file is still returned, with empty bytes.
  const auto pending = net::LoadPendingMessages(ex);
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0].source, "Tmp/a.ovrmsg");
  EXPECT_EQ(pending[0].bytes, "");
  EXPECT_EQ(pending[1].bytes, message("Ovrel..Message 1.b"));
}
