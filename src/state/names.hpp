#pragma once
// The fixed enumerations of the game with the German texts the user sees. Indexes come from
// server files, so every table has an accessor that gives an empty text (or 0) for an index out
// of range instead of reading past the table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "state/game_state.hpp"

namespace ovrel::state {

// Worker skills by skill number 0..11 (bit i of Worker::trainedSkills is skill i).
inline constexpr std::array<std::string_view, 12> SkillNames = {
    "keine",
    "Werbung",
    "Vertrieb",
    "Maschinist-Säge",
    "Maschinist-Meiler",
    "Maschinist-Destillierer",
    "Maschinist-Schredder",
    "Maschinist-Papiermühle",
    "Maschinist-Papierrecycler",
    "Maschinist-Spanpresse",
    "Maschinist-Werkzeugmaschine",
    "Computer",
};

// Machine kinds by Machine::kind 0..8.
inline constexpr std::array<std::string_view, 9> MachineKindNames = {
    "Säge", "Meiler", "Destillierer", "Schredder", "Papiermühle",
    "Papierrecycler", "Spanpresse", "Werkzeugmaschine", "Computer",
};

// Goods by goods number 0..10 (1 is felling in a forest).
inline constexpr std::array<std::string_view, 11> GoodsNames = {
    "(nichts)", "in Wald fällen", "Bäume",     "Rohholz",   "Bretter", "Brennholz",
    "Holzspaene", "Holzkohle",    "Alkohol",   "Cellulose", "Papier",
};

// Law titles by law number 1..36; entry 0 is unused. The spellings are the game's own.
inline constexpr std::array<std::string_view, kLawCount + 1> LawNames = {
    "",
    "Konzerne",
    "eigene Aktien",
    "Insidertrades",
    "Bilanzen",
    "Vertragsbruch",
    "Konventionalstrafe",
    "Haftung",
    "Konkurs",
    "Person des CEO",
    "CEO Wahl",
    "CEO Lohn begrenzen",
    "CEO Lohn festlegen",
    "Beteiligungen",
    "Tobin-Steuer",
    "Patente",
    "Firma gründen",
    "Bank gründen",
    "Leitzins",
    "Eigenkapital Bank",
    "Art des A'losengeld",
    "Höhe des A'losengeldes",
    "Kündigungsfrist",
    "Mindestlohn",
    "Einkommenssteuer",
    "Vermoegenssteuer",
    "Umsatzssteuer",
    "Vermoegenssteuer Gesellschaften",
    "Abholzungsquote",
    "Altersgrenze für Abholzung",
    "Abholzgsgebuehr",
    "Privatwald",
    "Waldfrevel",
    "Naturschutzgebiete",
    "Wahlmodus",
    "Gesetztesinitiativen",
    "Abigail",
};

// Forest age classes 0..11, youngest first, and how many rounds a tree stays in each.
inline constexpr std::array<std::string_view, kAgeClassCount> AgeClassNames = {
    "Setzlinge",      "Hecken",         "Bäumchen",    "sehr junge Bäume",
    "jüngere Bäume",  "junge Bäume",    "Bäume",       "erhabene Bäume",
    "ältere Bäume",   "alte Bäume",     "sehr alte Bäume", "uralte Bäume",
};
inline constexpr std::array<int32_t, kAgeClassCount> AgeClassDurations = {5,  5,  5,  5,  5,  5,
                                                                         10, 20, 20, 40, 40, 50};
// The upper age of class i: the durations of classes 0..i added up.
inline constexpr std::array<int32_t, kAgeClassCount> AgeClassUpperAges = [] {
  std::array<int32_t, kAgeClassCount> ages{};
  int32_t sum = 0;
  for (size_t i = 0; i < kAgeClassCount; ++i) ages[i] = sum += AgeClassDurations[i];
  return ages;
}();

// The item description prefixes by ItemKind 1..7; entry 0 is unused.
inline constexpr std::array<std::string_view, 8> ItemKindPrefixes = {
    "",          "Aktien ", "Fond ",                 "Maschine '",    "Computer '",
    "Wald ",     "Abholzungsrechte für ", "junge Aktien ",
};

// Safe accessors: "" (or 0) for an index outside the table. lawName(0) is "" as well.
std::string_view skillName(int32_t skill);
std::string_view machineKindName(int32_t kind);
std::string_view goodsName(int32_t goods);
std::string_view lawName(int32_t law);
// The title of law number `law` as the lists and sentences show it. The title table is the game's
// own and runs one entry ahead of the law numbers from law 10 on (title 9 "Person des CEO" belongs
// to law 10, which sets who may become CEO, ... title 35 "Gesetztesinitiativen" to law 36). Laws
// 7 to 9 are the penalty for a fraudulent bankruptcy ("Konkurs", title 8), the interest on debts
// (no title in the table: kDebtInterestTitle) and the owner's liability for company debts
// ("Haftung", title 7). "Abigail" names no law. "" for a number outside 1..36.
std::string_view lawTitle(int32_t law);
inline constexpr std::string_view kDebtInterestTitle = "Schuldzinsen";
// The voting modes of a law (its second value): the short text of the lists, 0 "50% rel.", 1 "66%
// rel.", 3 "50% abs.", 4 "66% abs.", and the long text the law dialog offers for the same modes.
// Every other mode (2 among them) has none and gives "".
std::string_view votingModeShortText(int32_t mode);
std::string_view votingModeLongText(int32_t mode);
std::string_view ageClassName(int32_t ageClass);
int32_t ageClassDuration(int32_t ageClass);
int32_t ageClassUpperAge(int32_t ageClass);
std::string_view itemKindPrefix(int32_t itemKind);
inline std::string_view itemKindPrefix(ItemKind kind) { return itemKindPrefix(static_cast<int32_t>(kind)); }

}  // namespace ovrel::state
