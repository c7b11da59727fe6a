// Seeds of the turn check target: a small world and a rich one with turns that reach every code
// the check reads, with records that exist, records that do not, and lines that contradict.
#include <string>

#include "devkit/state_writer.hpp"
#include "seedgen.hpp"

namespace {

using namespace ovrel;
using state::OwnerRef;
// Turn lines here are actor id ";" actor kind ";" line.

state::GameState smallWorld() {
  // The same kind of world as the state seeds, with more records for the turn lines to find. These
  // include warehouses, fund 4 with units, a public forest 3, two workers employed by company 5,
  // savings account 6 and a current account. Also logging right 8 on forest 3, market offer 4 for
  // item 7 and law initiative 9.
  devkit::WorldBuilder b(3, "Anna");
  b.addPlayer("Anna", 2, 15000);
  auto& firm = b.addCompany("Holzwerke AG", 5, OwnerRef{2, 0}, 9000);
  firm.warehouses() = 2;
  firm.arrayA[2] = 300;
  b.addBank("Bank Süd", 1, OwnerRef{2, 0}, 500000);
  b.addStock("Holzwerke AG", 11, 120, OwnerRef{5, 1}).totalShares() = 1000;
  b.holdShares(OwnerRef{2, 0}, "Holzwerke AG", OwnerRef{5, 1}, 40);
  b.addFund("Waldfonds", 4, 100);
  b.holdFundUnits(OwnerRef{2, 0}, "Waldfonds", 4, 10);
  b.setForest(2, OwnerRef{5, 1}, 1000, {100, 50, 20});
  // The second forest belongs to the public hand; logging right 8 below points at it.
  b.setForest(3, state::kPublicHand, 1000, {100});
  // Fritz is employed by company 5 and also fills the saw's first worker slot.
  auto& w = b.addWorker("Fritz", 900);
  w.employerRef() = 5;
  auto& saw = b.addMachine(7, OwnerRef{5, 1}, 0);
  saw.workers(0) = b.lastWorkerNumber();
  saw.inputGoods() = 1;
  b.addWorker("Grete", 900).employerRef() = 5;
  b.addLoan("Kredit", 3, OwnerRef{5, 1}, 1, 20000);
  b.addSavingsAccount(6, OwnerRef{2, 0}, 1, 5000);
  // Balance -100 against a limit of 2000.
  b.addCurrentAccount(OwnerRef{5, 1}, 1, -100).limit() = 2000;
  // Records with no builder helper are appended straight to the world's lists and filled through
  // their accessors.
  auto& right = b.world().loggingRights.emplace_back();
  right.id() = 8;
  right.holderId() = 5;
  right.holderKind() = 1;
  right.forestNumber() = 3;
  auto& offer = b.world().marketOffers.emplace_back();
  offer.id() = 4;
  offer.itemKind() = 3;
  offer.itemId() = 7;
  auto& initiative = b.world().lawInitiatives.emplace_back();
  initiative.title = "Mindestlohn";
  initiative.id() = 9;
  return b.take();
}

void turnCheckSeeds(const std::filesystem::path& dir) {
  // Each line starts with company 5 (kind 1) or player 2 (kind 0) as actor. The fields name
  // records built above, such as machine 7, stock 11, fund 4, savings account 6 and logging right
  // 8. Some fields are written with a leading space or an apostrophe thousands separator
  // ("1'000").
  const std::string fine =
      "5;1;Pr;A;2;7\n5;1;Pr;ME;7;1;4\n5;1;Pr;MD;7;3;5;10\n5;1;Pr;Pr;2;7\n5;1;Pr;Mr;7;420\n"
      "5;1;Ha;MK;5;1;4;900; 0; 0\n5;1;Ha;WV;5;1;8;100;30;0;0;-1\n5;1;Ha;WK;5;1;16;10;30;0;0;-1\n"
      "5;1;Fo;I;5;0;1;900\n5;1;Au;LB;2;5;1\n5;1;Au;CL;5;1;3000\n5;1;Wa;F;5;1;2;1\n5;1;Fi;KT;3;500\n"
      "5;1;Fi;KKL;5;1;1;3000\n5;1;Ar;U;1;3\n2;0;Ha;AV;2;0;11;10;150;0;0\n2;0;Ha;FK;2;0;4;1;100;0;0\n"
      "2;0;Fi;GE;2;0;6;100\n2;0;Fi;GS;2;0;1;1'000\n2;0;Po;S;2;9;0;0\n2;0;Po;G;2;5;700;0\n"
      "2;0;Au;CEO;2;5;1;2;0\n2;0;Au;FG;Neue AG;2;0;100000;1000\n2;0;Fi;IK2;2;0;Neue AG;1;200\n"
      "2;0;Fi;IK;2;0;11;5;0;0;0";
  // Mixes valid lines with contradicting pairs (MK 900 then 950, CL 3000 then 4000, S with 0 then
  // 1) and duplicates hidden by a leading space. It also holds ids absent from the world (99, 77,
  // actor 9 of kind 2) and negative values.
  const std::string wrong =
      "5;1;Pr;A;2;7\n5;1;Ar;K;2;2\n5;1;Pr;A;2;99\n5;1;Pr;ME;7;1;4\n5;1;Pr;ME; 7;1;8\n5;1;Ha;MV;5;1;7;10; 0; 0\n"
      "5;1;Ha;WV;5;1;8;400;20;0;0;-1\n5;1;Ha;MK;5;1;4;900; 0; 0\n5;1;Ha;MK;5;1;4;950; 0; 0\n5;1;Ha;MZ;5;1;4\n"
      "5;1;Au;CL;5;1;3000\n5;1;Au;CL;5;1;4000\n5;1;Au;LA;2;5;9\n5;1;Ha;HV;5;1;77;5;0;0\n5;1;Ha;WlV;5;1;3;5;0;0\n"
      "9;2;Fi;DA;9;2;0\n2;0;Po;S;2;9;0;0\n2;0;Po;S; 2;9;1;0\n2;0;Po;G;2;30;99;0\n2;0;Po;G;2;21;0;-5\n"
      "2;0;Po;G;2;34;1;999\n2;0;Po;G;2;35;40;7\n2;0;Au;CEO;2;5;1;2;0\n2;0;Au;CEO;2;5;1;-1;-1\n"
      "2;0;Au;BG;Bank Süd;2;0;1;1\n2;0;Fi;IK2;2;0;Keine;2;5\n2;0;Ha;AK;2;0;11;100000;100000;0;0\n"
      "2;0;Ha;AV;2;0;11;50;1;0;0\n3;7;Ha;WK;3;7;2048;1;1;0;0;-1\n2;0;Fi;KKK;1;2;0\n2;0;Fi;GE;2;0;6;9000";
  // Written with default options.
  const std::string small = devkit::writeState(smallWorld());
  const std::string rich = devkit::writeState(devkit::richWorld(7, "Anna"));
  seedgen::writeSeed(dir, "small-fine", seedgen::worldAndTurnSeed(0, fine, small));
  seedgen::writeSeed(dir, "small-wrong", seedgen::worldAndTurnSeed(0, wrong, small));
  // The same wrong turn with mode byte 1 instead of 0.
  seedgen::writeSeed(dir, "small-wrong-no-player", seedgen::worldAndTurnSeed(1, wrong, small));
  // Neither string ends in a newline, so one is inserted between the fine and wrong lines.
  seedgen::writeSeed(dir, "rich", seedgen::worldAndTurnSeed(0, fine + "\n" + wrong, rich));
}

}  // namespace

SEEDGEN_TARGET("turn_check", turnCheckSeeds);
