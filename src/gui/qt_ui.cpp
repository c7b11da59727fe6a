#include "gui/qt_ui.hpp"

#include <algorithm>

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QThread>

namespace ovrel::gui {

ProgressWindow::ProgressWindow(QWidget* parent, const QString& title) : QWidget(parent, Qt::Dialog) {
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
}

void ProgressWindow::setProgress(const QString& text, int percent) {
  text_->setText(text);
  bar_->setValue(std::clamp(percent, 0, 100));
  repaint();
}

namespace {

int showBox(QWidget* parent, QMessageBox::Icon icon, std::string_view title, std::string_view text,
            QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, qs(title), qs(text), buttons, parent);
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
    default: return platform::Answer::Cancel;
  }
}

std::optional<std::string> QtUi::inputText(std::string_view title, std::string_view prompt,
                                           std::string_view initial) {
  bool ok = false;
  const QString text = QInputDialog::getText(parent_, qs(title), qs(prompt), QLineEdit::Normal, qs(initial), &ok);
  if (!ok) return std::nullopt;
  return text.toStdString();
}

std::optional<size_t> QtUi::chooseFromList(std::string_view title, std::string_view prompt,
                                           const std::vector<std::string>& items) {
  if (items.empty()) return std::nullopt;
  QStringList list;
  for (const auto& item : items) list << qs(item);
  bool ok = false;
  const QString chosen = QInputDialog::getItem(parent_, qs(title), qs(prompt), list, 0, false, &ok);
  if (!ok) return std::nullopt;
  const auto index = list.indexOf(chosen);
  if (index < 0) return std::nullopt;
  return static_cast<size_t>(index);
}

std::string QtUi::chooseFolder(std::string_view title, std::string_view startFolder) {
  const QString folder = QFileDialog::getExistingDirectory(parent_, qs(title), qs(startFolder));
  if (folder.isEmpty()) return "";
  return (folder.endsWith('/') ? folder : folder + '/').toStdString();
}

std::string QtUi::chooseFile(std::string_view title, std::string_view startFolder, std::string_view filter,
                             bool forSaving) {
  const QString file = forSaving ? QFileDialog::getSaveFileName(parent_, qs(title), qs(startFolder), qs(filter))
                                 : QFileDialog::getOpenFileName(parent_, qs(title), qs(startFolder), qs(filter));
  return file.toStdString();
}

void QtUi::openProgress(std::string_view title) {
  closeProgress();
  progress_ = new ProgressWindow(parent_, qs(title));
  progress_->setAttribute(Qt::WA_DeleteOnClose);
  progress_->show();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtUi::setProgress(std::string_view text, int percent) {
  if (!progress_) return;
  progress_->setProgress(qs(text), percent);
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtUi::closeProgress() {
  if (progress_) progress_->close();
  progress_ = nullptr;
}

void QtUi::wait(int milliseconds) {
  // The window stays painted while the user reads what it says; input waits until the pause ends.
  QDeadlineTimer deadline(milliseconds);
  while (!deadline.hasExpired()) {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    QThread::msleep(10);
  }
}

}  // namespace ovrel::gui
