#pragma once

// The print settings of a label design as JSON, for `lavix info`: the sheet,
// the counters, the data source, the value lists and the prompts.

#include "json/json.h"

namespace Kel::Host {

class THostLabel;

Json::TJsonObject PrintSummary(const THostLabel& document);

}  // namespace Kel::Host
