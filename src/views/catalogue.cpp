#include "views/catalogue.hpp"

#include "views/chart_series.hpp"
#include "views/politics_views.hpp"
#include "views/worker_views.hpp"

namespace ovrel::views {

namespace {

using Request = ViewRequest;

int32_t required(const std::optional<int32_t>& value, std::string_view option, std::string& error) {
  if (!value) error = "Die Ansicht braucht die Angabe " + std::string(option) + ".";
  return value.value_or(0);
}

View seriesView(const ViewContext& ctx, const Request& r, std::string& error) {
  const int32_t code = required(r.code, "--code", error);
  View view;
  view.columns = {"Legende", "Runde", "Wert"};
  if (!error.empty()) return view;
  static const Statistics kNone;
  for (const auto& series : chartSeries(ctx, r.statistics ? *r.statistics : kNone, code)) {
    view.texts.push_back(series.legend);
    for (const auto& p : series.points) {
      Row row;
      row.cells = {series.legend, std::to_string(p.round), std::to_string(p.value)};
      row.id = p.round;
      view.rows.push_back(std::move(row));
    }
  }
  return view;
}

}  // namespace

const std::vector<CatalogueEntry>& viewCatalogue() {
  static const std::vector<CatalogueEntry> catalogue = {
      {"workers", "--company ID [--turn TURNFILE]", {},
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         return workerList(ctx, required(r.company, "--company", error));
       }},
      {"worker-info", "--worker NUMBER", {},
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         return workerInfo(ctx, required(r.worker, "--worker", error));
       }},
      {"job-market", "[--turn TURNFILE]", {},
       [](const ViewContext& ctx, const Request&, std::string&) { return jobMarket(ctx); }},
      {"job-offers", "--company ID", {},
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         return jobOffers(ctx, required(r.company, "--company", error));
       }},
      {"laws", "", {}, [](const ViewContext& ctx, const Request&, std::string&) { return lawList(ctx); }},
      {"initiatives", "", {}, [](const ViewContext& ctx, const Request&, std::string&) { return initiativeList(ctx); }},
      {"series", "--code N [--statistics FILE] [--company ID] [--bank ID]", {}, seriesView},
  };
  return catalogue;
}

std::vector<View> buildEveryView(const ViewContext& ctx, const Statistics* statistics) {
  const auto& s = ctx.state();
  ViewRequest request;
  request.statistics = statistics;
  int32_t company = ctx.selectedCompany;
  if (company == 0) {
    for (const auto& c : s.companies) {
      if (ctx.actsFor(1, c.id())) {
        company = c.id();
        break;
      }
    }
  }
  if (company == 0 && !s.companies.empty()) company = s.companies.front().id();
  request.company = company;
  request.bank = ctx.selectedBank != 0 ? ctx.selectedBank : (s.banks.empty() ? 0 : s.banks.front().id());
  request.owner = state::OwnerRef{company, 1};
  request.participant = state::OwnerRef{ctx.playerId(), 0};
  request.machine = 0;
  for (const auto& m : s.machines) {
    if (m.ownerId() == company && m.ownerKind() == 1) {
      request.machine = m.id();
      break;
    }
  }
  request.worker = 0;
  for (const auto& e : s.employments) {
    if (e.employerId() == company && e.employerKind() == 1) {
      request.worker = e.workerNumber();
      break;
    }
  }
  request.panel = 0;
  request.kind = -1;
  request.line = 6;
  request.forest = 0;

  std::vector<View> views;
  std::string error;
  for (const auto& entry : viewCatalogue()) {
    if (entry.name == "series") {
      for (const auto* tree : {&macroSeriesTree(), &microSeriesTree()}) {
        for (const auto& node : *tree) {
          request.code = node.code;
          views.push_back(entry.build(ctx, request, error));
        }
      }
      continue;
    }
    if (entry.filters.empty()) {
      request.filter.reset();
      views.push_back(entry.build(ctx, request, error));
      continue;
    }
    for (auto filter : entry.filters) {
      request.filter = std::string(filter);
      views.push_back(entry.build(ctx, request, error));
    }
  }
  return views;
}

const CatalogueEntry* findView(std::string_view name) {
  for (const auto& entry : viewCatalogue()) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

}  // namespace ovrel::views
