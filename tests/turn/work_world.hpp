#pragma once
// The dialog world with what the worker, machine and politics dialogs need: Holz AG's saw and
// charcoal kiln with their crews, a worker without a machine, one looking for work, two more
// players holding Holz AG shares, Waldbank shares of Anna, and two law initiatives.
#include <tuple>

#include "devkit/state_writer.hpp"
#include "dialog_world.hpp"

namespace ovrel::turn::testing {

inline constexpr int32_t kBert = 6;  // holds 0.5 % of Holz AG
inline constexpr int32_t kCora = 7;  // holds 2 %
inline constexpr int32_t kSaw = 71;
inline constexpr int32_t kKiln = 72;
// Worker numbers.
inline constexpr int32_t kLotte = 1, kMax = 2, kJan = 3, kRosa = 4, kKarla = 5;
// Goods numbers.
inline constexpr int32_t kFelling = 1, kRawWood = 3, kBoardsGoods = 4, kFirewood = 5, kCharcoal = 7;
inline constexpr int32_t goodsBit(int32_t goods) { return int32_t{1} << (goods - 1); }

inline state::GameState workWorld() {
  devkit::WorldBuilder b(kRound, "Anna");
  b.world() = dialogWorld();
  b.addPlayer("Bert", kBert, 100);
  b.addPlayer("Cora", kCora, 100);
  b.holdShares({kBert, 0}, "Holz Aktie", {kHolz, 1}, 5);
  b.holdShares({kCora, 0}, "Holz Aktie", {kHolz, 1}, 20);
  b.holdShares({kAnna, 0}, "Waldbank Aktie", {kBank, 2}, 10);

  const auto employ = [&](const char* name, int32_t machine, int32_t skills) {
    auto& w = b.addWorker(name, 1500);
    w.employerRef() = kHolz;
    w.activity() = machine != 0 ? 1 : 0;
    w.machineId() = machine;
    w.trainedSkills() = skills;
    auto& e = b.world().employments.emplace_back();
    e.employerId() = kHolz;
    e.employerKind() = 1;
    e.workerNumber() = b.lastWorkerNumber();
    e.wage() = 1500;
    return b.lastWorkerNumber();
  };
  auto& saw = b.addMachine(kSaw, {kHolz, 1}, 0);
  saw.price() = 28000;
  saw.productionCost() = 1400;
  saw.productionQuantity() = 100;
  saw.productionTime() = 4;
  saw.condition() = 90;
  saw.rawGoods() = goodsBit(kFelling) | goodsBit(kRawWood);
  saw.finishedGoods() = goodsBit(kRawWood) | goodsBit(kBoardsGoods);
  saw.inputGoods() = goodsBit(kFelling);
  saw.outputGoods() = goodsBit(kRawWood);
  saw.loggingForest() = 3;
  saw.loggingSettings(0) = 1 << 2;
  saw.loggingSettings(1) = 2500;  // 25 trees
  saw.workers(0) = employ("Lotte Esche", kSaw, 1 << 3);
  saw.workers(1) = employ("Max Ulme", kSaw, 0);
  auto& kiln = b.addMachine(kKiln, {kHolz, 1}, 1);
  kiln.productionQuantity() = 80;
  kiln.automation() = 100;  // a crew of two
  kiln.rawGoods() = goodsBit(kFirewood);
  kiln.finishedGoods() = goodsBit(kCharcoal);
  kiln.inputGoods() = goodsBit(kFirewood);
  kiln.outputGoods() = goodsBit(kCharcoal);
  kiln.workers(0) = employ("Jan Pappel", kKiln, (1 << 4) | (1 << 11));
  employ("Rosa Weißdorn", 0, 0);
  b.addWorker("Karla Hasel", 1400);  // looking for work

  b.world().laws.entries[24][1] = 3;  // Mindestlohn: "50% abs."
  for (auto [id, title, law, setting, second] : {std::tuple{7, "Mindestlohn anheben", 24, 1800, 0},
                                                 std::tuple{8, "Pauschales Arbeitslosengeld", 21, -1, 600}}) {
    auto& initiative = b.world().lawInitiatives.emplace_back();
    initiative.title = title;
    initiative.id() = id;
    initiative.values[kInitiativeLawIndex] = law;
    initiative.values[kInitiativeSettingIndex] = setting;
    initiative.values[kInitiativeExtraIndex] = second;
  }
  return b.take();
}

}  // namespace ovrel::turn::testing
