// Decoding compressed package entries against zlib's uncompress() on the same output bytes, for two
// kinds of state data:
// - varied: a generated world whose values are spread over large ranges; it hardly compresses, the
//   stream is literals and matches of three or four bytes;
// - compressible: a world of about 1.6 MB whose values are small and mostly zero (below 1000, 60 %
//   of them 0), as real states are; the stream is mostly gamma matches of a few to some dozen bytes.
// Each entry is cut from the middle of its state file, so that it holds the bulk records rather
// than the head. Decoder and zlib run next to each other per kind and size, five times each; the
// medians of their throughputs are compared. The decoder must beat zlib by 1.2 on the compressible
// state of 1 MiB (aim 2), reach its speed on compressible data from 64 KiB on, and stay ahead of it
// on varied data.
//
// Measured on the shared two-core machine (RelWithDebInfo): quiet, compressible 1.39 to 1.52 at
// 64 KiB and 1.48 to 1.59 at 1 MiB, varied 1.26 to 1.34 and 1.10 to 1.31; under a load of 4 to 5
// (two compilers beside it) 1.15 and 1.26 to 1.28. Before (copies of matches below 8 bytes back
// byte by byte, gamma codes through a table loop): compressible 0.99 and 1.05. What is left is the
// chain of dependent steps per match (flag bits, a table look-up per gamma code, the shift of the
// bit buffer by its result): about 40 cycles a match.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "devkit/package_encoder.hpp"
#include "devkit/state_writer.hpp"
#include "net/package_decoder.hpp"

namespace {

enum class Kind { Varied, Compressible };

const char* kindName(Kind kind) { return kind == Kind::Varied ? "varied" : "compressible"; }

const std::string& stateFile(Kind kind) {
  static const std::string varied = [] {
    ovrel::devkit::LargeWorldParams p;
    p.workers = 20000;
    p.companies = 2000;
    p.machines = 20000;
    p.forests = 20000;
    p.players = 200;
    p.banks = 20;
    p.listLength = 20000;
    p.economyRounds = 20;
    return ovrel::devkit::writeState(ovrel::devkit::largeWorld(p));
  }();
  static const std::string compressible = [] {
    ovrel::devkit::LargeWorldParams p;
    p.workers = 1500;
    p.companies = 150;
    p.machines = 1500;
    p.forests = 1500;
    p.players = 15;
    p.banks = 3;
    p.listLength = 1500;
    p.economyRounds = 10;
    p.valueLimit = 1000;
    p.zeroPercent = 60;
    return ovrel::devkit::writeState(ovrel::devkit::largeWorld(p));
  }();
  return kind == Kind::Varied ? varied : compressible;
}

struct Fixture {
  std::string data;
  std::string entry;
  std::vector<unsigned char> zipped;
};

const Fixture& fixture(Kind kind, size_t size) {
  static std::map<std::pair<Kind, size_t>, Fixture> cache;
  auto it = cache.find({kind, size});
  if (it != cache.end()) return it->second;
  Fixture f;
  const std::string& file = stateFile(kind);
  const size_t start = file.size() > size ? (file.size() - size) / 2 : 0;
  f.data = file.substr(start, size);
  f.entry = ovrel::devkit::encodeEntry(f.data);
  uLongf zsize = compressBound(static_cast<uLong>(f.data.size()));
  f.zipped.resize(zsize);
  compress2(f.zipped.data(), &zsize, reinterpret_cast<const Bytef*>(f.data.data()),
            static_cast<uLong>(f.data.size()), 6);
  f.zipped.resize(zsize);
  return cache.emplace(std::make_pair(kind, size), std::move(f)).first->second;
}

void decode(benchmark::State& state, Kind kind, size_t size) {
  const auto& f = fixture(kind, size);
  std::vector<uint8_t> out(f.data.size());
  for (auto _ : state) {
    const size_t n = ovrel::net::Decode(f.entry, out.data(), out.size());
    if (n != f.data.size()) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.data.size()));
}

void zlibUncompress(benchmark::State& state, Kind kind, size_t size) {
  const auto& f = fixture(kind, size);
  std::vector<uint8_t> out(f.data.size());
  for (auto _ : state) {
    uLongf n = out.size();
    if (uncompress(out.data(), &n, f.zipped.data(), f.zipped.size()) != Z_OK) state.SkipWithError("zlib failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.data.size()));
}

// Keeps the median throughput per benchmark name.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& r : runs) {
      if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median") continue;
      const auto rate = r.counters.find("bytes_per_second");
      if (rate != r.counters.end()) rates[r.run_name.function_name] = double(rate->second);
    }
  }
  std::map<std::string, double> rates;
};

struct Case {
  Kind kind;
  size_t size;
  double needed;
};

constexpr Case kCases[] = {
    {Kind::Varied, 4 << 10, 1.2},        {Kind::Varied, 64 << 10, 1.0},
    {Kind::Varied, 1 << 20, 1.0},        {Kind::Compressible, 4 << 10, 0.0},
    {Kind::Compressible, 64 << 10, 1.0}, {Kind::Compressible, 1 << 20, 1.2},
};

std::string name(const char* what, const Case& c) {
  return std::string(what) + "/" + kindName(c.kind) + "/" + std::to_string(c.size);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("state files: varied %.1f MB, compressible %.1f MB\n",
              static_cast<double>(stateFile(Kind::Varied).size()) / 1e6,
              static_cast<double>(stateFile(Kind::Compressible).size()) / 1e6);
  for (const Case& c : kCases) {
    benchmark::RegisterBenchmark(name("BM_Decode", c).c_str(), decode, c.kind, c.size)->Repetitions(5);
    benchmark::RegisterBenchmark(name("BM_ZlibUncompress", c).c_str(), zlibUncompress, c.kind, c.size)
        ->Repetitions(5);
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const Case& c : kCases) {
    const double ours = reporter.rates[name("BM_Decode", c)];
    const double zlib = reporter.rates[name("BM_ZlibUncompress", c)];
    if (ours <= 0 || zlib <= 0) continue;
    const double ratio = ours / zlib;
    std::printf("%-12s entry %7zu bytes: decoder %4.0f MB/s, zlib %4.0f MB/s, ratio %.2f", kindName(c.kind),
                c.size, ours / 1e6, zlib / 1e6, ratio);
    if (c.needed > 0) {
      std::printf(" (needed %.1f) %s\n", c.needed, ratio >= c.needed ? "ok" : "TOO SLOW");
    } else {
      std::printf(" (for information)\n");
    }
  }
  for (const Kind kind : {Kind::Varied, Kind::Compressible}) {
    const auto& f = fixture(kind, 1 << 20);
    std::printf("compressed size of %s data at 1 MiB: ours %zu, zlib %zu\n", kindName(kind), f.entry.size(),
                f.zipped.size());
  }
  return 0;
}
