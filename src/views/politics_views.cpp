/*
 * Builds the "Politik" tab's law and initiative lists from the game state, and tells whether the
 * turn being composed still allows a law proposal. lawList checks once whether any forest exists,
 * then walks laws 1..kLawCount, skipping the same laws lawListed rejects.
 */
#include "views/politics_views.hpp"

#include "state/formatting.hpp"
#include "state/names.hpp"
#include "turn/command_fields.hpp"
#include "turn/describe.hpp"

namespace ovrel::views {

std::string_view votingModeShortText(int32_t mode) { return state::votingModeShortText(mode); }
std::string_view votingModeLongText(int32_t mode) { return state::votingModeLongText(mode); }

bool lawListed(const state::GameState& state, int law) {
  if (law < 1 || law > state::kLawCount || law == 22) return false;
  // Forest laws 29..34 need one forest with a nonzero area or a tree in any age class; the first
  // such forest ends the scan.
  if (law >= 29 && law <= 34) {
    for (const auto& f : state.forests) {
      if (f.area() != 0) return true;
      for (size_t c = 0; c < state::kAgeClassCount; ++c) {
        if (f.trees(c) != 0) return true;
      }
    }
    return false;
  }
  return true;
}

View lawList(const ViewContext& ctx) {
  View view;
  view.columns = {"Thema", "Modus", "Gesetzeslage"};
  const auto& laws = ctx.state().laws;
  // Every forest law gets the same answer, so the forest scan runs once rather than once per law;
  // the skip below mirrors lawListed.
  const bool forestLaws = lawListed(ctx.state(), 29);
  for (int law = 1; law <= state::kLawCount; ++law) {
    if (law == 22 || (law >= 29 && law <= 34 && !forestLaws)) continue;
    // The second value is the voting mode, except for laws 34 and 35, where it is the forest
    // number and the mode of the law concerned: their own mode is not kept.
    const int32_t second = laws.entries[static_cast<size_t>(law)][1];
    // For laws 34 and 35 the mode cell stays empty, but the second value still goes to lawText.
    const bool secondIsMode = law != 34 && law != 35;
    Row row;
    row.cells = {std::string(state::lawTitle(law)), std::string(secondIsMode ? votingModeShortText(second) : ""),
                 state::lawText(laws, law, laws.setting(law), second)};
    row.id = law;
    view.rows.push_back(std::move(row));
  }
  return view;
}

View initiativeList(const ViewContext& ctx) {
  View view;
  view.columns = {"Thema", "Initiator", "Antrag"};
  const auto& laws = ctx.state().laws;
  for (const auto& initiative : ctx.state().lawInitiatives) {
    const int32_t law = initiative.values[turn::kInitiativeLawIndex];
    Row row;
    row.cells = {initiative.title, "",
                 state::lawProposalText(laws, law, initiative.values[turn::kInitiativeSettingIndex],
                                        initiative.values[turn::kInitiativeExtraIndex])};
    row.id = initiative.id();
    view.rows.push_back(std::move(row));
  }
  return view;
}

bool canProposeLaw(const turn::Turn* turn) {
  // With no turn being composed nothing is pending, so a proposal is allowed.
  if (turn == nullptr) return true;
  for (const auto& command : turn->commands) {
    turn::CommandFields f(command.text);
    // One "Po;G" line is enough to block a second proposal; only fields 1 and 2 are compared.
    if (f[1] == "Po" && f[2] == "G") return false;
  }
  return true;
}

}  // namespace ovrel::views
