// The picture item's fields: defaults, formats by name and signature,
// clamps, data binding, placement by aspect and alignment, link positions,
// and the undo of every setter.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "document/data_object.h"
#include "document/item_undo_indexes.h"
#include "editing/commands.h"
#include "shapes_host.h"

namespace {

using namespace Kel::Testing::Shapes;
using F2d::TImagePlacement;
using F2d::TKELFrame;
using F2d::TKELImgAlign;
using F2d::TKELImgFilter;

// These are only the leading bytes of each format, enough for TypeOfSignature and for comparing
// byte vectors; none of them is a whole picture.
const std::vector<std::uint8_t> kPngHead = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13};
const std::vector<std::uint8_t> kGifHead = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
const std::vector<std::uint8_t> kJpegHead = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16};

// Makes a picture item at the origin; the default 40000 x 20000 is the 40 mm x 20 mm box that the
// clamp and placement cases assume.
HostImage* Box(HostDocument& doc, std::int64_t w = 40000, std::int64_t h = 20000) {
    return Make<HostImage>(doc, {{0, 0}, {w, h}});
}

TEST(ImageFields, NewImageStartsWithTheDocumentedValues) {
    HostDocument doc;
    auto* image = Box(doc);
    EXPECT_EQ(image->GetItemType(), TKELItemType::itImage);
    EXPECT_EQ(image->GetFileName(), "");
    EXPECT_EQ(image->GetFilter(), TKELImgFilter::ifNone);
    EXPECT_TRUE(image->GetAspectRatio());
    EXPECT_TRUE(image->GetEmbeded());
    EXPECT_EQ(image->GetImgAlign(), TKELImgAlign::iaCenter);
    EXPECT_EQ(image->GetFrame(), TKELFrame::pfNone);
    EXPECT_EQ(image->GetField(), "");
    EXPECT_EQ(image->GetFillType(), TKELFillType::ftNone);
    EXPECT_EQ(image->GetImgWidth(), 0);
    EXPECT_EQ(image->GetImgHeight(), 0);
    EXPECT_EQ(image->GetImgAngWidth(), 0);
    EXPECT_EQ(image->GetImgAngHeight(), 0);
    EXPECT_EQ(image->GetBaseRadio(), 0);
    EXPECT_EQ(image->GetBasePadding(), 0);
    EXPECT_EQ(image->GetImageTypeValue(), TKELImgType::itNone);
    EXPECT_EQ(image->GetImageType(), "none");
    EXPECT_TRUE(image->GetBytes().empty());
}

TEST(ImageFields, FormatFollowsTheExtensionExactlyAndTheSignature) {
    struct Case {
        const char* name;
        TKELImgType type;
        const char* text;
    };
    // Only the exact lower-case extensions .png and .gif select their format. An upper-case
    // extension, no extension, or a last extension of .bmp all end in jpeg, and every name is kept
    // verbatim and marks the picture as needing a read.
    const Case cases[] = {{"a.png", TKELImgType::itPng, "png"},   {"a.PNG", TKELImgType::itJpeg, "jpeg"},
                          {"a.gif", TKELImgType::itGif, "gif"},   {"a.GIF", TKELImgType::itJpeg, "jpeg"},
                          {"a.jpg", TKELImgType::itJpeg, "jpeg"}, {"noext", TKELImgType::itJpeg, "jpeg"},
                          {"a.png.bmp", TKELImgType::itJpeg, "jpeg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostDocument doc;
        auto* image = Box(doc);
        image->SetFileName(c.name);
        EXPECT_EQ(image->GetImageTypeValue(), c.type);
        EXPECT_EQ(image->GetImageType(), c.text);
        EXPECT_EQ(image->GetFileName(), c.name);
        EXPECT_TRUE(image->NeedsRead());
    }
    using Sig = std::optional<TKELImgType>;
    EXPECT_EQ(F2d::TLVXBaseImage::TypeOfSignature(kPngHead), Sig(TKELImgType::itPng));
    EXPECT_EQ(F2d::TLVXBaseImage::TypeOfSignature(kGifHead), Sig(TKELImgType::itGif));
    EXPECT_EQ(F2d::TLVXBaseImage::TypeOfSignature(kJpegHead), Sig(TKELImgType::itJpeg));
    // A BMP header and an empty buffer both give no format rather than a fallback.
    EXPECT_EQ(F2d::TLVXBaseImage::TypeOfSignature(std::vector<std::uint8_t>{'B', 'M', 0, 0}), Sig());
    EXPECT_EQ(F2d::TLVXBaseImage::TypeOfSignature(std::vector<std::uint8_t>{}), Sig());
}

TEST(ImageFields, LoadStreamReplacesTheBytesAndANewFileNameDropsThem) {
    HostDocument doc;
    auto* image = Box(doc);
    image->LoadStream(kGifHead);
    EXPECT_EQ(image->GetBytes(), kGifHead);
    EXPECT_EQ(image->GetImageTypeValue(), TKELImgType::itGif);
    image->LoadStream(kPngHead);
    EXPECT_EQ(image->GetBytes(), kPngHead);
    EXPECT_EQ(image->GetImageTypeValue(), TKELImgType::itPng);
    // A new file name drops the loaded bytes, and the format then comes from the extension, not
    // from the dropped signature.
    image->SetFileName("logo.jpg");
    EXPECT_TRUE(image->GetBytes().empty());
    EXPECT_EQ(image->GetImageTypeValue(), TKELImgType::itJpeg);
}

TEST(ImageFields, PaddingAndRadiusAreClampedByTheBoxHeight) {
    struct Case {
        float padding, radio;
        std::int32_t basePadding, baseRadio;
    };
    // Box 40 mm x 20 mm, document in millimetres.
    const Case cases[] = {{2, 3, 2000, 3000},     {5, 20, 5000, 20000}, {6, 25, 5000, 20000},
                          {-1, -1, 0, 0},         {1e30f, 1e30f, 5000, 20000}};
    // In these cases padding stops at 5 mm and the radius at 20 mm, which are a quarter of the 20
    // mm height and the full height. Negative values become 0, and the base values are thousandths
    // of a millimetre.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.padding));
        HostDocument doc;
        auto* image = Box(doc);
        image->SetPadding(c.padding);
        image->SetRadio(c.radio);
        EXPECT_EQ(image->GetBasePadding(), c.basePadding);
        EXPECT_EQ(image->GetBaseRadio(), c.baseRadio);
    }
    HostDocument doc;
    // In centimetres the same base unit means 0.25 cm is 2500 base units, while GetPadding answers
    // in the document's unit again.
    doc.SetUnits(Types::TKELUnits::unCM);
    auto* image = Box(doc);
    image->SetPadding(0.25f);
    EXPECT_EQ(image->GetBasePadding(), 2500);
    EXPECT_FLOAT_EQ(image->GetPadding(), 0.25f);
}

TEST(ImageFields, SetDataReadsItsMarksAndTheUnassignCaption) {
    struct Case {
        TKELFillType type;
        const char* name;
        TKELFillType storedType;
        const char* storedName;
    };
    // A leading 6 turns the field into ftImg64 and a leading [ into ftField, whatever type was
    // passed, and the mark is stripped. The unassign caption, with or without brackets, clears
    // both the type and the name.
    const Case cases[] = {
        {TKELFillType::ftNone, "6Photo", TKELFillType::ftImg64, "Photo"},
        {TKELFillType::ftJson, "[Blob", TKELFillType::ftField, "Blob"},
        {TKELFillType::ftList, "Pictures", TKELFillType::ftList, "Pictures"},
        {TKELFillType::ftField, "Unassigned", TKELFillType::ftNone, ""},
        {TKELFillType::ftField, "(Unassigned)", TKELFillType::ftNone, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostDocument doc;
        auto* image = Box(doc);
        // Starting from an ask field shows that each case overwrites an existing binding, not just
        // a default.
        image->SetData(TKELFillType::ftAsk, "Before");
        image->SetData(c.type, c.name);
        EXPECT_EQ(image->GetFillType(), c.storedType);
        EXPECT_EQ(image->GetField(), c.storedName);
    }
    HostDocument doc;
    auto* image = Box(doc);
    image->SetData(TKELFillType::ftNone, "6Photo");
    // For a Base64 field both names come out without the 6 mark, while an ask field's symbolic
    // name carries a question mark, as checked below.
    EXPECT_EQ(image->FillName(), "Photo");
    EXPECT_EQ(image->SymFillName(), "Photo");
    // The effective fill type needs linked data; the answer for a field needs
    // records (the data object has data once it was reset onto a source).
    EXPECT_EQ(image->FillType(), TKELFillType::ftNone);
    EXPECT_FALSE(image->GetIsData());
    // With linked data the stored type becomes effective, yet GetIsData stays false until the data
    // object reports records.
    doc.Data().fLinkData = true;
    EXPECT_EQ(image->FillType(), TKELFillType::ftImg64);
    EXPECT_FALSE(image->GetIsData());
    doc.Data().fHasData = true;
    EXPECT_TRUE(image->GetIsData());
    image->SetData(TKELFillType::ftAsk, "Logo");
    EXPECT_EQ(image->SymFillName(), "?Logo");
    // An ask field counts as data only when a prompt of the same name exists in fListAsk.
    EXPECT_FALSE(image->GetIsData());  // no such prompt
    doc.Data().fListAsk.push_back({"Logo", "Which logo?", "", 0, 0, 0, Base::TKELAskType::atText, true});
    EXPECT_TRUE(image->GetIsData());
    image->SetData(TKELFillType::ftField, "Unassigned");
    EXPECT_FALSE(image->GetIsData());
}

TEST(ImageFields, ABase64FieldFillsThePictureWithoutAnUndoStep) {
    HostDocument doc;
    doc.Data().fLinkData = true;
    auto* image = Box(doc);
    image->SetData(TKELFillType::ftNone, "6Photo");
    // The top command is kept to show that filling from a value records no undo step.
    const TLVXCmd* top = doc.TopCommand();
    image->FillFromValue("R0lGODlhAQABAA==");  // "GIF89a", 1 x 1
    EXPECT_EQ(image->GetBytes(), kGifHead);
    EXPECT_EQ(image->GetImageTypeValue(), TKELImgType::itGif);
    EXPECT_EQ(doc.TopCommand(), top);
    // Text that is not Base64 throws EKELError and leaves the bytes from before.
    EXPECT_THROW(image->FillFromValue("not base64 !"), EKELError);
    EXPECT_EQ(image->GetBytes(), kGifHead);

    image->SetData(TKELFillType::ftNone, "[Blob");
    // For a plain field the value's characters are taken as raw bytes, and the format again comes
    // from the signature.
    const std::string raw(kPngHead.begin(), kPngHead.end());
    image->FillFromValue(raw);
    EXPECT_EQ(image->GetBytes(), kPngHead);
    EXPECT_EQ(image->GetImageTypeValue(), TKELImgType::itPng);

    // From the records of a JSON source, label by label; a record whose
    // text is no Base64 shows no picture rather than the one before.
    doc.Data().SetJsonData(R"([{"Photo": "R0lGODlhAQABAA=="}, {"Photo": "not base64 !"}])", "");
    // After Reset the first FillData reads the first record. After Next it reads the second, whose
    // invalid text empties the picture.
    doc.Data().Reset();
    image->SetData(TKELFillType::ftNone, "6Photo");
    image->FillData(true);
    EXPECT_EQ(image->GetBytes(), kGifHead);
    doc.Data().Next();
    image->FillData(true);
    EXPECT_TRUE(image->GetBytes().empty());
}

TEST(ImageFields, AValueListAnswerNamesAPictureOfTheFolder) {
    HostDocument doc;
    auto* image = Box(doc);
    image->LoadStream(kPngHead);
    image->SetData(TKELFillType::ftList, "Logos");
    Base::TKEValList list;
    // The list is stored as LOGOS while the field says Logos, so the match here ignores letter
    // case.
    list.fName = "LOGOS";
    list.fAnsText = "winter.gif";
    doc.Data().fListVal.push_back(list);
    image->FillData(true);
    // The answer becomes the file name, which gives the format by its extension and leaves a read
    // pending.
    EXPECT_EQ(image->GetFileName(), "winter.gif");
    EXPECT_EQ(image->GetImageTypeValue(), TKELImgType::itGif);
    EXPECT_TRUE(image->NeedsRead());
    // An answer that would leave the folder is not followed.
    doc.Data().fListVal[0].fAnsText = "../secret.png";
    image->FillData(true);
    EXPECT_EQ(image->GetFileName(), "winter.gif");
}

TEST(ImagePlacement, AspectAndAlignmentPlaceThePictureInTheSpareRoom) {
    struct Case {
        const char* name;
        bool aspect;
        TKELImgAlign align;
        Types::TKELAngle angle;
        std::int32_t w, h;
        TImagePlacement expected;
    };
    // Box 40 x 20 mm with 1 mm padding: room 38 x 18 at (1, 1).
    const Case cases[] = {
        {"square centred", true, TKELImgAlign::iaCenter, Types::TKELAngle::ag0, 100, 100, {11000, 1000, 18000, 18000}},
        {"square left", true, TKELImgAlign::iaLeftTop, Types::TKELAngle::ag0, 100, 100, {1000, 1000, 18000, 18000}},
        {"square right", true, TKELImgAlign::iaRightBottom, Types::TKELAngle::ag0, 100, 100, {21000, 1000, 18000, 18000}},
        {"wide top", true, TKELImgAlign::iaLeftTop, Types::TKELAngle::ag0, 380, 90, {1000, 1000, 38000, 9000}},
        {"wide bottom", true, TKELImgAlign::iaRightBottom, Types::TKELAngle::ag0, 380, 90, {1000, 10000, 38000, 9000}},
        {"stretched", false, TKELImgAlign::iaLeftTop, Types::TKELAngle::ag0, 100, 100, {1000, 1000, 38000, 18000}},
        {"unmeasured", true, TKELImgAlign::iaCenter, Types::TKELAngle::ag0, 0, 0, {1000, 1000, 38000, 18000}},
        {"turned tall", true, TKELImgAlign::iaCenter, Types::TKELAngle::ag90, 90, 380, {1000, 5500, 38000, 9000}},
    };
    // The room is 38000 x 18000 base units. A square picture scales to 18000 and is centred at
    // 1000 + (38000 - 18000)/2 = 11000 or right-aligned at 21000. A picture of 380 x 90 pixels is
    // bound by the width at 100 units per pixel, which gives a height of 9000 and a bottom-aligned
    // top of 1000 + 9000 = 10000.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostDocument doc;
        auto* image = Box(doc);
        image->SetPadding(1);
        image->SetAspectRatio(c.aspect);
        image->SetImgAlign(c.align);
        image->SetAngle(c.angle);
        image->SetImageSize(c.w, c.h);
        // Without aspect, or with no pixel size, the picture fills the room. At ag90 the 90 x 380
        // pixels count as 380 x 90, so the turned tall case is 38000 x 9000, centred at 1000 +
        // (18000 - 9000)/2 = 5500.
        const auto p = image->PicturePlacement();
        EXPECT_NEAR(p.left, c.expected.left, 1e-6);
        EXPECT_NEAR(p.top, c.expected.top, 1e-6);
        EXPECT_NEAR(p.width, c.expected.width, 1e-6);
        EXPECT_NEAR(p.height, c.expected.height, 1e-6);
    }
}

// GetImgAngWidth and GetImgAngHeight report the pixel size as seen after the turn, so a quarter
// turn either way swaps 300 x 100 into 100 x 300.
TEST(ImageGeometry, TurningSwapsTheTurnedPixelSize) {
    HostDocument doc;
    auto* image = Box(doc);
    image->SetImageSize(300, 100);
    EXPECT_EQ(image->GetImgAngWidth(), 300);
    image->RotateLeft();
    EXPECT_EQ(image->GetAngle(), Types::TKELAngle::ag90);
    EXPECT_EQ(image->GetImgAngWidth(), 100);
    EXPECT_EQ(image->GetImgAngHeight(), 300);
    image->RotateRight();
    EXPECT_EQ(image->GetImgAngWidth(), 300);
}

TEST(ImageGeometry, LinkPositionsSnapsAndPicking) {
    HostDocument doc;
    auto* image = Make<HostImage>(doc, {{10000, 20000}, {50000, 40000}});
    // Position 0 is the centre, and 1 to 8 run clockwise from the top-left corner through each
    // corner and edge middle of the box from (10000, 20000) to (50000, 40000).
    const std::pair<std::int16_t, Types::TKELBase> positions[] = {
        {0, {30000, 30000}}, {1, {10000, 20000}}, {2, {30000, 20000}}, {3, {50000, 20000}}, {4, {50000, 30000}},
        {5, {50000, 40000}}, {6, {30000, 40000}}, {7, {10000, 40000}}, {8, {10000, 30000}}};
    for (const auto& [position, point] : positions) {
        EXPECT_EQ(image->LinkPoint(position).X, point.X) << position;
        EXPECT_EQ(image->LinkPoint(position).Y, point.Y) << position;
        Types::TKELink link;
        // A point 300 units off each position still hits it and reports the image's InID with the
        // position's exact coordinates.
        ASSERT_TRUE(image->CheckLink(point.X + 300, point.Y - 300, link)) << position;
        EXPECT_EQ(link.ID, image->GetInID());
        EXPECT_EQ(link.bX, point.X);
        EXPECT_EQ(link.bY, point.Y);
    }
    Types::TKELink link;
    // The origin lies outside the box and far from every position.
    EXPECT_FALSE(image->CheckLink(0, 0, link));
    EXPECT_FALSE(image->CheckLink(20000, 25000, link));  // inside, near no position

    Types::TKELRef ref;
    // Within the 500 tolerance, snCenter finds the centre, snEnd the corner (50000, 40000) and
    // snMiddle the left edge's middle.
    EXPECT_TRUE(image->CheckPoint(30100, 29900, 500, Types::TKELSnap::snCenter, ref));
    EXPECT_EQ(ref.bX, 30000);
    EXPECT_TRUE(image->CheckPoint(49800, 40200, 500, Types::TKELSnap::snEnd, ref));
    EXPECT_EQ(ref.bX, 50000);
    EXPECT_EQ(ref.bY, 40000);
    EXPECT_TRUE(image->CheckPoint(10000, 30300, 500, Types::TKELSnap::snMiddle, ref));
    EXPECT_EQ(ref.bY, 30000);
    EXPECT_FALSE(image->CheckPoint(20000, 25000, 500, Types::TKELSnap::snEnd, ref));

    EXPECT_TRUE(image->Pick(20000, 25000, 100, false));
    // Without a frame, 9000 lies 1000 outside the left edge, beyond the pick tolerance of 100.
    EXPECT_FALSE(image->Pick(9000, 25000, 100, false));
    image->SetFrame(TKELFrame::pfRectangle);
    // A 2 mm pen reaches 1000 units outside the edge, to x = 9000, so 9500 now hits the frame.
    image->SetPenWidth(2.0f);
    EXPECT_TRUE(image->Pick(9500, 25000, 100, false));  // on the outer half of the frame
}

// ---------------------------------------------------------------------- undo

struct SetterCase {
    // Describes one setter under test. set moves the value away from the prepared state, get
    // renders what it touched as text so that before, after and undo can be compared, and kind
    // with index name the command expected on top.
    const char* name;
    std::function<void(HostImage&)> set;
    std::function<std::string(const HostImage&)> get;
    std::int32_t kind;
    std::uint16_t index;
};

// Joins everything a picture change touches (name, format text, byte count and the pending-read
// flag), so undo must restore them together.
std::string Picture(const HostImage& i) {
    return i.GetFileName() + "|" + i.GetImageType() + "|" + std::to_string(i.GetBytes().size()) + "|" +
           std::to_string(i.NeedsRead());
}

// A new file name and LoadStream are both recorded as the same picture text command, and the data
// binding as an enum command on the fill type. The angle is recorded under the item-wide index,
// and its getter includes the turned width so undo has to restore that too.
std::vector<SetterCase> ImageSetters() {
    namespace U = Base::ImageUndo;
    // clang-format off
    return {
        {"Filter", [](HostImage& i) { i.SetFilter(TKELImgFilter::ifBlackWhite); },
         [](const HostImage& i) { return std::to_string(int(i.GetFilter())); }, TLVXEnumValueCmd::kKind, U::kEnumFilter},
        {"Frame", [](HostImage& i) { i.SetFrame(TKELFrame::pfCropCircle); },
         [](const HostImage& i) { return std::to_string(int(i.GetFrame())); }, TLVXEnumValueCmd::kKind, U::kEnumFrame},
        {"ImgAlign", [](HostImage& i) { i.SetImgAlign(TKELImgAlign::iaRightBottom); },
         [](const HostImage& i) { return std::to_string(int(i.GetImgAlign())); }, TLVXEnumValueCmd::kKind, U::kEnumImgAlign},
        {"AspectRatio", [](HostImage& i) { i.SetAspectRatio(false); },
         [](const HostImage& i) { return std::to_string(i.GetAspectRatio()); }, TLVXBoolCmd::kKind, U::kBoolAspectRatio},
        {"Embeded", [](HostImage& i) { i.SetEmbeded(false); },
         [](const HostImage& i) { return std::to_string(i.GetEmbeded()); }, TLVXBoolCmd::kKind, U::kBoolEmbeded},
        {"Radio", [](HostImage& i) { i.SetRadio(4); },
         [](const HostImage& i) { return std::to_string(i.GetBaseRadio()); }, TLVXBaseValueCmd::kKind, U::kValueRadio},
        {"Padding", [](HostImage& i) { i.SetPadding(3); },
         [](const HostImage& i) { return std::to_string(i.GetBasePadding()); }, TLVXBaseValueCmd::kKind, U::kValuePadding},
        {"FileName", [](HostImage& i) { i.SetFileName("other.gif"); }, Picture, TLVXTxtCmd::kKind, U::kTextPicture},
        {"LoadStream", [](HostImage& i) { i.LoadStream(kGifHead); }, Picture, TLVXTxtCmd::kKind, U::kTextPicture},
        {"Data field", [](HostImage& i) { i.SetData(TKELFillType::ftAsk, "Photo"); },
         [](const HostImage& i) { return i.GetField() + "|" + std::to_string(int(i.GetFillType())); },
         TLVXEnumValueCmd::kKind, U::kEnumFillType},
        {"Angle", [](HostImage& i) { i.SetAngle(Types::TKELAngle::ag270); },
         [](const HostImage& i) { return std::to_string(int(i.GetAngle())) + " " + std::to_string(i.GetImgAngWidth()); },
         TLVXEnumValueCmd::kKind, Base::ItemUndo::kEnumAngle},
    };
    // clang-format on
}

TEST(ImageUndo, EachSetterRecordsItsCommandAndUndoesThroughTheDocument) {
    for (const auto& c : ImageSetters()) {
        SCOPED_TRACE(c.name);
        HostDocument doc;
        auto* image = Box(doc);
        // A picture with bytes of its own, which a new file name drops.
        image->LoadStream(kPngHead);
        image->SetImageSize(200, 100);
        // Clearing the undo history after the preparation leaves the setter's command as the only
        // one on top.
        doc.Clear({Types::TKELClear::cleUndoRedo}, false);
        const auto before = c.get(*image);
        c.set(*image);
        const auto after = c.get(*image);
        // A setter that changed nothing would make the undo checks pass trivially.
        ASSERT_NE(before, after);
        const TLVXCmd* top = doc.TopCommand();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->Kind(), c.kind);
        EXPECT_EQ(top->Idx(), c.index);
        // Undo, redo, undo shows that the command can be replayed and then reverted again.
        doc.Undo();
        EXPECT_EQ(c.get(*image), before);
        doc.Redo();
        EXPECT_EQ(c.get(*image), after);
        doc.Undo();
        EXPECT_EQ(c.get(*image), before);
    }
}

TEST(ImageUndo, UndoingANewFileNameGivesBackTheEmbeddedBytes) {
    HostDocument doc;
    auto* image = Box(doc);
    image->LoadStream(kJpegHead);
    image->SetImageSize(64, 32);
    doc.Clear({Types::TKELClear::cleUndoRedo}, false);
    image->SetFileName("plan.png");
    // Setting a name dropped the embedded JPEG; undo must bring back the bytes, the empty name,
    // the format, the pixel size and the no-read state.
    doc.Undo();
    EXPECT_EQ(image->GetBytes(), kJpegHead);
    EXPECT_EQ(image->GetFileName(), "");
    EXPECT_EQ(image->GetImageTypeValue(), TKELImgType::itJpeg);
    EXPECT_EQ(image->GetImgWidth(), 64);
    EXPECT_FALSE(image->NeedsRead());
}

TEST(ImageUndo, UnchangedValuesRecordNothing) {
    HostDocument doc;
    auto* image = Box(doc);
    image->SetFileName("a.png");
    const TLVXCmd* top = doc.TopCommand();
    image->SetFileName("a.png");
    image->SetFilter(TKELImgFilter::ifNone);
    image->SetFrame(TKELFrame::pfNone);
    image->SetImgAlign(TKELImgAlign::iaCenter);
    image->SetAspectRatio(true);
    image->SetEmbeded(true);
    // A negative padding clamps to 0, the default, so it is no change either; the same holds for
    // the empty field with ftNone.
    image->SetPadding(-3);
    image->SetRadio(0);
    image->SetData(TKELFillType::ftNone, "");
    EXPECT_EQ(doc.TopCommand(), top);
}

}  // namespace
