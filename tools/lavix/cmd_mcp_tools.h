#pragma once

// The starter tool set that `lavix mcp serve` offers: inspection, setup,
// lines and polylines, deletion, an SVG preview, and files kept inside one
// folder.

#include <optional>
#include <string>

#include "mcp/mcp_server.h"

namespace LavixTool::Mcp {

struct TToolOptions {
    // Folder that save_drawing and load_drawing may use; none disables them.
    std::optional<std::string> filesDir;
};

void RegisterStarterTools(Kel::Mcp::TLVXMCPServer& server, const TToolOptions& options);

}  // namespace LavixTool::Mcp
