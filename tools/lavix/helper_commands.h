#pragma once

// The heavy commands (diagram layout with Graphviz and fonts, the MCP server
// with HTTP and TLS, rendering with texts measured in real fonts) are programs of their own, lavix-<command>, which the
// tool runs in its place only when one of them is asked for: every other
// command starts with nothing but the tool itself, which carries its C++
// runtime and the engine parts it uses. A helper takes the tool's command
// line unchanged and keeps its process, so exit codes, signals and the
// standard streams are the tool's.

#include <iosfwd>
#include <span>
#include <string_view>

namespace Kel::Tool {

// A command run by a helper, listed here so that `lavix --help` names it
// without starting anything.
struct HelperCommand {
    std::string_view name;
    std::string_view summary;
    // The helper that holds the command, lavix-<program>, when it is not
    // lavix-<name> (`chat` runs in the MCP helper, beside the tools it uses).
    std::string_view program = {};
};

std::span<const HelperCommand> HelperCommands();
const HelperCommand* FindHelperCommand(std::string_view name);

// Replaces the process with the command's helper, found beside the tool;
// returns only when that fails, with the reason on `err`.
int RunHelperCommand(const HelperCommand& command, char** argv, std::ostream& err);

}  // namespace Kel::Tool
