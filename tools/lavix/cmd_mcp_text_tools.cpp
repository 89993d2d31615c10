// The text tools of `lavix mcp serve`: single-line texts, paragraphs and
// rich text, each answered with the new item's id and bounds.

#include <string>
#include <string_view>

#include "cmd_mcp_tools.h"
#include "document/base_item.h"
#include "host/text_items_layout.h"
#include "host/text_measure_ft.h"
#include "items/text/base_rich_text.h"
#include "items/text/base_text.h"
#include "mcp_tool_support.h"

namespace Kel::Tool::Mcp {

namespace {

using Kel::Base::TLVXBaseItem;
using Kel::Base::TLVXBaseLabel;
using Kel::Types::TKELHorzAlign;
using Kel::Types::TKELVertAlign;

// Upper length for any text argument, passed to OptionalText and TextProp.
constexpr std::size_t kMaxText = 10000;

// The position of each name is cast directly to TKELHorzAlign in ApplyTo, so this order must
// follow that enum's order; the same holds for kVert and TKELVertAlign.
constexpr std::string_view kHorz[] = {"left", "center", "right", "justify"};
constexpr std::string_view kVert[] = {"top", "center", "bottom"};
// The angle's index, not its number, is cast to TKELAngle: "180" becomes index 2.
constexpr std::string_view kAngles[] = {"0", "90", "180", "270"};

// Returns the position of the argument's value in `names`, or nullopt when the key is absent. An
// unknown value throws with every allowed name, for example "unknown align 'middle' (one of: left,
// center, right, justify)".
template <std::size_t N>
std::optional<std::size_t> Choice(const TJsonValue& args, const char* key, const std::string_view (&names)[N]) {
    const auto value = OptionalString(args, key);
    if (!value) return std::nullopt;
    for (std::size_t i = 0; i < N; ++i)
        if (*value == names[i]) return i;
    std::string known;
    for (auto name : names) known += (known.empty() ? "" : ", ") + std::string(name);
    throw TBadArgument{"unknown " + std::string(key) + " '" + *value + "' (one of: " + known + ")"};
}

// Builds a JSON Schema string property whose enum lists `names`, in the same order Choice matches
// them.
template <std::size_t N>
TJsonValue ChoiceProp(const std::string_view (&names)[N], const char* description) {
    TJsonValue values = TJsonValue::array();
    for (auto name : names) values.push_back(std::string(name));
    return {{"type", "string"}, {"enum", values}, {"description", description}};
}

// Line feeds as the text kinds store them (CR LF).
std::string CrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        // A CR is inserted only before an LF that does not already follow one: "a\nb" becomes
        // "a\r\nb", while "a\r\nb" stays unchanged and a lone CR is kept as it is.
        if (c == '\n' && (out.empty() || out.back() != '\r')) out += '\r';
        out += c;
    }
    return out;
}

// What every text tool takes besides its place and text, read and checked
// before the drawing changes.
struct TStyle {
    // Every field is optional, so a style key that was not given leaves the item's own default
    // untouched.
    std::optional<std::string> font;
    std::optional<double> size;
    std::optional<bool> bold, italic, underline, strikeout;
    std::optional<Kel::Types::TAlphaColor> color, fill;
    // Indices into kHorz and kVert as Choice returns them, not enum values.
    std::optional<std::size_t> horz, vert;
    std::optional<double> padding;

    // Reads and range-checks every style key, throwing at the first bad one. The caller runs this
    // before BeginUpdate, so a bad style never leaves a half-made item.
    static TStyle Read(const TJsonValue& args) {
        TStyle s;
        s.font = OptionalText(args, "font", 200);
        s.size = OptionalNumber(args, "font_size");
        // The negated test also rejects a NaN font size.
        if (s.size && !(*s.size >= 1 && *s.size <= 1000)) throw TBadArgument{"font_size must be 1 ... 1000 mm"};
        s.bold = OptionalBool(args, "bold");
        s.italic = OptionalBool(args, "italic");
        s.underline = OptionalBool(args, "underline");
        s.strikeout = OptionalBool(args, "strikeout");
        s.color = OptionalColor(args, "font_color");
        s.fill = OptionalColor(args, "fill_color");
        s.horz = Choice(args, "align", kHorz);
        s.vert = Choice(args, "valign", kVert);
        s.padding = OptionalNumber(args, "padding");
        if (s.padding && !(*s.padding >= 0 && *s.padding <= 1000)) throw TBadArgument{"padding must be 0 ... 1000 mm"};
        return s;
    }

    // Sets only the fields that were given. The template works with any text item offering these
    // setters; single-line, paragraph and rich text items are all passed here.
    template <class Item>
    void ApplyTo(Item& item) const {
        if (font) item.SetFontName(*font);
        if (size) item.SetFontHeight(static_cast<float>(*size));
        if (bold) item.SetBold(*bold);
        if (italic) item.SetItalic(*italic);
        if (underline) item.SetUnderline(*underline);
        if (strikeout) item.SetStrikeout(*strikeout);
        if (color) item.SetFontColor(*color);
        // A fill colour also switches the item to filled; without fill_color the filled state is
        // left as it was.
        if (fill) {
            item.SetFilled(true);
            item.SetBackColor(*fill);
        }
        if (horz) item.SetHorzAlign(static_cast<TKELHorzAlign>(*horz));
        if (vert) item.SetVertAlign(static_cast<TKELVertAlign>(*vert));
        // One padding value is used for both the horizontal and the vertical padding.
        if (padding) {
            item.SetPaddingX(static_cast<float>(*padding));
            item.SetPaddingY(static_cast<float>(*padding));
        }
    }
};

// Adds the style properties to a tool's own properties. These keys must match kStyleKeys and
// TStyle::Read, or the schema and the checks disagree.
TJsonValue StyleProps(TJsonValue props) {
    props["font"] = TextProp("font family (default Arial)", 200);
    props["font_size"] = NumberProp("font height in millimetres (default 10)");
    props["bold"] = {{"type", "boolean"}};
    props["italic"] = {{"type", "boolean"}};
    props["underline"] = {{"type", "boolean"}};
    props["strikeout"] = {{"type", "boolean"}};
    props["font_color"] = ColorProp("text colour");
    props["fill_color"] = ColorProp("frame fill");
    props["align"] = ChoiceProp(kHorz, "horizontal alignment (default left)");
    props["valign"] = ChoiceProp(kVert, "vertical alignment (default top)");
    props["padding"] = NumberProp("frame padding on each side in millimetres");
    return props;
}

// Every style key that OnlyKnownWith accepts. A key added to StyleProps and Read but not here
// would be refused as unknown.
constexpr std::initializer_list<const char*> kStyleKeys = {"font",      "font_size",  "bold",       "italic",
                                                           "underline", "strikeout",  "font_color", "fill_color",
                                                           "align",     "valign",     "padding"};

// Accepts a key only when it is one of `own` or a style key; the first other key throws with its
// name. The lists are short, so each key is matched by a plain scan.
void OnlyKnownWith(const TJsonValue& args, std::initializer_list<const char*> own) {
    std::vector<const char*> all(own);
    all.insert(all.end(), kStyleKeys.begin(), kStyleKeys.end());
    for (auto it = args.begin(); it != args.end(); ++it) {
        bool known = false;
        for (const char* k : all) known = known || it.key() == k;
        if (!known) throw TBadArgument{"unknown argument '" + it.key() + "'"};
    }
}

// The id, index and bounds (in the drawing's unit) of a new item.
TJsonValue AddedWithBounds(TLVXBaseLabel& label, TLVXBaseItem* item, const char* kind) {
    // Takes Added's reply and adds the item's bounds, converted back into the drawing's current
    // units, under structuredContent.
    TJsonValue result = Added(label, item, kind);
    const auto& b = item->BoundsRect();
    result["structuredContent"]["bounds"] = {{"left", InUnits(label, b.Left)},
                                             {"top", InUnits(label, b.Top)},
                                             {"right", InUnits(label, b.Right)},
                                             {"bottom", InUnits(label, b.Bottom)}};
    return result;
}

// A paragraph or a rich text in its box.
template <class Item>
TJsonValue AddBoxed(TLVXBaseLabel& label, const TJsonValue& args, bool rich) {
    // Shared by paragraph and rich text: Item must be TLVXBasePara when rich is false and
    // TLVXBaseRichText when rich is true, matching the factory chosen below.
    OnlyKnownWith(args, {"x", "y", "width", "height", "text", "auto_height", "interline"});
    const auto x = Coordinate(label, Number(args, "x"), "x");
    const auto y = Coordinate(label, Number(args, "y"), "y");
    const double w = Number(args, "width");
    const double h = Number(args, "height");
    // The sizes are checked for being positive before conversion; the negated comparisons do not
    // reject NaN here, so a NaN size goes on to Coordinate.
    if (w <= 0 || h <= 0) throw TBadArgument{"width and height must be greater than 0"};
    const auto width = Coordinate(label, w, "width");
    const auto height = Coordinate(label, h, "height");
    const auto text = OptionalText(args, "text", kMaxText);
    // An absent text is refused here with its own message.
    if (!text) throw TBadArgument{"missing argument 'text'"};
    const bool autoHeight = OptionalBool(args, "auto_height").value_or(false);
    const auto interline = OptionalNumber(args, "interline");
    // The negated range test also rejects a NaN interline.
    if (interline && !(*interline >= 0.2 && *interline <= 4)) throw TBadArgument{"interline must be 0.2 ... 4"};
    // Every argument has been read and checked up to this point; the drawing first changes at
    // BeginUpdate below.
    const TStyle style = TStyle::Read(args);

    label.BeginUpdate();
    auto& host = Host(label);
    auto* item = dynamic_cast<Item*>(rich ? host.NewRichText(x, y, width, height) : host.NewParagraph(x, y, width, height));
    style.ApplyTo(*item);
    // auto_height sets both the increase and the decrease flag, so the box follows the text
    // whether the text is longer or shorter than the box.
    item->SetIncHeight(autoHeight);
    item->SetDecHeight(autoHeight);
    if (interline) item->SetInterline(static_cast<float>(*interline));
    // Line breaks given as \n are stored as CR LF, the form the text kinds keep.
    item->SetText(CrLf(*text));
    // Layout runs before the bounds are read, so the reported bounds reflect the measured text.
    Kel::Host::LayoutTextKinds(Kel::Host::DefaultTextMeasurer(), *item);
    return AddedWithBounds(label, item, rich ? "rich text" : "paragraph");
}

// Schema shared by add_paragraph and add_rich_text; only the text's description differs. x, y,
// width, height and text are required.
TJsonValue BoxedSchema(const char* textDescription) {
    return Schema(StyleProps({{"x", NumberProp("left")},
                              {"y", NumberProp("top")},
                              {"width", NumberProp("width (> 0)")},
                              {"height", NumberProp("height (> 0)")},
                              {"text", TextProp(textDescription, kMaxText)},
                              {"auto_height", {{"type", "boolean"}, {"description", "the box height follows the text"}}},
                              {"interline", NumberProp("line spacing factor 0.2 ... 4 (default 1)")}}),
                  {"x", "y", "width", "height", "text"});
}

}  // namespace

// Registers the single-line, paragraph and rich text tools. Each one checks all its arguments,
// then creates, styles, lays out and reports one item.
void RegisterTextTools(Kel::Mcp::TLVXMCPServer& server) {
    server.RegisterTool(
        "add_text",
        "Adds a single-line text anchored at (x, y) in current units; the anchor is the point the alignments name "
        "(left/center/right, top/center/bottom) and the text turns about it by angle. Returns its id and bounds.",
        Schema(StyleProps({{"x", NumberProp("anchor x")},
                           {"y", NumberProp("anchor y")},
                           {"text", TextProp("the text (one line)", kMaxText)},
                           {"angle", ChoiceProp(kAngles, "counter-clockwise quarter turn in degrees (default 0)")},
                           {"scale_x", NumberProp("horizontal glyph scale 0.4 ... 2 (default 1)")}}),
               {"x", "y", "text"}),
        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnownWith(args, {"x", "y", "text", "angle", "scale_x"});
            const auto x = Coordinate(label, Number(args, "x"), "x");
            const auto y = Coordinate(label, Number(args, "y"), "y");
            const auto text = OptionalText(args, "text", kMaxText);
            if (!text) throw TBadArgument{"missing argument 'text'"};
            // Choice yields an index 0 to 3, which SetAngle receives cast to TKELAngle.
            const auto angle = Choice(args, "angle", kAngles);
            const auto scale = OptionalNumber(args, "scale_x");
            // The negated range test also rejects a NaN scale_x.
            if (scale && !(*scale >= 0.4 && *scale <= 2)) throw TBadArgument{"scale_x must be 0.4 ... 2"};
            const TStyle style = TStyle::Read(args);

            label.BeginUpdate();
            auto* item = dynamic_cast<Kel::Text::TLVXBaseText*>(Host(label).NewText(x, y));
            style.ApplyTo(*item);
            if (angle) item->SetAngle(static_cast<Kel::Types::TKELAngle>(*angle));
            if (scale) item->SetScaleX(static_cast<float>(*scale));
            // A single-line text is set as given, without the CR LF conversion used for boxes.
            item->SetText(*text);
            // Measured here as well, so that the bounds returned cover the drawn text.
            Kel::Host::LayoutTextKinds(Kel::Host::DefaultTextMeasurer(), *item);
            return AddedWithBounds(label, item, "text");
        }));

    server.RegisterTool(
        "add_paragraph",
        "Adds a paragraph: text wrapped in the box with top-left corner (x, y) and the given size, in current "
        "units; \\n breaks a line. With auto_height the box height follows the text. Returns its id and bounds.",
        BoxedSchema("the text; \\n breaks a line"),
        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            return AddBoxed<Kel::Text::TLVXBasePara>(label, args, false);
        }));

    server.RegisterTool(
        "add_rich_text",
        "Adds rich text in a box like add_paragraph. Markup: <B> <I> <U> <S> with closing tags, <FN:family>, "
        "<FS:size mm>, <FC:RRGGBB> (font colour), <BC:RRGGBB> (background), <L> <C> <R> (alignment), <BR> (line "
        "break). Unclosed tags are closed at the end. Returns its id and bounds.",
        BoxedSchema("the marked-up text"),
        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            return AddBoxed<Kel::Text::TLVXBaseRichText>(label, args, true);
        }));
}

}  // namespace Kel::Tool::Mcp
