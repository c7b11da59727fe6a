/*
 * Writes a GameState as state file bytes and builds worlds to write. Writer walks the sections in
 * number order, writes only those the chosen variant holds, and can record where each section
 * starts in a StateLayout. A list is an int32 count followed by its records, and each record is
 * written as name lines and fixed int32 blocks in a set order. WorldBuilder adds records one at a
 * time for readable fixtures. richWorld fills every section with distinct counter values so that a
 * misplaced read shows. largeWorld draws values from a seeded generator at benchmark scale.
 */
#include "devkit/state_writer.hpp"

#include <algorithm>
#include <random>

#include "platform/byte_io.hpp"

namespace ovrel::devkit {

using namespace ovrel::state;

namespace {

class Writer {
 public:
  Writer(const GameState& world, const StateWriteOptions& options) : s_(world), o_(options) {}

  // starts is indexed by section number from 1. A section the variant leaves out still gets a
  // start, equal to the next section's start, so its length reads as zero.
  std::string run(StateLayout* layout) {
    for (int k = 1; k <= kStateSectionCount; ++k) {
      const auto section = static_cast<StateSection>(k);
      if (layout != nullptr) layout->starts[static_cast<size_t>(k)] = w_.bytes().size();
      if (sectionInVariant(section, o_.variant)) write(section);
    }
    if (layout != nullptr) layout->size = w_.bytes().size();
    return w_.take();
  }

 private:
  void write(StateSection section) {
    switch (section) {
      case StateSection::Round: w_.writeInt32(s_.round); break;
      case StateSection::PlayerName: w_.writeLine(s_.playerName); break;
      case StateSection::Players:
        // A player is a name line, its value block, then its share and fund holdings as keyed
        // tables.
        list(s_.players, [this](const Player& p) {
          w_.writeLine(p.name);
          values(p.values);
          keyed(p.shareHoldings);
          keyed(p.fundHoldings);
        });
        break;
      case StateSection::Companies: {
        // The position counts companies, so each takes the dropped values at its own index in the
        // options.
        size_t index = 0;
        list(s_.companies, [this, &index](const Company& c) { company(c, index++); });
        break;
      }
      case StateSection::Banks:
        list(s_.banks, [this](const Bank& b) {
          w_.writeLine(b.name);
          values(b.values);
          keyed(b.shareHoldings);
          keyed(b.fundHoldings);
        });
        break;
      case StateSection::Notices:
        list(s_.notices, [this](const Notice& n) {
          values(n.values);
          w_.writeLine(n.text);
        });
        break;
      // blocks writes a count, then each record's value block.
      case StateSection::BankruptcyCases: blocks(s_.bankruptcyCases); break;
      case StateSection::ProfitLossLines:
        list(s_.profitLossLines, [this](const ProfitLossLine& l) {
          values(l.values);
          w_.writeLine(l.label);
        });
        break;
      case StateSection::CeoVotes: blocks(s_.ceoVotes); break;
      case StateSection::ReservedListA: blocks(s_.reservedListA); break;
      case StateSection::ValueA: w_.writeInt32(s_.valueA); break;
      case StateSection::Forests:
        // The count is the highest forest index, and every slot, slot 0 included, is written. With
        // the single forest WorldBuilder starts with, that is count 0 and one block.
        w_.writeInt32(static_cast<int32_t>(s_.forests.size()) - 1);
        for (const auto& f : s_.forests) values(f.values);
        break;
      case StateSection::ValueB: w_.writeInt32(s_.valueB); break;
      case StateSection::Workers:
        // Here the count is also the highest index, but slot 0 is skipped, so only workers 1 to
        // size - 1 are written; an empty list writes 0.
        w_.writeInt32(s_.workers.empty() ? 0 : static_cast<int32_t>(s_.workers.size()) - 1);
        for (size_t k = 1; k < s_.workers.size(); ++k) {
          w_.writeLine(s_.workers[k].name);
          values(s_.workers[k].values);
        }
        break;
      case StateSection::JobOffers: blocks(s_.jobOffers); break;
      case StateSection::Employments: blocks(s_.employments); break;
      case StateSection::Machines: blocks(s_.machines); break;
      case StateSection::ValueCAndPairD:
        w_.writeInt32(s_.valueC);
        values(s_.pairD);
        break;
      case StateSection::Computers: blocks(s_.computers); break;
      case StateSection::TableE:
        // The count comes from the options, not from the table, whose values are written in full
        // either way.
        w_.writeInt32(o_.tableECount);
        values(s_.tableE);
        break;
      case StateSection::Economy: list(s_.economy, [this](const EconomyRecord& e) { economy(e); }); break;
      case StateSection::ReservedNamedList: named(s_.reservedNamedList); break;
      case StateSection::Trades: blocks(s_.trades); break;
      case StateSection::GoodsMarket: blocks(s_.goodsMarket); break;
      case StateSection::MarketOffers: blocks(s_.marketOffers); break;
      case StateSection::LoggingRights: blocks(s_.loggingRights); break;
      case StateSection::Stocks: named(s_.stocks); break;
      case StateSection::CreditOffers: named(s_.creditOffers); break;
      case StateSection::Bonds: named(s_.bonds); break;
      case StateSection::Loans: named(s_.loans); break;
      case StateSection::Funds: named(s_.funds); break;
      case StateSection::SavingsAccounts: blocks(s_.savingsAccounts); break;
      case StateSection::BlockEntries: blocks(s_.blockEntries); break;
      case StateSection::CurrentAccounts: blocks(s_.currentAccounts); break;
      case StateSection::LevyDebts:
        list(s_.levyDebts, [this](const LevyDebt& d) {
          w_.writeLine(d.label);
          values(d.values);
        });
        break;
      case StateSection::ValueF: w_.writeInt32(s_.valueF); break;
      case StateSection::LawInitiatives:
        list(s_.lawInitiatives, [this](const LawInitiative& l) {
          w_.writeLine(l.title);
          values(l.values);
        });
        break;
      case StateSection::Laws:
        // Laws are numbered 1..kLawCount, and entry 0 is not written.
        for (int law = 1; law <= kLawCount; ++law) values(s_.laws.entries[static_cast<size_t>(law)]);
        break;
      case StateSection::ShareOrders: blocks(s_.shareOrders); break;
      case StateSection::FundOrders: blocks(s_.fundOrders); break;
      case StateSection::National: values(s_.national); break;
      case StateSection::DebtCollections:
        list(s_.debtCollections, [this](const DebtCollection& d) {
          w_.writeLine(d.name);
          values(d.values);
          // Each collection holds a nested list: a count, then 4 values per item.
          list(d.items, [this](const std::array<int32_t, 4>& item) { values(item); });
        });
        break;
    }
  }

  void company(const Company& c, size_t index) {
    // Companies beyond the options' list get zeros. The first dropped value goes before arrayC and
    // the other four after it.
    const std::array<int32_t, 5> dropped =
        index < o_.droppedCompanyValues.size() ? o_.droppedCompanyValues[index] : std::array<int32_t, 5>{};
    w_.writeLine(c.name);
    values(c.values);
    values(c.arrayA);
    values(c.arrayB);
    w_.writeInt32(dropped[0]);
    values(c.arrayC);
    w_.writeBlock(dropped.data() + 1, 4);
    values(c.arrayD);
    values(c.arrayE);
    values(c.arrayF);
    keyed(c.shareHoldings);
    keyed(c.fundHoldings);
  }

  void economy(const EconomyRecord& e) {
    values(e.head);
    values(e.taxes);
    values(e.marketsA);
    values(e.marketsB);
    values(e.totals);
    values(e.block11);
    values(e.block9a);
    values(e.block9b);
    w_.writeInt32(e.single);
    values(e.ageClassesA);
    values(e.ageClassesB);
    values(e.block10);
    for (const auto& row : e.rows) values(row);
    keyed(e.table15);
    keyed(e.table14);
    keyed(e.table10a);
    keyed(e.table10b);
    keyed(e.table10c);
  }

  template <size_t N>
  void values(const std::array<int32_t, N>& a) {
    // Exactly N int32 values, with no count in front.
    w_.writeBlock(a.data(), N);
  }

  template <typename T, typename WriteOne>
  void list(const std::vector<T>& items, WriteOne&& writeOne) {
    w_.writeInt32(static_cast<int32_t>(items.size()));
    for (const auto& item : items) writeOne(item);
  }

  template <typename T>
  void blocks(const std::vector<T>& items) {
    // Serves every record kind whose only content is its values block.
    list(items, [this](const T& e) { values(e.values); });
  }

  template <typename T>
  void named(const std::vector<T>& items) {
    // A named record is a name line followed by its values.
    list(items, [this](const T& e) {
      w_.writeLine(e.name);
      values(e.values);
    });
  }

  template <size_t N>
  void keyed(const std::vector<KeyedEntry<N>>& table) {
    // A keyed entry is a key line followed by its N values.
    list(table, [this](const KeyedEntry<N>& e) {
      w_.writeLine(e.key);
      values(e.values);
    });
  }

  // s_ and o_ are references, so the world and the options must outlive the Writer; writeState
  // keeps one alive for a single call only.
  const GameState& s_;
  const StateWriteOptions& o_;
  platform::ByteWriter w_;
};

}  // namespace

std::string writeState(const GameState& world, const StateWriteOptions& options, StateLayout* layout) {
  // Each call uses a new Writer, so the layout's offsets count from the start of the returned
  // bytes.
  return Writer(world, options).run(layout);
}

// ---- WorldBuilder

WorldBuilder::WorldBuilder(int32_t round, std::string playerName) {
  world_.round = round;
  world_.playerName = std::move(playerName);
  // Forest slot 0 exists from the start, so setForest numbers are indexes and the Forests count of
  // size - 1 starts at 0.
  world_.forests.assign(1, Forest{});
}

Player& WorldBuilder::addPlayer(std::string name, int32_t id, int32_t cash) {
  // The returned reference points into a vector, and the next addPlayer may move it.
  Player& p = world_.players.emplace_back();
  p.name = std::move(name);
  p.id() = id;
  p.cash() = cash;
  return p;
}

Company& WorldBuilder::addCompany(std::string name, int32_t id, OwnerRef controller, int32_t cash) {
  Company& c = world_.companies.emplace_back();
  c.name = std::move(name);
  c.id() = id;
  // The controller's id and kind are copied as given; withHolder reads kind 0 as player, 1 as
  // company and 2 as bank.
  c.controllerId() = controller.id;
  c.controllerKind() = controller.kind;
  c.cash() = cash;
  return c;
}

Bank& WorldBuilder::addBank(std::string name, int32_t id, OwnerRef controller, int32_t equity) {
  Bank& b = world_.banks.emplace_back();
  b.name = std::move(name);
  b.id() = id;
  b.controllerId() = controller.id;
  b.controllerKind() = controller.kind;
  b.equity() = equity;
  return b;
}

Stock& WorldBuilder::addStock(std::string name, int32_t id, int32_t price, OwnerRef issuer) {
  // Sets stockId on every company or bank with the issuer's id. An issuer added after the stock,
  // or of another kind, is not linked.
  if (issuer.kind == static_cast<int32_t>(OwnerKind::Company)) {
    for (auto& c : world_.companies) {
      if (c.id() == issuer.id) c.stockId() = id;
    }
  } else if (issuer.kind == static_cast<int32_t>(OwnerKind::Bank)) {
    for (auto& b : world_.banks) {
      if (b.id() == issuer.id) b.stockId() = id;
    }
  }
  Stock& s = world_.stocks.emplace_back();
  s.name = std::move(name);
  s.id() = id;
  s.price() = price;
  return s;
}

Fund& WorldBuilder::addFund(std::string name, int32_t id, int32_t unitPrice) {
  Fund& f = world_.funds.emplace_back();
  f.name = std::move(name);
  f.id() = id;
  f.unitPrice() = unitPrice;
  return f;
}

namespace {

template <typename Fn>
void withHolder(GameState& world, OwnerRef holder, Fn&& fn) {
  // Stops at the first record with the id; an unknown id or kind changes nothing.
  auto visit = [&](auto& list) {
    for (auto& record : list) {
      if (record.id() == holder.id) {
        fn(record);
        return;
      }
    }
  };
  switch (holder.kind) {
    case 0: visit(world.players); break;
    case 1: visit(world.companies); break;
    case 2: visit(world.banks); break;
    default: break;
  }
}

}  // namespace

void WorldBuilder::holdShares(OwnerRef holder, const std::string& stockName, OwnerRef issuer, int32_t count) {
  withHolder(world_, holder, [&](auto& record) {
    // The three values are the issuer's id, the issuer's kind and the count.
    record.shareHoldings.push_back(Holding{stockName, {issuer.id, issuer.kind, count}});
  });
}

void WorldBuilder::holdFundUnits(OwnerRef holder, const std::string& fundName, int32_t fundId, int32_t units) {
  withHolder(world_, holder, [&](auto& record) {
    // The second value is always 0 for fund holdings.
    record.fundHoldings.push_back(Holding{fundName, {fundId, 0, units}});
  });
}

Forest& WorldBuilder::setForest(int32_t number, OwnerRef owner, int32_t area,
                                const std::array<int32_t, kAgeClassCount>& trees) {
  // A negative number goes to slot 0. The list grows to fit, and any gap fills with default
  // forests.
  const auto index = static_cast<size_t>(std::max(number, 0));
  if (world_.forests.size() <= index) world_.forests.resize(index + 1);
  Forest& f = world_.forests[index];
  f.ownerId() = owner.id;
  f.ownerKind() = owner.kind;
  f.area() = area;
  for (size_t k = 0; k < kAgeClassCount; ++k) f.trees(k) = trees[k];
  return f;
}

Worker& WorldBuilder::addWorker(std::string name, int32_t wage) {
  // The first worker adds an empty slot 0, so worker numbers start at 1, in step with the Workers
  // section, which skips slot 0.
  if (world_.workers.empty()) world_.workers.emplace_back();
  Worker& w = world_.workers.emplace_back();
  w.name = std::move(name);
  w.wage() = wage;
  return w;
}

int32_t WorldBuilder::lastWorkerNumber() const {
  // A worker's number is its index, so the newest one is size - 1, or 0 when there is none.
  return world_.workers.empty() ? 0 : static_cast<int32_t>(world_.workers.size()) - 1;
}

Machine& WorldBuilder::addMachine(int32_t id, OwnerRef owner, int32_t kind) {
  Machine& m = world_.machines.emplace_back();
  m.id() = id;
  m.ownerId() = owner.id;
  m.ownerKind() = owner.kind;
  m.kind() = kind;
  // A new machine starts at condition 100 with loggingForest -1.
  m.condition() = 100;
  m.loggingForest() = -1;
  return m;
}

Computer& WorldBuilder::addComputer(int32_t id, OwnerRef owner, int32_t value) {
  Computer& c = world_.computers.emplace_back();
  c.id() = id;
  c.ownerId() = owner.id;
  c.ownerKind() = owner.kind;
  c.value() = value;
  return c;
}

Loan& WorldBuilder::addLoan(std::string name, int32_t id, OwnerRef borrower, int32_t bankId, int32_t amount) {
  Loan& l = world_.loans.emplace_back();
  l.name = std::move(name);
  l.id() = id;
  // Borrower id and kind are copied as given; the lender is a bank id only.
  l.borrowerId() = borrower.id;
  l.borrowerKind() = borrower.kind;
  l.lenderBankId() = bankId;
  l.amount() = amount;
  return l;
}

SavingsAccount& WorldBuilder::addSavingsAccount(int32_t id, OwnerRef owner, int32_t bankId, int32_t balance) {
  SavingsAccount& a = world_.savingsAccounts.emplace_back();
  a.id() = id;
  a.ownerId() = owner.id;
  a.ownerKind() = owner.kind;
  a.bankId() = bankId;
  a.balance() = balance;
  return a;
}

CurrentAccount& WorldBuilder::addCurrentAccount(OwnerRef owner, int32_t bankId, int32_t balance) {
  CurrentAccount& a = world_.currentAccounts.emplace_back();
  a.ownerId() = owner.id;
  a.ownerKind() = owner.kind;
  a.bankId() = bankId;
  a.balance() = balance;
  return a;
}

WorldBuilder& WorldBuilder::setLaw(int law, int32_t setting) {
  // Law numbers outside 1..kLawCount are ignored, and the builder is returned for chaining.
  if (law >= 1 && law <= kLawCount) world_.laws.setting(law) = setting;
  return *this;
}

// ---- generated worlds

namespace {

// Fills values from a running counter: every value of a rich world is distinct, so a value read
// into the wrong place shows. Some are negative and some use the high bits.
class Counter {
 public:
  int32_t next() {
    ++n_;
    // Multiples of 7 are negated first, so 77 gives -77; other multiples of 11 set bit 30, so 11
    // gives 0x40000000 + 11.
    if (n_ % 7 == 0) return -n_;
    if (n_ % 11 == 0) return static_cast<int32_t>(0x40000000 + n_);
    return n_;
  }
  template <size_t N>
  void fill(std::array<int32_t, N>& a) {
    for (auto& v : a) v = next();
  }
  template <size_t N>
  KeyedEntry<N> entry(std::string key) {
    KeyedEntry<N> e{std::move(key), {}};
    fill(e.values);
    return e;
  }

 private:
  int32_t n_ = 0;
};

template <typename T>
void fillBlocks(Counter& c, std::vector<T>& list, size_t n) {
  // The list is resized to n, and then every record, old or new, is refilled.
  list.resize(n);
  for (auto& e : list) c.fill(e.values);
}

template <typename T>
void fillNamed(Counter& c, std::vector<T>& list, const std::vector<std::string>& names) {
  list.resize(names.size());
  for (size_t k = 0; k < names.size(); ++k) {
    list[k].name = names[k];
    c.fill(list[k].values);
  }
}

}  // namespace

GameState richWorld(int32_t round, std::string playerName) {
  Counter c;
  GameState s;
  s.round = round;
  s.playerName = std::move(playerName);

  // Umlauts, "&" and an empty string in the names and texts test how text lines are encoded.
  for (const char* name : {"Anna", "Jürgen Müller", "Öffentlich"}) {
    Player& p = s.players.emplace_back();
    p.name = name;
    c.fill(p.values);
    p.shareHoldings = {c.entry<3>("Holzwerke AG"), c.entry<3>("Bank Süd")};
    p.fundHoldings = {c.entry<3>("Waldfonds")};
  }
  for (const char* name : {"Holzwerke AG", "Sägewerk Groß & Söhne"}) {
    Company& co = s.companies.emplace_back();
    co.name = name;
    c.fill(co.values);
    c.fill(co.arrayA);
    c.fill(co.arrayB);
    c.fill(co.arrayC);
    c.fill(co.arrayD);
    c.fill(co.arrayE);
    c.fill(co.arrayF);
    co.shareHoldings = {c.entry<3>("Bank Süd")};
    co.fundHoldings = {c.entry<3>("Waldfonds"), c.entry<3>("Rentenfonds")};
  }
  {
    Bank& b = s.banks.emplace_back();
    b.name = "Bank Süd";
    c.fill(b.values);
    b.shareHoldings = {c.entry<3>("Holzwerke AG")};
  }
  for (const char* text : {"Ihr Angebot wurde angenommen.", "Lieferung über 300 Bretter", ""}) {
    Notice& n = s.notices.emplace_back();
    c.fill(n.values);
    n.text = text;
  }
  fillBlocks(c, s.bankruptcyCases, 2);
  for (const char* label : {"Umsatzerlöse", "Löhne"}) {
    ProfitLossLine& l = s.profitLossLines.emplace_back();
    c.fill(l.values);
    l.label = label;
  }
  fillBlocks(c, s.ceoVotes, 2);
  fillBlocks(c, s.reservedListA, 1);
  s.valueA = c.next();
  // Four forest slots, which the writer writes as count 3 followed by four blocks.
  fillBlocks(c, s.forests, 4);
  s.valueB = c.next();
  // Slot 0 keeps its defaults and is never written; workers 1 to 3 get the names, the last of
  // which is empty.
  s.workers.resize(4);
  const char* workerNames[] = {"Fritz", "Käthe Weiß", ""};
  for (size_t k = 1; k < s.workers.size(); ++k) {
    s.workers[k].name = workerNames[k - 1];
    c.fill(s.workers[k].values);
  }
  fillBlocks(c, s.jobOffers, 2);
  fillBlocks(c, s.employments, 2);
  fillBlocks(c, s.machines, 3);
  s.valueC = c.next();
  c.fill(s.pairD);
  fillBlocks(c, s.computers, 2);
  c.fill(s.tableE);
  for (int r = 0; r < 2; ++r) {
    EconomyRecord& e = s.economy.emplace_back();
    c.fill(e.head);
    c.fill(e.taxes);
    c.fill(e.marketsA);
    c.fill(e.marketsB);
    c.fill(e.totals);
    c.fill(e.block11);
    c.fill(e.block9a);
    c.fill(e.block9b);
    e.single = c.next();
    c.fill(e.ageClassesA);
    c.fill(e.ageClassesB);
    c.fill(e.block10);
    for (auto& row : e.rows) c.fill(row);
    e.table15 = {c.entry<15>("Holzwerke AG"), c.entry<15>("Bank Süd")};
    e.table14 = {c.entry<14>("Waldfonds")};
    e.table10a = {c.entry<10>("Bretter")};
    // Left empty so that a keyed table with count 0 is written too.
    e.table10b = {};
    e.table10c = {c.entry<10>("Papier"), c.entry<10>("Holzkohle"), c.entry<10>("Alkohol")};
  }
  fillNamed(c, s.reservedNamedList, {"Reserve"});
  fillBlocks(c, s.trades, 3);
  fillBlocks(c, s.goodsMarket, 2);
  fillBlocks(c, s.marketOffers, 2);
  fillBlocks(c, s.loggingRights, 2);
  fillNamed(c, s.stocks, {"Holzwerke AG", "Bank Süd"});
  fillNamed(c, s.creditOffers, {"Kleinkredit", "Großkredit"});
  fillNamed(c, s.bonds, {"Staatsanleihe"});
  fillNamed(c, s.loans, {"Kredit 1", "Kredit 2"});
  fillNamed(c, s.funds, {"Waldfonds", "Rentenfonds"});
  fillBlocks(c, s.savingsAccounts, 2);
  fillBlocks(c, s.blockEntries, 2);
  fillBlocks(c, s.currentAccounts, 2);
  for (const char* label : {"Grundsteuer", "Abholzgsgebühr"}) {
    LevyDebt& d = s.levyDebts.emplace_back();
    d.label = label;
    c.fill(d.values);
  }
  s.valueF = c.next();
  for (const char* title : {"Mindestlohn erhöhen"}) {
    LawInitiative& l = s.lawInitiatives.emplace_back();
    l.title = title;
    c.fill(l.values);
  }
  for (int law = 1; law <= kLawCount; ++law) c.fill(s.laws.entries[static_cast<size_t>(law)]);
  fillBlocks(c, s.shareOrders, 2);
  fillBlocks(c, s.fundOrders, 1);
  c.fill(s.national);
  for (const char* name : {"Inkasso Jürgen", "Inkasso Firma"}) {
    DebtCollection& d = s.debtCollections.emplace_back();
    d.name = name;
    c.fill(d.values);
    d.items.resize(s.debtCollections.size());  // 1 item, then 2
    for (auto& item : d.items) c.fill(item);
  }
  return s;
}

namespace {

class Random {
 public:
  explicit Random(const LargeWorldParams& p)
      : gen_(p.seed), valueLimit_(p.valueLimit), zeroPercent_(p.zeroPercent) {}
  // Draws 0..n-1, and an n below 1 counts as 1, so the result is 0.
  int32_t below(int32_t n) { return static_cast<int32_t>(gen_() % static_cast<uint32_t>(std::max(n, 1))); }
  // Record values below limit (and below the world's value limit, if it has one); the world's share
  // of zeros is drawn first.
  template <size_t N>
  void fill(std::array<int32_t, N>& a, int32_t limit) {
    if (valueLimit_ > 0) limit = std::min(limit, valueLimit_);
    // The zero draw takes a number from the generator before the value draw, so changing
    // zeroPercent changes every later value.
    for (auto& v : a) v = zeroPercent_ > 0 && below(100) < zeroPercent_ ? 0 : below(limit);
  }

 private:
  std::minstd_rand gen_;
  int32_t valueLimit_;
  int32_t zeroPercent_;
};

std::string numbered(const char* prefix, int32_t n) { return std::string(prefix) + " " + std::to_string(n); }

template <typename T>
void randomBlocks(Random& r, std::vector<T>& list, int32_t n) {
  list.resize(static_cast<size_t>(std::max(n, 0)));
  for (auto& e : list) r.fill(e.values, 1000000);
}

template <typename T>
void randomNamed(Random& r, std::vector<T>& list, int32_t n, const char* prefix) {
  randomBlocks(r, list, n);
  for (size_t k = 0; k < list.size(); ++k) list[k].name = numbered(prefix, static_cast<int32_t>(k + 1));
}

template <typename Record>
void randomHoldings(Random& r, Record& record, const LargeWorldParams& p) {
  for (int32_t k = 0; k < p.holdingsPerParticipant; ++k) {
    // The holding's name number and its issuer id are drawn separately, so they need not match;
    // the issuer kind is always 1.
    record.shareHoldings.push_back(Holding{numbered("Aktie", r.below(p.companies) + 1), {r.below(p.companies) + 1, 1, r.below(100000)}});
  }
  record.fundHoldings.push_back(Holding{numbered("Fonds", r.below(100) + 1), {r.below(100) + 1, 0, r.below(1000)}});
}

}  // namespace

// The generator is seeded from p.seed, so the same parameters give the same world.
GameState largeWorld(const LargeWorldParams& p) {
  Random r(p);
  GameState s;
  s.round = 250;
  s.playerName = "Spieler 1";
  // A negative count gives an empty list, here and for the other resized lists.
  s.players.resize(static_cast<size_t>(std::max(p.players, 0)));
  for (size_t k = 0; k < s.players.size(); ++k) {
    Player& pl = s.players[k];
    pl.name = numbered("Spieler", static_cast<int32_t>(k + 1));
    r.fill(pl.values, 10000000);
    pl.id() = static_cast<int32_t>(k + 1);
    randomHoldings(r, pl, p);
  }
  s.companies.resize(static_cast<size_t>(std::max(p.companies, 0)));
  for (size_t k = 0; k < s.companies.size(); ++k) {
    Company& co = s.companies[k];
    co.name = numbered("Holzwerke", static_cast<int32_t>(k + 1));
    r.fill(co.values, 10000000);
    co.id() = static_cast<int32_t>(k + 1);
    r.fill(co.arrayA, 100000);
    r.fill(co.arrayB, 10);
    r.fill(co.arrayC, 100000);
    r.fill(co.arrayD, 10);
    r.fill(co.arrayE, 10);
    r.fill(co.arrayF, 10);
    randomHoldings(r, co, p);
  }
  s.banks.resize(static_cast<size_t>(std::max(p.banks, 0)));
  for (size_t k = 0; k < s.banks.size(); ++k) {
    Bank& b = s.banks[k];
    b.name = numbered("Bank", static_cast<int32_t>(k + 1));
    r.fill(b.values, 10000000);
    b.id() = static_cast<int32_t>(k + 1);
    randomHoldings(r, b, p);
  }
  // Most lists take listLength records, and some take a tenth or a hundredth of it.
  const int32_t n = p.listLength;
  randomBlocks(r, s.notices, n);
  for (auto& notice : s.notices) notice.text = "Lieferung von " + std::to_string(r.below(1000)) + " Brettern an Holzwerke";
  randomBlocks(r, s.bankruptcyCases, n / 100);
  randomBlocks(r, s.profitLossLines, n);
  for (auto& line : s.profitLossLines) line.label = "Umsatzerlöse";
  randomBlocks(r, s.ceoVotes, n / 100);
  randomBlocks(r, s.reservedListA, n / 100);
  s.valueA = 500;
  // One more forest than requested, for slot 0.
  randomBlocks(r, s.forests, p.forests + 1);
  s.valueB = 25000;
  // One more worker slot than requested; slot 0 stays unnamed and is not written.
  s.workers.resize(static_cast<size_t>(std::max(p.workers, 0)) + 1);
  for (size_t k = 1; k < s.workers.size(); ++k) {
    s.workers[k].name = numbered("Arbeiter", static_cast<int32_t>(k));
    r.fill(s.workers[k].values, 100000);
  }
  randomBlocks(r, s.jobOffers, n);
  randomBlocks(r, s.employments, n);
  randomBlocks(r, s.machines, p.machines);
  s.valueC = 0x7FE;
  s.pairD = {1, 2};
  randomBlocks(r, s.computers, n);
  r.fill(s.tableE, 1000);
  s.economy.resize(static_cast<size_t>(std::max(p.economyRounds, 0)));
  for (auto& e : s.economy) {
    // Only these parts of each economy record get random values; the rest keep their defaults.
    r.fill(e.totals, 100000000);
    r.fill(e.taxes, 1000000);
    for (auto& row : e.rows) r.fill(row, 100000);
    for (int32_t k = 0; k < 20; ++k) {
      e.table15.push_back(KeyedEntry<15>{numbered("Holzwerke", k + 1), {}});
      r.fill(e.table15.back().values, 100000);
      e.table10a.push_back(KeyedEntry<10>{numbered("Ware", k + 1), {}});
      r.fill(e.table10a.back().values, 100000);
    }
  }
  randomNamed(r, s.reservedNamedList, n / 100, "Eintrag");
  randomBlocks(r, s.trades, n);
  randomBlocks(r, s.goodsMarket, 10);
  randomBlocks(r, s.marketOffers, n);
  randomBlocks(r, s.loggingRights, n);
  randomNamed(r, s.stocks, p.companies, "Aktie");
  randomNamed(r, s.creditOffers, n / 10, "Kredit");
  randomNamed(r, s.bonds, n / 10, "Anleihe");
  randomNamed(r, s.loans, n, "Darlehen");
  randomNamed(r, s.funds, 100, "Fonds");
  randomBlocks(r, s.savingsAccounts, n);
  randomBlocks(r, s.blockEntries, n);
  randomBlocks(r, s.currentAccounts, n);
  randomBlocks(r, s.levyDebts, n / 10);
  for (auto& d : s.levyDebts) d.label = "Grundsteuer";
  s.valueF = 3;
  randomBlocks(r, s.lawInitiatives, 20);
  for (auto& l : s.lawInitiatives) l.title = "Initiative";
  randomBlocks(r, s.shareOrders, n / 10);
  randomBlocks(r, s.fundOrders, n / 10);
  r.fill(s.national, 1000000);
  s.debtCollections.resize(static_cast<size_t>(std::max(n / 100, 0)));
  for (auto& d : s.debtCollections) {
    d.name = "Inkasso";
    r.fill(d.values, 100000);
    // Between 1 and 4 items per collection.
    d.items.resize(static_cast<size_t>(r.below(4)) + 1);
    for (auto& item : d.items) r.fill(item, 100000);
  }
  return s;
}

}  // namespace ovrel::devkit
