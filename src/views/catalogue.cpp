/*
 * Registers every list the tool can print under a name, with a usage text, the filter captions it
 * accepts and a builder taking the context, a parsed ViewRequest and an error string. Builders
 * resolve their options through small helpers (companyOf, required, captionFilter, chosenFilter,
 * viewerOf) and then call the view functions. Problems go into the error string, while a View is
 * still returned. findView looks up an entry by name. buildEveryView fills one request with
 * defaults taken from the state, expands it into one task per entry, filter caption or series
 * code, and builds all tasks in parallel.
 */
#include "views/catalogue.hpp"

#include "platform/parallel.hpp"
#include "views/balance_views.hpp"
#include "views/chart_series.hpp"
#include "views/forest_views.hpp"
#include "views/info_views.hpp"
#include "views/market_views.hpp"
#include "views/politics_views.hpp"
#include "views/private_views.hpp"
#include "views/worker_views.hpp"

namespace ovrel::views {

namespace {

using Request = ViewRequest;

// A missing option writes a message naming it and returns 0, so the builder still gets a value;
// callers learn of the failure only through error.
int32_t required(const std::optional<int32_t>& value, std::string_view option, std::string& error) {
  if (!value) error = "Die Ansicht braucht die Angabe " + std::string(option) + ".";
  return value.value_or(0);
}

// The company the request names: --company, else the selected one.
int32_t companyOf(const ViewContext& ctx, const Request& r, std::string& error) {
  // --company wins over the selection, and a selected company id of 0 counts as no selection.
  if (r.company) return *r.company;
  if (ctx.selectedCompany != 0) return ctx.selectedCompany;
  error = "Die Ansicht braucht die Angabe --company.";
  return 0;
}

template <typename Enum, size_t N>
std::optional<Enum> captionFilter(const Request& r, const std::array<std::pair<std::string_view, Enum>, N>& captions,
                                  std::string& error) {
  // Without --filter, the first caption's value is the list's default.
  if (!r.filter) return captions[0].second;
  for (const auto& [caption, value] : captions) {
    if (caption == *r.filter) return value;
  }
  // An unknown caption gives nothing, and the callers then return an empty View.
  error = "Unbekannter Filter '" + *r.filter + "'.";
  return std::nullopt;
}

template <typename Enum, size_t N>
std::vector<std::string_view> captionsOf(const std::array<std::pair<std::string_view, Enum>, N>& captions) {
  // Captions keep their table order, which is the order buildEveryView tries them in.
  std::vector<std::string_view> out;
  for (const auto& c : captions) out.push_back(c.first);
  return out;
}

// The filter of a list: the caption given, else the preset. Nothing (with the message in `error`)
// for a caption the list does not know.
template <typename Parse>
auto chosenFilter(const Request& r, std::string_view preset, Parse parse, std::string& error)
    -> decltype(parse(preset)) {
  // The parser gets either the given caption or the preset, and its optional tells whether it was
  // known.
  const auto value = parse(r.filter ? std::string_view(*r.filter) : preset);
  // The message quotes the given caption, or nothing when it is the preset that failed to parse.
  if (!value) error = "Unbekannter Filter '" + r.filter.value_or("") + "'.";
  return value;
}

template <size_t N>
std::vector<std::string_view> captionList(const std::array<std::string_view, N>& captions) {
  return {captions.begin(), captions.end()};
}

// Whose view is shown: the company or bank the request names when the player acts for it, else the
// player.
state::OwnerRef viewerOf(const ViewContext& ctx, const Request& r) {
  // A company is tried before a bank. A named firm the player does not act for falls back to the
  // player (kind 0); firms use kinds 1 and 2 as elsewhere.
  if (r.company && ctx.actsFor(1, *r.company)) return {*r.company, 1};
  if (r.bank && ctx.actsFor(2, *r.bank)) return {*r.bank, 2};
  return {ctx.playerId(), 0};
}

View seriesView(const ViewContext& ctx, const Request& r, std::string& error) {
  // Without --code only the columns are returned, and error holds the message.
  const int32_t code = required(r.code, "--code", error);
  View view;
  view.columns = {"Legende", "Runde", "Wert"};
  if (!error.empty()) return view;
  // One shared, default-constructed Statistics stands in when the request has none.
  static const Statistics kNone;
  for (const auto& series : chartSeries(ctx, r.statistics ? *r.statistics : kNone, code)) {
    // Each legend appears once in texts and once per point in rows; the row id is the round.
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

// Built once on first use and returned as the same object on every later call. Each entry holds
// its name, its usage, its filter captions and its builder; logging-forests also sets a final
// flag, which buildEveryView reads as dialogList.
const std::vector<CatalogueEntry>& viewCatalogue() {
  static const std::vector<CatalogueEntry> catalogue = {
      {"private-aktiva", "", {}, [](const ViewContext& ctx, const Request&, std::string&) { return privateAktiva(ctx); }},
      {"private-passiva", "", {},
       [](const ViewContext& ctx, const Request&, std::string&) { return privatePassiva(ctx); }},
      {"private-shares", "", {}, [](const ViewContext& ctx, const Request&, std::string&) { return privateShares(ctx); }},
      {"private-funds", "", {}, [](const ViewContext& ctx, const Request&, std::string&) { return privateFunds(ctx); }},
      {"private-accounts", "", {},
       [](const ViewContext& ctx, const Request&, std::string&) { return privateAccounts(ctx); }},
      {"private-savings", "", {},
       [](const ViewContext& ctx, const Request&, std::string&) { return privateSavings(ctx); }},
      {"private-loans", "", {}, [](const ViewContext& ctx, const Request&, std::string&) { return privateLoans(ctx); }},
      {"acting-companies", "", {},
       [](const ViewContext& ctx, const Request&, std::string&) { return actingCompanies(ctx); }},
      {"acting-participants", "", {},
       [](const ViewContext& ctx, const Request&, std::string&) { return actingParticipants(ctx); }},
      {"companies", "[--own]", captionsOf(kCompanyFilterCaptions),
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         // The caption is validated first; --own then overrides whatever it chose.
         auto filter = captionFilter(r, kCompanyFilterCaptions, error);
         if (!filter) return View{};
         return companyList(ctx, r.own ? CompanyFilter::OnlyOwn : *filter);
       }},
      {"warehouse", "--company ID", {},
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         // When companyOf finds no company it writes the error and passes 0, and the builder still
         // runs.
         return warehouse(ctx, companyOf(ctx, r, error));
       }},
      {"company-balance", "--company ID", {},
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         return companyBalance(ctx, companyOf(ctx, r, error));
       }},
      {"company-loans", "--company ID", {},
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         return companyLoans(ctx, companyOf(ctx, r, error));
       }},
      {"company-accounts", "--company ID", {},
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         return companyAccounts(ctx, companyOf(ctx, r, error));
       }},
      {"company-savings", "--company ID", {},
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         return companySavings(ctx, companyOf(ctx, r, error));
       }},
      {"company-shares", "--company ID", {},
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         return companyShares(ctx, companyOf(ctx, r, error));
       }},
      {"company-funds", "--company ID", {},
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         return companyFunds(ctx, companyOf(ctx, r, error));
       }},
      {"company-group", "--company ID", {},
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         return companyGroup(ctx, companyOf(ctx, r, error));
       }},
      {"profit-loss", "--owner ID KIND", {},
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         if (!r.owner) {
           error = "Die Ansicht braucht die Angabe --owner.";
           return View{};
         }
         return profitAndLoss(ctx, r.owner->id, r.owner->kind);
       }},
      {"profit-loss-detail", "--owner ID KIND --line N", {},
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         // --line is checked before --owner, so when both are missing the owner message replaces
         // the line message.
         const int32_t line = required(r.line, "--line", error);
         if (!r.owner) {
           error = "Die Ansicht braucht die Angabe --owner.";
           return View{};
         }
         return profitAndLossDetail(ctx, r.owner->id, r.owner->kind, line);
       }},
      {"company-info", "--company ID", {},
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         return companyInfo(ctx, companyOf(ctx, r, error));
       }},
      {"machine-info", "--machine ID", {},
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         return machineInfo(ctx, required(r.machine, "--machine", error));
       }},
      {"forests", "[--company ID | --bank ID]", captionList(kForestFilterCaptions),
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         const auto filter = chosenFilter(r, kForestFilterCaptions[0], forestFilterFromCaption, error);
         return filter ? forestList(ctx, viewerOf(ctx, r), *filter) : View{};
       }},
      {"forest-offers", "", {}, [](const ViewContext& ctx, const Request&, std::string&) { return forestOfferList(ctx); }},
      {"logging-rights", "", captionList(kRightsFilterCaptions),
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         // Without --filter the list is built with All directly; the empty preset is parsed only
         // when a caption is given.
         if (!r.filter) return loggingRightsList(ctx, RightsFilter::All);
         const auto filter = chosenFilter(r, "", rightsFilterFromCaption, error);
         return filter ? loggingRightsList(ctx, *filter) : View{};
       }},
      {"logging-forests", "--company ID [--forest N]", captionList(kLoggingForestFilterCaptions),
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         const auto filter =
             chosenFilter(r, kLoggingForestFilterCaptions[0], loggingForestFilterFromCaption, error);
         if (!filter) return View{};
         // Without --forest, -1 is passed. The row to reselect is appended as one extra text,
         // empty when there is none, so the texts always grow by one.
         auto result = loggingForestList(ctx, viewerOf(ctx, r), *filter, r.forest.value_or(-1));
         // The row to select again, for the tool's reader.
         result.view.texts.push_back(result.reselectRow ? std::to_string(*result.reselectRow) : "");
         return result.view;
       },
       true},
      {"item-kinds", "[--company ID | --bank ID]", {},
       [](const ViewContext& ctx, const Request& r, std::string&) {
         return itemKindFilter(ctx, viewerOf(ctx, r).kind);
       }},
      {"machine-market", "[--company ID] [--own] [--turn TURNFILE]", captionList(kMarketChoiceCaptions),
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         const auto choice = chosenFilter(r, kMarketChoiceCaptions[0], marketChoiceFromCaption, error);
         return choice ? machineMarket(ctx, *choice, r.own) : View{};
       }},
      {"production-goods", "--company ID [--turn TURNFILE]", {},
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         return productionGoods(ctx, companyOf(ctx, r, error));
       }},
      {"machines", "--company ID [--turn TURNFILE]", {},
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         return machineList(ctx, companyOf(ctx, r, error));
       }},
      {"goods-trade", "--company ID", {},
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         return goodsTradeList(ctx, companyOf(ctx, r, error));
       }},
      {"share-trade", "[--company ID | --bank ID]", {},
       [](const ViewContext& ctx, const Request& r, std::string&) { return shareTradeList(ctx, viewerOf(ctx, r)); }},
      {"research", "--company ID [--turn TURNFILE]", {},
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         return researchList(ctx, companyOf(ctx, r, error));
       }},
      {"trades", "[--participant ID KIND] [--kind K]", captionList(kItemKindCaptions),
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         // The kind comes from --kind, or kAllItemKinds by default; a caption given with --filter
         // replaces it.
         int32_t kind = r.kind.value_or(kAllItemKinds);
         if (r.filter) {
           const auto chosen = chosenFilter(r, "", itemKindFromCaption, error);
           if (!chosen) return View{};
           kind = *chosen;
         }
         // Without --participant, the trades shown are those of the request's viewer.
         return tradesList(ctx, r.participant.value_or(viewerOf(ctx, r)), kind);
       }},
      {"notices", "[--panel N] [--company ID]", captionList(kNoticeModeCaptions),
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         const auto mode = chosenFilter(r, kNoticeModeCaptions[0], noticeModeFromCaption, error);
         return mode ? noticeList(ctx, *mode, r.panel.value_or(0)) : View{};
       }},
      {"workers", "--company ID [--turn TURNFILE]", {},
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         return workerList(ctx, companyOf(ctx, r, error));
       }},
      {"worker-info", "--worker NUMBER", {},
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         return workerInfo(ctx, required(r.worker, "--worker", error));
       }},
      {"job-market", "[--turn TURNFILE]", {},
       [](const ViewContext& ctx, const Request&, std::string&) { return jobMarket(ctx); }},
      {"job-offers", "--company ID", {},
       [](const ViewContext& ctx, const Request& r, std::string& error) {
         return jobOffers(ctx, companyOf(ctx, r, error));
       }},
      {"laws", "", {}, [](const ViewContext& ctx, const Request&, std::string&) { return lawList(ctx); }},
      {"initiatives", "", {}, [](const ViewContext& ctx, const Request&, std::string&) { return initiativeList(ctx); }},
      {"series", "--code N [--statistics FILE] [--company ID] [--bank ID]", {}, seriesView},
  };
  return catalogue;
}

// Builds every catalogue list once with one set of default options, and with everyFilter also once
// per filter caption and including the dialog lists. The views come back in task order.
std::vector<View> buildEveryView(const ViewContext& ctx, const Statistics* statistics, bool everyFilter) {
  const auto& s = ctx.state();
  ViewRequest request;
  request.statistics = statistics;
  int32_t company = ctx.selectedCompany;
  // The company is the selected one, else the first one the player acts for, else the first
  // company in the state, else 0.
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
  // The bank is the selected one, else the first bank, else 0.
  request.bank = ctx.selectedBank != 0 ? ctx.selectedBank : (s.banks.empty() ? 0 : s.banks.front().id());
  // The profit and loss lists are built for the chosen company as kind 1.
  request.owner = state::OwnerRef{company, 1};
  request.participant = state::OwnerRef{ctx.playerId(), 0};
  request.machine = 0;
  // The first machine owned by that company, or 0 when it has none.
  for (const auto& m : s.machines) {
    if (m.ownerId() == company && m.ownerKind() == 1) {
      request.machine = m.id();
      break;
    }
  }
  request.worker = 0;
  // The first worker employed by that company, or 0 when it has none.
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

  // Every list with its request first, then all of them built side by side.
  std::vector<std::pair<const CatalogueEntry*, ViewRequest>> tasks;
  // Each task stores its own copy of the request, so changing code or filter afterwards leaves
  // earlier tasks as they were.
  for (const auto& entry : viewCatalogue()) {
    // Entries flagged dialogList are built only when everyFilter is set.
    if (entry.dialogList && !everyFilter) continue;
    if (entry.name == "series") {
      // Series get one task per node code of the macro and micro trees; the code is cleared
      // afterwards so later entries do not carry it.
      for (const auto* tree : {&macroSeriesTree(), &microSeriesTree()}) {
        for (const auto& node : *tree) {
          request.code = node.code;
          tasks.emplace_back(&entry, request);
        }
      }
      request.code.reset();
      continue;
    }
    // Without filter captions, or without everyFilter, an entry gets a single task with no
    // --filter, which gives the list's default.
    if (entry.filters.empty() || !everyFilter) {
      request.filter.reset();
      tasks.emplace_back(&entry, request);
      continue;
    }
    // With everyFilter, an entry gets one task per caption, in table order.
    for (auto filter : entry.filters) {
      request.filter = std::string(filter);
      tasks.emplace_back(&entry, request);
    }
    request.filter.reset();
  }
  // The vector is sized beforehand, so each parallel call writes only its own slot. The error
  // strings are discarded.
  std::vector<View> views(tasks.size());
  platform::forEachInParallel(tasks.size(), [&](size_t i) {
    std::string error;
    views[i] = tasks[i].first->build(ctx, tasks[i].second, error);
  });
  return views;
}

// Linear search in catalogue order; the first entry with that name is returned, or nullptr when
// none has it.
const CatalogueEntry* findView(std::string_view name) {
  for (const auto& entry : viewCatalogue()) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

}  // namespace ovrel::views
