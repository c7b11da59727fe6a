#pragma once
// The state file of one round: the whole visible world as the server wrote it after the
// evaluation, read into a GameState.
//
// The file comes from the server and is untrusted. The parser reads it with a bounds-checked
// cursor, from memory or from the file through one reused buffer; every count is checked against
// the bytes left before anything is reserved, so no input makes it read outside the bytes,
// allocate far beyond a small multiple of the file size, or run longer than a pass over the bytes.
// A file that ends exactly between two sections is an older, shorter file: the missing sections
// read as empty lists and zero values. A file that ends inside a section, or whose counts claim
// more than the bytes can hold, is broken; the loaders then leave the previous GameState exactly
// as it was.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui.hpp"
#include "state/game_state.hpp"

namespace ovrel::state {

// The player variant carries the player's name after the round number and no order books; the
// full variant carries no name but both order books.
enum class StateVariant { Player, Full };

struct StateReadOptions {
  StateVariant variant = StateVariant::Player;
  // When set, a file of another round is refused before anything else is read.
  std::optional<int32_t> expectedRound;
  // Player variant only: when set, a file for another player (exact comparison) is refused.
  std::optional<std::string> expectedPlayer;
  // Folder of the game's logos; empty: no logos are loaded.
  std::filesystem::path logoDir;
};

// The sections of a state file, in file order. ShareOrders and FundOrders are only in the full
// variant, PlayerName only in the player variant.
enum class StateSection : int {
  Round = 1,
  PlayerName,
  Players,
  Companies,
  Banks,
  Notices,
  BankruptcyCases,
  ProfitLossLines,
  CeoVotes,
  ReservedListA,
  ValueA,
  Forests,
  ValueB,
  Workers,
  JobOffers,
  Employments,
  Machines,
  ValueCAndPairD,
  Computers,
  TableE,
  Economy,
  ReservedNamedList,
  Trades,
  GoodsMarket,
  MarketOffers,
  LoggingRights,
  Stocks,
  CreditOffers,
  Bonds,
  Loans,
  Funds,
  SavingsAccounts,
  BlockEntries,
  CurrentAccounts,
  LevyDebts,
  ValueF,
  LawInitiatives,
  Laws,
  ShareOrders,
  FundOrders,
  National,
  DebtCollections,
};
inline constexpr int kStateSectionCount = static_cast<int>(StateSection::DebtCollections);

// Whether a section is stored in files of the given variant.
constexpr bool sectionInVariant(StateSection section, StateVariant variant) {
  if (section == StateSection::PlayerName) return variant == StateVariant::Player;
  if (section == StateSection::ShareOrders || section == StateSection::FundOrders) return variant == StateVariant::Full;
  return true;
}

enum class StateReadResult { Loaded, WrongRound, WrongPlayer, Broken };

// Reads the bytes of a state file into `out`, which must be a freshly constructed GameState. On
// anything but Loaded, `out` holds a partial world and must be thrown away. The order books of a
// player variant file stay empty (they are not in it). Sets out.round and, in the player variant,
// out.playerName from the file. Bytes after the last section are ignored.
StateReadResult readState(std::string_view bytes, const StateReadOptions& options, GameState& out);

// The size of the chunks in which readStateFile reads a file (a few are read ahead).
inline constexpr size_t kStateReadBufferBytes = size_t{256} << 10;

// How readStateFile goes through a file. Either way the file is never held in the process's memory
// whole, and the result is the same.
struct StateFileReading {
  // Map the file and read its bytes where they lie, a piece of pieceBytes at a time, giving back
  // the pages behind; false (or a file that cannot be mapped): read it into a buffer of pieces of
  // pieceBytes, a few of them read ahead on a second thread.
  bool mapped = true;
  size_t pieceBytes = kStateReadBufferBytes;  // at least 1
  // A mapped file of at least this size has its large tables, those of at least
  // sideTableFromBytes, read on a second thread while the rest is read.
  size_t sideThreadFromBytes = size_t{4} << 20;
  size_t sideTableFromBytes = size_t{256} << 10;
};

// readState on the content of a file; the result is the same as readState's on the file's bytes,
// and Broken when another program shortened the file while it was read. Nothing when the file
// cannot be opened or is no regular file.
std::optional<StateReadResult> readStateFile(const std::filesystem::path& file,
                                             const StateReadOptions& options, GameState& out,
                                             const StateFileReading& how = {});
// The same, mapped, in pieces of bufferBytes.
std::optional<StateReadResult> readStateFile(const std::filesystem::path& file,
                                             const StateReadOptions& options, GameState& out,
                                             size_t bufferBytes);

// "<kind>-<id>.png", both decimal: the file name of a participant's logo (kind 0 player,
// 1 company, 2 bank).
std::string logoFileName(int32_t kind, int32_t id);

// Loads a state file into `state`. A file that cannot be opened is nothing to load: true, state
// unchanged. A file of another round or player, or a broken file, shows the reason in a message
// box titled "Fehler" and returns false with `state` unchanged. On success every list and table
// is replaced; in the player variant the two order books of the previous state are kept.
bool loadStateFile(const std::filesystem::path& file, const StateReadOptions& options, GameState& state,
                   platform::Ui& ui);

// Loads round `round` of game `gameName` below the player folder `base`:
// "Spiele/<game>/Spielstand/<round>.ovrgam", logos from "Spiele/<game>/Logos/". An empty
// playerName selects the full variant, otherwise the stored name must equal it. A game name that
// could leave the player folder names no file: true, nothing loaded.
bool loadState(const std::filesystem::path& base, std::string_view gameName, int32_t round,
               std::string_view playerName, GameState& state, platform::Ui& ui);

// The file name of a round's state file: "<round>.ovrgam".
std::string stateFileName(int32_t round);

}  // namespace ovrel::state
