#pragma once

// Capabilities that only some item kinds have. The document and layers ask
// for them with dynamic_cast.

#include <cstdint>
#include <string>

#include "core/colors.h"
#include "core/points.h"
#include "core/refs.h"

namespace Kel::Base {

enum class TKELFillType : std::uint8_t;

// Items with a font of their own (texts, paragraphs, captions).
class IKELFont {
public:
    virtual ~IKELFont() = default;
    virtual void SetFontColor(Types::TAlphaColor color) = 0;
    virtual void SetFontName(const std::string& name) = 0;
    virtual void SetFontHeight(float mm) = 0;
    virtual void SetBold(bool value) = 0;
    virtual void SetItalic(bool value) = 0;
    virtual void SetUnderline(bool value) = 0;
};

// Items that links can attach to (flow shapes, images, symbols, points).
class IKELLink {
public:
    virtual ~IKELLink() = default;
    // The base-unit point of a connection position.
    virtual Types::TKELBase LinkPoint(std::int16_t position) const = 0;
    virtual std::int32_t LinkItemID() const = 0;
    // Whether a link end near (x, y) can attach; fills the record when it can.
    virtual bool CheckLink(std::int64_t x, std::int64_t y, Types::TKELink& link) = 0;
};

// The two ends of a link item, by the internal numbers of the items they
// attach to (0 when free).
class IKELLinkEnds {
public:
    virtual ~IKELLinkEnds() = default;
    virtual std::int32_t GetFromID() const = 0;
    virtual std::int32_t GetToID() const = 0;
    // Resolves both ends anew from their numbers and refreshes the bounds
    // (after reading, when every item exists).
    virtual void AssignLinks() = 0;
    // The target is about to be freed: ends attached to it become unresolved.
    virtual void ReleaseLinkTarget(const IKELLink* target) = 0;
};

// Items that place a library symbol, by the GUID of its definition.
class IKELSymbolRef {
public:
    virtual ~IKELSymbolRef() = default;
    virtual const std::string& SymbolGuid() const = 0;
};

// Items that show one line of text the document writes itself (the texts
// of the title block).
class IKELCaption {
public:
    virtual ~IKELCaption() = default;
    // The text, its font and a placement centred both ways on the anchor.
    virtual void SetCaption(const std::string& text, const std::string& fontName, float heightMM, bool bold) = 0;
    virtual void SetCaptionText(const std::string& text) = 0;
};

// Items whose content comes from the document's data: what kind of source
// fills them and the name they take from it (without its mark).
class IKELData {
public:
    virtual ~IKELData() = default;
    virtual TKELFillType FillType() const = 0;
    virtual const std::string& FillName() const = 0;
};

}  // namespace Kel::Base
