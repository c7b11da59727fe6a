#include "gui/training_dialog.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ovrel::gui {

TrainingDialog::TrainingDialog(turn::TrainingDialogModel& model, Icons* icons, QWidget* parent)
    : QDialog(parent), model_(model) {
  // Wider than the game had it, so that the longest skill and the cost are not cut.
  resize(330, 300);
  auto* layout = new QVBoxLayout(this);
  skills_ = dialogList(icons, {195, 45, 50});
  layout->addWidget(skills_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* cancel = new QPushButton("Abbrechen");
  ok_ = new QPushButton("OK");
  ok_->setDefault(true);
  buttons->addWidget(cancel);
  buttons->addWidget(ok_);
  layout->addLayout(buttons);

  showRows(skills_, turn::TrainingDialogModel::columns(), model_.skills());
  connect(skills_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    const auto rows = skills_->selectedRowNumbers();
    model_.select(rows.empty() ? std::nullopt : std::optional<size_t>(static_cast<size_t>(rows.front())));
    render();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ok_, &QPushButton::clicked, this, [this] {
    if (model_.okEnabled()) accept();
  });
  render();
}

void TrainingDialog::render() {
  setWindowTitle(qtext(model_.title()));
  ok_->setEnabled(model_.okEnabled());
}

}  // namespace ovrel::gui
