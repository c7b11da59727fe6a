#include "gui/info_window.hpp"

#include <algorithm>

#include <QPushButton>
#include <QVBoxLayout>

#include "gui/view_model.hpp"

namespace ovrel::gui {

InfoWindow::InfoWindow(const views::View& view, Icons* icons, QWidget* parent) : QDialog(parent) {
  setWindowTitle(view.texts.empty() ? QString() : QString::fromStdString(view.texts.front()));
  auto* layout = new QVBoxLayout(this);
  auto* list = new ListView(new ViewTableModel({"Information", ""}, icons), {120, 210});
  list->rowModel()->setView(view);
  // A row of one text ("Funktionseinschränkung: 0", "Mögliche Rohwaren") reads across both columns.
  for (size_t r = 0; r < view.rows.size(); ++r) {
    if (view.rows[r].cells.size() == 1) list->setSpan(static_cast<int>(r), 0, 1, 2);
  }
  // The captions ("Überziehungszins", "Konto bei Bank '...'") are read whole; a very long bank name
  // may still be cut.
  list->resizeColumnToContents(0);
  const int captions = std::clamp(list->columnWidth(0), 120, 260);
  list->setColumnWidth(0, captions);
  resize(captions + 240, 610);
  layout->addWidget(list);
  auto* ok = new QPushButton("OK");
  ok->setFixedWidth(70);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
}

}  // namespace ovrel::gui
