// Two documents in one process (an editor and an MCP server) share TAct's
// class operations but never each other's action: each keeps its own state.
#include <gtest/gtest.h>

#include <memory>

#include "editor_support.h"

namespace Kel::Testing {
namespace {

using Editing::Pointer;
using Editing::Points;
using Host::THostLabel;
using Types::TKELEdAction;
using Types::TKELEdState;
using Utils::TAct;

TEST(TwoDocuments, InterleavedActionsStayApart) {
    THostLabel editor;
    THostLabel server;
    Pointer onEditor(editor);
    Pointer onServer(server);
    editor.SetAction(TKELEdAction::eaPolyline);
    onEditor.Press({1000, 1000});
    onEditor.Press({9000, 1000});

    // The other document draws a whole rectangle meanwhile.
    server.SetAction(TKELEdAction::eaRectangle);
    onServer.Press({2000, 2000});
    EXPECT_EQ(TAct::CurAction(), TKELEdAction::eaRectangle) << "TAct addresses the document driven last";
    onServer.Press({6000, 5000});
    ASSERT_EQ(server.GetItemsCount(), 1);
    EXPECT_EQ(Points(*server.GetItem(1)), "(2000,2000)(6000,5000)");

    EXPECT_EQ(editor.GetAction(), TKELEdAction::eaPolyline);
    EXPECT_EQ(editor.GetState(), TKELEdState::edPickNext);
    EXPECT_EQ(TAct::NumPoints(), 2) << "its two points are still there";
    onEditor.Press({9000, 7000});
    onEditor.Right({9000, 7000});
    ASSERT_EQ(editor.GetItemsCount(), 1);
    EXPECT_EQ(Points(*editor.GetItem(1)), "(1000,1000)(9000,1000)(9000,7000)");
    EXPECT_EQ(server.GetItemsCount(), 1);
    EXPECT_EQ(server.GetAction(), TKELEdAction::eaSelection);

    // Resetting one leaves the other's action alone.
    editor.SetAction(TKELEdAction::eaLine);
    onEditor.Press({0, 0});
    server.ResetAction();
    EXPECT_EQ(editor.GetAction(), TKELEdAction::eaLine);
    EXPECT_EQ(editor.GetState(), TKELEdState::edPickSecond);
}

TEST(TwoDocuments, ADocumentGoneLeavesTAtOnTheProcessState) {
    auto passing = std::make_unique<THostLabel>();
    passing->SetAction(TKELEdAction::eaCircle3P);
    EXPECT_NE(TAct::Bound(), nullptr);
    passing.reset();
    EXPECT_EQ(TAct::Bound(), nullptr);
    EXPECT_EQ(TAct::CurAction(), TKELEdAction::eaSelection) << "the process's own state, untouched";
}

}  // namespace
}  // namespace Kel::Testing
