/*
 * Builds the founding dialog over turn::FoundingDialogModel and mirrors it: the name with its test
 * button, three slider-and-box pairs for value per share, number of shares and founder share, and
 * the capital and cost lines. Each input calls a model setter and then render(), which rewrites
 * every widget from the model's LinkedValue triples and texts. The updating_ flag, set only during
 * render(), keeps the sliders' valueChanged signals from feeding redrawn values back to the model.
 * The messages of "testen" and of a refused "OK" go through message_, which setMessageBox can
 * replace.
 */
#include "gui/founding_dialog.hpp"

#include <QGridLayout>

namespace ovrel::gui {

namespace {

// Range before value: QSlider clamps setValue into its current range, so setting the value first
// could cut it to the old range.
void showLinked(QSlider* slider, QLineEdit* edit, const turn::LinkedValue& v) {
  slider->setRange(static_cast<int>(v.sliderMin), static_cast<int>(v.sliderMax));
  slider->setValue(static_cast<int>(v.value));
  showNumberText(edit, v.text);
}

}  // namespace

FoundingDialog::FoundingDialog(turn::FoundingDialogModel& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  setWindowTitle(qtext(model_.title()));
  resize(510, 270);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Name"), 0, 0);
  name_ = new QLineEdit;
  grid->addWidget(name_, 0, 1);
  test_ = new QPushButton("testen");
  grid->addWidget(test_, 0, 2);

  using Typed = void (turn::FoundingDialogModel::*)(std::string_view);
  // One builder for the three rows: typed names the model setter the row's box calls, and the new
  // slider and box are handed back through the reference parameters into the members.
  const auto sliderRow = [&](int row, const char* caption, QSlider*& slider, QLineEdit*& edit, Typed typed) {
    auto* label = new QLabel(QString::fromUtf8(caption));
    label->setWordWrap(true);
    grid->addWidget(label, row, 0);
    slider = new QSlider(Qt::Horizontal);
    // this and typed are captured by value, since the lambda runs long after sliderRow has
    // returned.
    edit = numberEdit(this, [this, typed](const std::string& text) {
      (model_.*typed)(text);
      render();
    });
    grid->addWidget(slider, row, 1);
    grid->addWidget(edit, row, 2);
  };
  sliderRow(1, "Wert / Anteil", valueSlider_, valueSpin_, &turn::FoundingDialogModel::setValuePerShareText);
  sliderRow(2, "Anzahl Anteile", sharesSlider_, sharesSpin_, &turn::FoundingDialogModel::setSharesText);
  for (QSlider* s : {valueSlider_, sharesSlider_})
    s->setToolTip(qtext(turn::FoundingDialogModel::kSliderToolTip));
  capital_ = plainText();
  grid->addWidget(capital_, 3, 0, 1, 3);
  sliderRow(4, "Anzahl der Besitzeraktien bei Gründung", founderSlider_, founderSpin_,
            &turn::FoundingDialogModel::setFounderPercentText);
  cost_ = plainText();
  grid->addWidget(cost_, 5, 0, 1, 3);
  grid->setColumnStretch(1, 1);
  grid->setColumnMinimumWidth(0, 150);
  grid->setRowStretch(6, 1);

  const OkCancelRow buttons = okCancelRow(this, "OK", "Abbruch");
  ok_ = buttons.ok;
  ok_->setToolTip(qtext(model_.toolTip()));
  grid->addLayout(buttons.layout, 7, 0, 1, 3);

  connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Composed form: a letter typed as base letter and accent is the one Latin-1 letter it shows.
    model_.setName(text.normalized(QString::NormalizationForm_C).toStdString());
    render();
  });
  // The result of the test is shown as the model words it; the dialog itself does not decide
  // whether the name is free.
  connect(test_, &QPushButton::clicked, this, [this] {
    const turn::DialogMessage m = model_.testName();
    message_(this, m.title, m.text);
  });
  connect(valueSlider_, &QSlider::valueChanged, this, [this](int v) {
    if (updating_) return;
    model_.setValuePerShare(v, false);
    render();
  });
  connect(sharesSlider_, &QSlider::valueChanged, this, [this](int v) {
    if (updating_) return;
    model_.setShares(v, false);
    render();
  });
  connect(founderSlider_, &QSlider::valueChanged, this, [this](int v) {
    if (updating_) return;
    model_.setFounderPercent(v, false);
    render();
  });
  // The name test is repeated at "OK": someone may have taken the name since "testen".
  guardOk(this, ok_, model_, [this](QWidget* parent, const std::string& title, const std::string& text) {
    message_(parent, title, text);
  });
  // One render() fills every widget from the model before the dialog is first shown.
  render();
}

void FoundingDialog::render() {
  // While this is set the three slider handlers return at once, so setRange and setValue below
  // cannot call the model's setters.
  updating_ = true;
  showLinked(valueSlider_, valueSpin_, model_.valuePerShare());
  showLinked(sharesSlider_, sharesSpin_, model_.shares());
  showLinked(founderSlider_, founderSpin_, model_.founderPercent());
  capital_->setText(qtext(model_.capitalText()));
  cost_->setText(qtext(model_.costText()));
  updateOk(ok_, model_);
  updating_ = false;
}

}  // namespace ovrel::gui
