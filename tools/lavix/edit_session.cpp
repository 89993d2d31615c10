/*
 * Serves one drawing to the editor page. Handle checks the token, Host and Origin, answers page
 * assets to GET, and passes the API names to Api, which parses the JSON body, calls the document's
 * editing entry points and answers with State. State packs the current action, prompt, clicked
 * points, snap and link markers, handles, selection, undo and redo flags, scale and layers into
 * one JSON object. A TRevision observer counts the drawing's changes, and the rendered SVG is
 * added only when that count differs from fSentRevision, the count last sent.
 */
#include "edit_session.h"

#include <algorithm>
#include <fstream>
#include <random>

#include "core/errors.h"
#include "core/flow_type.h"
#include "document/base_item.h"
#include "document/layer.h"
#include "document/observer.h"
#include "editing/actions.h"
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
    // Attaches itself for its whole lifetime, so the session must keep the document alive longer
    // than this observer; the constructor and destructor pair up Attach and Detach.
    explicit TRevision(Base::TLVXBaseLabel& document) : fDocument(document) { fDocument.Attach(this); }
    ~TRevision() override { fDocument.Detach(this); }
    // Copies are deleted because each copy would run Detach on a registration it never made.
    TRevision(const TRevision&) = delete;
    TRevision& operator=(const TRevision&) = delete;
    Types::TKEDestUpdate GetDestination() const override { return Types::TKEDestUpdate::duEditor; }
    // Only the listed change kinds raise the count; any other notification leaves the drawing's
    // SVG unsent.
    void Changed(TKEChange change, const Base::TKEChangeValue&) override {
        if (change == TKEChange::chPaint || change == TKEChange::chPropItem || change == TKEChange::chSelect ||
            change == TKEChange::chMeasure || change == TKEChange::chLabelDef || change == TKEChange::chClearSelect ||
            change == TKEChange::chText)
            ++fCount;
    }
    std::uint64_t Count() const { return fCount; }

private:
    Base::TLVXBaseLabel& fDocument;
    // Starts at 1, not 0, so a count never equals the 0 that "state" writes into fSentRevision,
    // and the first answer after it carries the SVG.
    std::uint64_t fCount = 1;
};

namespace {

// Coordinates a page may send: what a drawing may hold.
constexpr std::int64_t kMaxCoordinate = Host::kMaxCoordinate;

// Compares the two strings byte by byte to the end, whatever the first difference is. An empty
// token or a length mismatch is refused before the loop.
bool SameToken(const std::string& a, const std::string& b) {
    if (a.size() != b.size() || a.empty()) return false;
    unsigned char diff = 0;
    // The XOR of every pair is ORed into diff, so a single differing byte leaves it non-zero.
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// Every failure is answered the same way, as a JSON object {"error": message} with the given
// status.
TEditResponse Error(int status, const std::string& message) {
    TJsonObject o;
    o.Set("error", message);
    return {status, "application/json", o.ToString()};
}

// A missing key reads as 0. A present value must lie within the drawing's coordinate range.
std::int64_t Coordinate(const TJsonObject& o, const char* key) {
    if (!o.Has(key)) return 0;
    const double v = o.GetFloat(key);
    // Written as a negated range test so that NaN, which fails both comparisons, also throws.
    if (!(v >= -static_cast<double>(kMaxCoordinate) && v <= static_cast<double>(kMaxCoordinate)))
        throw EKELArgumentOutOfRange(std::string(key) + " is outside the drawing's range");
    return o.GetInt(key);
}

// The value is read as an integer and must lie in [low, high], inclusive; otherwise it throws,
// which Handle answers with 422.
std::int64_t Bounded(const TJsonObject& o, const char* key, std::int64_t low, std::int64_t high) {
    const std::int64_t v = o.GetInt(key);
    if (v < low || v > high)
        throw EKELArgumentOutOfRange(std::string(key) + " must lie between " + std::to_string(low) + " and " +
                                     std::to_string(high));
    return v;
}

}  // namespace

// Each hex digit takes the low four bits of one random_device draw, so 32 digits give 128 random
// bits.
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
    // The path must have the form "/t/<token>/..."; "/t/<token>" with no slash after the token is
    // refused, and so is anything outside "/t/".
    if (r.path.rfind("/t/", 0) != 0) return false;
    const std::size_t end = r.path.find('/', 3);
    if (end == std::string::npos) return false;
    return hostOk && originOk && SameToken(r.path.substr(3, end - 3), fToken);
}

TEditResponse TEditSession::Handle(const TEditRequest& request) {
    if (!Allowed(request)) return Error(403, "refused: a token, host or origin that is not this editor's");
    // Keeps the slash after the token, so "/t/abc/api/state" becomes "/api/state" and "/t/abc/"
    // becomes "/".
    const std::string path = request.path.substr(request.path.find('/', 3));
    const bool api = path.rfind("/api/", 0) == 0;
    if (!api) {
        if (request.method != "GET") return Error(405, "only GET here");
        const TEditAsset* asset = FindEditAsset(path == "/" ? "/index.html" : path);
        if (!asset) return Error(404, "no such page");
        return {200, asset->contentType, asset->body};
    }
    const std::string name = path.substr(5);
    // The two reading names must use GET and every other name must use POST, so a wrong name sent
    // by GET gets 405 rather than 404.
    const bool reading = name == "state" || name == "inspector";
    if (request.method != (reading ? "GET" : "POST")) return Error(405, reading ? "use GET" : "use POST");
    // JSON errors are caught first and answered with 400; other engine errors are answered with
    // 422 carrying their message.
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
    // An empty body is treated as an empty object, so requests like undo need no body.
    const TJsonObject args = body.empty() ? TJsonObject() : TJsonObject::Parse(body);
    bool drawing = true;
    if (name == "state") {
        // Forgets what was last sent, so this answer carries the full SVG; the page asks for it
        // once when it loads.
        fSentRevision = 0;
    } else if (name == "inspector") {
        return {200, "application/json", doc.JsonInspector().ToString()};
    } else if (name == "pointer") {
        const std::string kind = args.GetString("kind");
        const std::int64_t x = Coordinate(args, "x"), y = Coordinate(args, "y");
        // gap is the snapping and picking tolerance in base units; the page computes it as about
        // four screen pixels.
        const std::int64_t gap = Bounded(args, "gap", 0, 1'000'000);
        const bool shift = args.GetBool("shift");
        // Cleared on every pointer request, so the marker shows only a snap that Press or Drag
        // found for this position.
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
            // Ends any figure started by a press, so a later release does not place a second
            // point.
            fFigureStarted = false;
            doc.RightButton(x, y, gap, shift);
        } else if (kind == "dblclick") {
            fFigureStarted = false;
            // A double click ends what the right button ends.
            const TKELEdAction a = doc.GetAction();
            // Multi-point figures and routed links end on a double click the way they end on the
            // right button; any other action gets the engine's double click.
            if (a == TKELEdAction::eaPolyline || a == TKELEdAction::eaPolygon || a == TKELEdAction::eaBezier ||
                a == TKELEdAction::eaPolyLink)
                doc.RightButton(x, y, gap, shift);
            else
                doc.DoDblClick();
        } else {
            throw EKELArgumentOutOfRange("pointer kind \"" + kind + "\" is unknown");
        }
    } else if (name == "action") {
        if (args.Has("flow")) {
            // Each kind of number is checked against its own range before the cast, so a value
            // outside the enum gives 422 instead of an invalid enum value.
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
        // Layers are numbered from 1, as the page sends them (i + 1). With no layers, low exceeds
        // high and every request throws.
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
        // The ranges bound what the page sends back from an inspector row: Prop, Kind, Type and P
        // fields, with the value object passed on unchanged.
        doc.UpdateProp(static_cast<Types::TKELInsProp>(Bounded(args, "prop", 0, 14)),
                       static_cast<std::int32_t>(Bounded(args, "kind", 1, 2)),
                       static_cast<std::int32_t>(Bounded(args, "type", 0, 255)),
                       static_cast<std::int32_t>(Bounded(args, "pos", 0, 100000)), args.GetObject("value"));
    } else {
        return Error(404, "no such request");
    }
    // A move sets drawing to false, so its answer carries the handles and markers but never the
    // SVG.
    return {200, "application/json", State(drawing)};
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
    // Clicked points go out as [x, y] pairs in base units; the page divides them by scale to draw
    // the rubber figure.
    for (const auto& p : TAct::Points()) points.Add(TJsonArray().Add(p.x).Add(p.y));
    o.Set("points", std::move(points));
    if (fSnap) o.Set("snap", TJsonArray().Add(fSnap->x).Add(fSnap->y));
    const bool linking = TAct::CurAction() == TKELEdAction::eaLink || TAct::CurAction() == TKELEdAction::eaPolyLink;
    // The link's start marker is dropped once the action is no longer a link or is back at picking
    // the first end.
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
    // Base units per user unit: DrawScale times 1000, with at least 1 used. With DrawScale 1, a
    // base value of 12500 is drawn at 12.5 user units.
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
    // The render is skipped unless a counted change happened since the last SVG sent, e.g. count 5
    // sent, a select raises it to 6, and the next non-move answer renders again.
    if (withDrawing && fRevision->Count() != fSentRevision) {
        o.Set("svg", doc.RenderSVG());
        fSentRevision = fRevision->Count();
    }
    return o.ToString();
}

}  // namespace Kel::Tool
