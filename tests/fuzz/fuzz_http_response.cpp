// The answer reader of downloads: any bytes, delivered in pieces the input chooses, must end in
// true or false without a crash, a hang or unbounded memory.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "net/http.hpp"

namespace {

class MemorySource : public ovrel::net::ByteSource {
 public:
  MemorySource(const uint8_t* data, size_t size, size_t piece) : data_(data), size_(size), piece_(piece) {}
  Status receive(char* buffer, size_t capacity, int, size_t& got) override {
    got = 0;
    if (pos_ >= size_) return Status::Closed;
    got = std::min({capacity, piece_, size_ - pos_});
    std::memcpy(buffer, data_ + pos_, got);
    pos_ += got;
    return Status::Data;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t piece_;
  size_t pos_ = 0;
};

const std::filesystem::path& target() {
  static const std::filesystem::path p =
      std::filesystem::temp_directory_path() / ("ovrel-fuzz-http-" + std::to_string(::getpid()));
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t piece = 1 + data[0] % 64;  // how the answer is split into receives
  MemorySource source(data + 1, size - 1, piece);
  ovrel::net::HttpLimits limits;
  ovrel::net::readHttpResponse(source, target(), limits);
  std::error_code ec;
  std::filesystem::remove(target(), ec);
  return 0;
}
