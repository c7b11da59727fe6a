// ovrel-seedgen CORPUSDIR [TARGET...]: writes the seed corpora below CORPUSDIR.
#include <fstream>
#include <iostream>

#include "seedgen.hpp"

namespace seedgen {

// A function-local static, so `Registrar` objects in any translation unit can append to the list
// during static initialisation, whatever the order; `main` reads it afterwards.
std::vector<Target>& targets() {
  static std::vector<Target> list;
  return list;
}

// Creates the whole directory chain first, then truncates any existing file of that name, so a
// rerun overwrites the old seeds.
void writeSeed(const std::filesystem::path& dir, const std::string& name, const std::string& bytes) {
  std::filesystem::create_directories(dir);
  std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace seedgen

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: ovrel-seedgen CORPUSDIR [TARGET...]\n";
    return 2;
  }
  const std::filesystem::path root = argv[1];
  int made = 0;
  for (const auto& t : seedgen::targets()) {
    bool wanted = argc == 2;
    // With no target names given, every registered target is wanted; otherwise only those whose
    // name equals any argument.
    for (int i = 2; i < argc; ++i) wanted = wanted || t.name == argv[i];
    if (!wanted) continue;
    t.generate(root / t.name);
    std::cout << "seeds written: " << t.name << "\n";
    ++made;
  }
  // Exit code 1 when no target matched, e.g. a misspelt name.
  return made > 0 ? 0 : 1;
}
