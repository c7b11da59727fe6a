#include "platform/image.hpp"

#include <png.h>

#include <string>

#include "platform/files.hpp"

namespace ovrel::platform {

namespace {

// No logo or icon comes near this; a larger file is not read at all.
constexpr size_t kMaxPngFileBytes = size_t{64} << 20;

// Releases libpng's decoder state on every path out.
struct PngImage {
  png_image image{};
  PngImage() { image.version = PNG_IMAGE_VERSION; }
  ~PngImage() { png_image_free(&image); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
};

}  // namespace

std::shared_ptr<const Image> loadPng(const std::filesystem::path& file, uint64_t maxPixels) {
  std::string bytes;
  if (!readWholeFile(file, bytes, kMaxPngFileBytes) || bytes.empty()) return nullptr;
  // libpng's simplified reader reports every failure (bad signature, bad chunk, bad checksum,
  // short data) through its result instead of jumping out of this function.
  PngImage png;
  if (png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size()) == 0) return nullptr;
  const uint64_t pixels = uint64_t{png.image.width} * png.image.height;
  if (png.image.width == 0 || png.image.height == 0 || pixels > maxPixels) return nullptr;
  png.image.format = PNG_FORMAT_RGBA;
  auto image = std::make_shared<Image>();
  image->width = static_cast<int>(png.image.width);
  image->height = static_cast<int>(png.image.height);
  image->rgba.resize(static_cast<size_t>(pixels) * 4);
  if (png_image_finish_read(&png.image, nullptr, image->rgba.data(), 0, nullptr) == 0) return nullptr;
  return image;
}

}  // namespace ovrel::platform
