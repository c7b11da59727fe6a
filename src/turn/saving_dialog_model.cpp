/*
 * Lists every bank in the state with its savings rate. addSaving copies a bank row, appends the
 * typed amount as money text and collects the result in savings_. commit turns each collected row
 * into a "Fi;GS" command for the saver and then empties the list. The model keeps a reference to
 * the index, which must outlive it.
 */
#include "turn/saving_dialog_model.hpp"

#include "state/formatting.hpp"

namespace ovrel::turn {

SavingDialogModel::SavingDialogModel(const StateIndex& index, state::OwnerRef saver)
    : index_(index), saver_(saver) {
  for (const auto& b : index_.state().banks) {
    banks_.push_back({{b.name, state::HundredthsText(int64_t{b.savingsRate()} * 10)}, b.id(), ""});
  }
}

std::vector<std::string> SavingDialogModel::bankColumns() { return {"Bank", "Zins"}; }
std::vector<std::string> SavingDialogModel::savingColumns() { return {"Bank", "Zins", "Summe"}; }

std::string SavingDialogModel::details(size_t row) const {
  if (row >= banks_.size()) return "";
  // Reads the bank name and rate text from cells 0 and 1 of the row.
  return "Bank: " + banks_[row].cells[0] + "\n" + "Zinssatz: " + banks_[row].cells[1] + " pro Runde\n";
}

std::string SavingDialogModel::inputTitle(size_t row) const {
  return row < banks_.size() ? "Bei " + banks_[row].cells[0] + " Geld sparen" : "";
}

std::optional<DialogMessage> SavingDialogModel::addSaving(size_t row, std::string_view typed) {
  if (row >= banks_.size()) return std::nullopt;
  // Gives either a message or a number within kAmountField's 1 .. INT32_MAX.
  const TypedNumber read = readTypedNumber(typed, kAmountField);
  if (const auto* refused = std::get_if<DialogMessage>(&read)) return *refused;
  // The copy keeps the bank id, name and rate; the amount becomes cells[2], which commit reads.
  DialogRow saving = banks_[row];
  saving.cells.push_back(state::MoneyText(std::get<int64_t>(read)));
  savings_.push_back(std::move(saving));
  return std::nullopt;
}

void SavingDialogModel::removeSaving(size_t row) {
  // Rows out of range are ignored.
  if (row < savings_.size()) savings_.erase(savings_.begin() + static_cast<std::ptrdiff_t>(row));
}

std::vector<Command> SavingDialogModel::commit(Turn& turn, platform::DateValue now) {
  std::vector<Command> added;
  const std::string who = std::to_string(saver_.id) + ";" + std::to_string(saver_.kind) + ";";
  for (const auto& row : savings_) {
    // The amount is the list's money text ("1'000"), as the evaluation reads it.
    const std::string line = "Fi;GS;" + who + std::to_string(row.id) + ";" + row.cells[2];
    // A row whose command is not added is skipped, and the rows after it are still sent.
    if (AddCommand(turn, saver_.id, saver_.kind, line, now) == AddResult::Added)
      added.push_back(turn.commands.back());
  }
  // The list is cleared even when some rows were not added, so a second "OK" adds nothing.
  savings_.clear();
  return added;
}

}  // namespace ovrel::turn
