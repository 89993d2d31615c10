// The symbol tools of `lavix mcp serve`: symbol libraries loaded into the
// drawing and saved from it (inside the files folder), and symbols placed.

#include <string>

#include "cmd_mcp_tools.h"
#include "host/host_symbols.h"
#include "items/symbols/library.h"
#include "mcp_tool_support.h"

namespace Kel::Tool::Mcp {

namespace {

using Kel::Base::TLVXBaseLabel;
using Kel::Mcp::MakeTextContent;

// A GUID is 38 characters; names and category keys are short texts.
constexpr std::size_t kMaxSymbolName = 200;

// Builds a JSON array with one entry per symbol in the drawing, giving its name, GUID, category
// and link point count. The load tool reports this list, so it also includes symbols that were in
// the drawing before the load.
TJsonValue SymbolList(const TLVXBaseLabel& label) {
    TJsonValue list = TJsonValue::array();
    // Symbol indices run from one: a drawing holding 3 symbols yields i = 1, 2, 3, and the loop's
    // upper bound is inclusive.
    for (std::int32_t i = 1; i <= label.GetSymbolCount(); ++i) {
        const auto* s = label.GetSymbol(i);
        list.push_back({{"name", s->GetName()}, {"guid", s->GetGuid()}, {"category", s->GetCategory()},
                        {"link_points", s->GetNumLinks()}});
    }
    return list;
}

}  // namespace

// Registers the four symbol tools. `files` carries the folder resolution (inside) and the error
// wrapping (withFile) used by the two tools that touch files.
void RegisterSymbolTools(Kel::Mcp::TLVXMCPServer& server, TFileAccess files) {
    server.RegisterTool(
        "load_symbol_library",
        "Loads the symbols of a symbol library file from the server's files folder into the drawing, so that "
        "add_symbol can place them (a symbol with the same GUID is replaced). Optionally only one category key "
        "(\"Library/Category\").",
        Schema({{"path", TextProp("library file, relative to the files folder", 1024)},
                {"category", TextProp("category key to load; all when absent", kMaxSymbolName)}},
               {"path"}),
        Tool([files](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnown(args, {"path", "category"});
            const std::string given = RequiredText(args, "path", 1024);
            // An absent category becomes the filter "*" passed to LoadFromFile, which the tool
            // text describes as loading every category.
            const std::string filter = OptionalText(args, "category", kMaxSymbolName).value_or("*");
            // Resolves the path inside the files folder, or throws, before any file is opened.
            const auto source = files.inside(given);
            Kel::Symbol::TLVXLibrary library;
            // Runs the load through withFile, so a load error names the path as the model gave it.
            files.withFile(source, given, [&] { library.LoadFromFile(source.string(), filter); });
            // A library with nothing in the chosen category is refused before the drawing changes.
            // This check also guarantees that GetSymbol(1) below exists.
            if (library.GetCount() == 0) throw TBadArgument{"the library holds no symbol of that category"};
            label.BeginUpdate();
            for (const auto& s : library.Symbols()) Kel::Symbol::TLVXLibrary::CopyToDocument(*s, label);
            // The first loaded symbol becomes the current library symbol. It is found again in the
            // drawing by its GUID, so the drawing's copy is used rather than the library's object.
            label.SetCurrentLibSym(label.SymbolByGuid(library.GetSymbol(1)->GetGuid()));
            return Structured("Loaded " + std::to_string(library.GetCount()) + " symbols of library " +
                                  library.GetName(),
                              {{"library", library.GetName()}, {"symbols", SymbolList(label)}});
        }));

    server.RegisterTool(
        "save_symbol_library",
        "Writes the drawing's symbols as a symbol library file in the server's files folder.",
        Schema({{"path", TextProp("library file, relative to the files folder", 1024)},
                {"name", TextProp("library name; the file's name when absent", kMaxSymbolName)}},
               {"path"}),
        Tool([files](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnown(args, {"path", "name"});
            const std::string given = RequiredText(args, "path", 1024);
            // The path is resolved before the symbol count is checked, so a bad path is reported
            // even for an empty drawing.
            const auto target = files.inside(given);
            if (label.GetSymbolCount() == 0) throw TBadArgument{"the drawing holds no symbols"};
            Kel::Symbol::TLVXLibrary library;
            // AssignLib fills the library from the drawing's symbols; the count reported below is
            // taken from it.
            library.AssignLib(label);
            // Without a name, the library takes the file's stem: for "sets/arrows.lib" the name is
            // "arrows".
            library.SetName(OptionalText(args, "name", kMaxSymbolName).value_or(target.stem().string()));
            files.withFile(target, given, [&] { library.SaveToFile(target.string()); });
            // The reply gives only the file name, never the folder on the server.
            return MakeTextContent("Saved " + std::to_string(library.GetCount()) + " symbols to " +
                                       target.filename().string(),
                                   false);
        }));

    server.RegisterTool(
        "add_symbol",
        "Places one of the drawing's symbols (see load_symbol_library), by name or GUID, with its insertion "
        "point at (x, y) in current units, scaled (default 1) and turned clockwise by angle degrees (default 0). "
        "Links attach to its link points at positions 51, 52, ...",
        Schema({{"symbol", TextProp("symbol name or GUID", kMaxSymbolName)},
                {"x", NumberProp("insertion x")},
                {"y", NumberProp("insertion y")},
                {"scale", NumberProp("scale factor, 0.001 ... 1000")},
                {"angle", NumberProp("rotation in degrees, clockwise")}},
               {"symbol", "x", "y"}),
        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnown(args, {"symbol", "x", "y", "scale", "angle"});
            const std::string name = RequiredText(args, "symbol", kMaxSymbolName);
            // Coordinate converts the value from the drawing's current units and uses the key name
            // in any error.
            const auto x = Coordinate(label, Number(args, "x"), "x");
            const auto y = Coordinate(label, Number(args, "y"), "y");
            const double scale = OptionalNumber(args, "scale").value_or(1.0);
            const double angle = OptionalNumber(args, "angle").value_or(0.0);
            // The range test is written negated so that a NaN scale fails it as well. The bounds
            // come from TLVXBaseSymbol, while the message spells them out.
            if (!(scale >= Kel::Base::TLVXBaseSymbol::kMinScale && scale <= Kel::Base::TLVXBaseSymbol::kMaxScale))
                throw TBadArgument{"argument 'scale' must lie between 0.001 and 1000"};
            auto& host = Host(label);
            // FindSymbol searches the drawing's symbols for the given text and returns null when
            // nothing matches, which is refused before any change.
            const auto* definition = Kel::Host::FindSymbol(host, name);
            if (!definition) throw TBadArgument{"the drawing holds no symbol named " + name};
            label.BeginUpdate();
            // PlaceSymbol returns the new item, and Added builds the reply that reports it.
            return Added(label, Kel::Host::PlaceSymbol(host, *definition, x, y, scale, angle), "symbol");
        }));

    server.RegisterTool(
        "create_symbol_library_from_image",
        "Would trace a black-and-white picture into a symbol of filled paths. Not available in this build.",
        Schema({{"path", TextProp("picture, relative to the files folder", 1024)},
                {"library", TextProp("library file to write", 1024)}},
               {"path"}),
        Tool([](TLVXBaseLabel&, const TJsonValue&) -> TJsonValue {
            // The tool stays registered with its schema, but every call ends in this error.
            throw TBadArgument{"create_symbol_library_from_image is not available: this build has no image tracer"};
        }));
}

}  // namespace Kel::Tool::Mcp
