#pragma once
// The world of one round as the server sends it: plain records in file order. Every scalar is a
// signed 32-bit integer; money is whole currency units. Each record keeps all its values exactly
// as read (`values`, in file order) and names the ones the client interprets through accessors;
// the rest ("further values") are kept so that nothing of the file is lost.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/image.hpp"

namespace ovrel::state {

// A named view of one value of a record's `values` array (0-based index into the array).
#define OVREL_FIELD(name, index)                                   \
  int32_t name() const { return values[index]; }                  \
  int32_t& name() { return values[index]; }

// Participant kinds. Ids are unique within their kind only.
enum class OwnerKind : int32_t { Player = 0, Company = 1, Bank = 2, Worker = 3 };

struct OwnerRef {
  int32_t id = 0;
  int32_t kind = 0;  // an OwnerKind value as stored; other values name nobody

  static constexpr OwnerRef of(OwnerKind k, int32_t ownerId) { return {ownerId, static_cast<int32_t>(k)}; }
  [[nodiscard]] constexpr bool is(OwnerKind k) const { return kind == static_cast<int32_t>(k); }
  // A company or a bank: the participants that own stock, accounts and loans of their own.
  [[nodiscard]] constexpr bool isFirm() const { return is(OwnerKind::Company) || is(OwnerKind::Bank); }
  friend bool operator==(const OwnerRef&, const OwnerRef&) = default;
};

// Player 1 of kind 0 stands for the public hand ("Öffentlich").
inline constexpr OwnerRef kPublicHand{1, 0};

using Logo = std::shared_ptr<const platform::Image>;

// An entry of a keyed table: a key text and a fixed number of values.
template <size_t N>
struct KeyedEntry {
  std::string key;
  std::array<int32_t, N> values{};
};

// Share holdings: key = Stock.name; values issuerId, issuerKind, count held.
// Fund holdings: key = Fund.name; values fundId, a further value, units held.
using Holding = KeyedEntry<3>;
inline constexpr size_t kHeldCountIndex = 2;

struct Player {
  std::string name;
  std::array<int32_t, 8> values{};
  OVREL_FIELD(id, 0)
  OVREL_FIELD(cash, 2)
  OVREL_FIELD(equity, 4)
  Logo logo;
  std::vector<Holding> shareHoldings;
  std::vector<Holding> fundHoldings;
};

struct Company {
  std::string name;
  std::array<int32_t, 14> values{};
  OVREL_FIELD(stockId, 0)
  OVREL_FIELD(controllerId, 1)
  OVREL_FIELD(controllerKind, 2)
  OVREL_FIELD(bankruptcy, 3)
  OVREL_FIELD(penalties, 4)
  OVREL_FIELD(id, 5)
  OVREL_FIELD(cash, 6)
  OVREL_FIELD(profit, 7)
  OVREL_FIELD(assets, 8)
  OVREL_FIELD(equity, 9)
  OVREL_FIELD(dividend, 10)
  OVREL_FIELD(flagW, 11)
  OVREL_FIELD(flagS, 12)
  OVREL_FIELD(warehouses, 13)
  std::array<int32_t, 10> arrayA{};  // goods in stock per goods slot 0..9
  std::array<int32_t, 9> arrayB{};   // research level per machine kind
  std::array<int32_t, 36> arrayC{};  // research investments: 4 blocks of 9 per machine kind
  std::array<int32_t, 9> arrayD{};   // efficiency level per machine kind
  std::array<int32_t, 9> arrayE{};   // rationalisation level per machine kind
  std::array<int32_t, 9> arrayF{};   // automation level per machine kind
  Logo logo;
  std::vector<Holding> shareHoldings;
  std::vector<Holding> fundHoldings;
};

struct Bank {
  std::string name;
  std::array<int32_t, 21> values{};
  OVREL_FIELD(stockId, 0)
  OVREL_FIELD(controllerId, 1)
  OVREL_FIELD(controllerKind, 2)
  OVREL_FIELD(id, 5)
  OVREL_FIELD(equity, 7)
  OVREL_FIELD(savingsRate, 12)
  Logo logo;
  std::vector<Holding> shareHoldings;
  std::vector<Holding> fundHoldings;
};

inline constexpr size_t kAgeClassCount = 12;

struct Forest {
  std::array<int32_t, 32> values{};
  OVREL_FIELD(ownerId, 0)
  OVREL_FIELD(ownerKind, 1)
  OVREL_FIELD(area, 27)
  OVREL_FIELD(value, 30)
  OVREL_FIELD(protection, 31)
  // Trees per age class, youngest first (class 0..11).
  int32_t trees(size_t ageClass) const { return values[2 + ageClass]; }
  int32_t& trees(size_t ageClass) { return values[2 + ageClass]; }
};

struct Worker {
  std::string name;
  std::array<int32_t, 30> values{};
  OVREL_FIELD(employerRef, 1)
  OVREL_FIELD(activity, 2)
  OVREL_FIELD(machineId, 3)
  OVREL_FIELD(wage, 4)
  OVREL_FIELD(contractRounds, 5)
  OVREL_FIELD(noticeRounds, 6)
  OVREL_FIELD(dismissalRounds, 11)
  OVREL_FIELD(trainedSkills, 12)
  OVREL_FIELD(trainingSkill, 13)
  OVREL_FIELD(trainingRounds, 14)
};

struct Machine {
  std::array<int32_t, 26> values{};
  OVREL_FIELD(ownerId, 0)
  OVREL_FIELD(ownerKind, 1)
  OVREL_FIELD(kind, 2)
  OVREL_FIELD(id, 3)
  OVREL_FIELD(price, 4)
  OVREL_FIELD(age, 5)
  OVREL_FIELD(value, 6)
  OVREL_FIELD(productionCost, 9)
  OVREL_FIELD(productionQuantity, 10)
  OVREL_FIELD(productionTime, 11)
  OVREL_FIELD(inputGoods, 15)
  OVREL_FIELD(outputGoods, 16)
  OVREL_FIELD(rawGoods, 17)
  OVREL_FIELD(finishedGoods, 18)
  OVREL_FIELD(condition, 19)
  OVREL_FIELD(efficiency, 20)
  OVREL_FIELD(automation, 21)
  OVREL_FIELD(rationalisation, 22)
  OVREL_FIELD(loggingForest, 23)
  // Worker numbers of the three crew slots (0..2), 0 = empty.
  int32_t workers(size_t slot) const { return values[12 + slot]; }
  int32_t& workers(size_t slot) { return values[12 + slot]; }
  // The two logging settings (0..1); the second is the planned amount.
  int32_t loggingSettings(size_t k) const { return values[24 + k]; }
  int32_t& loggingSettings(size_t k) { return values[24 + k]; }
};

struct Computer {
  std::array<int32_t, 26> values{};
  OVREL_FIELD(ownerId, 0)
  OVREL_FIELD(ownerKind, 1)
  OVREL_FIELD(id, 3)
  OVREL_FIELD(value, 6)
};

struct Stock {
  std::string name;
  std::array<int32_t, 8> values{};
  OVREL_FIELD(id, 0)
  OVREL_FIELD(totalShares, 3)
  OVREL_FIELD(price, 4)
  OVREL_FIELD(initialShares, 5)
  OVREL_FIELD(nominalValue, 6)
};

struct Fund {
  std::string name;
  std::array<int32_t, 8> values{};
  OVREL_FIELD(id, 0)
  OVREL_FIELD(unitPrice, 3)
};

// A loan; a bond has the same layout.
struct Loan {
  std::string name;
  std::array<int32_t, 10> values{};
  OVREL_FIELD(id, 0)
  OVREL_FIELD(borrowerId, 1)
  OVREL_FIELD(borrowerKind, 2)
  OVREL_FIELD(lenderBankId, 3)
  OVREL_FIELD(amount, 4)
  OVREL_FIELD(interestDue, 6)
  OVREL_FIELD(interestRate, 7)  // tenths of a percent
  OVREL_FIELD(termRounds, 8)
  OVREL_FIELD(elapsedRounds, 9)
};
using Bond = Loan;

struct CreditOffer {
  std::string name;
  std::array<int32_t, 10> values{};
  OVREL_FIELD(id, 0)
  OVREL_FIELD(bankId, 3)
  OVREL_FIELD(interestRate, 7)
  OVREL_FIELD(termRounds, 8)
};

struct SavingsAccount {
  std::array<int32_t, 11> values{};
  OVREL_FIELD(id, 1)
  OVREL_FIELD(ownerId, 2)
  OVREL_FIELD(ownerKind, 3)
  OVREL_FIELD(bankId, 4)
  OVREL_FIELD(balance, 5)
  OVREL_FIELD(interestRate, 8)  // hundredths of a percent
};

struct CurrentAccount {
  std::array<int32_t, 10> values{};
  OVREL_FIELD(ownerId, 0)
  OVREL_FIELD(ownerKind, 1)
  OVREL_FIELD(bankId, 2)
  OVREL_FIELD(interestRate, 3)   // tenths of a percent
  OVREL_FIELD(overdraftRate, 4)  // tenths of a percent
  OVREL_FIELD(limit, 5)
  OVREL_FIELD(balance, 7)
  OVREL_FIELD(rateB, 8)  // tenths of a percent
};

// What a trade or an offer concerns.
enum class ItemKind : int32_t {
  Shares = 1,
  FundUnits = 2,
  Machine = 3,
  Computer = 4,
  Forest = 5,
  LoggingRights = 6,
  NewShares = 7
};

struct MarketOffer {
  std::array<int32_t, 12> values{};
  OVREL_FIELD(id, 0)
  OVREL_FIELD(sellerId, 1)
  OVREL_FIELD(sellerKind, 2)
  OVREL_FIELD(itemKind, 6)
  OVREL_FIELD(itemId, 7)
  OVREL_FIELD(price, 8)
};

struct LoggingRight {
  std::array<int32_t, 10> values{};
  OVREL_FIELD(holderId, 0)
  OVREL_FIELD(holderKind, 1)
  OVREL_FIELD(id, 2)
  OVREL_FIELD(trunks, 4)
  OVREL_FIELD(forestNumber, 5)
  OVREL_FIELD(duration, 7)
  OVREL_FIELD(value, 8)
};

// Employment and job offer: employer reference, worker number, then wage and duration.
struct Employment {
  std::array<int32_t, 7> values{};
  OVREL_FIELD(employerId, 0)
  OVREL_FIELD(employerKind, 1)
  OVREL_FIELD(workerNumber, 2)
  OVREL_FIELD(wage, 3)
  OVREL_FIELD(duration, 4)
};
using JobOffer = Employment;

struct Notice {
  std::array<int32_t, 4> values{};
  std::string text;
};

struct ProfitLossLine {
  std::array<int32_t, 4> values{};
  OVREL_FIELD(ownerId, 0)
  OVREL_FIELD(ownerKind, 1)
  OVREL_FIELD(lineNumber, 2)
  OVREL_FIELD(amount, 3)
  std::string label;
};

struct TradeRecord {
  std::array<int32_t, 12> values{};
  OVREL_FIELD(partyAId, 0)
  OVREL_FIELD(partyAKind, 1)
  OVREL_FIELD(partyBId, 2)
  OVREL_FIELD(partyBKind, 3)
  OVREL_FIELD(itemId, 5)
  OVREL_FIELD(itemKind, 6)
  OVREL_FIELD(quantity, 7)
  OVREL_FIELD(price, 8)
  OVREL_FIELD(total, 9)
};

// The first record's values 1..10 are the prices of goods slots 0..9.
struct GoodsMarket {
  std::array<int32_t, 21> values{};
  int32_t slotPrice(size_t slot) const { return values[slot]; }
};

struct LevyDebt {
  std::string label;
  std::array<int32_t, 11> values{};
};

struct DebtCollection {
  std::string name;
  std::array<int32_t, 13> values{};
  OVREL_FIELD(debtorId, 0)
  OVREL_FIELD(debtorKind, 1)
  OVREL_FIELD(debt, 7)
  std::vector<std::array<int32_t, 4>> items;
};

struct BlockEntry { std::array<int32_t, 11> values{}; };
struct BankruptcyCase { std::array<int32_t, 5> values{}; };
struct CeoVote { std::array<int32_t, 7> values{}; };
struct ReservedListA { std::array<int32_t, 7> values{}; };
struct ReservedNamedList {
  std::string name;
  std::array<int32_t, 11> values{};
};
struct ShareOrder { std::array<int32_t, 14> values{}; };
using FundOrder = ShareOrder;

struct LawInitiative {
  std::string title;
  std::array<int32_t, 8> values{};
  OVREL_FIELD(id, 0)
};

inline constexpr int kLawCount = 36;

// Law numbers 1..36: the current setting and a second value. Entry 0 is unused.
struct LawTable {
  std::array<std::array<int32_t, 2>, kLawCount + 1> entries{};
  int32_t setting(int law) const { return entries[static_cast<size_t>(law)][0]; }
  int32_t& setting(int law) { return entries[static_cast<size_t>(law)][0]; }
  // The settings in force until a state file is loaded.
  static LawTable defaults();
};

// One evaluated round of the economy, in file order.
struct EconomyRecord {
  std::array<int32_t, 2> head{};
  // Taxes by source: private wealth, private income, company wealth, company income, Tobin tax.
  std::array<int32_t, 5> taxes{};
  // Two blocks of 5 per market: goods, shares, funds, penalties, taxes.
  std::array<int32_t, 5> marketsA{};
  std::array<int32_t, 5> marketsB{};
  // 0 total credit volume, 1 interest paid, 2 state wealth, 3 issued bonds, 6 gross national
  // income, 7 gross domestic product, 8 net domestic product.
  std::array<int32_t, 10> totals{};
  std::array<int32_t, 11> block11{};
  std::array<int32_t, 9> block9a{};
  std::array<int32_t, 9> block9b{};
  int32_t single = 0;
  std::array<int32_t, 12> ageClassesA{};
  std::array<int32_t, 12> ageClassesB{};
  std::array<int32_t, 10> block10{};
  std::array<std::array<int32_t, 16>, 10> rows{};
  std::vector<KeyedEntry<15>> table15;
  std::vector<KeyedEntry<14>> table14;
  std::vector<KeyedEntry<10>> table10a;
  std::vector<KeyedEntry<10>> table10b;
  std::vector<KeyedEntry<10>> table10c;
};

// An owner (id, kind) in four bytes: id × 4 + kind, modulo 2^32. Owners with ids beyond 2^30 or
// kinds beyond 3 can share a code with another owner, so a code that matches says only that a
// record may be that owner's: the record's own fields decide.
constexpr uint32_t ownerCode(int32_t id, int32_t kind) {
  return static_cast<uint32_t>(id) << 2 | (static_cast<uint32_t>(kind) & 3u);
}

// The owner codes of one long list's records, in the list's order (a trade has two: party A's,
// then party B's). Finding the records of a few owners then reads 4 bytes per record instead of
// each record's cache lines. The loader writes them as it reads the records, so a loaded world
// has them and a world built in memory has none; `describes` takes them only when they are as
// many as the list needs. They stay right across copies and moves of the whole world, but code
// that changes the owner of a loaded record, or replaces a loaded list by one of the same length,
// must clear them.
struct OwnerColumn {
  std::vector<uint32_t> codes;
  template <typename T>
  [[nodiscard]] bool describes(const std::vector<T>& list, size_t perRecord = 1) const {
    return codes.size() == list.size() * perRecord;
  }
};

// The owner columns of the lists of what players, companies and banks own, owe, employ and trade.
struct OwnerColumns {
  OwnerColumn machines;        // owner
  OwnerColumn computers;       // owner
  OwnerColumn forests;         // owner
  OwnerColumn loggingRights;   // holder
  OwnerColumn loans;           // borrower
  OwnerColumn savingsAccounts; // owner
  OwnerColumn employments;     // employer
  OwnerColumn trades;          // party A, party B
};

struct GameState {
  // From the file's head: the round, and the player's name in the player variant.
  int32_t round = 0;
  std::string playerName;

  std::vector<Player> players;
  std::vector<Company> companies;
  std::vector<Bank> banks;
  std::vector<Notice> notices;
  std::vector<BankruptcyCase> bankruptcyCases;
  std::vector<ProfitLossLine> profitLossLines;
  std::vector<CeoVote> ceoVotes;
  std::vector<ReservedListA> reservedListA;
  int32_t valueA = 0;  // fixed cost of one warehouse per round
  std::vector<Forest> forests = std::vector<Forest>(138);  // index = forest number
  int32_t valueB = 0;  // construction cost and book value of one warehouse
  std::vector<Worker> workers = std::vector<Worker>(1);  // index = worker number; entry 0 empty
  std::vector<JobOffer> jobOffers;
  std::vector<Employment> employments;
  std::vector<Machine> machines;
  int32_t valueC = 0;  // storable goods: bit i+1 set = goods slot i shown in the warehouse
  std::array<int32_t, 2> pairD{};
  std::vector<Computer> computers;
  std::array<int32_t, 7> tableE{};
  std::vector<EconomyRecord> economy;
  std::vector<ReservedNamedList> reservedNamedList;
  std::vector<TradeRecord> trades;
  std::vector<GoodsMarket> goodsMarket;
  std::vector<MarketOffer> marketOffers;
  std::vector<LoggingRight> loggingRights;
  std::vector<Stock> stocks;
  std::vector<CreditOffer> creditOffers;
  std::vector<Bond> bonds;
  std::vector<Loan> loans;
  std::vector<Fund> funds;
  std::vector<SavingsAccount> savingsAccounts;
  std::vector<BlockEntry> blockEntries;
  std::vector<CurrentAccount> currentAccounts;
  std::vector<LevyDebt> levyDebts;
  int32_t valueF = 0;
  std::vector<LawInitiative> lawInitiatives;
  LawTable laws = LawTable::defaults();
  std::vector<ShareOrder> shareOrders;  // full variant only
  std::vector<FundOrder> fundOrders;    // full variant only
  std::array<int32_t, 7> national{};
  std::vector<DebtCollection> debtCollections;

  // Not in the file: the loader's owner columns of the lists above.
  OwnerColumns ownerColumns;
};

#undef OVREL_FIELD

}  // namespace ovrel::state
