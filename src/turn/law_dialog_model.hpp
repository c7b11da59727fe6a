#pragma once
// The law dialog ("Initiative" on "Politik"): the sentence of the law in force and, under
// "Wollen Sie das Gesetz ändern zu...", the sentence of the setting chosen on the left, whose form
// depends on the law. "OK" proposes the setting ("Po;G"). Also the vote on an initiative
// ("Stimme abgeben"): a yes/no question naming the initiative and its proposal, and its line.
//
// The choice is kept as the setting and the second value of the law, each a full number: packed
// into one 32-bit number (setting in 15 bits, second value above) a setting above 32,767 (the
// minimum capital of a bank) or an amount of unemployment benefit above 32,767 would be cut.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "turn/command_dialog.hpp"
#include "turn/typed_number.hpp"

namespace ovrel::turn {

// The left side of the dialog by law number.
enum class LawSide {
  None,         // no law of that number
  TwoSettings,  // 1, 2, 3, 6, 9, 11, 13, 14: the law's two settings as options
  Options,      // 4: three options
  Numeric,      // 5, 7, 8, 10, 12, 15-20, 22-29, 31-33, 36: slider and spin box
  Benefit,      // 21: the kind of benefit as options, and slider and spin box for the amount
  AgeLimit,     // 30: slider with marks and spin box, 0 .. 11
  Forest,       // 34: the forests; the chosen one's protection is turned round
  VotingRule,   // 35: the laws, and the four voting modes as options
};
LawSide lawSide(int law);

// The range of a law's numeric setting, taken from what its sentence shows: percentages kept in
// tenths 0 .. 1,000 (100 %), money 0 .. 1,000,000,000, the share of stock law 10 asks of a CEO
// candidate 0 .. 100 (%), the speculation tax 0 .. 100,000 (per 100,000), rounds 0 .. 100, the
// logging quota 0 .. 10,000 (hundredths), law 30 0 .. 11; a setting in force outside the range
// widens it. {0, 0} for a law without a numeric setting.
struct LawRange {
  int64_t min = 0;
  int64_t max = 0;
  friend bool operator==(const LawRange&, const LawRange&) = default;
};
LawRange numericLawRange(int law);

// What the dialog proposes: the law's new setting and its second value.
struct LawChoice {
  int32_t setting = 0;
  int32_t second = 0;
  friend bool operator==(const LawChoice&, const LawChoice&) = default;
};

class LawDialogModel : public CommandDialog {
 public:
  // The proposal of player `playerId` for law `law`. `votingRuleLaws` are the laws law 35's list
  // offers (those the law list shows).
  LawDialogModel(const StateIndex& index, int law, int32_t playerId, std::vector<int> votingRuleLaws);

  // "Neue Initiative einbringen für " + the law's title.
  [[nodiscard]] std::string title() const;
  [[nodiscard]] std::string openStatus() const override { return title(); }
  static constexpr std::string_view kQuestion = "Wollen Sie das Gesetz ändern zu...";

  [[nodiscard]] int law() const { return law_; }
  [[nodiscard]] LawSide side() const { return side_; }
  // The sentence of the law in force.
  [[nodiscard]] std::string currentText() const;
  // The sentence of the setting chosen; "" before a choice is complete.
  [[nodiscard]] std::string newText() const;

  // The options of TwoSettings (the two sentences), Options (law 4), Benefit (the three kinds:
  // "absolute Summe (Betrag)", "% Aufschlag auf Durschschnittslohn", "% Aufschlag auf billigste
  // Ware") and VotingRule (the four long mode texts). The option in force is chosen at first,
  // except for TwoSettings, where the other setting is.
  [[nodiscard]] const std::vector<std::string>& options() const { return options_; }
  [[nodiscard]] std::optional<size_t> option() const { return option_; }
  void setOption(std::optional<size_t> option);

  // The numeric value of Numeric, AgeLimit (the setting) and Benefit (the amount), within
  // range(); the value in force at first. Slider and spin box show it alike.
  [[nodiscard]] LawRange range() const { return range_; }
  [[nodiscard]] int64_t value() const { return value_.value(); }
  // The slider: held within range().
  void setValue(int64_t value);
  // The typed value, read within range() under the law's title; a text that does not read is
  // the dialog's refusal, never cut into the range.
  void setValueText(std::string_view text) { value_.setText(text); }
  [[nodiscard]] const std::string& valueText() const { return value_.text(); }
  [[nodiscard]] std::optional<DialogMessage> refusal() const override { return value_.refusal(); }

  // The list of Forest ("Wald", "Besitzer": "Wald " + number + " (Normal)" or " (Naturschutz)" and
  // "Öffentlich" or the owner's name; id = forest number; every forest with an area or trees) and
  // VotingRule ("Gesetz", "Modus": the law's title and the short text of its voting mode; id =
  // law number). Choosing a law of VotingRule chooses its voting mode as the option.
  [[nodiscard]] const std::vector<std::string>& listColumns() const { return listColumns_; }
  [[nodiscard]] const std::vector<DialogRow>& listRows() const { return listRows_; }
  [[nodiscard]] std::optional<size_t> listRow() const { return listRow_; }
  void selectListRow(std::optional<size_t> row);

  // The proposal as chosen: TwoSettings and Options the option's setting, Numeric and AgeLimit the
  // value, each with the law's second value as it is (its voting mode stays); Benefit the kind
  // (-1, 1, 2) with the amount as second value; Forest 1 (protect) or 0 (no longer protect) with
  // the forest number; VotingRule the law number with the mode's position 0 .. 3 among the four
  // (the order of the sentence's endings). Nothing while incomplete.
  [[nodiscard]] std::optional<LawChoice> choice() const;
  // A complete choice that changes the law (a forest or a law of VotingRule chosen counts).
  [[nodiscard]] bool okEnabled() const override;

  // "OK": "Po;G;" player ";" law ";" setting ";" second value for the player, unless OK is
  // disabled or the typed value refused.
  std::vector<Command> commit(Turn& turn, platform::DateValue now) override;

 private:
  [[nodiscard]] int32_t settingInForce() const;
  [[nodiscard]] int32_t secondInForce() const;

  const StateIndex& index_;
  int law_;
  int32_t player_;
  LawSide side_;
  std::vector<std::string> options_;
  std::vector<int32_t> optionSettings_;
  std::optional<size_t> option_;
  LawRange range_;
  TypedValue value_{{"Wert", 0, 0}, 0};
  std::vector<std::string> listColumns_;
  std::vector<DialogRow> listRows_;
  std::vector<int32_t> protection_;  // Forest: the protection of each row's forest
  std::optional<size_t> listRow_;
};

// "Stimme abgeben": the question for initiative `initiativeId`, titled "Stimme abgeben", naming
// the initiative and the sentence of its proposal; nothing for an initiative that does not exist.
std::optional<DialogMessage> votePrompt(const StateIndex& index, int64_t initiativeId);
// "Po;S;" player ";" initiative ";" vote ";0": vote 0 for yes, 1 for no (a vote carries no second
// value).
std::string voteLine(int32_t playerId, int64_t initiativeId, bool yes);

}  // namespace ovrel::turn
