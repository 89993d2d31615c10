// The main function of a helper program (helper_commands.h): the commands
// compiled into it, run from the tool's command line.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"

int main(int argc, char** argv) {
    using namespace Kel::Tool;
    try {
        const Command* command = argc >= 2 ? FindCommand(argv[1]) : nullptr;
        if (command == nullptr) {
            std::cerr << "lavix: this helper has no command '" << (argc >= 2 ? argv[1] : "") << "'\n";
            return kExitUsage;
        }
        const std::vector<std::string> args(argv + 2, argv + argc);
        return command->run(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "lavix: " << e.what() << "\n";
        return kExitFailure;
    }
}
