#pragma once
// What the game window's GUI tests start from: a player "Anna" who has just joined the running
// demo game, her round's state and statistics files, the model opened on them, and the small acts
// of a player (choosing her company, clicking a button, a right click, answering a dialog).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "devkit/settings_writer.hpp"
#include "devkit/state_writer.hpp"
#include "devserver/demo_world.hpp"
#include "gui/game_window.hpp"
#include "gui_support.hpp"
#include "net/statistics.hpp"
#include "state/state_loader.hpp"
#include "support/scripted_ui.hpp"
#include "support/temp_dir.hpp"

namespace ovrel::gui::testing {

// Runs `work` on the dialog of type D once it is shown modally; any other dialog is rejected.
template <class D>
void whenShown(std::function<void(D&)> work) {
  QTimer::singleShot(0, [work = std::move(work)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* dialog = dynamic_cast<D*>(modal)) {
      work(*dialog);
      return;
    }
    ADD_FAILURE() << "another dialog is shown";
    if (auto* other = dynamic_cast<QDialog*>(modal)) other->reject();
  });
}

// The first row of the list whose cell `column` starts with `text`; -1 for none.
inline int rowStartingWith(const ListView* list, int column, const QString& text) {
  for (int r = 0; r < list->model()->rowCount(); ++r) {
    if (list->model()->index(r, column).data().toString().startsWith(text)) return r;
  }
  return -1;
}

struct DemoGameFixture : ::testing::Test {
  test::TempDir dir;
  test::ScriptedUi ui;
  platform::FixedClock clock{platform::makeDate(2026, 3, 1, 12, 0, 0)};
  shell::Session session{dir.path(), ui, clock};
  int32_t round = devserver::kDemoRunningRound;
  std::unique_ptr<shell::GameWindowModel> model;

  DemoGameFixture() {
    namespace fs = std::filesystem;
    app();
    const fs::path base = dir / "Anna";
    const fs::path game = base / "Spiele" / std::string(devserver::kDemoRunning);
    for (const char* sub : {"Spielstand", "Zug", "Logos", "Msgs", "Setting"}) fs::create_directories(game / sub);
    session.beginPlayer(shell::PlayerChoice{"Anna", base, {"Anna", "Adler", "Anna", ""}});
    session.currentGame = devkit::makeGame(std::string(devserver::kDemoRunning), round);
    session.currentGame.status = store::kRunning;
    auto games = devserver::demoGames(clock.now());
    state::GameState world = std::move(games.front().world);
    devserver::addJoiningPlayer(world, "Anna");
    world.playerName = "Anna";
    std::ofstream(game / "Spielstand" / state::stateFileName(round), std::ios::binary) << devkit::writeState(world);
    std::ofstream(game / "Stat.ovrStt", std::ios::binary)
        << net::serializeStatistics({std::string(devserver::kDemoRunning), round - 1, "Anna", {}});
    model = shell::GameWindowModel::open(session, round, "Anna");
  }

  static void click(GameWindow& window, shell::GameButton b) {
    QPushButton* button = window.buttonOf(b);
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
    button->click();
  }

  [[nodiscard]] std::string lastLine() const {
    return model->turn().commands.empty() ? "" : model->turn().commands.back().text;
  }
};

}  // namespace ovrel::gui::testing
