/*
 * Wraps saving a file: the Qt save chooser, a suffix added only when the chosen name has none, and
 * a write through platform::safeSave that shows a plain-text warning box when it returns false.
 */
#include "gui/save_file.hpp"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "platform/files.hpp"

namespace ovrel::gui {

QString chooseSaveFile(QWidget* parent, const QString& title, const QString& suggested,
                       const QString& filter) {
  return QFileDialog::getSaveFileName(parent, title, suggested, filter);
}

QString withSuffix(const QString& file, const QString& suffix) {
  // An empty name from a cancelled chooser stays empty, and "a.txt" stays as it is. "a" with
  // suffix "csv" becomes "a.csv".
  if (file.isEmpty() || !QFileInfo(file).suffix().isEmpty()) return file;
  return file + "." + suffix;
}

bool saveBytes(QWidget* parent, const QString& file, std::string_view bytes) {
  if (platform::safeSave(std::filesystem::path(file.toStdString()), bytes)) return true;
  QMessageBox box(QMessageBox::Warning, "Fehler", "Die Datei " + file + " konnte nicht gespeichert werden.",
                  QMessageBox::Ok, parent);
  // Plain text, so a file name that looks like markup is shown exactly as typed.
  box.setTextFormat(Qt::PlainText);
  box.exec();
  return false;
}

}  // namespace ovrel::gui
