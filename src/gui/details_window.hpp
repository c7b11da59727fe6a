#pragma once
// A dialog of the main window over its shell model; texts from the server are shown as plain text.
#include <QDialog>

#include "shell/sign_in_models.hpp"

class QPlainTextEdit;

namespace ovrel::gui {

// "Spiel Details": the text, read-only, and "OK".
class DetailsWindow : public QDialog {
 public:
  DetailsWindow(const shell::DetailsDialog& details, QWidget* parent = nullptr);
  QPlainTextEdit* text() const { return text_; }

 private:
  QPlainTextEdit* text_;
};

}  // namespace ovrel::gui
