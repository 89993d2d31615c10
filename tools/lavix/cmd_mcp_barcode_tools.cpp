// The barcode tools of `lavix mcp serve`: linear symbols, QR Code, PDF417
// and Data Matrix with point 1 (the top-left corner when unturned) at
// (x, y) in current units, sized by their symbol; module sizes are
// millimetres on the paper. A text the symbology cannot hold is a tool
// error and adds nothing: it is tried on a scratch drawing first.

#include <functional>
#include <string>
#include <string_view>

#include "cmd_mcp_tools.h"
#include "document/base_item.h"
#include "items/barcodes/barcode_item.h"
#include "items/barcodes/datamatrix_item.h"
#include "items/barcodes/pdf417_item.h"
#include "items/barcodes/qrcode_item.h"
#include "mcp_tool_support.h"

namespace Kel::Tool::Mcp {

namespace {

using Kel::Base::TLVXBarcodeBox;
using Kel::Base::TLVXBaseItem;
using Kel::Base::TLVXBaseLabel;
using Kel::Types::TKELBarType;

// The longest text any of these tools accepts. It goes to both TextProp in the schema and
// OptionalText when reading, so the two limits agree.
constexpr std::size_t kMaxCode = 3000;

// As `lavix barcode` names them, in the order of TKELBarType.
constexpr std::string_view kLinear[] = {"ean13",    "ean8",      "upca",     "upce0",      "code39",   "code39ex",
                                        "code93",   "code93ex",  "codabar",  "ean128a",    "ean128b",  "ean128c",
                                        "ean128auto", "code128a", "code128b", "code128c",  "code128auto",
                                        "inter_25", "indus_25",  "matrix_25", "code11",    "msi",      "postnet"};
// Parallel to kLinear: entry i here is the enum name of entry i there, which is how Named maps a
// symbology name to its TKELBarType. The add_barcode failure message also indexes kLinear by the
// enum value, so both arrays must keep the enum's order.
constexpr std::string_view kLinearCodes[] = {
    "btEAN13",     "btEAN8",     "btUPCA",     "btUPCE0",       "btCODE39",    "btCODE39EX", "btCODE93",   "btCODE93EX",
    "btCODABAR",   "btEAN128A",  "btEAN128B",  "btEAN128C",     "btEAN128AUTO", "btCODE128A", "btCODE128B", "btCODE128C",
    "btCODE128AUTO", "btINTER_25", "btINDUS_25", "btMATRIX_25", "btCODE11",    "btMSI",      "btPOSTNET"};
// kDmShapes and kDmShapeCodes are parallel in the same way, square first, for the shape argument
// of add_datamatrix.
constexpr std::string_view kDmShapes[] = {"square", "rectangle"};
constexpr std::string_view kDmShapeCodes[] = {"ecc200_Square", "ecc200_Rectangle"};

// The 8-bit text of the linear, PDF417 and Data Matrix encoders: UTF-8
// characters up to U+00FF become their Latin-1 byte, anything else is
// refused rather than encoded as something the reader would not expect.
std::string Latin1(const std::string& text, bool asciiOnly) {
    std::string out;
    // Bytes below 0x80 pass through unchanged. A two-byte sequence led by 0xC2 or 0xC3 covers
    // U+0080 ... U+00FF, and the low two lead bits plus the six continuation bits give the byte: é
    // is C3 A9, and (0x03 << 6) | 0x29 = 0xE9.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (!asciiOnly && (c == 0xC2 || c == 0xC3) && i + 1 < text.size() &&
                   (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            // The ++i consumes the continuation byte, so the loop does not read it again as a lead
            // byte.
            out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F));
        } else {
            // Any other lead byte ends here and the whole text is refused, with nothing partial
            // returned. This includes a lone continuation byte, a truncated sequence, or, with
            // asciiOnly, any byte from 0x80 up.
            throw TBadArgument{asciiOnly ? "a linear barcode takes ASCII text only"
                                         : "this symbology takes Latin-1 text only (characters up to U+00FF)"};
        }
    }
    return out;
}

// What every symbol takes besides its own settings, read before anything changes.
struct TCommon {
    // Unlike the arguments, x and y are stored in the drawing's own coordinates, already converted
    // by Coordinate from the current units.
    std::int64_t x = 0, y = 0;
    std::string text;
    // An unset optional leaves the item's own default in place when ApplyTo runs.
    std::optional<double> module, padding;
    std::optional<Kel::Types::TAlphaColor> color, fill;

    // Reads and checks every shared argument and throws TBadArgument on the first bad one. A tool
    // that calls it before building has therefore changed nothing when it fails.
    static TCommon Read(TLVXBaseLabel& label, const TJsonValue& args, const char* moduleKey, double moduleMin) {
        TCommon c;
        c.x = Coordinate(label, Number(args, "x"), "x");
        c.y = Coordinate(label, Number(args, "y"), "y");
        const auto text = OptionalText(args, "text", kMaxCode);
        // A missing text and an empty text are refused alike.
        if (!text || text->empty()) throw TBadArgument{"argument 'text' must not be empty"};
        c.text = *text;
        c.module = OptionalNumber(args, moduleKey);
        // The negated range test also refuses NaN, which fails both comparisons. The message cuts
        // moduleMin to four characters: std::to_string(0.12) is "0.120000", shown as "0.12".
        if (c.module && !(*c.module >= moduleMin && *c.module <= 10))
            throw TBadArgument{std::string("argument '") + moduleKey + "' must be " + std::to_string(moduleMin).substr(0, 4) +
                               " ... 10 mm"};
        c.padding = OptionalNumber(args, "quiet_zone");
        // Same NaN-refusing form. One value sets both the horizontal and the vertical padding.
        if (c.padding && !(*c.padding >= 0 && *c.padding <= 50)) throw TBadArgument{"quiet_zone must be 0 ... 50 mm"};
        c.color = OptionalColor(args, "color");
        c.fill = OptionalColor(args, "fill_color");
        return c;
    }

    // Copies onto a freshly built box only the settings that were given.
    void ApplyTo(TLVXBarcodeBox& box) const {
        if (module) box.SetBarWidth(*module);
        if (padding) {
            box.SetPaddingX(*padding);
            box.SetPaddingY(*padding);
        }
        if (color) box.SetColor(*color);
        // Called in every case, so a symbol without fill_color ends up unfilled rather than
        // keeping whatever the box had.
        box.SetFilled(fill.has_value());
        if (fill) box.SetBackColor(*fill);
    }
};

// Adds the shared properties to a tool's own ones. The module key differs per tool (module_width
// or module_size), so the caller supplies it and its description.
TJsonValue CommonProps(TJsonValue props, const char* moduleKey, const char* moduleDescription) {
    props["x"] = NumberProp("left (point 1)");
    props["y"] = NumberProp("top (point 1)");
    props["text"] = TextProp("the data to encode", kMaxCode);
    props[moduleKey] = NumberProp(moduleDescription);
    props["quiet_zone"] = NumberProp("light margin on each side in millimetres, 0 ... 50");
    props["color"] = ColorProp("bar colour (default black)");
    props["fill_color"] = ColorProp("background; without it the symbol is not filled");
    return props;
}

// Refuses any key that is not a shared one, moduleKey, or in own. For example, module_size sent to
// add_barcode fails, because there the key is module_width.
void OnlyKnownSymbol(const TJsonValue& args, const char* moduleKey, std::initializer_list<const char*> own) {
    for (auto it = args.begin(); it != args.end(); ++it) {
        bool known = it.key() == moduleKey;
        for (const char* k : {"x", "y", "text", "quiet_zone", "color", "fill_color"}) known = known || it.key() == k;
        for (const char* k : own) known = known || it.key() == k;
        if (!known) throw TBadArgument{"unknown argument '" + it.key() + "'"};
    }
}

// Builds the symbol on a scratch drawing; only a symbol that encodes is
// then built on the served one.
TJsonValue AddSymbol(TLVXBaseLabel& label, const char* kind,
                     const std::function<TLVXBaseItem*(Kel::Host::THostLabel&)>& build,
                     const std::function<std::string(TLVXBaseItem&)>& problem) {
    // Same units as the served drawing, so the scratch symbol is built under the same unit
    // setting.
    Kel::Host::THostLabel scratch;
    scratch.SetUnits(label.GetUnits());
    // problem returns an empty string for a symbol that encodes. Any other text becomes the tool
    // error, thrown before the served drawing is touched.
    if (const std::string why = problem(*build(scratch)); !why.empty()) throw TBadArgument{why};
    label.BeginUpdate();
    // build runs a second time, now on the served drawing, with the same captured values, so this
    // item matches the one just checked.
    TLVXBaseItem* item = build(Host(label));
    TJsonValue result = Added(label, item, kind);
    // Bounds are read once build has finished with the item, and reported in current units.
    const auto& b = item->BoundsRect();
    result["structuredContent"]["bounds"] = {{"left", InUnits(label, b.Left)},
                                             {"top", InUnits(label, b.Top)},
                                             {"right", InUnits(label, b.Right)},
                                             {"bottom", InUnits(label, b.Bottom)}};
    return result;
}

}  // namespace

// Returns the text the symbol's encoder receives: QR Code takes UTF-8 unchanged, a linear barcode
// ASCII only, and every other box Latin-1. Refused text throws TBadArgument from Latin1.
std::string SymbolText(const TLVXBarcodeBox& box, const std::string& text) {
    if (dynamic_cast<const Kel::Base::TLVXBaseQRCode*>(&box)) return text;
    return Latin1(text, dynamic_cast<const Kel::Base::TLVXBaseBarcode*>(&box) != nullptr);
}

// Each of the four tools checks all its arguments before AddSymbol, so a bad argument stops the
// call before any drawing is built.
void RegisterBarcodeTools(Kel::Mcp::TLVXMCPServer& server) {
    server.RegisterTool(
        "add_barcode",
        "Adds a linear barcode (Code 128, GS1-128 as ean128*, EAN-13, EAN-8, UPC-A, UPC-E, Code 39, Code 93, Codabar, "
        "2 of 5, Code 11, MSI, POSTNET) with its top-left corner at (x, y) in current units, its text printed "
        "underneath unless show_text is false. ASCII text only. Returns its id and bounds.",
        Schema(CommonProps({{"symbology", EnumProp(kLinear, "symbology (default code128auto)")},
                            {"height", NumberProp("bar height in millimetres, 2 ... 200 (default 10)")},
                            {"show_text", {{"type", "boolean"}, {"description", "print the text under the bars (default true)"}}},
                            {"check_digit", {{"type", "boolean"}, {"description", "add the optional check digit where the symbology has one"}}},
                            {"font_size", NumberProp("height of the printed text in millimetres, 1 ... 20")}},
                           "module_width", "narrow bar width in millimetres, 0.12 ... 10"),
               {"x", "y", "text"}),
        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            // Unknown keys are refused first, before any value is converted.
            OnlyKnownSymbol(args, "module_width", {"symbology", "height", "show_text", "check_digit", "font_size"});
            const TCommon common = TCommon::Read(label, args, "module_width", 0.12);
            const auto name = OptionalString(args, "symbology");
            // Without symbology the default is code128auto.
            const auto type = name ? Named<TKELBarType>(*name, kLinear, kLinearCodes, "symbology") : TKELBarType::btCODE128AUTO;
            const auto height = OptionalNumber(args, "height");
            // These range checks use the same negated form, so NaN is refused too.
            if (height && !(*height >= 2 && *height <= 200)) throw TBadArgument{"height must be 2 ... 200 mm"};
            const auto showText = OptionalBool(args, "show_text");
            const auto check = OptionalBool(args, "check_digit");
            const auto fontSize = OptionalNumber(args, "font_size");
            if (fontSize && !(*fontSize >= 1 && *fontSize <= 20)) throw TBadArgument{"font_size must be 1 ... 20 mm"};
            // Converted once, outside build, so a non-ASCII text fails before the scratch drawing
            // exists.
            const std::string code = Latin1(common.text, true);
            return AddSymbol(
                label, "barcode",
                [&](Kel::Host::THostLabel& doc) {
                    // The lambdas capture by reference. AddSymbol calls them before the tool
                    // lambda returns, while these locals still exist.
                    auto* item = dynamic_cast<Kel::Base::TLVXBaseBarcode*>(doc.NewBarcode(common.x, common.y, code, type));
                    common.ApplyTo(*item);
                    if (height) item->SetBarHeight(*height);
                    if (showText) item->SetShowNumber(*showText);
                    if (check) item->SetCheckSum(*check);
                    if (fontSize) item->SetFontHeight(*fontSize);
                    // UpdatePoints comes after every setter, so it sees the final settings.
                    item->UpdatePoints();
                    return item;
                },
                [&](TLVXBaseItem& item) -> std::string {
                    // The symbology is named by indexing kLinear with the enum value, which relies
                    // on both sharing one order.
                    return dynamic_cast<Kel::Base::TLVXBaseBarcode&>(item).GetIsValid()
                               ? ""
                               : "the text cannot be encoded as " + std::string(kLinear[static_cast<std::size_t>(type)]);
                });
        }));

    server.RegisterTool(
        "add_qrcode",
        "Adds a QR Code of the text (UTF-8) with its top-left corner at (x, y) in current units. Returns its id and bounds.",
        Schema(CommonProps(TJsonValue::object(), "module_size", "module size in millimetres, 0.19 ... 10"), {"x", "y", "text"}),
        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnownSymbol(args, "module_size", {});
            const TCommon common = TCommon::Read(label, args, "module_size", 0.19);
            return AddSymbol(
                label, "QR Code",
                [&](Kel::Host::THostLabel& doc) {
                    // QR Code receives common.text as given (UTF-8), not passed through Latin1.
                    auto* item = dynamic_cast<Kel::Base::TLVXBaseQRCode*>(doc.NewQRCode(common.x, common.y, common.text));
                    // Square modules: readers expect them.
                    item->SetFactor(1.0f);
                    common.ApplyTo(*item);
                    item->UpdatePoints();
                    return item;
                },
                [](TLVXBaseItem& item) -> std::string {
                    // A QR symbol with no rows is reported as text too long.
                    return dynamic_cast<Kel::Base::TLVXBaseQRCode&>(item).GetRows() > 0 ? ""
                                                                                      : "the text is too long for a QR Code";
                });
        }));

    server.RegisterTool(
        "add_pdf417",
        "Adds a PDF417 symbol of the text (Latin-1) with its top-left corner at (x, y) in current units. Returns its "
        "id and bounds.",
        Schema(CommonProps({{"columns", {{"type", "integer"}, {"minimum", 0}, {"maximum", 30}, {"description", "data columns, 0 = automatic"}}},
                            {"rows", {{"type", "integer"}, {"minimum", 0}, {"maximum", 90}, {"description", "rows, 0 = automatic"}}},
                            {"error_level", {{"type", "integer"}, {"minimum", 0}, {"maximum", 8}, {"description", "error correction level (default automatic)"}}}},
                           "module_width", "module width in millimetres, 0.19 ... 10"),
               {"x", "y", "text"}),
        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnownSymbol(args, "module_width", {"columns", "rows", "error_level"});
            // PDF417 and the square symbols allow modules down to 0.19 mm, against the 0.12 mm
            // floor for linear modules.
            const TCommon common = TCommon::Read(label, args, "module_width", 0.19);
            const auto columns = OptionalInteger(args, "columns");
            const auto rows = OptionalInteger(args, "rows");
            const auto level = OptionalInteger(args, "error_level");
            // Zero passes the check and is handed on, which the schema describes as automatic.
            if (columns && (*columns < 0 || *columns > 30)) throw TBadArgument{"columns must be 0 ... 30"};
            if (rows && (*rows < 0 || *rows > 90)) throw TBadArgument{"rows must be 0 ... 90"};
            if (level && (*level < 0 || *level > 8)) throw TBadArgument{"error_level must be 0 ... 8"};
            const std::string code = Latin1(common.text, false);
            return AddSymbol(
                label, "PDF417 symbol",
                [&](Kel::Host::THostLabel& doc) {
                    auto* item = dynamic_cast<Kel::Base::TLVXBasePDF417*>(doc.NewPDF417(common.x, common.y, code));
                    // Rows three modules high, as the symbology recommends.
                    item->SetFactor(3.0f);
                    common.ApplyTo(*item);
                    if (columns) item->SetCols(static_cast<std::int32_t>(*columns));
                    if (rows) item->SetRows(static_cast<std::int32_t>(*rows));
                    // level has been checked to 0 ... 8 above, so the cast only ever sees those
                    // values.
                    if (level) item->SetCorrecLevel(static_cast<Kel::Pdf417::TKELPdf417CorrectionLevel>(*level));
                    item->UpdatePoints();
                    return item;
                },
                [](TLVXBaseItem& item) -> std::string {
                    return dynamic_cast<Kel::Base::TLVXBasePDF417&>(item).ValidCode()
                               ? ""
                               : "the text does not fit a PDF417 symbol of that size";
                });
        }));

    server.RegisterTool(
        "add_datamatrix",
        "Adds a Data Matrix (ECC 200) symbol of the text (Latin-1) with its top-left corner at (x, y) in current "
        "units. Returns its id and bounds.",
        Schema(CommonProps({{"shape", EnumProp(kDmShapes, "square (default) or rectangle")}}, "module_size",
                           "module size in millimetres, 0.19 ... 10"),
               {"x", "y", "text"}),
        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnownSymbol(args, "module_size", {"shape"});
            const TCommon common = TCommon::Read(label, args, "module_size", 0.19);
            const auto shapeName = OptionalString(args, "shape");
            const auto shape = shapeName ? Named<Kel::Datamatrix::TECC200Shape>(*shapeName, kDmShapes, kDmShapeCodes, "shape")
                                         : Kel::Datamatrix::TECC200Shape::ecc200_Square;
            const std::string code = Latin1(common.text, false);
            return AddSymbol(
                label, "Data Matrix symbol",
                [&](Kel::Host::THostLabel& doc) {
                    auto* item = dynamic_cast<Kel::Base::TLVXBaseDataMatrix*>(doc.NewDataMatrix(common.x, common.y, code));
                    // Factor 1, as for QR Code, keeps the modules square.
                    item->SetFactor(1.0f);
                    common.ApplyTo(*item);
                    // The shape is set after ApplyTo and before UpdatePoints, so the final
                    // geometry uses it.
                    item->SetDMShape(shape);
                    item->UpdatePoints();
                    return item;
                },
                [](TLVXBaseItem& item) -> std::string {
                    auto& dm = dynamic_cast<Kel::Base::TLVXBaseDataMatrix&>(item);
                    // An encoder message is reported first. Only without one does a zero row count
                    // report that the text did not fit.
                    if (!dm.GetEncodeError().empty()) return "the text cannot be encoded: " + dm.GetEncodeError();
                    return dm.GetRows() > 0 ? "" : "the text does not fit a Data Matrix symbol";
                });
        }));
}

}  // namespace Kel::Tool::Mcp
