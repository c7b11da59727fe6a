/*
 * Tests the store's sign-in files in a fresh temporary player folder. It covers a pending request
 * written as six CR LF lines to "Spiele/<game>-Signin.nfo" and read back, and files that are short
 * or missing. It also covers the confirmation key in "Spiele/Signin.ovrset" and the per-game
 * record "Spiele/<game>/SignIn.ovrset" with its file mode. The expected bytes show text stored one
 * byte per character (ö as \xF6).
 */
#include "store/sign_in.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_dir.hpp"

using namespace ovrel;
using test::readFile;
using test::TempDir;
using test::writeFile;

TEST(SignIn, PendingRequestHasSixLinesAndReadsBack) {
  TempDir dir;
  std::filesystem::create_directories(dir / "Spiele");
  const std::string id(40, 'a');
  // The empty fourth field, the email, becomes "Anonym", while a non-empty one is kept, as
  // withMail shows further down.
  const auto request = store::makePendingSignIn(id, {"Jörg", "Maier", "Holzbaron", ""},
                                                platform::makeDate(2026, 1, 2, 3, 4));
  EXPECT_EQ(request.email, "Anonym");
  ASSERT_TRUE(store::WritePendingSignIn(dir.path(), "Wald Süd", request));
  // Traced: the 40-character id, "Jörg" with ö as the single byte \xF6, "Maier", "Holzbaron",
  // "Anonym", then makeDate(2026, 1, 2, 3, 4) as 2026.01.02-03.04, each line ended by CR LF.
  EXPECT_EQ(readFile(dir / "Spiele/Wald Süd-Signin.nfo"),
            id + "\r\nJ\xF6rg\r\nMaier\r\nHolzbaron\r\nAnonym\r\n2026.01.02-03.04\r\n");
  store::PendingSignIn back;
  ASSERT_TRUE(store::ReadPendingSignIn(dir.path(), "Wald Süd", back));
  EXPECT_EQ(back, request);
  // After the write, the game shows up among the pending sign-ins under its own name.
  EXPECT_EQ(store::pendingSignInGames(dir.path()), std::vector<std::string>{"Wald Süd"});

  const auto withMail = store::makePendingSignIn(id, {"A", "B", "C", "a@b.de"}, 0);
  EXPECT_EQ(withMail.email, "a@b.de");
  // A game name holding "../" is refused, so WritePendingSignIn returns false.
  EXPECT_FALSE(store::WritePendingSignIn(dir.path(), "../x", withMail));
}

TEST(SignIn, ShortOrMissingFilesReadAsEmptyLines) {
  TempDir dir;
  // Only two lines and no final CR LF; writeFile creates the "Spiele" folder itself.
  writeFile(dir / "Spiele/Kurz-Signin.nfo", "id\r\nVorname");
  store::PendingSignIn r;
  // A stale value in the target shows that missing lines overwrite it with "" rather than leave
  // it.
  r.created = "alt";
  ASSERT_TRUE(store::ReadPendingSignIn(dir.path(), "Kurz", r));
  EXPECT_EQ(r.msgId, "id");
  EXPECT_EQ(r.firstName, "Vorname");
  EXPECT_EQ(r.surname, "");
  EXPECT_EQ(r.created, "");

  store::SignInRecord s{"a", "b", "c"};
  // For a missing file the call fails and also resets the record to empty fields, as checked next.
  EXPECT_FALSE(store::ReadSignInRecord(dir.path(), "Fehlt", s));
  EXPECT_EQ(s, store::SignInRecord{});
  std::string key = "alt";
  EXPECT_FALSE(store::ReadConfirmationKey(dir.path(), key));
  EXPECT_EQ(key, "");
}

TEST(SignIn, ConfirmationKeyAndRecord) {
  TempDir dir;
  // Only the first line counts, and it may end with a bare LF; the rest of the file is ignored.
  writeFile(dir / "Spiele/Signin.ovrset", "KEY-42\nzweite Zeile\r\n");
  std::string key;
  ASSERT_TRUE(store::ReadConfirmationKey(dir.path(), key));
  EXPECT_EQ(key, "KEY-42");
  // The key file alone does not count as a pending sign-in.
  EXPECT_TRUE(store::pendingSignInGames(dir.path()).empty());

  std::filesystem::create_directories(dir / "Spiele/Öde");
  const store::SignInRecord record{"Jörg", "Maier", key};
  ASSERT_TRUE(store::WriteSignInRecord(dir.path(), "Öde", record));
  // The record is three CR LF lines: first name, surname, key.
  EXPECT_EQ(readFile(dir / "Spiele/Öde/SignIn.ovrset"), "J\xF6rg\r\nMaier\r\nKEY-42\r\n");
  store::SignInRecord back;
  ASSERT_TRUE(store::ReadSignInRecord(dir.path(), "Öde", back));
  EXPECT_EQ(back, record);
}

TEST(SignIn, TheRecordWithThePlayerKeyIsTheOwnersAlone) {
  TempDir dir;
  // With umask 0 nothing is masked, so the 0600 checked next comes from the store, not from the
  // process mask.
  test::UmaskGuard mask(0);
  std::filesystem::create_directories(dir / "Spiele/Wald");
  ASSERT_TRUE(store::WriteSignInRecord(dir.path(), "Wald", {"Anna", "M", "KEY-1"}));
  EXPECT_EQ(test::modeOf(dir / "Spiele/Wald/SignIn.ovrset"), 0600);
  // A record an earlier version left readable for everyone is closed when it is written again.
  ASSERT_EQ(::chmod((dir / "Spiele/Wald/SignIn.ovrset").c_str(), 0644), 0);
  // Rewriting a record found at 0644 must bring it back to 0600, so the write sets the mode of an
  // existing file too.
  ASSERT_TRUE(store::WriteSignInRecord(dir.path(), "Wald", {"Anna", "M", "KEY-2"}));
  EXPECT_EQ(test::modeOf(dir / "Spiele/Wald/SignIn.ovrset"), 0600);
}
