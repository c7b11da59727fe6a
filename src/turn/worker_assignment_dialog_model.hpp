#pragma once
// "Arbeiter zuweisen": the workers of a company beside its machines with their worker places.
// "->" plans to move the selected workers to the selected machine, "<-" to release the worker of
// the selected place; the planned lines wait in "Befehle" (where they can be deleted) until "OK"
// adds them to the turn in list order.
//
// Both lists show the workers and machines as the round's world has them; the lines already in
// the turn are shown by the machine list of "Produktion".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "turn/command_dialog.hpp"

namespace ovrel::turn {

class WorkerAssignmentDialogModel : public CommandDialog {
 public:
  // For company `companyId` (the acting company; the lines are given for it).
  WorkerAssignmentDialogModel(const StateIndex& index, int32_t companyId);

  static constexpr std::string_view kTitle = "Arbeiter zuweisen";
  static constexpr std::string_view kWorkersToolTip =
      "Ist ein Arbeiterhier markiert und eine Maschine (nebenan), so kann der Arbeiter der Maschine "
      "zugewiesen werden";
  static constexpr std::string_view kMachinesToolTip =
      "Ist ein Arbeiter hier markiert, kann er freigestellt werden";
  static constexpr std::string_view kOnlyWithoutWork = "Nur ohne Beschäftigung";
  static constexpr std::string_view kEmptyPlace = "-- fehlt --";

  [[nodiscard]] std::string openStatus() const override { return std::string(kTitle); }
  // "Arbeiter zugewiesen" once the lines are in the turn.
  [[nodiscard]] std::string commitStatus() const override { return "Arbeiter zugewiesen"; }

  // "Arbeiter": "Name", "Ausbildung" (the trained skills joined by ", ", "keine" without any),
  // "Maschine" (the label of the machine worked on, "---" without one); the company's employed
  // workers in the order of their employments, id = worker number. With "Nur ohne Beschäftigung"
  // only those without a machine.
  [[nodiscard]] static std::vector<std::string> workerColumns();
  [[nodiscard]] const std::vector<DialogRow>& workers() const { return shownWorkers_; }
  void setOnlyWithoutWork(bool only);
  [[nodiscard]] bool onlyWithoutWork() const { return onlyWithoutWork_; }

  // "Maschinen": "Name", "Produktion"; each machine of the company (its label, its input and output
  // goods as "Rohholz -> Bretter"; id = machine id), followed by one row per worker place: as many
  // as the machine's crew needs (3 − automation ÷ 100, at most three) and any other place that
  // holds a worker, showing the worker's name or "-- fehlt --" (id = the worker number, 0 for an
  // empty place).
  [[nodiscard]] static std::vector<std::string> machineColumns();
  [[nodiscard]] const std::vector<DialogRow>& machines() const { return machines_; }
  // Whether machine row `row` is a worker place (false for a machine's own row).
  [[nodiscard]] bool isPlace(size_t row) const;

  // "->": enabled with at least one worker row and any row of the machine list (a machine or one of
  // its places names the machine). Plans "Pr;A;" worker ";" machine for every selected worker.
  [[nodiscard]] bool canAssign(const std::vector<size_t>& workerRows, std::optional<size_t> machineRow) const;
  void assign(const std::vector<size_t>& workerRows, std::optional<size_t> machineRow);
  // "<-": enabled on a place that holds a worker. Plans "Pr;A;" worker ";-1".
  [[nodiscard]] bool canRelease(std::optional<size_t> machineRow) const;
  void release(std::optional<size_t> machineRow);

  // "Befehle": "Aktion" (the line's description), "Detail" (the line); "Löschen" removes the rows.
  [[nodiscard]] static std::vector<std::string> commandColumns();
  [[nodiscard]] std::vector<DialogRow> pending() const;
  [[nodiscard]] const std::vector<std::string>& pendingLines() const { return lines_; }
  void removePending(std::vector<size_t> rows);

  // "OK" is always possible: every move is checked as it is made, and no move adds nothing.
  [[nodiscard]] bool okEnabled() const override { return true; }
  [[nodiscard]] std::optional<DialogMessage> refusal() const override { return std::nullopt; }
  // "OK": every planned line in list order, for the company (a later line for the same worker
  // replaces the earlier one, by the key rule).
  std::vector<Command> commit(Turn& turn, platform::DateValue now) override;

 private:
  struct Place {
    int32_t machine = 0;
    int32_t worker = 0;  // 0: empty place, or the machine's own row
    bool place = false;
  };
  void plan(std::string line);

  const StateIndex& index_;
  int32_t company_;
  bool onlyWithoutWork_ = false;
  std::vector<DialogRow> allWorkers_;
  std::vector<bool> withoutWork_;
  std::vector<DialogRow> shownWorkers_;
  std::vector<DialogRow> machines_;
  std::vector<Place> places_;
  std::vector<std::string> lines_;
};

}  // namespace ovrel::turn
