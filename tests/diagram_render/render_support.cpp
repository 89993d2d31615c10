/*
 * Helpers shared by the diagram rendering tests. LoadText turns diagram text into a model and then
 * a host document, and LoadFile feeds it a file's bytes with the format taken from the extension.
 * ParseSvg runs an SVG through expat, whose three callbacks share one TCollect that records
 * elements in document order. RendersWithRsvg checks that an external renderer turns the SVG into
 * a PNG.
 */
#include "render_support.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "diagrams/diagram_parse.h"
#include "host/diagram_loader.h"

namespace Kel::Testing::DiagramRender {

using namespace Kel::Diagramparsers;

// Binary mode keeps the bytes as they are. A file that cannot be opened records a non-fatal test
// failure and yields an empty string, so the test goes on.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return {std::istreambuf_iterator<char>(in), {}};
}

// The host document is created before parsing so that `LoadDiagramModel` has a target. `built`
// keeps its result rather than stopping the test. Only dgAuto lets the text itself pick the
// format.
TLoaded LoadText(const std::string& text, TKELDiagramFormat format) {
    TLoaded loaded;
    loaded.document = std::make_unique<Kel::Host::THostLabel>();
    if (format == TKELDiagramFormat::dgAuto) format = KELDetectDiagramFormat(text);
    loaded.model = KELParseDiagram(text, format);
    loaded.built = Kel::Host::LoadDiagramModel(*loaded.document, *loaded.model);
    return loaded;
}

TLoaded LoadFile(const std::string& path) {
    TKELDiagramFormat format = KELDiagramFormatFromExt(path);
    return LoadText(ReadFile(path), format);
}

namespace {

// `open` is a stack of indices into `elements` for the tags not yet closed. Indices are used
// rather than pointers because `push_back` may move the vector's storage.
struct TCollect {
    std::vector<TSvgElement> elements;
    std::vector<std::size_t> open;
};

// Attributes are ignored. Each element is recorded when its start tag arrives, so the order is
// document order.
void XMLCALL Start(void* data, const XML_Char* name, const XML_Char**) {
    auto* c = static_cast<TCollect*>(data);
    c->open.push_back(c->elements.size());
    c->elements.push_back({name, {}});
}
void XMLCALL End(void* data, const XML_Char*) { static_cast<TCollect*>(data)->open.pop_back(); }
// Text outside every element is dropped. After a child closes, the stack's top is the parent
// again, so each element gets only the text directly inside it. Text that expat hands over in
// pieces is appended.
void XMLCALL Chars(void* data, const XML_Char* s, int length) {
    auto* c = static_cast<TCollect*>(data);
    if (!c->open.empty()) c->elements[c->open.back()].text.append(s, static_cast<std::size_t>(length));
}

}  // namespace

std::vector<TSvgElement> ParseSvg(const std::string& svg) {
    TCollect collect;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &collect);
    XML_SetElementHandler(parser, &Start, &End);
    XML_SetCharacterDataHandler(parser, &Chars);
    // The final-chunk flag is 1, so the whole document is parsed in one call.
    const bool ok = XML_Parse(parser, svg.data(), static_cast<int>(svg.size()), 1) == XML_STATUS_OK;
    if (!ok) {
        ADD_FAILURE() << "not well-formed XML at line " << XML_GetCurrentLineNumber(parser) << ": "
                      << XML_ErrorString(XML_GetErrorCode(parser));
        // Elements already collected are discarded, so callers see an empty list rather than a
        // partial one.
        collect.elements.clear();
    }
    XML_ParserFree(parser);
    return collect.elements;
}

// Any old PNG is removed first, so a file left by an earlier run cannot pass. The result is true
// only when the exit status is 0 and bytes 1 to 3 read "PNG". A file shorter than 8 bytes leaves
// gcount below 8 and fails.
bool RendersWithRsvg(const std::string& svg, const std::string& pngPath) {
    const std::string in = pngPath + ".svg";
    std::ofstream(in, std::ios::binary) << svg;
    std::remove(pngPath.c_str());
    const int rc = std::system(("rsvg-convert -o '" + pngPath + "' '" + in + "'").c_str());
    std::ifstream png(pngPath, std::ios::binary);
    char signature[8] = {};
    png.read(signature, 8);
    return rc == 0 && png.gcount() == 8 && signature[1] == 'P' && signature[2] == 'N' && signature[3] == 'G';
}

}  // namespace Kel::Testing::DiagramRender

// Graphviz 2.43 keeps a few hundred bytes of a layout with a labelled edge
// that dot turned round; LeakSanitizer is told to pass over its allocations
// (and the tool's cases in ctest use graphviz_leaks.supp for the same).
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libgvc.so\n";
}
