/*
 * Builds the services dialog with two tabs. The general tab holds only an admin-message button.
 * The per-game tab holds the game list, a ZAT reminder checkbox, the hours before ZAT and a second
 * admin-message button. Each widget change is passed to shell::ServicesDialog, and render copies
 * the model's reminder, hours and enabled states back onto the widgets. Both message buttons call
 * runMessageWindow over the given net::Exchange with the message the model builds at click time.
 */
#include "gui/services_window.hpp"

#include "gui/accessibility.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "gui/dialogs.hpp"
#include "gui/player_dialogs.hpp"
#include "gui/qt_ui.hpp"
#include "gui/row_model.hpp"
#include "gui/window_support.hpp"
#include "shell/help_topics.hpp"

namespace ovrel::gui {

// ---- services

ServicesWindow::ServicesWindow(shell::ServicesDialog& model, net::Exchange& exchange, QWidget* parent)
    : QDialog(parent), model_(model) {
  setWindowTitle(qtext(shell::ServicesDialog::kTitle));
  resize(600, 300);
  auto* tabs = new QTabWidget(this);
  auto* general = new QWidget;
  auto* generalMessage = new QPushButton(QStringLiteral("Msg an Admin senden"), general);
  auto* generalLayout = new QVBoxLayout(general);
  generalLayout->addWidget(generalMessage, 0, Qt::AlignLeft);
  generalLayout->addStretch();

  auto* forGames = new QWidget;
  games_ = new QListWidget(forGames);
  // The game list is filled once from the model and is not rebuilt by render.
  for (const std::string& game : model_.games()) games_->addItem(qtext(game));
  reminder_ = new QCheckBox(QStringLiteral("ErinnerungMsg für ZAT"), forGames);
  hours_ = new QSpinBox(forGames);
  hours_->setRange(shell::ServicesDialog::kMinHours, shell::ServicesDialog::kMaxHours);
  hoursLabel_ = label(forGames, QStringLiteral("Stunden vor ZAT"));
  gameMessage_ = new QPushButton(QStringLiteral("Msg an Admin senden"), forGames);
  auto* left = new QVBoxLayout;
  left->addWidget(label(forGames, QStringLiteral("Spiele")));
  left->addWidget(games_);
  auto* right = new QGridLayout;
  right->addWidget(reminder_, 0, 0, 1, 2);
  right->addWidget(hours_, 1, 0);
  right->addWidget(hoursLabel_, 1, 1);
  right->addWidget(gameMessage_, 2, 0, 1, 2, Qt::AlignLeft);
  right->setRowStretch(3, 1);
  auto* gamesLayout = new QHBoxLayout(forGames);
  gamesLayout->addLayout(left, 1);
  gamesLayout->addLayout(right, 1);
  tabs->addTab(general, QStringLiteral("Allgemein"));
  tabs->addTab(forGames, QStringLiteral("Für Spiele"));
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addWidget(ok, 0, Qt::AlignRight);

  connect(games_, &QListWidget::currentRowChanged, this, [this](int row) {
    // currentRowChanged reports -1 when no row is current. That is passed as nullopt, so the model
    // holds no selected game.
    model_.select(row < 0 ? std::nullopt : std::optional<size_t>(static_cast<size_t>(row)));
    // render follows so the checkbox, hours and buttons show the model's values and enabled states
    // after the new selection.
    render();
  });
  connect(reminder_, &QCheckBox::toggled, this, [this](bool on) {
    model_.setReminder(on);
    // Toggling the reminder can change what the model reports, for example whether hours are
    // enabled, so the widgets are redrawn.
    render();
  });
  // No render here, because the spin box already shows the value it reports.
  connect(hours_, &QSpinBox::valueChanged, this, [this](int value) { model_.setHours(value); });
  connect(generalMessage, &QPushButton::clicked, this,
          [this, &exchange] { runMessageWindow(exchange, model_.generalAdminMessage(), this); });
  connect(gameMessage_, &QPushButton::clicked, this,
          [this, &exchange] { runMessageWindow(exchange, model_.gameAdminMessage(), this); });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  render();
  prepareForKeyboard(this);
}

void ServicesWindow::render() {
  // The blockers keep setChecked and setValue from firing toggled and valueChanged, which would
  // call back into the model from inside render.
  const QSignalBlocker b1(reminder_);
  const QSignalBlocker b2(hours_);
  reminder_->setChecked(model_.reminder());
  hours_->setValue(model_.hours());
  reminder_->setEnabled(model_.gameControlsEnabled());
  hoursLabel_->setEnabled(model_.gameControlsEnabled());
  gameMessage_->setEnabled(model_.gameControlsEnabled());
  // The hours box has its own enabled rule, separate from the other game controls.
  hours_->setEnabled(model_.hoursEnabled());
}

}  // namespace ovrel::gui
