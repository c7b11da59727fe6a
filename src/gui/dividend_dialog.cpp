/*
 * Lays out the dividend dialog and keeps its slider, typed amount and three result labels in step
 * with turn::DividendDialogModel. Every edit goes to the model first, then render() redraws all
 * widgets from the model, so the widgets never hold a value of their own. The updating_ flag, set
 * only inside render(), keeps the slider's valueChanged from writing the redrawn value back to the
 * model.
 */
#include "gui/dividend_dialog.hpp"

#include <QGridLayout>
#include <limits>

namespace ovrel::gui {

DividendDialog::DividendDialog(turn::DividendDialogModel& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  setWindowTitle(qtext(model_.title()));
  resize(430, 150);
  auto* grid = new QGridLayout(this);
  grid->addWidget(boldCaption(turn::DividendDialogModel::kHeading.data()), 0, 0, 1, 3);
  // QSlider ranges are int: a larger maximum is clamped, e.g. 5'000'000'000 gives a slider end of
  // 2'147'483'647.
  const int maximum = static_cast<int>(std::min<int64_t>(model_.maximum(), std::numeric_limits<int>::max()));
  slider_ = new QSlider(Qt::Horizontal);
  slider_->setRange(0, maximum);
  amount_ = numberEdit(this, [this](const std::string& text) {
    model_.setAmountText(text);
    render();
  });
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
  const OkCancelRow buttons = okCancelRow(this, "OK", "Abbruch");
  ok_ = buttons.ok;
  grid->addLayout(buttons.layout, 5, 0, 1, 3);
  grid->setColumnStretch(1, 1);

  connect(slider_, &QSlider::valueChanged, this, [this](int v) {
    if (updating_) return;
    model_.setAmount(v);
    render();
  });
  guardOk(this, ok_, model_, [this](QWidget* parent, const std::string& title, const std::string& text) {
    message_(parent, title, text);
  });
  // One render() at the end fills the slider, box and labels before the dialog is first shown.
  render();
}

void DividendDialog::render() {
  updating_ = true;
  slider_->setValue(static_cast<int>(model_.amount()));
  showNumberText(amount_, model_.amountText());
  profit_->setText(qtext(model_.profitText()));
  perShare_->setText(qtext(model_.perShareText()));
  equity_->setText(qtext(model_.equityText()));
  updateOk(ok_, model_);
  updating_ = false;
}

}  // namespace ovrel::gui
