/*
 * Builds "Kredit aufnehmen". Offers are shown once, with a read-only details box beside them and
 * the taken offers below. Selecting or right-clicking an offer shows its details, activating it
 * takes it, and right-clicking a taken row removes it. Every take or removal redraws the taken
 * list and updates OK from the model.
 */
#include "gui/credit_dialog.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ovrel::gui {

namespace {
// Column widths shared by the offers and taken lists, which show the same columns.
const std::vector<int> kWidths = {175, 80, 45, 92, 55};
}

CreditDialog::CreditDialog(turn::CreditDialogModel& model, Icons* icons, QWidget* parent)
    : QDialog(parent), model_(model) {
  setWindowTitle(qtext(turn::CreditDialogModel::kTitle));
  resize(780, 470);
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
  // The taken rows are acted on only by right click, so they are never selected.
  taken_->setSelectionMode(QAbstractItemView::NoSelection);
  layout->addWidget(taken_, 2);
  const OkCancelRow buttons = okCancelRow(this);
  ok_ = buttons.ok;
  layout->addLayout(buttons.layout);

  showRows(offers_, turn::CreditDialogModel::columns(), model_.offers());
  const auto showDetails = [this](int row) {
    details_->setPlainText(qtext(model_.details(static_cast<size_t>(row))));
  };
  // A changed selection shows the offer's details and takes nothing; only a double click takes an
  // offer, once.
  connect(offers_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this, showDetails](const QModelIndex& current) {
            // An index with no source row (-1) leaves the details unchanged.
            if (const int row = offers_->sourceRow(current); row >= 0) showDetails(row);
          });
  onActivated(offers_, [this](const QModelIndex& index) {
    const int row = offers_->sourceRow(index);
    if (row < 0) return;
    model_.take(static_cast<size_t>(row));
    render();
  });
  onRightClick(offers_, showDetails);
  onRightClick(taken_, [this](int row) {
    model_.removeTaken(static_cast<size_t>(row));
    render();
  });
  guardOk(this, ok_, model_, informationBox);
  render();
}

void CreditDialog::render() {
  showRows(taken_, turn::CreditDialogModel::columns(), model_.taken());
  // OK is updated after each change, because taking or removing an offer can change whether the
  // model allows it.
  updateOk(ok_, model_);
}

}  // namespace ovrel::gui
