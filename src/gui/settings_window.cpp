/*
 * Builds the settings dialog over a shell::SettingsDialogModel: a page list beside a tab widget.
 * The three tabs hold the port and query interval, a folder tree over the file system, and three
 * start options. The page list and the tabs stay in step through the model's page number, a click
 * in the tree chooses a folder, and the port text is set back whenever the model keeps a different
 * text. OK copies every widget into the model and keeps the result of model_.ok(). Cancel, Escape
 * or closing the window call model_.cancel().
 */
#include "gui/settings_window.hpp"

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

// ---- settings

SettingsWindow::SettingsWindow(shell::SettingsDialogModel& model, QWidget* parent) : QDialog(parent), model_(model) {
  setWindowTitle(qtext(shell::kSettingsTitle));
  resize(740, 370);
  pages_ = new QListWidget(this);
  pages_->setFixedWidth(150);
  tabs_ = new QTabWidget(this);
  // The same page names label the list entries here and the three tabs below, so list row i and
  // tab i are the same page.
  for (std::string_view page : shell::kSettingsPages) pages_->addItem(qtext(page));

  auto* connection = new QWidget;
  port_ = new QLineEdit(connection);
  interval_ = new QSpinBox(connection);
  // The spin box limits the interval to the model's minimum and maximum minutes.
  interval_->setRange(shell::kMinIntervalMinutes, shell::kMaxIntervalMinutes);
  auto* connectionLayout = new QGridLayout(connection);
  connectionLayout->addWidget(label(connection, QStringLiteral("Port für Kommunikation mit Server")), 0, 0);
  connectionLayout->addWidget(port_, 0, 1);
  connectionLayout->addWidget(label(connection, QStringLiteral("Abfrage-Intervall (min)")), 1, 0);
  connectionLayout->addWidget(interval_, 1, 1);
  connectionLayout->setRowStretch(2, 1);

  auto* paths = new QWidget;
  folder_ = label(paths, {});
  folder_->setWordWrap(true);
  folders_ = new QFileSystemModel(this);
  // Only directories and drives are listed, without the "." and ".." entries.
  folders_->setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Drives);
  folders_->setRootPath(QStringLiteral("/"));
  tree_ = new QTreeView(paths);
  tree_->setModel(folders_);
  // Hides every column except the first, which holds the folder names.
  for (int column = 1; column < folders_->columnCount(); ++column) tree_->hideColumn(column);
  tree_->header()->hide();
  tree_->setMinimumSize(400, 170);
  // If the chosen folder is not found in the file-system model, the index is invalid and the tree
  // opens with no current item.
  const QModelIndex current = folders_->index(QString::fromStdString(model_.chosenFolder().string()));
  if (current.isValid()) {
    tree_->setCurrentIndex(current);
    tree_->scrollTo(current);
  }
  auto* pathsLayout = new QVBoxLayout(paths);
  pathsLayout->addWidget(folder_);
  pathsLayout->addWidget(tree_);

  auto* settings = new QWidget;
  auto* settingsLayout = new QVBoxLayout(settings);
  const char* options[] = {"Bei Spielstart aktualisieren", "Bei Spielstart auf Updates prüfen",
                           "Bei Spielstart den Spielstand laden"};
  // The loop count 3 matches the three option texts and the size of options_.
  for (int i = 0; i < 3; ++i) {
    options_[i] = new QCheckBox(QString::fromUtf8(options[i]), settings);
    settingsLayout->addWidget(options_[i]);
  }
  settingsLayout->addStretch();
  // Index 0 is refresh, 1 is updates and 2 is the saved state; takeAndAccept reads them back in
  // the same order.
  options_[0]->setChecked(model_.refreshAtStart);
  options_[1]->setChecked(model_.updateAtStart);
  options_[2]->setChecked(model_.stateAtStart);

  tabs_->addTab(connection, qtext(shell::kSettingsPages[0]));
  tabs_->addTab(paths, qtext(shell::kSettingsPages[1]));
  tabs_->addTab(settings, qtext(shell::kSettingsPages[2]));
  auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  auto* upper = new QHBoxLayout;
  upper->addWidget(pages_);
  upper->addWidget(tabs_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancel);
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(upper);
  layout->addLayout(buttons);

  port_->setText(qtext(model_.portText()));
  interval_->setValue(model_.intervalMinutes());
  // Both the page list and the tabs set the model's page; render then moves the other widget, with
  // its signals blocked so it does not echo.
  connect(pages_, &QListWidget::currentRowChanged, this, [this](int row) {
    model_.selectPage(row);
    render();
  });
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    model_.selectPage(index);
    render();
  });
  connect(port_, &QLineEdit::textEdited, this, [this](const QString& text) {
    model_.setPortText(text.toStdString());
    // When the model keeps a text other than what was typed, the box is set back to the model's
    // text. setText does not emit textEdited, so this does not recurse; comparing first leaves the
    // cursor alone when nothing changed.
    if (port_->text() != qtext(model_.portText())) port_->setText(qtext(model_.portText()));
  });
  // The spin box already shows the value, so no render is needed.
  connect(interval_, &QSpinBox::valueChanged, this, [this](int value) { model_.setIntervalMinutes(value); });
  connect(tree_, &QTreeView::clicked, this, [this](const QModelIndex& index) {
    model_.chooseFolder(folders_->filePath(index).toStdString());
    render();
  });
  connect(ok, &QPushButton::clicked, this, &SettingsWindow::takeAndAccept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // rejected is emitted for Cancel, Escape and closing the window, so every way out without OK
  // cancels the model.
  connect(this, &QDialog::rejected, this, [this] { model_.cancel(); });
  render();
  prepareForKeyboard(this);
}

void SettingsWindow::render() {
  const QSignalBlocker b1(pages_);
  const QSignalBlocker b2(tabs_);
  // One page number drives both widgets, which keeps list row and tab index equal.
  pages_->setCurrentRow(model_.page());
  tabs_->setCurrentIndex(model_.page());
  // The folder label shows the model's text for the chosen folder and is refreshed after each tree
  // click.
  folder_->setText(qtext(model_.folderLabel()));
}

void SettingsWindow::takeAndAccept() {
  // Port and interval are read again here, because a text set through setText never emits
  // textEdited and would otherwise not reach the model.
  model_.setPortText(port_->text().toStdString());
  model_.setIntervalMinutes(interval_->value());
  // The checkboxes have no signal connections, so this is the only place their state reaches the
  // model.
  model_.refreshAtStart = options_[0]->isChecked();
  model_.updateAtStart = options_[1]->isChecked();
  model_.stateAtStart = options_[2]->isChecked();
  // The result of model_.ok() is kept and reported by folderChanged.
  changed_ = model_.ok();
  accept();
}

}  // namespace ovrel::gui
