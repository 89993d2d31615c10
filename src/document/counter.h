#pragma once

#include <cstdint>
#include <string>

#include "core/export.h"

namespace Kel::Json {
class TJsonObject;
}
namespace Kel::Persistence {
class TKELWriter;
class TKELReader;
}

namespace Kel::Base {

class TLVXBaseLabel;

// A number that advances from label to label: fNumFrom to fNumTo by fStep,
// each value printed on fRepeat consecutive labels.
class LAVIX_API TLVXCounter {
public:
    explicit TLVXCounter(TLVXBaseLabel* owner) : fOwner(owner) { CalcNumLabs(); }

    void Reset();
    void Next();
    void MoveTo(std::int64_t n);
    void SetValue();
    void CalcNumLabs();

    void SetNumFrom(std::int64_t v);
    void SetNumTo(std::int64_t v);
    void SetRepeat(std::int16_t r);
    void SetStep(std::int32_t s);

    Json::TJsonObject WriteJson() const;
    void ReadJson(std::int32_t version, const Json::TJsonObject& object);
    void WriteData(Persistence::TKELWriter& writer) const;
    void ReadData(std::int32_t version, Persistence::TKELReader& reader);

    TLVXBaseLabel* fOwner;
    std::int64_t fNumFrom = 1;
    std::int64_t fNumTo = 100;
    std::int16_t fRepeat = 1;
    std::int32_t fStep = 1;
    std::string fBefore;
    std::string fAfter;
    std::string fFormat;
    std::string fName;
    std::int64_t fCounter = 1;
    std::int16_t fRepeatPos = 1;
    std::int16_t fPos = 0;
    std::string fValue;
    std::int32_t fNumLabs = 0;
    bool fActive = false;
};

// Formats an integer with a number pattern: '0' a digit always shown, '#' a
// digit shown when significant, ',' thousands grouping, '.' decimals; other
// characters are copied. An empty pattern gives the plain decimal.
LAVIX_API std::string FormatIntegerPattern(std::int64_t value, const std::string& pattern);

}  // namespace Kel::Base
