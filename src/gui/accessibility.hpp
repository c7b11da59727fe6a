#pragma once
// A window for the keyboard and a screen reader: every field it lays out beside or under a label
// is read by that label's text (a number box reads as "Preis", not as an unnamed edit), and Tab
// walks its controls in the order they are laid out.
class QWidget;

namespace ovrel::gui {

// Walks the layouts of `window` (and of every widget laid out in them) and ties each label to the
// fields laid out after it: in a row or column, the next item (or the fields of the row or column
// that follows it); in a grid, the fields to its right up to the next label, else those of the row
// below it under the label. Fields are line edits, spin boxes, sliders, combo boxes, lists, tables,
// trees and text boxes. The label becomes the first field's buddy, and each field without an
// accessible name of its own gets the label's text (without "&" and a closing ":"). A field no label
// stands for gets the title of its frame (group box), else the window's title. Fields already named
// keep their name; a label already tied to a field is not tied again. Call it once the window's
// widgets are laid out.
void nameFieldsByLabels(QWidget* window);

// Sets the tab order of the window's controls to the order of its layouts: row by row in a grid,
// item by item in rows and columns, a tab widget's tab bar and corner buttons before its pages.
// Tab leaves a list for the next control (the arrow keys move within it).
void orderTabsByLayout(QWidget* window);

// Both, for a window once it is laid out.
inline void prepareForKeyboard(QWidget* window) {
  nameFieldsByLabels(window);
  orderTabsByLayout(window);
}

}  // namespace ovrel::gui
