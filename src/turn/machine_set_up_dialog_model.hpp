#pragma once
// "Maschine einstellen": the input goods a machine can take, the output goods it can make, and the
// quantity to produce, with the production figures of the chosen combination. "OK" sets the
// machine up ("Pr;ME") and plans its record: the chosen input and output and the quantity, which
// the machine list shows as the planned amount.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "turn/command_dialog.hpp"
#include "turn/typed_number.hpp"

namespace ovrel::turn {

class MachineSetUpDialogModel : public CommandDialog {
 public:
  explicit MachineSetUpDialogModel(const state::Machine& machine);

  // "Maschine einstellen: " + MachineLabel.
  [[nodiscard]] std::string title() const;
  // "Maschine '" + MachineLabel + "' einstellen".
  [[nodiscard]] std::string openStatus() const override;

  // "Input" and "Output" (column "Ware"): the goods of the machine's possible raw and finished
  // goods (bit i: goods number i + 1), id = goods number. The machine's current input and output
  // are chosen at first when it can take and make them.
  [[nodiscard]] static std::vector<std::string> columns() { return {"Ware"}; }
  [[nodiscard]] const std::vector<DialogRow>& inputs() const { return inputs_; }
  [[nodiscard]] const std::vector<DialogRow>& outputs() const { return outputs_; }
  void selectInput(std::optional<size_t> row);
  void selectOutput(std::optional<size_t> row);
  [[nodiscard]] std::optional<size_t> input() const { return input_; }
  [[nodiscard]] std::optional<size_t> output() const { return output_; }

  // "Prod.Menge:" 0 .. 100,000, preset the planned amount the record keeps (for a machine that
  // fells, trees: the record keeps them × 100); "Max" sets the machine's maximum quantity.
  static constexpr int64_t kQuantityMax = 100'000;
  [[nodiscard]] int64_t quantity() const { return quantity_.value(); }
  // A preset (the record's amount, "Max"): held within 0 .. kQuantityMax.
  void setQuantity(int64_t quantity);
  void setMaximum();
  // What the player typed: a text outside 0 .. kQuantityMax is refused at "OK", never cut.
  void setQuantityText(std::string_view text) { quantity_.setText(text); }
  [[nodiscard]] const std::string& quantityText() const { return quantity_.text(); }

  // "Details": "keine mögliche Kombination" unless an input and a different output are chosen;
  // otherwise the machine's production cost, its maximum quantity, the reduction by its repair
  // need (100 − condition percent), the quantity it can make now (the chosen quantity, at most
  // the maximum reduced by the repair need) and the rounds it has produced so far.
  [[nodiscard]] std::string details() const;

  // An input and an output are chosen.
  [[nodiscard]] bool okEnabled() const override { return input_ && output_; }
  // What "OK" shows instead of adding: "Problem" / "Input und Output kann nicht gleich sein", or
  // the refusal of a typed quantity.
  [[nodiscard]] std::optional<DialogMessage> refusal() const override;
  // "OK": "Pr;ME;" machine ";" input ";" output for the machine's owner, unless refused.
  std::vector<Command> commit(Turn& turn, platform::DateValue now) override;
  // The record as set up, once committed.
  [[nodiscard]] std::vector<state::Machine> plannedMachines() const override;

 private:
  [[nodiscard]] int64_t goodsOf(const std::vector<DialogRow>& rows, std::optional<size_t> row) const;
  [[nodiscard]] bool fells() const;

  state::Machine machine_;
  std::string label_;
  std::vector<DialogRow> inputs_;
  std::vector<DialogRow> outputs_;
  std::optional<size_t> input_;
  std::optional<size_t> output_;
  TypedValue quantity_{{"Prod.Menge", 0, kQuantityMax}, 0};
  bool committed_ = false;
};

// The planned amount the machine record keeps for a quantity of a machine that fells in a forest:
// trees × 100 (held within 32 bits); any other machine keeps the quantity itself.
int32_t plannedAmountOf(int64_t quantity, bool fells);
// The other way: the quantity as the player typed it (trees for a machine that fells).
inline int64_t typedQuantityOf(int64_t planned, bool fells) { return fells ? planned / 100 : planned; }
// The goods number of "in Wald fällen", the input of a machine that fells trees.
inline constexpr int64_t kFellingGoods = 1;

}  // namespace ovrel::turn
