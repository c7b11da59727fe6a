/*
 * Models the trading dialog in which an owner builds buy or sell orders for goods, shares, new
 * shares, funds, machines, computers, forests or logging rights. fillItems lists the items of the
 * chosen kind in three vectors kept parallel by row: the rows, their prices and the amount the
 * actor may still sell. selectItem copies a row's price and amount into the typed fields. takeOver
 * turns the fields into a command line held in pending_, with its quantity and price beside it in
 * amounts_. Each takeOver and removeOrder refills the list, because reserved goods depend on the
 * pending orders, and commit moves pending_ into the turn.
 */
#include "turn/trading_dialog_model.hpp"

#include <algorithm>
#include <unordered_map>

#include "state/formatting.hpp"
#include "state/lookups.hpp"
#include "state/names.hpp"
#include "turn/command_fields.hpp"
#include "turn/describe.hpp"

namespace ovrel::turn {

namespace {

using state::MoneyText;

std::string n(int64_t v) { return std::to_string(v); }

// These kinds trade one unique item per order: their quantity is fixed at 1 and their command line
// has no quantity field.
bool singleItem(TradeKind kind) {
  return kind == TradeKind::Machines || kind == TradeKind::Computers || kind == TradeKind::Forests ||
         kind == TradeKind::LoggingRights;
}

// The icon key of a player, company or bank; any other kind gets an empty key.
std::string logoIcon(state::OwnerRef who) {
  switch (who.kind) {
    case 0:
      return "logo:player-" + n(who.id);
    case 1:
      return "logo:company-" + n(who.id);
    case 2:
      return "logo:bank-" + n(who.id);
    default:
      return "";
  }
}

// The owner's share or fund holdings, or null when the kind is not 0..2 or no record has the id.
const std::vector<state::Holding>* holdingsOf(const StateIndex& index, state::OwnerRef who, bool funds) {
  switch (who.kind) {
    case 0:
      if (const auto* p = index.player(who.id)) return funds ? &p->fundHoldings : &p->shareHoldings;
      return nullptr;
    case 1:
      if (const auto* c = index.company(who.id)) return funds ? &c->fundHoldings : &c->shareHoldings;
      return nullptr;
    case 2:
      if (const auto* b = index.bank(who.id)) return funds ? &b->fundHoldings : &b->shareHoldings;
      return nullptr;
    default:
      return nullptr;
  }
}

// The count held under a name: the first entry of the name counts, as for the lookups.
int64_t heldUnder(const std::vector<state::Holding>* holdings, std::string_view name) {
  // An owner that was not found holds nothing of any item.
  if (holdings == nullptr) return 0;
  for (const auto& h : *holdings) {
    if (h.key == name) return h.values[state::kHeldCountIndex];
  }
  return 0;
}

}  // namespace

// The von and bis fields accept this round up to kTradeRoundsAhead rounds later, and both start at
// this round.
TradingDialogModel::TradingDialogModel(const StateIndex& index, const Turn& turn, TradingSetup setup,
                                       int32_t round)
    : index_(index), turn_(turn), setup_(std::move(setup)), round_(round),
      from_({"von", round, int64_t{round} + kTradeRoundsAhead}, round),
      to_({"bis", round, int64_t{round} + kTradeRoundsAhead}, round) {
  // Subscriptions are purchases only.
  if (setup_.kind == TradeKind::NewShares) setup_.sell = false;
  // Set through setValue because setQuantityText ignores the quantity field once it is disabled.
  if (singleItem(setup_.kind)) quantity_.setValue(1);
  // Rows are filled only after the setup is final, including the sell flag cleared above for new
  // shares.
  fillItems();
}

std::string TradingDialogModel::windowTitle() const {
  static constexpr std::array<std::string_view, 3> kWho = {" - Spieler ", " - Firma ", " - Bank "};
  std::string out = setup_.title;
  // An actor kind outside 0..2 leaves the plain setup title.
  if (setup_.actor.kind >= 0 && setup_.actor.kind <= 2) {
    out += kWho[static_cast<size_t>(setup_.actor.kind)];
    out += ownerName(index_, setup_.actor);
  }
  return out;
}

std::string TradingDialogModel::cashText() const {
  return "Geld: " + MoneyText(cashOf(index_, setup_.actor));
}

std::string TradingDialogModel::openStatus() const {
  return setup_.sell ? "Verkaufsangebote machen" : "Kaufangebote machen";
}

std::vector<std::string> TradingDialogModel::itemColumns() {
  return {"Art", "Kurs", "Besitz", "Volumen", "HandelsVol."};
}

std::vector<std::string> TradingDialogModel::orderColumns() { return {"Art", "Anz", "Einzel", "Gesamt"}; }

// The prefix of the command line for the kind and the direction. New shares have only a purchase
// code, matching the constructor clearing sell.
std::string TradingDialogModel::code() const {
  const bool sell = setup_.sell;
  switch (setup_.kind) {
    case TradeKind::Goods:
      return sell ? "Ha;WV;" : "Ha;WK;";
    case TradeKind::Shares:
      return sell ? "Ha;AV;" : "Ha;AK;";
    case TradeKind::Funds:
      return sell ? "Ha;FV;" : "Ha;FK;";
    case TradeKind::Machines:
      return sell ? "Ha;MV;" : "Ha;MK;";
    case TradeKind::Computers:
      return sell ? "Ha;CV;" : "Ha;CK;";
    case TradeKind::Forests:
      return sell ? "Ha;WlV;" : "Ha;WlK;";
    case TradeKind::LoggingRights:
      return sell ? "Ha;HV;" : "Ha;HK;";
    case TradeKind::NewShares:
      return "Fi;IK;";
  }
  return "";
}

// Sums field 6 of every line whose fields 1 and 2 are Ha and WV, whose fields 3 and 4 are the
// actor's id and kind, and whose field 5 is the goods mask.
int64_t TradingDialogModel::reservedGoods(int64_t mask) const {
  int64_t reserved = 0;
  const auto add = [&](const Command& c) {
    const CommandFields f(c.text);
    if (f[1] == "Ha" && f[2] == "WV" && f.number(3) == setup_.actor.id && f.number(4) == setup_.actor.kind &&
        f.number(5) == mask) {
      reserved += f.number(6);
    }
  };
  // Both lists count, so an order taken over but not yet committed already lowers what can still
  // be sold.
  for (const auto& c : turn_.commands) add(c);
  for (const auto& c : pending_) add(c);
  return reserved;
}

void TradingDialogModel::fillItems() {
  const state::GameState& s = index_.state();
  const state::OwnerRef actor = setup_.actor;
  const bool sell = setup_.sell;
  // All three vectors are rebuilt together, so a row index means the same item in each of them.
  items_.clear();
  available_.clear();
  prices_.clear();
  const auto add = [this](DialogRow row, int64_t price, int64_t available) {
    items_.push_back(std::move(row));
    prices_.push_back(price);
    available_.push_back(available);
  };
  // What this round's trades moved of an item.
  const auto traded = [&s](int32_t itemKind, int64_t item) {
    // Sums the quantity of every trade of this round with the given item kind and id; this is one
    // pass over all trades for each row.
    int64_t sum = 0;
    for (const auto& t : s.trades) {
      if (t.itemKind() == itemKind && t.itemId() == item) sum += t.quantity();
    }
    return sum;
  };
  const auto seller = [this](const state::MarketOffer& o) {
    return index_.participantName(o.sellerId(), o.sellerKind());
  };

  switch (setup_.kind) {
    case TradeKind::Goods: {
      const auto* company = actor.kind == 1 ? index_.company(actor.id) : nullptr;
      // Ten goods slots. Slot i is listed only if bit i+1 is set in s.valueC, so slot 0 tests mask
      // 2 and slot 9 tests mask 1024.
      for (size_t i = 0; i < 10; ++i) {
        const int32_t mask = int32_t{1} << (i + 1);
        if ((s.valueC & mask) == 0) continue;
        // Without a goods market entry the price shows as 0.
        const int64_t price = s.goodsMarket.empty() ? 0 : s.goodsMarket.front().slotPrice(i);
        // Only a company actor has a stock of goods; any other actor shows 0 held.
        const int64_t stock = company != nullptr ? company->arrayA[i] : 0;
        int64_t all = 0;
        // The volume column is the sum of this good over all companies.
        for (const auto& c : s.companies) all += c.arrayA[i];
        std::string held = MoneyText(stock);
        int64_t available = stock;
        // When selling, the held column adds the reserved amount in brackets, and only stock less
        // reserved can be sold: a stock of 50 with 20 already offered leaves 30.
        if (sell) {
          const int64_t reserved = reservedGoods(mask);
          held += " (" + MoneyText(reserved) + ")";
          available = stock - reserved;
        }
        // The goods name and icon number are the slot plus 2, and the mask becomes the row id that
        // ends up in the command line.
        add({{std::string(state::goodsName(static_cast<int32_t>(i) + 2)), MoneyText(price), held,
              MoneyText(all), ""},
             mask,
             "goods-" + n(static_cast<int64_t>(i) + 2)},
            price, available);
      }
      return;
    }
    case TradeKind::Shares:
    case TradeKind::NewShares: {
      const auto* holdings = holdingsOf(index_, actor, false);
      // New shares list each stock at its issue price, with its unsold new shares as the volume;
      // ordinary shares use the market price and the total shares.
      const bool fresh = setup_.kind == TradeKind::NewShares;
      for (const auto& stock : s.stocks) {
        // The amount held is found by the stock's name in the holdings, not by its id.
        const int64_t held = heldUnder(holdings, stock.name);
        const int64_t price = fresh ? issuePrice(stock) : stock.price();
        const int64_t volume = fresh ? unsoldNewShares(s, stock.id()) : stock.totalShares();
        const int32_t tradeKind = fresh ? static_cast<int32_t>(state::ItemKind::NewShares)
                                        : static_cast<int32_t>(state::ItemKind::Shares);
        add({{stock.name, MoneyText(price), MoneyText(held), MoneyText(volume),
              MoneyText(traded(tradeKind, stock.id()))},
             stock.id(),
             logoIcon(issuerOf(s, stock.id()))},
            price, held);
      }
      return;
    }
    case TradeKind::Funds: {
      const auto* holdings = holdingsOf(index_, actor, true);
      for (const auto& fund : s.funds) {
        const int64_t held = heldUnder(holdings, fund.name);
        add({{fund.name, MoneyText(fund.unitPrice()), MoneyText(held), "",
              MoneyText(traded(static_cast<int32_t>(state::ItemKind::FundUnits), fund.id()))},
             fund.id(),
             ""},
            fund.unitPrice(), held);
      }
      return;
    }
    case TradeKind::Machines:
    case TradeKind::Computers: {
      const bool machines = setup_.kind == TradeKind::Machines;
      // Selling lists the actor's own machines or computers at their value, each available once;
      // buying lists the market offers of that kind.
      if (sell) {
        if (machines) {
          for (const auto& m : s.machines) {
            if (m.ownerId() != actor.id || m.ownerKind() != actor.kind) continue;
            add({{MachineLabel(m), MoneyText(m.value()), "", "", ""}, m.id(), "machine-" + n(m.kind())},
                m.value(), 1);
          }
        } else {
          for (const auto& c : s.computers) {
            if (c.ownerId() != actor.id || c.ownerKind() != actor.kind) continue;
            add({{"Computer " + n(c.id()), MoneyText(c.value()), "", "", ""}, c.id(), "machine-8"}, c.value(),
                1);
          }
        }
        return;
      }
      const int32_t itemKind =
          static_cast<int32_t>(machines ? state::ItemKind::Machine : state::ItemKind::Computer);
      for (const auto& o : s.marketOffers) {
        if (o.itemKind() != itemKind) continue;
        std::string name;
        if (machines) {
          // An offer whose machine id finds no machine is still listed, with an empty name.
          if (const auto* m = index_.machine(o.itemId())) name = MachineLabel(*m);
        } else {
          name = "Computer " + n(o.itemId());
        }
        // A bought machine or computer row carries the offer's id, while a sold one carries the
        // item's own id.
        add({{name, MoneyText(o.price()), seller(o), "", ""}, o.id(), ""}, o.price(), 1);
      }
      return;
    }
    case TradeKind::Forests: {
      if (sell) {
        // A forest has no id: its number is its position in the list, and that number also becomes
        // the row id.
        for (size_t number = 0; number < s.forests.size(); ++number) {
          const auto& f = s.forests[number];
          if (f.ownerId() != actor.id || f.ownerKind() != actor.kind) continue;
          add({{"Wald " + n(static_cast<int64_t>(number)), MoneyText(f.value()),
                index_.participantName(f.ownerId(), f.ownerKind()), "", ""},
               static_cast<int64_t>(number),
               ""},
              f.value(), 1);
        }
        return;
      }
      for (const auto& o : s.marketOffers) {
        if (o.itemKind() != static_cast<int32_t>(state::ItemKind::Forest)) continue;
        // Unlike machine offers, a forest offer's row carries the forest number rather than the
        // offer id.
        add({{"Wald " + n(o.itemId()), MoneyText(o.price()), seller(o), "", ""}, o.itemId(), ""}, o.price(),
            1);
      }
      return;
    }
    case TradeKind::LoggingRights: {
      // Both directions show the forest, the price, an owner, the trunks and the last valid round;
      // the row id is always the right's id.
      const auto rightRow = [&](const state::LoggingRight& r, int64_t price, std::string owner) {
        // A right runs for its duration from this round on.
        add({{"Wald " + n(r.forestNumber()), MoneyText(price), std::move(owner), MoneyText(r.trunks()),
              "gültig bis " + n(int64_t{round_} + r.duration())},
             r.id(),
             ""},
            price, 1);
      };
      if (sell) {
        for (const auto& r : s.loggingRights) {
          if (r.holderId() != actor.id || r.holderKind() != actor.kind) continue;
          rightRow(r, r.value(), index_.participantName(r.holderId(), r.holderKind()));
        }
        return;
      }
      for (const auto& o : s.marketOffers) {
        if (o.itemKind() != static_cast<int32_t>(state::ItemKind::LoggingRights)) continue;
        // An offer for a right id that no longer exists is skipped, unlike a machine offer.
        if (const auto* r = index_.loggingRight(o.itemId())) rightRow(*r, o.price(), seller(o));
      }
      return;
    }
  }
}

void TradingDialogModel::selectItem(std::optional<size_t> row) {
  // A row past the end of the list counts as no selection.
  if (row && *row >= items_.size()) row.reset();
  selected_ = row;
  if (!row) return;
  // When selling, the quantity is preset to everything still available, or to 1 when nothing is;
  // single items keep their fixed 1.
  if (setup_.sell && quantityEnabled()) {
    const int64_t available = available_[*row];
    setQuantity(available > 0 ? available : 1);
  }
  const int64_t price = prices_[*row];
  // The price is preset from the row and raised to 1 when the listed price is 0 or less.
  setPrice(price > 0 ? price : 1);
}

void TradingDialogModel::setQuantityText(std::string_view text) {
  // Text typed into a disabled quantity field is ignored.
  if (quantityEnabled()) quantity_.setText(text);
}

bool TradingDialogModel::quantityEnabled() const { return !singleItem(setup_.kind); }

bool TradingDialogModel::priceEnabled() const { return setup_.kind != TradeKind::NewShares; }

std::string TradingDialogModel::totalText() const { return "Gesamt: " + MoneyText(quantity() * price()); }

void TradingDialogModel::setTimeOption(TimeOption option) {
  // New shares allow only Sofort, so any other option is ignored for them.
  if (!timeOptionEnabled(option)) return;
  option_ = option;
  // The from field gets the label that matches the option and the range minRound to maxRound.
  from_.setField({option_ == TimeOption::Zeitpunkt ? "am" : "von", minRound(), maxRound()});
  keepToAfterFrom();
}

bool TradingDialogModel::timeOptionEnabled(TimeOption option) const {
  return setup_.kind != TradeKind::NewShares || option == TimeOption::Sofort;
}

void TradingDialogModel::setFromText(std::string_view text) {
  // Only when setText returns true is the pair put back in order.
  if (from_.setText(text)) keepToAfterFrom();
}

void TradingDialogModel::setToText(std::string_view text) {
  if (to_.setText(text)) keepToAfterFrom();
}

void TradingDialogModel::keepToAfterFrom() {
  // Only a period whose two fields are both valid is adjusted; a refused text is left for
  // takeOverRefusal to report.
  if (option_ != TimeOption::Zeitraum || from_.refusal() || to_.refusal()) return;
  // "bis" stays above "von"; at the last round "von" gives way, so that "bis" stays in its range.
  if (from_.value() >= maxRound()) from_.setValue(maxRound() - 1);
  if (to_.value() <= from_.value()) to_.setValue(from_.value() + 1);
}

std::string TradingDialogModel::fromLabel() const { return option_ == TimeOption::Zeitpunkt ? "am" : "von"; }

std::optional<DialogMessage> TradingDialogModel::takeOverRefusal() const {
  // Only enabled fields are checked, in the order quantity, price, von, bis, and the first refusal
  // found is returned.
  if (quantityEnabled() && quantity_.refusal()) return quantity_.refusal();
  if (priceEnabled() && price_.refusal()) return price_.refusal();
  if (fromEnabled() && from_.refusal()) return from_.refusal();
  if (toEnabled() && to_.refusal()) return to_.refusal();
  return std::nullopt;
}

bool TradingDialogModel::takeOver(platform::DateValue now) {
  // Nothing is taken over without a selected row, or while any enabled field is refused.
  if (!selected_ || takeOverRefusal()) return false;
  // Sofort uses this round as the start and 0 as the end; Zeitpunkt uses the entered round with
  // end 0; Zeitraum uses both entered rounds.
  int64_t from = round_;
  int64_t to = 0;
  if (option_ == TimeOption::Zeitpunkt) {
    from = fromValue();
  } else if (option_ == TimeOption::Zeitraum) {
    from = fromValue();
    to = toValue();
  }
  const int64_t item = items_[*selected_].id;
  // A buy by player 3 of 5 shares of stock 7 at 120, Sofort in round 12, gives the line
  // Ha;AK;3;0;7;5;120;12;0.
  std::string line = code() + n(setup_.actor.id) + ";" + n(setup_.actor.kind) + ";" + n(item) + ";";
  if (!singleItem(setup_.kind)) line += n(quantity()) + ";";
  line += n(price()) + ";" + n(from) + ";" + n(to);
  // Goods orders take any quality.
  if (setup_.kind == TradeKind::Goods) line += ";-1";
  // The creation time is clamped into the int32 range before narrowing.
  const auto created = static_cast<int32_t>(std::clamp<platform::DateValue>(now, INT32_MIN, INT32_MAX));
  pending_.push_back(Command{std::move(line), setup_.actor.id, setup_.actor.kind, created});
  // amounts_ stays parallel to pending_, so orderRows can show each order's quantity, unit price
  // and total.
  amounts_.emplace_back(quantity(), price());
  // Refilled because a new goods sale reserves stock and lowers what is still available.
  fillItems();
  return true;
}

std::vector<DialogRow> TradingDialogModel::orderRows() const {
  std::vector<DialogRow> rows;
  for (size_t i = 0; i < pending_.size(); ++i) {
    const auto [q, p] = amounts_[i];
    // The row id is the order's index, which removeOrder takes back.
    rows.push_back({{pending_[i].text, n(q), MoneyText(p), MoneyText(q * p)}, static_cast<int64_t>(i), ""});
  }
  return rows;
}

void TradingDialogModel::removeOrder(size_t row) {
  if (row >= pending_.size()) return;
  // Both parallel vectors lose the same index, and the refill frees any goods the removed order
  // had reserved.
  pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(row));
  amounts_.erase(amounts_.begin() + static_cast<std::ptrdiff_t>(row));
  fillItems();
}

std::vector<Command> TradingDialogModel::commit(Turn& turn, platform::DateValue /*now*/) {
  // Orders are appended as they are: two orders for the same item are two orders.
  for (const auto& c : pending_) turn.commands.push_back(c);
  // The returned list holds the same commands that were appended, and the dialog starts empty for
  // further orders.
  std::vector<Command> added = std::move(pending_);
  pending_.clear();
  amounts_.clear();
  return added;
}

}  // namespace ovrel::turn
