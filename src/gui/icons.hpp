#pragma once
// The pictures of rows and buttons by the names the views give them: "goods-3", "machine-5",
// "itemkind-4", "summary" ... drawn from the SVG files in the program's data folder, and
// "logo:player-ID", "logo:company-ID", "logo:bank-ID" from the loaded state's logos ("logo-none" when a
// participant has none). Pictures are made once per name and kept.
#include <QHash>
#include <QIcon>
#include <QString>
#include <filesystem>
#include <string_view>

#include "state/game_state.hpp"

namespace ovrel::gui {

class Icons {
 public:
  // `iconFolder` holds the SVG files ("data/icons" next to the program).
  explicit Icons(std::filesystem::path iconFolder) : folder_(std::move(iconFolder)) {}

  // The state whose logos "logo:..." names show; nullptr shows the placeholder for every logo.
  void setState(const state::GameState* state);
  // A logo changed in memory ("Neues Logo"): forget the kept pictures of logos.
  void forgetLogos();

  // A null icon for "" and for names without a drawing.
  QIcon icon(std::string_view name);

 private:
  QIcon drawn(const QString& name);
  QIcon logo(std::string_view name);

  std::filesystem::path folder_;
  const state::GameState* state_ = nullptr;
  QHash<QString, QIcon> kept_;
};

// A 16 x 16 (or any size) RGBA picture as an icon.
QIcon iconOf(const platform::Image& image);

}  // namespace ovrel::gui
