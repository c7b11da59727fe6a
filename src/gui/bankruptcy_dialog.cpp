/*
 * Builds "Konkurs anmelden" over the model. Each entry of the model's option list becomes a radio
 * button in one framed column, and the button matching the model's current option starts checked.
 * A click writes the chosen index back to the model at once, and OK is handled by guardOk.
 */
#include "gui/bankruptcy_dialog.hpp"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ovrel::gui {

BankruptcyDialog::BankruptcyDialog(turn::BankruptcyDialogModel& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  using M = turn::BankruptcyDialogModel;
  setWindowTitle(qtext(M::kTitle));
  resize(237, 180);
  auto* layout = new QVBoxLayout(this);
  auto* frame = new QGroupBox(qtext(M::kHeading));
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->setSpacing(2);
  options_ = new QButtonGroup(this);
  for (size_t i = 0; i < M::kOptions.size(); ++i) {
    auto* option = new QRadioButton(qtext(M::kOptions[i]));
    option->setChecked(i == model_.option());
    // The button id is the option's index, so idClicked's id can be handed to setOption unchanged.
    options_->addButton(option, static_cast<int>(i));
    frameLayout->addWidget(option);
  }
  layout->addWidget(frame);
  const OkCancelRow buttons = okCancelRow(this);
  ok_ = buttons.ok;
  layout->addLayout(buttons.layout);
  connect(options_, &QButtonGroup::idClicked, this,
          [this](int id) { model_.setOption(static_cast<size_t>(id)); });
  guardOk(this, ok_, model_, informationBox);
}

}  // namespace ovrel::gui
