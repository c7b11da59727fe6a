/*
 * Builds the savings dialog over a shared turn::SavingDialogModel: a bank list with a details
 * pane, and below them the list of savings taken. A click on a bank shows its details, a double
 * click runs saveAt, and a right click on a saving removes it from the model. Every change to the
 * savings goes through render, which redraws the savings list and the OK button.
 */
#include "gui/saving_dialog.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ovrel::gui {

SavingDialog::SavingDialog(turn::SavingDialogModel& model, Icons* icons, QWidget* parent)
    : QDialog(parent), model_(model) {
  using M = turn::SavingDialogModel;
  setWindowTitle(qtext(M::kTitle));
  resize(700, 470);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(boldCaption("Banken"));
  auto* top = new QHBoxLayout;
  banks_ = dialogList(icons, {200, 80});
  banks_->setToolTip("Doppelklick nimmt ein Sparangebot an");
  top->addWidget(banks_, 3);
  details_ = new QPlainTextEdit;
  details_->setReadOnly(true);
  top->addWidget(details_, 2);
  layout->addLayout(top, 3);
  savings_ = dialogList(icons, {200, 80, 120});
  savings_->setToolTip("Rechtsklick löscht ein aufgenommenes Angebot");
  // Savings rows are only acted on by right click, so they are never selected.
  savings_->setSelectionMode(QAbstractItemView::NoSelection);
  layout->addWidget(savings_, 2);
  const OkCancelRow buttons = okCancelRow(this);
  ok_ = buttons.ok;
  layout->addLayout(buttons.layout);

  // The bank list is filled once here; render redraws only the savings list.
  showRows(banks_, M::bankColumns(), model_.banks());
  connect(banks_, &QTableView::clicked, this, [this](const QModelIndex& index) {
    // A negative row means no model row, and the click is then ignored.
    const int row = banks_->sourceRow(index);
    if (row >= 0) details_->setPlainText(qtext(model_.details(static_cast<size_t>(row))));
  });
  onActivated(banks_, [this](const QModelIndex& index) { saveAt(banks_->sourceRow(index)); });
  onRightClick(savings_, [this](int row) {
    model_.removeSaving(static_cast<size_t>(row));
    render();
  });
  // The lambda reads message_ when it runs, so a box set later through setMessageBox still takes
  // effect.
  guardOk(this, ok_, model_, [this](QWidget* parent, const std::string& title, const std::string& text) {
    message_(parent, title, text);
  });
  render();
}

void SavingDialog::saveAt(int row) {
  if (row < 0) return;
  const auto r = static_cast<size_t>(row);
  details_->setPlainText(qtext(model_.details(r)));
  const auto typed = ask_(this, model_.inputTitle(r), std::string(turn::SavingDialogModel::kInputPrompt),
                          std::string(turn::SavingDialogModel::kInputPreset));
  // An empty result means the amount box was cancelled, and nothing is added.
  if (!typed) return;
  // A refused amount is reported, and render still runs, so the list and OK state always match the
  // model.
  if (const auto refusal = model_.addSaving(r, *typed)) message_(this, refusal->title, refusal->text);
  render();
}

void SavingDialog::render() {
  showRows(savings_, turn::SavingDialogModel::savingColumns(), model_.savings());
  updateOk(ok_, model_);
}

}  // namespace ovrel::gui
