/*
 * Turns icon names into QIcons and keeps each one in kept_ by name. "logo:" names are built from
 * the logos of the current game state; all other names are rendered from SVG files in the icon
 * folder. setState and forgetLogos drop only the kept logos, so drawn pictures survive a change of
 * state.
 */
#include "gui/icons.hpp"

#include "gui/qt_text.hpp"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <charconv>

#include "state/lookups.hpp"

namespace ovrel::gui {

namespace {

}  // namespace

QIcon iconOf(const platform::Image& image) {
  // The buffer must hold width × height × 4 RGBA bytes: a 16 × 16 picture needs at least 1024,
  // otherwise the icon is null.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    return {};
  }
  const QImage view(image.rgba.data(), image.width, image.height, image.width * 4, QImage::Format_RGBA8888);
  // The QImage only wraps image.rgba; copy() gives the pixmap its own pixels, so the icon does not
  // depend on the source buffer.
  return QIcon(QPixmap::fromImage(view.copy()));
}

void Icons::setState(const state::GameState* state) {
  state_ = state;
  forgetLogos();
}

void Icons::forgetLogos() {
  for (auto it = kept_.begin(); it != kept_.end();) {
    it = it.key().startsWith("logo:") ? kept_.erase(it) : std::next(it);
  }
}

QIcon Icons::icon(std::string_view name) {
  if (name.empty()) return {};
  const QString key = qtext(name);
  if (auto it = kept_.constFind(key); it != kept_.constEnd()) return *it;
  // A name that yields nothing is kept too, as a null icon, so a later lookup does not read the
  // file again.
  QIcon made = name.starts_with("logo:") ? logo(name) : drawn(key);
  kept_.insert(key, made);
  return made;
}

QIcon Icons::drawn(const QString& name) {
  QSvgRenderer renderer(QString::fromStdString((folder_ / (name.toStdString() + ".svg")).string()));
  if (!renderer.isValid()) return {};
  QIcon icon;
  // Drawn at the sizes lists, buttons and high-density screens ask for, so that nothing is scaled.
  for (int size : {16, 24, 32, 48}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

QIcon Icons::logo(std::string_view name) {
  // "logo:" kind "-" id
  name.remove_prefix(5);
  const size_t dash = name.find('-');
  int32_t id = 0;
  if (state_ != nullptr && dash != std::string_view::npos) {
    const std::string_view kind = name.substr(0, dash);
    const std::string_view idText = name.substr(dash + 1);
    // The id must take up the whole text after the dash, so "company-12x" falls back to the
    // placeholder.
    const auto [end, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
    if (ec == std::errc() && end == idText.data() + idText.size()) {
      state::Logo picture;
      if (kind == "player") {
        if (const auto* p = state::findPlayer(*state_, id)) picture = p->logo;
      } else if (kind == "company") {
        if (const auto* c = state::findCompany(*state_, id)) picture = c->logo;
      } else if (kind == "bank") {
        if (const auto* b = state::findBank(*state_, id)) picture = b->logo;
      }
      if (picture) {
        QIcon made = iconOf(*picture);
        if (!made.isNull()) return made;
      }
    }
  }
  // Every failure ends here: no state, no dash, a bad id, an unknown kind, a missing participant
  // or logo, or an unreadable picture. "logo-none" has no "logo:" prefix, so it is drawn from its
  // SVG.
  return icon("logo-none");
}

}  // namespace ovrel::gui
