#pragma once
// The information windows about one company or one machine: a two-column list (label, value) and
// the window title. Both are read-only.
#include <cstdint>

#include "views/view.hpp"

namespace ovrel::views {

// Company window. columns {"Information", ""}; texts {title}, the title being
// "Infos zur Firma '" + name + "'". Rows in order:
//   "Firma " | name
//   "Konkurs " | "Verfahren läuft"           only while bankruptcy proceedings run
//   "Konventionalstrafen " | penalties (plain number)
//   "Gewinn ", "Vermoegen ", "Eigenkapital ", "Dividende " | the money figures
//   per current account of the company, four rows:
//     "Konto bei " + participantName(bank) | balance
//     participantName(bank) | HundredthsText(interestRate × 10) + "%"
//     "Limite" | limit
//     "Überziehungszinsen" | HundredthsText(overdraftRate × 10) + "%"
//   only while law 14 (information about participations) is set to 1:
//     {""}, {"Aktien"}, then per entry of the company's share holdings: the name of the issuer's
//     stock | count + " (" + HundredthsText(count × 10000 / totalShares) + "%)". When the stock has
//     no shares (or is missing) the share cannot be given and the cell holds the count alone.
// Rows with one cell are one-column rows. A missing company gives an empty View.
View companyInfo(const ViewContext& ctx, int32_t companyId);

// Machine window. columns {"Information", ""}; texts {title}, the title being
// "Infos zu Maschine '" + kind name + " - " + id + "'". Rows in order:
//   "Firma " | participantName(owner); "Art" | kind name; "Kaufpreis" | price; "Alter" | age;
//   "ZeitWert" | value; "Produktionskosten" | production cost; "ProduktionsMenge" | quantity
//   {"Funktionseinschränkung: " + (100 − condition)}
//   {"Reparaturkosten: " + (100 − condition) × price × 1.05 rounded to the nearest integer, halves
//     away from zero}                         only while condition < 100
//   {"Mögliche Rohwaren"}, then per bit i = 0..9 of rawGoods: {"", goods name i + 1} with the icon
//     of goods i + 1, grey (kGrey) when bit i of inputGoods is set too
//   {"Mögliche Fertigwaren"}, the same for finishedGoods, greyed by outputGoods
//   "Status" | condition + "%"; "Effizienz" | efficiency;
//   "benötigte Arbeiter" | 3 − automation ÷ 100 (truncated toward zero); "Rationalisierung" | level
// A kind outside the table has an empty name. A missing machine gives an empty View.
View machineInfo(const ViewContext& ctx, int32_t machineId);

// The repair cost of a machine: (100 − condition) × price × 1.05, rounded to the nearest integer
// (halves away from zero), computed exactly in integers.
int64_t repairCost(int32_t condition, int32_t price);

}  // namespace ovrel::views
