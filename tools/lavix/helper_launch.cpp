// Finding and starting the tool's helper programs (helper_commands.h).
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "commands.h"
#include "helper_commands.h"

#ifndef LAVIX_HELPER_DIR
#error "LAVIX_HELPER_DIR: the helpers' folder relative to the tool's own"
#endif

namespace Kel::Tool {

namespace {

constexpr HelperCommand kHelperCommands[] = {
    {"diagram", "parse Mermaid or PlantUML text (model as JSON) or render it as a drawing"},
    {"mcp", "serve a drawing to AI clients over MCP (mcp serve)"},
    {"chat", "let an AI model build a drawing with the MCP tools", "mcp"},
    {"render", "render a drawing as an SVG document"},
    {"import", "start a scaled drawing from a GPX or GML file, with a map behind it"},
    {"convert", "convert a drawing between JSON and binary"},
    {"info", "summarise a drawing file as JSON"},
    {"new", "write an empty drawing (JSON or binary)"},
    {"symbols", "inspect symbol libraries and move symbols to and from drawings"},
    {"edit", "edit a drawing in the browser"},
    {"print", "print a label design with its data on sheets (PDF or SVG pages)"},
};

// Relative to the tool's own file, wherever it was built or installed; never
// the working directory, the search path or the environment, so that no
// outside input decides which program the tool runs.
bool HelperPath(std::string_view command, std::string& path, std::ostream& err) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        err << "lavix: cannot find the tool's own file to run the " << command << " command: " << ec.message()
            << "\n";
        return false;
    }
    path = (self.parent_path() / LAVIX_HELPER_DIR / ("lavix-" + std::string(command))).lexically_normal().string();
    return true;
}

}  // namespace

std::span<const HelperCommand> HelperCommands() { return kHelperCommands; }

const HelperCommand* FindHelperCommand(std::string_view name) {
    for (const auto& c : kHelperCommands) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

int RunHelperCommand(const HelperCommand& command, char** argv, std::ostream& err) {
    std::string path;
    if (!HelperPath(command.program.empty() ? command.name : command.program, path, err)) return kExitFailure;
    // Whatever waits in our buffers would be lost with the process image.
    std::cout.flush();
    err.flush();
    argv[0] = path.data();
    ::execv(path.c_str(), argv);
    err << "lavix: cannot run the " << command.name << " command: " << path << ": " << std::strerror(errno) << "\n";
    return kExitFailure;
}

}  // namespace Kel::Tool
