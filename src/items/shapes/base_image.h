#pragma once

// A raster picture (item kind itImage: JPEG, PNG or GIF) placed in the box
// between its two points. The picture is a file in the document's image
// folder, bytes embedded in the drawing, or the value of a data field when
// the label is filled with data. The engine keeps the bytes, the placement
// options and the bindings; the host decodes the bytes (it writes back the
// pixel size through SetImageSize) and paints.
//
// Ownership as for every item: the document owns it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/enums.h"
#include "core/export.h"
#include "document/base_item.h"
#include "document/interfaces.h"
#include "document/layer.h"
#include "document/print_info.h"
#include "items/shapes/image_types.h"

namespace Kel::F2d {

using Base::TKELFillType;
using Base::TKELImgType;

// Where the picture lands inside the item, in base units (double: the
// placement of a picture that keeps its ratio is rarely whole).
struct TImagePlacement {
    double left = 0, top = 0, width = 0, height = 0;
};

class LAVIX_API TLVXBaseImage : public Base::TLVX2DItem, public Base::IKELLink, public Base::IKELData {
public:
    explicit TLVXBaseImage(Base::TLVXBaseLabel* owner);
    TLVXBaseImage(Base::TLVXBaseLabel* owner, Base::TLVXLayer* layer);

    // ------------------------------------------------------------ picture
    const std::string& GetFileName() const { return fFile; }
    // Takes a picture file into the document's image folder and refers to it
    // by its bare name; the stored bytes are dropped and the host loads them
    // (NeedsRead). The name is read relative to the image folder: an
    // absolute name, a ".." step, control characters, or a name that leads
    // out of the folder through a symbolic link are refused with
    // EKELInvalidOperation. A file in a subfolder is copied up to the folder
    // under its own name, never over an existing file (which is kept).
    virtual void SetFileName(const std::string& name);
    // Replaces the stored bytes with the whole of bytes; a recognised
    // signature (PNG, JPEG, GIF) sets the format.
    void LoadStream(std::span<const std::uint8_t> bytes);
    const std::vector<std::uint8_t>& GetBytes() const { return fArrayB; }
    TKELImgType GetImageTypeValue() const { return fImageType; }
    // "none", "jpeg", "png" or "gif".
    std::string GetImageType() const;
    bool GetEmbeded() const { return fEmbeded; }
    virtual void SetEmbeded(bool value);
    // Where the picture's file lies: the image folder and the bare name.
    // Raises EKELInvalidOperation without a folder or a file name, and for a
    // name (as read from a drawing) that is no bare name or that a symbolic
    // link leads out of the folder: the host reads only inside it.
    std::string PicturePath() const;
    // Whether the host still has to load the bytes from the image folder.
    bool NeedsRead() const { return fNeedRead; }
    // The host's answer after reading the file: the bytes, and the flag cleared.
    void SetReadBytes(std::vector<std::uint8_t> bytes);

    // The pixel size the host measured; the turned size follows the angle.
    std::int32_t GetImgWidth() const { return fImgWidth; }
    std::int32_t GetImgHeight() const { return fImgHeight; }
    std::int32_t GetImgAngWidth() const { return fImgAngWidth; }
    std::int32_t GetImgAngHeight() const { return fImgAngHeight; }
    void SetImageSize(std::int32_t width, std::int32_t height);

    // ---------------------------------------------------------- placement
    TKELImgFilter GetFilter() const { return fFilter; }
    virtual void SetFilter(TKELImgFilter value);
    TKELFrame GetFrame() const { return fFrame; }
    virtual void SetFrame(TKELFrame value);
    bool GetAspectRatio() const { return fAspectRatio; }
    virtual void SetAspectRatio(bool value);
    TKELImgAlign GetImgAlign() const { return fImgAlign; }
    virtual void SetImgAlign(TKELImgAlign value);
    // Frame corner radius and padding in the document's unit; the radius is
    // at most the box height, the padding at most a quarter of it.
    float GetRadio() const;
    virtual void SetRadio(float value);
    float GetPadding() const;
    virtual void SetPadding(float value);
    std::int32_t GetBaseRadio() const { return fRadio; }
    std::int32_t GetBasePadding() const { return fPadding; }
    void SetBaseRadio(std::int32_t value);
    void SetBasePadding(std::int32_t value);
    void SetAngle(Types::TKELAngle angle) override;

    // The box less the padding, and where the picture goes inside it.
    TImagePlacement PictureArea() const;
    TImagePlacement PicturePlacement() const;

    // ------------------------------------------------------- data binding
    const std::string& GetField() const { return fField; }
    TKELFillType GetFillType() const { return fFillType; }
    // A name holding the "Unassign" caption removes the binding; a leading
    // "6" binds a Base64 field (ftImg64), a leading "[" a field of bytes
    // (ftField), the mark dropped; any other name keeps the given type.
    void SetData(TKELFillType fillType, const std::string& name);
    // The effective fill type: the binding while the document links data.
    TKELFillType FillType() const override;
    const std::string& FillName() const override { return fField; }
    // The name with the mark of its kind ("~" field, "?" prompt, ...).
    std::string SymFillName() const;
    bool GetIsData() const override;
    // Prompts and value lists answer with the name of a picture in the
    // image folder; the record sources give the picture itself (Base64 text
    // for ftImg64, its bytes otherwise) through FillFromValue.
    void FillData(bool flag) override;
    // A bound value: Base64 text for ftImg64, the picture's bytes otherwise.
    // Filling is not an edit: nothing is recorded for undo.
    void FillFromValue(std::string_view value);

    // -------------------------------------------------------- link target
    // Nine positions: 0 the centre, then 1..8 clockwise from the top-left
    // corner (top-left, top, top-right, right, bottom-right, bottom,
    // bottom-left, left).
    Types::TKELBase LinkPoint(std::int16_t position) const override;
    std::int32_t LinkItemID() const override { return fInID; }
    bool CheckLink(std::int64_t x, std::int64_t y, Types::TKELink& link) override;

    // ----------------------------------------------------- item contract
    bool Pick(std::int64_t x, std::int64_t y, std::int64_t gap, bool flag) override;
    bool CheckPoint(std::int64_t x, std::int64_t y, std::int64_t gap, Types::TKELSnap snap,
                    Types::TKELRef& ref) const override;
    Types::TKELBase CenterPoint() const override;
    void RotateLeft() override;
    void RotateRight() override;

    Json::TJsonObject WriteJson() const override;
    void ReadJson(std::int32_t version, const Json::TJsonObject& object) override;
    void WriteData(Persistence::TKELWriter& writer) const override;
    void ReadData(std::int32_t version, Persistence::TKELReader& reader, Types::TKELReadType readType) override;
    // The box fill, the picture (clipped to the frame's shape, filtered) and
    // the frame's outline. The picture's reference comes from ImageHref.
    void WriteSVG(std::vector<std::string>& defs, std::vector<std::string>& body, Types::TKELExportSVG unit,
                  double factor, bool withIds) const override;
    // The href of the picture: a data: URI of the bytes. A host may refer
    // to the file instead; empty writes no picture.
    virtual std::string ImageHref() const;

    void RestoreBaseValue(std::uint16_t index, std::int64_t value) override;
    void RestoreBool(std::uint16_t index, bool value) override;
    void RestoreEnum(std::uint16_t index, std::int32_t value) override;
    void RestoreText(std::uint16_t index, const std::string& value) override;

    // The format a file name stands for: ".png" and ".gif" exactly, any
    // other extension JPEG.
    static TKELImgType TypeOfFileName(std::string_view name);
    // The format of a byte signature, when it is one of the three.
    static std::optional<TKELImgType> TypeOfSignature(std::span<const std::uint8_t> bytes);

protected:
    std::string fFile;
    TKELImgFilter fFilter = TKELImgFilter::ifNone;
    bool fAspectRatio = true;
    bool fEmbeded = true;
    TKELImgAlign fImgAlign = TKELImgAlign::iaCenter;
    TKELFrame fFrame = TKELFrame::pfNone;
    std::string fField;
    TKELFillType fFillType = TKELFillType::ftNone;
    std::int32_t fImgWidth = 0;
    std::int32_t fImgHeight = 0;
    std::int32_t fImgAngWidth = 0;
    std::int32_t fImgAngHeight = 0;
    std::int32_t fRadio = 0;
    std::int32_t fPadding = 0;
    TKELImgType fImageType = TKELImgType::itNone;
    std::vector<std::uint8_t> fArrayB;

private:
    // The picture (name, format, bytes, read flag) as one undo value.
    std::string PictureState() const;
    void RestorePicture(const std::string& state);
    // Records the picture for undo, then reports the change.
    void RecordPicture();
    std::int32_t LimitedRadio(double value) const;
    std::int32_t LimitedPadding(double value) const;
    void UpdateTurnedSize();
    // Checks and copies the named file into the image folder; returns the
    // bare name.
    std::string TakeIntoFolder(const std::string& name) const;
    // Raises unless the name is one a picture of the folder may have; gives
    // the bare name.
    static std::string CheckedName(const std::string& name);
};

}  // namespace Kel::F2d
