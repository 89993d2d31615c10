// libFuzzer entry point for the Mermaid parser.
//
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I src
//       fuzz/mermaid_fuzz.cpp -L build/<dir>/src -llavix -o mermaid_fuzz
//   ./mermaid_fuzz tests/data/diagrams/mermaid
//
// Any input must parse without a crash, an exception or a hang, and give a
// model whose texts are valid UTF-8 and whose edges join known nodes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "diagrams/diagram_parse.h"
#include "diagrams/mermaid_parser.h"

namespace {

bool ValidUtf8(std::string_view aText) {
    for (std::size_t i = 0; i < aText.size();) {
        const auto lead = static_cast<unsigned char>(aText[i]);
        const std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        if (n == 0 || i + n > aText.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(aText[i + k]) & 0xC0u) != 0x80u) return false;
        i += n;
    }
    return true;
}

void Check(bool aCondition) {
    if (!aCondition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
    using namespace Kel::Diagramparsers;
    const std::string_view text(reinterpret_cast<const char*>(aData), aSize);
    TLVXDiagramModel model;
    TLVXMermaidParser().Parse(text, model);
    for (const TKELDiagNode& node : model.Nodes()) {
        Check(!node.ID.empty());
        Check(model.NodeIndexOf(node.ID) >= 0);
        Check(ValidUtf8(node.ID) && ValidUtf8(node.Text));
    }
    for (const TKELDiagEdge& edge : model.Edges()) {
        Check(model.NodeIndexOf(edge.FromID) >= 0 && model.NodeIndexOf(edge.ToID) >= 0);
        Check(ValidUtf8(edge.Text));
    }
    for (const TKELSeqEvent& event : model.SeqEvents()) Check(ValidUtf8(event.Text));
    for (const TKELDiagramDiagnostic& d : model.Diagnostics()) Check(d.Line >= 0 && ValidUtf8(d.SourceText));
    // The strict path raises only its own exception.
    try {
        KELParseDiagram(text, TKELDiagramFormat::dgMermaid, true);
    } catch (const EKELDiagramParseError&) {
    }
    return 0;
}
