/*
 * Builds the fixed-size "Info" dialog: a read-only text area showing the shell's about text, and
 * an OK button that accepts the dialog. Children are placed by absolute geometry, not a layout.
 */
#include "gui/about_box.hpp"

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

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Info"));
  // The fixed size holds the geometry below: the text ends at x 310 and y 370, the button at y
  // 400, inside 319 by 407.
  setFixedSize(319, 407);
  auto* text = readOnlyText(this);
  text->setGeometry(10, 10, 300, 360);
  // Set as plain text, so no markup in the about text is interpreted.
  text->setPlainText(qtext(shell::aboutText()));
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setGeometry(120, 375, 70, 25);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  prepareForKeyboard(this);
}

}  // namespace ovrel::gui
