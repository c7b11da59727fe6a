#include "shell/profile_cipher.hpp"

#include <algorithm>

namespace ovrel::shell {

namespace {

// The key buffer: bytes addressed singly and as little-endian words.
class KeyBuffer {
 public:
  explicit KeyBuffer(size_t words) : bytes_(words * 4, 0) {}

  uint8_t& byte(size_t i) { return bytes_[i]; }
  [[nodiscard]] int8_t signedByte(size_t i) const { return static_cast<int8_t>(bytes_[i]); }
  [[nodiscard]] uint32_t word(size_t i) const {
    const uint8_t* b = &bytes_[i * 4];
    return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
  }
  void setWord(size_t i, uint32_t v) {
    uint8_t* b = &bytes_[i * 4];
    for (int s = 0; s < 4; ++s) b[s] = static_cast<uint8_t>(v >> (8 * s));
  }
  [[nodiscard]] uint32_t sumOfWords(size_t count) const {
    uint32_t sum = 0;
    for (size_t i = 0; i < count; ++i) sum += word(i);
    return sum;
  }

 private:
  std::vector<uint8_t> bytes_;
};

int floorLog2(uint64_t v) {
  int e = -1;
  while (v != 0) {
    v >>= 1;
    ++e;
  }
  return e;
}

// Rounds num / den (den > 0, no remainder information lost) to the nearest integer, ties to even.
uint64_t divideRoundingToEven(uint64_t num, uint64_t den) {
  uint64_t q = num / den;
  const uint64_t rem = num % den;
  const uint64_t twice = rem * 2;  // rem < den <= 2^62, so this cannot wrap
  if (twice > den || (twice == den && (q & 1) != 0)) ++q;
  return q;
}

}  // namespace

namespace cipher_detail {

int64_t quarterOfRatio(uint64_t numerator, uint64_t denominator) {
  if (numerator == 0 || denominator == 0) return 0;
  // The quotient lies in [2^e, 2^(e+1)) with e = floor(log2(numerator / denominator)).
  int e = floorLog2(numerator) - floorLog2(denominator);
  const auto atLeastPowerOfTwo = [&](int exponent) {
    // numerator / denominator >= 2^exponent, compared without rounding.
    if (exponent >= 0) {
      const int room = 63 - floorLog2(denominator);
      if (exponent > room) return false;
      return numerator >= (denominator << exponent);
    }
    const int room = 63 - floorLog2(numerator);
    if (-exponent > room) return true;
    return (numerator << -exponent) >= denominator;
  };
  if (!atLeastPowerOfTwo(e)) --e;
  // Single precision keeps 24 significant bits: the mantissa m = round(q × 2^(23 - e)) lies in
  // [2^23, 2^24] and the rounded quotient is m × 2^(e - 23).
  const int shift = 23 - e;
  uint64_t mantissa = 0;
  if (shift >= 0) {
    // The quotient is below 2^(e+1), so numerator × 2^shift stays below 2^24 × denominator,
    // which 128 bits hold.
    const unsigned __int128 scaled = static_cast<unsigned __int128>(numerator) << shift;
    const unsigned __int128 q = scaled / denominator;
    const unsigned __int128 rem = scaled % denominator;
    mantissa = static_cast<uint64_t>(q);
    if (rem * 2 > denominator || (rem * 2 == denominator && (mantissa & 1) != 0)) ++mantissa;
  } else {
    const unsigned __int128 scaledDen = static_cast<unsigned __int128>(denominator) << -shift;
    const unsigned __int128 q = numerator / scaledDen;
    const unsigned __int128 rem = numerator % scaledDen;
    mantissa = static_cast<uint64_t>(q);
    if (rem * 2 > scaledDen || (rem * 2 == scaledDen && (mantissa & 1) != 0)) ++mantissa;
  }
  // Quarter of m × 2^(e - 23) is m × 2^(e - 25), rounded to an integer with ties to even.
  const int exponent = e - 25;
  if (exponent >= 0) return static_cast<int64_t>(mantissa << exponent);
  if (-exponent >= 63) return 0;
  return static_cast<int64_t>(divideRoundingToEven(mantissa, uint64_t{1} << -exponent));
}

std::vector<int64_t> stepTable(const std::vector<uint8_t>& keyBytes) {
  const int64_t K = static_cast<int64_t>(keyBytes.size());
  const int64_t W = K / 4;
  const uint8_t largest = keyBytes.empty() ? 0 : *std::max_element(keyBytes.begin(), keyBytes.end());
  if (largest == 0) return {};
  std::vector<int64_t> y(keyBytes.size());
  int64_t a = 1;
  int64_t b = 1;
  std::optional<int64_t> previous;
  const auto turnAtEnds = [&] {
    if (a == W - 1 || a == 1) b = -b;
  };
  for (size_t i = 0; i < keyBytes.size(); ++i) {
    int64_t value = quarterOfRatio(uint64_t{keyBytes[i]} * static_cast<uint64_t>(K), largest);
    // Equal neighbours would make the main pass re-mix the same words in the same rhythm: a value
    // equal to its predecessor is replaced by the next value of a counter running between 1 and
    // W - 1.
    if (previous && value == *previous) {
      if (a == *previous) {
        a += b;
        turnAtEnds();
      }
      value = a;
      a += b;
      turnAtEnds();
    }
    if (value == 0) value = 1;
    y[i] = value;
    previous = value;
  }
  return y;
}

}  // namespace cipher_detail

std::optional<std::string> ProfileCipher(std::string_view data, std::string_view key, CipherMode mode) {
  const bool enciphering = mode == CipherMode::Encipher;
  const size_t k = key.size();
  if (k < kMinCipherKeyBytes || k > kMaxCipherKeyBytes || data.empty()) return std::nullopt;
  uint32_t header = 0;
  std::string_view payload = data;
  if (!enciphering) {
    if (data.size() < 5) return std::nullopt;
    for (int s = 0; s < 4; ++s) header |= uint32_t{static_cast<uint8_t>(data[static_cast<size_t>(s)])} << (8 * s);
    payload = data.substr(4);
  }
  const size_t n = payload.size();
  const size_t L = (n + 3) / 4 * 4;
  const size_t K = k % 4 == 0 ? k : k / 4 * 4 + 4;
  const size_t r = k % 4;
  const size_t W = K / 4;
  const uint32_t sign = enciphering ? 1u : static_cast<uint32_t>(-1);

  std::vector<uint32_t> D(L / 4, 0);
  for (size_t i = 0; i < n; ++i) D[i / 4] |= uint32_t{static_cast<uint8_t>(payload[i])} << (8 * (i % 4));
  KeyBuffer B(W + 1);
  for (size_t i = 0; i < k; ++i) B.byte(i) = static_cast<uint8_t>(key[i]);
  std::vector<uint32_t> X(W, 0);
  uint32_t S = enciphering ? 0 : header;

  // Pad a key whose length is not a multiple of 4 in its last r byte positions only.
  if (r != 0) {
    size_t j = 0;
    for (size_t i = K - r; i < K; ++i, j += 5) B.byte(i) = static_cast<uint8_t>(B.byte(j) + B.byte(j + 5));
  }
  B.setWord(W, B.sumOfWords(W));

  std::vector<uint8_t> padded(K);
  for (size_t i = 0; i < K; ++i) padded[i] = B.byte(i);
  const std::vector<int64_t> Y = cipher_detail::stepTable(padded);
  if (Y.empty()) return std::nullopt;

  // Fold the key onto itself from both ends; later positions see the bytes already changed.
  for (size_t i = 0, t = K - 1; i < K; ++i, --t) B.byte(i) = static_cast<uint8_t>(B.byte(i) + B.byte(t));
  // Shuffle: each byte adds the byte its own signed value points at.
  const auto Ks = static_cast<int64_t>(K);
  for (size_t i = 0; i < K; ++i) {
    const int64_t f = B.signedByte(i);
    int64_t p = (f + static_cast<int64_t>(i)) % Ks;
    if (p < 0) p += Ks;
    const int64_t d = B.signedByte(static_cast<size_t>(p));
    B.byte(i) = static_cast<uint8_t>(f + d);
  }
  const uint32_t T = B.sumOfWords(W);

  // Key mixing: v runs down through W - 1 .. 1; the word W (the key's sum) takes part.
  size_t v = W / 2;
  for (size_t j = 0; j < W; ++j) {
    for (size_t e = 0; e < W; ++e) {
      const size_t x = v == e ? e + 1 : v;
      B.setWord(j, B.word(j) + B.word(x) + T);
      X[j] = B.word(j);
      if (--v == 0) v = W - 1;
    }
  }
  uint32_t allX = 0;
  for (const uint32_t w : X) allX ^= w;

  const auto whiten = [&] {
    size_t z = 0;
    for (uint32_t& word : D) {
      word ^= X[z] ^ S;
      if (++z == W - 1) z = 0;
    }
  };
  if (!enciphering) {
    S ^= allX;
    whiten();
  }

  // Main pass. Every value of the step table lies in 1..W (the quotient is at most K, a quarter of
  // it at most W, and the counter stays below W), so p and e never pass the word W, and x never
  // passes W because v stays within 1..W - 1.
  size_t u = K / 2;
  v = W / 2;
  size_t p = W;
  for (uint32_t& word : D) {
    S += word;
    word -= sign * (B.word(p) + T);
    ++p;
    if (static_cast<int64_t>(p) < Y[u]) continue;
    p = 0;
    if (--u == 0) {
      u = K - 1;
      continue;
    }
    const auto last = static_cast<size_t>(Y[u]);
    for (size_t e = 0; e <= last; ++e) {
      const size_t x = v == e ? e + 1 : v;
      B.setWord(e, B.word(e) + B.word(x));
      if (++v == W) v = 1;
    }
  }

  if (enciphering) {
    whiten();
    S ^= allX;
  }

  std::string out;
  out.reserve(n + 4);
  if (enciphering) {
    for (int s = 0; s < 4; ++s) out.push_back(static_cast<char>(static_cast<uint8_t>(S >> (8 * s))));
  }
  for (size_t i = 0; i < n; ++i) out.push_back(static_cast<char>(static_cast<uint8_t>(D[i / 4] >> (8 * (i % 4)))));
  return out;
}

std::string EscapeEncode(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (const char c : bytes) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\0': out += "\\0"; break;
      case '\'': out += "\\1"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string EscapeDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out.push_back(text[i]);
      continue;
    }
    if (i + 1 == text.size()) break;  // a lone "\" at the very end
    const char next = text[++i];
    out.push_back(next == '0' ? '\0' : next == '1' ? '\'' : next);
  }
  return out;
}

std::string Encipher(std::string_view text, std::string_view key) {
  if (text.empty()) return std::string(text);
  const std::optional<std::string> bytes = ProfileCipher(text, key, CipherMode::Encipher);
  return bytes ? EscapeEncode(*bytes) : std::string(text);
}

std::string Decipher(std::string_view text, std::string_view key) {
  if (text.size() < 2) return std::string(text);
  const std::string bytes = EscapeDecode(text);
  if (bytes.size() < 5) return std::string(text);
  std::optional<std::string> plain = ProfileCipher(bytes, key, CipherMode::Decipher);
  if (!plain) return std::string(text);
  const size_t zero = plain->find('\0');
  if (zero != std::string::npos) plain->resize(zero);
  return *plain;
}

}  // namespace ovrel::shell
