/*
 * Builds the share issue dialog over turn::ShareIssueDialogModel as a grid of count and price
 * edits, total and share labels, and an OK/Cancel row. Each edit passes its text to the model and
 * calls render. render writes back the model's texts, the price's enabled state and tooltip, and
 * the OK state.
 */
#include "gui/share_issue_dialog.hpp"

#include <QGridLayout>

namespace ovrel::gui {

ShareIssueDialog::ShareIssueDialog(turn::ShareIssueDialogModel& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  setWindowTitle(qtext(model_.title()));
  resize(400, 130);
  auto* grid = new QGridLayout(this);
  // Each keystroke goes to the model first; render then shows the model's version of both numbers.
  count_ = numberEdit(this, [this](const std::string& text) {
    model_.setCountText(text);
    render();
  });
  price_ = numberEdit(this, [this](const std::string& text) {
    model_.setPriceText(text);
    render();
  });
  grid->addWidget(new QLabel("Anzahl neuer Aktien"), 0, 0);
  grid->addWidget(count_, 0, 1);
  grid->addWidget(new QLabel("Ausgabepreis"), 1, 0);
  grid->addWidget(price_, 1, 1);
  grid->addWidget(new QLabel("Gesamt"), 2, 0);
  total_ = plainText();
  grid->addWidget(total_, 2, 1);
  share_ = plainText();
  grid->addWidget(share_, 3, 0, 1, 2);
  const OkCancelRow buttons = okCancelRow(this);
  ok_ = buttons.ok;
  grid->addLayout(buttons.layout, 4, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  // message_ is read when the lambda runs, so setMessageBox after construction still takes effect.
  guardOk(this, ok_, model_, [this](QWidget* parent, const std::string& title, const std::string& text) {
    message_(parent, title, text);
  });
  render();
}

void ShareIssueDialog::render() {
  updating_ = true;
  showNumberText(count_, model_.countText());
  showNumberText(price_, model_.priceText());
  price_->setEnabled(model_.priceEnabled());
  // The tooltip appears only while the price is disabled, and it is cleared again once the price
  // is enabled.
  price_->setToolTip(model_.priceEnabled() ? QString() : qtext(turn::ShareIssueDialogModel::kPriceToolTip));
  total_->setText(qtext(model_.totalText()));
  share_->setText(qtext(model_.shareText()));
  // OK follows the model's state after every edit.
  updateOk(ok_, model_);
  updating_ = false;
}

}  // namespace ovrel::gui
