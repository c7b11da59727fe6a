/*
 * Computes SHA-1 digests as hex through OpenSSL's EVP_Digest, and decodes Base64 in two passes.
 * The first pass, its own, checks the letters, the padding and the line ends and works out the
 * decoded size, so maxBytes is enforced before any buffer is made. Only then does EVP_DecodeBlock
 * run, on a copy without line ends.
 */
#include "net/digest.hpp"

#include <openssl/evp.h>

#include <climits>

namespace ovrel::net {

std::string sha1Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha1(), nullptr) != 1) return "";
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // The high nibble comes first: a byte 0x3c becomes "3c".
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 0x0F]);
  }
  return hex;
}

namespace {

bool isBase64Letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

bool base64Decode(std::string_view text, std::string& out, size_t maxBytes) {
  out.clear();
  // Only the letters count; line ends may wrap them. Validated here because the library's block
  // decoder lets "=" stand inside the text.
  size_t letters = 0;
  size_t padding = 0;
  for (const char c : text) {
    if (c == '\r' || c == '\n') continue;
    if (c == '=') {
      ++padding;
    } else if (isBase64Letter(c) && padding == 0) {
      ++letters;
    } else {
      return false;
    }
  }
  const size_t total = letters + padding;
  if (total % 4 != 0 || padding > 2) return false;
  // Each group of four letters yields three bytes, less one per "=": "TWE=" gives 4 / 4 * 3 - 1 =
  // 2 bytes.
  const size_t decoded = total / 4 * 3 - padding;
  // EVP_DecodeBlock takes an int length, hence the INT_MAX bound on the letter count.
  if (decoded > maxBytes || total > static_cast<size_t>(INT_MAX)) return false;

  std::string compact;
  compact.reserve(total);
  for (const char c : text) {
    if (c != '\r' && c != '\n') compact.push_back(c);
  }
  std::string buffer(total / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(buffer.data()),
                                reinterpret_cast<const unsigned char*>(compact.data()), static_cast<int>(total));
  if (n < 0 || static_cast<size_t>(n) != buffer.size()) return false;
  // The decoder fills all three bytes of the padded last group; trimming to decoded drops the
  // extra ones.
  buffer.resize(decoded);
  out = std::move(buffer);
  return true;
}

}  // namespace ovrel::net
