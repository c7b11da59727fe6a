#pragma once
// How reading one of the player's files went. Files on disk are untrusted: a file that is cut
// short or claims impossible counts gives what could be read before the fault, never more.
#include <string>

namespace ovrel::turn {

enum class ReadStatus {
  Read,     // the whole file was read
  Missing,  // there is no such file (or it cannot be opened); nothing was read
  Damaged,  // the file is cut short or inconsistent; what came before the fault was read
};

struct ReadOutcome {
  ReadStatus status = ReadStatus::Read;
  std::string problem;  // for the log: what is wrong and where ("" when Read or Missing)
};

}  // namespace ovrel::turn
