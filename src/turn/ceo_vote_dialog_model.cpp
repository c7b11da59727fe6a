/*
 * Builds CEO vote lines for one player. The constructor lists the companies and banks the player
 * holds shares in, and copies the turn's existing CEO votes into a private preview turn. Each vote
 * or withdrawal goes through give, which applies it to the preview with AddCommand's key
 * replacement and records the line. votes() reads the preview back, and commit replays the
 * recorded lines into the real turn in the order given.
 */
#include "turn/ceo_vote_dialog_model.hpp"

#include "state/formatting.hpp"
#include "state/lookups.hpp"
#include "turn/command_fields.hpp"

namespace ovrel::turn {

namespace {

std::string n(int64_t v) { return std::to_string(v); }

bool isVote(const Command& c) {
  const CommandFields f(c.text);
  // Only the two codes are compared, so the CEO votes of every actor in the turn are copied into
  // the preview.
  return f[1] == "Au" && f[2] == "CEO";
}

}  // namespace

CeoVoteDialogModel::CeoVoteDialogModel(const StateIndex& index, const Turn& turn, int32_t playerId)
    : index_(index), player_(playerId) {
  for (const auto& c : turn.commands) {
    if (isVote(c)) preview_.commands.push_back(c);
  }
  const state::Player* player = index_.player(playerId);
  if (player == nullptr) return;
  for (const auto& h : player->shareHoldings) {
    const state::OwnerRef issuer{h.values[0], h.values[1]};
    const int32_t count = h.values[state::kHeldCountIndex];
    // Only holdings of a company (kind 1) or bank (kind 2) with a positive count give a row. One
    // whose company or bank is not in the state is skipped.
    if ((issuer.kind != 1 && issuer.kind != 2) || count <= 0) continue;
    const bool exists =
        issuer.kind == 1 ? index_.company(issuer.id) != nullptr : index_.bank(issuer.id) != nullptr;
    if (!exists) continue;
    const std::string name = ownerName(index_, issuer);
    // entities_ is pushed before candidates() is called, because candidates looks the entity up by
    // row index. entities_ and entityRows_ stay in step, and each row's id is its index.
    entities_.push_back(issuer);
    const bool possible = !candidates(entities_.size() - 1).empty();
    entityRows_.push_back({{name + (possible ? " (Wahl mgl.)" : ""), state::MoneyText(count)},
                           static_cast<int64_t>(entityRows_.size()),
                           ""});
  }
}

state::OwnerRef CeoVoteDialogModel::entity(size_t row) const {
  return row < entities_.size() ? entities_[row] : state::OwnerRef{};
}

std::vector<DialogRow> CeoVoteDialogModel::candidates(size_t entityRow) const {
  std::vector<DialogRow> rows;
  if (entityRow >= entities_.size()) return rows;
  const state::OwnerRef e = entities_[entityRow];
  const state::GameState& s = index_.state();
  const int64_t percent = s.laws.setting(10);
  const int32_t stockId = state::stockIdOf(s, e.kind, e.id);
  const state::Stock* stock = index_.stock(stockId);
  const int64_t issued = stock != nullptr ? stock->totalShares() : 0;
  for (const auto& p : s.players) {
    if (p.id() == state::kPublicHand.id) continue;  // the public hand is no one to vote for
    if (percent != 0) {
      if (issued <= 0) continue;
      const int64_t held = state::sharesHeld(s, p.id(), 0, stockId);
      // Example: law 10 at 25 and 1000 shares issued require held × 100 ≥ 25000, that is at least
      // 250 shares. With a threshold set but no shares issued, nobody qualifies.
      if (held * 100 < percent * issued) continue;
    }
    rows.push_back({{p.name}, p.id(), "logo:player-" + n(p.id())});
  }
  return rows;
}

void CeoVoteDialogModel::give(std::string line) {
  // "Au;CEO" has key length 5, so fields 1 to 6 (codes, player, entity id, entity kind, candidate)
  // form the key. A repeated vote for the same candidate therefore replaces the earlier one in the
  // preview. The preview uses actor kind 0 and date 0.
  AddCommand(preview_, player_, 0, line, 0);
  lines_.push_back(std::move(line));
}

void CeoVoteDialogModel::vote(size_t entityRow, size_t candidateRow) {
  const auto candidates = this->candidates(entityRow);
  if (candidateRow >= candidates.size()) return;
  const state::OwnerRef e = entities_[entityRow];
  give("Au;CEO;" + n(player_) + ";" + n(e.id) + ";" + n(e.kind) + ";" + n(candidates[candidateRow].id) +
       ";0");
}

std::vector<DialogRow> CeoVoteDialogModel::votes() const {
  std::vector<DialogRow> rows;
  for (const Command& c : preview_.commands) {
    const CommandFields f(c.text);
    // Fields 4 and 5 are the entity's id and kind, 6 and 7 the candidate's id and kind. A
    // withdrawal writes -1 in both, and that shows as "".
    const state::OwnerRef e{static_cast<int32_t>(f.number(4)), static_cast<int32_t>(f.number(5))};
    const int64_t candidate = f.number(6);
    const int64_t kind = f.number(7);
    rows.push_back(
        {{ownerName(index_, e), candidate > -1 && kind > -1 ? index_.participantName(candidate, kind) : ""},
         static_cast<int64_t>(rows.size()),
         ""});
  }
  return rows;
}

void CeoVoteDialogModel::withdraw(size_t voteRow) {
  if (voteRow >= preview_.commands.size()) return;
  const CommandFields f(preview_.commands[voteRow].text);
  // The withdrawal reuses the entity of the chosen vote row. With candidate -1 its key matches no
  // real vote, so it is added beside them and replaces only an earlier withdrawal for that entity.
  give("Au;CEO;" + n(player_) + ";" + n(f.number(4)) + ";" + n(f.number(5)) + ";-1;-1");
}

std::vector<Command> CeoVoteDialogModel::commit(Turn& turn, platform::DateValue now) {
  std::vector<Command> added;
  for (const auto& line : lines_) {
    if (AddCommand(turn, player_, 0, line, now) == AddResult::Added) added.push_back(turn.commands.back());
  }
  // Clearing lines_ makes a second commit add nothing again.
  lines_.clear();
  return added;
}

}  // namespace ovrel::turn
