// ovrelctl turn: show a turn file, add a command to it, check it against a round's state, or write
// its send copy.
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "commands.hpp"
#include "console_ui.hpp"
#include "state_args.hpp"
#include "net/turn_file.hpp"
#include "platform/byte_io.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "platform/text.hpp"
#include "state/state_loader.hpp"
#include "turn/command.hpp"
#include "turn/describe.hpp"
#include "turn/state_index.hpp"
#include "turn/turn_check.hpp"
#include "views/turn_check_view.hpp"

namespace ovrelctl {

namespace {

namespace fs = std::filesystem;
using ovrel::turn::ReadStatus;

// The same string is registered as the one-line help text and printed by show, add and sendcopy on
// bad arguments; check prints its own shorter usage.
constexpr const char* kUsage =
    "turn show TURNFILE [--state STATEFILE [--player NAME]] | turn add TURNFILE ACTORID ACTORKIND LINE | "
    "turn check TURNFILE --state STATEFILE [--player NAME] [--json] | "
    "turn sendcopy TURNFILE GAME FIRSTNAME SURNAME PLAYERKEY OUT";

// The bounds passed to parseDecimal are the int32 range, so the cast below cannot narrow. Text
// that parseDecimal rejects or that falls outside the range gives nothing, and callers turn that
// into a usage error.
std::optional<int32_t> toInt32(const std::string& text) {
  const auto value = ovrel::platform::parseDecimal(text, INT32_MIN, INT32_MAX);
  if (!value) return std::nullopt;
  return static_cast<int32_t>(*value);
}

// This is the parsed turn together with the round taken from the file's header. add hands that
// round back to serializeTurnFile when it rewrites the file, so the header keeps it. damaged marks
// a turn that was read only in part.
struct LoadedTurn {
  ovrel::turn::Turn turn;
  int32_t round = 0;  // as the file's header says
  bool damaged = false;
};

// Reads a turn file given by its path. Reports a damaged file on stderr and keeps what could be
// read. Nothing when the file is missing (and `missingIsEmpty` is false) or unreadable.
std::optional<LoadedTurn> readTurnFile(const fs::path& file, bool missingIsEmpty) {
  LoadedTurn loaded;
  if (!ovrel::platform::isFile(file)) {
    if (missingIsEmpty) {
      // A new turn file takes its round from its name, "<round>.ovrtrn".
      loaded.round = toInt32(file.stem().string()).value_or(0);
      return loaded;
    }
    std::cerr << "Die Datei " << file.string() << " gibt es nicht.\n";
    return std::nullopt;
  }
  std::string bytes;
  // The cap handed to readWholeFile is 256 << 20 = 268435456 bytes.
  if (!ovrel::platform::readWholeFile(file, bytes, size_t{256} << 20)) {
    std::cerr << "Die Datei " << file.string() << " kann nicht gelesen werden.\n";
    return std::nullopt;
  }
  ovrel::platform::ByteReader header(bytes);
  // The header is read apart from parseTurnFile: it skips three int32 values, takes the round from
  // the fourth and requires a fifth. A file shorter than five int32 values is refused here, before
  // any parsing.
  if (!header.skipInt32(3) || !header.readInt32(loaded.round) || !header.skipInt32(1)) {
    std::cerr << "Die Datei " << file.string() << " ist kürzer als der Kopf einer Spielzugdatei.\n";
    return std::nullopt;
  }
  const auto outcome = ovrel::net::parseTurnFile(bytes, loaded.turn);
  // A damaged file still returns what was parsed. show lists it and exits 1, add refuses to
  // rewrite it, and check ends with 2.
  if (outcome.status == ReadStatus::Damaged) {
    std::cerr << "Die Datei " << file.string() << " ist beschädigt: " << outcome.problem << "\n";
    loaded.damaged = true;
  }
  return loaded;
}

int runShow(Args args) {
  bool ok = true;
  // takeOption removes each option together with its value, so only the positional TURNFILE should
  // be left. --player is used only for loading the state, so it is rejected without --state.
  const std::string stateFile = takeOption(args, "--state", ok);
  const std::string player = takeOption(args, "--player", ok);
  if (!ok || args.size() != 1) return usageError(std::string("usage: ") + kUsage);
  if (!player.empty() && stateFile.empty()) return usageError("--player needs --state");

  const auto loaded = readTurnFile(args[0], false);
  if (!loaded) return 1;

  // Without --state this stays default-constructed and the index is built over an empty state; the
  // descriptions that need it are then not printed.
  ovrel::state::GameState state;
  if (!stateFile.empty()) {
    if (!ovrel::platform::isFile(stateFile)) {
      std::cerr << "Die Datei " << stateFile << " gibt es nicht.\n";
      return 1;
    }
    ovrel::state::StateReadOptions options;
    if (!player.empty()) options.expectedPlayer = player;
    // The loader's messages go to stderr so that stdout carries only the listing. Its questions
    // are answered with the default No or Cancel.
    ConsoleUi ui(std::cerr);
    if (!ovrel::state::loadStateFile(stateFile, options, state, ui)) return 1;
  }
  const ovrel::turn::StateIndex index(state);

  // The output is two summary lines, then one TAB-separated line per command: actorId, actorKind,
  // the text, and a description when a state was given.
  std::cout << "send counter: " << loaded->turn.sendCounter << "\n";
  std::cout << "commands: " << loaded->turn.commands.size() << "\n";
  for (const auto& c : loaded->turn.commands) {
    std::cout << c.actorId << "\t" << c.actorKind << "\t" << c.text;
    if (!stateFile.empty()) std::cout << "\t" << ovrel::turn::DescribeCommand(index, c.text);
    std::cout << "\n";
  }
  // The commands that could be read are still listed, but the exit code reports the damage.
  return loaded->damaged ? 1 : 0;
}

int runAdd(const Args& args) {
  if (args.size() != 4) return usageError(std::string("usage: ") + kUsage);
  const auto actorId = toInt32(args[1]);
  const auto actorKind = toInt32(args[2]);
  if (!actorId || !actorKind) return usageError("ACTORID and ACTORKIND must be numbers");

  // missingIsEmpty is true here, so add on a file that does not exist starts an empty turn and
  // creates the file.
  auto loaded = readTurnFile(args[0], true);
  if (!loaded) return 1;
  // Serializing writes only the commands that were parsed, so rewriting a damaged file would lose
  // the part that could not be read.
  if (loaded->damaged) {
    std::cerr << "Eine beschädigte Datei wird nicht überschrieben.\n";
    return 1;
  }
  const ovrel::platform::SystemClock clock;
  // Every result other than Added is reported with the line-break message. The command is stamped
  // with the clock's current time.
  if (ovrel::turn::AddCommand(loaded->turn, *actorId, *actorKind, args[3], clock.now()) !=
      ovrel::turn::AddResult::Added) {
    std::cerr << "Ein Befehl darf keinen Zeilenumbruch enthalten.\n";
    return 1;
  }
  // The turn is written back with the round from the header, or with the round taken from the file
  // name for a new file.
  if (!ovrel::platform::safeSave(args[0], ovrel::net::serializeTurnFile(loaded->turn, loaded->round))) {
    std::cerr << "Die Datei " << args[0] << " kann nicht geschrieben werden.\n";
    return 1;
  }
  return 0;
}

// The findings of the turn check, one per line: the command's number, then the cells of the list
// "Zugprüfung" separated by TABs; or everything as JSON. The status line goes to stderr. Exit 0
// without Fehler, 1 with Fehler, 2 for bad arguments or a file that cannot be read whole.
int runCheck(Args args) {
  bool ok = true;
  const std::string stateFile = takeOption(args, "--state", ok);
  const std::string player = takeOption(args, "--player", ok);
  const bool json = takeFlag(args, "--json");
  // A leftover word starting with "--" is an unknown option and would otherwise be taken as
  // TURNFILE.
  if (!ok || args.size() != 1 || args[0].starts_with("--") || stateFile.empty()) {
    return usageError("usage: turn check TURNFILE --state STATEFILE [--player NAME] [--json]");
  }

  const auto loaded = readTurnFile(args[0], false);
  // A damaged turn would be checked only in part: a clean result would mislead.
  if (!loaded || loaded->damaged) return 2;

  // The state arguments are rebuilt as FILE [--player NAME] and checked by the shared loader with
  // minPositional 1. No --full is passed, so the player variant is read. Either failure code from
  // the loader becomes 2 here.
  Args stateArgs{stateFile};
  if (!player.empty()) stateArgs.insert(stateArgs.end(), {"--player", player});
  LoadedState state;
  if (loadStateFromArgs(stateArgs, 1, kUsage, state)) return 2;

  const ovrel::turn::StateIndex index(state.state);
  // The player of the file acts; with --player the loader has made sure it is that one.
  const ovrel::state::Player* me = nullptr;
  // me stays null when the state names no player, or when no player carries that name; CheckTurn
  // is then given null.
  for (const auto& p : state.state.players) {
    if (!state.state.playerName.empty() && p.name == state.state.playerName) {
      me = &p;
      break;
    }
  }
  const auto check = ovrel::turn::CheckTurn(index, loaded->turn, me);
  const auto list = ovrel::views::turnCheckList(index, check);
  if (json) {
    nlohmann::ordered_json findings = nlohmann::ordered_json::array();
    for (const auto& f : check.findings) {
      // f.position is a 0-based index into the turn's commands. The JSON numbers commands from 1,
      // so position 0 is shown as "command": 1.
      const auto& c = loaded->turn.commands[f.position];
      findings.push_back({{"command", f.position + 1},
                          {"severity", ovrel::turn::severityText(f.severity)},
                          {"actor", {{"id", f.actor.id}, {"kind", f.actor.kind}}},
                          {"line", c.text},
                          {"description", f.description},
                          {"message", f.message}});
    }
    // ordered_json keeps the members in the order written here. The dump indents by 2, does not
    // escape non-ASCII, and replaces invalid UTF-8 instead of throwing.
    std::cout << nlohmann::ordered_json{{"errors", check.errors},
                                        {"hints", check.hints},
                                        {"status", ovrel::views::turnCheckStatus(check)},
                                        {"findings", findings}}
                     .dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
              << "\n";
  } else {
    // Each row starts with its id, followed by its cells separated by TABs. The status line goes
    // to stderr so that stdout holds only the rows.
    for (const auto& row : list.rows) {
      std::cout << row.id;
      for (size_t i = 0; i < row.cells.size(); ++i) std::cout << "\t" << row.cells[i];
      std::cout << "\n";
    }
    std::cerr << ovrel::views::turnCheckStatus(check) << "\n";
  }
  return check.errors > 0 ? 1 : 0;
}

int runSendCopy(const Args& args) {
  if (args.size() != 6) return usageError(std::string("usage: ") + kUsage);
  const auto loaded = readTurnFile(args[0], false);
  if (!loaded) return 1;
  // GAME is passed on its own; FIRSTNAME, SURNAME and PLAYERKEY form the sign-in record. The copy
  // built from them is saved with OwnerOnly access.
  const ovrel::store::SignInRecord signIn{args[2], args[3], args[4]};
  const ovrel::platform::SystemClock clock;
  if (!ovrel::platform::safeSave(args[5], ovrel::net::buildSendCopy(loaded->turn, args[1], signIn, clock.now()),
                                 ovrel::platform::Access::OwnerOnly)) {
    std::cerr << "Die Datei " << args[5] << " kann nicht geschrieben werden.\n";
    return 1;
  }
  return 0;
}

// The first word picks the sub-command and the rest is passed on. show and check take their Args
// by value because takeOption and takeFlag edit them.
int runTurn(const Args& input) {
  if (input.empty()) return usageError(std::string("usage: ") + kUsage);
  const Args rest(input.begin() + 1, input.end());
  if (input[0] == "show") return runShow(rest);
  if (input[0] == "add") return runAdd(rest);
  if (input[0] == "check") return runCheck(rest);
  if (input[0] == "sendcopy") return runSendCopy(rest);
  return usageError(std::string("usage: ") + kUsage);
}

}  // namespace

// This registers "turn" during static initialization, before main runs.
OVRELCTL_COMMAND("turn", kUsage, runTurn);

}  // namespace ovrelctl
