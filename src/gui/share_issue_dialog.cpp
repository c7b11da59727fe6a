#include "gui/share_issue_dialog.hpp"

#include <QGridLayout>
#include <QHBoxLayout>

namespace ovrel::gui {

ShareIssueDialog::ShareIssueDialog(turn::ShareIssueDialogModel& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  using M = turn::ShareIssueDialogModel;
  setWindowTitle(qtext(model_.title()));
  resize(400, 130);
  auto* grid = new QGridLayout(this);
  count_ = new QSpinBox;
  count_->setRange(static_cast<int>(M::kCountMin), static_cast<int>(M::kCountMax));
  price_ = new QSpinBox;
  price_->setRange(static_cast<int>(M::kPriceMin), static_cast<int>(M::kPriceMax));
  for (QSpinBox* box : {count_, price_}) box->setMinimumWidth(110);
  grid->addWidget(new QLabel("Anzahl neuer Aktien"), 0, 0);
  grid->addWidget(count_, 0, 1);
  grid->addWidget(new QLabel("Ausgabepreis"), 1, 0);
  grid->addWidget(price_, 1, 1);
  grid->addWidget(new QLabel("Gesamt"), 2, 0);
  total_ = plainText();
  grid->addWidget(total_, 2, 1);
  share_ = plainText();
  grid->addWidget(share_, 3, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* cancel = new QPushButton("Abbrechen");
  ok_ = new QPushButton("OK");
  ok_->setDefault(true);
  buttons->addWidget(cancel);
  buttons->addWidget(ok_);
  grid->addLayout(buttons, 4, 0, 1, 2);
  grid->setColumnStretch(1, 1);

  connect(count_, &QSpinBox::valueChanged, this, [this](int v) {
    if (updating_) return;
    model_.setCount(v);
    render();
  });
  connect(price_, &QSpinBox::valueChanged, this, [this](int v) {
    if (updating_) return;
    model_.setPrice(v);
    render();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  render();
}

void ShareIssueDialog::render() {
  updating_ = true;
  count_->setValue(static_cast<int>(model_.count()));
  price_->setValue(static_cast<int>(model_.price()));
  price_->setEnabled(model_.priceEnabled());
  price_->setToolTip(model_.priceEnabled() ? QString() : qtext(turn::ShareIssueDialogModel::kPriceToolTip));
  total_->setText(qtext(model_.totalText()));
  share_->setText(qtext(model_.shareText()));
  updating_ = false;
}

}  // namespace ovrel::gui
