#pragma once
// The lists of the "Arbeiter" tab: the workers of a company with the turn's pending assignments,
// the details of one worker, the job market with the turn's pending hiring offers, and the job
// offers a company has made.
#include <cstdint>

#include "views/view.hpp"

namespace ovrel::views {

// The workers employed by company `companyId` (its employments, in list order): "Name", "Lohn",
// "Maschinen", "Status"; item value the worker number. The machine column shows the turn's pending
// "Pr;A" line for the worker when there is one ("nächste Runde freigestellt" for a release,
// "neu: " + the machine's label for an assignment), otherwise the machine worked on or "---". The
// status column shows the contract: "unbefristet" or "noch " + rounds + " Runden".
View workerList(const ViewContext& ctx, int32_t companyId);

// The details of one worker in two columns (the list "ArbeiterInfo"): "Ausbildung" (the skills
// trained, one row each, "keine" without any), "Weiterbildung", "Dauer", "Tätigkeit", "Lohn",
// "Vertrag", "Kündigungsfrist", "Kündigung". Empty for a worker number that names no worker.
View workerInfo(const ViewContext& ctx, int32_t workerNumber);

// The workers without employment, in worker-number order: "Name", "Lohn", "Ausbildungen" (skill
// names joined by ", "), "Angebot" (the turn's pending "Ar;AE" offer: company name + ": " + wage +
// "/unbefristet" or "/" + the worker's contract rounds; empty without an offer); item value the
// worker number.
View jobMarket(const ViewContext& ctx);

// The job offers company `companyId` has made: "Tätigkeit" (the name of the worker offered the
// job), "Lohn", "Dauer" ("unbefristet" or rounds + " Runden"); item value the offer's position in
// the list.
View jobOffers(const ViewContext& ctx, int32_t companyId);

// "unbefristet" for 0 rounds, otherwise "noch " + rounds + " Runden".
std::string contractText(int32_t rounds);

}  // namespace ovrel::views
