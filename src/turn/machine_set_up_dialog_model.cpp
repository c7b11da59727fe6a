/*
 * Builds the input and output lists from the machine's raw and finished goods masks and preselects
 * the machine's current pair when the lists hold it. It presets the quantity from the record's
 * planned amount, divided by 100 when the input fells trees. details() and refusal() judge the
 * chosen pair. commit() adds "Pr;ME" for the owner and, once the command is added, writes the pair
 * as single-bit masks and the planned amount into the local copy that plannedMachines() returns.
 * plannedAmountOf is shared with the logging dialog.
 */
#include "turn/machine_set_up_dialog_model.hpp"

#include <algorithm>
#include <limits>

#include "state/formatting.hpp"
#include "state/lookups.hpp"
#include "state/names.hpp"
#include "turn/describe.hpp"

namespace ovrel::turn {

namespace {

constexpr int64_t kFelling = kFellingGoods;

// Only bits 0..9 are read, and bit i gives goods number i + 1; for example, mask 0b101 gives rows
// for goods 1 and 3.
std::vector<DialogRow> goodsRows(int32_t bits) {
  std::vector<DialogRow> rows;
  for (int32_t i = 0; i < 10; ++i) {
    if (((static_cast<uint32_t>(bits) >> i) & 1u) == 0) continue;
    const int32_t goods = i + 1;
    rows.push_back({{std::string(state::goodsName(goods))}, goods, "goods-" + std::to_string(goods)});
  }
  return rows;
}

// Returns the first row whose id matches; with no match, nothing is preselected.
std::optional<size_t> rowOf(const std::vector<DialogRow>& rows, int64_t goods) {
  for (size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].id == goods) return r;
  }
  return std::nullopt;
}

}  // namespace

// For example, 25 trees that are felled give 2500. The clamp saturates a huge product at the
// 32-bit limits instead of letting it wrap.
int32_t plannedAmountOf(int64_t quantity, bool fells) {
  const int64_t amount = fells ? quantity * 100 : quantity;
  return static_cast<int32_t>(
      std::clamp<int64_t>(amount, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

MachineSetUpDialogModel::MachineSetUpDialogModel(const state::Machine& machine)
    : machine_(machine), label_(MachineLabel(machine)) {
  inputs_ = goodsRows(machine.rawGoods());
  outputs_ = goodsRows(machine.finishedGoods());
  // The row is found by the goods number that bitIndex derives from the machine's mask; a goods
  // the machine cannot take leaves no choice.
  input_ = rowOf(inputs_, state::bitIndex(machine.inputGoods()));
  output_ = rowOf(outputs_, state::bitIndex(machine.outputGoods()));
  const int64_t planned = machine.loggingSettings(1);
  // fells() already sees the preselected input here, so a stored 2500 for a felling machine
  // presets 25.
  setQuantity(fells() ? planned / 100 : planned);
}

std::string MachineSetUpDialogModel::title() const { return "Maschine einstellen: " + label_; }
std::string MachineSetUpDialogModel::openStatus() const { return "Maschine '" + label_ + "' einstellen"; }

void MachineSetUpDialogModel::selectInput(std::optional<size_t> row) {
  // An empty or out-of-range row clears the choice.
  input_ = row && *row < inputs_.size() ? row : std::nullopt;
}

void MachineSetUpDialogModel::selectOutput(std::optional<size_t> row) {
  output_ = row && *row < outputs_.size() ? row : std::nullopt;
}

void MachineSetUpDialogModel::setQuantity(int64_t quantity) {
  quantity_.setValue(std::clamp<int64_t>(quantity, 0, kQuantityMax));
}

void MachineSetUpDialogModel::setMaximum() { setQuantity(machine_.productionQuantity()); }

int64_t MachineSetUpDialogModel::goodsOf(const std::vector<DialogRow>& rows, std::optional<size_t> row) const {
  // Gives 0 when nothing is chosen; goods numbers start at 1, so 0 names no goods.
  return row ? rows[*row].id : 0;
}

bool MachineSetUpDialogModel::fells() const {
  // The chosen input decides; before a choice, the machine's own.
  return input_ ? goodsOf(inputs_, input_) == kFelling : state::bitIndex(machine_.inputGoods()) == kFelling;
}

std::string MachineSetUpDialogModel::details() const {
  // Also covers the case where input and output are the same goods.
  if (!okEnabled() || goodsOf(inputs_, input_) == goodsOf(outputs_, output_))
    return "keine mögliche Kombination";
  const int64_t maximum = machine_.productionQuantity();
  // For example, condition 80 gives a reduction of 20; with a maximum of 1000, possible is 800,
  // and the quantity shown is at most 800.
  const int64_t reduction = std::clamp<int64_t>(100 - int64_t{machine_.condition()}, 0, 100);
  const int64_t possible = maximum * (100 - reduction) / 100;
  return "Produktionskosten: " + state::MoneyText(machine_.productionCost()) + "\n" +
         "maximale Produktionsmenge: " + state::MoneyText(maximum) +
         "\nReduktion durch Reparaturbedarf um: " + std::to_string(reduction) + "%" +
         "\naktuelle Produktionsmenge: " +
         state::MoneyText(std::min(quantity(), std::max<int64_t>(possible, 0))) +
         "\nbisherige Produktionszeit: " + std::to_string(machine_.productionTime()) + " Runden";
}

std::optional<DialogMessage> MachineSetUpDialogModel::refusal() const {
  // Equality only matters once both are chosen; otherwise the result falls through to the quantity
  // check.
  if (okEnabled() && goodsOf(inputs_, input_) == goodsOf(outputs_, output_)) {
    return DialogMessage{"Problem", "Input und Output kann nicht gleich sein"};
  }
  return quantity_.refusal();
}

std::vector<Command> MachineSetUpDialogModel::commit(Turn& turn, platform::DateValue now) {
  // The okEnabled() check is needed because refusal() passes an incomplete pair.
  if (!okEnabled() || refusal()) return {};
  const int64_t in = goodsOf(inputs_, input_);
  const int64_t out = goodsOf(outputs_, output_);
  // The command holds only the machine, input and output; the quantity reaches only the planned
  // record.
  const std::string line =
      "Pr;ME;" + std::to_string(machine_.id()) + ";" + std::to_string(in) + ";" + std::to_string(out);
  if (AddCommand(turn, machine_.ownerId(), machine_.ownerKind(), line, now) != AddResult::Added) return {};
  // Goods numbers go back to single-bit masks; goods 3 becomes bit 2, value 4.
  machine_.inputGoods() = int32_t{1} << (in - 1);
  machine_.outputGoods() = int32_t{1} << (out - 1);
  // Felling is judged by the committed input, so goods 1 with 25 stores 2500.
  machine_.loggingSettings(1) = plannedAmountOf(quantity(), in == kFelling);
  committed_ = true;
  return {turn.commands.back()};
}

std::vector<state::Machine> MachineSetUpDialogModel::plannedMachines() const {
  if (!committed_) return {};
  return {machine_};
}

}  // namespace ovrel::turn
