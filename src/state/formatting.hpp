#pragma once
// Numbers and law settings as the user reads them. The same texts appear in many windows and in
// the command descriptions, so they must be exact to the character.
#include <cstdint>
#include <string>

#include "state/game_state.hpp"

namespace ovrel::state {

// Money: plain digits for -999..999, otherwise groups of three digits separated by an apostrophe
// and "-" in front of negative numbers (1'234'567, -123'456). No decimals, no currency sign.
// Takes 64 bits so that sums over many records print correctly; every value, the most negative
// included, is formatted without overflow.
std::string MoneyText(int64_t n);

// A value in hundredths with exactly two decimals after ".", no grouping: 12345 gives "123.45",
// 5 gives "0.05", -250 gives "-2.50". A rate kept in tenths is shown as HundredthsText(value * 10).
std::string HundredthsText(int64_t n);

// The sentence for a law setting.
//   law    the law number 1..36; any other number gives "".
//   value  the law's setting.
//   extra  the law's second value: the forest number for law 34, the voting mode (0..3) for
//          law 35. Law 35's value is the number of the law the voting rule concerns (0: none,
//          which gives the general sentence).
//   laws   the table in force: law 21's sentence shows the amount set by law 22, and law 22's
//          sentence depends on the kind chosen by law 21.
// A setting that has no sentence (law 4 outside 0..2, law 21 outside -1/1/2, law 22 while law 21
// is none of those, a voting mode outside 0..3) gives "" for that sentence or ending.
std::string lawText(const LawTable& laws, int law, int32_t value, int32_t extra = 0);

// The sentence of a proposed setting, as a proposal line or an initiative carries it (law, setting,
// second value): lawText, except that a proposal for law 21 carries the amount it proposes as its
// second value, and the sentence shows that amount, not the one in force.
std::string lawProposalText(const LawTable& laws, int law, int32_t value, int32_t extra);

}  // namespace ovrel::state
