#include "turn/founding_dialog_model.hpp"

#include <algorithm>

#include "state/formatting.hpp"

namespace ovrel::turn {

namespace {

// Law numbers of the minimum capital.
constexpr int kCompanyFoundingLaw = 17;
constexpr int kBankFoundingLaw = 18;

void setLinked(LinkedValue& v, int64_t value, bool fromSpin) {
  if (fromSpin) {
    v.value = std::clamp(value, v.spinMin, v.spinMax);
    // A value typed above the slider's end moves the end.
    if (v.value > v.sliderMax) v.sliderMax = v.value;
  } else {
    v.value = std::clamp(value, v.sliderMin, v.sliderMax);
  }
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
void FoundingDialogModel::setFounderPercent(int64_t v) { setLinked(founder_, v, false); }

std::string FoundingDialogModel::capitalText() const {
  return "Startkapital (min. " + state::MoneyText(minimum_) + "): " + state::MoneyText(capital());
}

std::string FoundingDialogModel::costText() const {
  // What the founder pays for the shares taken at the founding.
  return "Kosten der jungen Aktien: " + state::MoneyText(value_.value * founderShares());
}

bool FoundingDialogModel::okEnabled() const { return capital() >= minimum_ && !name_.empty(); }

bool FoundingDialogModel::nameTaken() const {
  // Exact comparison: names that differ in case are different names.
  const auto& s = index_.state();
  return std::any_of(s.companies.begin(), s.companies.end(),
                     [&](const auto& c) { return c.name == name_; }) ||
         std::any_of(s.banks.begin(), s.banks.end(), [&](const auto& b) { return b.name == name_; });
}

DialogMessage FoundingDialogModel::testName() const {
  if (nameTaken())
    return {"negativer Namenstest", "Es gibt bereits eine Firma mit dem Namen '" + name_ + "'"};
  return {"positiver Namenstest", "Der Namen '" + name_ + "' ist noch nicht vorhanden"};
}

std::optional<DialogMessage> FoundingDialogModel::refusal() const {
  if (const NameProblem problem = checkTypedName(name_); problem != NameProblem::None) {
    return DialogMessage{std::string(kNameProblemTitle), std::string(nameProblemText(problem))};
  }
  if (nameTaken())
    return DialogMessage{"Negativer Namenstest", "Es gibt bereits eine Firma mit dem Namen '" + name_ + "'"};
  return std::nullopt;
}

std::vector<Command> FoundingDialogModel::commit(Turn& turn, platform::DateValue now) {
  if (!okEnabled() || refusal()) return {};
  const FoundingLines lines = makeFoundingLines(entityKind_, name_, founderRef_.id, founderRef_.kind,
                                                capital(), shares_.value, founderShares());
  if (lines.problem != NameProblem::None) return {};
  std::vector<Command> added;
  for (const std::string* line : {&lines.foundingLine, &lines.initialSharesLine}) {
    if (AddCommand(turn, founderRef_.id, founderRef_.kind, *line, now) == AddResult::Added) {
      added.push_back(turn.commands.back());
    }
  }
  return added;
}

}  // namespace ovrel::turn
