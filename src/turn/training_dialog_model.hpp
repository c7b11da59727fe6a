#pragma once
// The training dialog of one worker: every skill with its training rounds and cost. A skill the
// worker already has cannot be chosen; "OK" trains the worker in the chosen skill.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "turn/command_dialog.hpp"

namespace ovrel::turn {

class TrainingDialogModel : public CommandDialog {
 public:
  // Worker `workerNumber` of company `companyId` (the acting company; the line is given for it).
  TrainingDialogModel(const StateIndex& index, int32_t workerNumber, int32_t companyId);

  [[nodiscard]] std::string openStatus() const override { return "Arbeiter ausbilden"; }

  // name + " ausbilden für " + the chosen skill (nothing after it before a choice); name + " hat
  // diese Ausbildung schon" while a skill the worker has is chosen.
  [[nodiscard]] std::string title() const;

  // "Ausbildung", "Dauer", "Kosten": one row per skill 1..11 (skill 0 "keine" is no training) with
  // its training rounds and MoneyText(cost); id = skill number.
  [[nodiscard]] static std::vector<std::string> columns();
  [[nodiscard]] const std::vector<DialogRow>& skills() const { return rows_; }
  void select(std::optional<size_t> row);
  [[nodiscard]] std::optional<size_t> selected() const { return selected_; }
  // Whether the worker is trained in the skill of row `row`.
  [[nodiscard]] bool hasSkill(size_t row) const;
  // A skill is chosen that the worker does not have.
  [[nodiscard]] bool okEnabled() const override;
  // A skill the worker has cannot be chosen (OK stays disabled): nothing else to refuse.
  [[nodiscard]] std::optional<DialogMessage> refusal() const override { return std::nullopt; }

  // "OK": "Ar;U;" worker ";" skill, unless OK is disabled.
  std::vector<Command> commit(Turn& turn, platform::DateValue now) override;

 private:
  int32_t worker_;
  int32_t company_;
  std::string name_;
  int32_t trained_ = 0;
  std::vector<DialogRow> rows_;
  std::optional<size_t> selected_;
};

}  // namespace ovrel::turn
