// The tools of `lavix mcp serve` that read and change what is already
// there: one item in full, items' common properties, and the layers.
// Items are named by the id the add_ tools return or by their zero-based
// index; layers by their one-based index.

#include <cstdlib>
#include <string>

#include "cmd_mcp_tools.h"
#include "core/item_kinds.h"
#include "document/base_item.h"
#include "document/layer.h"
#include "host/text_items_layout.h"
#include "host/text_layout.h"
#include "host/text_measure_ft.h"
#include "items/barcodes/barcode_box.h"
#include "items/barcodes/barcode_item.h"
#include "items/barcodes/datamatrix_item.h"
#include "items/barcodes/pdf417_item.h"
#include "items/barcodes/qrcode_item.h"
#include "items/flow/base_flow.h"
#include "items/lines/base_arrow_line.h"
#include "items/text/base_para.h"
#include "items/text/base_text.h"
#include "mcp_tool_support.h"

namespace Kel::Tool::Mcp {

namespace {

using Kel::Base::TLVX2DItem;
using Kel::Base::TLVXBaseItem;
using Kel::Base::TLVXBaseLabel;
using Kel::Base::TLVXLayer;
using Kel::Types::TKELayerOp;

constexpr std::size_t kMaxText = 10000;
constexpr std::size_t kMaxName = 200;

// The layer index is required and must lie between 1 and GetLayersCount(). For 3 layers, 4 gives
// "no layer 4 (layers are numbered 1 ... 3, see list_layers)".
TLVXLayer* LayerArgument(TLVXBaseLabel& label, const TJsonValue& args, const char* key) {
    const auto index = OptionalInteger(args, key);
    if (!index) throw TBadArgument{std::string("missing argument '") + key + "'"};
    if (*index < 1 || *index > label.GetLayersCount())
        throw TBadArgument{"no layer " + std::to_string(*index) + " (layers are numbered 1 ... " +
                           std::to_string(label.GetLayersCount()) + ", see list_layers)"};
    // The range check above keeps the narrowing to int32 lossless.
    return label.GetLayer(static_cast<std::int32_t>(*index));
}

// The item count comes from scanning every item and comparing its layer pointer, so listing all
// layers costs layers times items.
TJsonValue LayerEntry(TLVXBaseLabel& label, std::int32_t index) {
    TLVXLayer* layer = label.GetLayer(index);
    int items = 0;
    // The bool comparison adds 0 or 1. GetItem is called with indices 1 ... GetItemsCount() here.
    for (std::int32_t i = 1; i <= label.GetItemsCount(); ++i) items += label.GetItem(i)->GetLayer() == layer;
    return {{"index", index},
            {"name", layer->GetName()},
            {"active", label.GetActiveLayer() == layer},
            {"visible", layer->HasOption(TKELayerOp::lopVisible)},
            {"printable", layer->HasOption(TKELayerOp::lopPrint)},
            {"selectable", layer->HasOption(TKELayerOp::lopSelectable)},
            {"items", items}};
}

// Each barcode family reports validity its own way: the linear flag, a QR row count, the PDF417
// check, or a Data Matrix with no encode error and some rows. Any other box kind counts as
// encodable.
bool SymbolEncodes(Kel::Base::TLVXBarcodeBox& box) {
    if (auto* linear = dynamic_cast<Kel::Base::TLVXBaseBarcode*>(&box)) return linear->GetIsValid();
    if (auto* qr = dynamic_cast<Kel::Base::TLVXBaseQRCode*>(&box)) return qr->GetRows() > 0;
    if (auto* pdf = dynamic_cast<Kel::Base::TLVXBasePDF417*>(&box)) return pdf->ValidCode();
    if (auto* dm = dynamic_cast<Kel::Base::TLVXBaseDataMatrix*>(&box)) return dm->GetEncodeError().empty() && dm->GetRows() > 0;
    return true;
}

// What a kind with a text does with a new one, and its layout afterwards.
void SetItemText(TLVXBaseItem& item, const std::string& text) {
    // Adds a CR before each LF that does not already follow one, so "a\nb\r\nc" becomes
    // "a\r\nb\r\nc". Only paragraphs and flow shapes get this form.
    std::string crlf;
    for (char c : text) {
        if (c == '\n' && (crlf.empty() || crlf.back() != '\r')) crlf += '\r';
        crlf += c;
    }
    // The first matching kind wins. A kind that matches none is left unchanged without an error;
    // modify_item checks for a text before it calls this.
    if (auto* t = dynamic_cast<Kel::Text::TLVXBaseText*>(&item)) {
        t->SetText(text);
    } else if (auto* p = dynamic_cast<Kel::Text::TLVXBasePara*>(&item)) {
        p->SetText(crlf);
    } else if (auto* f = dynamic_cast<Kel::Base::TLVXBaseFlow*>(&item)) {
        f->SetText(crlf);
    } else if (auto* a = dynamic_cast<Kel::Line::TLVXBaseArrowLine*>(&item)) {
        a->SetText(text);
    } else if (auto* b = dynamic_cast<Kel::Base::TLVXBarcodeBox*>(&item)) {
        // A text the symbol cannot hold would leave an invalid symbol.
        const std::string old = b->GetCode();
        b->SetCode(SymbolText(*b, text));
        // Points are rebuilt before SymbolEncodes because validity is judged from the rebuilt
        // symbol. The restore rebuilds them again, so the item matches its old code.
        b->UpdatePoints();
        if (!SymbolEncodes(*b)) {
            b->SetCode(old);
            b->UpdatePoints();
            throw TBadArgument{"the symbol cannot encode that text; the item keeps its old one"};
        }
    }
}

// Empty optionals change nothing. Texts and paragraphs take the size as a float, while a flow
// shape takes integer thousandths, so 12.5 becomes 12500.
void SetItemFont(TLVXBaseItem& item, std::optional<double> size, std::optional<Kel::Types::TAlphaColor> color) {
    if (auto* t = dynamic_cast<Kel::Text::TLVXBaseText*>(&item)) {
        if (size) t->SetFontHeight(static_cast<float>(*size));
        if (color) t->SetFontColor(*color);
    } else if (auto* p = dynamic_cast<Kel::Text::TLVXBasePara*>(&item)) {
        if (size) p->SetFontHeight(static_cast<float>(*size));
        if (color) p->SetFontColor(*color);
    } else if (auto* f = dynamic_cast<Kel::Base::TLVXBaseFlow*>(&item)) {
        if (size) f->SetBaseFontHeight(static_cast<std::int64_t>(*size * 1000.0));
        if (color) f->SetFontColor(*color);
    }
}

// Flow shapes have their own layout routine; every other kind goes through the general text
// layout. Both use the default measurer.
void Relayout(TLVXBaseItem& item) {
    const auto& measurer = Kel::Host::DefaultTextMeasurer();
    if (auto* f = dynamic_cast<Kel::Base::TLVXBaseFlow*>(&item)) Kel::Host::LayoutFlowText(measurer, *f);
    else Kel::Host::LayoutTextKinds(measurer, item);
}

}  // namespace

// The id and index selector properties are built once and copied into each schema that names an
// item.
void RegisterItemTools(Kel::Mcp::TLVXMCPServer& server) {
    TJsonValue selector = TJsonValue::object();
    AddItemSelectorProps(selector);

    server.RegisterTool(
        "get_item",
        "One item in full: its index, id, kind, layer and bounds in current units, and its whole record (every "
        "property, lengths in thousandths of a millimetre). Name it by id or by zero-based index.",
        Schema(selector, {}), Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnown(args, {"id", "index"});
            TLVXBaseItem* item = ItemArgument(label, args);
            TJsonValue entry = ItemSummary(label, *item);
            // The record is the item's full WriteJson output, placed next to the summary fields.
            entry["record"] = item->WriteJson().Value();
            // The text content is the same JSON as the structured result.
            return Structured(entry.dump(), entry);
        }));

    {
        // A copy, so modify_item's extra properties do not leak into get_item's schema.
        TJsonValue props = selector;
        props["x"] = NumberProp("move the item so that its bounds' left edge is here");
        props["y"] = NumberProp("move the item so that its bounds' top edge is here");
        props["dx"] = NumberProp("move the item right by this much (instead of x)");
        props["dy"] = NumberProp("move the item down by this much (instead of y)");
        props["width"] = NumberProp("new width (> 0) of a box-shaped item: rectangles, ellipses, flow shapes, paragraphs, images");
        props["height"] = NumberProp("new height (> 0) of a box-shaped item");
        props["color"] = ColorProp("line or outline colour");
        props["fill_color"] = ColorProp("fill of a closed item (turns filling on)");
        props["filled"] = {{"type", "boolean"}, {"description", "whether a closed item is filled"}};
        props["pen_width"] = NumberProp("line width in millimetres on the paper, 0 ... 50");
        props["text"] = TextProp("new text of a text, paragraph, rich text, flow shape, arrow line or barcode", kMaxText);
        props["font_size"] = NumberProp("text height in millimetres, 1 ... 1000 (texts and flow shapes)");
        props["font_color"] = ColorProp("text colour (texts and flow shapes)");
        props["layer"] = {{"type", "integer"}, {"minimum", 1}, {"description", "move the item to this one-based layer"}};
        props["new_id"] = TextProp("a new, unique id for the item", kMaxName);
        server.RegisterTool(
            "modify_item",
            "Changes an existing item named by id or zero-based index: its position, size, colours, line width, text, "
            "font, layer or id, in current units. Only the properties given change; a property the item's kind does "
            "not have is an error and changes nothing.",
            Schema(props, {}), Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
                OnlyKnown(args, {"id", "index", "x", "y", "dx", "dy", "width", "height", "color", "fill_color", "filled",
                                 "pen_width", "text", "font_size", "font_color", "layer", "new_id"});
                TLVXBaseItem* item = ItemArgument(label, args);
                // x and dx both write dx below, so the two cannot be combined.
                if (args.contains("x") && args.contains("dx")) throw TBadArgument{"give x or dx, not both"};
                if (args.contains("y") && args.contains("dy")) throw TBadArgument{"give y or dy, not both"};
                const auto& b = item->BoundsRect();
                std::int64_t dx = 0, dy = 0;
                // x is an absolute target for the bounds' left edge. With left at 5000 and x
                // converting to 8000, dx is 3000.
                if (auto v = OptionalNumber(args, "x")) dx = Coordinate(label, *v, "x") - b.Left;
                if (auto v = OptionalNumber(args, "y")) dy = Coordinate(label, *v, "y") - b.Top;
                if (auto v = OptionalNumber(args, "dx")) dx = Coordinate(label, *v, "dx");
                if (auto v = OptionalNumber(args, "dy")) dy = Coordinate(label, *v, "dy");
                // All four moved edges are checked against kMaxCoordinate before anything changes.
                if (std::abs(b.Left + dx) > Kel::Host::kMaxCoordinate || std::abs(b.Right + dx) > Kel::Host::kMaxCoordinate ||
                    std::abs(b.Top + dy) > Kel::Host::kMaxCoordinate || std::abs(b.Bottom + dy) > Kel::Host::kMaxCoordinate)
                    throw TBadArgument{"the move takes the item out of range"};
                std::optional<std::int64_t> width, height;
                for (const char* key : {"width", "height"}) {
                    const auto v = OptionalNumber(args, key);
                    if (!v) continue;
                    if (!(*v > 0)) throw TBadArgument{std::string(key) + " must be greater than 0"};
                    // Box-shaped means a 2D item that is neither a barcode nor a single-line text.
                    // Those two are sized by their content.
                    const bool box = dynamic_cast<TLVX2DItem*>(item) && !dynamic_cast<Kel::Base::TLVXBarcodeBox*>(item) &&
                                     !dynamic_cast<Kel::Text::TLVXBaseText*>(item);
                    if (!box) throw TBadArgument{std::string("a ") + Kel::Utils::NameItem(item->GetItemType()) +
                                                 " is sized by its content, not by " + key};
                    (std::string(key) == "width" ? width : height) = Coordinate(label, *v, key);
                }
                const auto color = OptionalColor(args, "color");
                const auto fill = OptionalColor(args, "fill_color");
                const auto filled = OptionalBool(args, "filled");
                // Any 2D item is treated as closed and so can be filled.
                auto* closed = dynamic_cast<TLVX2DItem*>(item);
                if ((fill || filled) && !closed)
                    throw TBadArgument{std::string("a ") + Kel::Utils::NameItem(item->GetItemType()) + " has no fill"};
                const auto pen = OptionalNumber(args, "pen_width");
                // The negated range test also rejects NaN; the same form is used for font_size.
                if (pen && !(*pen >= 0 && *pen <= 50)) throw TBadArgument{"pen_width must be 0 ... 50 mm"};
                const auto text = OptionalText(args, "text", kMaxText);
                const auto fontSize = OptionalNumber(args, "font_size");
                if (fontSize && !(*fontSize >= 1 && *fontSize <= 1000)) throw TBadArgument{"font_size must be 1 ... 1000 mm"};
                const auto fontColor = OptionalColor(args, "font_color");
                const bool hasFont = dynamic_cast<Kel::Text::TLVXBaseText*>(item) ||
                                     dynamic_cast<Kel::Text::TLVXBasePara*>(item) ||
                                     dynamic_cast<Kel::Base::TLVXBaseFlow*>(item);
                if ((fontSize || fontColor) && !hasFont)
                    throw TBadArgument{std::string("a ") + Kel::Utils::NameItem(item->GetItemType()) + " has no font"};
                const bool hasText = hasFont || dynamic_cast<Kel::Line::TLVXBaseArrowLine*>(item) ||
                                     dynamic_cast<Kel::Base::TLVXBarcodeBox*>(item);
                if (text && !hasText)
                    throw TBadArgument{std::string("a ") + Kel::Utils::NameItem(item->GetItemType()) + " has no text"};
                // The result is discarded; this call only matters for any error it raises before
                // the drawing changes. Whether the symbol can encode the text is checked later, in
                // SetItemText.
                if (auto* box = dynamic_cast<Kel::Base::TLVXBarcodeBox*>(item); text && box) SymbolText(*box, *text);
                if (text && dynamic_cast<Kel::Text::TLVXBaseText*>(item) && text->find('\n') != std::string::npos)
                    throw TBadArgument{"a single-line text takes no line break"};
                TLVXLayer* layer = args.contains("layer") ? LayerArgument(label, args, "layer") : nullptr;
                const auto newId = OptionalText(args, "new_id", kMaxName);
                if (newId) {
                    // An empty id or one made only of spaces and tabs is rejected. Giving the item
                    // its own current id is allowed.
                    if (newId->find_first_not_of(" \t") == std::string::npos) throw TBadArgument{"new_id must not be blank"};
                    if (auto* other = label.SearchItem(*newId); other && other != item)
                        throw TBadArgument{"another item already has the id '" + *newId + "'"};
                }

                // Everything above only checks arguments; changes start here.
                label.BeginUpdate();
                // The reference dynamic_cast cannot fail, because width and height are set only
                // after the TLVX2DItem test.
                if (width) dynamic_cast<TLVX2DItem&>(*item).SetBaseWidth(*width);
                if (height) dynamic_cast<TLVX2DItem&>(*item).SetBaseHeight(*height);
                if (color) item->SetColor(*color);
                if (pen) item->SetPenWidth(static_cast<float>(*pen));
                // filled is applied before fill, and fill forces filling on, so {"filled": false,
                // "fill_color": ...} ends up filled.
                if (filled) closed->SetFilled(*filled);
                if (fill) {
                    closed->SetFilled(true);
                    closed->SetBackColor(*fill);
                }
                if (text) SetItemText(*item, *text);
                SetItemFont(*item, fontSize, fontColor);
                // Text, font or a new box size can change how the content wraps, so the layout is
                // redone once after all of them are applied.
                if (text || fontSize || fontColor || width || height) Relayout(*item);
                // The move comes after relayout and is skipped when both offsets are zero.
                if (dx != 0 || dy != 0) item->BaseMove(dx, dy, 0, 0, Kel::Types::TKELMoveOpt::moAll, true);
                if (layer) item->SetLayer(layer);
                if (newId) item->SetID(*newId);
                // Bounds are refreshed so the summary reports the item after every change.
                item->UpdateBounds();
                TJsonValue entry = ItemSummary(label, *item);
                return Structured("Changed " + item->GetID() + ": " + entry.dump(), entry);
            }));
    }

    const TJsonValue none = Schema(TJsonValue::object(), {});
    server.RegisterTool("list_layers",
                        "Every layer with its one-based index, name, item count, and whether it is the active layer "
                        "(where new items go), visible, printable and selectable.",
                        none, Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
                            OnlyKnown(args, {});
                            TJsonValue layers = TJsonValue::array();
                            for (std::int32_t i = 1; i <= label.GetLayersCount(); ++i) layers.push_back(LayerEntry(label, i));
                            TJsonValue listed = {{"layers", std::move(layers)}};
                            return Structured(listed.dump(), listed);
                        }));

    const TJsonValue layerProps = {
        {"name", TextProp("layer name", kMaxName)},
        {"visible", {{"type", "boolean"}}},
        {"printable", {{"type", "boolean"}}},
        {"selectable", {{"type", "boolean"}}},
        {"active", {{"type", "boolean"}, {"description", "true: new items go to this layer"}}}};
    // Shared by modify_layer and add_layer. With create set, the new layer is written back through
    // the reference. Arguments are read and checked before BeginUpdate.
    auto applyLayer = [](TLVXBaseLabel& label, const TJsonValue& args, TLVXLayer*& layer, bool create) {
        const auto name = OptionalText(args, "name", kMaxName);
        std::optional<bool> flags[3] = {OptionalBool(args, "visible"), OptionalBool(args, "printable"),
                                        OptionalBool(args, "selectable")};
        const auto active = OptionalBool(args, "active");
        // A layer cannot be switched off as active; the client makes another layer active instead.
        if (active && !*active) throw TBadArgument{"make another layer active instead (active: true on it)"};
        label.BeginUpdate();
        if (create) layer = label.AddLayer();
        if (name) layer->SetName(*name);
        // The options are read, changed and written back, so flags the client did not give keep
        // their values.
        auto options = layer->GetOptions();
        const TKELayerOp ops[3] = {TKELayerOp::lopVisible, TKELayerOp::lopPrint, TKELayerOp::lopSelectable};
        for (int i = 0; i < 3; ++i)
            if (flags[i]) options.Set(ops[i], *flags[i]);
        layer->SetOptions(options);
        // LayerIdx is zero-based and the label's layer calls take one-based indices, hence the + 1
        // here and for LayerEntry.
        if (active) label.SetActiveLayer(label.LayerIdx(layer) + 1);
        // Marks the drawing as modified explicitly after a layer change.
        label.AddState(Kel::Types::TLavixState::lsModified);
        TJsonValue entry = LayerEntry(label, label.LayerIdx(layer) + 1);
        return Structured(entry.dump(), entry);
    };

    {
        TJsonValue props = layerProps;
        props["index"] = {{"type", "integer"}, {"minimum", 1}, {"description", "the layer's one-based index (see list_layers)"}};
        server.RegisterTool("modify_layer",
                            "Renames a layer, shows or hides it, makes it printable or not, selectable or not, or the "
                            "active layer (where new items go).",
                            Schema(props, {"index"}), Tool([applyLayer](TLVXBaseLabel& label, const TJsonValue& args) {
                                OnlyKnown(args, {"index", "name", "visible", "printable", "selectable", "active"});
                                TLVXLayer* layer = LayerArgument(label, args, "index");
                                // An existing layer is passed with create false, so only the given
                                // properties change.
                                return applyLayer(label, args, layer, false);
                            }));
    }
    server.RegisterTool("add_layer",
                        "Adds a layer on top of the others and returns its one-based index; with active: true new "
                        "items go to it.",
                        Schema(layerProps, {}), Tool([applyLayer](TLVXBaseLabel& label, const TJsonValue& args) {
                            OnlyKnown(args, {"name", "visible", "printable", "selectable", "active"});
                            // Starts null; applyLayer creates the layer and fills this pointer in.
                            TLVXLayer* layer = nullptr;
                            return applyLayer(label, args, layer, true);
                        }));
}

}  // namespace Kel::Tool::Mcp
