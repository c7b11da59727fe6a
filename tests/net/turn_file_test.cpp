/*
 * Checks the on-disk turn file format, the upload copy built from it, and the send flow that ties
 * the two together. Serialized bytes are compared against hand-built little-endian int32 fields
 * and text lines. Truncated or forged files are parsed to confirm that every command before the
 * fault is kept. Load and store run against a temporary games folder. A fixture stands in for the
 * uploader and records what each upload saw, so the tests can check that the stored counter moves
 * only when the server took the copy.
 */
#include "net/turn_file.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/byte_io.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "support/scripted_ui.hpp"
#include "support/temp_dir.hpp"

using namespace ovrel;
using net::SendResult;
using test::readFile;
using test::TempDir;
using test::writeFile;
using turn::Command;
using turn::ReadStatus;

namespace {

// Two commands covering both a large positive and a negative trailing field; the counter is the
// only thing that varies, so sample().commands matches the commands of any sample(n).
turn::Turn sample(int32_t counter = 0) {
  turn::Turn t;
  t.sendCounter = counter;
  t.commands = {{"Fo;I;3;0;1;900", 3, 1, 1'700'000'000}, {"Au;FG;Wald;Holz;4;0;100000;100", 4, 0, -5}};
  return t;
}

// Encodes through the same ByteWriter the format uses, so the expected bytes follow its byte order
// and width of four bytes.
std::string le(int32_t v) {
  platform::ByteWriter w;
  w.writeInt32(v);
  return w.bytes();
}

const store::SignInRecord kSignIn{"Anna", "Müller", "k3y"};

// The turn folder inside a game folder named Wald; tests must create it before storing, since
// StoreTurn refuses a missing game folder.
std::filesystem::path zug(const TempDir& dir) { return dir.path() / "Spiele" / "Wald" / "Zug"; }

}  // namespace

TEST(TurnFile, Layout) {
  // Five int32 header fields make 20 bytes: the send counter first (the counter-only comparison in
  // the send test relies on that), the turn number 7 fourth, and the command count 2 fifth; each
  // record is two int32s, the text ending in CRLF, then one more int32.
  const std::string expected = le(2) + le(4) + le(0) + le(7) + le(2) +                     // header
                               le(3) + le(1) + "Fo;I;3;0;1;900\r\n" + le(1'700'000'000) +  // first record
                               le(4) + le(0) + "Au;FG;Wald;Holz;4;0;100000;100\r\n" + le(-5);
  EXPECT_EQ(net::serializeTurnFile(sample(2), 7), expected);

  turn::Turn umlaut;
  umlaut.commands = {{"Au;FG;Säge;4;0;1;1", 4, 0, 0}};
  // The umlaut must be a single byte 0xE4, not the two-byte UTF-8 form, so the search would fail
  // on a UTF-8 file.
  EXPECT_NE(net::serializeTurnFile(umlaut, 1).find("S\xE4ge"), std::string::npos);  // Latin-1 on disk
}

TEST(TurnFile, ReadBackAppendsAndTakesTheCounter) {
  turn::Turn got;
  got.commands.push_back({"Ar;K;4;2", 1, 1, 1});
  // Parsing appends after the command already present and overwrites the counter, so the result
  // holds 1 + 2 commands and counter 3.
  const auto outcome = net::parseTurnFile(net::serializeTurnFile(sample(3), 7), got);
  EXPECT_EQ(outcome.status, ReadStatus::Read);
  EXPECT_EQ(got.sendCounter, 3);
  ASSERT_EQ(got.commands.size(), 3u);
  EXPECT_EQ(got.commands[0].text, "Ar;K;4;2");
  EXPECT_EQ(std::vector<Command>(got.commands.begin() + 1, got.commands.end()), sample().commands);
}

TEST(TurnFile, DamagedFilesGiveTheCommandsBeforeTheFault) {
  const std::string bytes = net::serializeTurnFile(sample(1), 7);
  // 20 header bytes + 8 for the two record ints + 16 for the text with CRLF + 4 for the trailing
  // int = 48, the first cut that holds a whole record.
  const size_t firstEnd = 20 + 8 + std::string("Fo;I;3;0;1;900\r\n").size() + 4;
  // Every proper prefix, including the empty one, must be Damaged with a problem text.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    turn::Turn got;
    got.sendCounter = -9;
    const auto outcome = net::parseTurnFile(std::string_view(bytes).substr(0, cut), got);
    EXPECT_EQ(outcome.status, ReadStatus::Damaged) << cut;
    EXPECT_FALSE(outcome.problem.empty()) << cut;
    // The counter is taken only once the full 20-byte header has been read; shorter cuts leave the
    // caller's -9 untouched.
    EXPECT_EQ(got.sendCounter, cut < 20 ? -9 : 1) << cut;
    EXPECT_EQ(got.commands.size(), cut < firstEnd ? 0u : 1u) << cut;
  }
  turn::Turn longer;
  // One surplus byte after the last record still counts as damage, but both complete commands are
  // kept.
  EXPECT_EQ(net::parseTurnFile(bytes + "x", longer).status, ReadStatus::Damaged);
  EXPECT_EQ(longer.commands.size(), 2u);

  // Counts that no file of this size can hold: never trusted, never allocated for.
  for (const int32_t count : {-1, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
    turn::Turn got;
    // Replaces the header with one claiming the given count and keeps the two real records behind
    // it.
    const std::string claimed = le(0) + le(0) + le(0) + le(7) + le(count) + bytes.substr(20);
    EXPECT_EQ(net::parseTurnFile(claimed, got).status, ReadStatus::Damaged) << count;
    // For the maximum count the two real records are read before the data runs out; negative
    // counts yield no commands at all.
    EXPECT_EQ(got.commands.size(), count > 0 ? 2u : 0u) << count;
  }
}

TEST(TurnFile, LoadAndStoreInTheGamesFolder) {
  TempDir dir;
  std::filesystem::create_directories(zug(dir));
  const auto file = zug(dir) / "7.ovrtrn";

  turn::Turn got;
  got.sendCounter = 4;
  // Missing is distinct from Damaged and leaves both the counter and the command list as they
  // were.
  EXPECT_EQ(net::LoadTurn(dir.path(), "Wald", 7, got, nullptr).status, ReadStatus::Missing);
  EXPECT_EQ(got.sendCounter, 4);  // a missing file keeps the counter for the next store
  EXPECT_TRUE(got.commands.empty());

  ASSERT_TRUE(net::StoreTurn(dir.path(), "Wald", 7, sample(2)));
  EXPECT_EQ(readFile(file), net::serializeTurnFile(sample(2), 7));
  EXPECT_EQ(net::LoadTurn(dir.path(), "Wald", 7, got, nullptr).status, ReadStatus::Read);
  EXPECT_EQ(got.commands, sample().commands);
  EXPECT_EQ(got.sendCounter, 2);

  // A turn without commands has no file.
  ASSERT_TRUE(net::StoreTurn(dir.path(), "Wald", 7, turn::Turn{}));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(net::StoreTurn(dir.path(), "Wald", 7, turn::Turn{}));

  // A game folder that does not exist, or the name "..", makes the store fail rather than create
  // or escape folders.
  EXPECT_FALSE(net::StoreTurn(dir.path(), "Ohne Ordner", 7, sample()));
  EXPECT_FALSE(net::StoreTurn(dir.path(), "..", 7, sample()));
}

TEST(TurnFile, ADamagedFileIsLogged) {
  TempDir dir;
  platform::FixedClock clock(platform::makeDate(2024, 3, 1, 12, 30));
  platform::Log log(clock);
  test::ScriptedUi ui;
  ASSERT_TRUE(log.open(dir.path(), ui));
  const std::string bytes = net::serializeTurnFile(sample(), 7);
  // Cutting 3 bytes falls inside the trailing int32 of the second record, so exactly one command
  // survives.
  writeFile(zug(dir) / "7.ovrtrn", bytes.substr(0, bytes.size() - 3));

  turn::Turn got;
  EXPECT_EQ(net::LoadTurn(dir.path(), "Wald", 7, got, &log).status, ReadStatus::Damaged);
  EXPECT_EQ(got.commands.size(), 1u);
  const std::string logged = readFile(dir.path() / "Ovrel.log");
  EXPECT_NE(logged.find("2024.03.01 - 12:30: Spielzug besch"), std::string::npos) << logged;
  // The logged problem names the file and the position of the broken command out of the declared
  // count.
  EXPECT_NE(logged.find("7.ovrtrn: Datei endet in Befehl 2 von 2"), std::string::npos) << logged;
}

TEST(SendCopy, SignatureNameAndLines) {
  EXPECT_EQ(net::turnSignature("Wald", kSignIn), "e888bd08ed97491b8f6e91ea94106ecc0ecf1bd4");
  // The copy name is empty whenever the key is empty or contains a slash, or the game name
  // contains one, so no path can leave the turn folder.
  EXPECT_EQ(net::sendCopyName("Wald", 7, "k3y"), "Ovrel.Wald.Zug 7.k3y.ovrtrn");
  EXPECT_EQ(net::sendCopyName("Wald", 7, "../k3y"), "");
  EXPECT_EQ(net::sendCopyName("Wald", 7, ""), "");
  EXPECT_EQ(net::sendCopyName("a/b", 7, "k3y"), "");

  // Copy layout: signature line, time line, command count, then one line per command with its two
  // numbers before the text; an empty turn still writes a count of 0.
  EXPECT_EQ(net::buildSendCopy(sample(), "Wald", kSignIn, 1'700'000'123),
            "e888bd08ed97491b8f6e91ea94106ecc0ecf1bd4\r\n1700000123\r\n2\r\n3;1;Fo;I;3;0;1;900\r\n"
            "4;0;Au;FG;Wald;Holz;4;0;100000;100\r\n");
  EXPECT_EQ(net::buildSendCopy(turn::Turn{}, "Wald", kSignIn, 5),
            "e888bd08ed97491b8f6e91ea94106ecc0ecf1bd4\r\n5\r\n0\r\n");
}

class SendTurnTest : public ::testing::Test {
 protected:
  // Only the turn folder is created; each test decides whether a turn file exists.
  SendTurnTest() { std::filesystem::create_directories(zug(dir)); }

  // The uploader callback records key, file name, contents and permission bits while the copy
  // still exists, then returns the canned server answer.
  SendResult send(bool answer) {
    return net::SendTurn(dir.path(), "Wald", 7, kSignIn, clock, [&](std::string_view key, const std::filesystem::path& p) {
      uploads.push_back({std::string(key), p.filename().string(), readFile(p), test::modeOf(p)});
      return answer;
    }, nullptr);
  }
  // Ignores the parse status, so a missing or damaged file yields whatever counter was read, or 0.
  int32_t storedCounter() const {
    turn::Turn t;
    net::parseTurnFile(readFile(zug(dir) / "7.ovrtrn"), t);
    return t.sendCounter;
  }
  bool copyLeft() const { return std::filesystem::exists(zug(dir) / "Ovrel.Wald.Zug 7.k3y.ovrtrn"); }

  struct Upload {
    std::string key, name, bytes;
    int mode;  // of the send copy while it is uploaded
  };
  TempDir dir;
  platform::FixedClock clock{1'700'000'123};
  std::vector<Upload> uploads;
};

TEST_F(SendTurnTest, CountsOnlyWhatTheServerAnswered) {
  test::UmaskGuard mask(0);  // the copy's name carries the key: no umask may open it to others
  ASSERT_TRUE(net::StoreTurn(dir.path(), "Wald", 7, sample()));
  const std::string before = readFile(zug(dir) / "7.ovrtrn");

  // A refused upload leaves the counter at 0 and still removes the copy.
  EXPECT_EQ(send(false), SendResult::NotTaken);
  EXPECT_EQ(storedCounter(), 0);
  EXPECT_FALSE(copyLeft());

  EXPECT_EQ(send(true), SendResult::Sent);
  EXPECT_EQ(send(true), SendResult::Sent);
  EXPECT_EQ(storedCounter(), 2);
  EXPECT_FALSE(copyLeft());
  // Only the first four bytes, the counter, may differ after two accepted sends.
  EXPECT_EQ(readFile(zug(dir) / "7.ovrtrn").substr(4), before.substr(4));  // only the counter changed

  ASSERT_EQ(uploads.size(), 3u);
  for (const auto& u : uploads) {
    EXPECT_EQ(u.key, "k3y");
    EXPECT_EQ(u.name, "Ovrel.Wald.Zug 7.k3y.ovrtrn");
    // Every upload carries identical bytes because the clock is fixed and the copy contains no
    // counter.
    EXPECT_EQ(u.bytes, net::buildSendCopy(sample(), "Wald", kSignIn, 1'700'000'123));
    EXPECT_EQ(u.mode, 0600);
  }
}

TEST_F(SendTurnTest, NothingToSend) {
  EXPECT_EQ(send(true), SendResult::NoTurnFile);
  EXPECT_FALSE(copyLeft());

  // Eight bytes are shorter than the 20-byte header, so the file is Unreadable and nothing is
  // uploaded.
  writeFile(zug(dir) / "7.ovrtrn", le(0) + le(0));
  EXPECT_EQ(send(true), SendResult::Unreadable);
  EXPECT_TRUE(uploads.empty());
  EXPECT_FALSE(copyLeft());

  ASSERT_TRUE(net::StoreTurn(dir.path(), "Wald", 7, sample()));
  // A key with a slash gives no valid copy name, so the send stops before the counter changes.
  EXPECT_EQ(net::SendTurn(dir.path(), "Wald", 7, {"Anna", "Müller", "a/b"}, clock,
                          [](std::string_view, const std::filesystem::path&) { return true; }, nullptr),
            SendResult::BadName);
  EXPECT_EQ(storedCounter(), 0);
}

TEST_F(SendTurnTest, ADamagedTurnSendsTheReadablePartWithAMatchingCount) {
  const std::string bytes = net::serializeTurnFile(sample(5), 7);
  // Dropping 2 bytes breaks the second record, leaving one readable command.
  writeFile(zug(dir) / "7.ovrtrn", bytes.substr(0, bytes.size() - 2));
  EXPECT_EQ(send(true), SendResult::Sent);
  ASSERT_EQ(uploads.size(), 1u);
  turn::Turn readable;
  readable.commands = {sample().commands[0]};
  EXPECT_EQ(uploads[0].bytes, net::buildSendCopy(readable, "Wald", kSignIn, 1'700'000'123));
  // The counter still rises from 5 to 6 when only the readable part was sent.
  EXPECT_EQ(storedCounter(), 6);
}
