#include "shell/icon_file.hpp"

#include <cstdint>

namespace ovrel::shell {

namespace {

void put16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::string& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// An icon entry keeps a side of 256 pixels as 0.
char side(int pixels) { return static_cast<char>(pixels >= 256 ? 0 : pixels); }

}  // namespace

std::string icoFromPng(std::string_view png, int width, int height) {
  constexpr uint32_t kHeaderBytes = 6 + 16;
  std::string out;
  out.reserve(kHeaderBytes + png.size());
  put16(out, 0);  // reserved
  put16(out, 1);  // an icon, not a cursor
  put16(out, 1);  // one image
  out.push_back(side(width));
  out.push_back(side(height));
  out.push_back(0);  // no palette
  out.push_back(0);  // reserved
  put16(out, 1);     // colour planes
  put16(out, 32);    // bits per pixel
  put32(out, static_cast<uint32_t>(png.size()));
  put32(out, kHeaderBytes);
  out.append(png);
  return out;
}

}  // namespace ovrel::shell
