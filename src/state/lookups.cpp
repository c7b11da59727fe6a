/*
 * Answers read-only questions about a GameState through linear searches over its record vectors by
 * id, name or worker number, bounds-checked indexing into the forest and worker tables, and sums
 * and values built on those searches. findFirst is the one search loop, and findById, the public
 * finds and heldCount all hand it a predicate. The participant helpers switch on a kind number to
 * reach the matching find: 0 player, 1 company, 2 bank, and 3 worker for names only. Nothing is
 * cached, so each call rescans its vector, and the pointers returned point into the GameState's
 * own vectors.
 */
#include "state/lookups.hpp"

namespace ovrel::state {

namespace {

// Returns the address of the first element for which the predicate is true, so with duplicate keys
// the earliest record wins; an empty list or no match gives nullptr.
template <typename List, typename Key>
auto findFirst(const List& list, Key&& key) -> const typename List::value_type* {
  for (const auto& record : list) {
    if (key(record)) return &record;
  }
  return nullptr;
}

template <typename Record>
const Record* findById(const std::vector<Record>& list, int32_t id) {
  // Matches on the record's id() accessor, so every record type passed here must provide one.
  return findFirst(list, [id](const Record& r) { return r.id() == id; });
}

// The holdings tables of a participant that can hold shares and fund units.
struct Holdings {
  // Both stay null when the holder is missing or the kind has no holdings, and heldCount reads a
  // null table as holding nothing.
  const std::vector<Holding>* shares = nullptr;
  const std::vector<Holding>* funds = nullptr;
};

Holdings holdingsOf(const GameState& s, int32_t id, int32_t kind) {
  // The generic lambda serves Player, Company and Bank alike, since each of them exposes
  // shareHoldings and fundHoldings; a missing record yields the all-null Holdings.
  const auto of = [](const auto* record) {
    return record ? Holdings{&record->shareHoldings, &record->fundHoldings} : Holdings{};
  };
  switch (kind) {
    case 0: return of(findPlayer(s, id));
    case 1: return of(findCompany(s, id));
    case 2: return of(findBank(s, id));
    default: return {};
  }
}

// Reads the count slot of the first entry whose key equals the given name; a null table (unknown
// holder or kind) and an absent entry both give 0.
int32_t heldCount(const std::vector<Holding>* table, std::string_view key) {
  if (table == nullptr) return 0;
  const Holding* entry = findFirst(*table, [key](const Holding& h) { return h.key == key; });
  return entry ? entry->values[kHeldCountIndex] : 0;
}

}  // namespace

const Player* findPlayer(const GameState& s, int32_t id) { return findById(s.players, id); }
const Company* findCompany(const GameState& s, int32_t id) { return findById(s.companies, id); }
const Bank* findBank(const GameState& s, int32_t id) { return findById(s.banks, id); }
const Machine* findMachine(const GameState& s, int32_t id) { return findById(s.machines, id); }
const Computer* findComputer(const GameState& s, int32_t id) { return findById(s.computers, id); }

const Stock* findStock(const GameState& s, int32_t id) {
  // Id 0 returns nullptr before any search, so a stock stored with id 0 is never found by id.
  return id == 0 ? nullptr : findById(s.stocks, id);
}

const Stock* findStockByName(const GameState& s, std::string_view name) {
  return findFirst(s.stocks, [name](const Stock& r) { return r.name == name; });
}

const Fund* findFund(const GameState& s, int32_t id) { return id == 0 ? nullptr : findById(s.funds, id); }
const Loan* findLoan(const GameState& s, int32_t id) { return findById(s.loans, id); }
const Bond* findBond(const GameState& s, int32_t id) { return findById(s.bonds, id); }
const CreditOffer* findCreditOffer(const GameState& s, int32_t id) { return findById(s.creditOffers, id); }
const LawInitiative* findLawInitiative(const GameState& s, int32_t id) { return findById(s.lawInitiatives, id); }
const SavingsAccount* findSavingsAccount(const GameState& s, int32_t id) { return findById(s.savingsAccounts, id); }
const LoggingRight* findLoggingRight(const GameState& s, int32_t id) { return findById(s.loggingRights, id); }

const Employment* findEmployment(const GameState& s, int32_t workerNumber) {
  // Keyed by workerNumber() instead of id(), so it uses findFirst with its own predicate rather
  // than findById.
  return findFirst(s.employments, [workerNumber](const Employment& r) { return r.workerNumber() == workerNumber; });
}

const Forest* forest(const GameState& s, int32_t number) {
  // Forest numbers are plain 0-based indexes, and a negative or too large number gives nullptr
  // instead of reading outside the vector.
  if (number < 0 || static_cast<size_t>(number) >= s.forests.size()) return nullptr;
  return &s.forests[static_cast<size_t>(number)];
}

const Worker* worker(const GameState& s, int32_t number) {
  // Starts at 1 because entry 0 holds no worker; with 5 entries, only numbers 1 to 4 resolve.
  if (number < 1 || static_cast<size_t>(number) >= s.workers.size()) return nullptr;
  return &s.workers[static_cast<size_t>(number)];
}

std::string participantName(const GameState& s, int32_t id, int32_t kind) {
  const auto named = [](const char* prefix, const auto* record) {
    return std::string(prefix) + (record ? record->name : std::string()) + "' ";
  };
  switch (kind) {
    case 0: return named("Spieler '", findPlayer(s, id));
    case 1: return named("Firma '", findCompany(s, id));
    case 2: return named("Bank '", findBank(s, id));
    // Kind 3 goes through worker(), so here the id is a worker number and not a record id.
    case 3: return named("Arbeiter '", worker(s, id));
    default: return "";
  }
}

int64_t participantCode(const GameState& s, int32_t kind, int32_t id) {
  const auto code = [](const auto* record) -> int64_t {
    // Example: a company whose controller has id 5 and kind 1 gives 5 + 1 * 65536 = 65541.
    return record ? int64_t{record->controllerId()} + int64_t{record->controllerKind()} * 65536 : 0;
  };
  switch (kind) {
    // A player's code is its own id, returned without a lookup, so a player id that names no
    // record still gives a nonzero code.
    case 0: return id;
    case 1: return code(findCompany(s, id));
    case 2: return code(findBank(s, id));
    default: return 0;
  }
}

int32_t stockIdOf(const GameState& s, int32_t kind, int32_t id) {
  if (kind == 1) {
    const Company* c = findCompany(s, id);
    return c ? c->stockId() : 0;
  }
  if (kind == 2) {
    const Bank* b = findBank(s, id);
    return b ? b->stockId() : 0;
  }
  return 0;
}

int32_t sharesHeld(const GameState& s, int32_t holderId, int32_t holderKind, int32_t stockId) {
  const Stock* stock = findStock(s, stockId);
  if (stock == nullptr) return 0;
  // The stock is resolved first because holdings are keyed by the stock's name, not its id; the
  // holder's share table then supplies the count.
  return heldCount(holdingsOf(s, holderId, holderKind).shares, stock->name);
}

int32_t fundUnitsHeld(const GameState& s, int32_t holderId, int32_t holderKind, int32_t fundId) {
  const Fund* fund = findFund(s, fundId);
  if (fund == nullptr) return 0;
  return heldCount(holdingsOf(s, holderId, holderKind).funds, fund->name);
}

int64_t loanSum(const GameState& s, int32_t ownerId, int32_t ownerKind) {
  int64_t sum = 0;
  for (const Loan& l : s.loans) {
    // A loan counts only when both borrower id and kind match, since the id alone does not tell
    // participants of different kinds apart.
    if (l.borrowerId() == ownerId && l.borrowerKind() == ownerKind) sum += l.amount();
  }
  return sum;
}

int64_t loanInterestSum(const GameState& s, int32_t ownerId, int32_t ownerKind) {
  int64_t sum = 0;
  for (const Loan& l : s.loans) {
    if (l.borrowerId() == ownerId && l.borrowerKind() == ownerKind) sum += l.interestDue();
  }
  return sum;
}

int64_t debtCollectionSum(const GameState& s, int32_t ownerId, int32_t ownerKind) {
  int64_t sum = 0;
  for (const DebtCollection& d : s.debtCollections) {
    if (d.debtorId() == ownerId && d.debtorKind() == ownerKind) sum += d.debt();
  }
  return sum;
}

int64_t itemValue(const GameState& s, int32_t kind, int32_t id) {
  // Bonds and loans both go through this lambda; amount is widened to int64_t first, so the
  // addition with interestDue happens in 64 bits.
  const auto owed = [](const Loan* l) -> int64_t { return l ? int64_t{l->amount()} + l->interestDue() : 0; };
  switch (kind) {
    case 1: {
      const Stock* st = findStock(s, id);
      return st ? st->price() : 0;
    }
    case 2: {
      const Fund* f = findFund(s, id);
      return f ? f->unitPrice() : 0;
    }
    case 3: return owed(findBond(s, id));
    case 4: return owed(findLoan(s, id));
    default: return 0;
  }
}

int bitIndex(int32_t mask) {
  // Scans bits 0 to 10 from the lowest up and stops at the first set one; for mask 12 (bits 2 and
  // 3) bit 2 is found first, giving 3.
  for (int bit = 0; bit <= 10; ++bit) {
    if ((mask >> bit) & 1) return bit + 1;
  }
  return 0;
}

std::vector<std::string> splitFields(std::string_view text) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    // Each ';' closes one field, and whatever follows the last one is added when find fails;
    // "a;;b" yields "a" (start 0), "" (start 2) and "b" (start 3).
    const size_t end = text.find(';', start);
    if (end == std::string_view::npos) {
      fields.emplace_back(text.substr(start));
      return fields;
    }
    fields.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// Only exact single bit values are listed, so a combined mask such as 3 falls to the default of 1.
int32_t crewSize(int32_t bit) {
  switch (bit) {
    case 1: case 2: case 16: case 128: return 3;
    case 4: case 8: case 32: case 64: case 256: return 2;
    case 512: case 1024: return 4;
    default: return 1;
  }
}

// Keyed by the same bit values as crewSize; any value not listed, 0 included, gives 1.
int32_t baseFigure(int32_t bit) {
  switch (bit) {
    case 1: case 256: return 3000;
    case 2: return 3500;
    case 4: case 8: case 32: return 2000;
    case 16: return 4500;
    case 64: return 2500;
    case 128: case 1024: return 4000;
    case 512: return 6000;
    default: return 1;
  }
}

}  // namespace ovrel::state
