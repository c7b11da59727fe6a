/*
 * Builds the bankruptcy command for one debtor. The chosen option index picks the round count from
 * kRounds, and commit adds one "Au;FK" line on the debtor's behalf.
 */
#include "turn/bankruptcy_dialog_model.hpp"

namespace ovrel::turn {

BankruptcyDialogModel::BankruptcyDialogModel(const StateIndex& index, state::OwnerRef debtor)
    : index_(index), debtor_(debtor) {}

std::string BankruptcyDialogModel::openStatus() const {
  return "Konkurs für " + index_.participantName(debtor_.id, debtor_.kind) + " anmelden";
}

void BankruptcyDialogModel::setOption(size_t option) {
  // An out-of-range option is ignored, so option_ always stays a valid index into kRounds.
  if (option < kOptions.size()) option_ = option;
}

std::vector<Command> BankruptcyDialogModel::commit(Turn& turn, platform::DateValue now) {
  const std::string line = "Au;FK;" + std::to_string(debtor_.id) + ";" + std::to_string(debtor_.kind) + ";" +
                           std::to_string(kRounds[option_]);
  // "Au;FK" has key length 0, so no earlier line is replaced. On refusal nothing was added and
  // nothing is returned.
  if (AddCommand(turn, debtor_.id, debtor_.kind, line, now) != AddResult::Added) return {};
  return {turn.commands.back()};
}

}  // namespace ovrel::turn
