#pragma once
// What the command dialogs of the game window share: the rows of their lists, and the form in
// which the window closes a dialog ("OK" / "Fertig" adds its lines to the turn, cancelling adds
// nothing) and learns what to say in its status bar.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.hpp"
#include "state/game_state.hpp"
#include "turn/command.hpp"
#include "turn/state_index.hpp"

namespace ovrel::turn {

// A row of a dialog's list: its cells in column order, the id the dialog reads back, and an icon
// named as the views name them ("logo:company-7", "goods-3"; "" for none).
struct DialogRow {
  std::vector<std::string> cells;
  int64_t id = 0;
  std::string icon;
  friend bool operator==(const DialogRow&, const DialogRow&) = default;
};

// A message box a dialog shows: title and text.
struct DialogMessage {
  std::string title;
  std::string text;
  friend bool operator==(const DialogMessage&, const DialogMessage&) = default;
};

// A dialog that builds commands for the turn.
class CommandDialog {
 public:
  virtual ~CommandDialog() = default;
  // What the game window's status bar shows while the dialog is open.
  [[nodiscard]] virtual std::string openStatus() const = 0;
  // What it shows after the dialog was cancelled ("" keeps the text shown while it was open).
  [[nodiscard]] virtual std::string cancelStatus() const { return ""; }
  // Whether "OK" / "Fertig" can be pressed now: the dialog's input is complete. Every Qt dialog
  // enables its button by this and nothing else.
  [[nodiscard]] virtual bool okEnabled() const { return true; }
  // Why pressing "OK" / "Fertig" now would add nothing: the message the dialog shows instead of
  // closing (a typed value outside its range, a name that is taken ...); nothing when commit()
  // would add the dialog's commands.
  [[nodiscard]] virtual std::optional<DialogMessage> refusal() const { return std::nullopt; }
  // "OK" / "Fertig": adds the dialog's commands to the turn and returns them as added, in order
  // (none when the dialog refuses its input; the dialog then says why, see each dialog).
  virtual std::vector<Command> commit(Turn& turn, platform::DateValue now) = 0;
  // What the status bar shows after a commit that added commands ("": the description of the
  // last one added).
  [[nodiscard]] virtual std::string commitStatus() const { return ""; }
  // Machine records as the committed commands plan them: the window keeps them in its world, so
  // that its lists show the planned set-up at once (the set-up dialogs; none for the others).
  [[nodiscard]] virtual std::vector<state::Machine> plannedMachines() const { return {}; }
};

// The cash a participant has: a player's or company's cash; a bank keeps no cash of its own, its
// equity is what it has. 0 for anyone else.
int64_t cashOf(const StateIndex& index, state::OwnerRef who);
// The name of a player, company or bank ("" for anyone else or a record that is not there).
std::string ownerName(const StateIndex& index, state::OwnerRef who);
// The first company, else the first bank, whose own stock it is; {0, 0} for none.
state::OwnerRef issuerOf(const state::GameState& state, int32_t stockId);
// The new shares of a stock not yet placed: the shares issued less every share held by players,
// companies and banks (never below 0).
int64_t unsoldNewShares(const state::GameState& state, int32_t stockId);
// The issue price of new shares: the stock's nominal value per share.
int64_t issuePrice(const state::Stock& stock);

}  // namespace ovrel::turn
