#pragma once
// The founding dialog of a company or a bank: a name, the value per share and the number of
// shares (each a slider and a spin box that always show the same value; a spin value above the
// slider's maximum raises it), the founder's share of the new shares in percent, and the minimum
// capital the law asks for. "OK" adds the founding line and the founder's subscription.
#include <cstdint>
#include <optional>
#include <string>

#include "turn/command_dialog.hpp"
#include "turn/typed_number.hpp"

namespace ovrel::turn {

// A slider and a typed value that show one value. The typed text is read by readTypedNumber
// within spinMin .. spinMax; a text that does not read keeps `value` and is refused at "OK".
struct LinkedValue {
  std::string_view name;  // the field's caption, as refusals name it
  int64_t value = 0;
  int64_t sliderMin = 0;
  int64_t sliderMax = 0;
  int64_t spinMin = 0;
  int64_t spinMax = 0;
  std::string text;  // as typed, or the value as MoneyText
  std::optional<DialogMessage> refusal;
};

class FoundingDialogModel : public CommandDialog {
 public:
  // entityKind 1 founds a company, 2 a bank; the founder is the player or a company.
  FoundingDialogModel(const StateIndex& index, int32_t entityKind, state::OwnerRef founder);

  // "Firma gründen" / "Bank gründen".
  [[nodiscard]] std::string title() const;
  [[nodiscard]] std::string openStatus() const override { return title(); }
  // The law's minimum capital ("Firma gründen" law 17, "Bank gründen" law 18).
  [[nodiscard]] int64_t minimumCapital() const { return minimum_; }
  // "Es werden " + MoneyText(minimum) + " benötigt, um eine neue Firma zu gründen" (or Bank).
  [[nodiscard]] std::string toolTip() const;
  // The tool tip of the sliders.
  static constexpr std::string_view kSliderToolTip =
      "Mit der direkten Eingabe kann das Maximum erhöht werden";

  [[nodiscard]] const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  // The name as the game's files will hold it (and as the names of the state read back); the
  // name test compares this.
  [[nodiscard]] std::string storedName() const;

  // "Wert / Anteil": slider 1 .. 1,000, spin box 1 .. 100,000,000.
  [[nodiscard]] const LinkedValue& valuePerShare() const { return value_; }
  // "Anzahl Anteile": slider 100 .. 10,000, spin box 100 .. 100,000,000.
  [[nodiscard]] const LinkedValue& shares() const { return shares_; }
  // "Anzahl der Besitzeraktien bei Gründung": the founder's percentage, 20 .. 100 both.
  [[nodiscard]] const LinkedValue& founderPercent() const { return founder_; }
  // From the slider (held within its range) or as typed into the box (fromSpin: read like typed
  // text, so a value outside the box's range is refused, not cut).
  void setValuePerShare(int64_t v, bool fromSpin);
  void setShares(int64_t v, bool fromSpin);
  void setFounderPercent(int64_t v, bool fromSpin = false);
  // What the player typed into the boxes.
  void setValuePerShareText(std::string_view text);
  void setSharesText(std::string_view text);
  void setFounderPercentText(std::string_view text);

  // "Startkapital (min. " + MoneyText(minimum) + "): " + MoneyText(capital).
  [[nodiscard]] std::string capitalText() const;
  // "Kosten der jungen Aktien: " + MoneyText(value per share × the founder's shares).
  [[nodiscard]] std::string costText() const;
  [[nodiscard]] int64_t capital() const { return value_.value * shares_.value; }
  // shares × percent / 100 (integer division).
  [[nodiscard]] int64_t founderShares() const { return shares_.value * founder_.value / 100; }
  // Capital at least the minimum and a name.
  [[nodiscard]] bool okEnabled() const override;

  // "testen": "positiver Namenstest" / "negativer Namenstest" with their texts; a name the game's
  // files cannot hold gets the refusal that names its character instead.
  [[nodiscard]] DialogMessage testName() const;
  // What "OK" must say instead of adding: a name the turn file cannot hold (kNameProblemTitle, or
  // a character outside Latin-1), a typed value that does not read, a capital beyond what a
  // command line carries, or a name already taken ("Negativer Namenstest"); nothing when the
  // lines can be added.
  [[nodiscard]] std::optional<DialogMessage> refusal() const override;
  // "OK": the founding line and "Fi;IK2" for the founder, unless refusal() says otherwise or OK is
  // disabled (then nothing is added).
  std::vector<Command> commit(Turn& turn, platform::DateValue now) override;

 private:
  [[nodiscard]] bool nameTaken() const;

  const StateIndex& index_;
  int32_t entityKind_;
  state::OwnerRef founderRef_;
  int64_t minimum_ = 0;
  std::string name_;
  LinkedValue value_{"Wert / Anteil", 1, 1, 1000, 1, 100'000'000, "1", {}};
  LinkedValue shares_{"Anzahl Anteile", 100, 100, 10'000, 100, 100'000'000, "100", {}};
  LinkedValue founder_{"Anzahl der Besitzeraktien bei Gründung", 20, 20, 100, 20, 100, "20", {}};
};

}  // namespace ovrel::turn
