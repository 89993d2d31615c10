// `lavix symbols`: symbol libraries inspected, a symbol drawn to SVG, and
// symbols moved between drawings, JSON definitions and libraries.
#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "commands.h"
#include "core/errors.h"
#include "core/text_compare.h"
#include "drawing_command.h"
#include "host/file_io.h"
#include "host/host_document.h"
#include "host/host_symbols.h"
#include "items/symbols/library.h"
#include "json/json.h"
#include "json/json_reader.h"

namespace {

using namespace Kel::Tool;
using namespace Kel::Tool::Drawing;
using Kel::Base::TLVXBaseLibSymbol;
using Kel::Host::THostLabel;
using Kel::Symbol::TLVXLibrary;

// Printed for --help and to err when no arguments are given or an argument is wrong.
constexpr const char* kUsage =
    "usage: lavix symbols list LIBRARY\n"
    "       lavix symbols show LIBRARY SYMBOL [-o OUT.svg]\n"
    "       lavix symbols add LIBRARY SOURCE [SYMBOL...] [--name NAME]\n"
    "       lavix symbols extract LIBRARY SYMBOL --into DRAWING [--at X,Y] [--scale S] [--angle DEG] [-o OUT]\n"
    "  SYMBOL is a name or a GUID, either compared ignoring case.\n"
    "  list     one line per symbol: GUID, name, category, unit, elements, link points.\n"
    "  show     the symbol drawn as an SVG document, to OUT.svg or standard output.\n"
    "  add      copies symbols into LIBRARY (created when missing; one of the same GUID\n"
    "           is replaced) from SOURCE: a JSON definition (one object, or an array of\n"
    "           them) or a drawing (.json or .lvx), all its symbols or those named.\n"
    "           --name names the library.\n"
    "  extract  copies the symbol into DRAWING (created when missing) and places it with\n"
    "           its insertion point at X,Y in the drawing's unit (default 0,0), scaled by S\n"
    "           and turned by DEG degrees clockwise; writes DRAWING, or OUT when given.\n";

// words holds the positional arguments in order: the library, then the symbol or source, then any
// symbol names for add. The numbers default to the origin, unit scale and no turn.
struct TOptions {
    std::vector<std::string> words;
    std::optional<std::string> output, into, name;
    double x = 0, y = 0, scale = 1, angle = 0;
};

// A finite number written whole, whatever the locale.
bool ParseNumber(const std::string& text, double& value) {
    // std::from_chars ignores the locale. It must consume the whole text, so "1.5mm" and "" fail.
    // The result must also be finite, so "inf" and "nan" fail. On failure, value is left
    // unchanged.
    double v = 0;
    const char* end = text.data() + text.size();
    const auto res = std::from_chars(text.data(), end, v);
    if (text.empty() || res.ec != std::errc() || res.ptr != end || !std::isfinite(v)) return false;
    value = v;
    return true;
}

// Options anywhere after the subcommand; a problem, or "".
std::string ParseOptions(CommandArgs args, TOptions& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Advances i past the value only when one exists; at the end of the arguments it returns
        // null without moving.
        auto next = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        if (arg == "-o" || arg == "--output" || arg == "--into" || arg == "--name") {
            const std::string* v = next();
            if (!v) return arg + " needs a value";
            (arg == "--into" ? o.into : arg == "--name" ? o.name : o.output) = *v;
        } else if (arg == "--at") {
            const std::string* v = next();
            // "3,4" sets x = 3 and y = 4. A value with no comma, or a missing value, gives npos
            // and the error.
            const auto comma = v ? v->find(',') : std::string::npos;
            if (comma == std::string::npos || !ParseNumber(v->substr(0, comma), o.x) ||
                !ParseNumber(v->substr(comma + 1), o.y))
                return "--at needs X,Y";
        } else if (arg == "--scale" || arg == "--angle") {
            const std::string* v = next();
            // The conditional picks which field ParseNumber writes into, so one parse line serves
            // both options.
            if (!v || !ParseNumber(*v, arg == "--scale" ? o.scale : o.angle)) return arg + " needs a number";
        } else if (arg.size() > 1 && arg[0] == '-') {
            return "unknown argument '" + arg + "'";
        } else {
            // Positional words are collected wherever they appear between options.
            o.words.push_back(arg);
        }
    }
    return {};
}

void LoadLibrary(TLVXLibrary& library, const std::string& file) { library.LoadFromFile(file, "*"); }

// Throws EKELError naming the library file when neither a name nor a GUID matches.
TLVXBaseLibSymbol& Find(TLVXLibrary& library, const std::string& file, const std::string& symbol) {
    if (auto* found = Kel::Host::FindSymbol(library, symbol)) return *found;
    throw Kel::EKELError(file + " holds no symbol named " + symbol);
}

std::string WriteDrawing(THostLabel& document, const std::string& path) {
    document.SaveAs(path);
    return path;
}

// One line per symbol, adding "paper size" when GetNotDrawScale is set.
int List(TOptions& o, std::ostream& out) {
    TLVXLibrary library;
    LoadLibrary(library, o.words[0]);
    out << "library " << library.GetName() << ": " << library.GetCount() << " symbols\n";
    for (const auto& s : library.Symbols())
        out << s->GetGuid() << "  " << s->GetName() << "  [" << library.CategoryKey(*s) << "]  "
            << Kel::Symbol::SymUnitText(s->GetUnits()) << "  " << s->GetCount() << " elements  " << s->GetNumLinks()
            << " link points" << (s->GetNotDrawScale() ? "  paper size" : "") << "\n";
    return kOk;
}

// Places the symbol at the origin of a fresh document with --scale and --angle; --at and --into
// are not used here. Without -o, the SVG goes to standard output.
int Show(TOptions& o, std::ostream& out) {
    TLVXLibrary library;
    LoadLibrary(library, o.words[0]);
    THostLabel document;
    Kel::Host::PlaceSymbol(document, Find(library, o.words[0], o.words[1]), 0, 0, o.scale, o.angle);
    const std::string svg = document.RenderSVG();
    if (!o.output) {
        out << svg;
        return kOk;
    }
    Kel::Host::WriteFileAtomically(*o.output, svg);
    out << "wrote " << *o.output << "\n";
    return kOk;
}

// The definitions of a SOURCE file: JSON definitions, or a drawing's.
std::vector<std::unique_ptr<TLVXBaseLibSymbol>> SourceSymbols(const std::string& source) {
    std::vector<std::unique_ptr<TLVXBaseLibSymbol>> found;
    if (Kel::Host::FileExtension(source) == ".json") {
        const auto bytes = Kel::Host::ReadWholeFile(source);
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        Kel::Json::TJsonValue root;
        try {
            root = Kel::Json::ReadJson(text);
        } catch (const std::exception& e) {
            throw Kel::EKELError(source + ": " + e.what());
        }
        const bool definitions = root.is_array() || (root.is_object() && root.contains("Def"));
        if (definitions) {
            // A single definition object is wrapped into a one-element array so one loop handles
            // both forms.
            const auto list = root.is_array() ? root : Kel::Json::TJsonValue::array({root});
            for (std::size_t i = 0; i < list.size(); ++i) {
                auto symbol = std::make_unique<Kel::Symbol::TLVXLibSymbol>();
                std::string message;
                // Error numbers are zero-based positions in the list. A definition that fails to
                // parse without a message is reported as "not an object".
                if (!list[i].is_object() || !symbol->ParseJson(Kel::Json::TJsonObject(list[i]), message))
                    throw Kel::EKELError(source + ": definition " + std::to_string(i) + ": " +
                                         (message.empty() ? "not an object" : message));
                found.push_back(std::move(symbol));
            }
            return found;
        }
    }
    const auto drawing = THostLabel::Open(source);
    // Drawing symbols are indexed from 1 to GetSymbolCount. Each is cloned, so the returned list
    // owns its own copies.
    for (std::int32_t i = 1; i <= drawing->GetSymbolCount(); ++i) found.push_back(drawing->GetSymbol(i)->Clone());
    return found;
}

// An existing library is loaded. A missing one starts empty, named after the file stem, e.g.
// "lib/valves.lvs" gives "valves". --name overrides either name.
int Add(TOptions& o, std::ostream& out) {
    const std::string& file = o.words[0];
    TLVXLibrary library;
    if (std::filesystem::exists(file)) {
        LoadLibrary(library, file);
    } else {
        library.SetName(std::filesystem::path(file).stem().string());
    }
    if (o.name) library.SetName(*o.name);
    auto symbols = SourceSymbols(o.words[1]);
    const std::vector<std::string> wanted(o.words.begin() + 2, o.words.end());
    int added = 0;
    for (auto& s : symbols) {
        // With no names given, every symbol is taken. Otherwise a symbol is taken when any name
        // matches its GUID, or its name ignoring ASCII case.
        bool take = wanted.empty();
        for (const auto& w : wanted) take = take || s->SameGuid(w) || Kel::Utils::SameTextAscii(s->GetName(), w);
        if (!take) continue;
        out << "added " << s->GetName() << " " << s->GetGuid() << "\n";
        // The symbol is moved into the library, so it is printed first, while s still holds it.
        library.AddSymbol(std::move(s), true);
        ++added;
    }
    // Throwing here means the library file is not saved when nothing matched.
    if (added == 0) throw Kel::EKELError(o.words[1] + " holds none of the symbols asked for");
    library.SaveToFile(file);
    out << "wrote " << file << " (" << library.GetCount() << " symbols)\n";
    return kOk;
}

// The word-count check cannot require --into, so it is checked here. A missing drawing starts as a
// new empty document. The result goes to -o when given, otherwise back to the --into file.
int Extract(TOptions& o, std::ostream& out) {
    if (!o.into) throw Kel::EKELError("extract needs --into DRAWING");
    TLVXLibrary library;
    LoadLibrary(library, o.words[0]);
    const auto& definition = Find(library, o.words[0], o.words[1]);
    std::unique_ptr<THostLabel> document =
        std::filesystem::exists(*o.into) ? THostLabel::Open(*o.into) : std::make_unique<THostLabel>();
    // Unlike Show, the --at values, given in the drawing's unit, pass through the document's
    // SetVal64 before PlaceSymbol.
    const auto x = document->SetVal64(o.x, false), y = document->SetVal64(o.y, false);
    auto* item = Kel::Host::PlaceSymbol(*document, definition, x, y, o.scale, o.angle);
    out << "placed " << definition.GetName() << " as " << item->GetID() << "\n";
    out << "wrote " << WriteDrawing(*document, o.output.value_or(*o.into)) << "\n";
    return kOk;
}

int RunSymbols(CommandArgs args, std::ostream& out, std::ostream& err) {
    // With no arguments, the usage goes to err with kUsageError; with --help, it goes to out with
    // kOk.
    if (WantsHelp(args) || args.empty()) {
        (args.empty() ? err : out) << kUsage;
        return args.empty() ? kUsageError : kOk;
    }
    const std::string& sub = args[0];
    TOptions o;
    // The subcommand must be the first word; options and positional words are parsed from what
    // follows.
    if (const std::string problem = ParseOptions(args.subspan(1), o); !problem.empty())
        return Usage("symbols", err, problem, kUsage);
    // least and most bound the count of positional words. add uses the largest size_t as its upper
    // bound, so any number of names fits, e.g. "add lib src a b" has 4 words.
    const struct {
        const char* name;
        std::size_t least, most;
        int (*run)(TOptions&, std::ostream&);
    } kSubcommands[] = {{"list", 1, 1, List},
                        {"show", 2, 2, Show},
                        {"add", 2, static_cast<std::size_t>(-1), Add},
                        {"extract", 2, 2, Extract}};
    for (const auto& s : kSubcommands) {
        if (sub != s.name) continue;
        if (o.words.size() < s.least || o.words.size() > s.most)
            return Usage("symbols", err, "wrong number of arguments for " + sub, kUsage);
        return Guarded("symbols", err, [&] { return s.run(o, out); });
    }
    // Reached only when no table entry matches the first word.
    return Usage("symbols", err, "unknown subcommand '" + sub + "'", kUsage);
}

const bool kRegistered =
    RegisterCommand({"symbols", "inspect symbol libraries and move symbols to and from drawings", &RunSymbols});

}  // namespace
