// Seeds of the views target: small worlds with pending commands of every code the views read.
#include <string>

#include "devkit/state_writer.hpp"
#include "seedgen.hpp"

namespace {

using namespace ovrel;
using state::OwnerRef;

// Similar to the turn-check world, but Fritz's job is an explicit employment record for company 5,
// kind 1. The saw has condition 60, the current account stands at -1, and the world gets an empty
// goods market entry and market offer 4 for item 7.
state::GameState smallWorld() {
  devkit::WorldBuilder b(3, "Anna");
  b.addPlayer("Anna", 2, 15000);
  b.addCompany("Holzwerke AG", 5, OwnerRef{2, 0}, 90000).warehouses() = 2;
  b.addBank("Bank Süd", 1, OwnerRef{2, 0}, 500000);
  b.addStock("Holzwerke AG", 11, 120, OwnerRef{5, 1}).totalShares() = 1000;
  b.holdShares(OwnerRef{2, 0}, "Holzwerke AG", OwnerRef{5, 1}, 40);
  b.setForest(2, OwnerRef{5, 1}, 1000, {100, 50, 20});
  b.addWorker("Fritz", 900);
  auto& e = b.world().employments.emplace_back();
  e.employerId() = 5;
  e.employerKind() = 1;
  e.workerNumber() = b.lastWorkerNumber();
  // The saw's first slot holds the same worker number as the employment record above.
  auto& saw = b.addMachine(7, OwnerRef{5, 1}, 0);
  saw.workers(0) = b.lastWorkerNumber();
  saw.inputGoods() = 1;
  saw.condition() = 60;
  b.addLoan("Kredit", 3, OwnerRef{5, 1}, 1, 20000);
  b.addCurrentAccount(OwnerRef{5, 1}, 1, -1);
  b.world().valueC = 0x7FE;
  b.world().goodsMarket.emplace_back();
  auto& offer = b.world().marketOffers.emplace_back();
  offer.id() = 4;
  offer.itemKind() = 3;
  offer.itemId() = 7;
  return b.take();
}

void viewSeeds(const std::filesystem::path& dir) {
  // Unlike the turn-check lines, these carry no actor id and kind prefix. Codes and ids refer to
  // the world above, such as machine 7, stock 11 and company 5.
  const std::string pending =
      "Pr;A;1;7\nPr;ME;7;8;16\nPr;MD;7;2;5;10\nPr;Pr;2;7\nPr;Mr;7;420\nHa;MK;5;1;4;9000; 0; 0\n"
      "Fo;I;5;0;1;900\nAr;AE;1;5;1000\nPo;G;2;5;700;0";
  const std::string small = devkit::writeState(smallWorld());
  const std::string rich = devkit::writeState(devkit::richWorld(7, "Anna"));
  seedgen::writeSeed(dir, "small", seedgen::worldAndTurnSeed(0, pending, small));
  // An empty turn text with mode byte 0x40.
  seedgen::writeSeed(dir, "small-no-turn", seedgen::worldAndTurnSeed(0x40, "", small));
  // The same pending lines against the rich world, with mode byte 0x09.
  seedgen::writeSeed(dir, "rich", seedgen::worldAndTurnSeed(0x09, pending, rich));
  // A single line whose last field is -1, with mode byte 0x01.
  seedgen::writeSeed(dir, "rich-second-company", seedgen::worldAndTurnSeed(0x01, "Pr;A;1;-1", rich));
}

}  // namespace

SEEDGEN_TARGET("views", viewSeeds);
