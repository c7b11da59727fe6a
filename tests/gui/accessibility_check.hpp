#pragma once
// What a screen reader finds in a window: its accessibility tree walked as an assistive tool walks
// it (QAccessibleInterface::child, role(), text(Name)), and every control it could not name.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QWidget>
#include <string>
#include <vector>

namespace ovrel::gui::testing {

namespace detail {

inline QString roleName(QAccessible::Role role) {
  return QString::fromLatin1(QAccessible::staticMetaObject.enumerator(QAccessible::staticMetaObject.indexOfEnumerator("Role"))
                                 .valueToKey(role));
}

// "ClassName 'objectName'" of the widget behind an interface, else its role.
inline QString describe(QAccessibleInterface* iface) {
  QString out = roleName(iface->role());
  if (QObject* o = iface->object()) {
    out = QString::fromLatin1(o->metaObject()->className());
    if (!o->objectName().isEmpty()) out += " '" + o->objectName() + "'";
  }
  return out;
}

inline bool mustBeNamed(QAccessible::Role role) {
  switch (role) {
    case QAccessible::Table:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::ComboBox:
    case QAccessible::CheckBox:
    case QAccessible::PushButton:
      return true;
    default:
      return false;
  }
}

inline void walk(QAccessibleInterface* iface, const QString& path, std::vector<std::string>& problems, int depth) {
  if (depth > 60) return;
  for (int i = 0; i < iface->childCount(); ++i) {
    QAccessibleInterface* child = iface->child(i);
    if (child == nullptr) continue;
    const QAccessible::Role role = child->role();
    const QString name = child->text(QAccessible::Name).trimmed();
    const QString here = path + " / " + describe(child) + (name.isEmpty() ? "" : " \"" + name + "\"");
    if (mustBeNamed(role) && name.isEmpty()) {
      problems.push_back((here + ": a " + roleName(role) + " without a name").toStdString());
    }
    // The cells of lists and the entries of choices are the data they show, named by it.
    if (role == QAccessible::Table || role == QAccessible::Tree || role == QAccessible::List ||
        role == QAccessible::ComboBox) {
      continue;
    }
    walk(child, here, problems, depth + 1);
  }
}

}  // namespace detail

// The controls of the window a screen reader cannot name (lists, inputs and buttons without a
// name, each with its path from the window), and the window itself when it announces itself as
// neither a dialog nor a window. Empty when every control has a name.
inline std::vector<std::string> accessibilityProblems(QWidget& window) {
  std::vector<std::string> problems;
  QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&window);
  if (root == nullptr) {
    problems.push_back(std::string(window.metaObject()->className()) + ": no accessible interface");
    return problems;
  }
  const QString path = detail::describe(root) + " \"" + root->text(QAccessible::Name) + "\"";
  if (root->role() != QAccessible::Dialog && root->role() != QAccessible::Window) {
    problems.push_back((path + ": announces itself as " + detail::roleName(root->role()) +
                        ", not as a Dialog or Window")
                           .toStdString());
  }
  detail::walk(root, path, problems, 0);
  return problems;
}

// For a failure message: one problem a line.
inline std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += "\n  " + l;
  return out;
}

}  // namespace ovrel::gui::testing
