// Decoding compressed package entries against zlib's uncompress() on the same output bytes.
// Prints, per size, the decoder's throughput as a multiple of zlib's.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "devkit/package_encoder.hpp"
#include "devkit/state_writer.hpp"
#include "net/package_decoder.hpp"

namespace {

// What packages carry: state files. A generated world's file, cut from its middle so that each
// entry holds the bulk records (workers, machines, forests, lists) rather than the head.
std::string sampleData(size_t size) {
  static const std::string file = [] {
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
  const size_t start = file.size() > size ? (file.size() - size) / 2 : 0;
  return file.substr(start, size);
}

struct Fixture {
  std::string data;
  std::string entry;
  std::vector<unsigned char> zipped;
};

const Fixture& fixture(size_t size) {
  static std::map<size_t, Fixture> cache;
  auto it = cache.find(size);
  if (it != cache.end()) return it->second;
  Fixture f;
  f.data = sampleData(size);
  f.entry = ovrel::devkit::encodeEntry(f.data);
  uLongf zsize = compressBound(static_cast<uLong>(size));
  f.zipped.resize(zsize);
  compress2(f.zipped.data(), &zsize, reinterpret_cast<const Bytef*>(f.data.data()), static_cast<uLong>(size), 6);
  f.zipped.resize(zsize);
  return cache.emplace(size, std::move(f)).first->second;
}

void BM_Decode(benchmark::State& state) {
  const auto& f = fixture(static_cast<size_t>(state.range(0)));
  std::vector<uint8_t> out(f.data.size());
  for (auto _ : state) {
    const size_t n = ovrel::net::Decode(f.entry, out.data(), out.size());
    if (n != f.data.size()) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_ZlibUncompress(benchmark::State& state) {
  const auto& f = fixture(static_cast<size_t>(state.range(0)));
  std::vector<uint8_t> out(f.data.size());
  for (auto _ : state) {
    uLongf n = out.size();
    if (uncompress(out.data(), &n, f.zipped.data(), f.zipped.size()) != Z_OK) state.SkipWithError("zlib failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

BENCHMARK(BM_Decode)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(BM_ZlibUncompress)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20);

// Collects bytes per second per benchmark and size for the ratio lines.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& r : runs) {
      const auto name = r.benchmark_name();
      const auto slash = name.find('/');
      const double rate = r.counters.count("bytes_per_second") ? double(r.counters.at("bytes_per_second")) : 0.0;
      rates[name.substr(0, slash)][name.substr(slash + 1)] = rate;
    }
  }
  std::map<std::string, std::map<std::string, double>> rates;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double need[] = {1.2, 1.0, 1.0};
  const char* sizes[] = {"4096", "65536", "1048576"};
  for (int i = 0; i < 3; ++i) {
    const double ours = reporter.rates["BM_Decode"][sizes[i]];
    const double zlib = reporter.rates["BM_ZlibUncompress"][sizes[i]];
    const double ratio = zlib > 0 ? ours / zlib : 0;
    std::printf("entry %7s bytes: decoder %.0f MB/s, zlib %.0f MB/s, ratio %.2f (needed %.1f) %s\n", sizes[i],
                ours / 1e6, zlib / 1e6, ratio, need[i], ratio >= need[i] ? "ok" : "TOO SLOW");
  }
  const auto& f = fixture(1 << 20);
  std::printf("compressed size at 1 MiB: ours %zu, zlib %zu\n", f.entry.size(), f.zipped.size());
  return 0;
}
