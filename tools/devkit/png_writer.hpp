#pragma once
// PNG images for tests and the local game server (participants' logos). The client only reads PNG.
#include <cstdint>
#include <string>

#include "platform/image.hpp"

namespace ovrel::devkit {

// The PNG file bytes of an RGBA image, or "" when the image is empty or its pixel buffer does not
// hold width × height × 4 bytes.
std::string encodePng(const platform::Image& image);

// A small square logo of size × size pixels whose colours and pattern follow from seed: distinct
// seeds give distinguishable logos.
platform::Image makeLogo(uint32_t seed, int size = 32);

}  // namespace ovrel::devkit
