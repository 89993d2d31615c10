#include "document/print_info.h"

#include <algorithm>

#include "json/json.h"

namespace Kel::Base {

Json::TJsonObject TLVXBasePrintInfo::WriteJson() const {
    Json::TJsonObject o;
    o.Set("NumLabels", std::int64_t{fLabs});
    o.Set("Repetition", std::int64_t{fRepetition});
    o.SetEnum("PrinterOrientation", fOrient);
    return o;
}

void TLVXBasePrintInfo::ReadJson(std::int32_t, const Json::TJsonObject& o) {
    fLabs = static_cast<std::int32_t>(std::clamp<std::int64_t>(o.GetInt("NumLabels"), 0, INT32_MAX));
    fRepetition = static_cast<std::int32_t>(std::clamp<std::int64_t>(o.GetInt("Repetition"), 1, INT32_MAX));
    fOrient = o.GetInt("PrinterOrientation") == 1 ? TKELPrinterOrientation::poLandscape
                                                  : TKELPrinterOrientation::poPortrait;
}

}  // namespace Kel::Base
