/*
 * Lays out three lists side by side with stretch 4:3:4. Selecting an entity refills the candidate
 * list from the model, and activating a candidate votes in that entity. "Votum löschen" withdraws
 * the first selected vote, and every change to the votes redraws the vote list and disables the
 * button again.
 */
#include "gui/ceo_vote_dialog.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ovrel::gui {

CeoVoteDialog::CeoVoteDialog(turn::CeoVoteDialogModel& model, Icons* icons, QWidget* parent)
    : QDialog(parent), model_(model) {
  using M = turn::CeoVoteDialogModel;
  setWindowTitle(qtext(M::kTitle));
  resize(740, 330);
  auto* layout = new QVBoxLayout(this);
  auto* lists = new QHBoxLayout;
  // Returns the column's layout so a caller can add widgets under its list, as the votes column
  // does with "Votum löschen".
  const auto column = [&](std::string_view caption, ListView* list, int stretch) {
    auto* v = new QVBoxLayout;
    v->addWidget(boldCaption(std::string(caption).c_str()));
    v->addWidget(list, 1);
    lists->addLayout(v, stretch);
    return v;
  };
  entities_ = dialogList(icons, {190, 60});
  column(M::kEntitiesCaption, entities_, 4);
  candidates_ = dialogList(icons, {150});
  candidates_->setToolTip(qtext(M::kCandidatesToolTip));
  column(M::kCandidatesCaption, candidates_, 3);
  votes_ = dialogList(icons, {120, 110});
  auto* votesColumn = column(M::kVotesCaption, votes_, 4);
  withdraw_ = new QPushButton("Votum löschen");
  votesColumn->addWidget(withdraw_);
  layout->addLayout(lists, 1);
  // "OK" alone: closing the dialog in any way keeps the votes given.
  const OkCancelRow buttons = okCancelRow(this, "OK", nullptr);
  ok_ = buttons.ok;
  layout->addLayout(buttons.layout);

  showRows(entities_, M::entityColumns(), model_.entities());
  connect(entities_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { renderCandidates(); });
  // onActivated covers both a double click and Return or Enter on the current candidate row.
  onActivated(candidates_, [this](const QModelIndex& index) { voteFor(candidates_->sourceRow(index)); });
  connect(withdraw_, &QPushButton::clicked, this, [this] {
    const auto rows = votes_->selectedRowNumbers();
    if (rows.empty()) return;
    model_.withdraw(static_cast<size_t>(rows.front()));
    renderVotes();
  });
  connect(votes_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { withdraw_->setEnabled(!votes_->selectedRowNumbers().empty()); });
  guardOk(this, ok_, model_, informationBox);
  // The selection handler is already connected at this point, so selecting row 0 also fills the
  // candidates.
  if (!model_.entities().empty()) entities_->selectRow(0);
  // Still needed when there are no entities: the candidate list then gets its columns and no rows.
  renderCandidates();
  renderVotes();
}

std::optional<size_t> CeoVoteDialog::entityRow() const {
  const auto rows = entities_->selectedRowNumbers();
  if (rows.empty()) return std::nullopt;
  return static_cast<size_t>(rows.front());
}

void CeoVoteDialog::voteFor(int row) {
  const auto entity = entityRow();
  // Nothing is voted when no entity is selected or when the index maps to no source row (-1).
  if (!entity || row < 0) return;
  model_.vote(*entity, static_cast<size_t>(row));
  renderVotes();
}

void CeoVoteDialog::renderCandidates() {
  const auto entity = entityRow();
  showRows(candidates_, turn::CeoVoteDialogModel::candidateColumns(),
           entity ? model_.candidates(*entity) : std::vector<turn::DialogRow>{});
}

void CeoVoteDialog::renderVotes() {
  showRows(votes_, turn::CeoVoteDialogModel::voteColumns(), model_.votes());
  // Only a new selection in the votes list enables the button again.
  withdraw_->setEnabled(false);
}

}  // namespace ovrel::gui
