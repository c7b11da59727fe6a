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
      {"workers", "--company ID [--turn TURNFILE]",
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         return workerList(ctx, required(r.company, "--company", error));
       }},
      {"worker-info", "--worker NUMBER",
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         return workerInfo(ctx, required(r.worker, "--worker", error));
       }},
      {"job-market", "[--turn TURNFILE]",
       [](const ViewContext& ctx, const Request&, std::string&) { return jobMarket(ctx); }},
      {"job-offers", "--company ID",
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         return jobOffers(ctx, required(r.company, "--company", error));
       }},
      {"laws", "", [](const ViewContext& ctx, const Request&, std::string&) { return lawList(ctx); }},
      {"initiatives", "", [](const ViewContext& ctx, const Request&, std::string&) { return initiativeList(ctx); }},
      {"series", "--code N [--statistics FILE] [--company ID] [--bank ID]", seriesView},
  };
  return catalogue;
}

const CatalogueEntry* findView(std::string_view name) {
  for (const auto& entry : viewCatalogue()) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

}  // namespace ovrel::views
