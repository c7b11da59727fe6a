/*
 * Turns store::Game records into the texts and list rows of the sign-in, sign-out and services
 * dialogs and holds those dialogs' state. offeredGames builds rows from the settings files still
 * open to the player; SignInDialog::fetch downloads and then fills, select reads the row's
 * settings file into game_, and anmelden checks that record with signInReasons before asking and
 * sending the request. SignOutDialog and ServicesDialog take the joined games when constructed and
 * read a selected game's settings through SelectSettingsFile. Each select first clears the
 * previous selection, so an invalid row leaves nothing selected.
 */
#include "shell/sign_in_models.hpp"

#include <algorithm>
#include <utility>

#include "net/refresh.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "state/formatting.hpp"
#include "store/sign_in.hpp"
#include "store/store_paths.hpp"

namespace ovrel::shell {

namespace fs = std::filesystem;

namespace {

// Dates are seconds, so a day is 86400.
constexpr int64_t kDay = 86400;

std::string n(int64_t v) { return std::to_string(v); }

std::string day(int64_t date) { return platform::formatDate(date, "%dd.%mm.%yyyy"); }

// The day a game that waits for its date starts on.
int64_t startDate(const store::Game& g) { return int64_t{g.referenceDate} + int64_t{g.startFigure} * kDay; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// A missing line gives "" instead of an out-of-range access.
std::string userLine(const UserInfo& info, size_t i) { return i < info.size() ? info[i] : std::string(); }

// "<name in the game>, <first name>, <surname>", as the sign-in log lines give a player.
std::string playerFields(const UserInfo& info) {
  // Fields 2, 0 and 1 of the user info, in that order.
  return userLine(info, 2) + ", " + userLine(info, 0) + ", " + userLine(info, 1);
}

}  // namespace

std::string GameDetailsText(const store::Game& g, int flags, int64_t startCapital) {
  // Any status other than waiting counts as started, so paused and ended games take the started
  // branch.
  const bool started = g.status != store::kWaitingForStart;
  const bool running = g.status == store::kRunning;
  const bool lateSignIn = g.lateSignIn == 1;
  std::string t = "Das Spiel hat den Namen: " + g.name + "\n\n";
  // A maximum below 1 means no limit.
  t += g.maxPlayers < 1 ? std::string("Die Teilnehmerzahl für dieses Spiel ist unbegrenzt.\n")
                        : "Maximal können " + n(g.maxPlayers) + " Spieler daran teilnehmen.\n";
  t += "Zur Zeit sind " + n(g.playersSignedIn) + " Spieler angemeldet.\n\n";
  t += g.totalRounds < 1 ? std::string("Das Spiel hat keine Begrenzung der Spielrunden.\n\n")
                         : "Das Spiel geht insgesamt über " + n(g.totalRounds) + " Runden.\n\n";
  if (started) {
    t += "Das Spiel hat am " + day(g.referenceDate) + " begonnen\n";
    // Round 0 leaves out the round sentence, but the line break after it is still added.
    if (g.round != 0) t += "und ist gerade in der " + n(g.round) + ". Spielrunde. Diese endet am " + day(g.dueDate);
    t += "\n";
    t += lateSignIn ? "Man kann aber sich jederzeit noch dazu anmelden.\n"
                    : "Eine Anmeldung ist zu diesem Spiel leider nicht mehr möglich.\n";
    t += "\n";
  } else {
    // startCondition 0 starts at a date; any other value starts by player count, with startFigure
    // as that count.
    t += g.startCondition == 0 ? "Das Spiel beginnt am " + day(startDate(g)) + "\n"
                               : "Das Spiel beginnt wenn mindestens " + n(g.startFigure) + " Spieler angemeldet sind\n";
    t += lateSignIn ? "Man kann aber sich auch nach dem Spielstart jederzeit noch dazu anmelden.\n"
                    : "Eine Anmeldung ist nach dem Spielstart leider nicht mehr möglich.\n";
  }
  if (g.invitedOnly != 0) t += "\nUm sich zu diesem Spiel anzumelden, muss man dazu eingeladen worden sein.\n\n";
  t += "Alle " + n(g.daysPerRound) + " Tage ist der Zug fällig.\n";
  if (running) t += "Der nächste Zug ist am " + day(g.dueDate) + " fällig.\n";
  t += "\n";
  t += g.evaluateWhenAllMoved == 0
           ? "Die Auswertung des Spielzugs erfolgt immer erst zum Zeitpunkt der Fälligkeit, auch wenn vorher schon alle "
             "ihren Zug gemacht haben\n"
           : "In diesem Spiel erfolgt die Zugauswertung, sobald alle Spieler ihren Zug gemacht haben.\n";
  // Only a positive capital is mentioned, so the default 0 leaves the line out.
  if (startCapital > 0) t += "Jeder Spieler startet mit " + state::MoneyText(startCapital) + " Startkapital\n";
  if (!g.remark.empty()) t += "\n\nBemerkung: \n" + g.remark;
  // An entry of either list is one text: the player's name in the game (or, for an invitation,
  // the e-mail address the server invited).
  if ((flags & kDetailsParticipants) != 0) {
    t += "\n\nTeilnehmer\n";
    for (const std::string& entry : g.participants) t += entry + "\n";
  }
  if ((flags & kDetailsInvitations) != 0) {
    t += "\n\nEinladungen\n";
    for (const std::string& entry : g.invitations) t += entry + "\n";
  }
  return t;
}

OfferedGameRow offeredGameRow(const fs::path& settingsFile, const store::Game& g) {
  const bool started = g.status != store::kWaitingForStart;
  OfferedGameRow row;
  row.settingsFile = settingsFile;
  row.cells[0] = g.name;
  // Round 3 of 10 shows "Act (3/10)".
  row.cells[1] = started ? "Act (" + n(g.round) + "/" + n(g.totalRounds) + ")" : std::string("Wait");
  // Gives "4 / 8", or "4 / unbegr." when the maximum is below 1.
  row.cells[2] = n(g.playersSignedIn) + (g.maxPlayers < 1 ? std::string(" / unbegr.") : " / " + n(g.maxPlayers));
  if (started) {
    row.cells[3] = "ZAT: " + n(g.daysPerRound) + " Tage";
  } else {
    row.cells[3] = "Start: " + (g.startCondition == 0
                                    ? platform::formatDate(startDate(g), "%yyyy.%mm.%dd-%hh.%ii")
                                    : "noch " + n(int64_t{g.startFigure} - g.playersSignedIn) + " Spieler");
    if (g.invitedOnly != 0) row.cells[3] += "  - Einladung nötig";
  }
  return row;
}

std::vector<OfferedGameRow> offeredGames(const fs::path& playerFolder) {
  const fs::path settingsDir = playerFolder / std::string(store::kSettingsDir);
  const std::string extension(store::kSettingsExtension);
  std::vector<OfferedGameRow> rows;
  // Only file names matching "*" plus the extension are taken.
  for (const std::string& file : platform::listEntries(settingsDir, "*" + extension)) {
    // The whole name before ".ovrset" is the game: a game name may hold dots of its own.
    const std::string game = file.substr(0, file.size() - extension.size());
    // A name that is empty or rejected by isSafeName is skipped before it is used to build any
    // path.
    if (game.empty() || !store::isSafeName(game)) continue;
    // An existing game folder or a pending sign-in file means the game is no longer offered.
    if (platform::isDirectory(store::gameDir(playerFolder, game)) ||
        platform::pathExists(store::pendingSignInPath(playerFolder, game))) {
      continue;
    }
    store::Game settings;
    store::ReadSettingsFile(settingsDir / file, settings);
    rows.push_back(offeredGameRow(settingsDir / file, settings));
  }
  return rows;
}

std::string signInReasons(const store::Game& g, const UserInfo& userInfo) {
  std::string reasons;
  // Only lateSignIn equal to 1 allows joining after the start.
  if (g.status != store::kWaitingForStart && g.lateSignIn != 1) {
    reasons += "Das Spiel läuft bereits und ein nachträgliches anmelden ist nicht mehr möglich.\n";
  }
  // A maximum of 0 or below never counts as full.
  if (g.maxPlayers > 0 && g.playersSignedIn >= g.maxPlayers) reasons += "Das Spiel ist bereits voll belegt.\n";
  if (g.invitedOnly != 0) {
    const std::string name = userLine(userInfo, 2);
    const std::string email = userLine(userInfo, 3);
    // The name must match exactly, the e-mail only up to case; an empty name or e-mail matches
    // nothing, not even an empty entry.
    const bool invited = std::any_of(g.invitations.begin(), g.invitations.end(), [&](const std::string& entry) {
      return (!name.empty() && entry == name) || (!email.empty() && equalsIgnoringCase(entry, email));
    });
    if (!invited) reasons += "Sie wurden nicht zu diesem Spiel eingeladen.\n";
  }
  return reasons;
}

// ---- sign-in dialog ----

SignInDialog::SignInDialog(net::Exchange& ex) : ex_(ex) {}

void SignInDialog::fetch() {
  net::DownloadGameList(ex_, "");
  fill();
}

void SignInDialog::fill() {
  // New rows may not line up with the old indices, so the selection and its record are dropped.
  rows_ = offeredGames(ex_.base);
  selected_.reset();
  game_ = store::Game{};
}

void SignInDialog::select(std::optional<size_t> row) {
  // Reset first so an invalid or empty row leaves no selection and the empty record that anmelden
  // treats as nothing chosen.
  selected_.reset();
  game_ = store::Game{};
  if (!row || *row >= rows_.size()) return;
  selected_ = row;
  store::ReadSettingsFile(rows_[*row].settingsFile, game_);
}

DetailsDialog SignInDialog::details(size_t row) {
  select(row);
  // No start capital is passed, so that line never appears here.
  return DetailsDialog{GameDetailsText(game_, kDetailsParticipants | kDetailsInvitations)};
}

SignInDialog::Outcome SignInDialog::doubleClick(size_t row) {
  select(row);
  return anmelden();
}

SignInDialog::Outcome SignInDialog::anmelden() {
  // An empty name stands for no selection or an empty settings record.
  if (game_.name.empty()) {
    ex_.ui.message("Fehler bei der Spielauswahl",
                   "Es wurde noch kein Spiel gewählt\nBitte wählen Sie eine Spiel aus der Liste, um sich dort anzumelden");
    return Outcome::StayOpen;
  }
  std::string reasons = signInReasons(game_, ex_.userInfo);
  // A game that needs an invitation gets this box in addition to the general one below.
  if (game_.invitedOnly != 0 && !reasons.empty()) {
    reasons += "\nSie können sich zu diesem Spiel leider nicht anmelden.";
    ex_.ui.message("Anmeldung nicht möglich", reasons);
  }
  if (!reasons.empty()) {
    ex_.ui.message("Eine Anmeldung für " + game_.name + " ist nicht möglich", reasons);
    ex_.log.LogAppend("Signin war nicht möglich für: " + playerFields(ex_.userInfo));
    return Outcome::StayOpen;
  }
  if (!ex_.ui.askYesNo("Anmelden?", "Wollen Sie sich zu diesem Spiel:\n" + game_.name + "\nanmelden?")) {
    return Outcome::StayOpen;
  }
  // Only a request that net::SignInToGame reports as taken closes the dialog.
  return net::SignInToGame(ex_, game_.name) ? Outcome::Close : Outcome::StayOpen;
}

// ---- sign-out dialog ----

SignOutDialog::SignOutDialog(fs::path playerFolder, platform::Ui& ui)
    : playerFolder_(std::move(playerFolder)), ui_(ui), rows_(joinedGameRows(playerFolder_)) {}

void SignOutDialog::select(std::optional<size_t> row) {
  selected_.reset();
  info_.clear();
  if (!row || *row >= rows_.size()) return;
  selected_ = row;
  store::Game g;
  // The settings are read here only to fill the info field.
  store::SelectSettingsFile(playerFolder_, rows_[*row].game, -1, g);
  info_ = g.status != store::kWaitingForStart ? "Spiel läuft seit " + n(g.round) + " Runden\n"
                                              : std::string("Spiel noch nicht gestartet\n");
  info_ += "Anzahl Spieler: " + n(g.playersSignedIn);
}

bool SignOutDialog::signOut() {
  if (!selected_) {
    ui_.message("Fehler", "Die Abmeldung konnte nicht durchgeführt werden,\nda kein Spiel gewählt ist");
    return false;
  }
  // Copied before the row is erased below.
  const std::string game = rows_[*selected_].game;
  if (!ui_.askYesNo("Von Spiel abmelden", "Wollen Sie sich wirklich vom Spiel\n" + game + "\nabmelden?")) return false;
  // When the folder cannot be removed, the row and the selection stay.
  if (!platform::removeTree(store::gameDir(playerFolder_, game))) {
    ui_.message("Fehler", "Der Ordner des Spiels " + game + " konnte nicht gelöscht werden.");
    return false;
  }
  // The selected index no longer refers to a row, so it is cleared next.
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(*selected_));
  selected_.reset();
  info_.clear();
  return true;
}

// ---- services dialog ----

ServicesDialog::ServicesDialog(fs::path playerFolder, std::string currentGame)
    : playerFolder_(std::move(playerFolder)), currentGame_(std::move(currentGame)), games_(joinedGames(playerFolder_)) {}

void ServicesDialog::select(std::optional<size_t> row) {
  // Each call starts from the unselected state: no record, reminder off, hours at 1 and the spin
  // field disabled.
  selected_.reset();
  game_ = store::Game{};
  reminder_ = false;
  hoursEnabled_ = false;
  hours_ = kMinHours;
  if (!row || *row >= games_.size()) return;
  selected_ = row;
  hoursEnabled_ = true;
  store::SelectSettingsFile(playerFolder_, games_[*row], -1, game_);
}

void ServicesDialog::setReminder(bool on) {
  // Without a selected game the check box does nothing.
  if (!selected_) return;
  reminder_ = on;
  hoursEnabled_ = on;
}

// 0 becomes 1, 100 becomes 72.
void ServicesDialog::setHours(int hours) { hours_ = std::clamp(hours, kMinHours, kMaxHours); }

net::ComposedMessage ServicesDialog::generalAdminMessage() const {
  net::ComposedMessage m;
  m.game = currentGame_;
  m.receivers = {"Admin"};
  m.receiver = "Admin";
  return m;
}

net::ComposedMessage ServicesDialog::gameAdminMessage() const {
  net::ComposedMessage m = generalAdminMessage();
  // Without a selection the game is empty.
  m.game = selected_ ? games_[*selected_] : std::string();
  return m;
}

}  // namespace ovrel::shell
