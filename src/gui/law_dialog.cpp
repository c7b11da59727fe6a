/*
 * Lays out the law dialog over turn::LawDialogModel, with controls chosen by the law's side.
 * Forest and VotingRule get a list; radio options appear when the model has any; Numeric, AgeLimit
 * and Benefit get a slider with a number edit. Each control hands its change to the model and
 * calls render. render copies the model's state back into the controls while updating_ is set, so
 * these changes do not feed back into the model.
 */
#include "gui/law_dialog.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ovrel::gui {

namespace {

QLabel* sentence() {
  auto* label = plainText();
  label->setWordWrap(true);
  label->setFrameShape(QFrame::StyledPanel);
  label->setMargin(6);
  label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  label->setMinimumHeight(60);
  return label;
}

// An option's sentence broken into lines of about 40 characters at blanks: a radio button does
// not wrap its text, and the longest sentences would push the right side out of the window.
QString wrapped(const std::string& text) {
  QString out;
  int line = 0;
  for (const QString& word : qtext(text).split(' ')) {
    // A line breaks before a word when a blank plus that word would pass 40 characters. With 35 on
    // the line, a 6-letter word gives 35 + 1 + 6 = 42 and starts a new line. A single word longer
    // than 40 stays whole on its own line.
    if (line > 0 && line + 1 + word.size() > 40) {
      out += '\n';
      line = 0;
    } else if (line > 0) {
      out += ' ';
      ++line;
    }
    out += word;
    line += static_cast<int>(word.size());
  }
  return out;
}

}  // namespace

LawDialog::LawDialog(turn::LawDialogModel& model, Icons* icons, QWidget* parent)
    : QDialog(parent), model_(model) {
  using turn::LawSide;
  setWindowTitle(qtext(model_.title()));
  resize(600, 300);
  auto* layout = new QVBoxLayout(this);
  auto* sides = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  const LawSide side = model_.side();

  if (side == LawSide::Forest || side == LawSide::VotingRule) {
    list_ =
        dialogList(icons, side == LawSide::Forest ? std::vector<int>{135, 150} : std::vector<int>{170, 70});
    showRows(list_, model_.listColumns(), model_.listRows());
    left->addWidget(list_, 1);
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
      if (updating_) return;
      const auto rows = list_->selectedRowNumbers();
      // An empty selection tells the model that no row is chosen; otherwise only the first
      // selected row counts.
      model_.selectListRow(rows.empty() ? std::nullopt
                                        : std::optional<size_t>(static_cast<size_t>(rows.front())));
      render();
    });
  }
  if (!model_.options().empty()) {
    optionGroup_ = new QButtonGroup(this);
    for (size_t i = 0; i < model_.options().size(); ++i) {
      auto* option = new QRadioButton(wrapped(model_.options()[i]));
      options_.push_back(option);
      optionGroup_->addButton(option, static_cast<int>(i));
      left->addWidget(option);
    }
    connect(optionGroup_, &QButtonGroup::idClicked, this, [this](int id) {
      model_.setOption(static_cast<size_t>(id));
      render();
    });
  }
  if (side == LawSide::Numeric || side == LawSide::AgeLimit || side == LawSide::Benefit) {
    const turn::LawRange range = model_.range();
    slider_ = new QSlider(Qt::Horizontal);
    spin_ = numberEdit(this, [this](const std::string& text) {
      if (updating_) return;
      model_.setValueText(text);
      render();
    });
    slider_->setRange(static_cast<int>(range.min), static_cast<int>(range.max));
    // The page step is a twentieth of the range, at least 1. A range of 0..1000 gives 50; a range
    // of 0..10 gives 1, since 10 / 20 is 0.
    slider_->setPageStep(std::max(1, static_cast<int>((range.max - range.min) / 20)));
    if (side == LawSide::AgeLimit) {
      slider_->setTickPosition(QSlider::TicksBelow);
      slider_->setTickInterval(1);
    }
    auto* row = new QHBoxLayout;
    row->addWidget(slider_, 1);
    row->addWidget(spin_);
    left->addLayout(row);
    connect(slider_, &QSlider::valueChanged, this, [this](int v) {
      if (updating_) return;
      model_.setValue(v);
      render();
    });
  }
  left->addStretch();
  sides->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  current_ = sentence();
  right->addWidget(current_);
  right->addWidget(new QLabel(qtext(turn::LawDialogModel::kQuestion)));
  new_ = sentence();
  right->addWidget(new_);
  right->addStretch();
  sides->addLayout(right, 1);
  layout->addLayout(sides, 1);

  const OkCancelRow buttons = okCancelRow(this, "OK", "Abbruch");
  ok_ = buttons.ok;
  layout->addLayout(buttons.layout);
  guardOk(this, ok_, model_, [this](QWidget* parent, const std::string& title, const std::string& text) {
    message_(parent, title, text);
  });
  // The sentence in force is set once here; render redraws only the new sentence.
  current_->setText(qtext(model_.currentText()));
  render();
}

void LawDialog::render() {
  // The list, slider and number-edit handlers return at once while updating_ is set, so setting
  // their values here does not call back into the model.
  updating_ = true;
  const auto option = model_.option();
  for (size_t i = 0; i < options_.size(); ++i) {
    // An option is unchecked only with the group's exclusivity lifted for the moment.
    if (!option || *option != i) {
      optionGroup_->setExclusive(false);
      options_[i]->setChecked(false);
      optionGroup_->setExclusive(true);
    } else {
      options_[i]->setChecked(true);
    }
  }
  if (slider_ != nullptr) {
    slider_->setValue(static_cast<int>(model_.value()));
    showNumberText(spin_, model_.valueText());
  }
  new_->setText(qtext(model_.newText()));
  updateOk(ok_, model_);
  updating_ = false;
}

}  // namespace ovrel::gui
