/*
 * Shared helpers for the turn dialogs. Lists are backed by a ViewTableModel and filled from the
 * model's DialogRows. Event filters turn a right click, the menu key, and Return or Enter into row
 * actions given as source rows or indexes. There are also labels, message and input boxes, the
 * OK/Cancel row, number edits, and guardOk, which lets OK close a dialog only when its model
 * allows it. Each filter's parent is its list, so the filter is destroyed with the list.
 */
#include "gui/dialog_support.hpp"

#include <QContextMenuEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QInputDialog>
#include <QMessageBox>
#include <QMouseEvent>

namespace ovrel::gui {

namespace {

// Installed on both the list and its viewport: mouse presses reach the viewport, while the
// keyboard's menu key reaches the list.
class RightClickFilter : public QObject {
 public:
  RightClickFilter(QAbstractItemView* list, std::function<void(int)> action)
      : QObject(list), list_(list), action_(std::move(action)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ContextMenu) {
      auto* menu = static_cast<QContextMenuEvent*>(event);
      // The menu key acts on the current row, but only when the event came to the list itself and
      // that row is valid.
      if (menu->reason() == QContextMenuEvent::Keyboard) {
        if (watched != list_ || !list_->currentIndex().isValid()) return QObject::eventFilter(watched, event);
        const int row = rowOf(list_->currentIndex());
        if (row >= 0) action_(row);
        return true;
      }
      // A right click on a row is the row's action (taken at the press); the list's menu opens
      // beside the rows.
      return menu->reason() == QContextMenuEvent::Mouse && list_->indexAt(menu->pos()).isValid();
    }
    // Right-button releases pass through, so only the press or double click runs the action.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) {
      return QObject::eventFilter(watched, event);
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::RightButton) return QObject::eventFilter(watched, event);
    const QModelIndex index = list_->indexAt(mouse->position().toPoint());
    if (index.isValid()) {
      const int row = rowOf(index);
      if (row >= 0) action_(row);
    }
    // Every right press is consumed, even one beside the rows, so the view never selects on a
    // right click.
    return true;
  }

 private:
  // A list the player sorted or searched: the row of the view it shows.
  [[nodiscard]] int rowOf(const QModelIndex& index) const {
    const auto* view = dynamic_cast<const ListView*>(list_);
    // Plain item views use the model row as is; for a ListView the row may be -1 when the index
    // has no source row, and the callers skip it.
    return view != nullptr ? view->sourceRow(index) : index.row();
  }

  QAbstractItemView* list_;
  std::function<void(int)> action_;
};

// Return and Enter on a list: its current row is activated.
class ActivateFilter : public QObject {
 public:
  ActivateFilter(QAbstractItemView* list, std::function<void(const QModelIndex&)> action)
      : QObject(list), list_(list), action_(std::move(action)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if ((key == Qt::Key_Return || key == Qt::Key_Enter) && list_->currentIndex().isValid()) {
        action_(list_->currentIndex());
        // Consuming the key keeps it from also reaching the dialog's default button.
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QAbstractItemView* list_;
  std::function<void(const QModelIndex&)> action_;
};

}  // namespace

ListView* dialogList(Icons* icons, const std::vector<int>& widths) {
  return new ListView(new ViewTableModel({}, icons), widths);
}

// Replaces the list's whole view: each DialogRow's cells and id are copied, and its icon name is
// turned into a RowIcon.
void showRows(ListView* list, const std::vector<std::string>& columns,
              const std::vector<turn::DialogRow>& rows) {
  views::View view;
  view.columns = columns;
  view.rows.reserve(rows.size());
  for (const auto& r : rows) {
    views::Row row;
    row.cells = r.cells;
    row.id = r.id;
    row.icon = views::RowIcon::fromName(r.icon);
    view.rows.push_back(std::move(row));
  }
  list->rowModel()->setView(view);
}

void onRightClick(QAbstractItemView* list, std::function<void(int row)> action) {
  auto* filter = new RightClickFilter(list, std::move(action));
  list->viewport()->installEventFilter(filter);
  list->installEventFilter(filter);
}

void onActivated(QAbstractItemView* list, std::function<void(const QModelIndex& index)> action) {
  // A double click passes the index clicked, and Return or Enter passes the current index, to the
  // same action.
  QObject::connect(list, &QAbstractItemView::doubleClicked, list, action);
  list->installEventFilter(new ActivateFilter(list, std::move(action)));
}

QLabel* plainText(const QString& text) {
  auto* label = new QLabel(text);
  // PlainText, so text that looks like HTML is shown as typed.
  label->setTextFormat(Qt::PlainText);
  return label;
}

QLabel* boldCaption(const char* text) {
  auto* label = new QLabel(QString::fromUtf8(text));
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

void informationBox(QWidget* parent, const std::string& title, const std::string& text) {
  QMessageBox box(QMessageBox::Information, qtext(title), qtext(text), QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

std::optional<std::string> inputBox(QWidget* parent, const std::string& title, const std::string& prompt,
                                    const std::string& preset) {
  bool ok = false;
  const QString text =
      QInputDialog::getText(parent, qtext(title), qtext(prompt), QLineEdit::Normal, qtext(preset), &ok);
  // Cancel gives nullopt, while an accepted empty field gives "".
  if (!ok) return std::nullopt;
  return text.toStdString();
}

// A null cancelText leaves out Cancel. Cancel rejects the dialog, but OK is not connected here, so
// callers wire it, as guardOk does.
OkCancelRow okCancelRow(QDialog* dialog, const char* okText, const char* cancelText) {
  OkCancelRow row;
  row.layout = new QHBoxLayout;
  row.layout->addStretch();
  if (cancelText != nullptr) {
    row.cancel = new QPushButton(QString::fromUtf8(cancelText), dialog);
    row.layout->addWidget(row.cancel);
    QObject::connect(row.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  }
  row.ok = new QPushButton(QString::fromUtf8(okText), dialog);
  row.ok->setDefault(true);
  row.layout->addWidget(row.ok);
  return row;
}

QLineEdit* numberEdit(QWidget* parent, std::function<void(const std::string& text)> typed) {
  auto* edit = new QLineEdit(parent);
  edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edit->setMinimumWidth(110);
  // textEdited, not textChanged: the model's own texts shown by showNumberText are no edits.
  QObject::connect(edit, &QLineEdit::textEdited, edit,
                   [typed = std::move(typed)](const QString& text) { typed(text.toStdString()); });
  return edit;
}

void showNumberText(QLineEdit* edit, const std::string& text) {
  const QString shown = qtext(text);
  // Comparing first avoids setText resetting the cursor while the shown text is already equal.
  if (edit->text() != shown) edit->setText(shown);
}

// A click does nothing while the model disables OK. A refusal is shown through `message` and keeps
// the dialog open; otherwise the dialog is accepted. The model is captured by reference, so it
// must outlive the dialog.
void guardOk(QDialog* dialog, QPushButton* ok, const turn::CommandDialog& model, MessageFn message) {
  QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, &model, message = std::move(message)] {
    if (!model.okEnabled()) return;
    if (const auto refusal = model.refusal()) {
      message(dialog, refusal->title, refusal->text);
      return;
    }
    dialog->accept();
  });
  // Gives OK its starting state before any click.
  updateOk(ok, model);
}

}  // namespace ovrel::gui
