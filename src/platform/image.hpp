#pragma once
// A decoded picture (logos, icons): 8-bit RGBA, row by row.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace ovrel::platform {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width × height × 4 bytes
};

// Decodes a PNG file. Nothing when the file is missing, not a PNG, damaged, or larger than
// maxPixels (a guard against images that would claim huge sizes).
std::shared_ptr<const Image> loadPng(const std::filesystem::path& file, uint64_t maxPixels = 4096 * 4096);

}  // namespace ovrel::platform
