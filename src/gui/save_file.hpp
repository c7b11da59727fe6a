#pragma once
// Saving what a list or a chart shows to a file the player chooses: the file chooser (replaceable,
// so that tests name the file) and the write through platform::safeSave, with a German message box
// when it fails.
#include <QString>
#include <QWidget>
#include <functional>
#include <string_view>

namespace ovrel::gui {

// Asks where to save: the file chosen, or an empty text when the player cancelled. `suggested` is
// the name offered, `filter` the chooser's filter ("CSV-Dateien (*.csv)").
using SaveFileChooser = std::function<QString(QWidget* parent, const QString& title, const QString& suggested,
                                              const QString& filter)>;
QString chooseSaveFile(QWidget* parent, const QString& title, const QString& suggested,
                       const QString& filter);

// The chosen file with `suffix` ("csv") added when the name has no suffix of its own.
QString withSuffix(const QString& file, const QString& suffix);

// Writes the bytes to the file (a temporary file renamed over it: a file that was there stays whole
// when writing fails). False after the message box "Fehler" / "Die Datei <file> konnte nicht
// gespeichert werden." was shown over parent.
bool saveBytes(QWidget* parent, const QString& file, std::string_view bytes);

}  // namespace ovrel::gui
