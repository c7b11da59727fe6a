/*
 * Lays out the trading dialog in three columns and keeps it a thin view over
 * turn::TradingDialogModel. Each user action goes through act, which runs one model call and then
 * render. render rewrites every list, field, radio button and enabled state from the model. While
 * it does so, updating_ is raised, so the signals its own writes emit are not fed back into the
 * model. A refused "Übernehmen" is shown through message_, which setMessageBox can replace.
 */
#include "gui/trading_dialog.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ovrel::gui {

TradingDialog::TradingDialog(turn::TradingDialogModel& model, const platform::Clock& clock, Icons* icons,
                             QWidget* parent)
    : QDialog(parent), model_(model), clock_(clock) {
  setWindowTitle(qtext(model_.windowTitle()));
  // Wider than its 670 pixels of old, so that names and order lines are not cut off.
  resize(990, 320);
  auto* layout = new QHBoxLayout(this);

  auto* left = new QVBoxLayout;
  left->addWidget(boldCaption("Handelgut"));
  // Wide enough that "HandelsVol." and the amounts are read whole at the dialog's opening size.
  items_ = dialogList(icons, {140, 45, 75, 65, 85});
  items_->setMinimumWidth(410);
  left->addWidget(items_, 1);
  cash_ = plainText();
  left->addWidget(cash_);
  layout->addLayout(left, 6);

  auto* middle = new QGridLayout;
  middle->setVerticalSpacing(3);
  // Makes a number field whose text goes to the given model setter, such as
  // &turn::TradingDialogModel::setPriceText. A callback that arrives while render is writing the
  // field is dropped by the updating_ check.
  const auto typedInto = [this](void (turn::TradingDialogModel::*set)(std::string_view)) {
    QLineEdit* edit = numberEdit(this, [this, set](const std::string& text) {
      if (!updating_) act([&] { (model_.*set)(text); });
    });
    edit->setMinimumWidth(90);
    return edit;
  };
  price_ = typedInto(&turn::TradingDialogModel::setPriceText);
  quantity_ = typedInto(&turn::TradingDialogModel::setQuantityText);
  middle->addWidget(new QLabel("Preis"), 0, 0);
  middle->addWidget(price_, 0, 1);
  middle->addWidget(new QLabel("Stück"), 1, 0);
  middle->addWidget(quantity_, 1, 1);
  options_ = new QButtonGroup(this);
  // Button ids are indexes into kTimeOptionCaptions, which the idClicked handler and render cast
  // back to turn::TimeOption. The options take grid rows from 2 on.
  for (size_t i = 0; i < turn::kTimeOptionCaptions.size(); ++i) {
    auto* option = new QRadioButton(qtext(turn::kTimeOptionCaptions[i]));
    options_->addButton(option, static_cast<int>(i));
    middle->addWidget(option, 2 + static_cast<int>(i), 0, 1, 2);
  }
  fromLabel_ = new QLabel;
  from_ = typedInto(&turn::TradingDialogModel::setFromText);
  to_ = typedInto(&turn::TradingDialogModel::setToText);
  middle->addWidget(fromLabel_, 5, 0);
  middle->addWidget(from_, 5, 1);
  middle->addWidget(new QLabel("bis"), 6, 0);
  middle->addWidget(to_, 6, 1);
  total_ = plainText();
  middle->addWidget(total_, 7, 0, 1, 2);
  takeOver_ = new QPushButton("Übernehmen");
  middle->addWidget(takeOver_, 8, 0, 1, 2);
  middle->setRowStretch(9, 1);
  layout->addLayout(middle, 0);

  auto* right = new QVBoxLayout;
  right->addWidget(boldCaption("Aktionen"));
  orders_ = dialogList(icons, {165, 35, 50, 60});
  orders_->setToolTip("Rechtsklick löscht den Befehl");
  orders_->setMinimumWidth(280);
  right->addWidget(orders_, 1);
  const OkCancelRow buttons = okCancelRow(this, "Fertig", "Abbruch");
  done_ = buttons.ok;
  right->addLayout(buttons.layout);
  layout->addLayout(right, 4);

  // The last selected row becomes the model's item, and an empty selection clears it. This is
  // skipped during render, whose selectRow would otherwise send the item straight back to the
  // model.
  connect(items_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (updating_) return;
    const auto rows = items_->selectedRowNumbers();
    act([&] {
      model_.selectItem(rows.empty() ? std::nullopt
                                     : std::optional<size_t>(static_cast<size_t>(rows.back())));
    });
  });
  // Needs no updating_ check: idClicked follows a user click, and render's setChecked calls do not
  // emit it.
  connect(options_, &QButtonGroup::idClicked, this,
          [this](int id) { act([&] { model_.setTimeOption(static_cast<turn::TimeOption>(id)); }); });
  connect(takeOver_, &QPushButton::clicked, this, [this] {
    // On a refusal the model is left unchanged and only its title and text are shown. Otherwise
    // the order is taken over with the clock's current time as its stamp.
    if (const auto refusal = model_.takeOverRefusal()) {
      message_(this, refusal->title, refusal->text);
      return;
    }
    act([this] { model_.takeOver(clock_.now()); });
  });
  // A changed selection of an order removes it, as a right click does.
  connect(orders_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (updating_) return;
    const auto rows = orders_->selectedRowNumbers();
    if (!rows.empty()) act([&] { model_.removeOrder(static_cast<size_t>(rows.back())); });
  });
  onRightClick(orders_, [this](int row) { act([&] { model_.removeOrder(static_cast<size_t>(row)); }); });
  guardOk(this, done_, model_, [this](QWidget* parent, const std::string& title, const std::string& text) {
    message_(parent, title, text);
  });
  // The first render fills the lists, fields and enabled states before the dialog is shown.
  render();
}

// Every model change is followed by a full render, so the widgets never show a state the model did
// not produce.
void TradingDialog::act(const std::function<void()>& work) {
  work();
  render();
}

void TradingDialog::render() {
  // Stays set for the whole redraw. Selecting rows and writing fields here can emit the signals
  // connected in the constructor, and their handlers return early while it is set.
  updating_ = true;
  showRows(items_, turn::TradingDialogModel::itemColumns(), model_.items());
  // showRows replaced the rows, so the model's item is selected again by its row index.
  if (const auto selected = model_.selectedItem()) items_->selectRow(static_cast<int>(*selected));
  showRows(orders_, turn::TradingDialogModel::orderColumns(), model_.orderRows());
  // Keeps the orders list without a selection, which the removal-on-selection handler depends on.
  orders_->clearSelection();
  cash_->setText(qtext(model_.cashText()));
  showNumberText(price_, model_.priceText());
  price_->setEnabled(model_.priceEnabled());
  showNumberText(quantity_, model_.quantityText());
  quantity_->setEnabled(model_.quantityEnabled());
  for (size_t i = 0; i < turn::kTimeOptionCaptions.size(); ++i) {
    const auto option = static_cast<turn::TimeOption>(i);
    QAbstractButton* b = options_->button(static_cast<int>(i));
    // Enabled and checked states come from the model separately, so a disabled option can still
    // show as checked.
    b->setEnabled(model_.timeOptionEnabled(option));
    b->setChecked(model_.timeOption() == option);
  }
  fromLabel_->setText(qtext(model_.fromLabel()));
  showNumberText(from_, model_.fromText());
  from_->setEnabled(model_.fromEnabled());
  showNumberText(to_, model_.toText());
  to_->setEnabled(model_.toEnabled());
  total_->setText(qtext(model_.totalText()));
  takeOver_->setEnabled(model_.canTakeOver());
  updateOk(done_, model_);
  updating_ = false;
}

}  // namespace ovrel::gui
