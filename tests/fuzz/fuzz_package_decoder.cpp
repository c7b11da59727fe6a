// The entry decoder with an output buffer of exactly the declared size (capped): it must never read
// past the entry nor write past the buffer, whatever the entry holds.
#include <cstdint>
#include <string_view>
#include <vector>

#include "net/package_decoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view entry(reinterpret_cast<const char*>(data), size);
  const uint32_t declared = ovrel::net::DecodedSize(entry);
  if (declared > (1u << 22)) return 0;  // the package reader caps entries before allocating
  std::vector<uint8_t> out(declared);
  const auto r = ovrel::net::decodeEntry(entry, out.data(), out.size());
  if (r.written > out.size()) __builtin_trap();
  return 0;
}
