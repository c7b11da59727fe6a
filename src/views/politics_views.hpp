#pragma once
// The lists of the "Politik" tab: the laws in force and the law initiatives put to the vote.
#include <cstdint>
#include <string_view>

#include "views/view.hpp"

namespace ovrel::views {

// The short text of a voting mode: 0 "50% rel.", 1 "66% rel.", 3 "50% abs.", 4 "66% abs."; every
// other mode (2 among them) has none and gives "".
std::string_view votingModeShortText(int32_t mode);
// The long text the law dialog offers for the same modes; "" likewise.
std::string_view votingModeLongText(int32_t mode);

// "Gesetzeslage": "Thema", "Modus", "Gesetzeslage"; one row per law 1..36 with its title, the
// short text of its voting mode (the law's second value; empty for laws 34 and 35, whose second
// value is the forest number and the mode of the law concerned) and its sentence; item value the
// law number. Left out: law 22, whose amount law 21's sentence already shows (the law dialog of law 21
// sets both), and the forest laws 29 to 34 in a world without any forest.
View lawList(const ViewContext& ctx);

// Whether the law list shows law `law`.
bool lawListed(const state::GameState& state, int law);

// "Gesetzesinitiativen": "Thema", "Initiator" (left empty: the state does not say who proposed
// it), "Antrag" (the sentence of the proposed setting); item value the initiative's id.
View initiativeList(const ViewContext& ctx);

// A turn carries at most one law proposal: "Initiative" is enabled only while no "Po;G" line is
// in it (and a law row is selected).
bool canProposeLaw(const turn::Turn* turn);

}  // namespace ovrel::views
