/*
 * Lays out the profit and loss dialog: a bold plain-text owner line on top, with the statement
 * list and the detail list side by side below it, sharing the width 3 to 2. Column widths come
 * from the shell's list settings for each list. The constructor leaves the owner line and both
 * lists empty.
 */
#include "gui/profit_loss_window.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "shell/game_window_model.hpp"

namespace ovrel::gui {

ProfitLossWindow::ProfitLossWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Gewinn- und Verlustrechnung");
  resize(640, 400);
  auto* outer = new QVBoxLayout(this);
  owner_ = new QLabel;
  owner_->setTextFormat(Qt::PlainText);
  QFont bold = owner_->font();
  bold.setBold(true);
  owner_->setFont(bold);
  outer->addWidget(owner_);
  auto* layout = new QHBoxLayout;
  outer->addLayout(layout, 1);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel("Gesamtrechnung"));
  statement_ = new ListView(new ViewTableModel({"Rechnungspunkt", "Betrag"}, nullptr),
                            shell::gameListInfo(shell::GameList::ProfitLoss).widths);
  left->addWidget(statement_);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel("Detailaufstellung"));
  detail_ = new ListView(new ViewTableModel({"Art", "Betrag"}, nullptr),
                         shell::gameListInfo(shell::GameList::ProfitLossDetail).widths);
  right->addWidget(detail_);
  layout->addLayout(left, 3);
  layout->addLayout(right, 2);
}

}  // namespace ovrel::gui
