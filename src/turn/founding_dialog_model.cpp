/*
 * Models the founding dialog for a company or a bank. Three linked values (value per share, number
 * of shares, founder percent) multiply into the capital, and the capital is checked against the
 * minimum read from the law table at construction. Slider moves are clamped and reformatted. Typed
 * or spin values go through readTypedNumber and keep any failure as a stored refusal. okEnabled()
 * and refusal() both gate commit, which adds the founding line and the founder's subscription line
 * from makeFoundingLines and returns the lines that were added.
 */
#include "turn/founding_dialog_model.hpp"

#include <algorithm>

#include "platform/codec.hpp"
#include "state/formatting.hpp"

namespace ovrel::turn {

namespace {

// Law numbers of the minimum capital.
constexpr int kCompanyFoundingLaw = 17;
constexpr int kBankFoundingLaw = 18;

// A failed read keeps the previous value, so capital() and the cost text go on showing the last
// good figures while the refusal waits for "OK".
void setLinkedText(LinkedValue& v, std::string_view text) {
  v.text = std::string(text);
  const TypedNumber read = readTypedNumber(text, {v.name, v.spinMin, v.spinMax});
  if (const auto* value = std::get_if<int64_t>(&read)) {
    v.value = *value;
    v.refusal.reset();
    // A value typed above the slider's end moves the end.
    if (v.value > v.sliderMax) v.sliderMax = v.value;
  } else {
    v.refusal = std::get<DialogMessage>(read);
  }
}

void setLinked(LinkedValue& v, int64_t value, bool fromSpin) {
  // A spin value takes the typed route and is checked against spinMin .. spinMax rather than
  // clamped: 200,000,000 shares is refused, not cut to 100,000,000.
  if (fromSpin) {
    setLinkedText(v, std::to_string(value));
    return;
  }
  // The slider range may already have been raised by an earlier typed value; a slider move also
  // clears any pending refusal of this field.
  v.value = std::clamp(value, v.sliderMin, v.sliderMax);
  v.text = state::MoneyText(v.value);
  v.refusal.reset();
}

}  // namespace

FoundingDialogModel::FoundingDialogModel(const StateIndex& index, int32_t entityKind, state::OwnerRef founder)
    : index_(index), entityKind_(entityKind == 2 ? 2 : 1), founderRef_(founder) {
  minimum_ = index_.state().laws.setting(entityKind_ == 2 ? kBankFoundingLaw : kCompanyFoundingLaw);
}

std::string FoundingDialogModel::title() const {
  return std::string(entityKind_ == 2 ? "Bank" : "Firma") + " gründen";
}

std::string FoundingDialogModel::toolTip() const {
  return "Es werden " + state::MoneyText(minimum_) + " benötigt, um eine neue " +
         (entityKind_ == 2 ? "Bank" : "Firma") + " zu gründen";
}

void FoundingDialogModel::setValuePerShare(int64_t v, bool fromSpin) { setLinked(value_, v, fromSpin); }
void FoundingDialogModel::setShares(int64_t v, bool fromSpin) { setLinked(shares_, v, fromSpin); }
void FoundingDialogModel::setFounderPercent(int64_t v, bool fromSpin) { setLinked(founder_, v, fromSpin); }
void FoundingDialogModel::setValuePerShareText(std::string_view text) { setLinkedText(value_, text); }
void FoundingDialogModel::setSharesText(std::string_view text) { setLinkedText(shares_, text); }
void FoundingDialogModel::setFounderPercentText(std::string_view text) { setLinkedText(founder_, text); }

std::string FoundingDialogModel::storedName() const {
  // The name is round-tripped through Latin-1 so that nameTaken compares the form the files hold.
  return platform::latin1ToUtf8(platform::utf8ToLatin1(name_));
}

std::string FoundingDialogModel::capitalText() const {
  return "Startkapital (min. " + state::MoneyText(minimum_) + "): " + state::MoneyText(capital());
}

std::string FoundingDialogModel::costText() const {
  // What the founder pays for the shares taken at the founding.
  return "Kosten der jungen Aktien: " + state::MoneyText(value_.value * founderShares());
}

// Only the minimum capital and a non-empty name are checked here; typed-value and name problems
// are left to refusal().
bool FoundingDialogModel::okEnabled() const { return capital() >= minimum_ && !name_.empty(); }

bool FoundingDialogModel::nameTaken() const {
  // Exact comparison of the name as it will be stored: names that differ in case are different
  // names.
  const std::string stored = storedName();
  const auto& s = index_.state();
  return std::any_of(s.companies.begin(), s.companies.end(),
                     [&](const auto& c) { return c.name == stored; }) ||
         std::any_of(s.banks.begin(), s.banks.end(), [&](const auto& b) { return b.name == stored; });
}

DialogMessage FoundingDialogModel::testName() const {
  // Unwritable characters are reported before the duplicate check, because such a name could not
  // be stored at all.
  if (const auto character = firstUnwritableCharacter(name_)) return unwritableText("Name", *character);
  if (nameTaken())
    return {"negativer Namenstest", "Es gibt bereits eine Firma mit dem Namen '" + name_ + "'"};
  return {"positiver Namenstest", "Der Namen '" + name_ + "' ist noch nicht vorhanden"};
}

std::optional<DialogMessage> FoundingDialogModel::refusal() const {
  if (const NameProblem problem = checkTypedName(name_); problem != NameProblem::None) {
    return DialogMessage{std::string(kNameProblemTitle), std::string(nameProblemText(problem))};
  }
  if (const auto character = firstUnwritableCharacter(name_)) return unwritableText("Name", *character);
  // The first field with a pending refusal wins, in the order value, shares, founder percent.
  for (const LinkedValue* v : {&value_, &shares_, &founder_}) {
    if (v->refusal) return v->refusal;
  }
  // The capital is one field of the founding line, a signed 32-bit number like every other.
  if (capital() > INT32_MAX) return outOfRange({"Startkapital", minimum_, INT32_MAX});
  if (nameTaken())
    return DialogMessage{"Negativer Namenstest", "Es gibt bereits eine Firma mit dem Namen '" + name_ + "'"};
  return std::nullopt;
}

std::vector<Command> FoundingDialogModel::commit(Turn& turn, platform::DateValue now) {
  // okEnabled() is checked as well because refusal() does not test the minimum capital or an empty
  // name.
  if (!okEnabled() || refusal()) return {};
  const FoundingLines lines = makeFoundingLines(entityKind_, name_, founderRef_.id, founderRef_.kind,
                                                capital(), shares_.value, founderShares());
  // makeFoundingLines can still report a name problem; in that case nothing is added.
  if (lines.problem != NameProblem::None) return {};
  std::vector<Command> added;
  // Each line is added on its own: the subscription is tried even if the founding line was not
  // added, and the result lists only the lines that were.
  for (const std::string* line : {&lines.foundingLine, &lines.initialSharesLine}) {
    if (AddCommand(turn, founderRef_.id, founderRef_.kind, *line, now) == AddResult::Added) {
      added.push_back(turn.commands.back());
    }
  }
  return added;
}

}  // namespace ovrel::turn
