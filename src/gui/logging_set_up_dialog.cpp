/*
 * Builds the logging set-up dialog as a view over LoggingSetUpDialogModel. Widget signals pass
 * input to the model, and renderForests or render copy the model's state back into the widgets.
 * Both set updating_ while they write, so the selection, toggle and text signals those writes fire
 * are not sent back to the model. The forest list is rebuilt only when the dialog is built and
 * when a filter is clicked. render covers the age boxes, the quantity and the state of "OK", and
 * guardOk routes a refused "OK" to message_.
 */
#include "gui/logging_set_up_dialog.hpp"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "state/names.hpp"
#include "views/forest_views.hpp"

namespace ovrel::gui {

LoggingSetUpDialog::LoggingSetUpDialog(turn::LoggingSetUpDialogModel& model, Icons* icons, QWidget* parent)
    : QDialog(parent), model_(model) {
  using M = turn::LoggingSetUpDialogModel;
  setWindowTitle(qtext(M::kTitle));
  // Wider than the game had it, so that the forest list shows its four columns beside the ages.
  resize(770, 360);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;

  auto* left = new QVBoxLayout;
  // There is one width per forest column, four columns in all.
  forests_ = dialogList(icons, {45, 170, 135, 45});
  forests_->setShowGrid(true);
  left->addWidget(forests_, 1);
  auto* filterRow = new QHBoxLayout;
  auto* filterGroup = new QButtonGroup(this);
  // The button-group id of each radio button is its filter index, and that index is what setFilter
  // receives.
  for (size_t i = 0; i < filters_.size(); ++i) {
    filters_[i] = new QRadioButton(qtext(views::kLoggingForestFilterCaptions[i]));
    filterGroup->addButton(filters_[i], static_cast<int>(i));
    filterRow->addWidget(filters_[i]);
  }
  // setChecked does not emit idClicked, so this initial check is not passed to the model.
  filters_[0]->setChecked(true);
  filterRow->addStretch();
  left->addLayout(filterRow);
  top->addLayout(left, 3);

  auto* right = new QVBoxLayout;
  auto* agesBox = new QGroupBox(qtext(M::kAgeCaption));
  auto* agesGrid = new QGridLayout(agesBox);
  agesGrid->setVerticalSpacing(2);
  for (size_t i = 0; i < ages_.size(); ++i) {
    ages_[i] = new QCheckBox(qtext(state::AgeClassNames[i]));
    // Six rows per column, with the column taken from i / 6: age class 7 lands in row 1, column 1.
    // "Alle" sits in row 6, under the first column.
    agesGrid->addWidget(ages_[i], static_cast<int>(i % 6), static_cast<int>(i / 6));
  }
  all_ = new QPushButton("Alle");
  agesGrid->addWidget(all_, 6, 0);
  right->addWidget(agesBox);
  auto* quantityRow = new QHBoxLayout;
  quantityRow->addWidget(new QLabel(qtext(M::kQuantityCaption)));
  // Typing does not re-render, so the field is not rewritten while being edited. The guard drops
  // the call when render itself writes the quantity.
  quantity_ = numberEdit(this, [this](const std::string& text) {
    if (!updating_) model_.setQuantityText(text);
  });
  quantity_->setMinimumWidth(80);
  quantityRow->addWidget(quantity_);
  max_ = new QPushButton("Max");
  quantityRow->addWidget(max_);
  right->addLayout(quantityRow);
  right->addStretch();
  top->addLayout(right, 2);
  layout->addLayout(top, 1);

  const OkCancelRow buttons = okCancelRow(this);
  ok_ = buttons.ok;
  layout->addLayout(buttons.layout);

  // A filter change rebuilds only the forest rows; the age boxes and quantity are untouched.
  connect(filterGroup, &QButtonGroup::idClicked, this, [this](int id) {
    model_.setFilter(id);
    renderForests();
  });
  // Only the first selected row is passed to the model, and an empty selection becomes nullopt.
  connect(forests_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (updating_) return;
    const auto rows = forests_->selectedRowNumbers();
    model_.selectForest(rows.empty() ? std::nullopt
                                     : std::optional<size_t>(static_cast<size_t>(rows.front())));
  });
  for (size_t i = 0; i < ages_.size(); ++i) {
    connect(ages_[i], &QCheckBox::toggled, this, [this, i](bool on) {
      if (!updating_) model_.setAgeClass(i, on);
    });
  }
  // "Alle" and "Max" change several model values at once, so a full render follows each of them.
  connect(all_, &QPushButton::clicked, this, [this] {
    model_.chooseAllAgeClasses();
    render();
  });
  connect(max_, &QPushButton::clicked, this, [this] {
    model_.setMaximum();
    render();
  });
  guardOk(this, ok_, model_, [this](QWidget* parent, const std::string& title, const std::string& text) {
    message_(parent, title, text);
  });
  renderForests();
  render();
}

// Any selection change fired by showRows or selectRow is ignored by the handler while updating_ is
// set. The model's forest choice therefore survives a rebuild and is shown and scrolled into view
// again.
void LoggingSetUpDialog::renderForests() {
  updating_ = true;
  showRows(forests_, model_.forests().columns, model_.forests().rows);
  if (const auto row = model_.forestRow()) {
    forests_->selectRow(static_cast<int>(*row));
    forests_->scrollTo(forests_->model()->index(static_cast<int>(*row), 0));
  }
  updating_ = false;
}

void LoggingSetUpDialog::render() {
  updating_ = true;
  for (size_t i = 0; i < ages_.size(); ++i) ages_[i]->setChecked(model_.ageClass(i));
  showNumberText(quantity_, model_.quantityText());
  updateOk(ok_, model_);
  updating_ = false;
}

}  // namespace ovrel::gui
