#pragma once
// The forest panel: the forests of the round with owner, state and the viewer's logging rights,
// the forests offered for sale, the logging rights, and the forest list of the logging set-up
// dialog of sawing machines. Also the texts that describe a forest's state, which other windows
// reuse.
//
// A forest is addressed by its number, the index into GameState::forests; a number outside the
// table names no forest.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/game_state.hpp"
#include "views/view.hpp"

namespace ovrel::views {

// Forest figures ---------------------------------------------------------------------------------

// The trees of all twelve age classes added up (64 bits: twelve int32 counts); 0 for a forest
// number outside the table.
int64_t forestTreeTotal(const state::GameState& s, int32_t forestNumber);

// Σ(upper age of class i × trees[i]) / Σ trees[i], integer division. Nothing when the forest has
// no trees (a total of 0 or less, which no server file holds) or does not exist.
std::optional<int64_t> forestAverageAge(const state::GameState& s, int32_t forestNumber);

// Trees per unit of area. Nothing when the area is 0 or less (no density can be given) or the
// forest does not exist.
std::optional<double> forestDensity(const state::GameState& s, int32_t forestNumber);

// The age class text of an average age: up to 5 "Setzlinge", up to 10 "Hecken" ... up to 160
// "sehr alte Bäume", above "uralte Bäume" (the upper ages of the age classes).
std::string_view ageClassTextOf(int64_t averageAge);

// The density text: below 0.1 "sehr licht", below 0.4 "licht", below 0.7 "normal", below 0.9
// "dicht", otherwise "sehr dicht". Compared exactly on the integer counts, so that a density of
// exactly 0.4 is "normal" whatever the floating-point quotient would round to.
std::string_view densityTextOf(int64_t trees, int64_t area);

// Texts for the two figures that cannot be given.
inline constexpr std::string_view kNoTreesText = "keine Bäume";  // the whole state text
inline constexpr std::string_view kNoAreaText = "keine Fläche";  // in place of the density text

// age class text + " / " + density text. A forest without trees reads kNoTreesText alone (its
// density says nothing more); a forest with trees but no area reads age class text + " / " +
// kNoAreaText. A forest number outside the table gives "".
std::string forestStateText(const state::GameState& s, int32_t forestNumber);

// The trunks of the logging rights in the forest held by `holder`. Holder id 0 counts the rights
// of every holder. A right counts when both its holder id and holder kind match: a company and a
// player may carry the same id, and one's rights are not the other's.
int64_t rightsInForest(const state::GameState& s, int32_t forestNumber, state::OwnerRef holder);

// rightsInForest for every forest of the table at once, index = forest number, in one pass over
// the logging rights (the lists use it so that a large world stays linear).
std::vector<int64_t> rightsPerForest(const state::GameState& s, state::OwnerRef holder);

// Forest list ------------------------------------------------------------------------------------

enum class ForestFilter { All, Own, Public, Private };
// Captions in the order of the enum.
inline constexpr std::array<std::string_view, 4> kForestFilterCaptions = {
    "Alles", "nur eigenen Wald anzeigen", "nur öffentlichen Wald anzeigen", "nur privaten Wald anzeigen"};
std::optional<ForestFilter> forestFilterFromCaption(std::string_view caption);

// The forests 0 .. last in order for the participant whose view is shown (`viewer`, the player or
// a company or bank the player acts for). Filters: Own, the viewer's forests (never for viewer id
// 0); Public, the public hand's (1, 0); Private, every other forest.
// Columns "Einheit", "Besitzer", "Zustand", "Rechte". Row: forest number | "Öffentlich" or the
// owner's participantName | forestStateText | the viewer's trunks in the forest (plain number);
// id = forest number. No texts.
View forestList(const ViewContext& ctx, state::OwnerRef viewer, ForestFilter filter);

// Forest offers ----------------------------------------------------------------------------------

// Every market offer with item kind 5 (forest), in list order. Columns "Einheit", "Besitzer",
// "Preis", "Zustand". Row: forest number | seller's participantName | MoneyText(price) |
// forestStateText; id = the forest number, which the forest orders name. No texts.
View forestOfferList(const ViewContext& ctx);

// Logging rights ---------------------------------------------------------------------------------

// All: no filter chosen. Own, "nur eigene Rechte anzeigen": rights whose holder the viewing
// player acts for (the holder's participantCode is the player's id). Offered, "nur angebotene
// Rechte anzeigen": rights on offer in the market, that is named by a market offer of item kind 6
// (logging rights) whose item id is the right's id.
enum class RightsFilter { All, Own, Offered };
// Captions of Own and Offered; All has none (neither option chosen).
inline constexpr std::array<std::string_view, 2> kRightsFilterCaptions = {"nur eigene Rechte anzeigen",
                                                                          "nur angebotene Rechte anzeigen"};
std::optional<RightsFilter> rightsFilterFromCaption(std::string_view caption);

// Every LoggingRight in list order that passes the filter. Columns "Waldeinheit", "Bäume",
// "Dauer", "Kosten", "Besitzer". Row: forest number | MoneyText(trunks) | duration (plain) |
// MoneyText(value) | holder's participantName; id = the right's id. No texts.
View loggingRightsList(const ViewContext& ctx, RightsFilter filter);

// Buttons ----------------------------------------------------------------------------------------

// "auf Wald bieten": some market offer has item kind 5 (forest).
bool forestBidEnabled(const ViewContext& ctx);
// "bieten" (logging rights): some market offer has item kind 6 (logging rights).
bool rightsBidEnabled(const ViewContext& ctx);

// Logging set-up dialog --------------------------------------------------------------------------

enum class LoggingForestFilter { All, Public, Own };
inline constexpr std::array<std::string_view, 3> kLoggingForestFilterCaptions = {"alles", "öffentlicher Wald",
                                                                                 "nur eigener Wald"};
std::optional<LoggingForestFilter> loggingForestFilterFromCaption(std::string_view caption);

struct LoggingForestView {
  View view;
  // The row of the forest selected before the list was refilled, to select it again; nothing when
  // that forest is not in the list (filtered out, or none was selected).
  std::optional<size_t> reselectRow;
};

// The forest list of the dialog for the machine owner `viewer`: the rows of forestList with the
// forest number and the trunks shown with MoneyText, filtered by the dialog's own choice (Own as
// forestList's Own, Public the public hand's forests). `selectedForest` is the forest selected
// before, -1 for none. Columns "Einheit", "Besitzer", "Zustand", "Rechte"; id = forest number.
LoggingForestView loggingForestList(const ViewContext& ctx, state::OwnerRef viewer,
                                    LoggingForestFilter filter, int32_t selectedForest);

}  // namespace ovrel::views
