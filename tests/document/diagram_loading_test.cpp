/*
 * Checks the rules for loading a diagram. A missing file gives false, and so does a file when no
 * loader is registered. A registered loader is called with this document, the file's whole text
 * and a format: for a file the format comes from its extension, and for text it is the one passed
 * in.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "diagrams/diagram_parse.h"
#include "test_host.h"

namespace {

using namespace Kel::Testing;
using Diagramparsers::TKELDiagramFormat;

// Clears the registered loader on scope exit, even after a failed assertion, so no later test
// inherits the capturing lambda below.
struct LoaderGuard {
    ~LoaderGuard() { Diagramparsers::KELSetDiagramLoader(nullptr); }
};

TEST(DiagramLoading, FileAndLoaderRules) {
    LoaderGuard guard;
    namespace fs = std::filesystem;
    const fs::path file = fs::temp_directory_path() / "lavix_loading_test.puml";
    std::ofstream(file) << "@startuml\nA -> B\n@enduml\n";
    TestDocument doc;

    EXPECT_FALSE(doc.LoadFromDiagram((fs::temp_directory_path() / "no_such_file.mmd").string()));
    EXPECT_FALSE(doc.LoadFromDiagram(file.string()));  // no loader registered

    std::string seenText;
    TKELDiagramFormat seenFormat = TKELDiagramFormat::dgAuto;
    Diagramparsers::KELSetDiagramLoader([&](TLVXBaseLabel& d, const std::string& text, TKELDiagramFormat f) {
        EXPECT_EQ(&d, &doc);
        seenText = text;
        seenFormat = f;
        return true;
    });
    EXPECT_TRUE(doc.LoadFromDiagram(file.string()));
    EXPECT_EQ(seenText, "@startuml\nA -> B\n@enduml\n");
    EXPECT_EQ(seenFormat, TKELDiagramFormat::dgPlantUML);  // from the extension
    EXPECT_TRUE(doc.LoadFromDiagramText("graph TD\nA-->B", TKELDiagramFormat::dgMermaid));
    EXPECT_EQ(seenFormat, TKELDiagramFormat::dgMermaid);
    // The stub loader only records its arguments, so loading adds no items to the document.
    EXPECT_EQ(doc.GetItemsCount(), 0);
    fs::remove(file);
}

}  // namespace
