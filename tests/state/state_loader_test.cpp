/*
 * Checks `readState` and its file wrappers against the devkit writer. A written world must read
 * back and write again byte for byte, in both the player and the full variant, and only the full
 * variant carries the share and fund order books. Hand-built streams start from `prefixBefore` (an
 * empty world's bytes up to a section) and continue with raw int32s and texts. They pin down
 * section layouts, terminators and count handling. `StateLayout` section offsets let tests cut
 * files between or inside sections. The `LoaderFiles` fixture covers `loadState`: round and player
 * checks, missing and broken files, which lists a load replaces, and logos.
 */
#include "state/state_loader.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <climits>
#include <memory>
#include <numeric>

#include "devkit/state_writer.hpp"
#include "platform/byte_io.hpp"
#include "platform/codec.hpp"
#include "support/scripted_ui.hpp"
#include "support/temp_dir.hpp"

namespace {

using namespace ovrel;
using namespace ovrel::state;
using devkit::StateLayout;
using devkit::StateWriteOptions;
using devkit::writeState;

constexpr auto kPlayer = StateVariant::Player;
constexpr auto kFull = StateVariant::Full;

// Only the variant is set, and every other writer option keeps its default.
StateWriteOptions writeOptions(StateVariant variant) {
  StateWriteOptions o;
  o.variant = variant;
  return o;
}

StateReadOptions readOptions(StateVariant variant) {
  StateReadOptions o;
  o.variant = variant;
  return o;
}

// When a layout is passed, the writer fills it with the byte offset where each section starts.
std::string write(const GameState& s, StateVariant variant, StateLayout* layout = nullptr) {
  return writeState(s, writeOptions(variant), layout);
}

// Where two written files first differ, for readable failures.
std::string firstDifference(const std::string& a, const std::string& b) {
  // Counts the matching leading bytes. If one string is a prefix of the other, the difference is
  // reported at the shorter length.
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at byte " +
         std::to_string(at);
}

// The bytes of an empty world up to the start of `section`, to which a test appends its own.
std::string prefixBefore(StateSection section, StateVariant variant, const std::string& playerName = "Anna") {
  // Round 1, with a player name for the player variant and a single forest entry.
  // `layout.start(section)` is the offset where that section begins, so the prefix stops just
  // before it.
  GameState empty;
  empty.round = 1;
  empty.playerName = playerName;
  empty.forests.assign(1, Forest{});
  StateLayout layout;
  const std::string bytes = write(empty, variant, &layout);
  return bytes.substr(0, layout.start(section));
}

// Each value goes out as one int32 through `ByteWriter`, in the file's byte order.
void ints(platform::ByteWriter& w, std::initializer_list<int32_t> values) {
  for (const int32_t v : values) w.writeInt32(v);
}

// first, first+1, ... (n values)
void run(platform::ByteWriter& w, int32_t first, int n) {
  // For example `run(w, 101, 3)` writes 101, 102 and 103.
  for (int k = 0; k < n; ++k) w.writeInt32(first + k);
}

template <size_t N>
std::array<int32_t, N> runOf(int32_t first) {
  std::array<int32_t, N> a{};
  std::iota(a.begin(), a.end(), first);
  return a;
}

StateReadResult read(const std::string& bytes, StateVariant variant, GameState& out) {
  return readState(bytes, readOptions(variant), out);
}

// A loaded world's owner columns hold each record's owner code, in the order of its list.
void expectOwnerColumns(const GameState& s) {
  // Maps each record, in list order, to `ownerCode(id, kind)`, taking id and kind through the
  // accessor given for that list.
  auto codes = [](const auto& list, auto owner) {
    std::vector<uint32_t> out;
    for (const auto& r : list) {
      const auto [id, kind] = owner(r);
      out.push_back(ownerCode(id, kind));
    }
    return out;
  };
  auto owned = [](const auto& r) { return std::pair{r.ownerId(), r.ownerKind()}; };
  const OwnerColumns& c = s.ownerColumns;
  EXPECT_EQ(c.machines.codes, codes(s.machines, owned));
  EXPECT_EQ(c.computers.codes, codes(s.computers, owned));
  EXPECT_EQ(c.forests.codes, codes(s.forests, owned));
  EXPECT_EQ(c.savingsAccounts.codes, codes(s.savingsAccounts, owned));
  EXPECT_EQ(c.loggingRights.codes, codes(s.loggingRights, [](const LoggingRight& r) { return std::pair{r.holderId(), r.holderKind()}; }));
  EXPECT_EQ(c.loans.codes, codes(s.loans, [](const Loan& l) { return std::pair{l.borrowerId(), l.borrowerKind()}; }));
  EXPECT_EQ(c.employments.codes, codes(s.employments, [](const Employment& e) { return std::pair{e.employerId(), e.employerKind()}; }));
  // A trade has two parties, so its column holds two codes per trade: party A, then party B.
  std::vector<uint32_t> trades;
  for (const auto& t : s.trades) {
    trades.push_back(ownerCode(t.partyAId(), t.partyAKind()));
    trades.push_back(ownerCode(t.partyBId(), t.partyBKind()));
  }
  EXPECT_EQ(c.trades.codes, trades);
}

// Write, read and write again: equal bytes show every field survived, without listing the fields.
TEST(StateLoader, RichWorldRoundTripsInBothVariants) {
  for (const auto variant : {kPlayer, kFull}) {
    SCOPED_TRACE(variant == kPlayer ? "player variant" : "full variant");
    const GameState world = devkit::richWorld(7, "Anna");
    const std::string bytes = write(world, variant);
    GameState loaded;
    ASSERT_EQ(read(bytes, variant, loaded), StateReadResult::Loaded);
    const std::string again = write(loaded, variant);
    EXPECT_EQ(again, bytes) << firstDifference(again, bytes);
    expectOwnerColumns(loaded);
    EXPECT_EQ(loaded.ownerColumns.trades.codes.size(), 2 * world.trades.size());
    EXPECT_FALSE(loaded.ownerColumns.loans.codes.empty());

    EXPECT_EQ(loaded.round, 7);
    // Only the player variant stores the player name, so the full variant reads it as empty.
    EXPECT_EQ(loaded.playerName, variant == kPlayer ? "Anna" : "");
    ASSERT_EQ(loaded.players.size(), 3u);
    EXPECT_EQ(loaded.players[1].name, "Jürgen Müller");
    EXPECT_EQ(loaded.players[1].values, world.players[1].values);
    EXPECT_EQ(loaded.players[1].shareHoldings[1].key, "Bank Süd");
    EXPECT_EQ(loaded.players[1].fundHoldings[0].values, world.players[1].fundHoldings[0].values);
    EXPECT_EQ(loaded.companies[1].name, "Sägewerk Groß & Söhne");
    EXPECT_EQ(loaded.companies[1].arrayC, world.companies[1].arrayC);
    EXPECT_EQ(loaded.forests.size(), 4u);
    ASSERT_EQ(loaded.workers.size(), 4u);
    EXPECT_EQ(loaded.workers[2].name, "Käthe Weiß");
    EXPECT_EQ(loaded.workers[3].values, world.workers[3].values);
    EXPECT_EQ(loaded.economy[1].table10c[2].key, "Alkohol");
    EXPECT_EQ(loaded.laws.entries[36], world.laws.entries[36]);
    EXPECT_EQ(loaded.debtCollections[1].items, world.debtCollections[1].items);
    EXPECT_EQ(loaded.national, world.national);
    // The order books travel only in the full variant.
    EXPECT_EQ(loaded.shareOrders.size(), variant == kFull ? 2u : 0u);
    EXPECT_EQ(loaded.fundOrders.size(), variant == kFull ? 1u : 0u);
  }
}

// After 14 values come 87 block values, 101 to 187. The company keeps 10, 9, 36, 9, 9 and 9 of
// them, skipping 120 and 157 to 160.
TEST(StateLoader, CompanyKeepsTenNineThirtySixAndNineNineNineOfItsBlocks) {
  platform::ByteWriter w;
  w.writeRaw(prefixBefore(StateSection::Companies, kPlayer));
  ints(w, {1});
  w.writeLine("Holz AG");
  run(w, 1, 14);
  run(w, 101, 10 + 10 + 40 + 9 + 9 + 9);  // the six blocks: 101..187
  // Zero share holdings and zero fund holdings. The file ends here, so the lists after it read as
  // empty.
  ints(w, {0, 0});                         // no holdings; the file ends here
  GameState s;
  ASSERT_EQ(read(w.bytes(), kPlayer, s), StateReadResult::Loaded);
  ASSERT_EQ(s.companies.size(), 1u);
  const Company& c = s.companies[0];
  EXPECT_EQ(c.values, (runOf<14>(1)));
  EXPECT_EQ(c.arrayA, (runOf<10>(101)));
  EXPECT_EQ(c.arrayB, (runOf<9>(111)));  // 120 dropped
  EXPECT_EQ(c.arrayC, (runOf<36>(121)));  // 157..160 dropped
  EXPECT_EQ(c.arrayD, (runOf<9>(161)));
  EXPECT_EQ(c.arrayE, (runOf<9>(170)));
  EXPECT_EQ(c.arrayF, (runOf<9>(179)));
  // The values are 1 to 14, so `id()` reads the sixth value (6) and `warehouses()` the fourteenth
  // (14).
  EXPECT_EQ(c.id(), 6);
  EXPECT_EQ(c.warehouses(), 14);
  EXPECT_TRUE(s.banks.empty());

  // The writer puts the values a company does not keep where the loader skips them.
  StateWriteOptions o;
  // Five skipped slots: one after arrayB's block and four after arrayC's. Filling them with -1 to
  // -5 and getting the same arrays back shows exactly those slots are skipped.
  o.droppedCompanyValues = {{-1, -2, -3, -4, -5}};
  GameState one;
  one.companies = s.companies;
  GameState back;
  ASSERT_EQ(read(writeState(one, o), kPlayer, back), StateReadResult::Loaded);
  EXPECT_EQ(back.companies[0].arrayB, c.arrayB);
  EXPECT_EQ(back.companies[0].arrayC, c.arrayC);
  EXPECT_EQ(back.companies[0].arrayD, c.arrayD);
}

TEST(StateLoader, EconomyRecordBlocksInFileOrder) {
  platform::ByteWriter w;
  w.writeRaw(prefixBefore(StateSection::Economy, kFull));
  ints(w, {1});
  // 251 values in file order: 2 + 5 + 5 + 5 + 10 + 11 + 9 + 9 + 1 + 12 + 12 + 10 = 91 for the
  // blocks, then 10 rows of 16 (160).
  run(w, 1, 251);
  ints(w, {1});
  w.writeLine("Holz");
  run(w, 1000, 15);
  // A negative count reads as an empty table, not as a broken file.
  ints(w, {0, -3, 1});  // table of 14: none; of 10: none (negative count); next: one entry
  // An LF-only terminator is accepted for a key here.
  w.writeRaw("B\n");
  run(w, 2000, 10);
  ints(w, {0});
  GameState s;
  ASSERT_EQ(read(w.bytes(), kFull, s), StateReadResult::Loaded);
  ASSERT_EQ(s.economy.size(), 1u);
  const EconomyRecord& e = s.economy[0];
  EXPECT_EQ(e.head, (runOf<2>(1)));
  EXPECT_EQ(e.taxes, (runOf<5>(3)));
  EXPECT_EQ(e.marketsA, (runOf<5>(8)));
  EXPECT_EQ(e.marketsB, (runOf<5>(13)));
  EXPECT_EQ(e.totals, (runOf<10>(18)));
  EXPECT_EQ(e.block11, (runOf<11>(28)));
  EXPECT_EQ(e.block9a, (runOf<9>(39)));
  EXPECT_EQ(e.block9b, (runOf<9>(48)));
  EXPECT_EQ(e.single, 57);
  EXPECT_EQ(e.ageClassesA, (runOf<12>(58)));
  EXPECT_EQ(e.ageClassesB, (runOf<12>(70)));
  EXPECT_EQ(e.block10, (runOf<10>(82)));
  EXPECT_EQ(e.rows[0], (runOf<16>(92)));
  EXPECT_EQ(e.rows[9], (runOf<16>(236)));
  ASSERT_EQ(e.table15.size(), 1u);
  EXPECT_EQ(e.table15[0].key, "Holz");
  EXPECT_EQ(e.table15[0].values, (runOf<15>(1000)));
  EXPECT_TRUE(e.table14.empty());
  EXPECT_TRUE(e.table10a.empty());
  ASSERT_EQ(e.table10b.size(), 1u);
  EXPECT_EQ(e.table10b[0].key, "B");
  EXPECT_EQ(e.table10b[0].values, (runOf<10>(2000)));
  EXPECT_TRUE(e.table10c.empty());
}

TEST(StateLoader, LawsOrderBooksNationalValuesAndDebtCollections) {
  platform::ByteWriter w;
  w.writeRaw(prefixBefore(StateSection::Laws, kFull));
  // Law k is written as the pair (10k, 10k + 1), so `setting(k)` is the first of the pair:
  // `setting(34)` is 340, and `entries[36]` is {360, 361}.
  for (int law = 1; law <= kLawCount; ++law) ints(w, {law * 10, law * 10 + 1});
  ints(w, {1});
  run(w, 500, 14);  // one share order
  ints(w, {0});     // no fund orders
  run(w, 600, 7);   // national values
  ints(w, {1});
  // The length 8 includes the NUL byte that ends the name.
  w.writeRaw(std::string("Inkasso\0", 8));
  // The debt collection's 13 values are 700 to 712, and `debt()` reads the eighth, 707.
  run(w, 700, 13);
  ints(w, {2});
  // Two items of four values each, so item 1 is 804 to 807.
  run(w, 800, 8);
  GameState s;
  ASSERT_EQ(read(w.bytes(), kFull, s), StateReadResult::Loaded);
  EXPECT_EQ(s.laws.setting(1), 10);
  EXPECT_EQ(s.laws.setting(34), 340);
  EXPECT_EQ(s.laws.entries[36], (std::array<int32_t, 2>{360, 361}));
  ASSERT_EQ(s.shareOrders.size(), 1u);
  EXPECT_EQ(s.shareOrders[0].values, (runOf<14>(500)));
  EXPECT_TRUE(s.fundOrders.empty());
  EXPECT_EQ(s.national, (runOf<7>(600)));
  ASSERT_EQ(s.debtCollections.size(), 1u);
  const DebtCollection& d = s.debtCollections[0];
  EXPECT_EQ(d.name, "Inkasso");
  EXPECT_EQ(d.debt(), 707);
  ASSERT_EQ(d.items.size(), 2u);
  EXPECT_EQ(d.items[1], (runOf<4>(804)));
}

TEST(StateLoader, TextsEndedByCrLfLfCrOrNulReadTheSame) {
  for (const std::string& terminator : {std::string("\r\n"), std::string("\n"), std::string("\r"), std::string(1, '\0')}) {
    // The first terminator byte is printed as a number because CR and NUL do not print.
    SCOPED_TRACE("terminator length " + std::to_string(terminator.size()) + " byte " + std::to_string(terminator[0]));
    platform::ByteWriter w;
    ints(w, {3});
    w.writeRaw("Anna" + terminator);
    ints(w, {1});
    // The 0xFC byte is Latin-1 and must come out as UTF-8 text.
    w.writeRaw("J\xFCrgen" + terminator);
    run(w, 41, 8);
    ints(w, {1});
    // The terminator alone gives an empty key, which still counts as a holding.
    w.writeRaw("" + terminator);  // an empty key
    run(w, 51, 3);
    ints(w, {0});
    GameState s;
    ASSERT_EQ(read(w.bytes(), kPlayer, s), StateReadResult::Loaded);
    EXPECT_EQ(s.playerName, "Anna");
    ASSERT_EQ(s.players.size(), 1u);
    EXPECT_EQ(s.players[0].name, "Jürgen");
    EXPECT_EQ(s.players[0].values, (runOf<8>(41)));
    ASSERT_EQ(s.players[0].shareHoldings.size(), 1u);
    EXPECT_EQ(s.players[0].shareHoldings[0].key, "");
    EXPECT_EQ(s.players[0].shareHoldings[0].values, (runOf<3>(51)));
  }
}

// Texts are scanned several bytes at a time: a Latin-1 letter or a control byte that ends nothing
// (a tab) anywhere in a text of any length must read as with a byte-by-byte scan.
TEST(StateLoader, TextsOfAnyLengthKeepLatin1LettersAndTabsAnywhere) {
  // Every length from 1 to 20, every position and both terminators, so each odd byte lands at
  // every offset of a multi-byte scan.
  for (size_t length = 1; length <= 20; ++length) {
    for (size_t at = 0; at < length; ++at) {
      for (const char odd : {'\xFC', '\t', '\x01', '\x7F'}) {
        std::string text(length, 'a');
        text[at] = odd;
        for (const std::string& terminator : {std::string("\r\n"), std::string(1, '\0')}) {
          platform::ByteWriter w;
          ints(w, {3});
          w.writeRaw(text + terminator);
          GameState s;
          ASSERT_EQ(read(w.bytes(), kPlayer, s), StateReadResult::Loaded);
          // Only 0xFC changes, into its two-byte UTF-8 form. Tab, 0x01 and 0x7F are kept as they
          // are.
          EXPECT_EQ(s.playerName, platform::latin1ToUtf8(text))
              << "length " << length << ", odd byte at " << at;
        }
      }
    }
  }
}

TEST(StateLoader, ForestTableHoldsNumbersZeroToNAndWorkerTableOneToW) {
  struct Case {
    int32_t n, w;
    size_t forests, workers;
  };
  // N gives entries 0 to N, and a negative N gives none. W gives entries 0 to W with entry 0
  // empty, and a negative W still leaves the empty entry 0. So {3, 2} gives 4 forests and 3
  // workers.
  for (const Case c : {Case{0, 0, 1, 1}, Case{3, 2, 4, 3}, Case{-1, -4, 0, 1}, Case{-7, 1, 0, 2}}) {
    SCOPED_TRACE("N " + std::to_string(c.n) + ", W " + std::to_string(c.w));
    platform::ByteWriter w;
    w.writeRaw(prefixBefore(StateSection::Forests, kPlayer));
    ints(w, {c.n});
    // Forest k's 32 values start at 1000k, so the last forest can be told from the others.
    for (int32_t k = 0; k <= c.n; ++k) run(w, 1000 * k, 32);
    // valueB sits between the forest table and the worker count.
    ints(w, {77, c.w});  // valueB, W
    for (int32_t k = 1; k <= c.w; ++k) {
      w.writeLine("Arbeiter " + std::to_string(k));
      run(w, 100 * k, 30);
    }
    ints(w, {0});  // no job offers; the file ends here
    GameState s;
    ASSERT_EQ(read(w.bytes(), kPlayer, s), StateReadResult::Loaded);
    ASSERT_EQ(s.forests.size(), c.forests);
    if (c.forests > 0) {
      EXPECT_EQ(s.forests.back().values, runOf<32>(1000 * c.n));
    }
    EXPECT_EQ(s.valueB, 77);
    ASSERT_EQ(s.workers.size(), c.workers);
    EXPECT_EQ(s.workers[0].name, "");
    EXPECT_EQ(s.workers[0].values, (std::array<int32_t, 30>{}));
    if (c.workers > 1) {
      EXPECT_EQ(s.workers.back().name, "Arbeiter " + std::to_string(c.w));
      EXPECT_EQ(s.workers.back().values, runOf<30>(100 * c.w));
    }
  }
}

TEST(StateLoader, TableEHasSevenValuesWhateverItsCountSays) {
  const GameState world = devkit::richWorld();
  for (const int32_t count : {INT32_MIN, -1, 0, 1, 7, 8, 1000000, INT32_MAX}) {
    SCOPED_TRACE(count);
    StateWriteOptions o = writeOptions(kPlayer);
    // The count written before tableE is ignored: seven values are read whatever it says, and
    // everything after them stays in place.
    o.tableECount = count;
    GameState s;
    ASSERT_EQ(read(writeState(world, o), kPlayer, s), StateReadResult::Loaded);
    EXPECT_EQ(s.tableE, world.tableE);
    EXPECT_EQ(write(s, kPlayer), write(world, kPlayer));  // everything after it in place
  }
}

// Older files are shorter: a file that ends between two sections reads the rest as empty lists,
// zero values, the forest number 0 only, no workers and a law table of zeros.
TEST(StateLoader, FileEndingBetweenSectionsReadsTheRestAsEmpty) {
  GameState zero;
  // A file ending early reads as this world: one forest, no workers and a law table of zeros
  // rather than the defaults.
  zero.forests.assign(1, Forest{});
  zero.laws = LawTable{};
  for (const auto variant : {kPlayer, kFull}) {
    StateLayout layout, zeroLayout;
    const std::string bytes = write(devkit::richWorld(), variant, &layout);
    const std::string zeroBytes = write(zero, variant, &zeroLayout);
    for (int k = static_cast<int>(StateSection::PlayerName); k <= kStateSectionCount; ++k) {
      const auto section = static_cast<StateSection>(k);
      SCOPED_TRACE("file ends before section " + std::to_string(k));
      const size_t cut = layout.start(section);
      GameState s;
      ASSERT_EQ(read(bytes.substr(0, cut), variant, s), StateReadResult::Loaded);
      // The expected bytes are the file's own bytes up to the cut, followed by the zero world's
      // bytes from the same section onward.
      const std::string expected = bytes.substr(0, cut) + zeroBytes.substr(zeroLayout.start(section));
      const std::string got = write(s, variant);
      EXPECT_EQ(got, expected) << firstDifference(got, expected);
      expectOwnerColumns(s);
    }
  }
  // The same, checked on the records for one cut.
  StateLayout layout;
  const std::string bytes = write(devkit::richWorld(), kPlayer, &layout);
  GameState s;
  ASSERT_EQ(read(bytes.substr(0, layout.start(StateSection::Forests)), kPlayer, s), StateReadResult::Loaded);
  // Sections before the cut keep their records, while forests, workers and everything later come
  // back as the zero world.
  EXPECT_EQ(s.reservedListA.size(), 1u);
  EXPECT_EQ(s.forests.size(), 1u);
  EXPECT_EQ(s.workers.size(), 1u);
  EXPECT_TRUE(s.machines.empty());
  EXPECT_TRUE(s.levyDebts.empty());
  EXPECT_EQ(s.laws.setting(34), 0);
  EXPECT_EQ(s.valueF, 0);
}

// A file that ends anywhere but between two sections was cut inside one. The only exception: a
// lone CR is a complete terminator, so a file cut between the CR and LF of a section's last text
// still ends between sections. Bytes after the last section are ignored.
TEST(StateLoader, EveryCutInsideASectionIsBrokenAndTrailingBytesAreIgnored) {
  for (const auto variant : {kPlayer, kFull}) {
    SCOPED_TRACE(variant == kPlayer ? "player variant" : "full variant");
    StateLayout layout;
    const std::string bytes = write(devkit::richWorld(), variant, &layout);
    auto isSectionStart = [&](size_t at) {
      // The first two recorded starts are not accepted as places where a file may end.
      return std::find(layout.starts.begin() + 2, layout.starts.end(), at) != layout.starts.end();
    };
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
      // A CR just before the cut, with its LF being the section's last byte, already ends the
      // text, so the file counts as ending between sections.
      const bool crBeforeLf = cut > 0 && bytes[cut - 1] == '\r' && bytes[cut] == '\n' && isSectionStart(cut + 1);
      const bool between = cut > 0 && isSectionStart(cut);
      GameState s;
      const auto result = read(bytes.substr(0, cut), variant, s);
      EXPECT_EQ(result, between || crBeforeLf ? StateReadResult::Loaded : StateReadResult::Broken) << "cut at " << cut;
    }
    // No extra bytes, one NUL, or a whole text line after the last section are all ignored, and
    // the world writes back to the original bytes.
    for (const std::string& extra : {std::string(), std::string(1, '\0'), std::string("xyz\r\n")}) {
      GameState s;
      ASSERT_EQ(read(bytes + extra, variant, s), StateReadResult::Loaded);
      EXPECT_EQ(write(s, variant), bytes);
    }
  }
}

// A file is read through a small reused buffer; every boundary of that buffer (inside a number, a
// text, a CR LF pair, a block longer than the buffer) must give what reading the bytes gives.
TEST(StateLoader, ReadingAFileInPiecesGivesWhatItsBytesGive) {
  test::TempDir dir;
  const auto file = dir / "7.ovrgam";
  // The expected result comes from reading the same bytes in memory, so any difference comes from
  // file reading alone.
  auto both = [&](const std::string& bytes, StateVariant variant, size_t buffer) {
    test::writeFile(file, bytes);
    GameState fromBytes;
    const StateReadResult expected = read(bytes, variant, fromBytes);
    // Mapped and read into a buffer alike.
    for (const bool mapped : {true, false}) {
      SCOPED_TRACE(mapped ? "mapped" : "read");
      GameState fromFile;
      StateFileReading how;
      how.mapped = mapped;
      how.pieceBytes = buffer;
      // `readStateFile` returns an empty optional only when the file cannot be read at all, as
      // with a missing file or a directory.
      const std::optional<StateReadResult> got = readStateFile(file, readOptions(variant), fromFile, how);
      ASSERT_TRUE(got.has_value());
      EXPECT_EQ(*got, expected);
      if (expected == StateReadResult::Loaded) {
        // Both are written in the full variant so that the order books are compared too.
        EXPECT_EQ(write(fromFile, kFull), write(fromBytes, kFull));
        EXPECT_EQ(fromFile.playerName, fromBytes.playerName);
        expectOwnerColumns(fromFile);
      }
    }
  };
  for (const auto variant : {kPlayer, kFull}) {
    StateLayout layout;
    const std::string bytes = write(devkit::richWorld(), variant, &layout);
    // Buffer sizes from 1 byte to 1 MiB put piece boundaries inside numbers, texts and CR LF
    // pairs.
    for (const size_t buffer : {1, 2, 3, 5, 8, 13, 1000, 1 << 20}) {
      SCOPED_TRACE("buffer of " + std::to_string(buffer) + " bytes");
      both(bytes, variant, buffer);
      // Texts ended by a lone CR, LF or NUL, and a file cut right after a CR.
      for (const char* terminator : {"\r", "\n", "\0"}) {
        std::string other = bytes;
        // Every CR LF byte pair is replaced, even one inside a number. The expected result reads
        // the same altered bytes, so the comparison stays like with like.
        for (size_t at = other.find("\r\n"); at != std::string::npos; at = other.find("\r\n", at)) {
          other.replace(at, 2, std::string(1, *terminator));
        }
        both(other, variant, buffer);
      }
      // Cut at and around the start of every section, and in the middle of the last one.
      if (buffer > 8) continue;
      for (const size_t start : layout.starts) {
        // If a start is 0, start - 1 wraps to the largest `size_t`, and the size check skips it.
        for (const size_t cut : {start - 1, start, start + 1, start + 3}) {
          if (cut <= bytes.size()) both(bytes.substr(0, cut), variant, buffer);
        }
      }
      both(bytes.substr(0, bytes.size() - 2), variant, buffer);
    }
  }
  // A missing file and a directory both give no result.
  EXPECT_FALSE(readStateFile(dir / "missing.ovrgam", readOptions(kPlayer), *std::make_unique<GameState>()));
  EXPECT_FALSE(readStateFile(dir.path(), readOptions(kPlayer), *std::make_unique<GameState>()));
}

// In a large mapped file the big tables are read on a second thread while the rest is read (some
// over 1 MB, read a piece at a time; tables of texts after their end was found): the world is the
// one its bytes give, with texts ended in every way, and when the file ends inside such a table or
// right after one.
TEST(StateLoader, TablesReadBesideTheRestAreTheFilesTables) {
  test::TempDir dir;
  const auto file = dir / "7.ovrgam";
  devkit::LargeWorldParams params;
  params.workers = 3000;
  params.companies = 300;
  params.machines = 6000;
  params.forests = 12000;  // 1.5 MB of forest records
  params.players = 50;
  params.banks = 10;
  params.listLength = 3000;
  params.economyRounds = 5;
  StateLayout layout;
  const std::string bytes = write(devkit::largeWorld(params), kFull, &layout);
  StateFileReading how;
  // With 4096-byte pieces, the 1.5 MB forest table is crossed by several hundred piece boundaries.
  how.pieceBytes = 4096;
  how.sideThreadFromBytes = 0;
  how.sideTableFromBytes = 1;
  auto check = [&](const std::string& content) {
    test::writeFile(file, content);
    GameState fromBytes, fromFile;
    const StateReadResult expected = read(content, kFull, fromBytes);
    ASSERT_EQ(readStateFile(file, readOptions(kFull), fromFile, how), expected);
    if (expected == StateReadResult::Loaded) {
      EXPECT_EQ(write(fromFile, kFull), write(fromBytes, kFull));
      expectOwnerColumns(fromFile);
    }
  };
  check(bytes);
  for (const char terminator : {'\r', '\n', '\0'}) {
    std::string other;
    other.reserve(bytes.size());
    for (size_t at = 0; at < bytes.size(); ++at) {
      // Only a CR followed by LF is replaced, and both bytes are consumed. A lone CR or LF is
      // copied as it is.
      const bool crlf = bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n';
      other += crlf ? terminator : bytes[at];
      at += crlf ? 1 : 0;
    }
    check(other);
  }
  for (const auto section : {StateSection::Forests, StateSection::Workers, StateSection::Notices, StateSection::Loans}) {
    const size_t start = layout.start(section);
    // A section ends where the next section in the layout starts.
    const size_t end = layout.starts[static_cast<size_t>(section) + 1];
    // Cuts fall 6 bytes in, in the middle, one byte short of the end, and exactly at the end of
    // each large section.
    for (const size_t cut : {start + 6, (start + end) / 2, end - 1, end}) {
      SCOPED_TRACE("section " + std::to_string(static_cast<int>(section)) + ", cut at " + std::to_string(cut));
      check(bytes.substr(0, cut));
    }
  }
  check(bytes.substr(0, bytes.size() - 3));
}

class LoaderFiles : public ::testing::Test {
 protected:
  std::filesystem::path stateFile(const std::string& game, int32_t round) const {
    // A game's state files lie under `Spiele/<game>/Spielstand`, named by `stateFileName`.
    return dir.path() / "Spiele" / game / "Spielstand" / stateFileName(round);
  }
  void put(const std::string& game, int32_t round, const std::string& bytes) const {
    test::writeFile(stateFile(game, round), bytes);
  }

  test::TempDir dir;
  test::ScriptedUi ui;
};

TEST_F(LoaderFiles, RoundAndPlayerChecksRefuseWithTheirMessageAndLoadNothing) {
  // The file for round 12 holds round 11, and the file for round 5 belongs to a different player.
  put("Wald", 4, write(devkit::richWorld(4, "Anna"), kPlayer));
  put("Wald", 12, write(devkit::richWorld(11, "Anna"), kPlayer));
  put("Wald", 5, write(devkit::richWorld(5, "Anne"), kPlayer));
  GameState s;
  // A good load first, so that each refusal can be seen to leave this state unchanged.
  ASSERT_TRUE(loadState(dir.path(), "Wald", 4, "Anna", s, ui));
  const std::string before = write(s, kPlayer);

  struct Case {
    int32_t round;
    std::string player, message;
  };
  for (const Case& c : {Case{12, "Anna", "Dieser Spielstand ist nicht für die Runde 12 gemacht."},
                        Case{5, "Anna", "Dieser Spielstand ist nicht für den Spieler Anna gemacht."},
                        Case{5, "anne", "Dieser Spielstand ist nicht für den Spieler anne gemacht."}}) {
    ui.shown.clear();
    EXPECT_FALSE(loadState(dir.path(), "Wald", c.round, c.player, s, ui));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].title, "Fehler");
    EXPECT_EQ(ui.shown[0].text, c.message);
    EXPECT_EQ(write(s, kPlayer), before);
    EXPECT_EQ(s.round, 4);
  }
  ui.shown.clear();
  EXPECT_TRUE(loadState(dir.path(), "Wald", 5, "Anne", s, ui));
  EXPECT_EQ(s.round, 5);
  EXPECT_EQ(s.playerName, "Anne");
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(LoaderFiles, MissingFileIsNothingToLoad) {
  put("Wald", 4, write(devkit::richWorld(4, "Anna"), kPlayer));
  GameState s;
  ASSERT_TRUE(loadState(dir.path(), "Wald", 4, "Anna", s, ui));
  const std::string before = write(s, kFull);
  // A missing round or game returns true with nothing shown and nothing changed.
  EXPECT_TRUE(loadState(dir.path(), "Wald", 9, "Anna", s, ui));
  EXPECT_TRUE(loadState(dir.path(), "Forst", 4, "Anna", s, ui));
  // A game name that would leave the games folder names no file, even where one lies.
  test::writeFile(dir.path() / "p" / "Spielstand" / "4.ovrgam", write(devkit::richWorld(4, "Anna"), kPlayer));
  // "Spiele/.." would lead to `p/Spielstand/4.ovrgam`, and "Wald/../.." likewise, exactly where a
  // file was planted. Neither name is used.
  EXPECT_TRUE(loadState(dir.path() / "p", "..", 4, "Anna", s, ui));
  EXPECT_TRUE(loadState(dir.path() / "p", "Wald/../..", 4, "Anna", s, ui));
  EXPECT_EQ(write(s, kFull), before);
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(LoaderFiles, LoadingARoundReplacesEveryListOfThePreviousOne) {
  put("Wald", 4, write(devkit::richWorld(4, "Anna"), kPlayer));
  // Round 5 has only one player and one worker, so every other list must come back empty.
  devkit::WorldBuilder round5(5, "Anna");
  round5.addPlayer("Anna", 2, 100);
  round5.addWorker("Fritz");
  put("Wald", 5, write(round5.world(), kPlayer));

  GameState s;
  ASSERT_TRUE(loadState(dir.path(), "Wald", 4, "Anna", s, ui));
  ASSERT_FALSE(s.blockEntries.empty());
  ASSERT_FALSE(s.levyDebts.empty());
  ASSERT_TRUE(loadState(dir.path(), "Wald", 5, "Anna", s, ui));
  EXPECT_EQ(write(s, kPlayer), write(round5.world(), kPlayer));
  EXPECT_TRUE(s.blockEntries.empty());
  EXPECT_TRUE(s.levyDebts.empty());
  EXPECT_EQ(s.forests.size(), 1u);
  // One forest is the zero world's default, and the two workers are the empty entry 0 plus the one
  // added.
  EXPECT_EQ(s.workers.size(), 2u);
}

TEST_F(LoaderFiles, BrokenFileShowsItsNameAndLeavesTheStateAsItWas) {
  StateLayout layout;
  const std::string good = write(devkit::richWorld(6, "Anna"), kPlayer, &layout);
  // Overwrites 4 bytes at the given offset inside a section with one int32, leaving the rest of
  // the file as written.
  auto patched = [&](StateSection section, size_t offset, int32_t value) {
    std::string bytes = good;
    platform::ByteWriter w;
    w.writeInt32(value);
    bytes.replace(layout.start(section) + offset, 4, w.bytes());
    return bytes;
  };
  // Offsets inside the world written by richWorld(): after the list's count, the first company's
  // holdings count follows its name and 101 values; the first debt collection's item count its
  // name and 13 values.
  const size_t companyHoldings = 4 + std::string("Holzwerke AG\r\n").size() + 4 * 101;
  const size_t debtItems = 4 + std::string("Inkasso J\xFCrgen\r\n").size() + 4 * 13;
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Each patched count asks for more records than the file holds, and each cut ends inside a
  // section. All must read as broken.
  const Case cases[] = {
      {"player count", patched(StateSection::Players, 0, 0x3FFFFFFF)},
      {"company holdings count", patched(StateSection::Companies, companyHoldings, INT32_MAX)},
      {"highest forest number", patched(StateSection::Forests, 0, INT32_MAX)},
      {"worker count", patched(StateSection::Workers, 0, 1 << 24)},
      {"economy count", patched(StateSection::Economy, 0, 100)},
      {"debt collection items", patched(StateSection::DebtCollections, debtItems, 1000)},
      {"one byte short", good.substr(0, good.size() - 1)},
      {"cut inside a worker", good.substr(0, layout.start(StateSection::Workers) + 10)},
      {"nothing but a part of the round", good.substr(0, 3)},
      {"empty", ""},
  };
  const auto file = stateFile("Wald", 6);
  put("Wald", 6, good);
  GameState s;
  // Order books set before a player-variant load are kept by it, so the full-variant comparison
  // also checks them.
  s.shareOrders.resize(2);
  ASSERT_TRUE(loadState(dir.path(), "Wald", 6, "Anna", s, ui));
  const std::string before = write(s, kFull);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put("Wald", 6, c.bytes);
    ui.shown.clear();
    EXPECT_FALSE(loadState(dir.path(), "Wald", 6, "Anna", s, ui));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].title, "Fehler");
    // The message names the file by its full path.
    EXPECT_EQ(ui.shown[0].text, "Der Spielstand " + file.string() + " ist beschädigt und konnte nicht gelesen werden.");
    EXPECT_EQ(write(s, kFull), before);
  }
}

TEST_F(LoaderFiles, PlayerVariantKeepsTheOrderBooksAndTheFullVariantReplacesThem) {
  put("Wald", 7, write(devkit::richWorld(7, "Anna"), kFull));
  put("Wald", 8, write(devkit::richWorld(8, "Anna"), kPlayer));
  devkit::WorldBuilder round9(9);
  put("Wald", 9, write(round9.world(), kFull));
  GameState s;
  // An empty player name loads a full-variant file, which stores no player name.
  ASSERT_TRUE(loadState(dir.path(), "Wald", 7, "", s, ui));
  const auto shareOrders = s.shareOrders;
  ASSERT_EQ(shareOrders.size(), 2u);
  ASSERT_EQ(s.fundOrders.size(), 1u);
  ASSERT_TRUE(loadState(dir.path(), "Wald", 8, "Anna", s, ui));
  EXPECT_EQ(s.round, 8);
  ASSERT_EQ(s.shareOrders.size(), 2u);
  // The player variant leaves the order books from round 7 in place.
  EXPECT_EQ(s.shareOrders[1].values, shareOrders[1].values);
  EXPECT_EQ(s.fundOrders.size(), 1u);
  ASSERT_TRUE(loadState(dir.path(), "Wald", 9, "", s, ui));
  // A full-variant world without order books empties them.
  EXPECT_TRUE(s.shareOrders.empty());
  EXPECT_TRUE(s.fundOrders.empty());
}

std::string pngBytes(uint32_t width, uint32_t height) {
  // libpng's simplified API: the first call with no buffer reports the size, the second writes
  // into a buffer of that size. Every RGBA byte is 0x80.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(width * height * 4, 0x80);
  png_alloc_size_t size = 0;
  EXPECT_NE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr), 0);
  std::string bytes(size, '\0');
  EXPECT_NE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr), 0);
  bytes.resize(size);
  return bytes;
}

TEST_F(LoaderFiles, LogosOfPlayersCompaniesAndBanksFromTheLogoFolder) {
  devkit::WorldBuilder b(3, "Anna");
  b.addPlayer("Anna", 2);
  b.addPlayer("Bert", 3);
  b.addCompany("Holzwerke AG", 2, {2, 0});
  b.addCompany("Papier AG", 8, {2, 0});
  b.addBank("Bank Süd", 2, {3, 0});
  put("Wald", 3, write(b.world(), kPlayer));
  const auto logos = dir.path() / "Spiele" / "Wald" / "Logos";
  // Logo names are `<kind>-<id>.png`, with kind 0 for players, 1 for companies and 2 for banks, as
  // `logoFileName(1, 17)` confirms.
  test::writeFile(logos / "0-2.png", pngBytes(3, 2));
  test::writeFile(logos / "1-2.png", pngBytes(5, 4));
  test::writeFile(logos / "1-8.png", pngBytes(5, 4).substr(0, 60));  // damaged
  test::writeFile(logos / "2-3.png", pngBytes(1, 1));                // no bank 3
  test::writeFile(logos / "0-3.ico", pngBytes(1, 1));                // not a logo name

  GameState s;
  ASSERT_TRUE(loadState(dir.path(), "Wald", 3, "Anna", s, ui));
  // A damaged PNG, a logo for an absent bank and a file not ending in `.png` give no logo and no
  // message.
  EXPECT_TRUE(ui.shown.empty());
  ASSERT_TRUE(s.players[0].logo);
  EXPECT_EQ(s.players[0].logo->width, 3);
  EXPECT_EQ(s.players[0].logo->height, 2);
  EXPECT_FALSE(s.players[1].logo);
  ASSERT_TRUE(s.companies[0].logo);
  EXPECT_EQ(s.companies[0].logo->width, 5);
  EXPECT_FALSE(s.companies[1].logo);
  // The bank with id 2 has no `2-2.png`, so it gets no logo.
  EXPECT_FALSE(s.banks[0].logo);
  EXPECT_EQ(logoFileName(1, 17), "1-17.png");
}

}  // namespace
