/*
 * Tests how AddCommand keeps or replaces earlier lines of a Turn by the key length the code table
 * gives each group and code, how CommandFields splits a line at ';' and reads its numbers, and how
 * typed names are checked before founding lines are built. Each test builds its Turn values or raw
 * lines directly and compares them with expected vectors or with a plain reference walk written in
 * the test itself, so no state passes from one test to another.
 */
#include "turn/command.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "turn/command_fields.hpp"

using namespace ovrel::turn;

namespace {

// Wraps each line in a Command carrying 7 and 1, the same two actor values the key-rule test
// passes to AddCommand, and time 100.
Turn turnOf(const std::vector<std::string>& lines) {
  Turn t;
  for (const auto& l : lines) t.commands.push_back(Command{l, 7, 1, 100});
  return t;
}

// Reduces a turn to its command texts in order, so an expectation shows both which older line was
// dropped and that the new line lands at the end.
std::vector<std::string> linesOf(const Turn& t) {
  std::vector<std::string> out;
  for (const auto& c : t.commands) out.push_back(c.text);
  return out;
}

}  // namespace

// The key is the group field plus keyLength further fields, compared as exact strings, code
// included. For example Ar;LV has keyLength 3, so Ar;LV;3;7 is compared: Ar;LV;3 is too short to
// match, while Ar;LV;3;7 ends exactly at the key and is replaced. A keyLength of 0 drops nothing,
// so those lines pile up.
TEST(AddCommand, KeyRule) {
  struct Case {
    const char* what;
    std::vector<std::string> before;
    std::string line;
    std::vector<std::string> after;
  };
  const std::vector<Case> cases = {
      {"second set-up of the same machine replaces the first", {"Pr;ME;5;2;3", "Ar;K;4;2"}, "Pr;ME;5;3;4",
       {"Ar;K;4;2", "Pr;ME;5;3;4"}},
      {"field 3 is compared whole, not as a prefix", {"Pr;ME;51;2;3"}, "Pr;ME;5;2;3",
       {"Pr;ME;51;2;3", "Pr;ME;5;2;3"}},
      {"a longer line whose key field only starts alike", {"Pr;ME;5;2;3"}, "Pr;ME;51;2;3",
       {"Pr;ME;5;2;3", "Pr;ME;51;2;3"}},
      {"fields are exact strings: a blank makes another key", {"Pr;ME; 5;2;3"}, "Pr;ME;5;2;3",
       {"Pr;ME; 5;2;3", "Pr;ME;5;2;3"}},
      {"goods orders accumulate (k = 0)", {"Ha;WK;3;1;4;10;50;0;0;-1"}, "Ha;WK;3;1;4;10;50;0;0;-1",
       {"Ha;WK;3;1;4;10;50;0;0;-1", "Ha;WK;3;1;4;10;50;0;0;-1"}},
      {"CEO vote for another candidate is added beside", {"Au;CEO;2;5;1;3;0"}, "Au;CEO;2;5;1;4;0",
       {"Au;CEO;2;5;1;3;0", "Au;CEO;2;5;1;4;0"}},
      {"repeated CEO vote for the same candidate id replaces", {"Au;CEO;2;5;1;3;0"}, "Au;CEO;2;5;1;3;2",
       {"Au;CEO;2;5;1;3;2"}},
      {"new wage for the same company and worker replaces", {"Ar;LV;3;7;100", "Ar;LV;3;8;100"},
       "Ar;LV;3;7;250", {"Ar;LV;3;8;100", "Ar;LV;3;7;250"}},
      {"a command with fewer fields than the key never matches", {"Ar;LV;3"}, "Ar;LV;3;7;250",
       {"Ar;LV;3", "Ar;LV;3;7;250"}},
      {"a key ending exactly at the end of a command matches", {"Ar;LV;3;7"}, "Ar;LV;3;7;250",
       {"Ar;LV;3;7;250"}},
      {"only the first match is removed", {"Pr;A;4;1", "Fo;I;3;0;1;900", "Pr;A;4;2"}, "Pr;A;4;-1",
       {"Fo;I;3;0;1;900", "Pr;A;4;2", "Pr;A;4;-1"}},
      {"a new line shorter than its key removes nothing", {"Au;IK;1;2"}, "Au;IK;1;2",
       {"Au;IK;1;2", "Au;IK;1;2"}},
      {"unknown codes accumulate", {"Xy;Q;1"}, "Xy;Q;1", {"Xy;Q;1", "Xy;Q;1"}},
      {"the command code is part of the key", {"Ar;K;4;2"}, "Ar;U;4;3", {"Ar;K;4;2", "Ar;U;4;3"}},
      {"a bid with another price is kept beside (k = 5 takes the price)", {"Ha;MK;3;1;9;500; 0; 0"},
       "Ha;MK;3;1;9;600; 0; 0", {"Ha;MK;3;1;9;500; 0; 0", "Ha;MK;3;1;9;600; 0; 0"}},
      {"the same bid again replaces", {"Ha;MK;3;1;9;500; 0; 0"}, "Ha;MK;3;1;9;500; 3; 4",
       {"Ha;MK;3;1;9;500; 3; 4"}},
      {"current account close: bank, actor id and kind form the key", {"Fi;KKK;2;7;0", "Fi;KKK;2;7;1"},
       "Fi;KKK;2;7;1", {"Fi;KKK;2;7;0", "Fi;KKK;2;7;1"}},
  };
  // ASSERT stops the whole test at the first line that is not Added, before its turn is compared.
  for (const auto& c : cases) {
    Turn t = turnOf(c.before);
    ASSERT_EQ(AddCommand(t, 7, 1, c.line, 5000), AddResult::Added) << c.what;
    EXPECT_EQ(linesOf(t), c.after) << c.what;
  }
}

TEST(AddCommand, AppendsActorAndTimeAndRefusesLineBreaks) {
  Turn t = turnOf({"Fo;I;3;0;1;900"});
  ASSERT_EQ(AddCommand(t, 12, 2, "Fi;DA;12;2;5000", 1'700'000'000), AddResult::Added);
  ASSERT_EQ(t.commands.size(), 2u);
  EXPECT_EQ(t.commands.back(), (Command{"Fi;DA;12;2;5000", 12, 2, 1'700'000'000}));

  // Three refused forms: CR LF inside the line, a trailing LF, and an embedded zero byte, which
  // the explicit length 10 keeps in the string. All of them report RefusedLineBreak.
  for (const std::string& bad : std::vector<std::string>{"Fi;DA;12;2\r\n;5", "Fi;DA;12;2\n", std::string("Fi;DA;1\0;2", 10)}) {
    EXPECT_EQ(AddCommand(t, 12, 2, bad, 1), AddResult::RefusedLineBreak);
  }
  // None of the refused lines was added.
  EXPECT_EQ(t.commands.size(), 2u);
  // A refused line must not remove the older command with its key either.
  EXPECT_EQ(AddCommand(t, 12, 2, "Fi;DA;12;2\n", 1), AddResult::RefusedLineBreak);
  // The earlier Fi;DA line, which shares its leading fields with the refused line, is still the
  // last command.
  EXPECT_EQ(t.commands.back().text, "Fi;DA;12;2;5000");
}

// keyLength counts the fields after the group that form the key. Codes are matched whole and
// case-sensitively, so Fi;KK (2) differs from Fi;KKA (3), and Ha;Wlk gets 0. A lone group or an
// empty line also gives 0.
TEST(CodeTable, KeyLengthsOfTheListedCodes) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"Wa;F;3;1;5;0", 3}, {"Pr;A;4;9", 2},        {"Au;CEO;2;5;1;-1;-1", 5}, {"Au;FG;X;1;0;100;10", 0},
      {"Ha;MK;3;1;9;5", 5}, {"Ha;CK;3;1;9;5", 4},  {"Ar;LV;3;7;1", 3},        {"Fi;KKA;1", 3},
      {"Fi;KKE;1", 4},     {"Fi;KKB;1", 4},        {"Fi;KK;1", 2},            {"Fi;IFK;1", 0},
      {"Po;S;2;4;0;0", 3}, {"Pr", 0},              {"", 0},                   {"Ha;Wlk;1", 0},
  };
  for (const auto& [line, k] : cases) EXPECT_EQ(keyLength(line), k) << line;
  // Every (group, code) pair names one row.
  for (const auto& row : codeTable()) {
    const auto found = findCode(row.group, row.code);
    ASSERT_TRUE(found) << row.group << ";" << row.code;
    // If a pair were listed twice, findCode would answer with a single row, and a second row with
    // another keyLength would fail here.
    EXPECT_EQ(found->keyLength, row.keyLength) << row.group << ";" << row.code << " is listed twice";
  }
}

TEST(CommandFields, SplitsAtEverySeparator) {
  // Fields are numbered from 1. A trailing ';' makes a final empty field, so "Pr;A;" has three
  // fields, and index 0 or any index past the last field reads as empty.
  const CommandFields f("Pr;A;");
  EXPECT_EQ(f.count(), 3u);
  EXPECT_EQ(f[1], "Pr");
  EXPECT_EQ(f[2], "A");
  EXPECT_EQ(f[3], "");
  EXPECT_EQ(f[4], "");  // beyond the line
  EXPECT_EQ(f[0], "");

  // number() skips the leading blank in " 0" and reads it as 0.
  const CommandFields machine("Ha;MV;3;1;17;5000; 0; 0");
  EXPECT_EQ(machine.count(), 8u);
  EXPECT_EQ(machine.number(6), 5000);
  EXPECT_EQ(machine.number(7), 0);
  EXPECT_EQ(machine.number(8), 0);

  // An empty line still has one empty field. Forty separators give 41 fields, and count() reports
  // all of them even where a field lies past kMaxFields, which reads as empty.
  const CommandFields empty("");
  EXPECT_EQ(empty.count(), 1u);
  const std::string many(40, ';');
  const CommandFields longLine(many);
  EXPECT_EQ(longLine.count(), 41u);
  EXPECT_EQ(longLine[CommandFields::kMaxFields + 1], "");
}

// Lines of every length up to four words, with separators at every place a word-at-a-time split
// could miss (word edges, neighbours, bytes just above and below ";", high bytes of UTF-8 names),
// split the same as a plain walk along the line.
TEST(CommandFields, SplitsAsAPlainWalk) {
  constexpr char kBytes[] = ";:<;a\x00;\xC3\xA4\xBB;;\xFF;0;";
  // sizeof minus one drops only the terminator, so the zero byte in the middle stays part of the
  // alphabet.
  const std::string alphabet(kBytes, sizeof kBytes - 1);  // the zero byte included
  // Lines across the sizes that are split in pieces of sixteen bytes, with more fields than are
  // kept, and lines of separators only (a whole piece of them while fields are still kept).
  for (size_t length = 0; length <= 70; ++length) {
    // shift moves the start in the alphabet for each line. The extra value shift ==
    // alphabet.size() builds a line made only of separators.
    for (size_t shift = 0; shift <= alphabet.size(); ++shift) {
      std::string line;
      for (size_t i = 0; i < length; ++i) {
        line += shift == alphabet.size() ? ';' : alphabet[(i * 7 + shift + i / 3) % alphabet.size()];
      }
      // The reference split closes a field at each ';' and at the end of the line, so n separators
      // give n + 1 fields.
      std::vector<std::string_view> expected;
      size_t start = 0;
      for (size_t i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == ';') {
          expected.push_back(std::string_view(line).substr(start, i - start));
          start = i + 1;
        }
      }
      const CommandFields f(line);
      ASSERT_EQ(f.count(), expected.size()) << length << "/" << shift;
      // Only fields up to kMaxFields are compared, since only those are kept, while the count
      // above must still cover all of them.
      for (size_t n = 1; n <= std::min(expected.size(), CommandFields::kMaxFields); ++n) {
        EXPECT_EQ(f[n], expected[n - 1]) << length << "/" << shift << " field " << n;
      }
    }
  }
}

// readNumber stops at the first apostrophe, while readAmount skips a single apostrophe between
// digits, so "10'000" reads as 10 and as 10000. Both skip leading blanks and tabs, take one sign
// directly before the digits, stop at any other byte and hold the result at the int64 limits. A
// doubled or leading apostrophe ends readAmount too, as "1''0" giving 1 shows.
TEST(CommandFields, NumbersAndAmounts) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  struct Case {
    std::string text;
    int64_t number;
    int64_t amount;
  };
  const std::vector<Case> cases = {
      {"0", 0, 0},
      {" 0", 0, 0},
      {"\t 17", 17, 17},
      {"-1", -1, -1},
      {"+5", 5, 5},
      {"12abc", 12, 12},
      {"", 0, 0},
      {"abc", 0, 0},
      {"- 5", 0, 0},
      {"10'000", 10, 10000},
      {"-1'234'567", -1, -1234567},
      {"1''0", 1, 1},
      {"'5", 0, 0},
      {"5'", 5, 5},
      {"9223372036854775807", kMax, kMax},
      {"9223372036854775808", kMax, kMax},
      {"99999999999999999999999", kMax, kMax},
      {"-9223372036854775808", kMin, kMin},
      {"-99999999999999999999999", kMin, kMin},
      // Nineteen digits and more: beyond 2^63, at 2^64 and past it, and read on after an apostrophe.
      {"9999999999999999999", kMax, kMax},
      {"-9999999999999999999", kMin, kMin},
      {"18446744073709551616", kMax, kMax},
      {"-18446744073709551617", kMin, kMin},
      {"1234567890123456789x", 1234567890123456789, 1234567890123456789},
      {"1'000'000'000'000'000'000'000", 1, kMax},
      {"922'337'203'685'477'580'7", 922, kMax},
      {"-922'337'203'685'477'580'8", -922, kMin},
      {"-922'337'203'685'477'580'7", -922, -kMax},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readNumber(c.text), c.number) << c.text;
    EXPECT_EQ(readAmount(c.text), c.amount) << c.text;
  }
}

// A field's number is read at once when the field is one to eight digits; every field, wherever
// it stands in a line, must read as the field does alone.
TEST(CommandFields, NumbersOfFieldsAsReadAlone) {
  // Fields of one to eight digits, which are read at once, are mixed with nine-digit and longer
  // fields, signs, blanks, apostrophes, and '/' and ':', the characters on either side of the
  // digits in ASCII.
  const std::vector<std::string> fields = {
      "0",        "7",         "42",        "00000001", "12345678", "99999999", "123456789", "100000000",
      "1234567",  " 12",       "-5",        "+5",       "12a",      "a12",      "1'000",     "",
      "9:",       "/1",        "1234567:",  "/2345678", "1 2",      "-12345678", "4294967296",
      "2147483648", "18446744073709551616", "00000000000000000001"};
  // The heads place the field at positions 1, 2, 3 and 5. Its position is the number of separators
  // in the head plus one.
  const std::vector<std::string> heads = {"", "A;", "Pr;Pr;", "Ha;WK;123;1;"};
  for (const auto& head : heads) {
    for (const auto& field : fields) {
      // The tails check that what follows the field, whether nothing, one digit or another
      // eight-digit field, does not change how the field is read.
      for (const auto& tail : {std::string(), std::string(";9"), std::string(";12345678;x")}) {
        const std::string line = head + field + tail;
        const CommandFields f(line);
        const size_t n = static_cast<size_t>(std::count(head.begin(), head.end(), ';')) + 1;
        EXPECT_EQ(f.number(n), readNumber(field)) << line;
        // A second call on the same CommandFields must give the same number as the first.
        EXPECT_EQ(f.number(n), readNumber(field)) << line << " (kept)";
      }
    }
  }
}

TEST(TypedNames, RefusedBeforeTheyShiftFields) {
  // checkTypedName reports a ';', an empty name and a line break as separate problems. A name with
  // spaces and '&' passes.
  EXPECT_EQ(checkTypedName("Holz & Co"), NameProblem::None);
  EXPECT_EQ(checkTypedName("Holz;Co"), NameProblem::Separator);
  EXPECT_EQ(checkTypedName(""), NameProblem::Empty);
  EXPECT_EQ(checkTypedName("Holz\r\nCo"), NameProblem::LineBreak);
  EXPECT_FALSE(nameProblemText(NameProblem::Separator).empty());
  EXPECT_TRUE(nameProblemText(NameProblem::None).empty());

  // Kind 1 gives an Au;FG company line and kind 2 an Au;BG bank line. The share line repeats the
  // actor values and the name, followed by the kind and the last argument (20), while 100 is the
  // share count in the founding line.
  const auto company = makeFoundingLines(1, "Säge AG", 4, 0, 100000, 100, 20);
  EXPECT_EQ(company.problem, NameProblem::None);
  EXPECT_EQ(company.foundingLine, "Au;FG;Säge AG;4;0;100000;100");
  EXPECT_EQ(company.initialSharesLine, "Fi;IK2;4;0;Säge AG;1;20");
  const auto bank = makeFoundingLines(2, "Waldbank", 3, 1, 1000000, 1000, 200);
  EXPECT_EQ(bank.foundingLine, "Au;BG;Waldbank;3;1;1000000;1000");
  EXPECT_EQ(bank.initialSharesLine, "Fi;IK2;3;1;Waldbank;2;200");

  // A refused name leaves both lines empty, so nothing with shifted fields can be produced.
  const auto refused = makeFoundingLines(1, "A;B", 4, 0, 100000, 100, 20);
  EXPECT_EQ(refused.problem, NameProblem::Separator);
  EXPECT_TRUE(refused.foundingLine.empty());
  EXPECT_TRUE(refused.initialSharesLine.empty());
}
