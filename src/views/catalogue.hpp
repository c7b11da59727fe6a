#pragma once
// Every list of the game window by name, with the options it reads: the command-line tool prints
// them, the benchmark and the fuzz target build them all.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "views/statistics_lists.hpp"
#include "views/view.hpp"

namespace ovrel::views {

// What a view may be asked for; each view reads only the options its entry names.
struct ViewRequest {
  std::optional<int32_t> company;  // the selected company (also the acting one)
  std::optional<int32_t> bank;     // the selected bank
  std::optional<state::OwnerRef> owner;        // whose profit and loss
  std::optional<state::OwnerRef> participant;  // whose trades
  std::optional<int32_t> machine;
  std::optional<int32_t> worker;
  std::optional<std::string> filter;  // the filter's German caption exactly as shown
  std::optional<int32_t> panel;       // the game window's current tab (0 "Privat" ... 9 "Aktionen")
  std::optional<int32_t> kind;        // an item kind
  std::optional<int32_t> line;        // a profit-and-loss line
  std::optional<int32_t> code;        // a chart series code
  std::optional<int32_t> forest;      // the forest selected before (logging dialog)
  bool own = false;                   // "nur eigene" / "Eigene Angebote"
  const Statistics* statistics = nullptr;
};

struct CatalogueEntry {
  std::string_view name;
  std::string_view options;  // the options it reads, as the tool spells them
  std::vector<std::string_view> filters;  // the captions --filter takes, the first the preset
  // Builds the view; sets `error` to a German message and returns an empty view for an option it
  // cannot use (an unknown filter caption, a missing required option).
  std::function<View(const ViewContext&, const ViewRequest&, std::string& error)> build;
  // A list of a command dialog, not of the game window itself (built when the dialog opens).
  bool dialogList = false;
};

const std::vector<CatalogueEntry>& viewCatalogue();

// Builds every view of the catalogue, for what the game window shows of the context's world: the
// selected company (else the first one the player acts for, else the first company), the selected
// bank (else the first), that company's first machine and worker, every chart series code. Each
// view once with its preset filter (what opening the window builds), or with `everyFilter` once per
// filter caption. Dialog lists are built only with `everyFilter` (the fuzz target); without it the
// result is what the game window builds. For the benchmark and the fuzz target.
std::vector<View> buildEveryView(const ViewContext& ctx, const Statistics* statistics, bool everyFilter = false);
const CatalogueEntry* findView(std::string_view name);

}  // namespace ovrel::views
