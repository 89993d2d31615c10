#include <gtest/gtest.h>

#include "diagrams/diagram_model.h"

namespace {

using namespace Kel::Diagramparsers;
using Kel::F2d::TKELFlowType;

TEST(DiagramModel, EmptyIdentifierAddsNoNode) {
    TLVXDiagramModel model;
    EXPECT_EQ(model.AddNode("", "x", TKELFlowType::ftProcess, true, 0, 0, false), -1);
    EXPECT_TRUE(model.Nodes().empty());
}

}  // namespace
