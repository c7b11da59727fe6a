/*
 * Turns stored integers into the exact texts users read. MoneyText groups digits with apostrophes,
 * and HundredthsText puts a point two digits from the right. lawText maps a law number and its
 * setting to a sentence with both formatters. Both number formatters work on magnitude() and add
 * the minus sign themselves. lawText reads laws 21 and 22 from the table for their paired
 * sentences, and lawProposalText reuses it on a copied table so that a proposal shows its own
 * amount.
 */
#include "state/formatting.hpp"

#include "state/names.hpp"

namespace ovrel::state {

namespace {

// The magnitude of n as unsigned, so that the most negative value needs no negation in 64 bits.
uint64_t magnitude(int64_t n) {
  // Unsigned subtraction wraps modulo 2^64. For example n = -5 gives 5, and the most negative
  // int64 gives 2^63.
  return n < 0 ? uint64_t{0} - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
}

// Rates kept in tenths of a percent: shown with two decimals and a percent sign. Multiplying in
// 64 bits keeps every stored 32-bit value exact.
std::string percentOfTenths(int32_t value) { return HundredthsText(int64_t{value} * 10) + "%"; }

std::string plain(int32_t value) { return std::to_string(value); }

}  // namespace

std::string MoneyText(int64_t n) {
  // Built from the right in a buffer: lists format 10^5 amounts, and the result fits the string's
  // own storage (no allocation) up to 15 characters.
  char buffer[32];
  // The digits are written backwards from end. The largest magnitude, 2^63, has 19 digits; with 6
  // apostrophes and a sign that makes 26 characters, which fits in 32.
  char* end = buffer + sizeof buffer;
  char* at = end;
  uint64_t v = magnitude(n);
  int group = 0;
  // do-while emits at least one digit, so 0 gives "0".
  do {
    // An apostrophe goes in only before a fourth, seventh and further digit, so 1234567 becomes
    // "1'234'567" and 999 gets none.
    if (group == 3) {
      *--at = '\'';
      group = 0;
    }
    *--at = static_cast<char>('0' + v % 10);
    v /= 10;
    ++group;
  } while (v != 0);
  if (n < 0) *--at = '-';
  return std::string(at, static_cast<size_t>(end - at));
}

std::string HundredthsText(int64_t n) {
  std::string digits = std::to_string(magnitude(n));
  // Padding to three digits keeps at least one digit before the point: 5 becomes "005", then
  // "0.05".
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  digits.insert(digits.size() - 2, 1, '.');
  return n < 0 ? "-" + digits : digits;
}

std::string lawText(const LawTable& laws, int law, int32_t value, int32_t extra) {
  // Any value other than `when` gives the second text, so law 1 with value 2 reads "verboten".
  const auto choose = [value](int32_t when, const char* yes, const char* no) {
    return std::string(value == when ? yes : no);
  };
  switch (law) {
    case 1:
      return choose(1, "Konzerne sind erlaubt", "Konzerne sind verboten");
    case 2:
      return choose(1, "Firmen dürfen eigene Aktien kaufen", "Firmen dürfen eigene Aktien nicht kaufen");
    case 3:
      return choose(1, "Aktienspekulation auf eigene Aktien ist verboten",
                    "Aktienspekulation auf eigene Aktien ist erlaubt");
    case 4:
      switch (value) {
        case 0: return "Bilanzen sind nur für den CEO";
        case 1: return "Bilanzen sind für alle Aktionäre";
        case 2: return "Bilanzen sind öffentlich zugänglich";
        default: return "";
      }
    case 5:
      return "Die Strafe für Vertragsbruch (Konventionalstrafe) ist " + percentOfTenths(value) +
             " des Streitwertes";
    case 6:
      return choose(1, "Konventionalstrafen sind öffentlich",
                    "Konventionalstrafen sind nicht öffentlich zugänglich");
    case 7:
      return "Die Konkursstrafe (für betrügerischen Konkurs) ist " + MoneyText(value);
    case 8:
      return "Der Zinssatz für Schulden beträgt " + percentOfTenths(value) + " pro Runde";
    case 9:
      return choose(1, "Bei Firmenschulden ist ein Rückgriff auf das Vermögen des Besitzers möglich",
                    "Es ist kein Rückgriff auf das Vermögen des Besitzers bei Firmenschulden möglich");
    case 10:
    case 11:
      // Laws 10 and 11 share one sentence, absolute majority only for 0.
      return choose(0, "Es braucht die absolute Mehrheit der Stimmen",
                    "Es braucht die relative Mehrheit der Stimmen");
    case 12:
      if (value == 0) return "Es gibt keine Obergrenze für den CEO-Lohn";
      return "Die Obergrenze für den CEO Lohn liegt bei " + MoneyText(value);
    case 13:
      return choose(1, "Die Aktionäre stimmen über den Lohn ab", "Der aktuelle CEO bestimmt den Lohn");
    case 14:
      return choose(0, "keine Auskunft über Beteiligungen", "Auskunft über Beteiligungen möglich");
    case 15:
      return "Die Steuer für Spekulationen beträgt " + plain(value) + "/100'000 des Betrages";
    case 16:
      if (value == 0) return "keine Patente möglich";
      return "Patente haben eine Schutzfrist von " + plain(value) + " Runden";
    case 17:
      return "Das Mindestkapital für neue Firmen ist " + MoneyText(value);
    case 18:
      return "Die Mindestkapital für neue Banken ist " + MoneyText(value);
    case 19:
      return "Der Leitzins der Zentralbank ist " + percentOfTenths(value);
    case 20:
      return "Die Eigenkapitalquote der Banken ist " + percentOfTenths(value);
    case 21: {
      // The kind is this law's value and the amount comes from law 22 in the table, so both
      // settings appear in one sentence.
      const int32_t amount = laws.setting(22);
      switch (value) {
        case -1: return "Arbeitslosengeld wird pauschal bezahlt: " + MoneyText(amount);
        case 1: return "Arbeitslosengeld wird an den Durschschnittslohn gekoppelt: " + percentOfTenths(amount);
        case 2:
          return "Arbeitslosengeld wird an die billigste Ware gekoppelt: Warenwert + " + percentOfTenths(amount);
        default: return "";
      }
    }
    case 22:
      // Law 22 has no kind of its own, so it uses law 21's current setting to choose the wording.
      switch (laws.setting(21)) {
        case -1: return "Arbeitslosengeld beträgt " + MoneyText(value);
        case 1: return "Arbeitslosengeld beträgt " + percentOfTenths(value) + " des Durschschnittslohns";
        case 2: return "Arbeitslosengeld entspricht " + percentOfTenths(value) + " der billgesten Ware";
        default: return "";
      }
    case 23:
      return "Die Kündigungsfrist ist " + plain(value) + " Runde(n)";
    case 24:
      return "Der Mindestlohn ist " + MoneyText(value);
    case 25:
      return "Die Einkommensteuer ist " + percentOfTenths(value);
    case 26:
      return "Die Vermögensteuer ist " + percentOfTenths(value);
    case 27:
      return "Die Umsatzsteuer ist " + percentOfTenths(value);
    case 28:
      return "Die Vermögensteuer für Gesellschaften ist " + percentOfTenths(value);
    case 29:
      return "Die Quoten für die Abholzung pro Waldeinheit ist " + HundredthsText(value);
    case 30:
      if (value == 0) return "Es gibt keine Altersgrenze für fällbare Bäume";
      return "Die Altersgrenze für fällbare Bäume liegt bei " + plain(value) + " Jahren";
    case 31:
      return "Die Abholzgebuehr pro pro 10 Bäume ist " + MoneyText(value);
    case 32:
      return "Der maximale Anteil des privaten Waldbesitzes beträgt: " + percentOfTenths(value);
    case 33:
      if (value == 0) return "Waldfrevel wird nicht geahndet";
      return "Jeder Waldfrevel wird mit " + plain(value) + " bestraft";
    case 34:
      // Only -1 gives the general sentence and only 1 gives protection; every other value reads as
      // not protected for forest extra.
      if (value == -1) return "(Waldeinheiten können zu Naturschutzgebiet erklärt werden)";
      if (value == 1) return "Waldeinheit " + plain(extra) + " steht unter Naturschutz";
      return "Waldeinheit " + plain(extra) + " steht nicht unter Naturschutz";
    case 35: {
      // Value 0 names no law; any other value names the law whose voting rule is set.
      if (value == 0) return "(Wichtigkeit von Gesetzen können verändert werden)";
      static constexpr const char* kEndings[] = {
          " ist die einfache Mehrheit aller abgegebenen Stimmen nötig",
          " sind 2/3 aller abgegebenen Stimmen nötig",
          " ist die einfache Mehrheit aller möglichen Stimmen nötig",
          " sind 2/3 aller möglichen Stimmen nötig",
      };
      std::string text = "Für die Abstimmung über Gesetz: ";
      text += lawTitle(value);
      // The ending comes from extra; a value outside 0..3 leaves the sentence without an ending.
      if (extra >= 0 && extra < 4) text += kEndings[extra];
      return text;
    }
    case 36:
      if (value == 0) return "Gesetztesinitiativen sind kostenlos";
      return "Jede Gesetztesinitiative kostet " + plain(value);
    default:
      return "";
  }
}

std::string lawProposalText(const LawTable& laws, int law, int32_t value, int32_t extra) {
  if (law != 21) return lawText(laws, law, value, extra);
  // A copy of the table is changed, so the table in force is untouched. With law 22 at 450, a
  // proposal for law 21 with value -1 and extra 600 reads "pauschal bezahlt: 600".
  LawTable proposed = laws;
  proposed.setting(22) = extra;
  return lawText(proposed, 21, value, extra);
}

}  // namespace ovrel::state
