/*
 * Turns one command line into a German description. CommandFields splits the line, codeKey packs
 * fields 1 and 2 into one number, and a switch on that key appends the text piece by piece through
 * a Describer into one string. Describer bundles the StateIndex lookups, the field reader and the
 * output. When a lookup finds no record it appends nothing, so the fixed words stay and the name
 * is left empty. Unknown codes give an empty string. The overload that takes a GameState builds a
 * StateIndex for that single call. TimeWindowText, MachineLabel, trainingCost and trainingRounds
 * give other code the same helpers.
 */
#include "turn/describe.hpp"

#include <charconv>
#include <limits>

#include "platform/saturating.hpp"
#include "state/formatting.hpp"
#include "state/lookups.hpp"
#include "state/names.hpp"
#include "turn/command_fields.hpp"

namespace ovrel::turn {

namespace {

using state::HundredthsText;
using state::MoneyText;

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// Used on quotients of two int64 values computed in 128 bits. Only kMin / -1 (2^63) lies outside
// the range, and it becomes kMax.
int64_t clamp64(__int128 v) {
  if (v > kMax) return kMax;
  if (v < kMin) return kMin;
  return static_cast<int64_t>(v);
}
int64_t times(int64_t a, int64_t b) { return platform::saturatingTimes(a, b); }
// Name tables take int32. An out-of-range field value is held at the bound instead of wrapping:
// 2^32 + 5 becomes INT32_MAX, not 5.
int32_t clamp32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

void appendNumber(std::string& out, int64_t v) {
  // The longest int64, kMin, has nineteen digits and a sign, so 24 bytes are always enough for
  // to_chars.
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  out.append(buffer, end);
}

// The "from" round picks the wording. 0 gives " sofort ". A later "to" gives a range: (3, 5) gives
// " von Runde 3 bis 5 ". A "to" of 0 or any value not above "from" gives one round: (3, 0) gives "
// in Runde 3 ". Each variant starts and ends with a blank, so callers append it between words.
void appendTimeWindow(std::string& out, int64_t from, int64_t to) {
  if (from == 0) {
    out += " sofort ";
  } else if (to > from) {
    out += " von Runde ";
    appendNumber(out, from);
    out += " bis ";
    appendNumber(out, to);
    out += ' ';
  } else {
    out += " in Runde ";
    appendNumber(out, from);
    out += ' ';
  }
}

void appendMachineLabel(std::string& out, int32_t kind, int32_t id) {
  out += state::machineKindName(kind);
  out += " - ";
  appendNumber(out, id);
}

// A rate kept in tenths of a percent, as the descriptions show it.
std::string rateText(int64_t tenths) { return HundredthsText(times(tenths, 10)); }

// The pair (group, code) packed into one number, so that the dispatch is a switch.
constexpr uint64_t codeKey(std::string_view group, std::string_view code) {
  // A group of at most 3 bytes, the separator and a code of at most 4 bytes fit in the 8 bytes of
  // the key. Example: ("Fi", "KA") packs to the bytes F, i, ;, K, A. The ";" keeps ("Wa", "F")
  // apart from ("W", "aF"). A text that is too long or holds a NUL gives 0. No case label is 0,
  // because even two empty texts pack to the ";" byte, so such lines reach the default case.
  if (group.size() > 3 || code.size() > 4) return 0;
  uint64_t key = 0;
  for (const char c : group) {
    if (c == '\0') return 0;
    key = key << 8 | static_cast<unsigned char>(c);
  }
  key = key << 8 | static_cast<unsigned char>(';');
  for (const char c : code) {
    if (c == '\0') return 0;
    key = key << 8 | static_cast<unsigned char>(c);
  }
  return key;
}

// The records behind a line, appended to one output string.
class Describer {
 public:
  // Holds references only. It lives inside one describeInto call, alongside the CommandFields it
  // reads.
  Describer(const StateIndex& index, const CommandFields& f, std::string& out) : ix_(index), f_(f), out_(out) {}

  void add(std::string_view text) { out_ += text; }
  void field(size_t n) { out_ += f_[n]; }
  void money(int64_t v) { out_ += MoneyText(v); }
  // Reads with number(), so an apostrophe ends the digits: "10'000" shows as 10. The "Fi;KA" and
  // "Fi;GS" cases call f.amount instead.
  void moneyField(size_t n) { money(f_.number(n)); }
  void number(int64_t v) { appendNumber(out_, v); }
  void participant(int64_t id, int64_t kind) { ix_.appendParticipantName(out_, id, kind); }
  void participantFields(size_t idField, size_t kindField) { participant(f_.number(idField), f_.number(kindField)); }
  void goods(int64_t number) { out_ += state::goodsName(clamp32(number)); }
  // The window's "to" round is read from the field right after fromField.
  void timeWindow(size_t fromField) { appendTimeWindow(out_, f_.number(fromField), f_.number(fromField + 1)); }

  template <typename Record>
  void nameOf(const Record* r) {
    if (r != nullptr) out_ += r->name;
  }
  void machineLabel(const MachineBrief* m) {
    if (m != nullptr) appendMachineLabel(out_, m->kind, m->machineId);
  }
  void ownerOf(const MachineBrief* m) {
    if (m != nullptr) participant(m->ownerId, m->ownerKind);
  }
  template <typename Record>
  void ownerOf(const Record* r) {
    if (r != nullptr) participant(r->ownerId(), r->ownerKind());
  }
  // The record offered by a market offer, when the offer concerns that kind of item.
  const state::MarketOffer* offerOf(size_t n, state::ItemKind kind) const {
    // An offer whose item kind differs from the expected one counts as missing, so a wrong id
    // appends nothing instead of another item's number.
    const auto* offer = ix_.marketOffer(f_.number(n));
    return offer != nullptr && offer->itemKind() == static_cast<int32_t>(kind) ? offer : nullptr;
  }
  void offeredItemId(size_t n, state::ItemKind kind) {
    if (const auto* offer = offerOf(n, kind)) number(offer->itemId());
  }
  const MachineBrief* offeredMachine(size_t n) const {
    // Two lookups: first the market offer by field n, then the machine by the offer's item id.
    const auto* offer = offerOf(n, state::ItemKind::Machine);
    return offer != nullptr ? ix_.machineBrief(offer->itemId()) : nullptr;
  }
  const state::Worker* workerAt(size_t n) const { return ix_.worker(f_.number(n)); }
  // The stock of company (kind 1) or bank (kind 2) id.
  const state::Stock* stockOf(int64_t id, int64_t kind) const {
    if (kind == 1) {
      const auto* c = ix_.company(id);
      return c != nullptr ? ix_.stock(c->stockId()) : nullptr;
    }
    if (kind == 2) {
      const auto* b = ix_.bank(id);
      return b != nullptr ? ix_.stock(b->stockId()) : nullptr;
    }
    return nullptr;
  }

  const StateIndex& ix_;
  const CommandFields& f_;
  std::string& out_;
};

void describeInto(const StateIndex& ix, std::string_view line, std::string& out) {
  const CommandFields f(line);
  Describer d(ix, f, out);
  // Set for every code ending in 'K'. Only the Ha cases read it to choose between buy and sell
  // wording; "Au;FK" also ends in 'K' and ignores it.
  const bool buy = f[2].size() > 0 && f[2].back() == 'K';
  switch (codeKey(f[1], f[2])) {
    case codeKey("Wa", "F"):
      d.participantFields(3, 4);
      // The raw field text is compared, so only the exact text "0" means afforestation. Any other
      // text, " 0" included, is described as care.
      d.add(f[6] == "0" ? ": Aufforstung in Wald " : ": Pflege in Wald ");
      d.field(5);
      return;

    case codeKey("Pr", "A"): {
      // A release is recognised only by the exact text "-1" in field 4. In that case no machine is
      // looked up.
      const bool release = f[4] == "-1";
      const auto* m = release ? nullptr : ix.machineBrief(f.number(4));
      d.add("Arbeiter ");
      d.add(ix.workerName(f.number(3)));
      if (release) {
        d.add(" freistellen.");
      } else {
        d.add(" der Maschine '");
        d.machineLabel(m);
        d.add("' zuweisen.");
      }
      return;
    }
    case codeKey("Pr", "ME"): {
      const auto* m = ix.machineBrief(f.number(3));
      d.ownerOf(m);
      d.add("': Maschine '");
      d.machineLabel(m);
      d.add("' einstellen: Input: ");
      d.goods(f.number(4));
      d.add("  /  Output: ");
      d.goods(f.number(5));
      return;
    }
    case codeKey("Pr", "MD"):
    case codeKey("Pr", "Mr"): {
      const auto* m = ix.machineBrief(f.number(3));
      d.ownerOf(m);
      d.add("': Maschine '");
      d.machineLabel(m);
      // ME, MD and Mr all read the machine id from field 3. MD and Mr share a case, and the code
      // text decides the ending.
      if (f[2] == "MD") {
        d.add("' justieren");
      } else {
        d.add("' reparieren. Kosten: ");
        d.field(4);
      }
      return;
    }
    case codeKey("Pr", "Pr"):
    case codeKey("Pr", "MV"): {
      // For Pr and MV the machine id is in field 4, not field 3.
      const auto* m = ix.machineBrief(f.number(4));
      d.ownerOf(m);
      d.add("': Maschine '");
      d.machineLabel(m);
      d.add(f[2] == "Pr" ? "' produziert" : "' verschrotten");
      return;
    }
    case codeKey("Pr", "CV"):
      // The template ownerOf reads ownerId() and ownerKind() from the computer record.
      d.ownerOf(ix.computer(f.number(4)));
      d.add("': Computer '");
      d.field(4);
      d.add("' verschrotten");
      return;

    case codeKey("Au", "LB"):
    case codeKey("Au", "LA"):
      d.field(5);
      d.add(f[2] == "LB" ? " Lager für Firma '" : " Lager der Firma '");
      d.add(ix.companyName(f.number(4)));
      d.add(f[2] == "LB" ? "' bauen" : "' abreissen");
      return;
    case codeKey("Au", "W"):
      d.goods(f.number(4));
      d.add(" mit ");
      d.moneyField(5);
      d.add(" bewerben");
      return;
    case codeKey("Au", "FK"): {
      const int64_t kind = f.number(4);
      // Kind 1 looks up a company and kind 2 a bank. Any other kind leaves the name empty in both
      // places it is used.
      const std::string_view name =
          kind == 1 ? ix.companyName(f.number(3)) : kind == 2 ? ix.bankName(f.number(3)) : std::string_view();
      d.add(name);
      d.add(": Über die ");
      d.add(name);
      d.add(" wird das Konkursverfahren über ");
      d.field(5);
      d.add(" Runden eröffnet");
      return;
    }
    case codeKey("Au", "CEO"): {
      d.add(ix.playerName(f.number(3)));
      // Both field 6 and field 7 must be -1 or less for "niemanden"; if either of them is -1 or
      // less, that wording is used.
      if (f.number(6) > -1 && f.number(7) > -1) {
        d.add(": Für ");
        d.participantFields(6, 7);
      } else {
        d.add(": Für niemanden");
      }
      d.add(" als CEO für ");
      d.participantFields(4, 5);
      d.add(" votieren");
      return;
    }
    case codeKey("Au", "CL"):
      d.add("Den Lohn für den CEO von ");
      d.participantFields(3, 4);
      d.add(" auf ");
      d.moneyField(5);
      d.add(" festsetzen.");
      return;
    case codeKey("Au", "CLW"): {
      // The line names only the company; the proposal is made by whoever acts for it.
      const int64_t id = f.number(3);
      const int64_t kind = f.number(4);
      // The controller of the company (kind 1) or of the bank (kind 2) is named. Any other kind,
      // or a missing record, leaves the text starting with the verb.
      if (kind == 1) {
        if (const auto* c = ix.company(id)) d.participant(c->controllerId(), c->controllerKind());
      } else if (kind == 2) {
        if (const auto* b = ix.bank(id)) d.participant(b->controllerId(), b->controllerKind());
      }
      d.add(" schlägt einen neuen Lohn für den CEO von ");
      d.participant(id, kind);
      d.add(" abstimmen. Vorschlag ist ");
      d.moneyField(5);
      d.add(".");
      return;
    }
    case codeKey("Au", "FG"):
    case codeKey("Au", "BG"): {
      d.participantFields(4, 5);
      d.add(f[2] == "FG" ? ": Neue Firma '" : ": Neue Bank '");
      d.field(3);
      d.add("' mit ");
      d.moneyField(6);
      d.add(" Startkapital bei ");
      d.moneyField(7);
      d.add(" Anteilen (");
      // No shares: there is no value per share to show.
      if (const int64_t shares = f.number(7); shares != 0) {
        // Example: capital 100000 over 400 shares shows 250 per share. The division is done in 128
        // bits, so only kMin / -1 needs clamping.
        d.money(clamp64(static_cast<__int128>(f.number(6)) / shares));
      }
      d.add(" pro Anteil) gründen");
      return;
    }

    case codeKey("Ha", "AK"):
    case codeKey("Ha", "AV"):
      d.field(6);
      d.add(" ");
      d.nameOf(ix.stock(f.number(5)));
      d.add("-Aktien zu ");
      d.moneyField(7);
      d.timeWindow(8);
      d.add(buy ? " kaufen" : " verkaufen");
      return;
    case codeKey("Ha", "WK"):
    case codeKey("Ha", "WV"):
      d.participant(f.number(3), 1);
      d.add(": ");
      d.moneyField(6);
      d.add(" ");
      // Only the low eleven bits of field 5 go to bitIndex. Its result, held to int32, picks the
      // goods name.
      d.goods(state::bitIndex(static_cast<int32_t>(f.number(5) & 0x7FF)));
      // A quality of -1 means any quality. Every other value is shown as the raw text of field 10.
      if (f.number(10) == -1) {
        d.add(" egal welcher Qualität");
      } else {
        d.add(" der Qualität ");
        d.field(10);
      }
      d.add(" zu ");
      d.moneyField(7);
      d.timeWindow(8);
      d.add(buy ? " kaufen" : " verkaufen");
      return;
    case codeKey("Ha", "FK"):
    case codeKey("Ha", "FV"):
      d.participantFields(3, 4);
      d.add(": ");
      d.moneyField(6);
      d.add(" ");
      d.nameOf(ix.fund(f.number(5)));
      d.add("-Fond zu ");
      d.moneyField(7);
      d.timeWindow(8);
      d.add(buy ? " kaufen" : " verkaufen");
      return;
    case codeKey("Ha", "MV"): {
      const auto* m = ix.machineBrief(f.number(5));
      d.participant(f.number(3), 1);
      d.add(": Maschine '");
      d.machineLabel(m);
      d.add("' für ");
      d.moneyField(6);
      d.add(" ");
      d.timeWindow(7);
      d.add(" zum Verkauf anbieten");
      return;
    }
    case codeKey("Ha", "MK"): {
      // For MK, field 5 is a market offer id resolved to its machine. For MV it is the machine id
      // itself.
      const auto* m = d.offeredMachine(5);
      d.participant(f.number(3), 1);
      d.add(": Für Maschine '");
      d.machineLabel(m);
      d.add("' ");
      d.moneyField(6);
      d.add(" ");
      d.timeWindow(7);
      d.add(" bieten");
      return;
    }
    case codeKey("Ha", "MZ"): {
      const auto* m = d.offeredMachine(5);
      d.participant(f.number(3), 1);
      d.add(": Das Verkaufsangebot für Maschine '");
      d.machineLabel(m);
      d.add("' zurückziehen");
      return;
    }
    case codeKey("Ha", "CV"):
    case codeKey("Ha", "WlV"):
    case codeKey("Ha", "HV"):
    case codeKey("Ha", "CK"):
    case codeKey("Ha", "WlK"):
    case codeKey("Ha", "HK"): {
      // Six codes share one case. The code text picks the item word, and buy picks the preposition
      // and the ending.
      const std::string_view code = f[2];
      d.participant(f.number(3), 1);
      d.add(buy ? ": Für " : ": ");
      if (code == "CV" || code == "CK") {
        d.add("Computer ");
      } else if (code == "WlV" || code == "WlK") {
        d.add("Wald ");
      } else {
        d.add(buy ? "Abholzungsrechte " : "Die Abholzungsrechte ");
      }
      // Only CK resolves field 5 through the market offer to a computer id. The sell codes and the
      // other buys show field 5 as written.
      if (code == "CK") {
        d.offeredItemId(5, state::ItemKind::Computer);
      } else {
        d.field(5);
      }
      d.add(" zu ");
      d.moneyField(6);
      d.timeWindow(7);
      d.add(buy ? " bieten" : " zum Verkauf anbieten");
      return;
    }
    case codeKey("Ha", "CZ"):
      d.participant(f.number(3), 1);
      d.add(": Das Verkaufsangebot für Computer ");
      d.offeredItemId(5, state::ItemKind::Computer);
      d.add(" zurückziehen");
      return;
    case codeKey("Ha", "WlZ"):
      d.participant(f.number(3), 1);
      d.add(": Das Verkaufsangebot für Wald ");
      d.field(5);
      d.add(" zurückziehen");
      return;
    case codeKey("Ha", "HZ"):
      d.participant(f.number(3), 1);
      d.add(": Das Verkaufsangebot für die Abholzungsrechte ");
      d.offeredItemId(5, state::ItemKind::LoggingRights);
      d.add(" zurückziehen");
      return;

    case codeKey("Ar", "U"):
    case codeKey("Ar", "K"): {
      // The worker's employer: the company its employer reference names.
      const auto* w = d.workerAt(3);
      d.add("Firma '");
      // No worker record leaves the company name empty inside the quotes.
      if (w != nullptr) d.add(ix.companyName(w->employerRef()));
      d.add("': Arbeiter '");
      d.add(ix.workerName(f.number(3)));
      if (f[2] == "U") {
        d.add("' für ");
        d.add(state::skillName(clamp32(f.number(4))));
        d.add(" ausbilden. Kosten: ");
        // Cost and duration come from the skill's entry in the kind table; see skillBit below.
        d.money(trainingCost(f.number(4)));
        d.add(". Dauer: ");
        d.number(trainingRounds(f.number(4)));
        d.add(".");
      } else {
        d.add("' nach Ablauf von ");
        d.field(4);
        d.add(" Runden kündigen.");
      }
      return;
    }
    case codeKey("Ar", "AE"): {
      d.add("Firma '");
      d.add(ix.companyName(f.number(4)));
      d.add("': Arbeiter '");
      d.add(ix.workerName(f.number(3)));
      d.add("' zu einem Lohn von ");
      d.moneyField(5);
      d.add(" einstellen");
      return;
    }
    case codeKey("Ar", "LV"): {
      d.add("Firma '");
      d.add(ix.companyName(f.number(3)));
      d.add("': Den Lohn von Arbeiter '");
      d.add(ix.workerName(f.number(4)));
      d.add("' neu auf ");
      d.moneyField(5);
      d.add(" festsetzen.");
      return;
    }

    case codeKey("Fo", "I"): {
      static constexpr std::string_view kAreas[] = {"Grundtechnologie", "Effizienz", "Rationalisierung",
                                                    "Automatisierung"};
      d.participant(f.number(3), 1);
      d.add(": investiert ");
      d.field(6);
      d.add(" in ");
      d.add(state::machineKindName(clamp32(f.number(4))));
      d.add(" / ");
      // Areas outside 0 to 3 append nothing after the " / ".
      if (const int64_t area = f.number(5); area >= 0 && area < 4) d.add(kAreas[area]);
      return;
    }

    case codeKey("Fi", "KA"): {
      // Field 5 is the offer id. The bank, the rate and the term come from the offer, and each is
      // left out if the offer is not found.
      const auto* offer = ix.creditOffer(f.number(5));
      d.participantFields(3, 4);
      d.add(": Bei ");
      if (offer != nullptr) d.add(ix.bankName(offer->bankId()));
      d.add(" den Kredit ");
      d.nameOf(offer);
      d.add(" über ");
      // Read with apostrophes allowed, because the credit dialog writes the money text of its
      // "max. Summe" cell: "10'000" reads as 10000.
      d.money(f.amount(6));
      d.add(" zu ");
      if (offer != nullptr) d.add(rateText(offer->interestRate()));
      d.add("% über eine Laufzeit von ");
      if (offer != nullptr) d.number(offer->termRounds());
      d.add(" Runden aufnehmen");
      return;
    }
    case codeKey("Fi", "KT"): {
      // Field 3 is the loan id. The borrower and the original amount come from the loan record.
      const auto* loan = ix.loan(f.number(3));
      if (loan != nullptr) d.participant(loan->borrowerId(), loan->borrowerKind());
      d.add(": Kredit ");
      d.nameOf(loan);
      d.add(" über ");
      if (loan != nullptr) d.money(loan->amount());
      d.add(": ");
      d.moneyField(4);
      d.add("tilgen");
      return;
    }
    case codeKey("Fi", "KG"):
      // The offering party is always named as kind 2, a bank.
      d.participant(f.number(3), 2);
      d.add(":  bietet einen neuen Kredit ");
      d.field(4);
      d.add(" über Max. ");
      d.moneyField(5);
      d.add(" an. ZinsSatz ");
      d.add(rateText(f.number(6)));
      d.add("% an. Laufzeit ");
      d.field(7);
      return;
    case codeKey("Fi", "GS"): {
      const auto* bank = ix.bank(f.number(5));
      d.participantFields(3, 4);
      d.add(": Bei der Bank ");
      d.add(ix.bankName(f.number(5)));
      d.add(" ");
      // Read with apostrophes allowed, as the saving dialog copies a money cell.
      d.money(f.amount(6));
      d.add(" sparen für ");
      if (bank != nullptr) d.add(rateText(bank->savingsRate()));
      d.add(" % Zinsen");
      return;
    }
    case codeKey("Fi", "GE"): {
      const auto* account = ix.savingsAccount(f.number(5));
      d.participantFields(3, 4);
      d.add(": Vom Sparbuch bei der Bank ");
      if (account != nullptr) d.add(ix.bankName(account->bankId()));
      d.add(" ");
      d.moneyField(6);
      d.add(" abheben ");
      return;
    }
    case codeKey("Fi", "ZF"):
      d.participant(f.number(3), 2);
      d.add(": Legt den Sparzins neu auf ");
      d.add(rateText(f.number(4)));
      d.add("% fest");
      return;
    case codeKey("Fi", "DA"): {
      // The stock is found through the company or bank that fields 3 and 4 name.
      const auto* stock = d.stockOf(f.number(3), f.number(4));
      d.participantFields(3, 4);
      d.add(": ");
      d.moneyField(5);
      d.add(" als Dividende ausschütten. Je ");
      d.nameOf(stock);
      d.add("-Aktie ");
      // Without shares (or without the stock) there is no amount per share to show.
      if (stock != nullptr && stock->totalShares() != 0) {
        // Example: dividend 5000 on 200 shares gives times(5000, 100) / 200 = 2500 hundredths per
        // share.
        d.add(HundredthsText(clamp64(static_cast<__int128>(times(f.number(5), 100)) / stock->totalShares())));
      }
      return;
    }
    case codeKey("Fi", "NA"):
      d.participantFields(3, 4);
      d.add(": ");
      d.moneyField(5);
      d.add(" junge ");
      d.nameOf(d.stockOf(f.number(3), f.number(4)));
      d.add("-Aktien zu ");
      d.moneyField(6);
      d.add(" ausgeben");
      return;
    case codeKey("Fi", "IK"): {
      const auto* stock = ix.stock(f.number(5));
      d.participantFields(3, 4);
      d.add(": ");
      d.moneyField(6);
      d.add(" junge ");
      d.nameOf(stock);
      d.add("-Aktien zu ");
      // New shares are subscribed at the stock's nominal value per share.
      if (stock != nullptr) d.money(stock->nominalValue());
      d.add(" kaufen (");
      // The total is the share count times the nominal value, saturated by times instead of
      // overflowing.
      if (stock != nullptr) d.money(times(f.number(6), stock->nominalValue()));
      d.add(") insgesamt");
      return;
    }
    case codeKey("Fi", "IK2"):
      d.participantFields(3, 4);
      d.add(": ");
      d.moneyField(7);
      d.add(" junge ");
      d.field(5);
      d.add("-Aktien kaufen");
      return;
    case codeKey("Fi", "KKA"):
      d.participantFields(3, 4);
      d.add(": Kontokorrent anbieten: Limite: ");
      d.moneyField(6);
      d.add(", Zinssatz: ");
      d.add(rateText(f.number(7)));
      d.add("%, Überziehung: ");
      d.add(rateText(f.number(8)));
      d.add("%");
      return;
    case codeKey("Fi", "KKE"):
      d.participantFields(3, 4);
      d.add(": Kontokorrent von ");
      d.participantFields(5, 6);
      d.add(" anpassen: Limite: ");
      d.moneyField(7);
      d.add(", Zinssatz: ");
      d.add(rateText(f.number(8)));
      d.add("%, Überziehung: ");
      d.add(rateText(f.number(9)));
      d.add("%");
      return;
    case codeKey("Fi", "KKK"):
      d.participant(f.number(3), 2);
      d.add(": Kontokorrent von ");
      d.participantFields(4, 5);
      d.add("kündigen");
      return;
    case codeKey("Fi", "KKF"):
    case codeKey("Fi", "KKB"):
      d.participantFields(3, 4);
      d.add(": Kontokorrent bei ");
      d.participant(f.number(5), 2);
      d.add(f[2] == "KKF" ? " eröffnen" : " beenden");
      return;
    case codeKey("Fi", "KKL"):
      d.participantFields(3, 4);
      d.add(": Antrag auf Änderung der Limite des Kontokorrent bei ");
      d.participant(f.number(5), 2);
      d.add(" auf: ");
      d.moneyField(6);
      return;

    case codeKey("Po", "G"):
      // Kind 0 is passed for the player who proposes the law.
      d.participant(f.number(3), 0);
      d.add(": Antrag auf neues Gesetz: '");
      d.add(state::lawProposalText(ix.state().laws, clamp32(f.number(4)), clamp32(f.number(5)),
                                    clamp32(f.number(6))));
      d.add("'");
      return;
    case codeKey("Po", "S"): {
      d.participant(f.number(3), 0);
      d.add(": ");
      // Only 0 in field 5 means yes. Any other value, a missing field included, shows "Nein".
      d.add(f.number(5) == 0 ? "Ja" : "Nein");
      d.add(" zur Gesetzesvorlage: '");
      // Field 4 is the initiative id. The law, the setting and the extra value are taken from its
      // values; with no initiative the quotes stay empty.
      if (const auto* initiative = ix.lawInitiative(f.number(4))) {
        d.add(state::lawProposalText(ix.state().laws, initiative->values[kInitiativeLawIndex],
                                     initiative->values[kInitiativeSettingIndex],
                                     initiative->values[kInitiativeExtraIndex]));
      }
      d.add("'");
      return;
    }

    default:  // the codes without a description, and unknown codes
      return;
  }
}

}  // namespace

std::string DescribeCommand(const StateIndex& index, std::string_view line) {
  std::string out;
  // The capacity is reserved up front, so the appends that follow grow the string rarely.
  out.reserve(128);
  describeInto(index, line, out);
  return out;
}

std::string DescribeCommand(const state::GameState& state, std::string_view line) {
  // Builds an index for this one line. A caller describing many lines should keep one StateIndex
  // and use the other overload.
  const StateIndex index(state);
  return DescribeCommand(index, line);
}

std::string TimeWindowText(int64_t fromRound, int64_t toRound) {
  std::string out;
  appendTimeWindow(out, fromRound, toRound);
  return out;
}

std::string MachineLabel(const state::Machine& machine) {
  std::string out;
  appendMachineLabel(out, machine.kind(), machine.id());
  return out;
}

namespace {

// The bit value of the kind table that a skill's figures are read from (0: none).
int32_t skillBit(int64_t skill) {
  // Maps a skill to one bit of the kind table. Skills 3 to 10 take bits 1 to 128 (skill 5 gives
  // 4), 11 gives 256, 1 gives 512 and 2 gives 1024. Every other skill, 0 included, gives 0.
  if (skill >= 3 && skill <= 10) return int32_t{1} << (skill - 3);  // the machinists, Säge .. Werkzeugmaschine
  if (skill == 11) return 256;                                       // Computer
  if (skill == 1) return 512;                                        // Werbung
  if (skill == 2) return 1024;                                       // Vertrieb
  return 0;
}

}  // namespace

int32_t trainingCost(int64_t skill) { return state::baseFigure(skillBit(skill)); }
int32_t trainingRounds(int64_t skill) { return state::crewSize(skillBit(skill)); }

}  // namespace ovrel::turn
