/*
 * Keeps the main window's state on top of the shared Session. The game list comes from disk or
 * from a refresh. Selecting a row loads that game's settings, sign-in lines and messages into the
 * session and sets the button flags, and opening a game hands the round to a GameWindowModel. The
 * message list shows s_.messages newest first through messageIndex_, which maps each row to its
 * message, so every change to s_.messages must be followed by listMessages(). Refreshes and sends
 * start only while the exchange is not busy.
 */
#include "shell/main_window_model.hpp"

#include <algorithm>
#include <exception>

#include "net/messages.hpp"
#include "platform/files.hpp"
#include "shell/sign_in_models.hpp"
#include "state/state_loader.hpp"
#include "store/sign_in.hpp"
#include "store/store_paths.hpp"

namespace ovrel::shell {

namespace fs = std::filesystem;

namespace {

// With no blank, find gives npos and the whole text is returned: "Message x" gives "Message",
// "Zug" stays "Zug".
std::string firstWord(std::string_view text) { return std::string(text.substr(0, text.find(' '))); }

// The "Detail" column: the subject line the writer gave ("Betreff"), else the fourth subject field.
std::string messageDetail(const net::Message& m) {
  const std::string kind = firstWord(m.kind);
  // Other kinds get an empty Detail cell; these three fall back to m.command when the text has no
  // "Betreff" field.
  if (kind != "Message" && kind != "SignedIn" && kind != "Zug") return {};
  std::string detail = net::GetField(m.text, "Betreff");
  return detail.empty() ? m.command : detail;
}

}  // namespace

MainWindowModel::MainWindowModel(Session& session) : s_(session) { listMessages(); }

std::string MainWindowModel::title() const {
  if (s_.currentGame.name.empty()) return std::string(kNoGameTitle);
  return std::string(kWindowTitlePrefix) + s_.currentGame.name;
}

std::string MainWindowModel::countdownText() const {
  // Example: last poll at 1000, msgIntervall 300000, now 1130 gives 170, shown as 2min 50sek; at
  // now 1370 it is -70, and truncation gives -1min -10sek.
  const int64_t remaining = s_.lastPollTime + s_.preferences.msgIntervall / 1000 - s_.clock.now();
  const int64_t minutes = remaining / 60;
  const int64_t seconds = remaining - minutes * 60;
  return "Aktualisierung: " + std::to_string(minutes) + "min  " + std::to_string(seconds) + "sek.";
}

std::vector<std::string> MainWindowModel::statusFields() const {
  return {countdownText(), "Einzelbefehle: ", "ZAT: ", ""};
}

bool MainWindowModel::eventArrived(bool modalDialogOpen) {
  // One transfer at a time: an event that arrives while one runs starts no refresh.
  if (modalDialogOpen || s_.exchange.busy()) return false;
  const platform::DateValue now = s_.clock.now();
  // The refresh runs only when strictly past the due time; at exactly the last poll plus the
  // interval nothing runs.
  if (now <= s_.lastPollTime + s_.preferences.msgIntervall / 1000) return false;
  runRefresh(net::RefreshMode::Automatic);
  // now was read before the refresh, so the time the refresh took counts toward the next interval.
  s_.lastPollTime = now;
  return true;
}

MenuAction MainWindowModel::menu(MenuItem item) {
  switch (item) {
    case MenuItem::NeuAnmelden: return MenuAction::SignInDialog;
    case MenuItem::SpieldatenAendern: return MenuAction::ChangeDataDialog;
    case MenuItem::Abmelden: return MenuAction::SignOutDialog;
    case MenuItem::Beenden: return MenuAction::Close;
    case MenuItem::Einstellungen: return MenuAction::SettingsDialog;
    case MenuItem::Services: return MenuAction::ServicesDialog;
    case MenuItem::Abschicken: return MenuAction::None;
    case MenuItem::Hilfe: return MenuAction::Help;
    case MenuItem::Info: return MenuAction::About;
  }
  // Reached only for a value outside the named items.
  return MenuAction::None;
}

void MainWindowModel::afterSignIn() { fillGameList(); }

void MainWindowModel::afterSignOut(bool removed) {
  if (!removed) return;
  // Clearing first empties the current game's name, so the refilled list selects no row again.
  clearSelection();
  fillGameList();
}

void MainWindowModel::afterServices() {
  clearSelection();
  // The list is not refilled; only its selected row is dropped.
  games_.selected.reset();
}

void MainWindowModel::showTab(Tab tab) {
  tab_ = tab;
  if (tab == Tab::Spiele) {
    clearSelection();
    fillGameList();
  } else {
    listMessages();
  }
}

void MainWindowModel::fillGameList() {
  // The whole list, its selected row included, is replaced; RefreshTurnList gets the current
  // game's name to select again.
  games_ = net::RefreshTurnList(s_.playerFolder(), s_.currentGame.name, &s_.log);
}

void MainWindowModel::reloadLists() {
  s_.currentGame = store::Game{};
  sendEnabled_ = deleteGameEnabled_ = messageAllEnabled_ = false;
  details_.clear();
  fillGameList();
  listMessages();
}

// No game: the buttons that need one are disabled, the details emptied, the standard messages
// listed, and the title says so.
void MainWindowModel::clearSelection() {
  s_.currentGame = store::Game{};
  sendEnabled_ = false;
  deleteGameEnabled_ = false;
  messageAllEnabled_ = false;
  details_.clear();
  // Without a game, the session holds the standard messages in place of a game's.
  s_.messages = net::LoadStandardMessages(s_.playerFolder());
  listMessages();
}

void MainWindowModel::selectGame(std::optional<size_t> row) {
  games_.selected = row;
  const net::GameListRow* picked = nullptr;
  // No row, a row past the list's end or an unmarked row leads to clearSelection(), while
  // games_.selected still keeps the row as given.
  if (row && *row < games_.rows.size() && games_.rows[*row].marked) picked = &games_.rows[*row];
  if (!picked) {
    clearSelection();
    return;
  }
  const fs::path& base = s_.playerFolder();
  const std::string game = picked->game;
  store::SelectSettingsFile(base, game, -1, s_.currentGame);
  if (s_.currentGame.name.empty()) s_.currentGame.name = game;  // a game folder without settings
  details_ = GameDetailsText(s_.currentGame, kDetailsParticipants);
  store::SignInRecord record;
  // When no record can be read, the previous sign-in lines stay, and openGame() later checks their
  // third line.
  if (store::ReadSignInRecord(base, game, record)) s_.signInLines = {record.firstName, record.surname, record.playerKey};

  deleteGameEnabled_ = false;
  sendEnabled_ = false;
  const int32_t status = s_.currentGame.status;
  // Status 1 enables sending only when the current round's turn file exists, for round 12
  // "Zug/12.ovrtrn" in the game folder; status 3 enables deleting; every picked game may be
  // messaged.
  if (status == 1) {
    const fs::path turn = store::gameDir(base, game) / "Zug" / (std::to_string(s_.currentGame.round) + ".ovrtrn");
    sendEnabled_ = platform::isFile(turn);
  }
  if (status == 3) deleteGameEnabled_ = true;
  messageAllEnabled_ = true;
  s_.messages = net::LoadMessages(base, game);
  listMessages();
}

OpenGameResult MainWindowModel::openGame(std::optional<size_t> row) {
  selectGame(row);
  OpenGameResult result;
  const store::Game& g = s_.currentGame;
  if (g.name.empty()) return result;
  // Status 0 stops here; status 2 or 3 only warns, and the game still opens.
  if (g.status == 0) {
    s_.ui.message("Problem", "Das Spiel " + g.name + " ist noch nicht gestartet.");
    return result;
  }
  if (g.status == 2) {
    s_.ui.message("Problem", "Das Spiel " + g.name +
                                 " pausiert gerade.\nSie können den Spielstand bearbeiten, aber keine während der "
                                 "Pause keine Züge verschicken.");
  } else if (g.status == 3) {
    s_.ui.message("Problem", "Das Spiel " + g.name +
                                 " ist beendet.\nSie können den Spielstand ansehen, aber keine Aktionen mehr machen.");
  }
  const fs::path stateFile =
      store::gameDir(s_.playerFolder(), g.name) / "Spielstand" / state::stateFileName(g.round);
  if (!platform::isFile(stateFile)) {
    s_.ui.message("Problem", "Der Spielstand für Runde " + std::to_string(g.round) +
                                 " ist noch nicht vorhanden.\nProbieren sie 'Aktualisieren'.");
    return result;
  }
  // Without a non-empty third sign-in line, the game stays closed and no box is shown.
  if (s_.signInLines.size() < 3 || s_.signInLines[2].empty()) return result;
  // The state file names the player by the name in the game, not by the key of the sign-in record.
  const std::string player = s_.userInfo.size() > 2 ? s_.userInfo[2] : std::string();
  result.window = GameWindowModel::open(s_, g.round, player);
  // The game's messages are listed again even when the window model failed to open.
  s_.messages = net::LoadMessages(s_.playerFolder(), g.name);
  listMessages();
  if (!result.window) return result;
  result.opened = true;
  result.playerName = player;
  result.round = g.round;
  s_.log.LogAppend("Spielfenster für Spieler " + player + ", Runde " + std::to_string(g.round) + " geöffnet");
  return result;
}

void MainWindowModel::gameWindowClosed(const CloseResult& result) {
  // Only a send that reports Sent is logged; a missing or other result is not.
  if (result.sent && *result.sent == net::SendResult::Sent) {
    s_.log.LogAppend("Spielzug " + std::to_string(s_.currentGame.round) + " von " + s_.currentGame.name + " abgeschickt");
  }
  fillGameList();
  const std::string game = s_.currentGame.name;
  if (!game.empty()) {
    const fs::path turn = store::gameDir(s_.playerFolder(), game) / "Zug" / (std::to_string(s_.currentGame.round) + ".ovrtrn");
    // Send stays enabled only if the game still has status 1 and its turn file for the current
    // round exists.
    sendEnabled_ = s_.currentGame.status == 1 && platform::isFile(turn);
  }
}

void MainWindowModel::sendTurn() {
  if (s_.exchange.busy()) return;
  if (!games_.selected || s_.currentGame.name.empty()) {
    s_.ui.message("Fehler", "Keinen Spielzug gewählt");
    return;
  }
  net::SendTurnNow(s_.exchange, s_.currentGame.name, s_.currentGame.round);
  fillGameList();
}

void MainWindowModel::refresh() {
  if (s_.exchange.busy()) return;
  runRefresh(net::RefreshMode::User);
}

void MainWindowModel::runRefresh(net::RefreshMode mode) {
  net::RefreshOptions options;
  options.mode = mode;
  options.preferences.signIns = s_.preferences.spielstartAktualisieren != 0;
  options.preferences.updateCheck = s_.preferences.spielstartUpdate != 0;
  options.preferences.stateDownloads = s_.preferences.spielstartSpielstand != 0;
  options.currentGame = s_.currentGame.name;
  net::RefreshHooks hooks;
  // Runs during the refresh: messages the step keeps are appended to the session and listed at
  // once, so the list grows before the refresh ends.
  hooks.messages = [this] {
    net::ExchangeActions actions(s_.exchange);
    std::vector<net::Message> kept = net::RunMessageStep(s_.exchange, actions);
    for (net::Message& m : kept) s_.messages.push_back(std::move(m));
    listMessages();
  };
  // A game list arriving mid-refresh replaces games_ at once; the final result replaces it again,
  // unless the client is asked to close, in which case the last hook value stays.
  hooks.turnListChanged = [this](const net::GameList& list) { games_ = list; };
  net::RefreshResult result = net::Refresh(s_.exchange, options, hooks);
  if (result.closeClient) {
    closeRequested_ = true;
    return;
  }
  games_ = std::move(result.turnList);
}

void MainWindowModel::deleteGame() {
  if (!games_.selected || *games_.selected >= games_.rows.size()) return;
  const net::GameListRow& row = games_.rows[*games_.selected];
  // Only a marked row whose name store::isSafeName accepts is removed; a failed removal is only
  // logged, and the selection is cleared anyway.
  if (!row.marked || !store::isSafeName(row.game)) return;
  const fs::path folder = store::gameDir(s_.playerFolder(), row.game);
  if (!platform::removeTree(folder)) s_.log.LogAppend("Spielordner konnte nicht gelöscht werden: " + folder.string());
  games_.selected.reset();
  clearSelection();
}

void MainWindowModel::listMessages() {
  messageIndex_.resize(s_.messages.size());
  for (size_t i = 0; i < messageIndex_.size(); ++i) messageIndex_[i] = i;
  // The stable sort by descending date keeps messages with equal dates in their s_.messages order,
  // which deleteMessages() relies on to carry selections over.
  std::stable_sort(messageIndex_.begin(), messageIndex_.end(),
                   [this](size_t a, size_t b) { return s_.messages[a].date > s_.messages[b].date; });
  messageRows_.clear();
  for (size_t i : messageIndex_) {
    const net::Message& m = s_.messages[i];
    MessageRow row;
    row.cells[0] = firstWord(m.kind);
    row.cells[1] = m.sender;
    row.cells[2] = messageDetail(m);
    messageRows_.push_back(std::move(row));
  }
  // Every rebuild leaves all rows unselected and the text field empty.
  messageText_.clear();
}

void MainWindowModel::selectMessages(const std::vector<size_t>& rows) {
  for (MessageRow& r : messageRows_) r.selected = false;
  for (size_t r : rows)
    if (r < messageRows_.size()) messageRows_[r].selected = true;
  // Scans from the bottom, so the highest selected row supplies the text: rows {1, 4} show row 4;
  // with no row selected, the text is left as it was.
  for (size_t i = messageRows_.size(); i-- > 0;) {
    if (!messageRows_[i].selected) continue;
    const net::Message& m = s_.messages[messageIndex_[i]];
    messageText_ = "Erhalten: " + m.dateText + "\n\n" + messageBody(m.text);
    return;
  }
}

void MainWindowModel::toggleMessages() {
  for (MessageRow& r : messageRows_) r.selected = !r.selected;
}

void MainWindowModel::selectAllMessages() {
  for (MessageRow& r : messageRows_) r.selected = true;
}

void MainWindowModel::deleteMessages() {
  std::vector<size_t> gone;  // indexes into s_.messages
  for (size_t i = messageRows_.size(); i-- > 0;) {
    if (!messageRows_[i].selected) continue;
    const net::Message& m = s_.messages[messageIndex_[i]];
    // A message without a path, or whose file is already gone, is removed from memory only; one
    // whose file cannot be removed stays and keeps its selection.
    if (!m.path.empty() && platform::pathExists(m.path) && !platform::removeFile(m.path)) {
      s_.log.LogAppend("Message konnte nicht gelöscht werden: " + m.path.string());
      continue;
    }
    gone.push_back(messageIndex_[i]);
  }
  std::sort(gone.begin(), gone.end());
  // Erasing from the largest index down keeps the smaller indexes in gone valid.
  for (size_t k = gone.size(); k-- > 0;) s_.messages.erase(s_.messages.begin() + static_cast<std::ptrdiff_t>(gone[k]));
  // Rows that stay keep their selection.
  std::vector<bool> keptSelection;
  // gone is sorted for binary_search. Surviving rows keep their relative order after the erase and
  // the stable re-sort, so the i-th kept flag belongs to the i-th new row.
  for (size_t i = 0; i < messageRows_.size(); ++i)
    if (!std::binary_search(gone.begin(), gone.end(), messageIndex_[i])) keptSelection.push_back(messageRows_[i].selected);
  listMessages();
  for (size_t i = 0; i < messageRows_.size() && i < keptSelection.size(); ++i) messageRows_[i].selected = keptSelection[i];
}

net::ComposedMessage MainWindowModel::composeMessage(bool toAll) const {
  net::ComposedMessage m;
  m.game = s_.currentGame.name;
  m.receivers.push_back("Admin");
  for (const std::string& p : s_.currentGame.participants) m.receivers.push_back(p);
  // For a single receiver, the first entry, "Admin", is preset.
  if (!toAll) m.receiver = m.receivers.front();
  return m;
}

std::string MainWindowModel::messageBody(std::string_view text) {
  // The header block of a message ends with a line "--X--"; the body is what follows it.
  for (size_t at = text.find("--X--"); at != std::string_view::npos; at = text.find("--X--", at + 1)) {
    // The marker counts only as a whole line: in "From: a\r\n--X--\r\nHi" it yields "Hi", while
    // "a--X--" inside a line is skipped and the search goes on.
    const bool lineStart = at == 0 || text[at - 1] == '\r' || text[at - 1] == '\n';
    size_t end = at + 5;
    const bool lineEnd = end == text.size() || text[end] == '\r' || text[end] == '\n';
    if (!lineStart || !lineEnd) continue;
    if (end < text.size() && text[end] == '\r') ++end;
    if (end < text.size() && text[end] == '\n') ++end;
    return std::string(text.substr(end));
  }
  // Without that marker, the body starts after the first line that is empty (line ends CR LF, LF
  // or CR).
  size_t i = 0;
  bool lineStart = true;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      const size_t next = (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? i + 2 : i + 1;
      // A break at the start of a line ends an empty line, so "A\n\nB" gives "B"; a break at
      // position 0 is not taken as one, and CR LF counts as a single break.
      if (lineStart && i > 0) return std::string(text.substr(next));
      lineStart = true;
      i = next;
    } else {
      lineStart = false;
      ++i;
    }
  }
  // With no marker and no empty line, the whole text is the body.
  return std::string(text);
}

}  // namespace ovrel::shell
