#pragma once
// "Neuen CEO wählen" over turn::CeoVoteDialogModel: the companies and banks to vote in, the
// candidates of the chosen one (a double click votes), and the votes so far with "Votum löschen".
// The dialog has no cancel: a vote counts once given, so closing it in any way keeps the votes.
#include <QDialog>
#include <QPushButton>

#include "gui/dialog_support.hpp"
#include "turn/ceo_vote_dialog_model.hpp"

namespace ovrel::gui {

class CeoVoteDialog : public QDialog {
 public:
  CeoVoteDialog(turn::CeoVoteDialogModel& model, Icons* icons, QWidget* parent = nullptr);

  ListView* entities() const { return entities_; }
  ListView* candidates() const { return candidates_; }
  ListView* votes() const { return votes_; }
  QPushButton* withdrawButton() const { return withdraw_; }
  QPushButton* okButton() const { return ok_; }
  // A double click on candidate row `row`.
  void voteFor(int row);

  // Closing the window keeps the votes, as "OK" does.
  void reject() override { accept(); }

 private:
  [[nodiscard]] std::optional<size_t> entityRow() const;
  void renderCandidates();
  void renderVotes();

  turn::CeoVoteDialogModel& model_;
  ListView* entities_;
  ListView* candidates_;
  ListView* votes_;
  QPushButton* withdraw_;
  QPushButton* ok_;
};

}  // namespace ovrel::gui
