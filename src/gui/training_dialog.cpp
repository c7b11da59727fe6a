/*
 * Fills the skills list once, at construction, and does not refill it afterwards. Each selection
 * change passes the first selected row, or none, to the model and re-renders. render only sets the
 * title from the model and the OK button's state, so both follow the selection.
 */
#include "gui/training_dialog.hpp"

#include <QVBoxLayout>

namespace ovrel::gui {

TrainingDialog::TrainingDialog(turn::TrainingDialogModel& model, Icons* icons, QWidget* parent)
    : QDialog(parent), model_(model) {
  // Wider than the game had it, so that the longest skill and the cost are not cut.
  resize(330, 300);
  auto* layout = new QVBoxLayout(this);
  skills_ = dialogList(icons, {195, 45, 50});
  layout->addWidget(skills_, 1);
  const OkCancelRow buttons = okCancelRow(this);
  ok_ = buttons.ok;
  layout->addLayout(buttons.layout);

  showRows(skills_, turn::TrainingDialogModel::columns(), model_.skills());
  connect(skills_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    const auto rows = skills_->selectedRowNumbers();
    model_.select(rows.empty() ? std::nullopt : std::optional<size_t>(static_cast<size_t>(rows.front())));
    render();
  });
  guardOk(this, ok_, model_, informationBox);
  render();
}

void TrainingDialog::render() {
  setWindowTitle(qtext(model_.title()));
  updateOk(ok_, model_);
}

}  // namespace ovrel::gui
