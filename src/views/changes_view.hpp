#pragma once
// "Veränderungen": what changed for the viewing player between two rounds' states, the previous
// one on disk and the one just opened. GUI-free: the window and `ovrelctl changes` show the same
// rows.
//
// Both worlds are only read. Each long list of a world is walked once, through the owner columns
// the loader wrote beside it when the world has them (GameState::ownerColumns), else record by
// record; what belongs to the actors is kept as pointers into the worlds, so the comparison copies
// no records and costs far less than loading a state.
#include <string_view>

#include "views/view.hpp"

namespace ovrel::views {

// What the window shows instead of the list when no earlier round of the player is on disk.
inline constexpr std::string_view kNoEarlierRound = "Keine frühere Runde vorhanden";

// Columns "Was", "Vorher", "Nachher", "Differenz". `before` and `after` look at the two worlds,
// each with the viewing player of its world (ctx.player; the same name in both); the turns and
// selections of the contexts are not read.
//
// Groups, in order: the player ("Spieler 'NAME'"), each company ("Firma 'NAME'") and then each
// bank ("Bank 'NAME'") the player acts for in either world (ViewContext::actsFor), in the order of
// the after world's lists, those only in the before world after them. A group starts with its
// heading row (the name in the first cell, the other cells empty, emphasised, icon the logo, id 0
// for the player and participantRowId for a company or bank) and is left out when nothing of it
// changed. A company or bank the player acts for in one world only gets the one row "Firma" /
// "Bank" | name or "" | name or "" | "neu" (acts for it now) / "abgegeben" (no longer).
//
// Rows of a group, in this order, each only when what it shows differs between the worlds:
//   money    "Kasse" (player and company), "Eigenkapital", "Bilanzsumme" (player: the larger of
//            aktiva and passiva of privateBalance; company: the asset side of companyBalance) |
//            before | after | signed difference. A bank keeps no cash and has no balance total
//            (bankBalance adds nothing up): its equity, which stands for its cash, is its one
//            money row.
//   result   a company's profit, "Gewinn der Runde" / "Verlust der Runde" (by the sign after),
//            shown when it differs or, the rounds being different, when it is not 0; the player's
//            "Gewinn" / "Verlust" of the private balance sheet (aktiva − passiva, negative for a
//            loss) when it differs. Colour by the sign after.
//   holdings "Aktien ISSUER" (shares per stock held, named by the issuer), "Fonds NAME" (fund
//            units) | count before | count after | signed difference (0 when none was held).
//   accounts "Sparkonto bei BANK" | balance or "" | balance or "" | "eröffnet" / "aufgelöst";
//            "Kredit 'NAME'" | amount or "" | amount or "" | "aufgenommen" / "getilgt" (by id).
//   items    "Maschine ID: KIND", "Computer ID", "Wald N" (forest number), "Abholzungsrechte für
//            Wald N (T Stämme)" | book value or "" | book value or "" | "neu" / "weg" (by id);
//            "Arbeiter 'NAME'" (its employments) | wage or "" | ... | "eingestellt" /
//            "ausgeschieden"; "Lohn 'NAME'" | wage | wage | signed difference for a worker employed
//            in both; a company's "Lager GOODS" per goods slot | quantity | quantity | difference.
//   prices   "Preis GOODS" for the goods a company has in stock or the actor's machines take or
//            make, "Kurs STOCK" for the stocks and "Kurs Fonds NAME" for the funds the actor holds
//            or trades (its trade records) in either world | price | price | signed difference +
//            " (" + signed HundredthsText(percent) + " %)" (the percentage left out when the price
//            before was 0).
//   player   also: "Meldung" | "" | notice text | "neu" for each notice of the after world that the
//            before world does not hold (same numbers and text, each counted once); "Gesetz
//            'TITLE'" | sentence before | sentence after | "geändert" for each law whose setting or
//            second value changed (law 22 through law 21's sentence, as in the law list);
//            "Initiative 'TITLE'" | proposal | "" | "angenommen" (the law now has the proposed
//            setting) / "abgelehnt" for an initiative no longer put to the vote, and "" | proposal
//            | "neu" for a new one.
// Signed differences read "+1'200" and "-300". Colours: green (kGreen) for a gain, red (kRed) for
// a loss: more money, holdings, goods or items came, a debt repaid, a price up, a round's profit;
// the opposite red. A wage that rose is a cost that rose (red). Workers hired or gone, notices,
// laws and initiatives have no colour.
// texts: the window title "Veränderungen seit Runde N" (N the before world's round).
// Two equal worlds give no rows.
View changesView(const ViewContext& before, const ViewContext& after);

// The same for two loaded worlds seen by the player `playerName` (looked up by name in each).
View changesView(const state::GameState& before, const state::GameState& after, std::string_view playerName);

}  // namespace ovrel::views
