#pragma once
// What the command dialogs of the game window share: their lists over the dialog models' rows,
// right clicks on a list's rows, and the message boxes they show (replaceable for tests).
#include <QAbstractItemView>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/qt_text.hpp"
#include "gui/view_model.hpp"
#include "turn/command_dialog.hpp"

namespace ovrel::gui {

// A list over dialog rows with the given captions and column widths.
ListView* dialogList(Icons* icons, const std::vector<int>& widths);
// Shows the rows (and the captions) in the list; the list keeps no selection.
void showRows(ListView* list, const std::vector<std::string>& columns,
              const std::vector<turn::DialogRow>& rows);

// Calls `action` with the row under a right click on the list (for a ListView, the row of its
// model's view, whatever order the list shows); the click selects nothing, so that it never counts
// as a change of the selected row. The context menu key does the same for the list's current row,
// for whoever works without a mouse. The list's own menu ("Kopieren", "Als CSV speichern ...") opens
// on a right click beside the rows, on its heading, or from the key when no row is current.
void onRightClick(QAbstractItemView* list, std::function<void(int row)> action);

// Calls `action` with the row a double click hits, and with the current row when Return or Enter
// is pressed in the list (the key then goes no further: it does not also press the window's default
// button).
void onActivated(QAbstractItemView* list, std::function<void(const QModelIndex& index)> action);

// A label for text from the server: never read as markup.
QLabel* plainText(const QString& text = {});
QLabel* boldCaption(const char* text);

// A message box with a title and a text over a parent; tests replace it.
using MessageFn = std::function<void(QWidget* parent, const std::string& title, const std::string& text)>;
void informationBox(QWidget* parent, const std::string& title, const std::string& text);
// A one-line input box: the text entered, nothing when cancelled; tests replace it.
using InputFn = std::function<std::optional<std::string>(
    QWidget* parent, const std::string& title, const std::string& prompt, const std::string& preset)>;
std::optional<std::string> inputBox(QWidget* parent, const std::string& title, const std::string& prompt,
                                    const std::string& preset);

// The row of buttons a command dialog ends with: the cancel button left of the default button,
// both at the right.
struct OkCancelRow {
  QHBoxLayout* layout = nullptr;
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
};
// Cancel rejects the dialog; "OK" is wired by guardOk (or by the dialog itself where it does more).
// A null cancelText leaves the cancel button out (cancel stays nullptr), for a dialog whose only
// button is "OK".
OkCancelRow okCancelRow(QDialog* dialog, const char* okText = "OK", const char* cancelText = "Abbrechen");

// The box a number is typed into: a plain line edit, so that what the player types reaches the
// model as typed (apostrophes, too many digits, letters) and is refused there with a message,
// instead of a spin box cutting it into its range without a word. `typed` gets every edit.
QLineEdit* numberEdit(QWidget* parent, std::function<void(const std::string& text)> typed);
// Shows the model's text in the box, leaving it (and its cursor) alone when it already shows it.
void showNumberText(QLineEdit* edit, const std::string& text);

// "OK" of a command dialog: does nothing while the model's okEnabled() is false, shows the model's
// refusal() instead of closing, else accepts the dialog. Call updateOk after every change.
void guardOk(QDialog* dialog, QPushButton* ok, const turn::CommandDialog& model, MessageFn message);
inline void updateOk(QPushButton* ok, const turn::CommandDialog& model) { ok->setEnabled(model.okEnabled()); }

}  // namespace ovrel::gui
