#pragma once
// Writes state files in the layout the client's loader reads, and builds worlds to write: small
// ones assembled in code for tests, a world whose every value is distinct for round trips, and
// large generated ones for benchmarks. Texts are written in Latin-1 with CR LF.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "state/game_state.hpp"
#include "state/state_loader.hpp"

namespace ovrel::devkit {

struct StateWriteOptions {
  state::StateVariant variant = state::StateVariant::Player;
  // The count stored in front of table E (the loader reads seven values whatever it says).
  int32_t tableECount = 7;
  // Values that are in the file but not kept by a Company, per company in list order: the 10th
  // value of its second block, then the last four of its third block. Companies beyond the end of
  // this list get zeros.
  std::vector<std::array<int32_t, 5>> droppedCompanyValues;
};

// Where each section starts in the written bytes (sections a variant lacks start where the next
// one does), and the total size.
struct StateLayout {
  std::array<size_t, state::kStateSectionCount + 1> starts{};  // index = section number
  size_t size = 0;
  [[nodiscard]] size_t start(state::StateSection s) const { return starts[static_cast<size_t>(s)]; }
};

// The bytes of a state file of `world`. The player variant stores world.playerName; the full
// variant stores the two order books. The forest table is written with N = forests.size() − 1,
// the worker table with W = workers.size() − 1 (entry 0 is not stored).
std::string writeState(const state::GameState& world, const StateWriteOptions& options = {},
                       StateLayout* layout = nullptr);

// Assembles a world in code. References handed out stay valid until the next add to the same list.
class WorldBuilder {
 public:
  explicit WorldBuilder(int32_t round = 1, std::string playerName = "");

  state::Player& addPlayer(std::string name, int32_t id, int32_t cash = 0);
  state::Company& addCompany(std::string name, int32_t id, state::OwnerRef controller, int32_t cash = 0);
  state::Bank& addBank(std::string name, int32_t id, state::OwnerRef controller, int32_t equity = 0);
  // A stock and the matching stockId of its issuer (kind 1 company, 2 bank) when the issuer exists.
  state::Stock& addStock(std::string name, int32_t id, int32_t price, state::OwnerRef issuer);
  state::Fund& addFund(std::string name, int32_t id, int32_t unitPrice);
  // Holdings of a player (kind 0), company (1) or bank (2) given by id; nothing when it is not there.
  void holdShares(state::OwnerRef holder, const std::string& stockName, state::OwnerRef issuer, int32_t count);
  void holdFundUnits(state::OwnerRef holder, const std::string& fundName, int32_t fundId, int32_t units);
  // Sets forest `number` (the table grows as needed) with its owner, area and trees per age class.
  state::Forest& setForest(int32_t number, state::OwnerRef owner, int32_t area,
                           const std::array<int32_t, state::kAgeClassCount>& trees = {});
  // Appends a worker under the next worker number (then given by lastWorkerNumber()).
  state::Worker& addWorker(std::string name, int32_t wage = 0);
  [[nodiscard]] int32_t lastWorkerNumber() const;
  state::Machine& addMachine(int32_t id, state::OwnerRef owner, int32_t kind);
  state::Computer& addComputer(int32_t id, state::OwnerRef owner, int32_t value = 0);
  state::Loan& addLoan(std::string name, int32_t id, state::OwnerRef borrower, int32_t bankId, int32_t amount);
  state::SavingsAccount& addSavingsAccount(int32_t id, state::OwnerRef owner, int32_t bankId, int32_t balance);
  state::CurrentAccount& addCurrentAccount(state::OwnerRef owner, int32_t bankId, int32_t balance);
  WorldBuilder& setLaw(int law, int32_t setting);

  state::GameState& world() { return world_; }
  state::GameState take() { return std::move(world_); }

 private:
  state::GameState world_;
};

// A small world in which every list and table holds a few elements, every value is distinct and
// texts carry umlauts: a write and a load must give it back exactly. The order books are filled
// too (they travel only in the full variant).
state::GameState richWorld(int32_t round = 7, std::string playerName = "Anna");

struct LargeWorldParams {
  int32_t workers = 100000;
  int32_t companies = 10000;
  int32_t machines = 100000;
  int32_t forests = 100000;
  int32_t players = 1000;
  int32_t banks = 100;
  // Length of each of the other lists (trades, offers, accounts, loans, notices, ...).
  int32_t listLength = 100000;
  int32_t economyRounds = 100;
  int32_t holdingsPerParticipant = 5;
  uint32_t seed = 1;
  // When above 0, every record value is below this limit.
  int32_t valueLimit = 0;
  // The share of record values, in percent, that are 0.
  int32_t zeroPercent = 0;
};

// A generated world of the given size with varied values; for benchmarks.
state::GameState largeWorld(const LargeWorldParams& params);

}  // namespace ovrel::devkit
