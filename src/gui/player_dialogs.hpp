#pragma once
// The player selection, the new player dialog and the change-of-data dialog: widgets over the
// player account models. Player and game names are shown as plain text.
#include <QDialog>

#include "shell/player_accounts.hpp"

class QLineEdit;
class QLabel;
class QListView;
class QPushButton;
class QTableView;

namespace ovrel::gui {

class RowModel;

// "Spieler auswählen": returns the model's choice; "Beenden" and the close box quit ("").
class PlayerSelectionDialog : public QDialog {
 public:
  PlayerSelectionDialog(std::filesystem::path clientFolder, platform::Log& log, platform::Ui& ui,
                        const platform::Clock& clock, QWidget* parent = nullptr);
  [[nodiscard]] const shell::PlayerChoice& choice() const { return choice_; }
  shell::PlayerSelection& model() { return model_; }

  QTableView* list() const { return list_; }
  QPushButton* startButton() const { return start_; }
  QPushButton* newButton() const { return new_; }
  QPushButton* quitButton() const { return quit_; }

  void reject() override;

 private:
  void render();
  void finish(std::optional<shell::PlayerChoice> choice);
  std::optional<size_t> currentRow() const;

  shell::PlayerSelection model_;
  platform::Log& log_;
  platform::Ui& ui_;
  const platform::Clock& clock_;
  shell::PlayerChoice choice_;
  RowModel* rows_;
  QTableView* list_;
  QPushButton* new_;
  QPushButton* quit_;
  QPushButton* start_;
};

// "Anmelden" for a new player.
class NewPlayerWindow : public QDialog {
 public:
  NewPlayerWindow(shell::NewPlayerDialog& model, QWidget* parent = nullptr);
  QLineEdit* firstName() const { return first_; }
  QLineEdit* surname() const { return surname_; }
  QLineEdit* playerName() const { return player_; }
  QLineEdit* email() const { return email_; }
  QPushButton* signInButton() const { return ok_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void take();
  shell::NewPlayerDialog& model_;
  QLineEdit* first_;
  QLineEdit* surname_;
  QLineEdit* player_;
  QLineEdit* email_;
  QPushButton* ok_;
};

// "Spieldaten ändern".
class ChangeDataWindow : public QDialog {
 public:
  ChangeDataWindow(shell::ChangeDataDialog& model, QWidget* parent = nullptr);
  QTableView* list() const { return list_; }
  QLineEdit* nameField() const { return name_; }
  QPushButton* changeButton() const { return change_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void render();
  shell::ChangeDataDialog& model_;
  RowModel* rows_;
  QTableView* list_;
  QLineEdit* name_;
  QLabel* first_;
  QLabel* surname_;
  QPushButton* change_;
};

// A table view as the lists of the program use it: whole rows selected, the selection shown also
// without the focus, no editing, no grid.
QTableView* makeList(QWidget* parent, RowModel* model, bool multiSelection = false);
// The selected rows of a list, in ascending order.
std::vector<size_t> selectedRows(const QTableView* list);
// Selects exactly the given rows (signals of the selection model blocked).
void showSelection(QTableView* list, const std::vector<size_t>& rows);

}  // namespace ovrel::gui
