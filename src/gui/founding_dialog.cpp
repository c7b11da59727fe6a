#include "gui/founding_dialog.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ovrel::gui {

namespace {

void showLinked(QSlider* slider, QSpinBox* spin, const turn::LinkedValue& v) {
  slider->setRange(static_cast<int>(v.sliderMin), static_cast<int>(v.sliderMax));
  slider->setValue(static_cast<int>(v.value));
  spin->setRange(static_cast<int>(v.spinMin), static_cast<int>(v.spinMax));
  spin->setValue(static_cast<int>(v.value));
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

  const auto sliderRow = [&](int row, const char* caption, QSlider*& slider, QSpinBox*& spin) {
    auto* label = new QLabel(QString::fromUtf8(caption));
    label->setWordWrap(true);
    grid->addWidget(label, row, 0);
    slider = new QSlider(Qt::Horizontal);
    spin = new QSpinBox;
    spin->setMinimumWidth(110);
    grid->addWidget(slider, row, 1);
    grid->addWidget(spin, row, 2);
  };
  sliderRow(1, "Wert / Anteil", valueSlider_, valueSpin_);
  sliderRow(2, "Anzahl Anteile", sharesSlider_, sharesSpin_);
  for (QSlider* s : {valueSlider_, sharesSlider_})
    s->setToolTip(qtext(turn::FoundingDialogModel::kSliderToolTip));
  capital_ = plainText();
  grid->addWidget(capital_, 3, 0, 1, 3);
  sliderRow(4, "Anzahl der Besitzeraktien bei Gründung", founderSlider_, founderSpin_);
  cost_ = plainText();
  grid->addWidget(cost_, 5, 0, 1, 3);
  grid->setColumnStretch(1, 1);
  grid->setColumnMinimumWidth(0, 150);
  grid->setRowStretch(6, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* cancel = new QPushButton("Abbruch");
  ok_ = new QPushButton("OK");
  ok_->setDefault(true);
  ok_->setToolTip(qtext(model_.toolTip()));
  buttons->addWidget(cancel);
  buttons->addWidget(ok_);
  grid->addLayout(buttons, 7, 0, 1, 3);

  connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
    model_.setName(text.toStdString());
    render();
  });
  connect(test_, &QPushButton::clicked, this, [this] {
    const turn::DialogMessage m = model_.testName();
    message_(this, m.title, m.text);
  });
  const auto linked = [this](QSlider* slider, QSpinBox* spin, auto set) {
    connect(slider, &QSlider::valueChanged, this, [this, set](int v) {
      if (updating_) return;
      set(v, false);
      render();
    });
    connect(spin, &QSpinBox::valueChanged, this, [this, set](int v) {
      if (updating_) return;
      set(v, true);
      render();
    });
  };
  linked(valueSlider_, valueSpin_, [this](int64_t v, bool spin) { model_.setValuePerShare(v, spin); });
  linked(sharesSlider_, sharesSpin_, [this](int64_t v, bool spin) { model_.setShares(v, spin); });
  linked(founderSlider_, founderSpin_, [this](int64_t v, bool) { model_.setFounderPercent(v); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ok_, &QPushButton::clicked, this, &FoundingDialog::confirm);
  render();
}

void FoundingDialog::confirm() {
  if (!model_.okEnabled()) return;
  // The name test is repeated: someone may have taken the name since "testen".
  if (const auto refusal = model_.refusal()) {
    message_(this, refusal->title, refusal->text);
    return;
  }
  accept();
}

void FoundingDialog::render() {
  updating_ = true;
  showLinked(valueSlider_, valueSpin_, model_.valuePerShare());
  showLinked(sharesSlider_, sharesSpin_, model_.shares());
  showLinked(founderSlider_, founderSpin_, model_.founderPercent());
  capital_->setText(qtext(model_.capitalText()));
  cost_->setText(qtext(model_.costText()));
  ok_->setEnabled(model_.okEnabled());
  updating_ = false;
}

}  // namespace ovrel::gui
