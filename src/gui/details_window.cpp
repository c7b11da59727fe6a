/*
 * Builds "Spiel Details" from the shell model. The model's text goes into a read-only box and a
 * right-aligned "OK" accepts the dialog. Keyboard and screen-reader setup runs last, once the
 * layout exists.
 */
#include "gui/details_window.hpp"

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

DetailsWindow::DetailsWindow(const shell::DetailsDialog& details, QWidget* parent) : QDialog(parent) {
  setWindowTitle(qtext(shell::DetailsDialog::kTitle));
  resize(453, 444);
  text_ = readOnlyText(this);
  // Shown as plain text, so server text is never read as markup.
  text_->setPlainText(qtext(details.text));
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addWidget(ok, 0, Qt::AlignRight);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // Must follow the layout. The text box has no label, so it is named by the window's title,
  // "Spiel Details" being kDetailsDialog::kTitle's text.
  prepareForKeyboard(this);
}

}  // namespace ovrel::gui
