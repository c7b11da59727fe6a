/*
 * Builds "Veränderungen": a stretching list with the column widths of the game's changes list,
 * plus the check box below it; the rows are filled by the game window.
 */
#include "gui/changes_window.hpp"

#include <QVBoxLayout>

#include "gui/qt_text.hpp"
#include "shell/game_window_model.hpp"

namespace ovrel::gui {

ChangesWindow::ChangesWindow(Icons* icons, QWidget* parent) : QDialog(parent) {
  setWindowTitle("Veränderungen");
  resize(780, 520);
  auto* layout = new QVBoxLayout(this);
  changes_ = new ListView(new ViewTableModel({}, icons, this), shell::gameListInfo(shell::GameList::Changes).widths);
  // Named directly because no label stands before the list.
  changes_->setAccessibleName("Veränderungen");
  layout->addWidget(changes_, 1);
  showAtOpening_ = new QCheckBox("Beim Öffnen einer neuen Runde anzeigen", this);
  layout->addWidget(showAtOpening_);
}

}  // namespace ovrel::gui
