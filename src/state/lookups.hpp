#pragma once
// Finding records by key, naming participants, adding up what a participant owns or owes, and
// the small number helpers the command dialogs share.
//
// Every find walks its list from the start and returns the first record whose key equals the
// argument, or nullptr. None of them keeps state, so a lookup may run inside a loop over the same
// list. The pointers stay valid while the GameState is not changed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "state/game_state.hpp"

namespace ovrel::state {

const Player* findPlayer(const GameState& s, int32_t id);
const Company* findCompany(const GameState& s, int32_t id);
const Bank* findBank(const GameState& s, int32_t id);
const Machine* findMachine(const GameState& s, int32_t id);
const Computer* findComputer(const GameState& s, int32_t id);
// Stock and fund id 0 stands for "none" and never matches.
const Stock* findStock(const GameState& s, int32_t id);
const Stock* findStockByName(const GameState& s, std::string_view name);  // exact comparison
const Fund* findFund(const GameState& s, int32_t id);
const Loan* findLoan(const GameState& s, int32_t id);
const Bond* findBond(const GameState& s, int32_t id);
const CreditOffer* findCreditOffer(const GameState& s, int32_t id);
const LawInitiative* findLawInitiative(const GameState& s, int32_t id);
const SavingsAccount* findSavingsAccount(const GameState& s, int32_t id);
// The employment of a worker, by worker number.
const Employment* findEmployment(const GameState& s, int32_t workerNumber);
const LoggingRight* findLoggingRight(const GameState& s, int32_t id);

// Direct index into the tables. nullptr for a number outside the table; worker number 0 is no
// worker (the table's entry 0 stays empty), forest numbers start at 0.
const Forest* forest(const GameState& s, int32_t number);
const Worker* worker(const GameState& s, int32_t number);

// "Spieler '", "Firma '", "Bank '" or "Arbeiter '" + name + "' " (note the trailing blank) for kind
// 0..3; a worker is found by worker number. Any other kind gives "". An id that names no record
// gives the prefix with an empty name ("Firma '' "), so a description built from it still reads.
std::string participantName(const GameState& s, int32_t id, int32_t kind);

// The code by which views tell whether the signed-in player acts for a participant: a player's id
// itself; for a company or bank its controllerId + controllerKind * 65536; 0 for other kinds and
// for a company or bank that does not exist. 64 bits, so that odd stored values cannot wrap into
// a code that matches someone else.
int64_t participantCode(const GameState& s, int32_t kind, int32_t id);

// The stockId of company (kind 1) or bank (kind 2) id; 0 for other kinds or a missing record.
int32_t stockIdOf(const GameState& s, int32_t kind, int32_t id);

// The count held in the holder's (kind 0, 1 or 2) share holdings entry keyed by the stock's name;
// 0 when the holder, the stock or the entry does not exist.
int32_t sharesHeld(const GameState& s, int32_t holderId, int32_t holderKind, int32_t stockId);
// The same over fund holdings and fund names.
int32_t fundUnitsHeld(const GameState& s, int32_t holderId, int32_t holderKind, int32_t fundId);

// Sums over 32-bit money in 64 bits, so that many large records cannot overflow.
// Loan.amount over the loans of that borrower.
int64_t loanSum(const GameState& s, int32_t ownerId, int32_t ownerKind);
// Loan.interestDue over the same loans.
int64_t loanInterestSum(const GameState& s, int32_t ownerId, int32_t ownerKind);
// DebtCollection.debt over the proceedings against that debtor.
int64_t debtCollectionSum(const GameState& s, int32_t ownerId, int32_t ownerKind);

// The value of one unit of an item: kind 1 stock price, 2 fund unit price, 3 bond amount +
// interestDue, 4 loan amount + interestDue; 0 for other kinds or a missing record.
int64_t itemValue(const GameState& s, int32_t kind, int32_t id);

// 1 + the position of the lowest set bit among bits 0..10, or 0 when none of them is set
// (1 gives 1, 4 gives 3, 1024 gives 11, 2048 gives 0).
int bitIndex(int32_t mask);

// Splits text at every ";" into n + 1 fields (n = number of ";"); fields may be empty. 0-based:
// result[0] is the first field, so "Pr;A;" gives {"Pr", "A", ""} and "" gives {""}.
std::vector<std::string> splitFields(std::string_view text);

// Fixed figures per machine kind, addressed by the kind's bit value (1 Säge, 2 Meiler, 4
// Destillierer, ... 256 Computer, 512, 1024): the crew a machine needs and the base figure the
// command dialogs start from. Any other value gives 1 for both.
int32_t crewSize(int32_t bit);
int32_t baseFigure(int32_t bit);

}  // namespace ovrel::state
