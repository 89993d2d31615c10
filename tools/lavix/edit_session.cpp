#include "edit_session.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>

#include "core/enums.h"
#include "core/errors.h"
#include "core/flow_type.h"
#include "core/refs.h"
#include "document/base_item.h"
#include "document/layer.h"
#include "document/observer.h"
#include "editing/actions.h"
#include "editing/selection_types.h"
#include "json/json.h"

namespace Kel::Tool {

using Json::TJsonArray;
using Json::TJsonObject;
using Types::TKEChange;
using Types::TKELEdAction;
using Types::TKELEdState;
using Utils::TAct;

// Counts the changes of the drawing the editor's view hears of, so that a
// response carries the drawing only when it changed.
class TEditSession::TRevision : public Base::IKEObserver {
public:
    explicit TRevision(Base::TLVXBaseLabel& document) : fDocument(document) { fDocument.Attach(this); }
    ~TRevision() override { fDocument.Detach(this); }
    TRevision(const TRevision&) = delete;
    TRevision& operator=(const TRevision&) = delete;
    Types::TKEDestUpdate GetDestination() const override { return Types::TKEDestUpdate::duEditor; }
    void Changed(TKEChange change, const Base::TKEChangeValue&) override {
        if (change == TKEChange::chPaint || change == TKEChange::chPropItem || change == TKEChange::chSelect ||
            change == TKEChange::chMeasure || change == TKEChange::chLabelDef || change == TKEChange::chClearSelect ||
            change == TKEChange::chText)
            ++fCount;
    }
    std::uint64_t Count() const { return fCount; }

private:
    Base::TLVXBaseLabel& fDocument;
    std::uint64_t fCount = 1;
};

namespace {

// Coordinates a page may send: what a drawing may hold.
constexpr std::int64_t kMaxCoordinate = Host::kMaxCoordinate;

bool SameToken(const std::string& a, const std::string& b) {
    if (a.size() != b.size() || a.empty()) return false;
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

TEditResponse Error(int status, const std::string& message) {
    TJsonObject o;
    o.Set("error", message);
    return {status, "application/json", o.ToString()};
}

std::int64_t Coordinate(const TJsonObject& o, const char* key) {
    if (!o.Has(key)) return 0;
    const double v = o.GetFloat(key);
    if (!(v >= -static_cast<double>(kMaxCoordinate) && v <= static_cast<double>(kMaxCoordinate)))
        throw EKELArgumentOutOfRange(std::string(key) + " is outside the drawing's range");
    return o.GetInt(key);
}

bool IsPolyFigure(TKELEdAction a) {
    return a == TKELEdAction::eaPolyline || a == TKELEdAction::eaPolygon || a == TKELEdAction::eaBezier;
}

// Presses that place a point of a figure snap to the drawing; those that
// pick an item (selection, references, circles, link ends) do not.
bool PlacesPoint(TKELEdAction a, TKELEdState s) {
    switch (a) {
        case TKELEdAction::eaNone: case TKELEdAction::eaSelection: case TKELEdAction::eaMove:
        case TKELEdAction::eaEdText: case TKELEdAction::eaMoveText: case TKELEdAction::eaTrim:
        case TKELEdAction::eaJoin: case TKELEdAction::eaExtend: case TKELEdAction::eaEquidist:
        case TKELEdAction::eaLink: case TKELEdAction::eaDimRad1: case TKELEdAction::eaDimRad2:
        case TKELEdAction::eaDimDia1: case TKELEdAction::eaDimDia2: case TKELEdAction::eaDimAng:
            return false;
        case TKELEdAction::eaPolyLink:
            return s == TKELEdState::edPickNext;
        default:
            return true;
    }
}

// Handles whose point snaps to other items' ends while the selection moves:
// the ends, vertices and corners.
bool SnappingHandle(Types::TKELSelType t) {
    using Types::TKELSelType;
    return t == TKELSelType::stPoint || t == TKELSelType::stSizePoint || t == TKELSelType::stPolyPoint ||
           t == TKELSelType::stBezier || t == TKELSelType::stSizeRectNW || t == TKELSelType::stSizeRectNE ||
           t == TKELSelType::stSizeRectSW || t == TKELSelType::stSizeRectSE;
}

bool PointDrag(Types::TKELMoveType t) {
    using Types::TKELMoveType;
    return t == TKELMoveType::mtPoint || t == TKELMoveType::mtPolyPoint || t == TKELMoveType::mtBezier ||
           t == TKELMoveType::mtBezierCtrl;
}

std::int64_t Bounded(const TJsonObject& o, const char* key, std::int64_t low, std::int64_t high) {
    const std::int64_t v = o.GetInt(key);
    if (v < low || v > high)
        throw EKELArgumentOutOfRange(std::string(key) + " must lie between " + std::to_string(low) + " and " +
                                     std::to_string(high));
    return v;
}

}  // namespace

std::string NewEditToken() {
    std::random_device source;  // the system's random source
    std::string token;
    static constexpr char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) token += kHex[source() & 15u];
    return token;
}

TEditSession::TEditSession(std::unique_ptr<Host::THostLabel> document, std::string file, std::string token, int port)
    : fDocument(std::move(document)), fFile(std::move(file)), fToken(std::move(token)), fPort(port) {
    fRevision = std::make_unique<TRevision>(*fDocument);
}

TEditSession::~TEditSession() = default;

bool TEditSession::Allowed(const TEditRequest& r) const {
    const std::string port = ":" + std::to_string(fPort);
    bool hostOk = false;
    bool originOk = r.origin.empty();
    for (const auto& address : fAddresses) {
        hostOk = hostOk || r.host == address + port;
        originOk = originOk || r.origin == "http://" + address + port;
    }
    if (r.path.rfind("/t/", 0) != 0) return false;
    const std::size_t end = r.path.find('/', 3);
    if (end == std::string::npos) return false;
    return hostOk && originOk && SameToken(r.path.substr(3, end - 3), fToken);
}

TEditResponse TEditSession::Handle(const TEditRequest& request) {
    if (!Allowed(request)) return Error(403, "refused: a token, host or origin that is not this editor's");
    const std::string path = request.path.substr(request.path.find('/', 3));
    const bool api = path.rfind("/api/", 0) == 0;
    if (!api) {
        if (request.method != "GET") return Error(405, "only GET here");
        const TEditAsset* asset = FindEditAsset(path == "/" ? "/index.html" : path);
        if (!asset) return Error(404, "no such page");
        return {200, asset->contentType, asset->body};
    }
    const std::string name = path.substr(5);
    const bool reading = name == "state" || name == "inspector";
    if (request.method != (reading ? "GET" : "POST")) return Error(405, reading ? "use GET" : "use POST");
    try {
        return Api(name, request.body);
    } catch (const Json::EKELJsonError& e) {
        return Error(400, std::string("not a JSON object: ") + e.what());
    } catch (const EKELError& e) {
        return Error(422, e.what());
    }
}

TEditResponse TEditSession::Api(const std::string& name, const std::string& body) {
    Host::THostLabel& doc = *fDocument;
    const TJsonObject args = body.empty() ? TJsonObject() : TJsonObject::Parse(body);
    bool drawing = true;
    if (name == "state") {
        fSentRevision = 0;
    } else if (name == "inspector") {
        return {200, "application/json", doc.JsonInspector().ToString()};
    } else if (name == "pointer") {
        const std::string kind = args.GetString("kind");
        const std::int64_t x = Coordinate(args, "x"), y = Coordinate(args, "y");
        const std::int64_t gap = Bounded(args, "gap", 0, 1'000'000);
        const bool shift = args.GetBool("shift");
        fSnap.reset();
        if (kind == "press") {
            Press(x, y, gap, shift, args.GetBool("ctrl"));
        } else if (kind == "move") {
            // Moves are many: they answer with the handles, never the drawing.
            drawing = false;
            Drag(x, y, gap);
        } else if (kind == "release") {
            Release(x, y, gap);
        } else if (kind == "right") {
            fFigureStarted = false;
            doc.RightButton(x, y, gap, shift);
        } else if (kind == "dblclick") {
            fFigureStarted = false;
            if (IsPolyFigure(doc.GetAction()) || doc.GetAction() == TKELEdAction::eaPolyLink)
                doc.RightButton(x, y, gap, shift);
            else
                doc.DoDblClick();
        } else {
            throw EKELArgumentOutOfRange("pointer kind \"" + kind + "\" is unknown");
        }
    } else if (name == "action") {
        if (args.Has("flow")) {
            doc.FlowAction(static_cast<F2d::TKELFlowType>(Bounded(args, "flow", 0, F2d::kFlowTypeCount - 1)));
        } else if (args.Has("link")) {
            doc.LinkAction(static_cast<Types::TKELinkType>(Bounded(args, "link", 0, 7)));
        } else {
            doc.SetAction(static_cast<TKELEdAction>(Bounded(args, "action", 0, Types::kEdActionCount - 1)));
        }
    } else if (name == "escape") {
        doc.ResetAction();
    } else if (name == "delete") {
        doc.DeleteSelection();
    } else if (name == "undo") {
        doc.Undo();
    } else if (name == "redo") {
        doc.Redo();
    } else if (name == "save") {
        doc.SaveAs(fFile);
    } else if (name == "layer") {
        const auto index = static_cast<std::int32_t>(Bounded(args, "index", 1, doc.GetLayersCount()));
        Base::TLVXLayer* layer = doc.GetLayer(index);
        if (args.Has("visible")) {
            auto options = layer->GetOptions();
            args.GetBool("visible") ? options.Include(Types::TKELayerOp::lopVisible)
                                    : options.Exclude(Types::TKELayerOp::lopVisible);
            layer->SetOptions(options);
            doc.Refresh();
        }
        if (args.GetBool("active")) doc.SetActiveLayer(index);
    } else if (name == "property") {
        doc.UpdateProp(static_cast<Types::TKELInsProp>(Bounded(args, "prop", 0, 14)),
                       static_cast<std::int32_t>(Bounded(args, "kind", 1, 2)),
                       static_cast<std::int32_t>(Bounded(args, "type", 0, 255)),
                       static_cast<std::int32_t>(Bounded(args, "pos", 0, 100000)), args.GetObject("value"));
    } else {
        return Error(404, "no such request");
    }
    return {200, "application/json", State(drawing)};
}

std::optional<TEditSession::TPoint> TEditSession::Snap(std::int64_t x, std::int64_t y, std::int64_t gap,
                                                       bool grabbed) {
    for (const auto kind : {Types::TKELSnap::snEnd, Types::TKELSnap::snMiddle, Types::TKELSnap::snCenter}) {
        Types::TKELRef ref;
        if (fDocument->SearchPoint(x, y, gap, kind, ref, grabbed)) return TPoint{ref.bX, ref.bY};
    }
    return std::nullopt;
}

// A link end: the connection position of the shape under the pointer. A
// press beside every shape picks nothing.
bool TEditSession::LinkEnd(std::int64_t x, std::int64_t y, bool ctrl) {
    Host::THostLabel& doc = *fDocument;
    Types::TKELink link;
    if (!doc.SearchLink(x, y, link) || link.ID == 0) return false;
    doc.PickEditor(link.ID, link.PosFrom < 0 ? 0 : link.PosFrom, 0, false, false, ctrl);
    fLinkFrom = TPoint{link.bX, link.bY};
    return true;
}

void TEditSession::Press(std::int64_t x, std::int64_t y, std::int64_t gap, bool shift, bool ctrl) {
    Host::THostLabel& doc = *fDocument;
    const TKELEdAction action = doc.GetAction();
    const TKELEdState state = doc.GetState();
    fFigureStarted = false;
    fPressAt = {x, y};
    fSnapping.clear();
    if (action == TKELEdAction::eaLink || (action == TKELEdAction::eaPolyLink && state == TKELEdState::edPickFirst)) {
        fFigureStarted = LinkEnd(x, y, ctrl) && action == TKELEdAction::eaLink &&
                         doc.GetState() == TKELEdState::edPickSecond;
        return;
    }
    if (doc.PickHandle(x, y, gap)) {
        // The grabbed handle, found as the engine finds it: drawn last first.
        const auto& handles = doc.SelPoints();
        for (auto it = handles.rbegin(); it != handles.rend(); ++it) {
            const auto t = it->SelType;
            if (std::llabs(it->X - x) > gap || std::llabs(it->Y - y) > gap || t == Types::TKELSelType::stNone ||
                t == Types::TKELSelType::stData || t == Types::TKELSelType::stRefLine ||
                t == Types::TKELSelType::stAlign)
                continue;
            fGrabbed = fGrabbedNow = {it->X, it->Y};
            break;
        }
    } else {
        TPoint at{x, y};
        if (PlacesPoint(action, state)) {
            fSnap = Snap(x, y, gap, false);
            if (fSnap) at = *fSnap;
        }
        // The second press of a double click that ends a polyline adds no
        // vertex on top of the one its first press added.
        if (IsPolyFigure(action) && state == TKELEdState::edPickNext && !TAct::Points().empty()) {
            const auto& last = TAct::Points().back();
            if (std::llabs(last.x - at.x) <= gap && std::llabs(last.y - at.y) <= gap) return;
        }
        const std::size_t before = TAct::Points().size();
        doc.PickEditor(at.x, at.y, gap, shift, false, ctrl);
        // A press on an item not selected yet selects it; the item follows
        // the pointer at once, as if it had been selected before.
        if (action == TKELEdAction::eaSelection && !shift && doc.GetAction() == TKELEdAction::eaSelection &&
            doc.GetState() == TKELEdState::edPickPoint && !doc.Selection().empty())
            doc.PickEditor(x, y, gap, false, false, ctrl);
        const TKELEdState now = doc.GetState();
        fFigureStarted = !IsPolyFigure(action) && doc.GetAction() == action && before == 0 &&
                         TAct::Points().size() == 1 &&
                         (now == TKELEdState::edPickSecond || now == TKELEdState::edPickRadio);
        fGrabbed = fGrabbedNow = {x, y};
    }
    if (doc.GetAction() == TKELEdAction::eaMove && TAct::MoveType() == Types::TKELMoveType::mtObjects) {
        constexpr std::size_t kMostSnapping = 64;  // a big selection moves without snapping
        for (const auto& h : doc.SelPoints())
            if (SnappingHandle(h.SelType) && fSnapping.size() < kMostSnapping) fSnapping.push_back({h.X, h.Y});
    }
}

void TEditSession::Drag(std::int64_t x, std::int64_t y, std::int64_t gap) {
    Host::THostLabel& doc = *fDocument;
    const TKELEdAction action = doc.GetAction();
    if (action != TKELEdAction::eaMove && action != TKELEdAction::eaMoveText) {
        // Drawing: the point a press here would place, for the marker.
        if (PlacesPoint(action, doc.GetState())) fSnap = Snap(x, y, gap, false);
        return;
    }
    const std::int64_t dx = x - fPressAt.x, dy = y - fPressAt.y;
    TPoint target{fGrabbed.x + dx, fGrabbed.y + dy};
    const auto type = TAct::MoveType();
    if (type == Types::TKELMoveType::mtObjects) {
        for (const auto& p : fSnapping) {
            Types::TKELRef ref;
            if (!doc.SearchPoint(p.x + dx, p.y + dy, gap, Types::TKELSnap::snEnd, ref, true)) continue;
            target.x += ref.bX - (p.x + dx);
            target.y += ref.bY - (p.y + dy);
            fSnap = TPoint{ref.bX, ref.bY};
            break;
        }
    } else if (PointDrag(type)) {
        fSnap = Snap(target.x, target.y, gap, true);
        if (fSnap) target = *fSnap;
    }
    doc.MoveEditor(target.x - fGrabbedNow.x, target.y - fGrabbedNow.y, 0, 0, false, false);
    fGrabbedNow = target;
}

void TEditSession::Release(std::int64_t x, std::int64_t y, std::int64_t gap) {
    Host::THostLabel& doc = *fDocument;
    const bool figure = fFigureStarted;
    fFigureStarted = false;
    if (figure) {
        // Released away from its first point: the drag drew the figure.
        if (std::llabs(x - fPressAt.x) > gap || std::llabs(y - fPressAt.y) > gap) Press(x, y, gap, false, false);
        return;
    }
    if (doc.GetAction() == TKELEdAction::eaMove) Drag(x, y, gap);
    doc.UpEditor(x, y);
}

std::string TEditSession::State(bool withDrawing) {
    Host::THostLabel& doc = *fDocument;
    doc.FocusActions();
    TJsonObject o;
    o.Set("action", static_cast<std::int64_t>(TAct::CurAction()));
    o.Set("state", static_cast<std::int64_t>(TAct::CurState()));
    o.Set("draw", static_cast<std::int64_t>(TAct::DrawType()));
    o.Set("move", static_cast<std::int64_t>(TAct::MoveType()));
    const auto info = TAct::GetInfo();
    o.Set("caption", info.aAction);
    o.Set("prompt", info.sState);
    TJsonArray points;
    for (const auto& p : TAct::Points()) points.Add(TJsonArray().Add(p.x).Add(p.y));
    o.Set("points", std::move(points));
    if (fSnap) o.Set("snap", TJsonArray().Add(fSnap->x).Add(fSnap->y));
    const bool linking = TAct::CurAction() == TKELEdAction::eaLink || TAct::CurAction() == TKELEdAction::eaPolyLink;
    if (!linking || TAct::CurState() == TKELEdState::edPickFirst) fLinkFrom.reset();
    if (fLinkFrom) o.Set("linkFrom", TJsonArray().Add(fLinkFrom->x).Add(fLinkFrom->y));
    TJsonArray handles;
    for (const auto& h : doc.SelPoints())
        handles.Add(TJsonArray().Add(h.X).Add(h.Y).Add(static_cast<std::int64_t>(h.SelType)));
    o.Set("handles", std::move(handles));
    TJsonArray selection;
    for (const auto* item : doc.Selection()) selection.Add(item->GetID());
    o.Set("selection", std::move(selection));
    o.Set("undo", !doc.IsUndoEmpty());
    o.Set("redo", !doc.IsRedoEmpty());
    o.Set("modified", doc.GetModified());
    o.Set("scale", static_cast<std::int64_t>(std::max<std::int64_t>(1, doc.DrawScale()) * 1000));
    TJsonArray layers;
    for (std::int32_t i = 1; i <= doc.GetLayersCount(); ++i) {
        const Base::TLVXLayer* layer = doc.GetLayer(i);
        layers.Add(TJsonObject()
                       .Set("name", layer->GetName())
                       .Set("visible", layer->HasOption(Types::TKELayerOp::lopVisible))
                       .Set("active", layer == doc.GetActiveLayer()));
    }
    o.Set("layers", std::move(layers));
    if (withDrawing && fRevision->Count() != fSentRevision) {
        o.Set("svg", doc.RenderSVG());
        fSentRevision = fRevision->Count();
    }
    return o.ToString();
}

}  // namespace Kel::Tool
