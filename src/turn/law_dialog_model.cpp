/*
 * Sorts each law number into the kind of control the initiative dialog shows, then builds that
 * control's data from the law table at construction. The data is option texts with the setting
 * each stands for, a numeric range and value, or a list of forests or laws. choice() turns the
 * current selection into a setting and a second value. okEnabled() requires that this choice
 * change what is in force, and commit writes it as one "Po;G" line for the player. The free
 * functions build the yes/no vote prompt for an initiative and its "Po;S" line.
 */
#include "turn/law_dialog_model.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <limits>

#include "state/formatting.hpp"
#include "state/names.hpp"
#include "turn/describe.hpp"

namespace ovrel::turn {

namespace {

constexpr int64_t kMoneyMax = 1'000'000'000;
// The voting modes of the four long texts, in the order law 35's sentence numbers its endings.
constexpr std::array<int32_t, 4> kVotingModes = {0, 1, 3, 4};
// The settings of law 21's three benefit kinds, in the same order as the option texts built in the
// constructor.
constexpr std::array<int32_t, 3> kBenefitKinds = {-1, 1, 2};

// Narrows a dialog value to a 32-bit law field; for example, 3,000,000,000 becomes 2,147,483,647.
int32_t clamp32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A forest counts when it has an area or trees in any age class; all-zero records are left out of
// the list.
bool forestExists(const state::Forest& f) {
  if (f.area() != 0) return true;
  for (size_t c = 0; c < state::kAgeClassCount; ++c) {
    if (f.trees(c) != 0) return true;
  }
  return false;
}

bool among(int law, std::initializer_list<int> laws) {
  return std::find(laws.begin(), laws.end(), law) != laws.end();
}

}  // namespace

LawSide lawSide(int law) {
  // The lists are checked before the switch. A number found in neither the lists nor the cases is
  // Numeric if it lies within 1 .. kLawCount, and None otherwise.
  if (among(law, {1, 2, 3, 6, 9, 11, 13, 14})) return LawSide::TwoSettings;
  switch (law) {
    case 4:
      return LawSide::Options;
    case 21:
      return LawSide::Benefit;
    case 30:
      return LawSide::AgeLimit;
    case 34:
      return LawSide::Forest;
    case 35:
      return LawSide::VotingRule;
    default:
      return law >= 1 && law <= state::kLawCount ? LawSide::Numeric : LawSide::None;
  }
}

// Laws not listed here, including the option laws, get {0, 0}.
LawRange numericLawRange(int law) {
  // Percentages kept in tenths of a percent.
  if (among(law, {5, 8, 19, 20, 25, 26, 27, 28, 32})) return {0, 1000};
  // Money, and the amounts and fines that are money.
  if (among(law, {7, 12, 17, 18, 21, 22, 24, 31, 33, 36})) return {0, kMoneyMax};
  if (law == 10) return {0, 100};               // the share of the stock a CEO candidate holds, in percent
  if (law == 15) return {0, 100'000};           // per 100,000 of the amount
  if (law == 16 || law == 23) return {0, 100};  // rounds
  if (law == 29) return {0, 10'000};            // hundredths
  if (law == 30) return {0, 11};
  return {};
}

LawDialogModel::LawDialogModel(const StateIndex& index, int law, int32_t playerId,
                               std::vector<int> votingRuleLaws)
    : index_(index), law_(law), player_(playerId), side_(lawSide(law)) {
  const state::LawTable& laws = index_.state().laws;
  // Read once before the switch; a law number out of range reads as 0.
  const int32_t setting = settingInForce();
  switch (side_) {
    case LawSide::None:
      break;
    case LawSide::TwoSettings: {
      // The sentence names one setting ("1 / other", or "0 / other" for laws 11 and 14); the other
      // stands for every other value.
      const int32_t named = law == 11 || law == 14 ? 0 : 1;
      optionSettings_ = {named, named == 1 ? 0 : 1};
      for (int32_t s : optionSettings_) options_.push_back(state::lawText(laws, law, s, secondInForce()));
      // The setting not in force is preselected. With 1 in force under law 1, option_ is 1, which
      // is setting 0. Any value other than the named one preselects the named setting.
      option_ = setting == named ? 1 : 0;
      break;
    }
    case LawSide::Options:
      optionSettings_ = {0, 1, 2};
      for (int32_t s : optionSettings_) options_.push_back(state::lawText(laws, law, s, secondInForce()));
      // A setting outside 0 .. 2 leaves no option chosen.
      if (setting >= 0 && setting <= 2) option_ = static_cast<size_t>(setting);
      break;
    case LawSide::Benefit:
      optionSettings_.assign(kBenefitKinds.begin(), kBenefitKinds.end());
      options_ = {"absolute Summe (Betrag)", "% Aufschlag auf Durschschnittslohn",
                  "% Aufschlag auf billigste Ware"};
      // A setting not among -1, 1, 2 leaves no option chosen.
      for (size_t i = 0; i < optionSettings_.size(); ++i) {
        if (optionSettings_[i] == setting) option_ = i;
      }
      break;
    case LawSide::Forest: {
      listColumns_ = {"Wald", "Besitzer"};
      const auto& forests = index_.state().forests;
      for (size_t n = 0; n < forests.size(); ++n) {
        const state::Forest& f = forests[n];
        if (!forestExists(f)) continue;
        const state::OwnerRef owner{f.ownerId(), f.ownerKind()};
        // The row id is the forest's index n, which choice() sends as the second value.
        // protection_ is pushed in step so that it shares the row index.
        listRows_.push_back(
            {{"Wald " + std::to_string(n) + (f.protection() != 0 ? " (Naturschutz)" : " (Normal)"),
              owner == state::kPublicHand ? std::string("Öffentlich")
                                          : index_.participantName(owner.id, owner.kind)},
             static_cast<int64_t>(n),
             ""});
        protection_.push_back(f.protection());
      }
      break;
    }
    case LawSide::VotingRule:
      listColumns_ = {"Gesetz", "Modus"};
      for (int l : votingRuleLaws) {
        // Numbers outside 1 .. kLawCount are skipped, because the row id is later used to index
        // the law table.
        if (l < 1 || l > state::kLawCount) continue;
        // Laws 34 and 35 keep a forest and another law's mode in their second value, no mode.
        const bool hasMode = l != 34 && l != 35;
        listRows_.push_back(
            {{std::string(state::lawTitle(l)),
              hasMode ? std::string(state::votingModeShortText(laws.entries[static_cast<size_t>(l)][1]))
                      : std::string()},
             l,
             ""});
      }
      for (int32_t mode : kVotingModes) options_.emplace_back(state::votingModeLongText(mode));
      break;
    case LawSide::Numeric:
    case LawSide::AgeLimit:
      break;
  }
  // The range is widened to include the value in force, so the initial value is never clamped: a
  // law 16 setting of 150 gives the range 0 .. 150.
  if (side_ == LawSide::Numeric || side_ == LawSide::AgeLimit || side_ == LawSide::Benefit) {
    range_ = numericLawRange(law);
    // The benefit's amount is law 22's setting.
    const int64_t value = side_ == LawSide::Benefit ? laws.setting(22) : setting;
    range_.min = std::min(range_.min, value);
    range_.max = std::max(range_.max, value);
    value_.setField({state::lawTitle(law), range_.min, range_.max});
    value_.setValue(value);
  }
}

int32_t LawDialogModel::settingInForce() const {
  if (law_ < 1 || law_ > state::kLawCount) return 0;
  return index_.state().laws.setting(law_);
}

int32_t LawDialogModel::secondInForce() const {
  if (law_ < 1 || law_ > state::kLawCount) return 0;
  return index_.state().laws.entries[static_cast<size_t>(law_)][1];
}

std::string LawDialogModel::title() const {
  return "Neue Initiative einbringen für " + std::string(state::lawTitle(law_));
}

std::string LawDialogModel::currentText() const {
  return state::lawText(index_.state().laws, law_, settingInForce(), secondInForce());
}

std::string LawDialogModel::newText() const {
  const auto c = choice();
  if (!c) return "";
  return state::lawProposalText(index_.state().laws, law_, c->setting, c->second);
}

void LawDialogModel::setOption(std::optional<size_t> option) {
  // An index past the option list clears the selection instead of keeping the old one.
  option_ = option && *option < options_.size() ? option : std::nullopt;
}

void LawDialogModel::setValue(int64_t value) { value_.setValue(std::clamp(value, range_.min, range_.max)); }

void LawDialogModel::selectListRow(std::optional<size_t> row) {
  listRow_ = row && *row < listRows_.size() ? row : std::nullopt;
  if (side_ != LawSide::VotingRule || !listRow_) return;
  // Selecting a law preselects the position of its current mode in kVotingModes. A mode not among
  // 0, 1, 3, 4 leaves the previous option as it was.
  const int32_t mode = index_.state().laws.entries[static_cast<size_t>(listRows_[*listRow_].id)][1];
  for (size_t i = 0; i < kVotingModes.size(); ++i) {
    if (kVotingModes[i] == mode) option_ = i;
  }
}

std::optional<LawChoice> LawDialogModel::choice() const {
  switch (side_) {
    case LawSide::None:
      return std::nullopt;
    case LawSide::TwoSettings:
    case LawSide::Options:
      if (!option_) return std::nullopt;
      return LawChoice{optionSettings_[*option_], secondInForce()};
    case LawSide::Numeric:
    case LawSide::AgeLimit:
      // The value is narrowed to 32 bits because the command line carries 32-bit fields.
      return LawChoice{clamp32(value()), secondInForce()};
    case LawSide::Benefit:
      if (!option_) return std::nullopt;
      return LawChoice{optionSettings_[*option_], clamp32(value())};
    case LawSide::Forest:
      if (!listRow_) return std::nullopt;
      // Protection is inverted: a protected forest proposes 0 and an unprotected one 1, with the
      // forest number as the second value.
      return LawChoice{protection_[*listRow_] != 0 ? 0 : 1, static_cast<int32_t>(listRows_[*listRow_].id)};
    case LawSide::VotingRule:
      if (!listRow_ || !option_) return std::nullopt;
      // The second value is the position 0 .. 3 in kVotingModes, not the mode itself: choosing
      // mode 3 sends 2.
      return LawChoice{static_cast<int32_t>(listRows_[*listRow_].id), static_cast<int32_t>(*option_)};
  }
  // Reached only for a side value outside the enumerators.
  return std::nullopt;
}

bool LawDialogModel::okEnabled() const {
  const auto c = choice();
  if (!c) return false;
  switch (side_) {
    case LawSide::Forest:
      return true;
    case LawSide::VotingRule: {
      // Unchanged when the chosen law already has the chosen mode.
      const int32_t mode = index_.state().laws.entries[static_cast<size_t>(c->setting)][1];
      return kVotingModes[static_cast<size_t>(c->second)] != mode;
    }
    case LawSide::Benefit:
      // Benefit counts as a change when either the kind or the amount (law 22's setting) differs.
      return c->setting != settingInForce() || c->second != index_.state().laws.setting(22);
    default:
      return c->setting != settingInForce();
  }
}

std::vector<Command> LawDialogModel::commit(Turn& turn, platform::DateValue now) {
  if (!okEnabled() || refusal()) return {};
  // okEnabled() has already required a complete choice, so the optional holds a value.
  const LawChoice c = *choice();
  const std::string line = "Po;G;" + std::to_string(player_) + ";" + std::to_string(law_) + ";" +
                           std::to_string(c.setting) + ";" + std::to_string(c.second);
  // The line is added under the player with owner kind 0.
  if (AddCommand(turn, player_, 0, line, now) != AddResult::Added) return {};
  return {turn.commands.back()};
}

std::optional<DialogMessage> votePrompt(const StateIndex& index, int64_t initiativeId) {
  const state::LawInitiative* initiative = index.lawInitiative(initiativeId);
  // An unknown initiative id gives no prompt, so no vote question is shown.
  if (initiative == nullptr) return std::nullopt;
  // The proposal is read from the initiative's values at the fixed positions declared in
  // describe.hpp: law, setting, second value.
  const std::string proposal = state::lawProposalText(
      index.state().laws, initiative->values[kInitiativeLawIndex],
      initiative->values[kInitiativeSettingIndex], initiative->values[kInitiativeExtraIndex]);
  return DialogMessage{"Stimme abgeben",
                       "Gesetzesinitiative '" + initiative->title + "':\n" + proposal +
                           "\n\nStimmen Sie dieser Gesetzesvorlage zu?\n"
                           "Ja: dafür stimmen, Nein: dagegen stimmen, Abbrechen: keine Stimme abgeben"};
}

std::string voteLine(int32_t playerId, int64_t initiativeId, bool yes) {
  // Yes is sent as 0 and no as 1; for example, player 3 voting no on initiative 12 gives
  // "Po;S;3;12;1;0".
  return "Po;S;" + std::to_string(playerId) + ";" + std::to_string(initiativeId) + ";" + (yes ? "0" : "1") +
         ";0";
}

}  // namespace ovrel::turn
