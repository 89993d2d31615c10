// `lavix messages`: the message table, for translators and scripts.
#include <optional>
#include <ostream>
#include <string>

#include "commands.h"
#include "document/messages/messages.h"

namespace {

using namespace Kel::Tool;

// Printed to out for --help and after every argument error to err, so a caller always sees what
// the command accepts.
constexpr const char* kUsage =
    "usage: lavix messages [--lang FILE] [--count] [--write FILE]\n"
    "  (at least one of --count and --write)\n"
    "  --lang FILE    load the language file FILE first (it must exist)\n"
    "  --count        print the number of entries of the table\n"
    "  --write FILE   write the whole table to FILE as a language file\n";

// All arguments are read before any work is done. The steps then run in a fixed order whatever the
// command-line order: load the language, write the table, print the count. Argument errors return
// kExitUsage. An EMsgError from the message functions returns kExitFailure.
int RunMessages(CommandArgs args, std::ostream& out, std::ostream& err) {
    std::optional<std::string> language;
    std::optional<std::string> writeTo;
    bool count = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The missing-value check comes before dispatch, so a trailing option is refused instead
        // of read past the end. For example, {"--count", "--write"} reaches i = 1, and 1 + 1 >= 2
        // gives a usage error.
        const bool takesValue = arg == "--lang" || arg == "--write";
        if (takesValue && i + 1 >= args.size()) {
            err << "lavix messages: " << arg << " needs a file name\n" << kUsage;
            return kExitUsage;
        }
        if (arg == "--help") {
            out << kUsage;
            return kExitOk;
        } else if (arg == "--count") {
            count = true;
        } else if (arg == "--lang") {
            // A repeated --lang or --write keeps the last value given.
            language = args[++i];
        } else if (arg == "--write") {
            writeTo = args[++i];
        } else {
            err << "lavix messages: unknown argument '" << arg << "'\n" << kUsage;
            return kExitUsage;
        }
    }
    // --lang on its own has no visible effect, so it is refused as nothing to do.
    if (!count && !writeTo) {
        err << "lavix messages: nothing to do\n" << kUsage;
        return kExitUsage;
    }

    try {
        // Loading first means the written file and the printed count both reflect the language
        // file.
        if (language) Kel::TLVXMsg::LoadLanguageFile(*language);
        if (writeTo) Kel::TLVXMsg::SaveToIniFile(*writeTo);
        if (count) out << Kel::TLVXMsg::Count() << "\n";
    } catch (const Kel::EMsgError& e) {
        err << "lavix messages: " << e.what() << "\n";
        return kExitFailure;
    }
    return kExitOk;
}

const bool kRegistered = RegisterCommand(
    {"messages", "count the message table or write it as a language file", &RunMessages});

}  // namespace
