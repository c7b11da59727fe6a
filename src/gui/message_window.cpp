/*
 * Shows a message being composed in a dialog, with a receiver box, a subject line and a body
 * prefilled from the given ComposedMessage. When the message names a receiver, the box lists the
 * message's receivers and message() maps the chosen index back into that list. Otherwise the box
 * holds one fixed entry and the receiver stays unset. "Senden" rebuilds the message from the
 * fields and hands it to the exchange, and the dialog closes only when sending succeeds.
 */
#include "gui/message_window.hpp"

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

// ---- "Mitteilung"

MessageWindow::MessageWindow(net::Exchange& exchange, net::ComposedMessage message, QWidget* parent)
    : QDialog(parent), exchange_(exchange), message_(std::move(message)) {
  setWindowTitle(QStringLiteral("Mitteilung"));
  resize(600, 310);
  receivers_ = new QComboBox(this);
  if (message_.receiver) {
    for (const std::string& r : message_.receivers) receivers_->addItem(qtext(r));
    // findText gives -1 when the receiver is not among the listed receivers; clamping to 0 then
    // selects the first one.
    receivers_->setCurrentIndex(std::max(0, receivers_->findText(qtext(*message_.receiver))));
  } else {
    // This entry only labels the box: message() leaves the receiver unset in this case whatever
    // the box shows.
    receivers_->addItem(QStringLiteral("An alle Spieler"));
  }
  subject_ = new QLineEdit(this);
  subject_->setPlaceholderText(QStringLiteral("(Betreff)"));
  subject_->setText(qtext(message_.subject));
  body_ = new QPlainTextEdit(this);
  body_->setPlainText(qtext(message_.body));
  auto* cancel = new QPushButton(QStringLiteral("Abbruch"), this);
  send_ = new QPushButton(QStringLiteral("Senden"), this);
  auto* grid = new QGridLayout;
  grid->addWidget(label(this, QStringLiteral("An:")), 0, 0);
  grid->addWidget(receivers_, 0, 1);
  grid->addWidget(label(this, QStringLiteral("Titel")), 1, 0);
  grid->addWidget(subject_, 1, 1);
  grid->addWidget(label(this, QStringLiteral("Text")), 2, 0, Qt::AlignTop);
  grid->addWidget(body_, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancel);
  buttons->addWidget(send_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(send_, &QPushButton::clicked, this, [this] {
    // A message the server did not take keeps the window open, so that its text is not lost.
    if (net::SendComposedMessage(exchange_, this->message())) accept();
  });
  prepareForKeyboard(this);
}

net::ComposedMessage MessageWindow::message() const {
  net::ComposedMessage m = message_;
  // The combo box was filled from message_.receivers in order, so its current index is also an
  // index into that vector.
  if (m.receiver && receivers_->currentIndex() >= 0)
    m.receiver = message_.receivers[static_cast<size_t>(receivers_->currentIndex())];
  // Subject and body always come from the fields, so the texts the dialog was opened with are
  // replaced by whatever the user edited.
  m.subject = subject_->text().toStdString();
  m.body = body_->toPlainText().toStdString();
  return m;
}

}  // namespace ovrel::gui
