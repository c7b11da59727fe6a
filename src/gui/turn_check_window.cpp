/*
 * Builds the turn-check dialog: a findings list with the TurnCheck column widths and a
 * right-aligned "Erneut prüfen" button. The headers start empty, so the widths wait until rows
 * bring columns. The window itself fills and connects nothing.
 */
#include "gui/turn_check_window.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "gui/qt_text.hpp"
#include "shell/game_window_model.hpp"

namespace ovrel::gui {

TurnCheckWindow::TurnCheckWindow(Icons* icons, QWidget* parent) : QDialog(parent) {
  setWindowTitle(qtext(views::kTurnCheckTitle));
  resize(1000, 420);
  auto* layout = new QVBoxLayout(this);
  findings_ = new ListView(new ViewTableModel({}, icons, this), shell::gameListInfo(shell::GameList::TurnCheck).widths);
  findings_->setAccessibleName(qtext(views::kTurnCheckTitle));
  findings_->setToolTip("Doppelklick wählt den Befehl in \"Aktionen\" aus");
  layout->addWidget(findings_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  checkAgain_ = new QPushButton(qtext(views::kCheckAgainCaption), this);
  buttons->addWidget(checkAgain_);
  layout->addLayout(buttons);
}

}  // namespace ovrel::gui
