/*
 * Keeps the table of known command codes and the rules for adding lines to a turn. keyLength reads
 * a line's first two fields and looks them up with findCode. RemoveSameKeyCommand uses that length
 * to cut the key prefix with leadingFields, then erases the first command sharing it. AddCommand
 * refuses lines with breaks, removes the same-key command, then appends. checkTypedName vets a
 * typed name before makeFoundingLines places it in the two founding lines.
 */
#include "turn/command.hpp"

#include <algorithm>
#include <limits>

namespace ovrel::turn {

const std::vector<CodeInfo>& codeTable() {
  // The function-local static is built once on the first call (initialisation is thread-safe since
  // C++11) and lives until exit. Its string_views point at literals, so they stay valid.
  static const std::vector<CodeInfo> table = {
      {"Wa", "F", 3, true},     {"Wa", "A", 3, false},    {"Pr", "A", 2, true},
      {"Pr", "ME", 2, true},    {"Pr", "MD", 2, true},    {"Pr", "Pr", 3, true},
      {"Pr", "Mr", 3, true},    {"Pr", "MV", 3, false},   {"Pr", "CV", 3, false},
      {"Au", "LB", 0, true},    {"Au", "LA", 0, true},    {"Au", "W", 0, false},
      {"Au", "IK", 4, false},   {"Au", "BS", 0, false},   {"Au", "FK", 0, true},
      {"Au", "CEO", 5, true},   {"Au", "CL", 0, true},    {"Au", "CLW", 0, true},
      {"Au", "FG", 0, true},    {"Au", "BG", 0, true},    {"Ha", "WK", 0, true},
      {"Ha", "WV", 0, true},    {"Ha", "AK", 0, true},    {"Ha", "AV", 0, true},
      {"Ha", "FK", 0, true},    {"Ha", "FV", 0, true},    {"Ha", "MV", 4, true},
      {"Ha", "MK", 5, true},    {"Ha", "MZ", 4, true},    {"Ha", "CV", 4, false},
      {"Ha", "CK", 4, false},   {"Ha", "CZ", 4, false},   {"Ha", "WlV", 4, true},
      {"Ha", "WlK", 4, true},   {"Ha", "WlZ", 4, false},  {"Ha", "HV", 4, true},
      {"Ha", "HK", 4, true},    {"Ha", "HZ", 4, true},    {"Ar", "U", 2, true},
      {"Ar", "K", 2, true},     {"Ar", "AE", 0, true},    {"Ar", "LV", 3, true},
      {"Ar", "AN", 3, false},   {"Ar", "AZ", 3, false},   {"Ar", "AB", 0, false},
      {"Fo", "I", 0, true},     {"Fi", "KA", 0, true},    {"Fi", "KT", 0, true},
      {"Fi", "GS", 0, true},    {"Fi", "GE", 0, true},    {"Fi", "DA", 2, true},
      {"Fi", "NA", 2, true},    {"Fi", "IK", 0, true},    {"Fi", "IK2", 0, true},
      {"Fi", "KKF", 4, true},   {"Fi", "KKK", 4, true},   {"Fi", "KKL", 4, true},
      {"Fi", "KKA", 3, false},  {"Fi", "KKE", 4, false},  {"Fi", "KKB", 4, false},
      {"Fi", "KG", 3, false},   {"Fi", "KZ", 3, false},   {"Fi", "SE", 3, false},
      {"Fi", "SL", 3, false},   {"Fi", "FA", 3, false},   {"Fi", "KK", 2, false},
      {"Fi", "ZF", 2, false},   {"Fi", "FB", 2, false},   {"Fi", "ZK", 0, false},
      {"Fi", "IFK", 0, false},  {"Po", "G", 3, true},     {"Po", "S", 3, true},
  };
  return table;
}

std::optional<CodeInfo> findCode(std::string_view group, std::string_view code) {
  // Linear search in table order; the first row matching both codes is returned as a copy.
  for (const CodeInfo& row : codeTable()) {
    if (row.group == group && row.code == code) return row;
  }
  return std::nullopt;
}

namespace {

// The first `fields` fields of the line (with the separators between them), or nothing when the
// line has fewer fields.
std::optional<std::string_view> leadingFields(std::string_view line, size_t fields) {
  // Example: "Au;CEO;7;3;1;9;0" with fields 6 steps past five separators to "9", then cuts at the
  // next ";", giving "Au;CEO;7;3;1;9". A line with exactly `fields` fields comes back whole.
  size_t pos = 0;
  for (size_t k = 1; k < fields; ++k) {
    const size_t sep = line.find(';', pos);
    if (sep == std::string_view::npos) return std::nullopt;
    pos = sep + 1;
  }
  const size_t end = line.find(';', pos);
  return line.substr(0, end == std::string_view::npos ? line.size() : end);
}

}  // namespace

int keyLength(std::string_view line) {
  const size_t first = line.find(';');
  // A line without ";" has no code field and so no key.
  if (first == std::string_view::npos) return 0;
  const std::string_view group = line.substr(0, first);
  const size_t second = line.find(';', first + 1);
  // With a single ";", the code runs to the end of the line, so "Au;FK" alone still finds its row.
  const std::string_view code =
      line.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
  const auto row = findCode(group, code);
  return row ? row->keyLength : 0;
}

bool RemoveSameKeyCommand(Turn& turn, std::string_view line) {
  const int k = keyLength(line);
  // Unknown codes and codes with key length 0 accumulate, so nothing is removed.
  if (k <= 0) return false;
  // Fields 1 .. k + 1 are equal exactly when a command starts with the same leading fields and
  // its next character ends that field (fields hold no ";").
  const auto key = leadingFields(line, static_cast<size_t>(k) + 1);
  if (!key) return false;
  for (auto it = turn.commands.begin(); it != turn.commands.end(); ++it) {
    const std::string_view text = it->text;
    // The check on the next character stops a match inside a longer field. For example, key
    // "Ha;MV;1;2;3;4" must not match "Ha;MV;1;2;3;45".
    if (text.size() >= key->size() && text.compare(0, key->size(), *key) == 0 &&
        (text.size() == key->size() || text[key->size()] == ';')) {
      // Returning right after erase never touches the invalidated iterator and removes only the
      // first match.
      turn.commands.erase(it);
      return true;
    }
  }
  return false;
}

AddResult AddCommand(Turn& turn, int32_t actorId, int32_t actorKind, std::string_view line,
                     platform::DateValue now) {
  // The view is given length 3 so that it holds the NUL byte. Built from the literal alone, it
  // would stop at that NUL.
  if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
    return AddResult::RefusedLineBreak;
  }
  // Removal comes before the append, so the new line always ends up last, not at the replaced
  // command's place.
  RemoveSameKeyCommand(turn, line);
  // Clamping keeps a date outside the int32 range at the nearest bound instead of letting it wrap.
  const auto created = static_cast<int32_t>(std::clamp<platform::DateValue>(
      now, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  turn.commands.push_back(Command{std::string(line), actorId, actorKind, created});
  return AddResult::Added;
}

NameProblem checkTypedName(std::string_view name) {
  if (name.empty()) return NameProblem::Empty;
  // Checks run in order: empty, then ";", then line breaks. A name holding both ";" and a break
  // reports Separator.
  if (name.find(';') != std::string_view::npos) return NameProblem::Separator;
  if (name.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
    return NameProblem::LineBreak;
  }
  return NameProblem::None;
}

std::string_view nameProblemText(NameProblem problem) {
  switch (problem) {
    case NameProblem::None:
      return "";
    case NameProblem::Empty:
      return "Bitte geben Sie einen Namen ein.";
    case NameProblem::Separator:
      return "Der Name darf kein Semikolon (;) enthalten.";
    case NameProblem::LineBreak:
      return "Der Name darf keinen Zeilenumbruch enthalten.";
  }
  // Reached only for a value outside the enumerators, for example from a cast; it answers "" as
  // for None.
  return "";
}

FoundingLines makeFoundingLines(int32_t entityKind, std::string_view name, int32_t founderId,
                                int32_t founderKind, int64_t capital, int64_t shares,
                                int64_t founderShares) {
  FoundingLines out;
  out.problem = checkTypedName(name);
  if (out.problem != NameProblem::None) return out;
  const std::string founder = std::to_string(founderId) + ";" + std::to_string(founderKind);
  // Example: (1, "Nord", 5, 0, 100000, 1000, 600) gives "Au;FG;Nord;5;0;100000;1000" and
  // "Fi;IK2;5;0;Nord;1;600". Any kind other than 2 writes "Au;FG;".
  out.foundingLine = std::string(entityKind == 2 ? "Au;BG;" : "Au;FG;") + std::string(name) + ";" +
                     founder + ";" + std::to_string(capital) + ";" + std::to_string(shares);
  out.initialSharesLine = "Fi;IK2;" + founder + ";" + std::string(name) + ";" +
                          std::to_string(entityKind) + ";" + std::to_string(founderShares);
  return out;
}

}  // namespace ovrel::turn
