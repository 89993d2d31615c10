/*
 * Helpers shared by text items for data binding and SVG output. ParseBinding splits a leading
 * fill-type character from a name, MarkedName passes a name and type to Base::IncSymData, and
 * BoundValue asks the label for a bound value. BindingJson and ReadBindingJson keep field, format
 * and fill type under a Data object. SvgTextContent makes text fit to stand inside an SVG element,
 * and SvgFontAttributes and WriteSvgFrame build a text's attributes and the rect behind it.
 */
#include "items/text/text_face.h"

#include <algorithm>
#include <cctype>

#include "core/text_compare.h"
#include "document/base_label.h"
#include "document/data_object.h"
#include "document/messages/messages.h"
#include "json/json.h"
#include "svg/ex_svg.h"

namespace Kel::Text::TextFields {

TBindingRequest ParseBinding(TKELFillType type, const std::string& name) {
    const std::string unassign = TLVXMsg::GetListValue("Unassign");
    // A name that contains the "Unassign" list text anywhere clears the binding, and this is
    // checked before any prefix; when that text is empty, the check is skipped.
    if (!unassign.empty() && name.find(unassign) != std::string::npos) return {TKELFillType::ftNone, ""};
    if (!name.empty()) {
        switch (name.front()) {
            case '@': return {TKELFillType::ftCounter, name.substr(1)};
            case '{': return {TKELFillType::ftJson, name.substr(1)};
            case '~': return {TKELFillType::ftField, name.substr(1)};
            case '=': return {TKELFillType::ftList, name.substr(1)};
            case '?': return {TKELFillType::ftAsk, name.substr(1)};
            default: break;
        }
    }
    // With no known prefix, the given type and the whole name are kept: "~Price" gives ftField
    // with "Price", while "Price" leaves type unchanged.
    return {type, name};
}

std::string MarkedName(TKELFillType type, const std::string& name) { return Base::IncSymData(name, type); }

std::optional<std::string> BoundValue(const Base::TLVXBaseLabel& label, const TTextFace& face) {
    // nullopt when the face is unbound or when the label's data rejects the field for its fill
    // type.
    if (!face.IsBound() || !label.Data().IsValidData(face.fillType, face.field)) return std::nullopt;
    return label.DataValue(face.field, face.format, face.fillType);
}

std::string SvgTextContent(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            // XML 1.0 holds no C0 control but the tab; one element is one line.
            if (lead >= 0x20 || lead == '\t') clean.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        // A byte that cannot lead a sequence (0x80 to 0xBF) gives length 0 and is invalid, as are
        // leads from 0xF5 upward and sequences cut short by the end of the text.
        std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        bool valid = length != 0 && lead < 0xF5 && i + length <= text.size();
        // The mask keeps the lead byte's payload bits; for a 3-byte lead, 0x7F >> 3 is 0x0F.
        char32_t code = valid ? (lead & (0x7F >> length)) : 0;
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        // Overlong forms, surrogates, values past U+10FFFF, and FFFE and FFFF are rejected, so C0
        // 80, which decodes to 0, is replaced.
        valid = valid && code >= least && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF) &&
                code != 0xFFFE && code != 0xFFFF;
        if (valid) {
            clean.append(text.substr(i, length));
            i += length;
        } else {
            // Each bad lead gives one U+FFFD and the walk moves on by one byte, so the bytes after
            // it are examined again as leads.
            clean.append("\xEF\xBF\xBD");
            ++i;
        }
    }
    return Utils::TExSVG::ScapeText(clean);
}

std::string SvgFontAttributes(const Types::TKELFont& font, const std::string& size) {
    std::string s = " font-family=\"" + SvgTextContent(font.Name) + "\" font-size=\"" + size + "\"" +
                    Utils::TExSVG::GetFillColor(font.Color, true);
    if (font.Bold) s += " font-weight=\"bold\"";
    if (font.Italic) s += " font-style=\"italic\"";
    // With both flags set, the value is "underline line-through".
    if (font.Underline || font.Strikeout) {
        s += " text-decoration=\"";
        if (font.Underline) s += "underline";
        if (font.Underline && font.Strikeout) s += " ";
        if (font.Strikeout) s += "line-through";
        s += "\"";
    }
    return s;
}

bool WriteSvgFrame(std::vector<std::string>& body, const Utils::TSvgLengths& lengths, const TSvgFrame& frame,
                   const std::string& id) {
    // The group opens only when there is an id; the return value tells the caller to close it.
    if (!id.empty()) body.push_back("<g" + id + ">");
    // With neither fill nor pen, no rect is drawn.
    if (!frame.filled && frame.penWidth <= 0) return !id.empty();
    const auto& b = frame.box;
    auto coord = [&](std::int64_t v) { return lengths.Coord(static_cast<double>(v)); };
    std::string rect = "<rect x=\"" + coord(b.Left) + "\" y=\"" +
                       coord(b.Top) + "\" width=\"" + coord(b.Right - b.Left) + "\" height=\"" +
                       coord(b.Bottom - b.Top) + "\"";
    if (frame.radius != 0) rect += " rx=\"" + coord(frame.radius) + "\"";
    rect += Utils::TExSVG::GetFillColor(frame.back, frame.filled);
    if (frame.penWidth > 0)
        rect += Utils::TExSVG::GetLineColor(frame.pen) + " stroke-width=\"" + lengths.Paper(frame.penWidth / 1000.0) +
                "\"";
    else
        rect += " stroke=\"none\"";
    body.push_back(rect + "/>");
    return !id.empty();
}

Json::TJsonObject BindingJson(const TTextFace& face) {
    Json::TJsonObject data;
    data.Set("Field", face.field);
    data.Set("Format", face.format);
    data.SetEnum("FillType", face.fillType);
    return data;
}

void ReadBindingJson(const Json::TJsonObject& object, TTextFace& face, const char* kind) {
    const Json::TJsonObject data = object.GetObject("Data");
    const auto fillType = Base::RecordFields::JsonOrdinal(data, "FillType", &FillTypeOf, kind);
    face.field = data.GetString("Field");
    face.format = data.GetString("Format");
    // When JsonOrdinal yields no value, the binding's type is ftNone.
    face.fillType = fillType.value_or(TKELFillType::ftNone);
}

}  // namespace Kel::Text::TextFields
