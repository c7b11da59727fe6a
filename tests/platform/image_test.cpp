/*
 * Checks loadPng against PNGs encoded in memory with libpng's simplified API. RGBA pixels must
 * come back unchanged and grey ones expanded to opaque RGBA. Empty, foreign, truncated or
 * corrupted data, a missing file, a folder and an image over the pixel limit all give no result.
 */
#include "platform/image.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include "support/temp_dir.hpp"

namespace {

using ovrel::platform::loadPng;
using ovrel::test::TempDir;
using ovrel::test::writeFile;

// A PNG of the given pixels, written by libpng.
std::string encodePng(uint32_t width, uint32_t height, uint32_t format, const std::vector<uint8_t>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = format;
  png_alloc_size_t size = 0;
  // With a null buffer the call only reports the needed size; the second call writes into a string
  // of that size, and the resize trims it to the bytes written.
  EXPECT_NE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr), 0);
  std::string bytes(size, '\0');
  EXPECT_NE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr), 0);
  bytes.resize(size);
  return bytes;
}

TEST(LoadPng, DecodesToRgbaRowByRow) {
  TempDir dir;
  // 2 × 2 RGBA: red, green / blue, half-transparent white.
  const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
  writeFile(dir / "rgba.png", encodePng(2, 2, PNG_FORMAT_RGBA, rgba));
  // 3 × 1 grey without alpha becomes opaque RGBA.
  writeFile(dir / "grey.png", encodePng(3, 1, PNG_FORMAT_GRAY, {0, 100, 255}));

  const auto a = loadPng(dir / "rgba.png");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->width, 2);
  EXPECT_EQ(a->height, 2);
  EXPECT_EQ(a->rgba, rgba);

  const auto g = loadPng(dir / "grey.png");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->width, 3);
  EXPECT_EQ(g->height, 1);
  // Each grey value v becomes v, v, v, 255.
  EXPECT_EQ(g->rgba, (std::vector<uint8_t>{0, 0, 0, 255, 100, 100, 100, 255, 255, 255, 255, 255}));
}

TEST(LoadPng, NothingForMissingDamagedOrTooLargeImages) {
  TempDir dir;
  std::vector<uint8_t> pixels(64 * 64 * 4);
  for (size_t k = 0; k < pixels.size(); ++k) pixels[k] = static_cast<uint8_t>(k * 7);
  const std::string good = encodePng(64, 64, PNG_FORMAT_RGBA, pixels);
  writeFile(dir / "good.png", good);
  ASSERT_TRUE(loadPng(dir / "good.png"));

  std::string badChecksum = good;
  // After the 8-byte signature and the chunk's 4-byte length and 4-byte type, the header data
  // begins at byte 16, so byte 20 lies inside it.
  badChecksum[20] ^= 0x10;  // inside the header chunk, whose CRC no longer fits
  std::string badData = good;
  badData[good.size() / 2] ^= 0x55;  // inside the compressed pixels
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"not a png", "GIF89a........"},
      {"signature only", good.substr(0, 8)},
      {"cut in the pixel data", good.substr(0, good.size() / 2)},
      {"header checksum", badChecksum},
      {"pixel data", badData},
  };
  for (const Case& c : cases) {
    writeFile(dir / "bad.png", c.bytes);
    EXPECT_FALSE(loadPng(dir / "bad.png")) << c.name;
  }
  EXPECT_FALSE(loadPng(dir / "missing.png"));
  EXPECT_FALSE(loadPng(dir.path()));  // a folder
  // The second argument limits the pixels: 64 × 64 is 4096, so a limit of 4095 refuses the image
  // and 4096 accepts it.
  EXPECT_FALSE(loadPng(dir / "good.png", 64 * 64 - 1));
  EXPECT_TRUE(loadPng(dir / "good.png", 64 * 64));
}

}  // namespace
