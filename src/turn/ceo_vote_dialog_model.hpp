#pragma once
// "Neuen CEO wählen": the companies and banks in which the player holds shares, the players who
// may become CEO of the chosen one (law 10), and the CEO votes of the turn. A double click on a
// candidate votes for him, "Votum löschen" votes for nobody in the company of the chosen earlier
// vote; "OK" adds the votes to the turn in the order given.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "turn/command_dialog.hpp"

namespace ovrel::turn {

class CeoVoteDialogModel : public CommandDialog {
 public:
  CeoVoteDialogModel(const StateIndex& index, const Turn& turn, int32_t playerId);

  static constexpr std::string_view kTitle = "Neuen CEO wählen";
  static constexpr std::string_view kEntitiesCaption = "Firmen für CEO-Wahl";
  static constexpr std::string_view kCandidatesCaption = "stimme für";
  static constexpr std::string_view kCandidatesToolTip = "Doppelklick auf einen Namen zum wählen";
  static constexpr std::string_view kVotesCaption = "Bisherige Wahlen";
  [[nodiscard]] std::string openStatus() const override { return std::string(kTitle); }

  // "Firma", "Stimmen": every company and bank in whose stock the player holds shares, in the
  // order of the player's holdings, with the shares held as votes; the name followed by
  // " (Wahl mgl.)" when the player has someone to vote for there (a candidate). id = row.
  [[nodiscard]] static std::vector<std::string> entityColumns() { return {"Firma", "Stimmen"}; }
  [[nodiscard]] const std::vector<DialogRow>& entities() const { return entityRows_; }
  [[nodiscard]] state::OwnerRef entity(size_t row) const;

  // "Spieler": the candidates of entity row `row`, id = player id. With law 10's first value 0
  // every player but the public hand; otherwise the players holding at least that percentage of
  // the entity's stock (shares × 100 ≥ percentage × issued shares).
  [[nodiscard]] static std::vector<std::string> candidateColumns() { return {"Spieler"}; }
  [[nodiscard]] std::vector<DialogRow> candidates(size_t entityRow) const;

  // A double click on candidate row `candidateRow` of entity row `entityRow`: "Au;CEO;" player ";"
  // entity id ";" entity kind ";" candidate id ";0".
  void vote(size_t entityRow, size_t candidateRow);

  // "Bisherige Wahlen": "Firma", "CEO": every "Au;CEO" line of the turn with the votes given here,
  // as the turn will hold them (a vote for the same candidate replaces the earlier one; a vote for
  // another is added beside it): the entity's name, and the candidate's participantName or "" for
  // nobody. id = row.
  [[nodiscard]] static std::vector<std::string> voteColumns() { return {"Firma", "CEO"}; }
  [[nodiscard]] std::vector<DialogRow> votes() const;
  // "Votum löschen" on vote row `row`: "Au;CEO;" player ";" entity id ";" entity kind ";-1;-1".
  void withdraw(size_t voteRow);

  [[nodiscard]] const std::vector<std::string>& pendingLines() const { return lines_; }
  // The dialog's only button: closing it in any way keeps the votes given, so nothing is refused.
  [[nodiscard]] bool okEnabled() const override { return true; }
  [[nodiscard]] std::optional<DialogMessage> refusal() const override { return std::nullopt; }
  // "OK": the votes given, in order, for the player.
  std::vector<Command> commit(Turn& turn, platform::DateValue now) override;

 private:
  void give(std::string line);

  const StateIndex& index_;
  int32_t player_;
  std::vector<state::OwnerRef> entities_;
  std::vector<DialogRow> entityRows_;
  Turn preview_;  // the turn as it will be: the vote lines of the turn and the votes given here
  std::vector<std::string> lines_;
};

}  // namespace ovrel::turn
