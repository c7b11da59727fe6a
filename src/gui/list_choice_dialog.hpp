#pragma once
// The list-choice window of the game window (the bank of a new current account, the machine that
// logs a forest, the owner of a new logo): a heading, a list with the choice's column captions and
// "OK". No row is chosen at first; "OK" is enabled only with a row, a double click chooses its row,
// and closing the window without a row chooses nothing.
#include <QDialog>
#include <QPushButton>
#include <optional>

#include "gui/view_model.hpp"
#include "shell/game_window_model.hpp"

namespace ovrel::gui {

class ListChoiceDialog : public QDialog {
 public:
  ListChoiceDialog(const shell::ListChoice& choice, Icons* icons, QWidget* parent);
  // The row chosen with "OK" or a double click; nothing before or when closed without one.
  [[nodiscard]] std::optional<size_t> chosen() const { return chosen_; }
  ListView* list() const { return list_; }
  QPushButton* ok() const { return ok_; }

 private:
  void choose();
  ListView* list_;
  QPushButton* ok_;
  std::optional<size_t> chosen_;
};

// Shows the choice modally; the row chosen.
std::optional<size_t> runListChoice(const shell::ListChoice& choice, Icons* icons, QWidget* parent);

}  // namespace ovrel::gui
