#pragma once
// The market, production, trade, research and notice lists of the game window: the item kind
// filter of the trading panels, the machine and computer market, the machines of the acting
// company as they will be after the turn, the goods and share trade lists, the research state of
// a company, the trades a participant took part in, and the notices of the summary window.
//
// Lists that show pending commands read the turn being composed (ctx.turn, none: no pending
// commands) once per list into a table keyed by what the rows are keyed by, never once per row.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "state/game_state.hpp"
#include "views/view.hpp"

namespace ovrel::views {

// Item kind filter -------------------------------------------------------------------------------

// The item value of "- alle -": no filter.
inline constexpr int32_t kAllItemKinds = -1;
// Captions by ItemKind (index 0 is "- alle -"; 7, new shares, has no entry).
inline constexpr std::array<std::string_view, 7> kItemKindCaptions = {
    "- alle -", "Aktien", "Fonds", "Maschinen", "Computer", "Wald", "Abholzungsrechte"};
// The item value of a caption: kAllItemKinds for "- alle -", else its ItemKind.
std::optional<int32_t> itemKindFromCaption(std::string_view caption);

// The entries of the choice, in order, with the ItemKind as id: "- alle -" (kAllItemKinds),
// "Aktien" (1), "Fonds" (2), and for a company (viewer kind 1) also "Maschinen" (3), "Computer"
// (4), "Wald" (5), "Abholzungsrechte" (6). Every entry but the first carries the icon of its kind.
// The first entry is the one selected at first. No columns, no texts.
View itemKindFilter(const ViewContext& ctx, int32_t viewerKind);

// Machine market ---------------------------------------------------------------------------------

enum class MarketChoice { Machines, Computers };
inline constexpr std::array<std::string_view, 2> kMarketChoiceCaptions = {"Maschinen", "Computer"};
std::optional<MarketChoice> marketChoiceFromCaption(std::string_view caption);

// The market offers of machines (item kind 3) or computers (4), in list order; with ownOffersOnly
// ("Eigene Angebote") only those whose seller is the selected company (seller kind 1; none while
// no company is selected). Columns "Art", "Alter", "Preis", "Besitzer", "Status". Row: the kind
// name of the offered machine | its age | MoneyText(price) | the seller's participantName |
// status; icon of the machine kind; id = the market offer id, which a bid names.
// A computer offer shows "Computer" (the kind name of computers) with the computer icon and an
// empty age: a computer record carries no age. An offered machine that does not exist shows empty
// kind and age cells and no icon.
// Status: "Gebot: " + MoneyText(bid) when the turn holds a bid for the offer ("Ha;MK", or "Ha;CK"
// for a computer, naming the offer); with several bids, the last one in the turn. No texts.
View machineMarket(const ViewContext& ctx, MarketChoice choice, bool ownOffersOnly);

// Goods of production ----------------------------------------------------------------------------

// The frame "Waren" of "Produktion", for a company the viewing player acts for: per storable goods
// slot (as the warehouse): goods name | in stock | "nötig", what the machines with a production
// command in the turn take | "neu", stock − needed + what they make; each machine counted with its
// quantity after the turn's set-up. id = the goods number. Columns "Ware", "Lager", "nötig", "neu".
View productionGoods(const ViewContext& ctx, int32_t companyId);

// Machine list -----------------------------------------------------------------------------------

// The machines owned by company `companyId` (owner kind 1), in list order, each as it will be after
// the turn:
// - "Pr;ME;machine;input;output" sets input and output (goods numbers); a quantity after the
//   output, when the line carries one, sets the maximum quantity;
// - "Pr;A;worker;machine" moves the worker into the first empty crew slot of that machine and out
//   of any slot of another one ("-1": out of every slot); a worker that finds no empty slot is not
//   shown; the last assignment of a worker counts;
// - "Pr;MD;machine;forest;ages;quantity" sets the logging forest and the planned amount, which
//   the machine record keeps as trees × 100 (the logging dialog stores the entered quantity so).
// Columns "ID", "Art", "ProdKosten", "Arbeiter", "Anz", "Input", "Output", "Status". Row:
// machine id (icon of its kind) | kind name, then " (P)" when the turn lets the machine produce
// ("Pr;Pr"), " (P/R:" + percentage + "%)" when it also repairs it ("Pr;Mr") |
// MoneyText(productionCost) | each crew slot as the worker's name + "/" or " - /" when empty |
// MoneyText(planned amount) + "/" + MoneyText(maximum quantity) | input goods name | output goods
// name | status; id = machine id.
// The repair percentage is the number of condition points the repair pays for: the cost over the
// price per point (the machine's price × 1.05, rounded to the nearest point), at most the
// impairment 100 − condition; with no price to divide by, the whole impairment. Several repair
// lines add up.
// Status: condition ≤ 70 "Maschinenschaden"; else a machine whose input is felling (goods 1)
// "kein Wald zum abholzen ausgewählt" without a logging forest (a negative number) or "holzt in
// Wald " + forest; any other "Produktionsbereit"; then " (" + condition + "%)" below 100.
// No texts.
View machineList(const ViewContext& ctx, int32_t companyId);

// Goods and share trade lists --------------------------------------------------------------------

// True when the viewing player acts for company `companyId` (its controller's participantCode is
// the player's id): "Verkaufen" and "Kaufen" under the goods list are enabled.
bool goodsTradeEnabled(const ViewContext& ctx, int32_t companyId);

// For each goods slot i (0..9) whose bit i+1 is set in GameState::valueC: goods name of goods
// number i+2 (its icon) | MoneyText of the slot's price in the first GoodsMarket record |
// MoneyText of company `companyId`'s stock of the slot. The stock cell is left out unless
// goodsTradeEnabled. A price without a GoodsMarket record is an empty cell. id = the goods mask
// of the goods (bit i+1), which goods orders name. Columns "Ware", "Preis", "Lager". No texts.
View goodsTradeList(const ViewContext& ctx, int32_t companyId);

// For each Stock in list order: name | MoneyText(totalShares) | MoneyText(price) | MoneyText of the
// shares the actor (player, company or bank) holds; id = stock id. Columns "Name", "Insg",
// "Kurs", "Besitz". No texts.
View shareTradeList(const ViewContext& ctx, state::OwnerRef actor);

// Research ---------------------------------------------------------------------------------------

// Company `companyId`'s research per machine kind 0..8: an unresearched kind (level 0) is one row
// kind name (icon) | "Nicht erforscht" | MoneyText(basic research invested); a researched one a
// row kind name (icon) | "erforscht auf: " + level and three rows "   Effizienz",
// "   Rationalisierung", "   Automatisierung" | level | MoneyText(invested). id = kind × 65536 +
// area (0 basic research, 1 efficiency, 2 rationalisation, 3 automation).
// Research lines of the turn for this company ("Fo;I;company;kind;area;sum") mark the row of their
// kind and area (emphasis) and show the planned sum in the fourth column, "Aktuell" (several lines
// for one row add up). A line for a row that is not shown (an area of an unresearched kind) marks
// nothing. A company that does not exist gives no rows.
// Columns "Bereich", "Niveau", "Investiert", "Aktuell". No texts.
View researchList(const ViewContext& ctx, int32_t companyId);

// Trades -----------------------------------------------------------------------------------------

// Every TradeRecord in which the participant (id and kind) is party A or B and whose item kind is
// `itemKind` (kAllItemKinds: any), in list order: OrderItemName(item kind, item id) | quantity |
// MoneyText(price) | MoneyText(total); id = the record's position in the list. Empty for
// participant id 0 (none chosen). Columns "Name", "Anz", "Preis", "Summe", "Zeit"; the rows leave
// "Zeit" out, as a trade record carries no time the client reads. No texts.
View tradesList(const ViewContext& ctx, state::OwnerRef participant, int32_t itemKind);

// Notices ----------------------------------------------------------------------------------------

enum class NoticeMode { All, PerPanel, PerCompany };
inline constexpr std::array<std::string_view, 3> kNoticeModeCaptions = {"Alle", "Je Panel",
                                                                        "Je gewählter Firma"};
std::optional<NoticeMode> noticeModeFromCaption(std::string_view caption);

// The notices of the summary window, each one cell first + "/" + second + " - " + third + "/" +
// fourth + ":  " + text (id 0; a line break in the text stays inside the one cell):
// - All: every notice;
// - PerPanel: notices whose third number is `panel` (the game window's current panel) and, while
//   a company is selected, whose fourth number is its id;
// - PerCompany: with a company selected, notices whose fourth number is its id or whose first two
//   are (its id, 1); without, notices whose second number is 0, then the row "(aktuell keine
//   Firma ausgewählt)".
// Columns "Meldungen". Texts: the window title "Zusammenfassung".
View noticeList(const ViewContext& ctx, NoticeMode mode, int32_t panel);

}  // namespace ovrel::views
