// libFuzzer entry point for the PlantUML parser. Any input must parse without
// an exception or a crash, and the model must hold together: every edge joins
// two known nodes, every node identifier is unique and indexed, and every
// message's actors are participants.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "diagrams/diagram_model.h"
#include "diagrams/plantuml_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Kel::Diagramparsers;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TLVXDiagramModel model;
    try {
        TLVXPlantUMLParser().Parse(text, model);
    } catch (...) {
        std::abort();  // the parser never raises
    }
    std::set<std::string> ids;
    for (std::size_t i = 0; i < model.Nodes().size(); ++i) {
        const TKELDiagNode& node = model.Nodes()[i];
        if (node.ID.empty() || !ids.insert(node.ID).second) std::abort();
        if (model.NodeIndexOf(node.ID) != static_cast<int>(i)) std::abort();
    }
    for (const TKELDiagEdge& edge : model.Edges())
        if (!ids.contains(edge.FromID) || !ids.contains(edge.ToID)) std::abort();
    std::set<std::string> participants;
    for (const TKELSeqParticipant& p : model.Participants()) participants.insert(p.ID);
    for (const TKELSeqEvent& e : model.SeqEvents()) {
        if (!participants.contains(e.FromActor)) std::abort();
        if (e.EventType == TKELSeqEventType::seMessage && !participants.contains(e.ToActor)) std::abort();
    }
    return 0;
}
