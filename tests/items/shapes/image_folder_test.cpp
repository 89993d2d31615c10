// SetFileName against a real image folder: names that stay inside are taken
// (a file of a subfolder copied up, an existing file never overwritten);
// names that would read or write outside are refused and change nothing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "shapes_host.h"

namespace {

using namespace Kel::Testing::Shapes;
namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A scratch tree: root/images is the image folder, root/outside lies beside it.
class ImageFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lavix-images-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        images = root / "images";
        outside = root / "outside";
        fs::create_directories(images / "sub");
        fs::create_directories(outside);
        Write(images / "a.png", "A");
        Write(images / "sub" / "b.png", "B");
        Write(images / "sub" / "c.png", "new C");
        Write(images / "c.png", "old C");
        Write(images / "sub" / "d.png", "D");
        Write(outside / "secret.png", "SECRET");
        fs::create_symlink(outside, images / "out");
        fs::create_symlink(outside / "secret.png", images / "link.png");
        fs::create_symlink(outside / "missing.png", images / "dangling.png");
        fs::create_symlink(images / "a.png", images / "inner.png");
        fs::create_symlink(outside / "d.png", images / "d.png");
        doc.SetImageFolder(images.string());
        image = Make<HostImage>(doc, {{0, 0}, {10000, 10000}});
        image->SetFileName("a.png");
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root, images, outside;
    HostDocument doc;
    HostImage* image = nullptr;
};

TEST_F(ImageFolder, NamesInsideTheFolderAreTaken) {
    struct Case {
        const char* name;
        const char* stored;
        const char* content;  // of the file in the folder afterwards
    };
    const Case cases[] = {
        {"sub/b.png", "b.png", "B"},          // copied up
        {"sub/c.png", "c.png", "old C"},      // the existing file is kept
        {"inner.png", "inner.png", "A"},      // a link that stays inside
        {"./a.png", "a.png", "A"},
        {"fresh.png", "fresh.png", nullptr},  // not there yet: the host reports it when loading
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        image->SetFileName("a.gif");
        image->SetFileName(c.name);
        EXPECT_EQ(image->GetFileName(), c.stored);
        if (c.content) EXPECT_EQ(Slurp(images / c.stored), c.content);
    }
    EXPECT_EQ(Slurp(images / "sub" / "b.png"), "B");
}

TEST_F(ImageFolder, NamesThatLeaveTheFolderAreRefusedAndChangeNothing) {
    struct Case {
        std::string name;
        const char* reason;
    };
    const Case cases[] = {
        {"../outside/secret.png", "\"..\" step"},
        {"sub/../a.png", "\"..\" step"},
        {"..", "\"..\" step"},
        {"/etc/passwd", "absolute path"},
        {(outside / "secret.png").string(), "absolute path"},
        {"out/secret.png", "symbolic link"},
        {"link.png", "symbolic link"},
        {"dangling.png", "symbolic link"},
        {"sub/d.png", "symbolic link"},  // would be copied through a link planted in the folder
        {"", "empty"},
        {"sub/", "names no file"},
        {"a\nb.png", "control character"},
        {std::string(5000, 'x') + ".png", "longer than 4096"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 40));
        const TLVXCmd* top = doc.TopCommand();
        try {
            image->SetFileName(c.name);
            ADD_FAILURE() << "taken";
        } catch (const EKELInvalidOperation& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
        EXPECT_EQ(image->GetFileName(), "a.png");
        EXPECT_EQ(doc.TopCommand(), top);
    }
    // Nothing was written outside, nor through the planted link.
    EXPECT_EQ(Slurp(outside / "secret.png"), "SECRET");
    EXPECT_FALSE(fs::exists(outside / "d.png"));
    EXPECT_FALSE(fs::exists(outside / "missing.png"));
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
}

TEST(ImageFolderless, WithoutAFolderOnlyTheBareNameIsKept) {
    HostDocument doc;
    auto* image = Make<HostImage>(doc, {{0, 0}, {10000, 10000}});
    image->SetFileName("pictures/logo.png");
    EXPECT_EQ(image->GetFileName(), "logo.png");
    EXPECT_THROW(image->SetFileName("../logo.png"), EKELInvalidOperation);
    EXPECT_THROW(image->SetFileName("/tmp/logo.png"), EKELInvalidOperation);
}

}  // namespace
