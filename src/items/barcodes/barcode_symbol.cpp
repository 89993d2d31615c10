/*
 * Turns barcode data into drawable geometry and SVG text, all in base units. LayoutLinear walks a
 * bar pattern into merged rectangles and captions, which LinearElements then writes as rect and
 * text elements. MatrixRowPaths writes a 2-D module matrix as one path per row, and MatrixText
 * writes it as digits. Captions are Latin-1 while SVG is UTF-8, so Latin1ToUtf8 and Utf8ToLatin1
 * convert between the two.
 */
#include "items/barcodes/barcode_symbol.h"

#include <charconv>
#include <cmath>

#include "items/barcodes/linear/barcode.h"
#include "svg/svg_path.h"

namespace Kel::Barcode {

namespace {

using Types::TKELBarType;
using Types::TKELDrawBar;
using Types::TKELDrawWidth;
using Utils::TBarcode;
using Utils::TBarTextPos;

bool IsEanUpc(TKELBarType t) {
    return t == TKELBarType::btEAN13 || t == TKELBarType::btEAN8 || t == TKELBarType::btUPCA ||
           t == TKELBarType::btUPCE0;
}

// Zero-sized elements are dropped. A bar that starts exactly where the previous one ends, with the
// same top and height, widens that one instead: x=3000 w=300 followed by x=3300 w=600 gives one
// rectangle 900 wide. Spaces advance x in LayoutLinear, so they break this adjacency.
void AddBar(TLinearLayout& out, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
    if (w <= 0 || h <= 0) return;
    if (!out.Bars.empty()) {
        TBarRect& last = out.Bars.back();
        if (last.X + last.W == x && last.Y == y && last.H == h) {
            last.W += w;
            return;
        }
    }
    out.Bars.push_back({x, y, w, h});
}

void AddGroup(TLinearLayout& out, const TBarTextPos& pos, std::int64_t left, std::int64_t baseline) {
    if (pos.Text.empty()) return;
    // Group positions are relative to the pattern start, so the centre is left plus their
    // midpoint: Left 300 and Right 12900 with left 3000 give X 9600.
    out.Captions.push_back({pos.Text, left + (static_cast<std::int64_t>(pos.Left) + pos.Right) / 2, baseline});
}

}  // namespace

// Keeps bytes from 32 upward except 127 and 0xF1 to 0xF3, so "A\tB" becomes "AB". Other bytes of
// 128 and above stay as Latin-1.
std::string PrintableCaption(const std::string& text) {
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 32 && u != 127 && u != 0xF1 && u != 0xF2 && u != 0xF3) out += c;
    }
    return out;
}

TLinearLayout LayoutLinear(const TLinearLayoutInput& in) {
    TLinearLayout out;
    const std::int64_t patternWidth = TBarcode::BarCodeWidth(in.Pattern, in.BarWidth, in.Factor, in.Valid);
    out.Width = patternWidth + 2 * static_cast<std::int64_t>(in.PaddingX);
    out.Height = 2 * static_cast<std::int64_t>(in.PaddingY) + in.BarHeight +
                 (in.ShowNumber ? static_cast<std::int64_t>(in.Ascent) + in.Descent : 0);
    // The box is sized before this check, so an invalid symbol still reports its width and height,
    // only without bars or captions. With the defaults the height is 10000 + 2716 + 636 = 13352.
    if (!in.Valid) return out;

    const std::int64_t top = in.PaddingY;
    // Guard bars reach halfway into the digits so that the groups sit between them.
    const std::int64_t guardHeight = in.BarHeight + (in.ShowNumber ? in.Distance + in.Ascent / 2 : 0);
    // POSTNET's short bars are two fifths of the tall ones, standing on the same line.
    const std::int64_t markerHeight = std::max<std::int64_t>(1, in.BarHeight * 2 / 5);
    std::int64_t x = in.PaddingX;
    for (char c : in.Pattern) {
        TKELDrawWidth width;
        TKELDrawBar bar;
        // Characters that FillBarData rejects are skipped without advancing x.
        if (!TBarcode::FillBarData(c, width, bar)) continue;
        const std::int64_t w = TBarcode::ElementWidth(width, in.BarWidth, in.Factor);
        switch (bar) {
            case TKELDrawBar::dbB: AddBar(out, x, top, w, in.BarHeight); break;
            case TKELDrawBar::dbB2: AddBar(out, x, top, w, guardHeight); break;
            // Short bars keep their bottom on the tall bars' bottom. With BarHeight 10000 the
            // marker is 4000 high and starts at top + 6000.
            case TKELDrawBar::dbEB: AddBar(out, x, top + in.BarHeight - markerHeight, w, markerHeight); break;
            case TKELDrawBar::dbW:
            case TKELDrawBar::dbEW: break;
        }
        x += w;
    }

    if (!in.ShowNumber) return out;
    // With the defaults this is 0 + 10000 + 0 + 2716 = 12716.
    const std::int64_t baseline = top + in.BarHeight + in.Distance + in.Ascent;
    if (IsEanUpc(in.CodeType)) {
        TBarTextPos t1, t2, t3, first;
        // IsEanUpc admits only four types, so default here means UPC-E. Only UPC-A fills t3; the
        // others leave its text empty, and AddGroup skips it.
        switch (in.CodeType) {
            case TKELBarType::btEAN13: first = TBarcode::Ean13Pos(in.Prepared, in.BarWidth, t1, t2); break;
            case TKELBarType::btEAN8: first = TBarcode::Ean8Pos(in.Prepared, in.BarWidth, t1, t2); break;
            case TKELBarType::btUPCA: first = TBarcode::UPCAPos(in.Prepared, in.BarWidth, t1, t2, t3); break;
            default: first = TBarcode::UPCEPos(in.Prepared, in.BarWidth, t1, t2); break;
        }
        for (const TBarTextPos* p : {&first, &t1, &t2, &t3}) AddGroup(out, *p, in.PaddingX, baseline);
    } else {
        const std::string caption = PrintableCaption(in.Caption);
        // Other symbologies get one caption centred on the pattern, not on the padded width. A
        // caption made only of control bytes yields no caption.
        if (!caption.empty()) out.Captions.push_back({caption, in.PaddingX + patternWidth / 2, baseline});
    }
    return out;
}

std::string SvgMillimetres(double mm) {
    // The value is rounded to thousandths first. -0.0 compares equal to 0.0, so the assignment
    // drops the sign: -0.0004 is written "0". Trailing zeros are then trimmed, so "1.500" becomes
    // "1.5" and "2.000" becomes "2".
    double rounded = std::round(mm * 1000.0) / 1000.0;
    if (rounded == 0.0) rounded = 0.0;  // no "-0"
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, 3);
    std::string s(buf, res.ptr);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

std::vector<std::string> MatrixRowPaths(const TModuleRows& rows, double x0, double y0, double moduleW,
                                        double moduleH, const TSvgNumber& num, const std::string& attrs) {
    std::vector<std::string> out;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        Utils::TSvgPathWriter path(num, {.compact = true});
        const double y = y0 + static_cast<double>(r) * moduleH;
        // Row {0,1,1,0,1} gives two rectangles, over columns 1 to 3 and 4 to 5. A row with no dark
        // module produces no element.
        for (std::size_t c = 0; c < row.size();) {
            if (row[c] == 0) {
                ++c;
                continue;
            }
            std::size_t end = c;
            while (end < row.size() && row[end] != 0) ++end;
            const double x = x0 + static_cast<double>(c) * moduleW;
            const double x2 = x0 + static_cast<double>(end) * moduleW;
            // Absolute corners: a run's edges then land exactly where the next
            // row's runs start, with no accumulated rounding.
            path.MoveTo({x, y});
            path.HLineTo(x2);
            path.VLineTo(y + moduleH);
            path.HLineTo(x);
            path.ClosePath();
            c = end;
        }
        if (!path.Empty()) out.push_back("<path d=\"" + path.Data() + "\"" + attrs + "/>");
    }
    return out;
}

std::vector<std::string> LinearElements(const TLinearLayout& layout, double x0, double y0, const TSvgNumber& num,
                                        const std::string& barAttrs, const std::string& textAttrs) {
    std::vector<std::string> out;
    // Every coordinate is shifted by (x0, y0) and written through num. Captions are anchored in
    // the middle to match the centred X from LayoutLinear.
    for (const TBarRect& b : layout.Bars)
        out.push_back("<rect x=\"" + num(x0 + static_cast<double>(b.X)) + "\" y=\"" + num(y0 + static_cast<double>(b.Y)) +
                      "\" width=\"" + num(static_cast<double>(b.W)) + "\" height=\"" + num(static_cast<double>(b.H)) +
                      "\"" + barAttrs + "/>");
    for (const TBarCaption& t : layout.Captions) {
        std::string escaped;
        // Captions are Latin-1; the SVG is UTF-8.
        for (char c : Latin1ToUtf8(t.Text)) {
            // Only the four XML-special characters are escaped. Bytes of multi-byte sequences are
            // 0x80 or above, so they never match.
            switch (c) {
                case '&': escaped += "&amp;"; break;
                case '<': escaped += "&lt;"; break;
                case '>': escaped += "&gt;"; break;
                case '"': escaped += "&quot;"; break;
                default: escaped += c;
            }
        }
        out.push_back("<text x=\"" + num(x0 + static_cast<double>(t.X)) + "\" y=\"" + num(y0 + static_cast<double>(t.Y)) +
                      "\" text-anchor=\"middle\"" + textAttrs + ">" + escaped + "</text>");
    }
    return out;
}

std::string Latin1ToUtf8(std::string_view text) {
    std::string out;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            // 0xE9 becomes 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::optional<std::string> Utf8ToLatin1(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size() &&
                   (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F));
            ++i;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

std::string MatrixText(const TModuleRows& rows) {
    std::string out;
    for (const auto& row : rows) {
        for (auto m : row) out += m ? '1' : '0';
        // Every row ends with a newline, the last one included.
        out += '\n';
    }
    return out;
}

}  // namespace Kel::Barcode
