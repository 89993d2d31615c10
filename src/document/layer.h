#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/colors.h"
#include "core/enums.h"
#include "core/export.h"
#include "persistence/font_record.h"

namespace Kel::Json {
class TJsonObject;
}

namespace Kel::Base {

class TLVXBaseLabel;

// Picture kinds of a background image. Stored in files: append only.
enum class TKELImgType : std::uint8_t { itNone, itJpeg, itPng, itGif };

// Sources of background maps. Stored in files: append only.
enum class TKELMapProvider : std::uint8_t {
    mpOpenStreetMap, mpCartoDB, mpESRI, mpOpenTopo, mpSIGPAC, mpIGNBase, mpIGNPNOA, mpGoogleRoad,
    mpGoogleSatellite, mpGoogleTerrain, mpGoogleHybrid, mpHereMapsSatellite, mpCartoDark,
    mpCartoVoyager
};

// A named group of items with a default style and options deciding whether
// its items are visible, printed, selectable and exported. A layer may carry
// a background image or map instead. Owned by its document.
class LAVIX_API TLVXLayer {
public:
    // Appends the layer to the owner's list, named with the "Default" text.
    explicit TLVXLayer(TLVXBaseLabel* owner);
    TLVXLayer(TLVXBaseLabel* owner, const std::string& name, Types::TAlphaColor color,
              Types::TAlphaColor backColor);
    // Copies everything but the strikeout flag, the image type and the image bytes.
    void Assign(const TLVXLayer& other);

    TLVXBaseLabel* Owner() const { return fOwner; }
    const std::string& GetName() const { return fName; }
    void SetName(const std::string& name);
    Types::TAlphaColor GetColor() const { return fColor; }
    void SetColor(Types::TAlphaColor c);
    void SetColor(Types::TAlphaColor c, bool updateItems);
    Types::TAlphaColor GetBackColor() const { return fBackColor; }
    void SetBackColor(Types::TAlphaColor c);
    void SetBackColor(Types::TAlphaColor c, bool updateItems);
    Types::TAlphaColor GetFontColor() const { return fFontColor; }
    void SetFontColor(Types::TAlphaColor c);
    void SetFontColor(Types::TAlphaColor c, bool updateItems);
    // Pushes the whole style to the layer's items in one bracket.
    void SetValues();
    Types::TKELineType GetLineType() const { return fLineType; }
    void SetLineType(Types::TKELineType t);
    Types::TKELayerOps GetOptions() const { return fOptions; }
    void SetOptions(Types::TKELayerOps options);
    bool HasOption(Types::TKELayerOp op) const { return fOptions.Contains(op); }
    std::uint16_t GetZPos() const { return fZPos; }
    void SetZPos(std::uint16_t z);
    float GetPenWidth() const;  // millimetres
    void SetPenWidth(float mm);
    bool GetBold() const { return fBold; }
    void SetBold(bool v);
    bool GetItalic() const { return fItalic; }
    void SetItalic(bool v);
    bool GetUnderline() const { return fUnderline; }
    void SetUnderline(bool v);
    bool GetStrikeout() const { return fStrikeout; }
    void SetStrikeout(bool v);
    const std::string& GetFontName() const { return fFontName; }
    void SetFontName(const std::string& name);
    float GetFontHeight() const;  // millimetres
    void SetFontHeight(float mm);
    // The font fields as one value, as the file records read and write them.
    Types::TKELFont GetFont() const;
    void SetFont(const Types::TKELFont& font);
    bool GetFill() const { return fFill; }
    void SetFill(bool v);

    // Background image margins, in the document's unit (restricted).
    float GetImgMarLeft() const;
    float GetImgMarTop() const;
    float GetImgMarRight() const;
    float GetImgMarBottom() const;
    void SetImgMarLeft(float v);
    void SetImgMarTop(float v);
    void SetImgMarRight(float v);
    void SetImgMarBottom(float v);
    bool HasMargins() const;

    // Takes a picture file for the background. Only the bare file name is
    // kept; a file from elsewhere is copied into the image folder.
    void SetFileImg(const std::string& path);
    const std::string& GetFileImg() const { return fFileImg; }
    void SetFileImgSize(std::size_t n) { fArrayB.resize(n); }
    TKELImgType GetImageType() const { return fImageType; }

    Json::TJsonObject WriteJson() const;
    void ReadJson(std::int32_t version, const Json::TJsonObject& object);

    // Fields as the file formats and the host read them.
    std::int32_t fPenWidth = 100;
    std::int32_t fFontHeight = 10000;
    std::int32_t fImgMarLeft = 0;
    std::int32_t fImgMarTop = 0;
    std::int32_t fImgMarBottom = 0;
    std::int32_t fImgMarRight = 0;
    TKELImgType fImageType = TKELImgType::itNone;
    bool fEmbeded = true;
    bool fPrintImg = false;
    std::int16_t fZoom = 0;
    TKELMapProvider fMapProvider = TKELMapProvider::mpOpenStreetMap;
    double fLatitude = 0;
    double fLongitude = 0;
    bool fShowMapCenter = false;
    std::vector<std::uint8_t> fArrayB;
    std::string fFileImg;

private:
    void Init();
    void SetMargin(std::int32_t& field, float value, bool horizontal);
    void Modified();

    TLVXBaseLabel* fOwner;
    std::string fName;
    Types::TAlphaColor fColor = Types::kOpaqueBlack;
    Types::TAlphaColor fBackColor = Types::kOpaqueWhite;
    Types::TKELineType fLineType = Types::TKELineType::iiSolid;
    Types::TKELayerOps fOptions{Types::TKELayerOp::lopVisible, Types::TKELayerOp::lopPrint,
                                Types::TKELayerOp::lopSelectable, Types::TKELayerOp::lopExport};
    std::uint16_t fZPos = 0;
    bool fBold = false;
    bool fItalic = false;
    bool fUnderline = false;
    bool fStrikeout = false;
    std::string fFontName = "Arial";
    Types::TAlphaColor fFontColor = Types::kOpaqueBlack;
    bool fFill = true;
};

}  // namespace Kel::Base
