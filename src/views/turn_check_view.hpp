#pragma once
// What the window "Zugprüfung" and the game window show of a turn check, without any widget: the
// list of findings, the status bar text, and the question before sending a turn with Fehler.
//
// The window runs turn::CheckTurn on its turn (after each change of the turn, on a worker thread or
// directly: a turn of 10^4 lines on a world of 10^5 records takes a few milliseconds) and hands the
// result to these functions.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "turn/state_index.hpp"
#include "turn/turn_check.hpp"
#include "views/view.hpp"

namespace ovrel::views {

inline constexpr std::string_view kTurnCheckTitle = "Zugprüfung";  // the window's title
inline constexpr std::string_view kCheckTurnCaption = "Zug prüfen";   // the button and the tool bar action
inline constexpr std::string_view kCheckAgainCaption = "Erneut prüfen";

// The icon of a finding: "severity-0" for a Fehler, "severity-1" for a Hinweis.
RowIcon severityIcon(turn::Severity severity);

// The findings as the list "Zugprüfung" shows them, one row each in the order of the turn: columns
// "Art" (the severity's text, with its icon), "Auftraggeber" (the actor's participantName), "Befehl"
// (the command's description) and "Meldung" (what is wrong). A row's id is the command's position +
// 1, the id of the command's row in the list "Aktionen": a double click selects that row. No
// texts.
View turnCheckList(const turn::StateIndex& index, const turn::TurnCheck& check);

// The status bar after each check: "Prüfung: " + N + " Fehler, " + M + " Hinweise" ("1 Hinweis"
// for one).
std::string turnCheckStatus(const turn::TurnCheck& check);

// "Ende mit senden" with Fehler in the turn asks first: "Der Zug enthält " + N + " Fehler. Trotzdem
// senden?" with the buttons of kSendQuestionButtons. Nothing when the turn has no Fehler (Hinweise
// alone do not ask).
std::optional<std::string> sendQuestion(const turn::TurnCheck& check);
// "Anzeigen" opens the list and neither sends nor closes; "Senden" sends; "Abbrechen" does
// neither.
enum class SendAnswer { Anzeigen = 0, Senden = 1, Abbrechen = 2 };
inline constexpr std::array<std::string_view, 3> kSendQuestionButtons = {"Anzeigen", "Senden", "Abbrechen"};

}  // namespace ovrel::views
