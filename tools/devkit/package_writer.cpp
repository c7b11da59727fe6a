/*
 * Lays out state packages. packageBytes writes the index entry and then one entry per file, in the
 * same order. Each entry leads with its decoded and stored sizes, so a reader can skip or decode
 * it. writePackage saves the bytes after creating the parent folders.
 */
#include "devkit/package_writer.hpp"

#include "platform/byte_io.hpp"
#include "platform/files.hpp"

namespace ovrel::devkit {

std::string packageEntry(std::string_view content, bool compress, const EncodeOptions& options) {
  std::string stored = compress ? encodeEntry(content, options) : std::string(content);
  if (stored.size() == content.size()) stored = std::string(content);
  platform::ByteWriter w;
  w.writeInt32(static_cast<int32_t>(static_cast<uint32_t>(content.size())));
  w.writeInt32(static_cast<int32_t>(static_cast<uint32_t>(stored.size())));
  w.writeRaw(stored);
  return w.take();
}

std::string packageIndex(const std::vector<PackageFile>& files) {
  platform::ByteWriter w;
  for (const PackageFile& f : files) {
    w.writeLine(f.directory);
    w.writeLine(f.name);
    // This is the raw content length, whether or not the file's entry is compressed.
    w.writeInt32(static_cast<int32_t>(f.content.size()));
  }
  return w.take();
}

std::string packageBytes(const std::vector<PackageFile>& files, bool compressIndex) {
  // The index always uses the default encoder options.
  std::string out = packageEntry(packageIndex(files), compressIndex);
  for (const PackageFile& f : files) out += packageEntry(f.content, f.compress, f.options);
  return out;
}

bool writePackage(const std::filesystem::path& file, const std::vector<PackageFile>& files, bool compressIndex) {
  if (file.has_parent_path() && !platform::makeDirectories(file.parent_path())) return false;
  return platform::safeSave(file, packageBytes(files, compressIndex));
}

}  // namespace ovrel::devkit
