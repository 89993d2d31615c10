// The inspector groups every item kind shares: identifier, layer, points,
// pen, fill, box size, centre, radii and quarter-turn angle. Kinds narrow
// the groups by the table below until they override CheckProp, and add
// their own groups by overriding JsonInspector and UpdateProp.
#include <algorithm>

#include "core/errors.h"
#include "core/units.h"
#include "document/base_item.h"
#include "document/base_label.h"
#include "document/layer.h"
#include "document/messages/messages.h"
#include "editing/commands.h"
#include "editing/inspector_values.h"
#include "editing/layer_command.h"
#include "editing/json_utils.h"

namespace Kel::Base {

using Types::TKELInsType;
using Types::TKELInsTypeBase;
using Types::TKELItemType;
using Utils::TJSONUtils;
namespace InsProp = Utils::InsProp;

namespace {

using B = TKELInsTypeBase;
using I = TKELInsType;

// The common groups and the kind-specific groups of one item kind, as sets that CheckProp
// intersects with the caller's sets.
struct TKindGroups {
    Types::TKELInsTypesBase base;
    Types::TKELInsTypes props;
};

// The groups each kind has.
TKindGroups GroupsOf(TKELItemType type) {
    // Kinds sharing a case get identical groups; a kind with no case gets identifier, layer, one
    // point and border, and no kind-specific group.
    switch (type) {
        case TKELItemType::itLine: case TKELItemType::itArrowLine:
            return {{B::iyID, B::iyLayer, B::iyTwoPoint, B::iyBorder}, {I::iyLine}};
        case TKELItemType::itPolyLine:
            return {{B::iyID, B::iyLayer, B::iyPoint, B::iyBorder, B::iySize}, {I::iyLine, I::iyLink}};
        case TKELItemType::itRectangle:
            return {{B::iyID, B::iyLayer, B::iy2D, B::iyBack, B::iyTwoPoint, B::iyBorder, B::iyRadio,
                     B::iyWidthHeight},
                    {I::iyLine}};
        case TKELItemType::itPolygon:
            return {{B::iyID, B::iyLayer, B::iy2D, B::iyBack, B::iyPoint, B::iyBorder}, {I::iyLine}};
        case TKELItemType::itCircle: case TKELItemType::itEllipse:
            return {{B::iyID, B::iyLayer, B::iy2D, B::iyBack, B::iyBorder, B::iyRadio, B::iyCenter}, {I::iyLine}};
        case TKELItemType::itSector:
            return {{B::iyID, B::iyLayer, B::iy2D, B::iyBack, B::iyBorder, B::iyAngle, B::iyRadio, B::iyCenter},
                    {I::iyLine, I::iySector}};
        case TKELItemType::itBezier:
            return {{B::iyID, B::iyLayer, B::iy2D, B::iyBack, B::iyPoint, B::iyBorder, B::iySize},
                    {I::iyLine, I::iyLink}};
        case TKELItemType::itBarcode:
            return {{B::iyID, B::iyLayer, B::iy1D, B::iyAngle, B::iyPadding, B::iyBackBarcode}, {I::iyBarcode}};
        case TKELItemType::itPDF417: case TKELItemType::itDataMatrix: case TKELItemType::itQRCode:
            return {{B::iyID, B::iyLayer, B::iyPoint, B::iyAngle, B::iyPadding, B::iyBackBarcode}, {I::iyBarcode}};
        case TKELItemType::itFlow:
            return {{B::iyID, B::iyLayer, B::iyFont, B::iyBack, B::iyTwoPoint, B::iyBorder, B::iyMemo, B::iyPadding,
                     B::iyWidthHeight},
                    {I::iyLine}};
        case TKELItemType::itLink:
            return {{B::iyID, B::iyLayer, B::iyBorder}, {I::iyLine, I::iyLink}};
        default:
            return {{B::iyID, B::iyLayer, B::iyPoint, B::iyBorder}, {}};
    }
}

// These are the kinds whose centre and radius rows read from and write to the bounds box and its
// two corner points.
bool IsRound(TKELItemType type) {
    return type == TKELItemType::itCircle || type == TKELItemType::itEllipse || type == TKELItemType::itSector;
}

// Turns a common group into the integer that UpdateProp receives as `type`, so the switch can
// match on it.
constexpr std::int32_t Ord(B t) { return static_cast<std::int32_t>(t); }

// Fetches the property caption text for a key from the message tables.
std::string Caption(const char* key) { return TLVXMsg::GetPropValue(key); }

}  // namespace

// Narrows the caller's sets by intersection with this kind's groups, so repeated calls over
// several items leave only the groups common to all of them.
void TLVXBaseItem::CheckProp(Types::TKELInsTypesBase& base, Types::TKELInsTypes& props) const {
    const TKindGroups groups = GroupsOf(fItemType);
    base = base & groups.base;
    props = props & groups.props;
}

void TLVXBaseItem::JsonInspector(Types::TKELInsTypesBase base, Types::TKELInsTypes /*props*/,
                                 Json::TJsonArray& rows) const {
    // Converts an internal coordinate into the document's display unit as a double.
    const auto unitValue = [this](std::int64_t v) { return static_cast<double>(Utils::GetValue(v, fOwner->GetUnits())); };
    const std::string unit = Utils::SymUnit(fOwner->GetUnits());
    // A group's row is added only when the set asks for it and `rows` holds no row of that group
    // yet, so it is never added twice.
    auto wanted = [&](B group) { return base.Contains(group) && TJSONUtils::NotPropExists(rows, group); };
    if (wanted(B::iyID)) TJSONUtils::AddPropID(rows, fID);
    if (wanted(B::iyLayer))
        TJSONUtils::AddPropLayer(rows, std::max(0, fOwner->LayerIdx(fLayer)), fOwner->GetLayersCount());
    if (wanted(B::iyTwoPoint))
        TJSONUtils::AddPropTwoPoint(rows, GetPointX(1), GetPointY(1), GetPointX(2), GetPointY(2), unit);
    if (wanted(B::iyPoint)) TJSONUtils::AddPropPoint(rows, GetPointX(1), GetPointY(1), unit);
    if (wanted(B::iyBorder)) TJSONUtils::AddPropBorder(rows, fColor, GetPenWidth());
    // Fill and size rows are produced only for TLVX2DItem instances, whatever the group set asks
    // for.
    if (const auto* box = dynamic_cast<const TLVX2DItem*>(this)) {
        if (wanted(B::iyBack)) TJSONUtils::AddPropBack(rows, box->GetBackColor(), box->GetFilled());
        if (wanted(B::iyWidthHeight)) TJSONUtils::AddPropWidthHeight(rows, box->GetWidth(), box->GetHeight(), unit);
    }
    const auto& b = fBoundsRect;
    if (IsRound(fItemType)) {
        if (wanted(B::iyCenter))
            TJSONUtils::AddPropCenter(rows, unitValue(b.Left + (b.Right - b.Left) / 2),
                                      unitValue(b.Top + (b.Bottom - b.Top) / 2), unit);
        if (wanted(B::iyRadio)) {
            // An ellipse shows separate half width and half height, while a circle or sector shows
            // one radius taken from half the width.
            if (fItemType == TKELItemType::itEllipse) {
                TJSONUtils::AddPropRadios(rows, unitValue(b.GetWidth() / 2), unitValue(b.GetHeight() / 2), unit);
            } else {
                TJSONUtils::AddPropRadio(rows, unitValue(b.GetWidth() / 2), unit);
            }
        }
    }
    if (wanted(B::iyAngle)) TJSONUtils::AddPropAngle(rows, static_cast<std::int32_t>(fAngle));
}

bool TLVXBaseItem::UpdateProp(Types::TKELInsProp /*prop*/, std::int32_t kind, std::int32_t type, std::int32_t pos,
                              const Json::TJsonObject& value) {
    // Only rows of kind 1, the kind TJSONUtils gives the common groups, are handled here; anything
    // else returns false so the caller can try another handler.
    if (kind != 1) return false;
    constexpr double kMax = Utils::kInspectorMaxLength;
    const auto units = fOwner->GetUnits();
    // Reads a number under the given caption, limited below by `minimum` and above by kMax, and
    // narrows it to float.
    auto length = [&](const char* caption, double minimum) {
        return static_cast<float>(Utils::InspectorNumber(value, Caption(caption), minimum, kMax));
    };
    // This is null for items that are not TLVX2DItem, and the fill and size cases then refuse the
    // edit.
    auto* box = dynamic_cast<TLVX2DItem*>(this);
    switch (type) {
        case Ord(B::iyID): {
            if (pos != InsProp::kID) return false;
            const std::string id = Utils::InspectorText(value, Caption("ID"));
            // An empty identifier, or one made only of spaces, tabs or line breaks, raises an
            // exception instead of being set.
            if (id.find_first_not_of(" \t\r\n") == std::string::npos)
                throw EKELArgumentOutOfRange(TLVXMsg::GetErrorValue("EmptyID"));
            SetID(id);
            return true;
        }
        case Ord(B::iyLayer): {
            if (pos != InsProp::kLayer) return false;
            // The list shows 0-based indices, while GetLayer is called with index + 1, so list
            // entry 0 selects layer 1.
            const auto index = Utils::InspectorInteger(value, TLVXMsg::GetDialogsValue("Layer"), 0,
                                                       fOwner->GetLayersCount() - 1);
            TLVXLayerCmd::SetLayer(this, fOwner->GetLayer(static_cast<std::int32_t>(index) + 1));
            return true;
        }
        case Ord(B::iyBorder):
            if (pos == InsProp::kPenColor) {
                SetColor(Utils::InspectorColor(value, Caption("Color")));
            } else if (pos == InsProp::kPenWidth) {
                // This range of 0 to 100 matches the pen width row that AddPropBorder builds.
                SetPenWidth(static_cast<float>(Utils::InspectorNumber(value, Caption("PenWidth"), 0.0, 100.0)));
            } else {
                return false;
            }
            return true;
        case Ord(B::iyPoint): case Ord(B::iyTwoPoint): {
            // Accepts only positions kX1 through kY2, and a one-point row refuses the second
            // point's coordinates.
            const bool second = pos == InsProp::kX2 || pos == InsProp::kY2;
            if (pos < InsProp::kX1 || pos > InsProp::kY2 || (second && type == Ord(B::iyPoint))) return false;
            const bool isX = pos == InsProp::kX1 || pos == InsProp::kX2;
            // Points accept negative values down to -kMax, unlike sizes and radii, whose minimum
            // is 0.
            const float v = length(isX ? (second ? "X2" : "X1") : (second ? "Y2" : "Y1"), -kMax);
            if (isX) {
                SetPointX(second ? 2 : 1, v);
            } else {
                SetPointY(second ? 2 : 1, v);
            }
            // StateUpdate runs after either coordinate changes.
            StateUpdate();
            return true;
        }
        case Ord(B::iyBack):
            if (!box) return false;
            if (pos == InsProp::kBackColor) {
                box->SetBackColor(Utils::InspectorColor(value, Caption("BackColor")));
            } else if (pos == InsProp::kFilled) {
                box->SetFilled(Utils::InspectorBool(value, Caption("Fill")));
            } else {
                return false;
            }
            return true;
        case Ord(B::iyWidthHeight):
            if (!box) return false;
            if (pos == InsProp::kWidth) {
                box->SetWidth(length("Width", 0.0));
            } else if (pos == InsProp::kHeight) {
                box->SetHeight(length("Height", 0.0));
            } else {
                return false;
            }
            // Width and height go through the TLVX2DItem setters, and then the box's state is
            // updated.
            box->StateUpdate();
            return true;
        case Ord(B::iyCenter): {
            if (!IsRound(fItemType) || (pos != InsProp::kCenterX && pos != InsProp::kCenterY)) return false;
            const bool isX = pos == InsProp::kCenterX;
            // The typed value is converted to internal units and compared with the current centre;
            // an equal value returns true without recording a command or moving points.
            const std::int64_t target = Utils::SetValue(length(isX ? "CenterX" : "CenterY", -kMax), units);
            const auto& b = fBoundsRect;
            const std::int64_t now = isX ? b.Left + (b.Right - b.Left) / 2 : b.Top + (b.Bottom - b.Top) / 2;
            if (target == now) return true;
            // Recorded under the property's number, so that an edit of the
            // other coordinate is a step of its own.
            TLVXElePosCmd::AddCommand(this, static_cast<std::uint16_t>(pos));
            // Every point moves by the same offset along one axis, and then the bounds are
            // rebuilt. Example: centre 200 and target 250 move each point 50 units right.
            for (auto& p : fPoints) p.BaseMove(isX ? target - now : 0, isX ? 0 : target - now);
            UpdateBounds();
            StateUpdate();
            return true;
        }
        case Ord(B::iyRadio): {
            // The first two points hold the box corners that are rewritten below, so fewer than
            // two points refuses the edit.
            if (!IsRound(fItemType) || NumPoints() < 2) return false;
            const bool ellipse = fItemType == TKELItemType::itEllipse;
            if (ellipse ? (pos != InsProp::kRadiusX && pos != InsProp::kRadiusY) : pos != InsProp::kRadius)
                return false;
            const char* caption = !ellipse ? "Radio" : (pos == InsProp::kRadiusX ? "RadioX" : "RadioY");
            const std::int64_t r = Utils::SetValue(length(caption, 0.0), units);
            const auto& b = fBoundsRect;
            const std::int64_t cx = b.Left + (b.Right - b.Left) / 2;
            const std::int64_t cy = b.Top + (b.Bottom - b.Top) / 2;
            // For an ellipse, editing RadiusX keeps the current half height and editing RadiusY
            // keeps the current half width; a circle or sector uses r on both axes. Example: a box
            // 0..200 by 0..100 with RadiusX set to 150 gives centre (100, 50) and corners (-50, 0)
            // and (250, 100).
            const std::int64_t rx = ellipse && pos == InsProp::kRadiusY ? b.GetWidth() / 2 : r;
            const std::int64_t ry = ellipse && pos == InsProp::kRadiusX ? b.GetHeight() / 2 : r;
            // The box around the centre: one recorded position for both corners.
            TLVXElePosCmd::AddCommand(this, static_cast<std::uint16_t>(pos));
            fPoints[0] = Types::TKELPto(cx - rx, cy - ry);
            fPoints[1] = Types::TKELPto(cx + rx, cy + ry);
            UpdateBounds();
            StateUpdate();
            return true;
        }
        case Ord(B::iyAngle):
            if (pos != InsProp::kAngle) return false;
            // Angles are list indices 0 to 3, the same four entries that AddPropAngle offers.
            SetAngle(static_cast<Types::TKELAngle>(Utils::InspectorInteger(value, Caption("Angle"), 0, 3)));
            return true;
        default:
            return false;
    }
}

}  // namespace Kel::Base
