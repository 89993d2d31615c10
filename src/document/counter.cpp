#include "document/counter.h"

#include <algorithm>
#include <cstdlib>

#include "core/errors.h"
#include "json/json.h"
#include "persistence/binary_stream.h"

namespace Kel::Base {

void TLVXCounter::Reset() {
    fCounter = fNumFrom;
    fRepeatPos = 1;
    SetValue();
}

void TLVXCounter::Next() {
    if (fRepeatPos < fRepeat) {
        ++fRepeatPos;
        return;
    }
    if (fCounter + fStep <= fNumTo) {
        fRepeatPos = 1;
        fCounter += fStep;
        SetValue();
    }
}

void TLVXCounter::MoveTo(std::int64_t n) {
    Reset();
    // Where n - 1 steps of Next lead, without taking them: each value holds
    // fRepeat labels, and past the last value the counter stays there, on
    // its last repeat. Jumping to a late page costs no more than to page 2.
    if (n > 1 && fStep > 0) {
        __extension__ typedef __int128 TWide;
        const TWide steps = static_cast<TWide>(n) - 1;
        const TWide repeat = std::max<std::int16_t>(1, fRepeat);
        const TWide lastIndex = (static_cast<TWide>(fNumTo) - fNumFrom) / fStep;
        TWide index = steps / repeat;
        TWide position = steps % repeat + 1;
        if (lastIndex < 0) {
            index = 0;
            position = std::min<TWide>(steps + 1, repeat);
        } else if (index > lastIndex) {
            index = lastIndex;
            position = repeat;
        }
        fCounter = static_cast<std::int64_t>(fNumFrom + index * fStep);
        fRepeatPos = static_cast<std::int16_t>(position);
    }
    SetValue();
}

void TLVXCounter::SetValue() { fValue = fBefore + FormatIntegerPattern(fCounter, fFormat) + fAfter; }

void TLVXCounter::CalcNumLabs() {
    if (fStep < 1) {  // refused by SetStep; a file may still hold it
        fNumLabs = 0;
        return;
    }
    // A file may hold any 64-bit range: the span and the product are taken
    // wide and the count saturates instead of overflowing.
    __extension__ typedef __int128 TWide;
    const TWide values = (static_cast<TWide>(fNumTo) - fNumFrom + 1) / fStep;
    fNumLabs = static_cast<std::int32_t>(std::clamp<TWide>(values * fRepeat, INT32_MIN, INT32_MAX));
}

void TLVXCounter::SetNumFrom(std::int64_t v) {
    fNumFrom = v;
    if (fNumTo < v) fNumTo = v;
    CalcNumLabs();
}

void TLVXCounter::SetNumTo(std::int64_t v) {
    fNumTo = v;
    if (fNumFrom > v) fNumFrom = v;
    CalcNumLabs();
}

void TLVXCounter::SetRepeat(std::int16_t r) {
    fRepeat = std::max<std::int16_t>(1, r);
    CalcNumLabs();
}

void TLVXCounter::SetStep(std::int32_t s) {
    // A counter only counts up to its last value: a step of 0 would never
    // get there, and one below 0 never stop.
    if (s < 1) throw EKELArgumentOutOfRange("A counter's step must be at least 1, not " + std::to_string(s));
    fStep = s;
    CalcNumLabs();
}

Json::TJsonObject TLVXCounter::WriteJson() const {
    Json::TJsonObject o;
    o.Set("Name", fName);
    o.Set("NumFrom", fNumFrom);
    o.Set("NumTo", fNumTo);
    o.Set("Step", std::int64_t{fStep});
    o.Set("Repeat", std::int64_t{fRepeat});
    o.Set("Format", fFormat);
    o.Set("Before", fBefore);
    o.Set("After", fAfter);
    return o;
}

void TLVXCounter::ReadJson(std::int32_t, const Json::TJsonObject& o) {
    fName = o.GetString("Name");
    fNumFrom = o.GetInt("NumFrom");
    fNumTo = o.GetInt("NumTo");
    fStep = static_cast<std::int32_t>(std::clamp<std::int64_t>(o.GetInt("Step"), INT32_MIN, INT32_MAX));
    fRepeat = static_cast<std::int16_t>(std::clamp<std::int64_t>(o.GetInt("Repeat"), 1, INT16_MAX));
    fFormat = o.GetString("Format");
    fBefore = o.GetString("Before");
    fAfter = o.GetString("After");
    CalcNumLabs();
}

void TLVXCounter::WriteData(Persistence::TKELWriter& w) const {
    w.WriteString(fName);
    w.WriteInt64(fNumFrom);
    w.WriteInt64(fNumTo);
    w.WriteInt32(fStep);
    w.WriteInt16(fRepeat);
    w.WriteString(fFormat);
    w.WriteString(fBefore);
    w.WriteString(fAfter);
}

void TLVXCounter::ReadData(std::int32_t, Persistence::TKELReader& r) {
    fName = r.ReadString();
    fNumFrom = r.ReadInt64();
    fNumTo = r.ReadInt64();
    fStep = r.ReadInt32();
    fRepeat = std::max<std::int16_t>(1, r.ReadInt16());
    fFormat = r.ReadString();
    fBefore = r.ReadString();
    fAfter = r.ReadString();
    CalcNumLabs();
}

std::string FormatIntegerPattern(std::int64_t value, const std::string& pattern) {
    const bool negative = value < 0;
    std::string digits = std::to_string(value);
    if (negative) digits.erase(0, 1);
    if (pattern.empty()) return (negative ? "-" : "") + digits;
    // Only the integer part of the pattern counts for an integer value.
    const auto dot = pattern.find('.');
    const std::string integerPart = pattern.substr(0, dot);
    std::string decimals;
    if (dot != std::string::npos)
        for (char c : pattern.substr(dot + 1))
            if (c == '0') decimals += '0';
    std::size_t minDigits = 0;
    bool grouping = false;
    std::string prefix, suffix;
    bool seenDigit = false;
    for (char c : integerPart) {
        if (c == '0') {
            ++minDigits;
            seenDigit = true;
        } else if (c == '#') {
            seenDigit = true;
        } else if (c == ',') {
            grouping = true;
        } else {
            (seenDigit ? suffix : prefix) += c;
        }
    }
    if (digits.size() < minDigits) digits.insert(0, minDigits - digits.size(), '0');
    if (minDigits == 0 && value == 0 && integerPart.find('#') != std::string::npos) digits.clear();
    if (grouping) {
        std::string grouped;
        for (std::size_t i = 0; i < digits.size(); ++i) {
            if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
            grouped += digits[i];
        }
        digits = grouped;
    }
    std::string out = prefix + (negative ? "-" : "") + digits;
    if (!decimals.empty()) out += "." + decimals;
    return out + suffix;
}

}  // namespace Kel::Base
