#pragma once
// The command model: a player's turn for one round is an ordered list of command lines, each
// given on behalf of a player, company or bank. A line is "group;code;field3;...": the group and
// command codes select a row of the code table, which also says how many fields after the two
// codes form the line's key. Adding a command first removes the oldest command with the same key.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.hpp"

namespace ovrel::turn {

struct Command {
  std::string text;        // the command line (UTF-8 in memory, Latin-1 on disk)
  int32_t actorId = 0;     // the player, company or bank the command is given for
  int32_t actorKind = 0;   // its OwnerKind: 0 player, 1 company, 2 bank
  int32_t createdAt = 0;   // date value (seconds) of the moment it was added

  friend bool operator==(const Command&, const Command&) = default;
};

// The turn of one round, in the order of adding.
struct Turn {
  std::vector<Command> commands;
  // How often the stored turn has been sent (0 = never); kept from loading to the next store.
  int32_t sendCounter = 0;
};

// Commands the player gives every round; only text, actorId and actorKind are kept.
struct StandingCommands {
  std::vector<Command> commands;
};

// A row of the code table.
struct CodeInfo {
  std::string_view group;  // field 1
  std::string_view code;   // field 2
  // Fields 1 .. keyLength + 1 (the two codes and the fields after them) form the key; 0: no
  // key, commands of the code accumulate.
  int keyLength;
  // True when a dialog or action of the client writes this code (the others are only read back:
  // described and replaced by key).
  bool writtenByClient;
};

// Every command code the client knows, in table order.
const std::vector<CodeInfo>& codeTable();
// The row of (group, code), or nothing for an unknown code.
std::optional<CodeInfo> findCode(std::string_view group, std::string_view code);
// The key length of the line's codes; 0 for unknown codes.
int keyLength(std::string_view line);

// Deletes the first command of the turn whose fields 1 .. k + 1 are exactly those of the line,
// k being the line's key length (a command or line with fewer fields never matches; k = 0 deletes
// nothing). True when a command was deleted.
bool RemoveSameKeyCommand(Turn& turn, std::string_view line);

// What AddCommand did.
enum class AddResult {
  Added,
  // The line holds a line break or a NUL byte: stored, it would end early and shift every later
  // record of the turn file. Nothing was added.
  RefusedLineBreak,
};

// Removes the command with the same key (RemoveSameKeyCommand), then appends
// {line, actorId, actorKind, now} at the end of the turn.
AddResult AddCommand(Turn& turn, int32_t actorId, int32_t actorKind, std::string_view line,
                     platform::DateValue now);

// Checking a name the user typed before it goes into a command line (the founding of a company
// or bank). Fields have no escaping, so a ";" in a name would shift every later field.
enum class NameProblem { None, Empty, Separator, LineBreak };
NameProblem checkTypedName(std::string_view name);
// The German text a dialog shows for a refused name ("" for NameProblem::None); title
// kNameProblemTitle.
std::string_view nameProblemText(NameProblem problem);
inline constexpr std::string_view kNameProblemTitle = "Ungültiger Name";

// The two lines of a founding: "Au;FG;" (company, entityKind 1) or "Au;BG;" (bank, entityKind 2)
// with name, founder, capital and shares, then "Fi;IK2;" with founder, name, entityKind and the
// founder's shares. Both lines are given on behalf of the founder.
struct FoundingLines {
  NameProblem problem = NameProblem::None;  // not None: the name was refused, no lines
  std::string foundingLine;
  std::string initialSharesLine;
};
FoundingLines makeFoundingLines(int32_t entityKind, std::string_view name, int32_t founderId,
                                int32_t founderKind, int64_t capital, int64_t shares,
                                int64_t founderShares);

}  // namespace ovrel::turn
