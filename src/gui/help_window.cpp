/*
 * Builds the help dialog: a topic tree on the left, filled recursively from shell::helpTopics(),
 * and a text browser on the right. Each tree item stores its topic number in Qt::UserRole. A click
 * maps that number to a page with shell::helpPageOfTopic. showPage then turns the page into a file
 * address under the program folder for the browser to load.
 */
#include "gui/help_window.hpp"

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

// ---- help and about

namespace {

// Depth-first: each topic becomes a child of `parent`, or a top-level item of the tree when parent
// is null, and its children are added under it before the next sibling.
void addTopics(QTreeWidget* tree, QTreeWidgetItem* parent, const std::vector<shell::HelpTopic>& topics) {
  for (const shell::HelpTopic& topic : topics) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, qtext(topic.text));
    item->setData(0, Qt::UserRole, topic.number);
    addTopics(tree, item, topic.children);
  }
}

}  // namespace

HelpWindow::HelpWindow(std::filesystem::path programFolder, int page, QWidget* parent)
    : QDialog(parent), programFolder_(std::move(programFolder)) {
  setWindowTitle(qtext(shell::kHelpTitle));
  resize(970, 650);
  topics_ = new QTreeWidget(this);
  topics_->setHeaderHidden(true);
  topics_->setFixedWidth(170);
  addTopics(topics_, nullptr, shell::helpTopics());
  topics_->expandAll();
  display_ = new QTextBrowser(this);
  display_->setOpenLinks(true);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  auto* upper = new QHBoxLayout;
  upper->addWidget(topics_);
  upper->addWidget(display_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(upper);
  layout->addWidget(ok, 0, Qt::AlignRight);
  connect(topics_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    // The tree item carries only the topic number; the page comes from the shell's mapping.
    showPage(shell::helpPageOfTopic(item->data(0, Qt::UserRole).toInt()));
  });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // The page asked for by the caller is shown before any topic is clicked.
  showPage(page);
  prepareForKeyboard(this);
}

void HelpWindow::showPage(int page) {
  const std::optional<std::string> file = shell::helpPageFile(page);
  // A page without a file leaves the display showing whatever it showed before.
  if (!file) return;
  display_->setSource(QUrl(qtext(shell::helpPageAddress(programFolder_, *file))));
}

}  // namespace ovrel::gui
