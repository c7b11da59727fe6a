#pragma once
// A new logo chosen by the player is kept as an icon file beside the game's other files. An icon
// file (".ico") may hold its picture as a whole PNG, so the chosen PNG is stored unchanged inside
// the icon container: nothing is re-encoded and nothing of the picture is lost.
#include <cstddef>
#include <string>
#include <string_view>

namespace ovrel::shell {

// A 16 × 16 logo is a few hundred bytes; a file far larger than any such PNG is not read.
inline constexpr size_t kMaxLogoFileBytes = size_t{1} << 20;

// The bytes of an icon file with one image, the given PNG of width × height pixels (1..256 each):
// the 6-byte directory (reserved 0, type 1, count 1), one 16-byte entry (width and height, 0 for
// 256; no palette; 1 plane; 32 bits per pixel; the PNG's size; its offset 22), then the PNG.
std::string icoFromPng(std::string_view png, int width, int height);

}  // namespace ovrel::shell
