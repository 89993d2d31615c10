#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Kel::Tool {

// Exit codes shared by every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the job could not be done (I/O, internal error)
inline constexpr int kExitUsage = 2;    // bad arguments or invalid input text

using CommandArgs = std::span<const std::string>;

// One `lavix <name> ...` command. `run` gets the arguments after the name.
struct Command {
    std::string_view name;
    std::string_view summary;  // one line for `lavix --help`
    int (*run)(CommandArgs args, std::ostream& out, std::ostream& err);
};

// Each command file registers itself at start-up:
//   static const bool kRegistered = Kel::Tool::RegisterCommand({"barcode", "...", &RunBarcode});
bool RegisterCommand(const Command& command);
const std::vector<Command>& Commands();
// The registered command of that name, or none.
const Command* FindCommand(std::string_view name);

}  // namespace Kel::Tool
