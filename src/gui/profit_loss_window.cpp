#include "gui/profit_loss_window.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ovrel::gui {

ProfitLossWindow::ProfitLossWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Gewinn- und Verlustrechnung");
  resize(640, 400);
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel("Gesamtrechnung"));
  statement_ = new ListView(new ViewTableModel({"Rechnungspunkt", "Betrag"}, nullptr), {245, 90});
  left->addWidget(statement_);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel("Detailaufstellung"));
  detail_ = new ListView(new ViewTableModel({"Art", "Betrag"}, nullptr), {150, 80});
  right->addWidget(detail_);
  layout->addLayout(left, 3);
  layout->addLayout(right, 2);
}

}  // namespace ovrel::gui
