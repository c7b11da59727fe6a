#pragma once
// A dialog of the main window over its shell model; texts from the server are shown as plain text.
#include <QDialog>

#include "net/exchange.hpp"
#include "net/outgoing.hpp"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ovrel::gui {

// "Mitteilung": receiver, subject and body of a message, "Senden" and "Abbruch".
class MessageWindow : public QDialog {
 public:
  MessageWindow(net::Exchange& exchange, net::ComposedMessage message, QWidget* parent = nullptr);
  QComboBox* receivers() const { return receivers_; }
  QLineEdit* subject() const { return subject_; }
  QPlainTextEdit* body() const { return body_; }
  QPushButton* sendButton() const { return send_; }
  // The message as the fields give it.
  [[nodiscard]] net::ComposedMessage message() const;

 private:
  net::Exchange& exchange_;
  net::ComposedMessage message_;
  QComboBox* receivers_;
  QLineEdit* subject_;
  QPlainTextEdit* body_;
  QPushButton* send_;
};

}  // namespace ovrel::gui
