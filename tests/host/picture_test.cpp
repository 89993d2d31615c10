// Image items in the reference host: pictures read by libpng, libjpeg-turbo
// and giflib (good ones measured, damaged and lying ones refused), and the
// SVG drawn by rsvg-convert with the right colours in the right places for
// aspect, alignment, frames, crop circle, filters and turns.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/host_document.h"
#include "host/host_pictures.h"
#include "host/picture_decode.h"
#include "picture_files.h"
#include "svg_raster.h"

namespace {

using namespace Kel::Testing::HostDocument;
using Kel::Base::TKELImgType;
using Kel::F2d::TKELFrame;
using Kel::F2d::TKELImgAlign;
using Kel::F2d::TKELImgFilter;
using Kel::Host::EHostPictureError;
using Kel::Host::ReadPictureInfo;
using Kel::Host::THostImage;
using Kel::Host::THostLabel;

const TRgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0}, kYellow{255, 255, 0};

// Left half red, right half blue.
TPixels Halves() {
    // The split is at x = 10, so only 20-pixel-wide pictures are halved: a 40-wide one is a
    // quarter red, and a 13-wide one is mostly red.
    return [](int x, int) { return x < 10 ? kRed : kBlue; };
}
TPixels Plain(TRgb c) {
    return [c](int, int) { return c; };
}

TEST(HostPicture, GoodPicturesAreMeasured) {
    struct Case {
        const char* name;
        TBytes bytes;
        TKELImgType type;
        int width, height;
    };
    const Case cases[] = {
        {"png", MakePng(37, 21, Halves()), TKELImgType::itPng, 37, 21},
        {"interlaced png", MakePng(37, 21, Halves(), true), TKELImgType::itPng, 37, 21},
        {"jpeg", MakeJpeg(40, 30, Halves()), TKELImgType::itJpeg, 40, 30},
        {"progressive jpeg", MakeJpeg(40, 30, Halves(), true), TKELImgType::itJpeg, 40, 30},
        {"gif", MakeGif(13, 7, Halves()), TKELImgType::itGif, 13, 7},
        {"1 x 1 png", MakePng(1, 1, Plain(kGreen)), TKELImgType::itPng, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The format and the size in pixels must come from the bytes alone.
        const auto info = ReadPictureInfo(c.bytes);
        EXPECT_EQ(info.type, c.type);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
    }
}

TBytes Cut(TBytes bytes, std::size_t keep) {
    // A keep larger than the size would instead pad with zero bytes.
    bytes.resize(keep);
    return bytes;
}

TBytes Flip(TBytes bytes, std::size_t at) {
    // XOR with 0x55 flips four bits, so the byte always changes.
    bytes[at] ^= 0x55;
    return bytes;
}

// The code counts of the first Huffman table, all 255: more codes than a
// table can hold. (Damage inside the coded scan itself decodes to other
// pixels: JPEG carries no checksum that could tell.)
TBytes DamagedHuffman(TBytes jpeg) {
    // The 16 code counts follow the marker (2 bytes), the length (2) and the class and id byte
    // (1), at i + 5 to i + 20; only the first table segment is changed, and a file without one
    // comes back unchanged.
    for (std::size_t i = 0; i + 21 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC4) {
            for (std::size_t k = i + 5; k < i + 21; ++k) jpeg[k] = 0xFF;
            break;
        }
    return jpeg;
}

TEST(HostPicture, DamagedAndLyingPicturesAreRefusedWithAClearError) {
    const TBytes png = MakePng(40, 40, Halves());
    const TBytes jpeg = MakeJpeg(40, 40, Halves());
    const TBytes gif = MakeGif(40, 40, Halves());
    const TBytes onePng = MakePng(1, 1, Plain(kGreen));
    const TBytes oneJpeg = MakeJpeg(8, 8, Plain(kGreen));
    const TBytes oneGif = MakeGif(1, 1, Plain(kGreen));
    struct Case {
        const char* name;
        TBytes bytes;
        const char* message;
    };
    // Flipping byte 18 hits the PNG width, so its CRC no longer matches; size − 12 drops the
    // 12-byte IEND chunk, and size − 20 lands in the last data chunk before it; 13 GIF bytes are
    // its signature and screen descriptor. The lying sizes come from 1 x 1 and 8 x 8 pictures
    // whose data cannot fill what they claim.
    const Case cases[] = {
        {"empty", {}, "holds no bytes"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "no PNG, JPEG or GIF"},
        {"bmp", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}, "no PNG, JPEG or GIF"},
        {"png signature only", Cut(png, 8), "PNG picture refused"},
        {"png cut in half", Cut(png, png.size() / 2), "PNG picture refused"},
        {"png without its end", Cut(png, png.size() - 12), "PNG picture refused"},
        {"png with a damaged header", Flip(png, 18), "PNG picture refused"},
        {"png with damaged data", Flip(png, png.size() - 20), "PNG picture refused"},
        {"1 x 1 png claiming 100000 x 100000", WithPngSize(onePng, 100000, 100000), "claims 100000 x 100000 pixels"},
        {"1 x 1 png claiming 20000 x 2500", WithPngSize(onePng, 20000, 2500), "PNG picture refused"},
        {"png claiming 0 x 5", WithPngSize(onePng, 0, 5), "PNG picture refused"},
        {"jpeg cut in half", Cut(jpeg, jpeg.size() / 2), "JPEG picture refused"},
        {"jpeg header only", Cut(jpeg, 20), "JPEG picture refused"},
        {"8 x 8 jpeg claiming 60000 x 60000", WithJpegSize(oneJpeg, 60000, 60000), "claims 60000 x 60000 pixels"},
        {"8 x 8 jpeg claiming 8000 x 6000", WithJpegSize(oneJpeg, 8000, 6000), "JPEG picture refused"},
        {"jpeg with a damaged Huffman table", DamagedHuffman(jpeg), "JPEG picture refused"},
        {"gif cut in half", Cut(gif, gif.size() / 2), "GIF picture refused"},
        {"gif without its trailer", Cut(gif, gif.size() - 1), "GIF picture refused"},
        {"gif header only", Cut(gif, 13), "GIF picture refused"},
        {"1 x 1 gif claiming 65535 x 65535", WithGifScreen(oneGif, 65535, 65535), "claims 65535 x 65535 pixels"},
        {"gif claiming 0 x 0", WithGifScreen(oneGif, 0, 0), "claims a size of 0 x 0"},
    };
    // Each case must throw EHostPictureError holding its message; an accepted file is reported
    // with the size that was read.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const auto info = ReadPictureInfo(c.bytes);
            ADD_FAILURE() << "accepted as " << info.width << " x " << info.height;
        } catch (const EHostPictureError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// ----------------------------------------------------------------- drawing

// A labelling document (60 x 35 mm) with one unfilled image box.
struct Scene {
    THostLabel doc;
    THostImage* image;
    // Positions are in thousandths of the millimetres the probes use: the default box spans 10 to
    // 30 mm on both axes.
    explicit Scene(const TBytes& bytes, std::int64_t x = 10000, std::int64_t y = 10000, std::int64_t w = 20000,
                   std::int64_t h = 20000) {
        image = static_cast<THostImage*>(doc.NewImage(x, y, w, h, false, false));
        // Unfilled, so parts of the box the picture leaves bare render transparent.
        image->SetFilled(false);
        image->LoadStream(bytes);
    }
};

// 4 pixels per millimetre is 101.6 dpi, the rate passed to rsvg-convert in the folder test.
constexpr int kPx = 4;  // pixels per millimetre

// The rendered colour at (x, y) millimetres, as the nearest of a few names.
std::string ColourAt(const TImage& picture, double xmm, double ymm) {
    // Millimetres times kPx, truncated, give the pixel; p points at its four bytes in R, G, B, A
    // order.
    const auto* p = picture.At(static_cast<std::uint32_t>(xmm * kPx), static_cast<std::uint32_t>(ymm * kPx));
    // Mostly transparent pixels count as no colour at all, whatever their RGB.
    if (p[3] < 64) return "none";
    const int r = p[0], g = p[1], b = p[2];
    // A name matches when each channel is within 60 of it; names are tried in order, and a
    // near-equal r, g, b that matches none of them counts as grey.
    auto near = [&](int R, int G, int B) { return std::abs(r - R) < 60 && std::abs(g - G) < 60 && std::abs(b - B) < 60; };
    if (near(255, 0, 0)) return "red";
    if (near(0, 0, 255)) return "blue";
    if (near(0, 255, 0)) return "green";
    if (near(255, 255, 0)) return "yellow";
    if (near(0, 0, 0)) return "black";
    if (near(255, 255, 255)) return "white";
    if (std::abs(r - g) < 20 && std::abs(g - b) < 20) return "grey";
    return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
}

TEST(HostPictureSvg, AspectAndAlignmentPlaceThePicture) {
    // GTEST_FAIL rather than a skip, so a missing renderer fails the test.
    if (!HaveRenderer()) GTEST_FAIL() << "rsvg-convert is not installed";
    struct Probe {
        double x, y;
        const char* colour;
    };
    struct Case {
        const char* name;
        bool aspect;
        TKELImgAlign align;
        std::vector<Probe> probes;
    };
    // A 20 x 10 picture (red | blue) in a 20 x 20 mm box at (10, 10).
    const Case cases[] = {
        {"centred", true, TKELImgAlign::iaCenter,
         {{12, 12, "none"}, {12, 17, "red"}, {28, 23, "blue"}, {28, 28, "none"}}},
        {"left top", true, TKELImgAlign::iaLeftTop,
         {{12, 12, "red"}, {28, 18, "blue"}, {15, 22, "none"}, {25, 28, "none"}}},
        {"right bottom", true, TKELImgAlign::iaRightBottom,
         {{12, 12, "none"}, {15, 18, "none"}, {12, 22, "red"}, {28, 28, "blue"}}},
        {"stretched", false, TKELImgAlign::iaCenter,
         {{12, 11, "red"}, {12, 29, "red"}, {28, 11, "blue"}, {28, 29, "blue"}}},
    };
    // With aspect kept, the 20 x 10 picture takes 20 x 10 mm of the box: centred it spans y 15 to
    // 25, at left top 10 to 20, at right bottom 20 to 30, so probes at y 12 or 28 can fall outside
    // it; stretched, it covers the whole box.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene(MakePng(20, 10, Halves()));
        scene.image->SetAspectRatio(c.aspect);
        scene.image->SetImgAlign(c.align);
        const TImage picture = Render(scene.doc.RenderSVG(), kPx);
        for (const auto& p : c.probes) EXPECT_EQ(ColourAt(picture, p.x, p.y), p.colour) << p.x << ", " << p.y;
        // (5, 5) lies outside the box, so nothing may be drawn there in any case.
        EXPECT_EQ(ColourAt(picture, 5, 5), "none");
    }
}

TEST(HostPictureSvg, EveryFormatIsDrawnFromItsOwnBytes) {
    if (!HaveRenderer()) GTEST_FAIL() << "rsvg-convert is not installed";
    const TBytes pictures[] = {MakePng(20, 20, Halves()), MakeJpeg(20, 20, Halves()), MakeGif(20, 20, Halves()),
                               MakePng(20, 20, Halves(), true), MakeJpeg(20, 20, Halves(), true)};
    for (const auto& bytes : pictures) {
        Scene scene(bytes);
        const std::string svg = scene.doc.RenderSVG();
        // After rendering, the width read from each format's bytes is 20 pixels.
        EXPECT_EQ(scene.image->GetImgWidth(), 20);
        const TImage picture = Render(svg, kPx);
        // The box spans 10 to 30 mm, so 13 mm lies in the red half and 27 mm in the blue one.
        EXPECT_EQ(ColourAt(picture, 13, 20), "red");
        EXPECT_EQ(ColourAt(picture, 27, 20), "blue");
    }
}

TEST(HostPictureSvg, FramesClipsFiltersAndTurns) {
    if (!HaveRenderer()) GTEST_FAIL() << "rsvg-convert is not installed";
    struct Probe {
        double x, y;
        const char* colour;
    };
    struct Case {
        const char* name;
        TBytes bytes;
        std::function<void(THostImage&)> set;
        std::vector<Probe> probes;
    };
    // Colours carry alpha in the top byte: 0xFF0000FF is blue, 0xFF000000 black and 0xFFFFFF00
    // yellow. The crop circle around (20, 20) with radius 10 leaves the corner probe at (11, 11),
    // about 12.7 mm from the centre, uncovered, while the edge midpoints stay inside.
    const Case cases[] = {
        {"crop circle", MakePng(10, 10, Plain(kGreen)), [](THostImage& i) { i.SetFrame(TKELFrame::pfCropCircle); },
         {{20, 20, "green"}, {11, 11, "none"}, {29, 29, "none"}, {20, 11, "green"}, {11, 20, "green"}}},
        {"circle frame", MakePng(10, 10, Plain(kGreen)),
         [](THostImage& i) {
             i.SetFrame(TKELFrame::pfCircle);
             i.SetColor(0xFF0000FFu);
             // A pen of 1 draws the circle's rim at the box edge, where the probes at 10.2 and
             // 29.8 expect blue.
             i.SetPenWidth(1.0f);
         },
         {{20, 20, "green"}, {11, 11, "none"}, {20, 10.2, "blue"}, {29.8, 20, "blue"}}},
        {"rounded rectangle with padding", MakePng(10, 10, Plain(kGreen)),
         [](THostImage& i) {
             i.SetFrame(TKELFrame::pfRectangle);
             i.SetColor(0xFF000000u);
             i.SetPenWidth(0.5f);
             // The padding keeps the picture off the frame, so the probe at 11.5, between the
             // frame line near 10 and the picture, expects no colour.
             i.SetPadding(2);
             // A radius of 6 rounds the corners, so (12.4, 12.4) is expected outside what is
             // drawn.
             i.SetRadio(6);
         },
         {{20, 20, "green"}, {20, 10.1, "black"}, {20, 11.5, "none"}, {12.4, 12.4, "none"}, {14, 20, "green"}}},
        {"grey scale", MakePng(10, 10, Plain({255, 128, 0})), [](THostImage& i) { i.SetFilter(TKELImgFilter::ifGrayScale); },
         {{20, 20, "grey"}}},
        {"black and white of red", MakePng(10, 10, Plain(kRed)),
         [](THostImage& i) { i.SetFilter(TKELImgFilter::ifBlackWhite); }, {{20, 20, "black"}}},
        {"black and white of yellow", MakePng(10, 10, Plain(kYellow)),
         [](THostImage& i) { i.SetFilter(TKELImgFilter::ifBlackWhite); }, {{20, 20, "white"}}},
        {"quarter turn left", MakePng(20, 20, Halves()), [](THostImage& i) { i.SetAngle(Kel::Types::TKELAngle::ag90); },
         {{20, 13, "blue"}, {20, 27, "red"}}},
        {"half turn", MakePng(20, 20, Halves()), [](THostImage& i) { i.SetAngle(Kel::Types::TKELAngle::ag180); },
         {{13, 20, "blue"}, {27, 20, "red"}}},
        {"filled box behind a centred picture", MakePng(20, 10, Halves()),
         [](THostImage& i) {
             i.SetFilled(true);
             // Filled with yellow, the strip above the centred 20 x 10 picture (y 10 to 15) shows
             // the back colour.
             i.SetBackColor(0xFFFFFF00u);
         },
         {{12, 12, "yellow"}, {12, 20, "red"}}},
    };
    // A quarter turn left carries the red left half to the bottom and the blue right half to the
    // top; a half turn swaps left and right.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene(c.bytes);
        c.set(*scene.image);
        const std::string svg = scene.doc.RenderSVG();
        const TImage picture = Render(svg, kPx);
        // On failure the first 1500 characters of the SVG are printed with the probe.
        for (const auto& p : c.probes) EXPECT_EQ(ColourAt(picture, p.x, p.y), p.colour) << p.x << ", " << p.y << "\n" << svg.substr(0, 1500);
    }
}

TEST(HostPictureSvg, ADamagedPictureStopsTheRenderingWithItsName) {
    // Cut to 100 bytes the PNG cannot be decoded, and the error must name the image's ID before
    // the decoder's message.
    Scene scene(Cut(MakePng(40, 40, Halves()), 100));
    scene.image->SetID("Logo");
    try {
        scene.doc.RenderSVG();
        ADD_FAILURE() << "rendered";
    } catch (const EHostPictureError& e) {
        EXPECT_NE(std::string(e.what()).find("image Logo: PNG picture refused"), std::string::npos) << e.what();
    }
}

// A scratch image folder beside which the SVG is written.
class HostPictureFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, hence the writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "lavix-pictures-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // The space and the '#' in these names test the escaping of the link the SVG writes.
        std::filesystem::create_directories(root / "my images");
        const TBytes png = MakePng(20, 20, Halves());
        std::ofstream(root / "my images" / "half #1.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

TEST_F(HostPictureFolder, APictureOfTheFolderIsLoadedEmbeddedOrReferred) {
    THostLabel doc;
    doc.SetImageFolder((root / "my images").string());
    auto* image = static_cast<THostImage*>(doc.NewImage(10000, 10000, 20000, 20000, false, false));
    image->SetFileName("half #1.png");
    // Only a file name is set, so the picture still has to be read from the folder.
    EXPECT_TRUE(image->NeedsRead());
    // Embedded: the bytes are read from the folder into the drawing.
    std::string svg = doc.RenderSVG();
    EXPECT_FALSE(image->NeedsRead());
    EXPECT_EQ(image->GetImgWidth(), 20);
    EXPECT_NE(svg.find("href=\"data:image/png;base64,"), std::string::npos);
    // Not embedded, written beside the folder: the SVG refers to the file.
    image->SetEmbeded(false);
    doc.SetPictureLinkFolder(root.string());
    svg = doc.RenderSVG();
    // The space becomes %20 and '#' becomes %23, and the link is relative to the folder set as
    // link folder.
    EXPECT_NE(svg.find("href=\"my%20images/half%20%231.png\""), std::string::npos) << svg;
    const std::string path = (root / "drawing.svg").string();
    std::ofstream(path) << svg;
    const std::string png = (root / "drawing.png").string();
    // 101.6 dpi is 4 pixels per mm (4 × 25.4); rsvg-convert must follow the relative link from the
    // SVG's folder for the render to succeed.
    const std::string command = "rsvg-convert --dpi-x 101.6 --dpi-y 101.6 -o '" + png + "' '" + path + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_GT(std::filesystem::file_size(png), 0u);

    // A name read from a drawing that leads out of the folder is not followed.
    auto json = image->WriteJson();
    // "../" leads out of the image folder, so loading must refuse it with EHostPictureError
    // instead of reading the file.
    json.Set("File", "../secret.png");
    THostLabel other;
    other.SetImageFolder((root / "my images").string());
    auto* read = static_cast<THostImage*>(other.NewImage(0, 0, 1000, 1000, false, false));
    read->ReadJson(3200, json);
    EXPECT_THROW(Kel::Host::LoadPicture(*read), EHostPictureError);
}

}  // namespace
