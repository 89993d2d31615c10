#include <cstring>
#include <iostream>
#include <string_view>

#include "core/errors.h"
#include "core/version.h"

namespace {

void PrintUsage(std::ostream& out) {
    out << "usage: lavix <command> [options]\n"
           "\n"
           "commands:\n"
           "  --version        print the library version\n"
           "  --help           print this help\n";
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc < 2) {
            PrintUsage(std::cerr);
            return 2;
        }
        std::string_view command = argv[1];
        if (command == "--version" || command == "version") {
            std::cout << "lavix " << Kel::LibraryVersion() << "\n";
            return 0;
        }
        if (command == "--help" || command == "help") {
            PrintUsage(std::cout);
            return 0;
        }
        std::cerr << "lavix: unknown command '" << command << "'\n";
        PrintUsage(std::cerr);
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "lavix: " << e.what() << "\n";
        return 1;
    }
}
