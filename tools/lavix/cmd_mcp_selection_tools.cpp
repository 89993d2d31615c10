// The tools of `lavix mcp serve` that work on several items at once, as a
// user does with the mouse: choose them (by id or by a window), then move,
// align, space or size them; and undo or redo whole steps.
//
// The operations act on the document's selection, so a model may select
// once and then call several of them; each also takes "ids" to select
// those items first (in that order: the first is the one the others are
// lined up on). Every change is one undo step.

#include <algorithm>
#include <string>
#include <vector>

#include "cmd_mcp_tools.h"
#include "core/rect.h"
#include "document/base_item.h"
#include "document/brackets.h"
#include "mcp_tool_support.h"

namespace Kel::Tool::Mcp {

namespace {

using Kel::Base::TLVXBaseItem;
using Kel::Base::TLVXBaseLabel;
using Kel::Types::TKELObjectAlign;

// Registers the tools that act on several items through the document's selection: select_items,
// move_items, align_items, distribute_items, same_size, undo and redo. Selection is the shared
// state between them. select_items sets it, and each other operation either uses it as it stands
// or replaces it through TakeSelection when the call carries 'ids'. The ids are checked in full
// before the selection changes, so a refused call leaves it as it was. Each handler reads its
// numeric and enum arguments before taking the selection, and answers with a summary of every
// selected item in selection order.
constexpr std::size_t kMaxIds = 10000;

// Each id string is also capped at 200 characters in the schema.
TJsonValue IdsProp(const char* description) {
    return {{"type", "array"},
            {"items", {{"type", "string"}, {"maxLength", 200}}},
            {"maxItems", kMaxIds},
            {"description", description}};
}

// The items an "ids" argument names, in its order, each once; every id is
// checked before the selection changes.
std::vector<TLVXBaseItem*> ItemsNamed(TLVXBaseLabel& label, const TJsonValue& ids) {
    if (!ids.is_array()) throw TBadArgument{"argument 'ids' must be an array of item ids"};
    // Checked before any lookup, so an oversized list costs no searches.
    if (ids.size() > kMaxIds) throw TBadArgument{"at most " + std::to_string(kMaxIds) + " ids at once"};
    std::vector<TLVXBaseItem*> items;
    for (const auto& id : ids) {
        if (!id.is_string()) throw TBadArgument{"argument 'ids' must hold strings"};
        TLVXBaseItem* item = label.SearchItem(id.get<std::string>());
        // The id in the message is cut to 100 characters, so a very long id cannot bloat the
        // error.
        if (!item) throw TBadArgument{"no item with id '" + id.get<std::string>().substr(0, 100) + "' (see list_items)"};
        // Duplicates are dropped and the first occurrence keeps its place. For example, ids a, b,
        // a give the items a and b, with a first.
        if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
    }
    return items;
}

// Replaces the whole selection with the given items, adding them in order so the first stays the
// one the others line up on.
void SelectOnly(TLVXBaseLabel& label, const std::vector<TLVXBaseItem*>& items) {
    label.ClearSelection(false);
    for (auto* item : items) label.AddToSelection(item, false);
}

// The selection an operation works on: the items of "ids" when given, else
// the current selection, which must hold at least `least` items.
// A refused call leaves the selection as it was.
void TakeSelection(TLVXBaseLabel& label, const TJsonValue& args, std::size_t least, const char* why) {
    const auto ids = args.find("ids");
    // Named ids are resolved in full here, and ItemsNamed throws on any bad id before the
    // selection is touched.
    const std::vector<TLVXBaseItem*> named = ids != args.end() ? ItemsNamed(label, *ids) : label.Selection();
    // For example, with least 2 and one item found, the error reads: "aligning edges needs 2
    // items: give 'ids' or call select_items first (1 given)".
    if (named.size() < least)
        throw TBadArgument{std::string(why) + " needs " + (least == 1 ? "an item" : std::to_string(least) + " items") +
                           ": give 'ids' or call select_items first (" + std::to_string(named.size()) + " given)"};
    // The selection is replaced only after the count check has passed. Without 'ids' the current
    // selection is kept as it is.
    if (ids != args.end()) SelectOnly(label, named);
}

// Lists every selected item through ItemSummary, in the order the label holds them, together with
// the count.
TJsonValue SelectionResult(TLVXBaseLabel& label, const std::string& text) {
    TJsonValue items = TJsonValue::array();
    for (auto* item : label.Selection()) items.push_back(ItemSummary(label, *item));
    return Structured(text, {{"count", items.size()}, {"items", items}});
}

// A length in the drawing's unit as paper millimetres, the unit the
// document's spacing takes.
double PaperMillimetres(TLVXBaseLabel& label, double value, const char* what) {
    // Coordinate gives base units, and dividing by DrawScale times 1000 yields the value the
    // spacing calls take. For example, 20000 base units with a DrawScale of 2 give 20000 / 2000 =
    // 10.
    return static_cast<double>(Coordinate(label, value, what)) / (static_cast<double>(label.DrawScale()) * 1000.0);
}

void RegisterSelect(Kel::Mcp::TLVXMCPServer& server) {
    TJsonValue props = TJsonValue::object();
    props["ids"] = IdsProp("the items to select, by id; an empty list clears the selection");
    props["window"] = {{"type", "object"},
                       {"description", "a rectangle in the drawing's unit: left, top, right, bottom"},
                       {"properties",
                        {{"left", NumberProp("left side")},
                         {"top", NumberProp("top side")},
                         {"right", NumberProp("right side")},
                         {"bottom", NumberProp("bottom side")}}},
                       {"required", {"left", "top", "right", "bottom"}},
                       {"additionalProperties", false}};
    props["crossing"] = {{"type", "boolean"},
                         {"description", "with window: also items the rectangle only touches (default: only items "
                                         "wholly inside)"}};
    props["add"] = {{"type", "boolean"}, {"description", "keep what is already selected (default false)"}};
    server.RegisterTool(
        "select_items",
        "Selects items by id or by a window, for move_items, align_items, distribute_items and same_size. The first "
        "selected item is the one the others line up on: the first id, or with a window the topmost item. Items on "
        "hidden or locked layers are not taken by a window.",
        Schema(props, {}), Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnown(args, {"ids", "window", "crossing", "add"});
            const auto ids = args.find("ids");
            const auto window = args.find("window");
            // Exactly one way of choosing must be given: both 'ids' and 'window' together is an
            // error, and so is neither.
            if ((ids == args.end()) == (window == args.end()))
                throw TBadArgument{"give 'ids' or a 'window', one of them"};
            const bool add = OptionalBool(args, "add").value_or(false);
            std::vector<TLVXBaseItem*> items;
            if (ids != args.end()) {
                // 'crossing' only affects a window, so passing it with ids is refused instead of
                // ignored.
                if (args.contains("crossing")) throw TBadArgument{"'crossing' goes with a 'window'"};
                // An empty ids list yields no items. Without 'add' the call then only clears the
                // selection.
                items = ItemsNamed(label, *ids);
            } else {
                if (!window->is_object()) throw TBadArgument{"argument 'window' must be an object"};
                OnlyKnown(*window, {"left", "top", "right", "bottom"});
                const std::int64_t left = Coordinate(label, Number(*window, "left"), "window left");
                const std::int64_t top = Coordinate(label, Number(*window, "top"), "window top");
                const std::int64_t right = Coordinate(label, Number(*window, "right"), "window right");
                const std::int64_t bottom = Coordinate(label, Number(*window, "bottom"), "window bottom");
                // A window of zero width or height is accepted, but an inverted one is refused.
                if (right < left || bottom < top)
                    throw TBadArgument{"the window's right must not be left of its left, nor its bottom above its top"};
                items = label.ItemsInRect(Kel::Types::TKELRect(left, top, right, bottom),
                                          OptionalBool(args, "crossing").value_or(false));
            }
            // Clearing happens only after the ids or window were checked, so a refused call keeps
            // the old selection.
            if (!add) label.ClearSelection(false);
            for (auto* item : items)
                if (!label.IsInSelection(item->GetInID())) label.AddToSelection(item, false);
            return SelectionResult(label, std::to_string(label.GetSelectionCount()) + " items selected");
        }));
}

void RegisterMove(Kel::Mcp::TLVXMCPServer& server) {
    TJsonValue props = TJsonValue::object();
    props["dx"] = NumberProp("to the right, in the drawing's unit (negative: to the left)");
    props["dy"] = NumberProp("downward, in the drawing's unit (negative: upward)");
    props["ids"] = IdsProp("the items to move (default: the selection)");
    props["keep_on_label"] = {{"type", "boolean"},
                              {"description", "shorten the move so that every item stays on the label (default false)"}};
    server.RegisterTool(
        "move_items", "Moves the selected items (or those of 'ids') together by dx, dy; one undo step.",
        Schema(props, {"dx", "dy"}), Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnown(args, {"dx", "dy", "ids", "keep_on_label"});
            // Both offsets are converted before the selection is taken, so a bad number throws
            // while the selection is still untouched.
            const std::int64_t dx = Coordinate(label, Number(args, "dx"), "dx");
            const std::int64_t dy = Coordinate(label, Number(args, "dy"), "dy");
            const bool keep = OptionalBool(args, "keep_on_label").value_or(false);
            TakeSelection(label, args, 1, "moving");
            // The result tells whether anything moved. With keep_on_label the move may be
            // shortened, and at the edge it can drop to nothing.
            const bool moved = label.MoveBaseSelection(dx, dy, false, keep);
            return SelectionResult(label, moved ? "Moved " + std::to_string(label.GetSelectionCount()) + " items"
                                                : "Nothing moved (already at the label's edge)");
        }));
}

constexpr std::string_view kAlignments[] = {"left", "right", "top", "bottom", "center_horizontal", "center_vertical"};

void RegisterAlign(Kel::Mcp::TLVXMCPServer& server) {
    TJsonValue props = TJsonValue::object();
    props["to"] = EnumProp(kAlignments,
                           "which edges or centres line up with the first item's; center_horizontal and "
                           "center_vertical with one item centre it on the label");
    props["ids"] = IdsProp("the items, the first being the one the others line up on (default: the selection)");
    server.RegisterTool(
        "align_items", "Lines the selected items up on the first one: an edge or a centre; one undo step.",
        Schema(props, {"to"}), Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnown(args, {"to", "ids"});
            // The index follows kAlignments: 0 to 3 are edges, and 4 and 5 are the two centres.
            const std::size_t to = NameIndex(RequiredText(args, "to", 40), kAlignments, "alignment");
            // A centre alignment works on one item, because it centres that item on the label.
            // Edge alignment needs two items, the first plus at least one to move.
            const bool centre = to >= 4;
            TakeSelection(label, args, centre ? 1 : 2, "aligning edges");
            // The cases follow the order of kAlignments, and the default handles index 5,
            // center_vertical. Reordering that list would change which action each name triggers.
            switch (to) {
                case 0: label.AlignObjects(TKELObjectAlign::oaLeft); break;
                case 1: label.AlignObjects(TKELObjectAlign::oaRight); break;
                case 2: label.AlignObjects(TKELObjectAlign::oaTop); break;
                case 3: label.AlignObjects(TKELObjectAlign::oaBottom); break;
                case 4: label.CenterHorizontal(); break;
                default: label.CenterVertical(); break;
            }
            return SelectionResult(label, "Aligned " + std::to_string(label.GetSelectionCount()) + " items");
        }));
}

constexpr std::string_view kDirections[] = {"horizontal", "vertical"};

void RegisterDistribute(Kel::Mcp::TLVXMCPServer& server) {
    TJsonValue props = TJsonValue::object();
    props["direction"] = EnumProp(kDirections, "along which axis the items are spaced");
    props["gap"] = NumberProp(
        "the free space between neighbours, in the drawing's unit; without it the outer items stay and the inner "
        "ones spread to equal gaps (needs three items)");
    props["ids"] = IdsProp("the items (default: the selection)");
    server.RegisterTool(
        "distribute_items", "Spaces the selected items along one axis, in the order they stand; one undo step.",
        Schema(props, {"direction"}), Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnown(args, {"direction", "gap", "ids"});
            // Any direction other than horizontal, the only other being vertical, takes the
            // SpaceVertical branch.
            const bool horizontal = NameIndex(RequiredText(args, "direction", 20), kDirections, "direction") == 0;
            const auto gap = OptionalNumber(args, "gap");
            if (gap && *gap < 0) throw TBadArgument{"argument 'gap' must not be negative"};
            // A gap of 0 is accepted and lays the items edge to edge. Without a gap, -1.0 is
            // passed.
            const double millimetres = gap ? PaperMillimetres(label, *gap, "gap") : -1.0;
            // A fixed gap needs two items, while spreading without a gap needs three.
            TakeSelection(label, args, gap ? 2 : 3, gap ? "spacing" : "spreading evenly");
            if (horizontal) label.SpaceHorizontal(millimetres);
            else label.SpaceVertical(millimetres);
            return SelectionResult(label, "Spaced " + std::to_string(label.GetSelectionCount()) + " items");
        }));
}

constexpr std::string_view kSizes[] = {"width", "height", "both"};

void RegisterSameSize(Kel::Mcp::TLVXMCPServer& server) {
    TJsonValue props = TJsonValue::object();
    props["dimension"] = EnumProp(kSizes, "what the items take from the first one");
    props["ids"] = IdsProp("the items, the first giving the size (default: the selection)");
    server.RegisterTool(
        "same_size",
        "Gives the selected items the width and/or height of the first one; circles, sectors, curves, polygons and "
        "barcodes keep their own size. One undo step.",
        Schema(props, {"dimension"}), Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
            OnlyKnown(args, {"dimension", "ids"});
            // The index is 0 for width, 1 for height and 2 for both.
            const std::size_t which = NameIndex(RequiredText(args, "dimension", 20), kSizes, "dimension");
            TakeSelection(label, args, 2, "sizing");
            {
                // Both sizes make one step.
                Kel::Base::TUpdateBracket step(label);
                // Width is set for width and both (0 and 2), and height for height and both (1 and
                // 2). So "both" makes both calls inside the one bracket.
                if (which != 1) label.SameWidth();
                if (which != 0) label.SameHeight();
            }
            return SelectionResult(label, "Sized " + std::to_string(label.GetSelectionCount()) + " items");
        }));
}

// The can_undo and can_redo flags are read after the undo or redo has run, so they describe the
// history as it now stands. For example, a failed undo reads "Nothing to undo".
TJsonValue History(TLVXBaseLabel& label, bool done, const char* what, const char* did) {
    return Structured(done ? std::string(did) + " one step" : std::string("Nothing to ") + what,
                      {{"done", done}, {"can_undo", !label.IsUndoEmpty()}, {"can_redo", !label.IsRedoEmpty()}});
}

void RegisterHistory(Kel::Mcp::TLVXMCPServer& server) {
    const TJsonValue none = Schema(TJsonValue::object(), {});
    server.RegisterTool("undo", "Takes back the last change (a whole tool call is one step).", none,
                        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
                            OnlyKnown(args, {});
                            // Emptiness is checked first, so undoing with an empty history answers
                            // done false instead of failing.
                            const bool can = !label.IsUndoEmpty();
                            if (can) label.Undo();
                            return History(label, can, "undo", "Undid");
                        }));
    server.RegisterTool("redo", "Makes again the last change that undo took back.", none,
                        Tool([](TLVXBaseLabel& label, const TJsonValue& args) {
                            OnlyKnown(args, {});
                            const bool can = !label.IsRedoEmpty();
                            if (can) label.Redo();
                            return History(label, can, "redo", "Redid");
                        }));
}

}  // namespace

// Registers every tool of this file on the given server.
void RegisterSelectionTools(Kel::Mcp::TLVXMCPServer& server) {
    RegisterSelect(server);
    RegisterMove(server);
    RegisterAlign(server);
    RegisterDistribute(server);
    RegisterSameSize(server);
    RegisterHistory(server);
}

}  // namespace Kel::Tool::Mcp
