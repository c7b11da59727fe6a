/*
 * Unit tests for the development server's URL handling. servedFile maps a request path under a
 * root to a file and a Lookup verdict, uploadUser takes the user parameter from a query, and
 * storeUpload writes an upload below UserUpload/<user>. The parse functions take apart sign-in,
 * turn and message file names and the sign-in request text. Each test runs a table of cases
 * through the function under test, with a trace naming the case so that a failure shows its input,
 * and tests that touch disk build a fresh tree in a TempDir.
 */
#include "devserver/url_space.hpp"

#include <gtest/gtest.h>

#include "devserver/game_master.hpp"
#include "platform/files.hpp"
#include "support/temp_dir.hpp"

using namespace ovrel;
using namespace ovrel::devserver;
using test::readFile;
using test::TempDir;
using test::writeFile;
namespace fs = std::filesystem;

namespace {

// Only the ServerUpload and Spielstand trees are served: UserUpload and Welt files exist on disk
// but still come back Missing.
TEST(ServedFile, ServesOnlyPublishedFilesInsideTheRoot) {
  TempDir dir;
  const fs::path root = dir / "server";
  writeFile(root / "ServerUpload/Gamelist/GameList.txt", "Wald\r\n");
  writeFile(root / "ServerUpload/Wäld.txt", "umlaut");
  writeFile(root / "Spielstand/Wald/Ovrel.Wald.3.k.pak", "pak");
  writeFile(root / "UserUpload/k/Ovrel.Wald.Zug 3.k.ovrtrn", "turn");
  writeFile(root / "Welt/Wald/Spieler.txt", "keys");
  writeFile(dir / "secret.txt", "secret");
  // Two links lead outside the root and are expected Refused, while the third stays inside and is
  // expected Served, so links are judged by where they resolve.
  fs::create_symlink(dir / "secret.txt", root / "ServerUpload/out");
  fs::create_symlink(dir.path(), root / "ServerUpload/up");
  fs::create_symlink(root / "ServerUpload/Gamelist/GameList.txt", root / "ServerUpload/inside");

  // Missing means a well-formed path with no published file behind it. Refused means the path's
  // form (dot segments, empty segments, backslashes, control characters) or its resolved target
  // leaves the root.
  const struct {
    std::string path;
    Lookup lookup;
    std::string content;
  } cases[] = {
      {"/ServerUpload/Gamelist/GameList.txt", Lookup::Served, "Wald\r\n"},
      {"/Spielstand/Wald/Ovrel.Wald.3.k.pak", Lookup::Served, "pak"},
      {"/ServerUpload/W\xE4ld.txt", Lookup::Served, "umlaut"},  // Latin-1 on the wire
      {"/ServerUpload/inside", Lookup::Served, "Wald\r\n"},
      {"/ServerUpload/Gamelist/Wald.ovrset", Lookup::Missing, ""},
      {"/ServerUpload/Gamelist", Lookup::Missing, ""},
      {"/ServerUpload/Gamelist/", Lookup::Missing, ""},
      {"/UserUpload/k/Ovrel.Wald.Zug 3.k.ovrtrn", Lookup::Missing, ""},
      {"/Welt/Wald/Spieler.txt", Lookup::Missing, ""},
      {"/secret.txt", Lookup::Missing, ""},
      {"/ServerUpload/../secret.txt", Lookup::Refused, ""},
      {"/ServerUpload/Gamelist/../../../secret.txt", Lookup::Refused, ""},
      {"/Spielstand/../Welt/Wald/Spieler.txt", Lookup::Refused, ""},
      {"/ServerUpload/./Gamelist/GameList.txt", Lookup::Refused, ""},
      {"/ServerUpload//Gamelist/GameList.txt", Lookup::Refused, ""},
      {"/ServerUpload/..\\..\\secret.txt", Lookup::Refused, ""},
      {"/ServerUpload/Game\nlist/GameList.txt", Lookup::Refused, ""},
      {"/ServerUpload/out", Lookup::Refused, ""},
      {"/ServerUpload/up/secret.txt", Lookup::Refused, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const ServedFile found = servedFile(root, c.path);
    EXPECT_EQ(found.lookup, c.lookup);
    // Only a served lookup has a file to read, so content is compared for that case alone.
    if (c.lookup == Lookup::Served) {
      EXPECT_EQ(readFile(found.file), c.content);
    }
  }
}

// The value after "user=" comes back without percent or plus decoding, while a Latin-1 byte comes
// back as its UTF-8 form. A lookalike key such as "username", an empty value or no query all give
// an empty string.
TEST(UploadUser, IsTheRawUserParameter) {
  const struct {
    std::string target;
    std::string user;
  } cases[] = {
      {"/UserUpload/Upload.php?user=Signin", "Signin"},
      {"/UserUpload/Upload.php?x=1&user=aB3&y=2", "aB3"},
      {"/UserUpload/Upload.php?user=J%C3%BCrgen+x", "J%C3%BCrgen+x"},  // taken as sent, not decoded
      {"/UserUpload/Upload.php?user=J\xFCrgen", "Jürgen"},              // Latin-1 bytes
      {"/UserUpload/Upload.php?user=", ""},
      {"/UserUpload/Upload.php?username=x", ""},
      {"/UserUpload/Upload.php", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(uploadUser(c.target), c.user) << c.target;
}

// User names that are empty, "..", or hold a slash or backslash give kUploadBadUser. File names
// that are empty, "..", climb out or hold a drive colon give kUploadBadFileName.
TEST(StoreUpload, StoresBelowTheUserFolderAndRefusesNamesThatLeaveIt) {
  TempDir dir;
  const fs::path root = dir / "server";
  const struct {
    std::string user;
    std::string file;
    int code;
  } cases[] = {
      {"k3y", "Ovrel.Wald.Zug 3.k3y.ovrtrn", kUploadAccepted},
      {"Signin", "Ovrel.Eichenhöhe.Signin.Signin.x.ovrmsg", kUploadAccepted},
      {"", "a.txt", kUploadBadUser},
      {"..", "a.txt", kUploadBadUser},
      {"a/b", "a.txt", kUploadBadUser},
      {"a\\b", "a.txt", kUploadBadUser},
      {"k3y", "", kUploadBadFileName},
      {"k3y", "..", kUploadBadFileName},
      {"k3y", "../../escape.txt", kUploadBadFileName},
      {"k3y", "C:x", kUploadBadFileName},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user + " / " + c.file);
    const StoredUpload stored = storeUpload(root, c.user, c.file, "bytes\r\n");
    EXPECT_EQ(stored.code, c.code);
    if (c.code == kUploadAccepted) {
      EXPECT_EQ(stored.file, root / "UserUpload" / c.user / c.file);
      EXPECT_EQ(readFile(stored.file), "bytes\r\n");
    }
  }
  // A refused "../../escape.txt" must have created nothing in either the root or its parent.
  EXPECT_FALSE(platform::pathExists(dir / "escape.txt"));
  EXPECT_FALSE(platform::pathExists(root / "escape.txt"));
  // A second upload of the same name replaces the first.
  EXPECT_EQ(storeUpload(root, "k3y", "f", "eins").code, kUploadAccepted);
  // An empty body is still accepted and overwrites the earlier upload, leaving an empty file.
  EXPECT_EQ(storeUpload(root, "k3y", "f", "").code, kUploadAccepted);
  EXPECT_EQ(readFile(root / "UserUpload/k3y/f"), "");
}

// A sign-in name needs the Ovrel prefix, a non-empty game, and an id of exactly 40 lowercase
// characters before ".ovrmsg". Each bad case breaks one of these.
TEST(UploadFileNames, AreTakenApartAsTheClientFormsThem) {
  const std::string id(40, 'a');
  const auto signIn = parseSignInFileName("Ovrel.Neue Lichtung.Signin.Signin." + id + ".ovrmsg");
  ASSERT_TRUE(signIn);
  EXPECT_EQ(signIn->game, "Neue Lichtung");
  EXPECT_EQ(signIn->msgId, id);
  for (const std::string& bad : {"Ovrel..Signin.Signin." + id + ".ovrmsg", "Ovrel.G.Signin.Signin." + id.substr(1) + ".ovrmsg",
                                "Ovrel.G.Signin.Signin." + std::string(40, 'A') + ".ovrmsg", "Other.G.Signin.Signin." + id + ".ovrmsg",
                                "Ovrel.G.Signin.Signin." + id}) {
    EXPECT_FALSE(parseSignInFileName(bad)) << bad;
  }

  // The game may hold dots ("Wald.mark"). The round after "Zug " must be non-negative digits
  // followed by a dot, and the key is everything up to ".ovrtrn", dots included, but may not be
  // empty.
  const auto turn = parseTurnFileName("Ovrel.Wald.mark.Zug 12.Ab3.x.ovrtrn");
  ASSERT_TRUE(turn);
  EXPECT_EQ(turn->game, "Wald.mark");
  EXPECT_EQ(turn->round, 12);
  EXPECT_EQ(turn->key, "Ab3.x");
  for (const char* bad : {"Ovrel.Wald.Zug x.k.ovrtrn", "Ovrel.Wald.Zug 3..ovrtrn", "Ovrel.Wald.Zug 3.k.ovrmsg",
                                "Ovrel..Zug 3.k.ovrtrn", "Ovrel.Wald.Zug -3.k.ovrtrn", "Ovrel.Wald.Zug 3k.ovrtrn"}) {
    EXPECT_FALSE(parseTurnFileName(bad)) << bad;
  }

  // Only the SendMsg marker with a non-empty game yields the game name.
  EXPECT_EQ(parseMessageFileName("Ovrel.Wald.SendMsg.Ab3"), "Wald");
  EXPECT_FALSE(parseMessageFileName("Ovrel..SendMsg.Ab3"));
  EXPECT_FALSE(parseMessageFileName("Ovrel.Wald.Msg.Ab3"));
}

// The text starts with a check line, a SHA-1 hex string, then CRLF and CR-separated fields. The
// game name is trimmed of surrounding spaces, and the first name is converted from Latin-1.
TEST(SignInRequestText, NeedsTheCheckLineAndTheIdentity) {
  const std::string check = sha1Hex("ElaufLyuWsbpZplefajx");
  const std::string fields =
      "Sender: Berg, Anna\rReceiver: Admin\rBetreff: Signin Wald\rName: Wald\rSendDate: 17\rSpielerName: Berg\r"
      "SpielerVorName: J\xFCrgen\rSpielerSpielName:  Anna \rSMsg: a@b.de\rMsgID: 0123\r";
  const auto r = parseSignInRequest(check + "\r\n" + fields);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->game, "Wald");
  EXPECT_EQ(r->surname, "Berg");
  EXPECT_EQ(r->firstName, "Jürgen");
  EXPECT_EQ(r->name, "Anna");
  EXPECT_EQ(r->email, "a@b.de");
  EXPECT_EQ(r->msgId, "0123");

  // A wrong or missing check line fails, and so does a request lacking either MsgID or
  // SpielerSpielName.
  EXPECT_FALSE(parseSignInRequest(std::string(40, '0') + "\r\n" + fields));
  EXPECT_FALSE(parseSignInRequest(fields));
  EXPECT_FALSE(parseSignInRequest(check + "\r\nName: Wald\rSpielerSpielName: Anna\r"));  // no MsgID
  EXPECT_FALSE(parseSignInRequest(check + "\r\nName: Wald\rMsgID: 1\r"));                 // no name in the game
}

}  // namespace
