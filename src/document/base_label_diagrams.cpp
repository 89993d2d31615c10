/*
 * Reads a diagram file whole as binary text and hands it to the registered diagram loader. The
 * format is taken from the file extension when dgAuto is asked for. The result is false when the
 * path is not a regular file, cannot be opened, or when no loader is registered.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "diagrams/diagram_parse.h"
#include "document/base_label.h"

namespace Kel::Base {

using Diagramparsers::TKELDiagramFormat;

bool TLVXBaseLabel::LoadFromDiagram(const std::string& fileName, TKELDiagramFormat format) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec)) return false;
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    if (format == TKELDiagramFormat::dgAuto) format = Diagramparsers::KELDiagramFormatFromExt(fileName);
    return LoadFromDiagramText(text.str(), format);
}

bool TLVXBaseLabel::LoadFromDiagramText(const std::string& text, TKELDiagramFormat format) {
    const auto loader = Diagramparsers::KELDiagramLoader();
    if (!loader) return false;
    return loader(*this, text, format);
}

}  // namespace Kel::Base
