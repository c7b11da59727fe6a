// Seeds of the download answer reader and the entry decoder.
#include <string>

#include "devkit/package_encoder.hpp"
#include "seedgen.hpp"

namespace {

void httpSeeds(const std::filesystem::path& dir) {
  // The first byte chooses how the answer is split into receives.
  seedgen::writeSeed(dir, "length", "\x07HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nHallo");
  // Two chunks, the second with a ";x" extension after its size, then the zero chunk.
  seedgen::writeSeed(dir, "chunked",
                     "\x03HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nWald\r\n3;x\r\nbau\r\n0\r\n\r\n");
  // Neither a length nor chunking, so the body runs until the connection closes.
  seedgen::writeSeed(dir, "until-close", "\x20HTTP/1.1 302 Found\r\nServer: x\r\n\r\nweiter bis zum Ende");
  // A declared body length of zero.
  seedgen::writeSeed(dir, "not-found", "\x01HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
}

// Every seed here is produced by the devkit encoder, so all four are well-formed entries.
void decoderSeeds(const std::filesystem::path& dir) {
  std::string text;
  // Forty lines built from only seven names, giving highly repetitive text with non-ASCII bytes.
  for (int i = 0; i < 40; ++i) text += "Holzfäller " + std::to_string(i % 7) + ";Bretter;" + std::to_string(i * 37) + "\r\n";
  seedgen::writeSeed(dir, "text", ovrel::devkit::encodeEntry(text));
  std::string binary;
  // 600 bytes, each (i*i) % 251, so every value lies in 0..250.
  for (int i = 0; i < 600; ++i) binary.push_back(static_cast<char>((i * i) % 251));
  seedgen::writeSeed(dir, "binary-blocks", ovrel::devkit::encodeEntry(binary));
  ovrel::devkit::EncodeOptions narrow;
  // Index width 5 instead of the default, on input with a 300-byte run of 'a' and 70 trailing
  // NULs.
  narrow.indexWidth = 5;
  seedgen::writeSeed(dir, "narrow", ovrel::devkit::encodeEntry(std::string(300, 'a') + "bcdefg" + std::string(70, '\0'), narrow));
  seedgen::writeSeed(dir, "empty", ovrel::devkit::encodeEntry(""));
}

}  // namespace

SEEDGEN_TARGET("http_response", httpSeeds);
SEEDGEN_TARGET("package_decoder", decoderSeeds);
