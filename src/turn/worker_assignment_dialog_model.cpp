/*
 * Builds the worker and machine lists of one company from the index, collects planned "Pr;A;"
 * lines, and adds them to the turn on commit. places_ runs row for row beside machines_, so any
 * machine-list row maps to its machine id, its worker and whether it is a place; withoutWork_ runs
 * beside allWorkers_ for the filter. assign and release only append to lines_ through plan,
 * pending describes those lines, removePending edits them, and commit hands each to AddCommand and
 * empties the list.
 */
#include "turn/worker_assignment_dialog_model.hpp"

#include <algorithm>

#include "state/lookups.hpp"
#include "state/names.hpp"
#include "turn/describe.hpp"

namespace ovrel::turn {

namespace {

constexpr size_t kPlaces = 3;

std::string n(int64_t v) { return std::to_string(v); }

// Each bit of trainedSkills at a skill index marks that skill; with bits 1 and 3 set the text is
// SkillNames[1], then ", ", then SkillNames[3].
std::string skillsText(const state::Worker& w) {
  std::string out;
  // Skill 0 "keine" is the absence of a skill, never one that is trained.
  for (int32_t skill = 1; skill < static_cast<int32_t>(state::SkillNames.size()); ++skill) {
    if (((static_cast<uint32_t>(w.trainedSkills()) >> skill) & 1u) == 0) continue;
    if (!out.empty()) out += ", ";
    out += state::SkillNames[static_cast<size_t>(skill)];
  }
  return out.empty() ? std::string(state::SkillNames[0]) : out;
}

std::string productionText(const state::Machine& m) {
  return std::string(state::goodsName(state::bitIndex(m.inputGoods()))) + " -> " +
         std::string(state::goodsName(state::bitIndex(m.outputGoods())));
}

// The places the crew of a machine needs: 3 − automation ÷ 100, within 0..3.
size_t crewPlaces(const state::Machine& m) {
  // Example: automation 150 gives 3 - 1 = 2 places; automation 400 gives -1, clamped to 0.
  return static_cast<size_t>(std::clamp<int64_t>(3 - int64_t{m.automation()} / 100, 0, kPlaces));
}

}  // namespace

WorkerAssignmentDialogModel::WorkerAssignmentDialogModel(const StateIndex& index, int32_t companyId)
    : index_(index), company_(companyId) {
  const state::GameState& s = index_.state();
  for (const auto& e : s.employments) {
    // Only employments by this id with employer kind 1 count, the same kind commit passes to
    // AddCommand.
    if (e.employerId() != companyId || e.employerKind() != 1) continue;
    const state::Worker* w = index_.worker(e.workerNumber());
    // A worker the index lacks is skipped before either push, keeping allWorkers_ and withoutWork_
    // aligned.
    if (w == nullptr) continue;
    // The machine is looked up only for an active worker; an active worker whose machine is not
    // found also counts as without work.
    const state::Machine* m = w->activity() != 0 ? index_.machine(w->machineId()) : nullptr;
    allWorkers_.push_back(
        {{w->name, skillsText(*w), m != nullptr ? MachineLabel(*m) : "---"}, e.workerNumber(), ""});
    withoutWork_.push_back(m == nullptr);
  }
  shownWorkers_ = allWorkers_;

  for (const auto& m : s.machines) {
    if (m.ownerId() != companyId || m.ownerKind() != 1) continue;
    machines_.push_back({{MachineLabel(m), productionText(m)}, m.id(), "machine-" + n(m.kind())});
    places_.push_back({m.id(), 0, false});
    const size_t needed = crewPlaces(m);
    for (size_t slot = 0; slot < kPlaces; ++slot) {
      const int32_t worker = m.workers(slot);
      // A place beyond the crew's need is shown only when it holds a worker. Example: need 2, slot
      // 2 empty is skipped, slot 2 occupied is listed.
      if (slot >= needed && worker == 0) continue;
      const std::string name =
          worker != 0 ? std::string(index_.workerName(worker)) : std::string(kEmptyPlace);
      machines_.push_back({{"    " + name, ""}, worker, ""});
      places_.push_back({m.id(), worker, true});
    }
  }
}

std::vector<std::string> WorkerAssignmentDialogModel::workerColumns() { return {"Name", "Ausbildung", "Maschine"}; }
std::vector<std::string> WorkerAssignmentDialogModel::machineColumns() { return {"Name", "Produktion"}; }
std::vector<std::string> WorkerAssignmentDialogModel::commandColumns() { return {"Aktion", "Detail"}; }

void WorkerAssignmentDialogModel::setOnlyWithoutWork(bool only) {
  onlyWithoutWork_ = only;
  shownWorkers_.clear();
  for (size_t i = 0; i < allWorkers_.size(); ++i) {
    // Rows passed to assign index shownWorkers_, so a selection always refers to the filter in
    // effect.
    if (!only || withoutWork_[i]) shownWorkers_.push_back(allWorkers_[i]);
  }
}

bool WorkerAssignmentDialogModel::isPlace(size_t row) const { return row < places_.size() && places_[row].place; }

bool WorkerAssignmentDialogModel::canAssign(const std::vector<size_t>& workerRows,
                                      std::optional<size_t> machineRow) const {
  // Any row, a machine's own or one of its places, is enough, since both carry the machine id.
  if (!machineRow || *machineRow >= places_.size()) return false;
  return std::any_of(workerRows.begin(), workerRows.end(),
                     [this](size_t r) { return r < shownWorkers_.size(); });
}

void WorkerAssignmentDialogModel::assign(const std::vector<size_t>& workerRows, std::optional<size_t> machineRow) {
  if (!canAssign(workerRows, machineRow)) return;
  const int32_t machine = places_[*machineRow].machine;
  for (size_t r : workerRows) {
    // Out-of-range worker rows are skipped one by one rather than refusing the whole move.
    if (r < shownWorkers_.size()) plan("Pr;A;" + n(shownWorkers_[r].id) + ";" + n(machine));
  }
}

bool WorkerAssignmentDialogModel::canRelease(std::optional<size_t> machineRow) const {
  return machineRow && isPlace(*machineRow) && places_[*machineRow].worker != 0;
}

void WorkerAssignmentDialogModel::release(std::optional<size_t> machineRow) {
  if (!canRelease(machineRow)) return;
  // The machine field -1 is the line that releases the worker.
  plan("Pr;A;" + n(places_[*machineRow].worker) + ";-1");
}

void WorkerAssignmentDialogModel::plan(std::string line) { lines_.push_back(std::move(line)); }

std::vector<DialogRow> WorkerAssignmentDialogModel::pending() const {
  std::vector<DialogRow> rows;
  rows.reserve(lines_.size());
  for (size_t i = 0; i < lines_.size(); ++i) {
    rows.push_back({{DescribeCommand(index_, lines_[i]), lines_[i]}, static_cast<int64_t>(i), ""});
  }
  return rows;
}

void WorkerAssignmentDialogModel::removePending(std::vector<size_t> rows) {
  std::sort(rows.begin(), rows.end());
  // Duplicates are removed so that one selected row never erases a second line.
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  // From the last row to the first, so that the rows still to remove keep their places.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    if (*it < lines_.size()) lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*it));
  }
}

std::vector<Command> WorkerAssignmentDialogModel::commit(Turn& turn, platform::DateValue now) {
  std::vector<Command> added;
  for (const auto& line : lines_) {
    // Only lines the turn reports as Added are returned, read from the end of turn.commands; every
    // planned line is cleared below either way.
    if (AddCommand(turn, company_, 1, line, now) == AddResult::Added) added.push_back(turn.commands.back());
  }
  lines_.clear();
  return added;
}

}  // namespace ovrel::turn
