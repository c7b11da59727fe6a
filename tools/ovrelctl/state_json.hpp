/*
 * Builds a JSON value from a GameState. An overloaded record function exists for each record type,
 * and list maps a vector through it. stateJson puts the lists and single values together under
 * their member names. The values, keyed and holdings helpers give every record the same shape for
 * raw values, keyed tables and holdings. Objects are nlohmann::json, which stores members in a
 * std::map, so they come out sorted by key. Only arrays keep the order in which they were built.
 */
#pragma once
// A GameState as one JSON object, for `ovrelctl state --json`: one member per list or table,
// named as in GameState; every record with all its values in file order ("values"), its text as
// "name", and its interpreted fields by their accessor names. Header-only so that the tool and its
// tests share it without another library.
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <vector>

#include "state/game_state.hpp"

namespace ovrelctl::statejson {

using nlohmann::json;
namespace st = ovrel::state;

// The result is an array of N numbers in the same order as the record's values.
template <size_t N>
json values(const std::array<int32_t, N>& a) {
  return json(a);
}

// Each entry becomes {"key", "values"}; an empty table gives [].
template <size_t N>
json keyed(const std::vector<st::KeyedEntry<N>>& table) {
  json out = json::array();
  for (const auto& e : table) out.push_back({{"key", e.key}, {"values", values(e.values)}});
  return out;
}

// An empty logo (!l) becomes null. Otherwise only its width and height are written.
inline json logo(const st::Logo& l) {
  if (!l) return nullptr;
  return {{"width", l->width}, {"height", l->height}};
}

// Takes o by value, adds the logo and both holding tables, and returns it. Players, companies and
// banks share this shape.
template <typename T>
json holdings(json o, const T& record) {
  o["logo"] = logo(record.logo);
  o["shareHoldings"] = keyed(record.shareHoldings);
  o["fundHoldings"] = keyed(record.fundHoldings);
  return o;
}

// A braced list whose every element is a pair starting with a string becomes a JSON object, and
// each pair becomes a member.
inline json record(const st::Player& p) {
  return holdings({{"name", p.name}, {"values", values(p.values)}, {"id", p.id()}, {"cash", p.cash()},
                   {"equity", p.equity()}},
                  p);
}

// The six arrays A to F are written as plain value arrays next to the interpreted fields.
inline json record(const st::Company& c) {
  json o = {{"name", c.name},          {"values", values(c.values)},  {"stockId", c.stockId()},
            {"controllerId", c.controllerId()}, {"controllerKind", c.controllerKind()},
            {"bankruptcy", c.bankruptcy()}, {"penalties", c.penalties()}, {"id", c.id()},
            {"cash", c.cash()},          {"profit", c.profit()},        {"assets", c.assets()},
            {"equity", c.equity()},      {"dividend", c.dividend()},    {"flagW", c.flagW()},
            {"flagS", c.flagS()},        {"warehouses", c.warehouses()}, {"arrayA", values(c.arrayA)},
            {"arrayB", values(c.arrayB)}, {"arrayC", values(c.arrayC)}, {"arrayD", values(c.arrayD)},
            {"arrayE", values(c.arrayE)}, {"arrayF", values(c.arrayF)}};
  return holdings(std::move(o), c);
}

inline json record(const st::Bank& b) {
  return holdings({{"name", b.name},
                   {"values", values(b.values)},
                   {"stockId", b.stockId()},
                   {"controllerId", b.controllerId()},
                   {"controllerKind", b.controllerKind()},
                   {"id", b.id()},
                   {"equity", b.equity()},
                   {"savingsRate", b.savingsRate()}},
                  b);
}

// A notice's text is written as "name", as in the other named records.
inline json record(const st::Notice& n) { return {{"name", n.text}, {"values", values(n.values)}}; }

inline json record(const st::ProfitLossLine& l) {
  return {{"name", l.label},        {"values", values(l.values)}, {"ownerId", l.ownerId()},
          {"ownerKind", l.ownerKind()}, {"lineNumber", l.lineNumber()}, {"amount", l.amount()}};
}

// These record types have no interpreted fields, so only their raw values are written.
inline json record(const st::BankruptcyCase& e) { return {{"values", values(e.values)}}; }
inline json record(const st::CeoVote& e) { return {{"values", values(e.values)}}; }
inline json record(const st::ReservedListA& e) { return {{"values", values(e.values)}}; }
inline json record(const st::BlockEntry& e) { return {{"values", values(e.values)}}; }
inline json record(const st::GoodsMarket& e) { return {{"values", values(e.values)}}; }
inline json record(const st::ShareOrder& e) { return {{"values", values(e.values)}}; }  // also FundOrder

// These records' text fields are written as "name".
inline json record(const st::ReservedNamedList& e) { return {{"name", e.name}, {"values", values(e.values)}}; }
inline json record(const st::LevyDebt& e) { return {{"name", e.label}, {"values", values(e.values)}}; }
inline json record(const st::LawInitiative& e) {
  return {{"name", e.title}, {"values", values(e.values)}, {"id", e.id()}};
}

// number is the forest's index in s.forests. trees holds one count per age class, from 0 to
// kAgeClassCount - 1.
inline json forest(const st::Forest& f, size_t number) {
  json trees = json::array();
  for (size_t k = 0; k < st::kAgeClassCount; ++k) trees.push_back(f.trees(k));
  return {{"number", number},        {"values", values(f.values)}, {"ownerId", f.ownerId()},
          {"ownerKind", f.ownerKind()}, {"trees", trees},           {"area", f.area()},
          {"value", f.value()},          {"protection", f.protection()}};
}

// number is the worker's index in s.workers, as passed by stateJson.
inline json worker(const st::Worker& w, size_t number) {
  return {{"number", number},
          {"name", w.name},
          {"values", values(w.values)},
          {"employerRef", w.employerRef()},
          {"activity", w.activity()},
          {"machineId", w.machineId()},
          {"wage", w.wage()},
          {"contractRounds", w.contractRounds()},
          {"noticeRounds", w.noticeRounds()},
          {"dismissalRounds", w.dismissalRounds()},
          {"trainedSkills", w.trainedSkills()},
          {"trainingSkill", w.trainingSkill()},
          {"trainingRounds", w.trainingRounds()}};
}

inline json record(const st::Employment& e) {  // also JobOffer
  return {{"values", values(e.values)},   {"employerId", e.employerId()}, {"employerKind", e.employerKind()},
          {"workerNumber", e.workerNumber()}, {"wage", e.wage()},         {"duration", e.duration()}};
}

inline json record(const st::Machine& m) {
  // workers and loggingSettings are lists of numbers, not string pairs, so they become arrays of 3
  // and 2 numbers.
  return {{"values", values(m.values)},
          {"ownerId", m.ownerId()},
          {"ownerKind", m.ownerKind()},
          {"kind", m.kind()},
          {"id", m.id()},
          {"price", m.price()},
          {"age", m.age()},
          {"value", m.value()},
          {"productionCost", m.productionCost()},
          {"productionQuantity", m.productionQuantity()},
          {"productionTime", m.productionTime()},
          {"workers", {m.workers(0), m.workers(1), m.workers(2)}},
          {"inputGoods", m.inputGoods()},
          {"outputGoods", m.outputGoods()},
          {"rawGoods", m.rawGoods()},
          {"finishedGoods", m.finishedGoods()},
          {"condition", m.condition()},
          {"efficiency", m.efficiency()},
          {"automation", m.automation()},
          {"rationalisation", m.rationalisation()},
          {"loggingForest", m.loggingForest()},
          {"loggingSettings", {m.loggingSettings(0), m.loggingSettings(1)}}};
}

inline json record(const st::Computer& c) {
  return {{"values", values(c.values)}, {"ownerId", c.ownerId()}, {"ownerKind", c.ownerKind()},
          {"id", c.id()},               {"value", c.value()}};
}

// An economy record has no single values array. Each block is written under its own name, single
// as one number, and every row as its own array.
inline json record(const st::EconomyRecord& e) {
  json rows = json::array();
  for (const auto& row : e.rows) rows.push_back(values(row));
  return {{"head", values(e.head)},
          {"taxes", values(e.taxes)},
          {"marketsA", values(e.marketsA)},
          {"marketsB", values(e.marketsB)},
          {"totals", values(e.totals)},
          {"block11", values(e.block11)},
          {"block9a", values(e.block9a)},
          {"block9b", values(e.block9b)},
          {"single", e.single},
          {"ageClassesA", values(e.ageClassesA)},
          {"ageClassesB", values(e.ageClassesB)},
          {"block10", values(e.block10)},
          {"rows", rows},
          {"table15", keyed(e.table15)},
          {"table14", keyed(e.table14)},
          {"table10a", keyed(e.table10a)},
          {"table10b", keyed(e.table10b)},
          {"table10c", keyed(e.table10c)}};
}

// Both parties and the item are each written as an id and a kind.
inline json record(const st::TradeRecord& t) {
  return {{"values", values(t.values)}, {"partyAId", t.partyAId()}, {"partyAKind", t.partyAKind()},
          {"partyBId", t.partyBId()},   {"partyBKind", t.partyBKind()}, {"itemId", t.itemId()},
          {"itemKind", t.itemKind()},   {"quantity", t.quantity()}, {"price", t.price()},
          {"total", t.total()}};
}

inline json record(const st::MarketOffer& m) {
  return {{"values", values(m.values)}, {"id", m.id()},           {"sellerId", m.sellerId()},
          {"sellerKind", m.sellerKind()}, {"itemKind", m.itemKind()}, {"itemId", m.itemId()},
          {"price", m.price()}};
}

inline json record(const st::LoggingRight& l) {
  return {{"values", values(l.values)}, {"holderId", l.holderId()},       {"holderKind", l.holderKind()},
          {"id", l.id()},               {"trunks", l.trunks()},           {"forestNumber", l.forestNumber()},
          {"duration", l.duration()},   {"value", l.value()}};
}

// A stock's name is written next to its share counts, price and nominal value.
inline json record(const st::Stock& s) {
  return {{"name", s.name},           {"values", values(s.values)},        {"id", s.id()},
          {"totalShares", s.totalShares()}, {"price", s.price()},          {"initialShares", s.initialShares()},
          {"nominalValue", s.nominalValue()}};
}

inline json record(const st::CreditOffer& c) {
  return {{"name", c.name},     {"values", values(c.values)},      {"id", c.id()},
          {"bankId", c.bankId()}, {"interestRate", c.interestRate()}, {"termRounds", c.termRounds()}};
}

// The existing comment says Bond uses this overload too. Both are written with their borrower and
// lending bank, the amount and interest, and their term and elapsed rounds.
inline json record(const st::Loan& l) {  // also Bond
  return {{"name", l.name},
          {"values", values(l.values)},
          {"id", l.id()},
          {"borrowerId", l.borrowerId()},
          {"borrowerKind", l.borrowerKind()},
          {"lenderBankId", l.lenderBankId()},
          {"amount", l.amount()},
          {"interestDue", l.interestDue()},
          {"interestRate", l.interestRate()},
          {"termRounds", l.termRounds()},
          {"elapsedRounds", l.elapsedRounds()}};
}

inline json record(const st::Fund& f) {
  return {{"name", f.name}, {"values", values(f.values)}, {"id", f.id()}, {"unitPrice", f.unitPrice()}};
}

// A savings account is written with its owner as an id and a kind, its bank and its balance.
inline json record(const st::SavingsAccount& a) {
  return {{"values", values(a.values)}, {"id", a.id()},         {"ownerId", a.ownerId()},
          {"ownerKind", a.ownerKind()}, {"bankId", a.bankId()}, {"balance", a.balance()},
          {"interestRate", a.interestRate()}};
}

inline json record(const st::CurrentAccount& a) {
  return {{"values", values(a.values)},         {"ownerId", a.ownerId()}, {"ownerKind", a.ownerKind()},
          {"bankId", a.bankId()},               {"interestRate", a.interestRate()},
          {"overdraftRate", a.overdraftRate()}, {"limit", a.limit()},     {"balance", a.balance()},
          {"rateB", a.rateB()}};
}

// Each debt item becomes its own array of values inside "items".
inline json record(const st::DebtCollection& d) {
  json items = json::array();
  for (const auto& item : d.items) items.push_back(values(item));
  return {{"name", d.name},          {"values", values(d.values)}, {"debtorId", d.debtorId()},
          {"debtorKind", d.debtorKind()}, {"debt", d.debt()},       {"items", items}};
}

// The record overload is chosen at compile time by the element type. A type without an overload
// does not compile here.
template <typename T>
json list(const std::vector<T>& items) {
  json out = json::array();
  for (const auto& item : items) out.push_back(record(item));
  return out;
}

// The whole state. `withPlayer`: the file was the player variant, so "player" is given.
inline json stateJson(const st::GameState& s, bool withPlayer) {
  // The members are assigned in the state's order, but the object prints them sorted by key.
  json o = json::object();
  o["round"] = s.round;
  // Only the player variant carries a player name, so "player" is left out otherwise.
  if (withPlayer) o["player"] = s.playerName;
  o["players"] = list(s.players);
  o["companies"] = list(s.companies);
  o["banks"] = list(s.banks);
  o["notices"] = list(s.notices);
  o["bankruptcyCases"] = list(s.bankruptcyCases);
  o["profitLossLines"] = list(s.profitLossLines);
  o["ceoVotes"] = list(s.ceoVotes);
  o["reservedListA"] = list(s.reservedListA);
  o["valueA"] = s.valueA;
  json forests = json::array();
  // Forests are numbered from 0, by their index.
  for (size_t k = 0; k < s.forests.size(); ++k) forests.push_back(forest(s.forests[k], k));
  o["forests"] = std::move(forests);
  o["valueB"] = s.valueB;
  json workers = json::array();
  // Index 0 is skipped, so worker numbers start at 1. A vector with one element or none gives [].
  for (size_t k = 1; k < s.workers.size(); ++k) workers.push_back(worker(s.workers[k], k));
  o["workers"] = std::move(workers);
  o["jobOffers"] = list(s.jobOffers);
  o["employments"] = list(s.employments);
  o["machines"] = list(s.machines);
  o["valueC"] = s.valueC;
  o["pairD"] = values(s.pairD);
  o["computers"] = list(s.computers);
  o["tableE"] = values(s.tableE);
  o["economy"] = list(s.economy);
  o["reservedNamedList"] = list(s.reservedNamedList);
  o["trades"] = list(s.trades);
  o["goodsMarket"] = list(s.goodsMarket);
  o["marketOffers"] = list(s.marketOffers);
  o["loggingRights"] = list(s.loggingRights);
  o["stocks"] = list(s.stocks);
  o["creditOffers"] = list(s.creditOffers);
  o["bonds"] = list(s.bonds);
  o["loans"] = list(s.loans);
  o["funds"] = list(s.funds);
  o["savingsAccounts"] = list(s.savingsAccounts);
  o["blockEntries"] = list(s.blockEntries);
  o["currentAccounts"] = list(s.currentAccounts);
  o["levyDebts"] = list(s.levyDebts);
  o["valueF"] = s.valueF;
  o["lawInitiatives"] = list(s.lawInitiatives);
  json laws = json::array();
  // Laws are read from entries[1] to entries[kLawCount], so entries[0] is not written. Law 1 comes
  // from entries[1].
  for (int law = 1; law <= st::kLawCount; ++law) laws.push_back(values(s.laws.entries[static_cast<size_t>(law)]));
  o["laws"] = std::move(laws);
  o["shareOrders"] = list(s.shareOrders);
  o["fundOrders"] = list(s.fundOrders);
  o["national"] = values(s.national);
  o["debtCollections"] = list(s.debtCollections);
  // The caller gets the finished object; nothing here writes it out.
  return o;
}

}  // namespace ovrelctl::statejson
