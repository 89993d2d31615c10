/*
 * Implements the forward-only tag scan and the text helpers of the geodata readers. A
 * TXmlTagScanner holds a view cut at aTo and a cursor. Each Next call searches on from the cursor
 * for '<', steps over comments, CDATA, processing instructions and declarations, and fills a
 * TXmlTag. The tag's name and attributes are views into the scanned text, so that text must
 * outlive the tags. FindAttribute and ElementText both pass their text through DecodeEntities and
 * then Trim.
 */
#include "geodata/xml_scan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>

namespace Kel::Geodata {

using Diagramparsers::detail::TRegex;
using Diagramparsers::detail::TRegexMatch;

namespace {

bool IsNameStart(unsigned char c) {
    // Bytes from 0x80 up count as name characters, so UTF-8 names pass without decoding. ':' is
    // allowed so that a prefixed name is read whole and LocalName splits it.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool IsNameChar(unsigned char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

bool IsBlank(unsigned char c) { return c <= ' '; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::string_view LocalName(std::string_view qualified) {
    const std::size_t colon = qualified.rfind(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

// The length of a name starting at aPos (0 when none starts there).
std::size_t NameLength(std::string_view aText, std::size_t aPos) {
    if (aPos >= aText.size() || !IsNameStart(static_cast<unsigned char>(aText[aPos]))) return 0;
    std::size_t end = aPos + 1;
    while (end < aText.size() && IsNameChar(static_cast<unsigned char>(aText[end]))) ++end;
    return end - aPos;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
    // Encodes by range into one to four bytes; for example 0xE9 becomes 0xC3 0xA9. Its only caller
    // here passes code points that CharacterReference accepted, so no surrogate or value above
    // 0x10FFFF arrives.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// A character reference "#123" or "#x7B" (without '&' and ';'); false when
// it is none or names no character XML allows.
bool CharacterReference(std::string_view body, std::uint32_t& cp) {
    if (body.size() < 2 || body[0] != '#') return false;
    const bool hex = body[1] == 'x' || body[1] == 'X';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    // At most eight digits are taken. A value too large for uint32_t makes from_chars fail, and
    // trailing non-digits fail the end check, so "#x7B" gives 123 but "#x7G" is refused.
    if (digits.empty() || digits.size() > 8) return false;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
    if (ec != std::errc() || end != digits.data() + digits.size()) return false;
    // Zero, values beyond Unicode and surrogates are refused, and DecodeEntities then keeps the
    // reference as written.
    return cp != 0 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

}  // namespace

bool TXmlTag::Is(std::string_view localName) const { return EqualsIgnoreCase(fLocalName, localName); }

// The text is cut at aTo before the cursor is clamped into it, so no search in this scanner reads
// past aTo.
TXmlTagScanner::TXmlTagScanner(std::string_view aText, std::size_t aFrom, std::size_t aTo)
    : fText(aText.substr(0, std::min(aTo, aText.size()))), fPos(std::min(aFrom, fText.size())) {}

bool TXmlTagScanner::SkipPast(std::string_view aTerminator, std::size_t aFrom) {
    const std::size_t end = fText.find(aTerminator, aFrom);
    // A missing terminator puts the cursor at the end, so every later Next also returns false.
    fPos = end == std::string_view::npos ? fText.size() : end + aTerminator.size();
    return end != std::string_view::npos;
}

bool TXmlTagScanner::Next(TXmlTag& aTag) {
    while (true) {
        const std::size_t lt = fText.find('<', fPos);
        if (lt == std::string_view::npos) {
            fPos = fText.size();
            return false;
        }
        const std::string_view rest = fText.substr(lt);
        // "<!--" and "<![CDATA[" are tested before the general "<!" case, so each is skipped to
        // its own terminator and a '>' inside them does not end it.
        if (rest.starts_with("<!--")) {
            if (!SkipPast("-->", lt + 4)) return false;
            continue;
        }
        if (rest.starts_with("<![CDATA[")) {
            if (!SkipPast("]]>", lt + 9)) return false;
            continue;
        }
        if (rest.starts_with("<?")) {
            if (!SkipPast("?>", lt + 2)) return false;
            continue;
        }
        if (rest.starts_with("<!")) {
            // A DOCTYPE ends at its first '>', even one inside an internal subset; what follows is
            // scanned as text.
            if (!SkipPast(">", lt + 2)) return false;
            continue;
        }
        std::size_t p = lt + 1;
        const bool close = p < fText.size() && fText[p] == '/';
        if (close) ++p;
        const std::size_t nameLength = NameLength(fText, p);
        if (nameLength == 0) {  // a lone '<' in text
            fPos = lt + 1;
            continue;
        }
        const std::string_view name = fText.substr(p, nameLength);
        p += nameLength;
        // The tag ends at the first '>' outside a quoted attribute value.
        // Only a quote right after "=" opens a value, so that a stray quote
        // in a broken tag does not swallow the tags after it.
        char quote = 0;
        bool afterEquals = false;
        std::size_t q = p;
        for (; q < fText.size(); ++q) {
            const char c = fText[q];
            if (quote != 0) {
                if (c == quote) quote = 0;
                continue;
            }
            if (c == '>') break;
            // Example: in <a b=x"y> the 'x' clears afterEquals, so the '"' opens nothing and the
            // '>' ends the tag.
            if ((c == '"' || c == '\'') && afterEquals) {
                quote = c;
                afterEquals = false;
            } else if (c == '=') {
                afterEquals = true;
            } else if (!IsBlank(static_cast<unsigned char>(c))) {
                afterEquals = false;
            }
        }
        if (q >= fText.size()) {  // unterminated tag: nothing after it can be read
            fPos = fText.size();
            return false;
        }
        // Example: for "<br/>" the name ends at the '/' and q is at the '>', so the tag is empty
        // and its attribute text is empty.
        const bool empty = !close && q > p && fText[q - 1] == '/';
        aTag.fKind = close ? TXmlTag::TKind::tkClose : empty ? TXmlTag::TKind::tkEmpty : TXmlTag::TKind::tkOpen;
        aTag.fLocalName = LocalName(name);
        aTag.fAttributes = fText.substr(p, (empty ? q - 1 : q) - p);
        aTag.fStart = lt;
        aTag.fEnd = q + 1;
        fPos = q + 1;
        return true;
    }
}

// Each rfind starts just before the previous hit, so the walk reads the text once from the end. It
// returns the first candidate whose local name matches and is followed by blanks and '>'.
std::size_t FindLastCloseTag(std::string_view aText, std::string_view aLocalName, std::size_t aFrom) {
    std::size_t pos = aText.size();
    while (pos != std::string_view::npos && pos >= aFrom) {
        const std::size_t lt = aText.rfind("</", pos);
        if (lt == std::string_view::npos || lt < aFrom) return std::string_view::npos;
        const std::size_t length = NameLength(aText, lt + 2);
        if (length > 0 && EqualsIgnoreCase(LocalName(aText.substr(lt + 2, length)), aLocalName)) {
            std::size_t q = lt + 2 + length;
            while (q < aText.size() && IsBlank(static_cast<unsigned char>(aText[q]))) ++q;
            if (q < aText.size() && aText[q] == '>') return lt;
        }
        if (lt == 0) return std::string_view::npos;
        pos = lt - 1;
    }
    return std::string_view::npos;
}

std::string AttributePattern(std::string_view aName) {
    // The pattern is a word boundary, the name as written, optional blanks, '=', optional blanks,
    // then a double-quoted value in group 1 or a single-quoted one in group 2.
    return "\\b" + std::string(aName) + "\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')";
}

bool FindAttribute(const TRegex& aPattern, std::string_view aAttributes, std::string& aValue) {
    TRegexMatch match;
    if (!aPattern.Search(aAttributes, &match)) return false;
    // Matched(1) tells which quote form matched. Decoding comes before trimming, so a blank
    // written as "&#32;" is trimmed too.
    aValue = std::string(Trim(DecodeEntities(match.Matched(1) ? match.Group(1) : match.Group(2))));
    return true;
}

std::string DecodeEntities(std::string_view aText) {
    static constexpr std::pair<std::string_view, char> kPredefined[] = {
        {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"amp", '&'}};
    std::string out;
    out.reserve(aText.size());
    std::size_t pos = 0;
    while (pos < aText.size()) {
        const std::size_t amp = aText.find('&', pos);
        if (amp == std::string_view::npos) break;
        out.append(aText.substr(pos, amp - pos));
        pos = amp + 1;
        // References are short; looking further would make "&&&&..." quadratic.
        const std::size_t semi = aText.substr(amp, 12).find(';');
        if (semi == std::string_view::npos) {
            // With no ';' within reach, the '&' is copied and the scan resumes just after it.
            out += '&';
            continue;
        }
        const std::string_view body = aText.substr(amp + 1, semi - 1);
        bool decoded = false;
        for (const auto& [name, c] : kPredefined)
            if (body == name) {
                out += c;
                decoded = true;
            }
        std::uint32_t cp = 0;
        if (!decoded && CharacterReference(body, cp)) {
            AppendUtf8(out, cp);
            decoded = true;
        }
        // An unknown name such as "&nbsp;" keeps its '&', and the rest, "nbsp;", is copied as
        // written.
        if (decoded) pos = amp + semi + 1;
        else out += '&';
    }
    out.append(aText.substr(std::min(pos, aText.size())));
    return out;
}

std::string ElementText(std::string_view aContent) {
    // CDATA is appended raw, and an unclosed section takes the rest literally; only text outside
    // it is decoded, and child tags are not removed. For example, "  <![CDATA[a&amp;]]> &lt;b "
    // gives "a&amp; <b".
    std::string out;
    std::size_t pos = 0;
    while (pos < aContent.size()) {
        const std::size_t cdata = aContent.find("<![CDATA[", pos);
        if (cdata == std::string_view::npos) break;
        out += DecodeEntities(aContent.substr(pos, cdata - pos));
        const std::size_t end = aContent.find("]]>", cdata + 9);
        if (end == std::string_view::npos) {
            out.append(aContent.substr(cdata + 9));
            pos = aContent.size();
        } else {
            out.append(aContent.substr(cdata + 9, end - cdata - 9));
            pos = end + 3;
        }
    }
    if (pos < aContent.size()) out += DecodeEntities(aContent.substr(pos));
    // Trim yields a view into out, so it is copied into a new string before out is destroyed.
    return std::string(Trim(out));
}

std::string_view Trim(std::string_view aText) {
    std::size_t b = 0;
    std::size_t e = aText.size();
    while (b < e && IsBlank(static_cast<unsigned char>(aText[b]))) ++b;
    while (e > b && IsBlank(static_cast<unsigned char>(aText[e - 1]))) --e;
    return aText.substr(b, e - b);
}

bool ParseInvariantDouble(std::string_view aText, double& aValue) {
    std::string_view t = Trim(aText);
    // from_chars takes no leading '+', so one is dropped; "+-5" keeps its '+' and then fails.
    if (t.size() > 1 && t[0] == '+' && t[1] != '-') t.remove_prefix(1);
    if (t.empty()) return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    // from_chars ignores the locale, so ',' is never a decimal point. "1.5m" fails the end check,
    // "inf" and "nan" fail isfinite, and an overflow sets ec.
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return false;
    aValue = v;
    return true;
}

}  // namespace Kel::Geodata
