// The commands of one program: the tool itself, or one of its helpers.
#include <vector>

#include "commands.h"

namespace Kel::Tool {

namespace {
std::vector<Command>& Registry() {
    static std::vector<Command> commands;
    return commands;
}
}  // namespace

bool RegisterCommand(const Command& command) {
    Registry().push_back(command);
    return true;
}

const std::vector<Command>& Commands() { return Registry(); }

const Command* FindCommand(std::string_view name) {
    for (const auto& c : Registry()) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

}  // namespace Kel::Tool
