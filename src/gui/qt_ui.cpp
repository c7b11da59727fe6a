/*
 * Implements the Ui port with Qt dialogs and a modal progress window for transfers that run on the
 * GUI thread. Message boxes and input dialogs open over parent_, with UTF-8 texts shown as plain
 * text. openProgress creates the progress window. setProgress, pollTransfer and wait then give the
 * event loop short turns, so the window stays painted and its cancel request can be read.
 * Cancelling only sets a flag that the transfer reads, and closeProgress, through finish, is what
 * closes the window.
 */
#include "gui/qt_ui.hpp"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QThread>

namespace ovrel::gui {

ProgressWindow::ProgressWindow(QWidget* parent, const QString& title) : QDialog(parent) {
  setWindowTitle(title);
  setFixedSize(420, 100);
  setWindowModality(Qt::ApplicationModal);
  text_ = new QLabel(this);
  text_->setTextFormat(Qt::PlainText);
  text_->setGeometry(10, 10, 400, 20);
  bar_ = new QProgressBar(this);
  bar_->setGeometry(10, 40, 400, 20);
  bar_->setRange(0, 100);
  bar_->setValue(0);
  cancel_ = new QPushButton(QStringLiteral("Abbrechen"), this);
  cancel_->setGeometry(310, 68, 100, 25);
  // Return typed into another window must not end a transfer: only a press on it does.
  cancel_->setAutoDefault(false);
  connect(cancel_, &QPushButton::clicked, this, [this] { requestCancel(); });
}

void ProgressWindow::setProgress(const QString& text, int percent) {
  text_->setText(text);
  // Percentages outside 0..100 are clamped: 130 shows as 100, -5 as 0. The repaint is immediate
  // because the transfer holds the thread and the event loop may not run before the next update.
  bar_->setValue(std::clamp(percent, 0, 100));
  repaint();
}

void ProgressWindow::finish() {
  // finished_ is set before close so that closeEvent accepts the close instead of turning it into
  // a cancel request.
  finished_ = true;
  close();
}

void ProgressWindow::requestCancel() {
  cancelRequested_ = true;
  // Pressed once is enough: the transfer ends at its next poll.
  cancel_->setEnabled(false);
}

void ProgressWindow::reject() {
  // After finish, rejecting closes normally; before it, any reject only requests cancelling.
  if (finished_) {
    QDialog::reject();
    return;
  }
  requestCancel();
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
  if (finished_) {
    event->accept();
    return;
  }
  // The close box ends the transfer like "Abbrechen"; the window goes when the transfer has ended.
  event->ignore();
  requestCancel();
}

void ProgressWindow::keyPressEvent(QKeyEvent* event) {
  // Escape is handled here so that it cancels while the window stays open.
  if (event->key() == Qt::Key_Escape) {
    requestCancel();
    return;
  }
  QDialog::keyPressEvent(event);
}

namespace {

int showBox(QWidget* parent, QMessageBox::Icon icon, std::string_view title, std::string_view text,
            QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, qtext(title), qtext(text), buttons, parent);
  box.setTextFormat(Qt::PlainText);
  // The answers in German whatever translations the system has.
  if (auto* b = box.button(QMessageBox::Yes)) b->setText(QStringLiteral("Ja"));
  if (auto* b = box.button(QMessageBox::No)) b->setText(QStringLiteral("Nein"));
  if (auto* b = box.button(QMessageBox::Cancel)) b->setText(QStringLiteral("Abbrechen"));
  if (auto* b = box.button(QMessageBox::Ok)) b->setText(QStringLiteral("OK"));
  return box.exec();
}

}  // namespace

void QtUi::message(std::string_view title, std::string_view text) {
  // These three titles get a warning icon; every other title gets an information icon.
  const bool problem = title == "Fehler" || title == "Problem" || title == "Achtung";
  showBox(parent_, problem ? QMessageBox::Warning : QMessageBox::Information, title, text, QMessageBox::Ok);
}

bool QtUi::askYesNo(std::string_view title, std::string_view text) {
  return showBox(parent_, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

platform::Answer QtUi::askYesNoCancel(std::string_view title, std::string_view text) {
  switch (showBox(parent_, QMessageBox::Question, title, text,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes: return platform::Answer::Yes;
    case QMessageBox::No: return platform::Answer::No;
    // Cancel, and any other result of the box, count as Cancel.
    default: return platform::Answer::Cancel;
  }
}

std::optional<std::string> QtUi::inputText(std::string_view title, std::string_view prompt,
                                           std::string_view initial) {
  bool ok = false;
  const QString text = QInputDialog::getText(parent_, qtext(title), qtext(prompt), QLineEdit::Normal, qtext(initial), &ok);
  if (!ok) return std::nullopt;
  return text.toStdString();
}

std::optional<size_t> QtUi::chooseFromList(std::string_view title, std::string_view prompt,
                                           const std::vector<std::string>& items) {
  // An empty list returns no index without showing a dialog.
  if (items.empty()) return std::nullopt;
  QStringList list;
  for (const auto& item : items) list << qtext(item);
  bool ok = false;
  const QString chosen = QInputDialog::getItem(parent_, qtext(title), qtext(prompt), list, 0, false, &ok);
  if (!ok) return std::nullopt;
  // The index is found by text, so with duplicate items the first match wins: choosing the second
  // "A" of {"A","B","A"} yields 0.
  const auto index = list.indexOf(chosen);
  if (index < 0) return std::nullopt;
  return static_cast<size_t>(index);
}

std::string QtUi::chooseFolder(std::string_view title, std::string_view startFolder) {
  const QString folder = QFileDialog::getExistingDirectory(parent_, qtext(title), qtext(startFolder));
  if (folder.isEmpty()) return "";
  // A chosen folder always ends in '/', e.g. "/data/x" becomes "/data/x/"; a cancelled dialog
  // gives an empty string.
  return (folder.endsWith('/') ? folder : folder + '/').toStdString();
}

std::string QtUi::chooseFile(std::string_view title, std::string_view startFolder, std::string_view filter,
                             bool forSaving) {
  const QString file = forSaving ? QFileDialog::getSaveFileName(parent_, qtext(title), qtext(startFolder), qtext(filter))
                                 : QFileDialog::getOpenFileName(parent_, qtext(title), qtext(startFolder), qtext(filter));
  // A cancelled file dialog gives an empty string.
  return file.toStdString();
}

void QtUi::openProgress(std::string_view title) {
  // Any earlier progress window is finished first, so at most one is open.
  closeProgress();
  // Above the dialog that started the transfer (the "Mitteilung" window, the sign-in dialog).
  QWidget* owner = QApplication::activeModalWidget();
  progress_ = new ProgressWindow(owner != nullptr ? owner : parent_.data(), qtext(title));
  // The window deletes itself once closed; progress_ is a QPointer and then reads null.
  progress_->setAttribute(Qt::WA_DeleteOnClose);
  progress_->show();
  // User input is held back so the window can paint before the transfer starts without letting
  // clicks through.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // This starts the interval that pollTransfer measures.
  sinceServed_.start();
}

void QtUi::setProgress(std::string_view text, int percent) {
  if (!progress_) return;
  progress_->setProgress(qtext(text), percent);
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtUi::closeProgress() {
  if (progress_) progress_->finish();
  progress_ = nullptr;
}

bool QtUi::pollTransfer() {
  if (!progress_) return false;
  // Serving events at most every kServeEveryMs, 20 ms, keeps a fast transfer from spending its
  // time in the event loop.
  if (sinceServed_.hasExpired(kServeEveryMs)) {
    // The progress window is modal: the input this lets through can reach only it.
    QApplication::processEvents(QEventLoop::AllEvents);
    sinceServed_.start();
  }
  // progress_ is checked again because the events just served may have closed and deleted the
  // window.
  return progress_ && progress_->cancelRequested();
}

bool QtUi::wait(int milliseconds) {
  // The window stays painted while the user reads what it says. Input waits until the pause ends,
  // except in the progress window, whose "Abbrechen" ends the pause.
  QDeadlineTimer deadline(milliseconds);
  for (;;) {
    if (progress_ && progress_->cancelRequested()) return true;
    if (deadline.hasExpired()) return false;
    // Each turn serves events for up to 20 ms and then sleeps 10 ms, so the cancel flag and the
    // deadline are checked about every 10 to 30 ms.
    QApplication::processEvents(progress_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents, 20);
    QThread::msleep(10);
  }
}

}  // namespace ovrel::gui
