/*
 * Dispatches the tool's command line. With no command it prints the usage to stderr and exits with
 * the usage code, and the version and help requests are answered here in either spelling. Any
 * other name is looked up first among the commands built into the tool and then among those its
 * helpers run, so a built-in command wins when both share a name. An exception that escapes a
 * command becomes one "lavix: ..." line and the failure code.
 */
#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "core/version.h"
#include "helper_commands.h"

namespace {

void PrintUsage(std::ostream& out) {
    out << "usage: lavix <command> [arguments]\n\ncommands:\n";
    struct Line {
        std::string_view name;
        std::string_view summary;
    };
    std::vector<Line> sorted;
    for (const auto& c : Kel::Tool::Commands()) sorted.push_back({c.name, c.summary});
    for (const auto& c : Kel::Tool::HelperCommands()) sorted.push_back({c.name, c.summary});
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const auto& c : sorted) {
        std::string name(c.name);
        // Pads each name to 18 characters so the summaries line up in one column, but always
        // leaves at least two spaces after a longer name; e.g. "symbols" (7 characters) becomes 18
        // wide, and a 20-character name becomes 22.
        name.resize(std::max<size_t>(name.size() + 2, 18), ' ');
        out << "  " << name << c.summary << "\n";
    }
    out << "  --version         print the library version\n"
           "  --help            print this help\n";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace Kel::Tool;
    try {
        if (argc < 2) {
            PrintUsage(std::cerr);
            return kExitUsage;
        }
        const std::string command = argv[1];
        if (command == "--version" || command == "version") {
            std::cout << "lavix " << Kel::LibraryVersion() << "\n";
            return kExitOk;
        }
        if (command == "--help" || command == "help") {
            PrintUsage(std::cout);
            return kExitOk;
        }
        const std::vector<std::string> args(argv + 2, argv + argc);
        if (const Command* c = FindCommand(command)) return c->run(args, std::cout, std::cerr);
        if (const HelperCommand* c = FindHelperCommand(command)) return RunHelperCommand(*c, argv, std::cerr);
        std::cerr << "lavix: unknown command '" << command << "'\n";
        PrintUsage(std::cerr);
        return kExitUsage;
    } catch (const std::exception& e) {
        std::cerr << "lavix: " << e.what() << "\n";
        return kExitFailure;
    }
}
