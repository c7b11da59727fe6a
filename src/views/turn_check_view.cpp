/*
 * Builds what the check window shows from a turn check: one list row per finding, in the findings'
 * order, with the severity's text and icon, the actor's name from the state index, and the
 * command's description and message; the status line and the send question read only the error and
 * hint counts.
 */
#include "views/turn_check_view.hpp"

namespace ovrel::views {

RowIcon severityIcon(turn::Severity severity) {
  return {RowIcon::Kind::Severity, static_cast<int32_t>(severity)};
}

View turnCheckList(const turn::StateIndex& index, const turn::TurnCheck& check) {
  View v;
  v.columns = {"Art", "Auftraggeber", "Befehl", "Meldung"};
  v.rows.reserve(check.findings.size());
  std::string actor;
  for (const auto& finding : check.findings) {
    actor.clear();
    index.appendParticipantName(actor, finding.actor.id, finding.actor.kind);
    // One trailing blank after the appended name is dropped from the cell.
    if (!actor.empty() && actor.back() == ' ') actor.pop_back();
    Row row;
    row.cells = {turn::severityText(finding.severity), actor, finding.description, finding.message};
    row.id = static_cast<int64_t>(finding.position) + 1;
    row.icon = severityIcon(finding.severity);
    v.rows.push_back(std::move(row));
  }
  return v;
}

std::string turnCheckStatus(const turn::TurnCheck& check) {
  return "Prüfung: " + std::to_string(check.errors) + " Fehler, " + std::to_string(check.hints) +
         (check.hints == 1 ? " Hinweis" : " Hinweise");
}

std::optional<std::string> sendQuestion(const turn::TurnCheck& check) {
  if (check.errors == 0) return std::nullopt;
  return "Der Zug enthält " + std::to_string(check.errors) + " Fehler. Trotzdem senden?";
}

}  // namespace ovrel::views
