/*
 * Implements the bounds-checked accessors over the constant text and number tables declared in the
 * header. Most of them pass their index to the shared at() helper, which returns a fallback chosen
 * by the caller instead of indexing outside the array. lawTitle and the two voting-mode functions
 * map their numbers by hand.
 */
#include "state/names.hpp"

namespace ovrel::state {

namespace {

template <typename T, size_t N>
T at(const std::array<T, N>& table, int32_t index, T none) {
  // Rejects negative indexes and those at or past N; for example, index 12 into the 12-entry skill
  // table gives the fallback.
  if (index < 0 || static_cast<size_t>(index) >= N) return none;
  return table[static_cast<size_t>(index)];
}

}  // namespace

std::string_view skillName(int32_t skill) { return at(SkillNames, skill, std::string_view{}); }
std::string_view machineKindName(int32_t kind) { return at(MachineKindNames, kind, std::string_view{}); }
std::string_view goodsName(int32_t goods) { return at(GoodsNames, goods, std::string_view{}); }
std::string_view lawName(int32_t law) { return at(LawNames, law, std::string_view{}); }

std::string_view lawTitle(int32_t law) {
  if (law < 1 || law > kLawCount) return {};
  // Laws 1 to 6 line up with the table, so law 3 reads entry 3, "Insidertrades".
  if (law <= 6) return LawNames[static_cast<size_t>(law)];
  // Laws 7 to 9: the penalty for a fraudulent bankruptcy, the interest on debts, the owner's
  // liability. The table has titles for the first and the last only.
  if (law == 7) return LawNames[8];  // "Konkurs"
  if (law == 8) return kDebtInterestTitle;
  if (law == 9) return LawNames[7];  // "Haftung"
  // From law 10 on, the title sits one entry earlier: law 10 reads entry 9, "Person des CEO", and
  // law 36 reads entry 35.
  return LawNames[static_cast<size_t>(law) - 1];
}
std::string_view votingModeShortText(int32_t mode) {
  switch (mode) {
    case 0: return "50% rel.";
    case 1: return "66% rel.";
    case 3: return "50% abs.";
    case 4: return "66% abs.";
    default: return "";
  }
}

std::string_view votingModeLongText(int32_t mode) {
  switch (mode) {
    case 0: return "50% der abgegebenen Stimmen";
    case 1: return "66% der abgegebenen Stimmen";
    case 3: return "50% der möglichen Stimmen";
    case 4: return "66% der möglichen Stimmen";
    default: return "";
  }
}

std::string_view ageClassName(int32_t ageClass) { return at(AgeClassNames, ageClass, std::string_view{}); }
// The fallback 0 also comes back for a negative or too large class, so a duration or upper age of
// 0 marks an unknown class.
int32_t ageClassDuration(int32_t ageClass) { return at(AgeClassDurations, ageClass, int32_t{0}); }
int32_t ageClassUpperAge(int32_t ageClass) { return at(AgeClassUpperAges, ageClass, int32_t{0}); }
std::string_view itemKindPrefix(int32_t itemKind) { return at(ItemKindPrefixes, itemKind, std::string_view{}); }

}  // namespace ovrel::state
