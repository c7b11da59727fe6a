#pragma once
// The game window: the world of one round in ten tabs, the turn's direct actions, the charts, and
// closing with storing and sending. Thin over shell::GameWindowModel: it lays out the controls,
// forwards every event to the model and redraws what the model says (lists, buttons, status bar).
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

#include "gui/chart_panel.hpp"
#include "gui/elided_label.hpp"
#include "gui/icons.hpp"
#include "gui/list_search.hpp"
#include "gui/view_model.hpp"
#include "shell/game_window_model.hpp"

class QCheckBox;
class QComboBox;
class QListWidget;
class QSpinBox;
class QTreeWidget;

namespace ovrel::gui {

class ChangesWindow;
class ProfitLossWindow;
class SummaryWindow;
class TurnCheckWindow;

class GameWindow : public QDialog {
 public:
  // Whole: every tab's controls are made before the constructor returns. ShownTabFirst: only the
  // shown tab's, and the others' right after the window has first painted (or when one is asked
  // for before), so that a player sees the round sooner; how the client opens the window.
  enum class Building { Whole, ShownTabFirst };

  GameWindow(shell::GameWindowModel& model, std::filesystem::path dataFolder, QWidget* parent = nullptr,
             Building building = Building::Whole);
  ~GameWindow() override;

  // What closing did (valid once the window has closed).
  [[nodiscard]] const shell::CloseResult& result() const { return result_; }

  // For tests: the tab widget, a list by its model name, a button by its model name.
  QTabWidget* tabs() const { return tabs_; }
  ListView* listOf(shell::GameList list) const;
  // The search field above a long list (nullptr for the others).
  ListSearch* searchOf(shell::GameList list) const;
  QPushButton* buttonOf(shell::GameButton button) const;
  ChartPanel* statisticsChart() const { return chart_; }
  ElidedLabel* statusField(int i) const { return status_[static_cast<size_t>(i)]; }
  // Redraws whatever changed in the model (called after every event; public for tests).
  void refresh();
  // The answer to the question before sending a turn with Fehler; tests replace it.
  void setSendQuestion(std::function<views::SendAnswer(const std::string&)> ask) { askSendQuestion_ = std::move(ask); }
  ElidedLabel* checkStatus() const { return checkStatus_; }
  // A window looking back at an earlier round: the round chosen in its "Runde" choice, for the
  // window underneath to show next (nothing: back to the current round).
  [[nodiscard]] std::optional<int32_t> requestedRound() const { return requestedRound_; }
  // "Runde": the current round, or an earlier one looked back at (public for tests).
  void chooseRound(int32_t round);
  // Makes the controls of every tab not made yet (public for tests).
  void buildAllTabs();
  [[nodiscard]] bool tabBuilt(int index) const { return built_.at(static_cast<size_t>(index)); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // One list of the model shown in a list view on a tab (tab -1: a tool window).
  struct BoundList {
    shell::GameList id;
    ListView* view;
    int tab;
    uint64_t shown = ~uint64_t{0};  // the model's version last drawn
    ListSearch* search = nullptr;   // above the long lists
  };

  QWidget* buildPrivat();
  QWidget* buildFirmen();
  QWidget* buildWald();
  QWidget* buildArbeiter();
  QWidget* buildProduktion();
  QWidget* buildForschung();
  QWidget* buildHandel();
  QWidget* buildPolitik();
  QWidget* buildStatistiken();
  QWidget* buildAktionen();
  // Makes tab `index`'s controls unless they are there, and binds what they hold (lists, buttons,
  // keys); with `arrange`, the window's focus order is set anew. True when it made them: the
  // caller then redraws.
  bool buildTab(int index, bool arrange = true);
  // The lists and buttons from lists_[listsFrom] and buttons_[buttonsFrom] on: their layouts,
  // search fields, names for a screen reader and keys.
  void bindControls(size_t listsFrom, size_t buttonsFrom);
  QWidget* sideButtons();      // "Ende ohne senden", "Ende mit senden"
  QWidget* foundingButtons();  // "Firma gründen", "Bank gründen", "Neues Logo" beside the tab bar

  // A list view bound to a model list, laid out as the model's table of lists says.
  ListView* list(shell::GameList id);
  // A button bound to a model button; a click runs onButton, then the window redraws.
  QPushButton* button(shell::GameButton id);
  // Its label, key, tool tip and state as the model says.
  static void showButton(QPushButton* widget, const shell::ButtonState& state);
  // The window's own keys: the tabs, and the buttons whose keys hold on every tab.
  void addKeys();
  // Shows tab `index` with the focus on its first control.
  void showTab(int index);
  void onButton(shell::GameButton id);
  // The "für Firma" selector of a tab.
  QComboBox* companySelector();
  // "Firma: <name>" of the acting participant.
  QLabel* actorCaption();
  // Runs an event's work, then redraws.
  void act(const std::function<void()>& work);
  void refreshList(BoundList& bound);
  // The widths and order the player left the list in, its search field, its file name for CSV.
  void prepareList(BoundList& bound);
  // The lists' widths and orders, kept for the next opening.
  void keepListLayouts();
  void fillSelectors();
  void fillItemKinds();
  void drawStatistics();
  void drawPrice();
  void showInfo(const std::optional<views::View>& view);
  void finish(bool send);
  [[nodiscard]] bool toolWindowOpen(shell::GameList id) const;
  // The question before sending a turn with Fehler: "Anzeigen", "Senden" or "Abbrechen".
  views::SendAnswer askSendQuestion(const std::string& question);
  // The command dialog a button opens, over the model the game window model gives for it.
  template <typename Model, typename MakeDialog>
  void runDialog(Model model, MakeDialog makeDialog);
  // Makes the tool windows ("Zusammenfassung", "Gewinn- und Verlustrechnung", "Zugprüfung",
  // "Veränderungen") unless made; `bind`: their lists and buttons bound as a tab's are.
  void makeToolWindows(bool bind);
  [[nodiscard]] bool anyToolWindowOpen() const;

  void runDialogFor(shell::GameButton id);
  // A right click on a machine row: the logging set-up of a sawing machine.
  void runLoggingSetUp(int machineRow);

  shell::GameWindowModel& model_;
  std::filesystem::path dataFolder_;
  Icons icons_;
  QTabWidget* tabs_ = nullptr;
  static constexpr size_t kTabCount = 10;
  std::array<QWidget*, kTabCount> pages_{};  // each tab's page; its controls come with buildTab
  std::array<bool, kTabCount> built_{};
  bool restScheduled_ = false;  // the tabs not made yet are made after the first paint
  std::array<ElidedLabel*, 3> status_{};
  std::vector<BoundList> lists_;
  std::vector<std::pair<shell::GameButton, QPushButton*>> buttons_;
  std::vector<QComboBox*> selectors_;
  // Texts that views set beside their lists.
  std::vector<std::pair<QLabel*, std::function<std::string()>>> texts_;
  // Check boxes whose state the model keeps.
  std::vector<std::pair<QCheckBox*, std::function<bool()>>> checks_;
  QSpinBox* storageChange_ = nullptr;
  QComboBox* itemKinds_ = nullptr;
  ChartPanel* chart_ = nullptr;
  QListWidget* legend_ = nullptr;
  ChartPanel* goodsChart_ = nullptr;
  ChartPanel* shareChart_ = nullptr;
  SummaryWindow* summary_ = nullptr;
  ProfitLossWindow* profitLoss_ = nullptr;
  TurnCheckWindow* turnCheck_ = nullptr;
  ChangesWindow* changes_ = nullptr;
  ElidedLabel* checkStatus_ = nullptr;  // "Prüfung: N Fehler, M Hinweise"
  bool updating_ = false;
  bool closing_ = false;
  uint64_t shownVersion_ = ~uint64_t{0};
  uint64_t shownChart_ = ~uint64_t{0};
  shell::CloseResult result_;
  std::optional<int32_t> requestedRound_;
  std::function<views::SendAnswer(const std::string&)> askSendQuestion_ =
      [this](const std::string& question) { return askSendQuestion(question); };
};

// Opens the game window over `parent` for a model the main window opened, runs it modally and
// returns what closing did.
shell::CloseResult runGameWindow(shell::GameWindowModel& model, QWidget* parent);

}  // namespace ovrel::gui
