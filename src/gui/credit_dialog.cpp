#include "gui/credit_dialog.hpp"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ovrel::gui {

namespace {
const std::vector<int> kWidths = {140, 95, 45, 90, 55};
}

CreditDialog::CreditDialog(turn::CreditDialogModel& model, Icons* icons, QWidget* parent)
    : QDialog(parent), model_(model) {
  setWindowTitle(qtext(turn::CreditDialogModel::kTitle));
  resize(700, 470);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(boldCaption("Kreditangebote"));
  auto* top = new QHBoxLayout;
  offers_ = dialogList(icons, kWidths);
  offers_->setToolTip("Doppelklick nimmt ein Kreditangebot an");
  top->addWidget(offers_, 1);
  details_ = new QPlainTextEdit;
  details_->setReadOnly(true);
  details_->setFixedWidth(240);
  top->addWidget(details_);
  layout->addLayout(top, 3);
  taken_ = dialogList(icons, kWidths);
  taken_->setToolTip("Rechtsklick löscht ein aufgenommenes Angebot");
  taken_->setSelectionMode(QAbstractItemView::NoSelection);
  layout->addWidget(taken_, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* cancel = new QPushButton("Abbrechen");
  ok_ = new QPushButton("OK");
  ok_->setDefault(true);
  buttons->addWidget(cancel);
  buttons->addWidget(ok_);
  layout->addLayout(buttons);

  showRows(offers_, turn::CreditDialogModel::columns(), model_.offers());
  const auto showDetails = [this](int row) {
    details_->setPlainText(qtext(model_.details(static_cast<size_t>(row))));
  };
  // A changed selection takes the offer, as a double click does; a click also shows its details.
  connect(offers_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this, showDetails](const QModelIndex& current) {
            if (!current.isValid()) return;
            showDetails(current.row());
            model_.take(static_cast<size_t>(current.row()));
            takenBySelection_ = current.row();
            sinceSelection_.start();
            render();
          });
  connect(offers_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    const bool sameClick = index.row() == takenBySelection_ && sinceSelection_.isValid() &&
                           sinceSelection_.elapsed() <= QApplication::doubleClickInterval();
    takenBySelection_ = -1;
    if (sameClick) return;
    model_.take(static_cast<size_t>(index.row()));
    render();
  });
  onRightClick(offers_, showDetails);
  onRightClick(taken_, [this](int row) {
    model_.removeTaken(static_cast<size_t>(row));
    render();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  render();
}

void CreditDialog::render() { showRows(taken_, turn::CreditDialogModel::columns(), model_.taken()); }

}  // namespace ovrel::gui
