/*
 * Builds the forest and logging-right lists of the views and the figures shown in them. A forest's
 * number is its index in the state's forest table. forestAt turns an out-of-range number into
 * null, which each public query maps to 0, nothing or an empty text. forestRows serves both the
 * forest list and the logging dialog's list: a filter picks the forest indices, rightsPerForest
 * sums the viewer's trunks once per view, and the row callback formats the owner, the state and
 * the rights for each index. Filter-box captions map back to enum values through fromCaption.
 */
#include "views/forest_views.hpp"

#include <algorithm>

#include <unordered_set>

#include "platform/memory.hpp"
#include "state/formatting.hpp"
#include "state/names.hpp"

namespace ovrel::views {

namespace {

using state::MoneyText;

const state::Forest* forestAt(const state::GameState& s, int32_t number) {
  if (number < 0 || static_cast<size_t>(number) >= s.forests.size()) return nullptr;
  return &s.forests[static_cast<size_t>(number)];
}

int64_t treeTotal(const state::Forest& f) {
  int64_t total = 0;
  for (size_t i = 0; i < state::kAgeClassCount; ++i) total += f.trees(i);
  return total;
}

std::optional<int64_t> averageAge(const state::Forest& f) {
  const int64_t total = treeTotal(f);
  // No trees, or a negative total, leaves the age undefined instead of dividing by zero.
  if (total <= 0) return std::nullopt;
  // Each class is weighted by its upper age and the result is truncated: 10 trees in a class with
  // upper age 20 and 30 in one with upper age 60 give (200 + 1800) / 40 = 50.
  int64_t weighted = 0;
  for (size_t i = 0; i < state::kAgeClassCount; ++i)
    weighted += int64_t{state::AgeClassUpperAges[i]} * f.trees(i);
  return weighted / total;
}

void appendStateText(std::string& text, const state::Forest& f) {
  const auto age = averageAge(f);
  if (!age) {
    text += kNoTreesText;
    return;
  }
  text += ageClassTextOf(*age);
  text += " / ";
  text += densityTextOf(treeTotal(f), f.area());
}

std::string stateText(const state::Forest& f) {
  std::string text;
  appendStateText(text, f);
  return text;
}

bool isPublic(const state::Forest& f) {
  return f.ownerId() == state::kPublicHand.id && f.ownerKind() == state::kPublicHand.kind;
}

// Viewer id 0 owns nothing, even a forest whose owner entry is id 0.
bool isOwnedBy(const state::Forest& f, state::OwnerRef viewer) {
  return viewer.id != 0 && f.ownerId() == viewer.id && f.ownerKind() == viewer.kind;
}

void appendOwnerText(std::string& text, const ViewContext& ctx, const state::Forest& f) {
  // Owner id 0 names nobody: an unused entry of the forest table (number 0 in most games).
  if (f.ownerId() == 0) return;
  if (isPublic(f)) {
    text += "Öffentlich";
  } else {
    ctx.index.appendParticipantName(text, f.ownerId(), f.ownerKind());
  }
}

// A holder id of 0 matches every right, so passing it counts the trunks of all holders.
bool holds(const state::LoggingRight& r, state::OwnerRef holder) {
  return holder.id == 0 || (r.holderId() == holder.id && r.holderKind() == holder.kind);
}

// The rows shared by the forest list and the logging dialog's list.
View forestRows(const ViewContext& ctx, state::OwnerRef viewer, bool moneyNumbers,
                bool (*passes)(const state::Forest&, state::OwnerRef)) {
  const auto& s = ctx.state();
  View view;
  view.columns = {"Einheit", "Besitzer", "Zustand", "Rechte"};
  std::vector<uint32_t> at;
  platform::reserveLarge(at, s.forests.size());
  for (size_t n = 0; n < s.forests.size(); ++n) {
    if (passes(s.forests[n], viewer)) at.push_back(static_cast<uint32_t>(n));
  }
  std::vector<int64_t> ids(at.begin(), at.end());  // a forest's id is its number
  // The rights are summed once for the whole list and shared through the pointer by every copy of
  // the row callback. Index n of this vector is forest n, because rightsPerForest sizes it to the
  // forest table.
  auto rights = std::make_shared<const std::vector<int64_t>>(rightsPerForest(s, viewer));
  fillRows(ctx, view.rows, std::move(at), std::move(ids),
           [ctx, moneyNumbers, rights = std::move(rights)](uint32_t n, Row& row) {
             const state::Forest& f = ctx.state().forests[n];
             std::string owner, condition;
             appendOwnerText(owner, ctx, f);
             appendStateText(condition, f);
             const int64_t number = n;
             // The logging dialog (moneyNumbers) writes the forest number and the trunks with
             // MoneyText; the forest list writes them as plain integers.
             row.cells = {moneyNumbers ? MoneyText(number) : std::to_string(number), owner, condition,
                          moneyNumbers ? MoneyText((*rights)[n]) : std::to_string((*rights)[n])};
           });
  return view;
}

bool anyOfferOfKind(const ViewContext& ctx, state::ItemKind kind) {
  for (const auto& o : ctx.state().marketOffers) {
    if (o.itemKind() == static_cast<int32_t>(kind)) return true;
  }
  return false;
}

template <typename Enum, size_t N>
std::optional<Enum> fromCaption(const std::array<std::string_view, N>& captions, std::string_view caption,
                                int offset = 0) {
  for (size_t i = 0; i < N; ++i) {
    // offset shifts a caption's position to its enumerator: with offset 1, the first caption gives
    // value 1.
    if (captions[i] == caption) return static_cast<Enum>(static_cast<int>(i) + offset);
  }
  return std::nullopt;
}

}  // namespace

int64_t forestTreeTotal(const state::GameState& s, int32_t forestNumber) {
  const auto* f = forestAt(s, forestNumber);
  // An unknown forest number gives 0, the same as a forest without trees.
  return f != nullptr ? treeTotal(*f) : 0;
}

std::optional<int64_t> forestAverageAge(const state::GameState& s, int32_t forestNumber) {
  const auto* f = forestAt(s, forestNumber);
  return f != nullptr ? averageAge(*f) : std::nullopt;
}

std::optional<double> forestDensity(const state::GameState& s, int32_t forestNumber) {
  const auto* f = forestAt(s, forestNumber);
  // Trees per area unit. An unknown forest, or one with no area, gives nothing.
  if (f == nullptr || f->area() <= 0) return std::nullopt;
  return static_cast<double>(treeTotal(*f)) / f->area();
}

std::string_view ageClassTextOf(int64_t averageAge) {
  // The first class whose upper age is at least averageAge names the age. The last class takes
  // every age beyond the second-to-last bound, whatever its own bound is.
  for (size_t i = 0; i + 1 < state::kAgeClassCount; ++i) {
    if (averageAge <= state::AgeClassUpperAges[i]) return state::AgeClassNames[i];
  }
  return state::AgeClassNames[state::kAgeClassCount - 1];
}

std::string_view densityTextOf(int64_t trees, int64_t area) {
  if (area <= 0) return kNoAreaText;
  // trees / area < k / 10  <=>  trees * 10 < area * k, for area > 0.
  const int64_t scaled = times(trees, 10);
  // The bounds are tenths of a tree per area unit: 50 trees on area 100 give 500, which is not
  // below 400 but is below 700, so "normal".
  if (scaled < area) return "sehr licht";
  if (scaled < times(area, 4)) return "licht";
  if (scaled < times(area, 7)) return "normal";
  if (scaled < times(area, 9)) return "dicht";
  return "sehr dicht";
}

std::string forestStateText(const state::GameState& s, int32_t forestNumber) {
  const auto* f = forestAt(s, forestNumber);
  return f != nullptr ? stateText(*f) : std::string();
}

int64_t rightsInForest(const state::GameState& s, int32_t forestNumber, state::OwnerRef holder) {
  int64_t trunks = 0;
  for (const auto& r : s.loggingRights) {
    // Rights are matched by forest number and holder, and several rights on one forest add up.
    if (r.forestNumber() == forestNumber && holds(r, holder)) trunks += r.trunks();
  }
  return trunks;
}

std::vector<int64_t> rightsPerForest(const state::GameState& s, state::OwnerRef holder) {
  std::vector<int64_t> trunks(s.forests.size(), 0);
  for (const auto& r : s.loggingRights) {
    const int32_t n = r.forestNumber();
    // A right naming a forest outside the table is skipped, not added to the vector.
    if (n < 0 || static_cast<size_t>(n) >= trunks.size() || !holds(r, holder)) continue;
    trunks[static_cast<size_t>(n)] += r.trunks();
  }
  return trunks;
}

std::optional<ForestFilter> forestFilterFromCaption(std::string_view caption) {
  return fromCaption<ForestFilter>(kForestFilterCaptions, caption);
}

View forestList(const ViewContext& ctx, state::OwnerRef viewer, ForestFilter filter) {
  switch (filter) {
    case ForestFilter::All:
      return forestRows(ctx, viewer, false, [](const state::Forest&, state::OwnerRef) { return true; });
    case ForestFilter::Own:
      return forestRows(ctx, viewer, false, isOwnedBy);
    case ForestFilter::Public:
      return forestRows(ctx, viewer, false,
                        [](const state::Forest& f, state::OwnerRef) { return isPublic(f); });
    case ForestFilter::Private:
      return forestRows(ctx, viewer, false,
                        [](const state::Forest& f, state::OwnerRef) { return !isPublic(f); });
  }
  // Reached only for a value outside the four enumerators, giving an empty view.
  return {};
}

View forestOfferList(const ViewContext& ctx) {
  const auto& s = ctx.state();
  View view;
  view.columns = {"Einheit", "Besitzer", "Preis", "Zustand"};
  for (const auto& o : s.marketOffers) {
    if (o.itemKind() != static_cast<int32_t>(state::ItemKind::Forest)) continue;
    Row row;
    // Rows keep the offer order, and each row's id is the forest number. A number with no forest
    // gets an empty state text.
    row.id = o.itemId();
    row.cells = {std::to_string(o.itemId()), ctx.index.participantName(o.sellerId(), o.sellerKind()),
                 MoneyText(o.price()), forestStateText(s, o.itemId())};
    view.rows.push_back(std::move(row));
  }
  return view;
}

std::optional<RightsFilter> rightsFilterFromCaption(std::string_view caption) {
  return fromCaption<RightsFilter>(kRightsFilterCaptions, caption, 1);
}

View loggingRightsList(const ViewContext& ctx, RightsFilter filter) {
  const auto& s = ctx.state();
  std::unordered_set<int32_t> offered;
  // Only the Offered filter needs the item ids of the logging-right offers; the other filters
  // leave the set empty.
  if (filter == RightsFilter::Offered) {
    for (const auto& o : s.marketOffers) {
      if (o.itemKind() == static_cast<int32_t>(state::ItemKind::LoggingRights)) offered.insert(o.itemId());
    }
  }
  View view;
  view.columns = {"Waldeinheit", "Bäume", "Dauer", "Kosten", "Besitzer"};
  std::vector<uint32_t> at;
  std::vector<int64_t> ids;
  for (size_t i = 0; i < s.loggingRights.size(); ++i) {
    const state::LoggingRight& r = s.loggingRights[i];
    // Own keeps the rights of every holder that ctx.actsFor accepts.
    if (filter == RightsFilter::Own && !ctx.actsFor(r.holderKind(), r.holderId())) continue;
    // Offers are matched by the right's own id, and the ids handed to fillRows are the rights'
    // ids, not their positions in the table.
    if (filter == RightsFilter::Offered && !offered.contains(r.id())) continue;
    at.push_back(static_cast<uint32_t>(i));
    ids.push_back(r.id());
  }
  fillRows(ctx, view.rows, std::move(at), std::move(ids), [ctx](uint32_t i, Row& row) {
    const state::LoggingRight& r = ctx.state().loggingRights[i];
    std::string holder;
    ctx.index.appendParticipantName(holder, r.holderId(), r.holderKind());
    row.cells = {std::to_string(r.forestNumber()), MoneyText(r.trunks()), std::to_string(r.duration()),
                 MoneyText(r.value()), holder};
  });
  return view;
}

// Bidding is enabled as soon as any market offer of that item kind exists, whoever offers it.
bool forestBidEnabled(const ViewContext& ctx) { return anyOfferOfKind(ctx, state::ItemKind::Forest); }
bool rightsBidEnabled(const ViewContext& ctx) { return anyOfferOfKind(ctx, state::ItemKind::LoggingRights); }

std::optional<LoggingForestFilter> loggingForestFilterFromCaption(std::string_view caption) {
  return fromCaption<LoggingForestFilter>(kLoggingForestFilterCaptions, caption);
}

LoggingForestView loggingForestList(const ViewContext& ctx, state::OwnerRef viewer,
                                    LoggingForestFilter filter, int32_t selectedForest) {
  LoggingForestView result;
  // The logging dialog has no filter for private forests, and its numbers are written with
  // MoneyText.
  switch (filter) {
    case LoggingForestFilter::All:
      result.view = forestRows(ctx, viewer, true, [](const state::Forest&, state::OwnerRef) { return true; });
      break;
    case LoggingForestFilter::Public:
      result.view =
          forestRows(ctx, viewer, true, [](const state::Forest& f, state::OwnerRef) { return isPublic(f); });
      break;
    case LoggingForestFilter::Own:
      result.view = forestRows(ctx, viewer, true, isOwnedBy);
      break;
  }
  // reselectRow becomes the position of the row for selectedForest. A negative number, or a forest
  // the filter drops, leaves it at its default.
  if (selectedForest >= 0) {
    for (size_t i = 0; i < result.view.rows.size(); ++i) {
      if (result.view.rows[i].id == selectedForest) {
        result.reselectRow = i;
        break;
      }
    }
  }
  return result;
}

}  // namespace ovrel::views
