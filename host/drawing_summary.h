#pragma once

// Names of editor modes and units as the tool spells them, and the summary
// of a drawing that `lavix info` prints.

#include <optional>
#include <string>
#include <string_view>

#include "core/enums.h"
#include "core/units.h"
#include "host/host_document.h"
#include "json/json.h"

namespace Kel::Host {

// "labelling", "flowchart", "drawing", "interactive".
std::string ModeName(Types::TKELEditorMode mode);
std::optional<Types::TKELEditorMode> ModeFromName(std::string_view name);
// "mm", "inch", "cm", "dm", "m", "ft", "yd".
std::string UnitName(Types::TKELUnits unit);
std::optional<Types::TKELUnits> UnitFromName(std::string_view name);

// Version of the file read, mode, units, label size in millimetres, the
// layers with their item counts, the items counted by kind, the items
// kept but not drawn (identifier, kind and "kept, not drawn"), and the
// warnings below.
Json::TJsonObject DrawingSummary(const THostLabel& document);

// What a drawing holds that will not show as meant, one line each: links
// whose ends name items the drawing does not hold, linear barcodes whose
// text their symbology cannot encode, and items of kinds this build only
// keeps ("kept, not drawn").
inline constexpr const char* kKeptNotDrawn = "kept, not drawn";
Json::TJsonArray DrawingWarnings(const THostLabel& document);

}  // namespace Kel::Host
