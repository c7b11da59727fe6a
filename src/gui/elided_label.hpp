#pragma once
// A one-line label for a status field: a text longer than the field is cut with "…" at its end
// and shown whole in the tool tip. Its size never follows the text, so a long message cannot widen
// the window or push the fields beside it away.
#include <QLabel>

namespace ovrel::gui {

class ElidedLabel : public QLabel {
 public:
  explicit ElidedLabel(QWidget* parent = nullptr);
  void setFullText(const QString& text);
  [[nodiscard]] const QString& fullText() const { return full_; }
  [[nodiscard]] QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void elide();
  QString full_;
};

}  // namespace ovrel::gui
