#pragma once
// The trading dialog: buy and sell orders of a player, company or bank for goods, shares, fund
// shares, machines, computers, forests and logging rights, and subscriptions to new shares. The
// dialog collects orders in a list of its own; "Fertig" appends them all to the turn in the order
// they were taken over, without the replacement rule (two orders for the same thing are two
// orders), "Abbruch" drops them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "turn/command_dialog.hpp"
#include "turn/typed_number.hpp"

namespace ovrel::turn {

enum class TradeKind : int32_t {
  Goods = 0,
  Shares = 1,
  Funds = 2,
  Machines = 3,
  Computers = 4,
  Forests = 5,
  LoggingRights = 6,
  NewShares = 7,  // buying only: subscribing to newly issued shares
};

// What the game window opens the dialog with.
struct TradingSetup {
  std::string title;  // "Aktien kaufen", "Waren verkaufen", ...
  TradeKind kind = TradeKind::Goods;
  bool sell = false;
  state::OwnerRef actor;
};

// The time options of an order.
enum class TimeOption { Sofort, Zeitpunkt, Zeitraum };
inline constexpr std::array<std::string_view, 3> kTimeOptionCaptions = {"sofort", "Zeitpunkt", "Zeitraum"};

inline constexpr int64_t kTradeAmountMax = 10'000'000;  // quantity and price: up to this
inline constexpr int32_t kTradeRoundsAhead = 100;       // time fields: round .. round + this
// "Stück" 1 .. kTradeAmountMax (an order of nothing is no order); "Preis" 0 .. kTradeAmountMax
// (what a price of 0 means for a sale or a purchase is the server's to judge).
inline constexpr NumberField kTradeQuantityField{"Stück", 1, kTradeAmountMax};
inline constexpr NumberField kTradePriceField{"Preis", 0, kTradeAmountMax};

class TradingDialogModel : public CommandDialog {
 public:
  // `turn` is the turn being composed (its pending "Ha;WV" lines reserve goods); `round` the
  // current round.
  TradingDialogModel(const StateIndex& index, const Turn& turn, TradingSetup setup, int32_t round);

  // title + " - Spieler " / " - Firma " / " - Bank " + the actor's name.
  [[nodiscard]] std::string windowTitle() const;
  [[nodiscard]] const TradingSetup& setup() const { return setup_; }
  // "Geld: " + MoneyText(the actor's cash).
  [[nodiscard]] std::string cashText() const;
  // "Verkaufsangebote machen" / "Kaufangebote machen".
  [[nodiscard]] std::string openStatus() const override;

  // ---- the item list ("Handelgut"): columns "Art", "Kurs", "Besitz", "Volumen", "HandelsVol."
  // goods: the storable goods (name, market price, the actor's stock, ...); selling shows the
  //   stock as "350 (100)" with the quantity pending "Ha;WV" orders of the actor in the turn and in
  //   this dialog already offer; id = goods mask;
  // shares: every stock (name, price, holding, shares issued, shares traded this round), the
  //   issuer's logo; id = stock id; new shares: the issue price and the new shares not yet placed;
  // funds: every fund (name, unit price, units held); id = fund id;
  // machines, computers: buying, the market offers of that kind (id = offer id); selling, the
  //   actor's own (id = machine or computer id);
  // forests: buying, the forests on offer ("Wald " + number, price, seller); selling, the actor's
  //   forests ("Wald " + number, value); id = forest number;
  // logging rights: "Wald " + number, price, holder, trunks, "gültig bis " + last round; buying,
  //   the rights on offer; selling, the actor's; id = logging right id.
  [[nodiscard]] static std::vector<std::string> itemColumns();
  [[nodiscard]] const std::vector<DialogRow>& items() const { return items_; }
  // Selects an item row (nothing: none). Enables "Übernehmen"; when selling, presets the
  // quantity with what is available (stock less the reserved quantity, 1 when nothing is left);
  // presets the price with the row's price (1 when it is 0).
  void selectItem(std::optional<size_t> row);
  [[nodiscard]] std::optional<size_t> selectedItem() const { return selected_; }

  // ---- order fields
  // The values last read; the texts as typed. A text that does not read within its field's range
  // is refused at "Übernehmen" (takeOverRefusal), never cut into the range.
  [[nodiscard]] int64_t quantity() const { return quantity_.value(); }
  [[nodiscard]] int64_t price() const { return price_.value(); }
  [[nodiscard]] const std::string& quantityText() const { return quantity_.text(); }
  [[nodiscard]] const std::string& priceText() const { return price_.text(); }
  void setQuantityText(std::string_view text);  // single items stay at 1
  void setPriceText(std::string_view text) { price_.setText(text); }
  // The same with a value (as if its digits were typed).
  void setQuantity(int64_t q) { setQuantityText(std::to_string(q)); }
  void setPrice(int64_t p) { setPriceText(std::to_string(p)); }
  // Single items (machines, computers, forests, logging rights) carry no quantity: held at 1.
  [[nodiscard]] bool quantityEnabled() const;
  // New shares are subscribed at the issue price.
  [[nodiscard]] bool priceEnabled() const;
  // "Gesamt: " + MoneyText(quantity × price).
  [[nodiscard]] std::string totalText() const;

  [[nodiscard]] TimeOption timeOption() const { return option_; }
  void setTimeOption(TimeOption option);
  // New shares are subscribed at once: only "sofort".
  [[nodiscard]] bool timeOptionEnabled(TimeOption option) const;
  // The "von"/"am" and "bis" fields (round .. round + kTradeRoundsAhead), typed like the others.
  [[nodiscard]] int32_t fromValue() const { return static_cast<int32_t>(from_.value()); }
  [[nodiscard]] int32_t toValue() const { return static_cast<int32_t>(to_.value()); }
  [[nodiscard]] const std::string& fromText() const { return from_.text(); }
  [[nodiscard]] const std::string& toText() const { return to_.text(); }
  void setFromText(std::string_view text);
  void setToText(std::string_view text);
  void setFrom(int32_t round) { setFromText(std::to_string(round)); }
  void setTo(int32_t round) { setToText(std::to_string(round)); }
  [[nodiscard]] int32_t minRound() const { return round_; }
  [[nodiscard]] int32_t maxRound() const { return round_ + kTradeRoundsAhead; }
  [[nodiscard]] bool fromEnabled() const { return option_ != TimeOption::Sofort; }
  [[nodiscard]] bool toEnabled() const { return option_ == TimeOption::Zeitraum; }
  // "am" under "Zeitpunkt", else "von".
  [[nodiscard]] std::string fromLabel() const;

  // ---- orders ("Aktionen"): columns "Art", "Anz", "Einzel", "Gesamt"
  [[nodiscard]] bool canTakeOver() const { return selected_.has_value(); }
  // Why "Übernehmen" would add nothing now: the refusal of the first enabled field whose text
  // does not read ("Stück", "Preis", "von"/"am", "bis"); nothing when the order can be taken over.
  [[nodiscard]] std::optional<DialogMessage> takeOverRefusal() const;
  // "Übernehmen": builds the order line and adds it to the pending orders. False (nothing added)
  // without a selected item or while takeOverRefusal() has a message.
  bool takeOver(platform::DateValue now);
  [[nodiscard]] static std::vector<std::string> orderColumns();
  // One row per pending order: the line, the quantity, MoneyText(price), MoneyText(total).
  [[nodiscard]] std::vector<DialogRow> orderRows() const;
  [[nodiscard]] const std::vector<Command>& pending() const { return pending_; }
  // A right click on an orders row, or a change of the selected orders row: the order is removed
  // and the item list refilled.
  void removeOrder(size_t row);

  // "Fertig" needs an order taken over; the fields were checked at "Übernehmen".
  [[nodiscard]] bool okEnabled() const override { return !pending_.empty(); }
  [[nodiscard]] std::optional<DialogMessage> refusal() const override { return std::nullopt; }
  // "Fertig": appends every pending order to the end of the turn, in the order of entry.
  std::vector<Command> commit(Turn& turn, platform::DateValue now) override;

 private:
  [[nodiscard]] std::string code() const;
  void fillItems();
  [[nodiscard]] int64_t reservedGoods(int64_t mask) const;
  void keepToAfterFrom();

  const StateIndex& index_;
  const Turn& turn_;
  TradingSetup setup_;
  int32_t round_;
  std::vector<DialogRow> items_;
  std::vector<int64_t> available_;  // per item row: what a sale presets
  std::vector<int64_t> prices_;     // per item row: the price a selection presets
  std::optional<size_t> selected_;
  TypedValue quantity_{kTradeQuantityField, 0};
  TypedValue price_{kTradePriceField, 0};
  TimeOption option_ = TimeOption::Sofort;
  TypedValue from_;
  TypedValue to_;
  std::vector<Command> pending_;
  std::vector<std::pair<int64_t, int64_t>> amounts_;  // per pending order: quantity, price
};

}  // namespace ovrel::turn
