/*
 * Builds the worker views of the game window: a company's workers, one worker's details, the job
 * market and a company's job offers. Pending commands of the turn being composed are gathered per
 * worker number, the last line winning, and shown over the recorded state: machine assignments in
 * the worker list and offers in the job market. Only the job market passes its rows to fillRows.
 * Its row maker may run after the builder, on any thread, so it captures the context by value and
 * the offers through a shared pointer. Its skill texts come from a table built once.
 */
#include "views/worker_views.hpp"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/memory.hpp"
#include "state/formatting.hpp"
#include "state/names.hpp"
#include "turn/command_fields.hpp"
#include "turn/describe.hpp"

namespace ovrel::views {

namespace {

// The skills text of a set of skills (bits 1..11 of a worker's trained skills). Made once for all
// 2048 sets: 10^5 workers share them, and rows made when drawn may be made on any thread.
const std::string& skillSetText(int32_t trained) {
  // A function-local static is initialised once, even when the first rows are made on several
  // threads at the same time.
  static const std::vector<std::string> kTexts = [] {
    std::vector<std::string> texts(size_t{1} << 11);
    for (size_t set = 0; set < texts.size(); ++set) {
      for (size_t skill = 1; skill < state::SkillNames.size(); ++skill) {
        // The index `set` holds skills 1..11 shifted down one bit, so shifting it back up makes
        // bit n stand for skill n: set 5 (0b101) lists skills 1 and 3.
        if (((set << 1) >> skill & 1u) == 0) continue;
        if (!texts[set].empty()) texts[set] += ", ";
        texts[set] += state::SkillNames[skill];
      }
    }
    return texts;
  }();
  // Drops bit 0 (skill 0) and every bit above 11 before indexing: trained skills 0b1010 read entry
  // 5.
  return kTexts[(static_cast<uint32_t>(trained) >> 1) & 0x7FFu];
}

using state::MoneyText;

// The skills a worker is trained in, by skill number.
std::vector<std::string_view> skillsOf(const state::Worker& w) {
  std::vector<std::string_view> skills;
  // Skill 0 is "keine", the absence of a skill.
  for (int32_t skill = 1; skill < static_cast<int32_t>(state::SkillNames.size()); ++skill) {
    if ((static_cast<uint32_t>(w.trainedSkills()) >> skill) & 1u) skills.push_back(state::SkillNames[skill]);
  }
  return skills;
}

// Fields 4 and 5 of the last pending line of the given codes per worker number (field 3). The key
// rule keeps one line per worker, but a hand-edited turn may hold more; the latest wins, as it
// would when the evaluation carries them out in order.
struct Pending {
  int64_t field4 = 0;
  int64_t field5 = 0;
};
std::unordered_map<int64_t, Pending> pendingByWorker(const ViewContext& ctx, std::string_view group,
                                                     std::string_view code) {
  std::unordered_map<int64_t, Pending> pending;
  // Without a turn nothing is pending, and the views show the recorded state alone.
  if (ctx.turn == nullptr) return pending;
  for (const auto& command : ctx.turn->commands) {
    turn::CommandFields f(command.text);
    if (f[1] != group || f[2] != code) continue;
    pending.insert_or_assign(f.number(3), Pending{f.number(4), f.number(5)});
  }
  return pending;
}

std::string machineText(const ViewContext& ctx, int64_t machineId) {
  const state::Machine* m = ctx.index.machine(machineId);
  // An unknown machine id gives an empty text.
  return m ? turn::MachineLabel(*m) : std::string();
}

}  // namespace

std::string contractText(int32_t rounds) {
  // Zero rounds is an open-ended contract; 3 rounds gives "noch 3 Runden".
  return rounds == 0 ? std::string("unbefristet") : "noch " + std::to_string(rounds) + " Runden";
}

View workerList(const ViewContext& ctx, int32_t companyId) {
  View view;
  view.columns = {"Name", "Lohn", "Maschinen", "Status"};
  // Read once, so each employment finds its worker's pending assignment in constant time.
  const auto assignments = pendingByWorker(ctx, "Pr", "A");
  for (const auto& e : ctx.state().employments) {
    // Only employments by a company (kind 1) with the given id are listed.
    if (e.employerId() != companyId || e.employerKind() != 1) continue;
    const state::Worker* w = ctx.index.worker(e.workerNumber());
    if (w == nullptr) continue;
    std::string machine;
    if (auto p = assignments.find(e.workerNumber()); p != assignments.end()) {
      // Field 4 is the target machine. A value of -1 releases the worker next round, and an
      // unknown machine leaves the text after "neu: " empty.
      const int64_t target = p->second.field4;
      machine = target == -1 ? std::string("nächste Runde freigestellt") : "neu: " + machineText(ctx, target);
    } else if (w->activity() != 0 && ctx.index.machine(w->machineId()) != nullptr) {
      machine = machineText(ctx, w->machineId());
    } else {
      machine = "---";
    }
    Row row;
    row.cells = {w->name, MoneyText(w->wage()), std::move(machine), contractText(w->contractRounds())};
    row.id = e.workerNumber();
    view.rows.push_back(std::move(row));
  }
  return view;
}

View workerInfo(const ViewContext& ctx, int32_t workerNumber) {
  View view;
  view.columns = {"", ""};
  const state::Worker* w = ctx.index.worker(workerNumber);
  // An unknown worker gives the captions and no rows.
  if (w == nullptr) return view;
  auto add = [&](std::string label, std::string value) {
    Row row;
    row.cells = {std::move(label), std::move(value)};
    row.id = workerNumber;
    view.rows.push_back(std::move(row));
  };
  const auto skills = skillsOf(*w);
  // With no trained skill, one row shows skill 0's name. Otherwise each skill has its own row,
  // with the label only on the first.
  if (skills.empty()) add("Ausbildung", std::string(state::SkillNames[0]));
  for (size_t i = 0; i < skills.size(); ++i) add(i == 0 ? "Ausbildung" : "", std::string(skills[i]));
  add("Weiterbildung", w->trainingSkill() == 0 ? std::string(state::SkillNames[0])
                                               : std::string(state::skillName(w->trainingSkill())));
  // The duration stays blank when no training is under way.
  add("Dauer", w->trainingSkill() == 0 ? std::string() : std::to_string(w->trainingRounds()) + " Runden");
  std::string activity = "---";
  if (w->activity() != 0 && ctx.index.machine(w->machineId()) != nullptr) activity = machineText(ctx, w->machineId());
  add("Tätigkeit", std::move(activity));
  add("Lohn", MoneyText(w->wage()));
  add("Vertrag", contractText(w->contractRounds()));
  add("Kündigungsfrist", std::to_string(w->noticeRounds()) + " Runden");
  add("Kündigung", w->dismissalRounds() == 0 ? std::string("ungekündigt")
                                              : "in " + std::to_string(w->dismissalRounds()) + " Runden");
  return view;
}

View jobMarket(const ViewContext& ctx) {
  View view;
  view.columns = {"Name", "Lohn", "Ausbildungen", "Angebot"};
  const auto& s = ctx.state();
  // Indexed by worker number. Employment numbers outside 1..workers-1 are ignored, so a bad record
  // cannot index past the table.
  std::vector<bool> employed(s.workers.size(), false);
  for (const auto& e : s.employments) {
    if (e.workerNumber() > 0 && static_cast<size_t>(e.workerNumber()) < employed.size()) {
      employed[static_cast<size_t>(e.workerNumber())] = true;
    }
  }
  auto offers = std::make_shared<const std::unordered_map<int64_t, Pending>>(pendingByWorker(ctx, "Ar", "AE"));
  std::vector<uint32_t> at;
  platform::reserveLarge(at, s.workers.size());
  // Worker numbers start at 1, so record 0 is never listed.
  for (size_t number = 1; number < s.workers.size(); ++number) {
    if (!employed[number]) at.push_back(static_cast<uint32_t>(number));
  }
  std::vector<int64_t> ids(at.begin(), at.end());  // a worker's id is its number
  fillRows(ctx, view.rows, std::move(at), std::move(ids), [ctx, offers = std::move(offers)](uint32_t number, Row& row) {
    const state::Worker& w = ctx.state().workers[number];
    std::string offer;
    // Field 4 names the offering company and field 5 the wage. The contract length is the worker's
    // own, and 0 shows "/unbefristet".
    if (auto p = offers->find(static_cast<int64_t>(number)); p != offers->end()) {
      offer = std::string(ctx.index.companyName(p->second.field4)) + ": " + MoneyText(p->second.field5) +
              (w.contractRounds() == 0 ? std::string("/unbefristet") : "/" + std::to_string(w.contractRounds()));
    }
    row.cells = {w.name, MoneyText(w.wage()), skillSetText(w.trainedSkills()), offer};
  });
  return view;
}

View jobOffers(const ViewContext& ctx, int32_t companyId) {
  View view;
  view.columns = {"Tätigkeit", "Lohn", "Dauer"};
  const auto& offers = ctx.state().jobOffers;
  for (size_t i = 0; i < offers.size(); ++i) {
    const auto& o = offers[i];
    // Only offers by a company (kind 1) with the given id are listed.
    if (o.employerId() != companyId || o.employerKind() != 1) continue;
    Row row;
    row.cells = {std::string(ctx.index.workerName(o.workerNumber())), MoneyText(o.wage()),
                 o.duration() == 0 ? std::string("unbefristet") : std::to_string(o.duration()) + " Runden"};
    // The id is the offer's position in the table, not the worker's number.
    row.id = static_cast<int64_t>(i);
    view.rows.push_back(std::move(row));
  }
  return view;
}

}  // namespace ovrel::views
