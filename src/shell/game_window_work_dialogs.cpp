// The game window's dialogs of workers, machines, logging, laws and votes: which model a button
// (or a right click on a machine) opens, for whom, and the vote on an initiative.
#include "shell/game_window_model.hpp"
#include "state/lookups.hpp"
#include "views/politics_views.hpp"

namespace ovrel::shell {

namespace {
constexpr int32_t kFelling = 1;  // goods number of "in Wald fällen": the input of a sawing machine
}

// Returns nothing while the button is disabled; otherwise the caller owns a dialog model built for
// the acting company, and the status bar already shows the model's opening status, as with every
// opener here.
std::unique_ptr<turn::WorkerAssignmentDialogModel> GameWindowModel::openWorkerAssignmentDialog() {
  if (!button(GameButton::AssignWork).enabled) return nullptr;
  auto dialog = std::make_unique<turn::WorkerAssignmentDialogModel>(*index_, actingCompany());
  setStatus(dialog->openStatus());
  return dialog;
}

std::unique_ptr<turn::TrainingDialogModel> GameWindowModel::openTrainingDialog() {
  if (!button(GameButton::Train).enabled) return nullptr;
  // The selected worker id is dereferenced without a check, so this relies on the Train button
  // being enabled only while a worker row is selected.
  const auto worker = selectedId(GameList::Workers);
  auto dialog =
      std::make_unique<turn::TrainingDialogModel>(*index_, static_cast<int32_t>(*worker), actingCompany());
  setStatus(dialog->openStatus());
  return dialog;
}

std::unique_ptr<turn::MachineSetUpDialogModel> GameWindowModel::openMachineSetUpDialog() {
  if (!button(GameButton::SetUpMachine).enabled) return nullptr;
  auto dialog = std::make_unique<turn::MachineSetUpDialogModel>(*selectedMachine());
  setStatus(dialog->openStatus());
  return dialog;
}

std::unique_ptr<turn::LoggingSetUpDialogModel> GameWindowModel::openLoggingSetUpDialog(size_t row) {
  // Opens nothing unless the LoggingSetUp entry of dialogs_ is set and review() is false.
  if (!dialogs_[static_cast<size_t>(GameDialog::LoggingSetUp)] || review()) return nullptr;
  const int32_t company = actingCompany();
  const views::View& machines = list(GameList::Machines);
  if (company == 0 || row >= machines.rows.size()) return nullptr;
  const state::Machine* m = index_->machine(machines.rows[row].id);
  // Only a machine of the acting company, with owner kind 1, whose input goods give a bitIndex
  // equal to kFelling takes a logging set-up; any other row yields nullptr.
  if (m == nullptr || m->ownerId() != company || m->ownerKind() != 1 ||
      state::bitIndex(m->inputGoods()) != kFelling) {
    return nullptr;
  }
  const state::OwnerRef owner{m->ownerId(), m->ownerKind()};
  // Given a filter number and a chosen forest id, the callback rebuilds the forest list from ctx_
  // for this owner on each call and copies cells, id, icon name and the row to select again into
  // the dialog's row type; owner is captured by value.
  auto forests = [this, owner](int filter, int32_t chosen) {
    const views::LoggingForestView v =
        views::loggingForestList(ctx_, owner, static_cast<views::LoggingForestFilter>(filter), chosen);
    turn::LoggingForestRows out;
    out.columns = v.view.columns;
    for (const auto& r : v.view.rows) out.rows.push_back({r.cells, r.id, r.icon.name()});
    out.reselect = v.reselectRow;
    return out;
  };
  auto dialog = std::make_unique<turn::LoggingSetUpDialogModel>(*m, std::move(forests));
  setStatus(dialog->openStatus());
  return dialog;
}

std::unique_ptr<turn::LawDialogModel> GameWindowModel::openLawDialog() {
  if (!button(GameButton::Initiative).enabled) return nullptr;
  const auto law = selectedId(GameList::Laws);
  // Law 35 offers the laws the law list shows.
  std::vector<int> listed;
  // Laws run from 1 to kLawCount, so the list keeps the listed ones in ascending order.
  for (int l = 1; l <= state::kLawCount; ++l) {
    if (views::lawListed(state_, l)) listed.push_back(l);
  }
  auto dialog = std::make_unique<turn::LawDialogModel>(*index_, static_cast<int>(*law), player_->id(),
                                                       std::move(listed));
  setStatus(dialog->openStatus());
  return dialog;
}

void GameWindowModel::vote() {
  if (!button(GameButton::Vote).enabled) return;
  const int64_t initiative = *selectedId(GameList::Initiatives);
  const auto prompt = turn::votePrompt(*index_, initiative);
  if (!prompt) return;
  const platform::Answer answer = s_.ui.askYesNoCancel(prompt->title, prompt->text);
  // Cancel sends nothing; Yes adds a vote line for the initiative, No a vote line against it.
  if (answer == platform::Answer::Cancel) return;
  addCommand(player_->id(), 0, turn::voteLine(player_->id(), initiative, answer == platform::Answer::Yes));
}

std::unique_ptr<turn::CeoVoteDialogModel> GameWindowModel::openCeoVoteDialog() {
  if (!button(GameButton::CeoVote).enabled) return nullptr;
  auto dialog = std::make_unique<turn::CeoVoteDialogModel>(*index_, turn_, player_->id());
  setStatus(dialog->openStatus());
  return dialog;
}

}  // namespace ovrel::shell
