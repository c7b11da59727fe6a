#include "gui/dividend_dialog.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <limits>

namespace ovrel::gui {

DividendDialog::DividendDialog(turn::DividendDialogModel& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  setWindowTitle(qtext(model_.title()));
  resize(430, 150);
  auto* grid = new QGridLayout(this);
  grid->addWidget(boldCaption(turn::DividendDialogModel::kHeading.data()), 0, 0, 1, 3);
  const int maximum = static_cast<int>(std::min<int64_t>(model_.maximum(), std::numeric_limits<int>::max()));
  slider_ = new QSlider(Qt::Horizontal);
  slider_->setRange(0, maximum);
  amount_ = new QSpinBox;
  amount_->setRange(0, maximum);
  amount_->setMinimumWidth(110);
  grid->addWidget(slider_, 1, 0, 1, 2);
  grid->addWidget(amount_, 1, 2);
  const auto line = [grid](int row, const char* caption) {
    grid->addWidget(new QLabel(QString::fromUtf8(caption)), row, 0);
    auto* value = plainText();
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(value, row, 1);
    return value;
  };
  profit_ = line(2, "Gewinn");
  perShare_ = line(3, "Anteil je Aktie");
  equity_ = line(4, "Erhöhung Eigenkapitals");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* cancel = new QPushButton("Abbruch");
  ok_ = new QPushButton("OK");
  ok_->setDefault(true);
  buttons->addWidget(cancel);
  buttons->addWidget(ok_);
  grid->addLayout(buttons, 5, 0, 1, 3);
  grid->setColumnStretch(1, 1);

  const auto set = [this](int v) {
    if (updating_) return;
    model_.setAmount(v);
    render();
  };
  connect(slider_, &QSlider::valueChanged, this, set);
  connect(amount_, &QSpinBox::valueChanged, this, set);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  render();
}

void DividendDialog::render() {
  updating_ = true;
  slider_->setValue(static_cast<int>(model_.amount()));
  amount_->setValue(static_cast<int>(model_.amount()));
  profit_->setText(qtext(model_.profitText()));
  perShare_->setText(qtext(model_.perShareText()));
  equity_->setText(qtext(model_.equityText()));
  updating_ = false;
}

}  // namespace ovrel::gui
