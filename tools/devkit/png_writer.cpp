/*
 * Produces PNG bytes through libpng's simplified write API and draws test logos as RGBA images;
 * the result of makeLogo can go straight into encodePng.
 */
#include "devkit/png_writer.hpp"

#include <png.h>

#include <array>

namespace ovrel::devkit {

std::string encodePng(const platform::Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    return {};
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // The first call, with a null buffer, only asks for the size needed; the second writes into a
  // buffer of that size, and the resize trims it to the bytes actually written.
  if (png_image_write_to_memory(&png, nullptr, &size, 0, image.rgba.data(), 0, nullptr) == 0) return {};
  std::string bytes(size, '\0');
  if (png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgba.data(), 0, nullptr) == 0) return {};
  bytes.resize(size);
  return bytes;
}

platform::Image makeLogo(uint32_t seed, int size) {
  // Two colours from the seed (a multiplicative hash spreads neighbouring seeds apart) and one of
  // four patterns: stripes, checks, a frame or a diagonal.
  const uint32_t h = seed * 2654435761u;
  const std::array<uint8_t, 3> fore{static_cast<uint8_t>(h >> 24), static_cast<uint8_t>(h >> 16),
                                    static_cast<uint8_t>(h >> 8)};
  // Each background channel is 255 minus half of a foreground channel in rotated order, which
  // keeps it within 128..255.
  const std::array<uint8_t, 3> back{static_cast<uint8_t>(255 - fore[1] / 2), static_cast<uint8_t>(255 - fore[2] / 2),
                                    static_cast<uint8_t>(255 - fore[0] / 2)};
  // Seeds 4 apart share a pattern but differ in colour.
  const uint32_t pattern = seed % 4;
  platform::Image image;
  image.width = size;
  image.height = size;
  image.rgba.resize(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      bool on = false;
      switch (pattern) {
        // Case 0 draws stripes 4 pixels wide, case 1 checks of 8×8, case 2 a frame 3 pixels wide,
        // and the default a diagonal 3 pixels wide.
        case 0: on = (x / 4) % 2 == 0; break;
        case 1: on = ((x / 8) + (y / 8)) % 2 == 0; break;
        case 2: on = x < 3 || y < 3 || x >= size - 3 || y >= size - 3; break;
        default: on = x == y || x + 1 == y || x == y + 1; break;
      }
      const auto& c = on ? fore : back;
      uint8_t* px = &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
      px[0] = c[0];
      px[1] = c[1];
      px[2] = c[2];
      // Every pixel is fully opaque.
      px[3] = 255;
    }
  }
  return image;
}

}  // namespace ovrel::devkit
