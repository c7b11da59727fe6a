#pragma once
// The share issue dialog of a company or bank: how many new shares, at which price. While new
// shares of the stock are still unplaced, their price stays as it is.
#include <cstdint>
#include <string>

#include "turn/command_dialog.hpp"
#include "turn/typed_number.hpp"

namespace ovrel::turn {

class ShareIssueDialogModel : public CommandDialog {
 public:
  ShareIssueDialogModel(const StateIndex& index, state::OwnerRef issuer);

  // "Aktien Emission für " + name.
  [[nodiscard]] std::string title() const;
  // "Neue Aktien für " + participantName + " ausgeben".
  [[nodiscard]] std::string openStatus() const override;

  // "Anzahl neuer Aktien": 1 .. 1,000,000, preset 10.
  static constexpr int64_t kCountMin = 1, kCountMax = 1'000'000, kCountPreset = 10;
  // "Ausgabepreis": 1 .. 100,000,000, preset the stock's issue price.
  static constexpr int64_t kPriceMin = 1, kPriceMax = 100'000'000;
  [[nodiscard]] int64_t count() const { return count_.value(); }
  [[nodiscard]] int64_t price() const { return price_.value(); }
  // The typed count and price: a text outside the range is refused at "OK", never cut.
  void setCountText(std::string_view text) { count_.setText(text); }
  void setPriceText(std::string_view text);  // ignored while the price box is disabled
  // The same with a value (as if its digits were typed).
  void setCount(int64_t count) { setCountText(std::to_string(count)); }
  void setPrice(int64_t price) { setPriceText(std::to_string(price)); }
  [[nodiscard]] const std::string& countText() const { return count_.text(); }
  [[nodiscard]] const std::string& priceText() const { return price_.text(); }
  // The count's refusal, else the price's.
  [[nodiscard]] std::optional<DialogMessage> refusal() const override;
  // Disabled while new shares of the stock are unplaced.
  [[nodiscard]] bool priceEnabled() const { return unsold_ == 0; }
  static constexpr std::string_view kPriceToolTip =
      "Wenn noch junge Aktien vorhanden sind, kann der Ausgabepreis nicht verändert werden.";

  // "Gesamt": MoneyText(count × price).
  [[nodiscard]] std::string totalText() const;
  // MoneyText(count × 100 / shares of the stock) + "% der bisherigen Aktienmenge"; a stock without
  // shares (or no stock) leaves the number out.
  [[nodiscard]] std::string shareText() const;

  // "OK": "Fi;NA" for the issuer, unless refused.
  std::vector<Command> commit(Turn& turn, platform::DateValue now) override;

 private:
  const StateIndex& index_;
  state::OwnerRef issuer_;
  const state::Stock* stock_ = nullptr;
  int64_t unsold_ = 0;
  TypedValue count_{{"Anzahl neuer Aktien", kCountMin, kCountMax}, kCountPreset};
  TypedValue price_{{"Ausgabepreis", kPriceMin, kPriceMax}, kPriceMin};
};

}  // namespace ovrel::turn
