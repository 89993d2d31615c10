#pragma once

// Undo and redo commands. A setter records the value it is about to
// overwrite; undoing a command passes that value back through the same
// setter, which records the inverse on the other stack.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/colors.h"
#include "core/export.h"
#include "core/points.h"

namespace Kel::Base {

class TLVXBaseItem;
class TLVXBaseLabel;

// Which coordinate a position command holds. Stored: append only.
enum class TKELPosType : std::uint8_t { ptX, ptY, ptXY, ptRadio, ptWidth, ptHeight };

class LAVIX_API TLVXCmd {
public:
    virtual ~TLVXCmd();

    void Undo();
    void Redo();

    TLVXBaseItem* Receiver() const { return fReceiver; }
    // Points the command at another item object (one rebuilt after a delete).
    void SetReceiver(TLVXBaseItem* item);
    std::uint16_t Idx() const { return fIndex; }
    std::int32_t UndRedID() const { return fUndRedID; }
    std::int32_t Kind() const { return fKind; }
    std::int32_t ItemID() const { return fID; }
    // Same item, kind and index as the command on top of the receiving stack.
    static bool CheckLastProp(std::int32_t kind, const TLVXBaseItem* item, std::uint16_t index);

protected:
    TLVXCmd(std::int32_t kind, TLVXBaseItem* receiver, std::uint16_t index);
    virtual void RestoreState() = 0;
    // Whether recording is on for the receiver's document.
    static bool Recording(const TLVXBaseItem* item);
    // Pushes on the stack that receives commands now.
    static void Push(std::unique_ptr<TLVXCmd> command);

    TLVXBaseLabel* fDocument;  // outlives the receiver, which a delete command frees
    std::int32_t fKind;
    std::uint16_t fIndex;
    std::int32_t fUndRedID = 0;
    std::int32_t fID = 0;
    TLVXBaseItem* fReceiver;

private:
    class TReplay;
};

class LAVIX_API TLVXColorCmd final : public TLVXCmd {
public:
    static constexpr std::int32_t kKind = 1;
    static void AddCommand(TLVXBaseItem* receiver, std::uint16_t index, Types::TAlphaColor current);
    Types::TAlphaColor fColor;

private:
    TLVXColorCmd(TLVXBaseItem* r, std::uint16_t i, Types::TAlphaColor c) : TLVXCmd(kKind, r, i), fColor(c) {}
    void RestoreState() override;
};

class LAVIX_API TLVXCreateCmd final : public TLVXCmd {
public:
    static constexpr std::int32_t kKind = 2;
    static void AddCommand(TLVXBaseItem* receiver);

private:
    explicit TLVXCreateCmd(TLVXBaseItem* r) : TLVXCmd(kKind, r, 0) {}
    void RestoreState() override;
};

// Keeps a deleted item as its binary record (version and item record). An
// item of a kind this build only keeps may hold its own values as JSON keys,
// which have no binary form: they are kept beside the record.
class LAVIX_API TLVXDeleteCmd final : public TLVXCmd {
public:
    static constexpr std::int32_t kKind = 3;
    static void AddCommand(TLVXBaseItem* receiver);
    const std::vector<std::uint8_t>& Stream() const { return fStream; }

private:
    explicit TLVXDeleteCmd(TLVXBaseItem* r) : TLVXCmd(kKind, r, 0) {}
    void RestoreState() override;
    std::vector<std::uint8_t> fStream;
    std::string fKeptKeys;
};

class LAVIX_API TLVXBaseValueCmd final : public TLVXCmd {
public:
    static constexpr std::int32_t kKind = 4;
    static void AddCommand(TLVXBaseItem* receiver, std::uint16_t index, std::int64_t current);
    std::int64_t fBaseValue;

private:
    TLVXBaseValueCmd(TLVXBaseItem* r, std::uint16_t i, std::int64_t v) : TLVXCmd(kKind, r, i), fBaseValue(v) {}
    void RestoreState() override;
};

class LAVIX_API TLVXBoolCmd final : public TLVXCmd {
public:
    static constexpr std::int32_t kKind = 5;
    static void AddCommand(TLVXBaseItem* receiver, std::uint16_t index, bool current);
    bool fValue;

private:
    TLVXBoolCmd(TLVXBaseItem* r, std::uint16_t i, bool v) : TLVXCmd(kKind, r, i), fValue(v) {}
    void RestoreState() override;
};

class LAVIX_API TLVXEnumValueCmd final : public TLVXCmd {
public:
    static constexpr std::int32_t kKind = 6;
    static void AddCommand(TLVXBaseItem* receiver, std::uint16_t index, std::int32_t current);
    std::int32_t fEnumValue;

private:
    TLVXEnumValueCmd(TLVXBaseItem* r, std::uint16_t i, std::int32_t v) : TLVXCmd(kKind, r, i), fEnumValue(v) {}
    void RestoreState() override;
};

class LAVIX_API TLVXPosCmd final : public TLVXCmd {
public:
    static constexpr std::int32_t kKind = 7;
    static void AddCommand(TLVXBaseItem* receiver, std::uint16_t index, TKELPosType type,
                           double value1, double value2 = 0);
    double fValue1;
    double fValue2;
    TKELPosType fPosType;

private:
    TLVXPosCmd(TLVXBaseItem* r, std::uint16_t i, TKELPosType t, double v1, double v2)
        : TLVXCmd(kKind, r, i), fValue1(v1), fValue2(v2), fPosType(t) {}
    void RestoreState() override;
};

class LAVIX_API TLVXBasePosCmd final : public TLVXCmd {
public:
    static void AddCommand(TLVXBaseItem* receiver, std::int32_t kind, std::uint16_t index,
                           const Types::TKELPto& current);
    std::int64_t fBX;
    std::int64_t fBY;

private:
    TLVXBasePosCmd(TLVXBaseItem* r, std::int32_t k, std::uint16_t i, const Types::TKELPto& p)
        : TLVXCmd(k, r, i), fBX(p.bX), fBY(p.bY) {}
    void RestoreState() override;
};

class LAVIX_API TLVXElePosCmd final : public TLVXCmd {
public:
    static constexpr std::int32_t kKind = 9;
    static void AddCommand(TLVXBaseItem* receiver, std::uint16_t index = 0);
    std::vector<Types::TKELPto> fPoints;

private:
    TLVXElePosCmd(TLVXBaseItem* r, std::uint16_t i);
    void RestoreState() override;
};

class LAVIX_API TLVXTxtCmd final : public TLVXCmd {
public:
    static constexpr std::int32_t kKind = 10;
    static void AddCommand(TLVXBaseItem* receiver, std::uint16_t index, const std::string& current);
    std::string fValue;

private:
    TLVXTxtCmd(TLVXBaseItem* r, std::uint16_t i, std::string v) : TLVXCmd(kKind, r, i), fValue(std::move(v)) {}
    void RestoreState() override;
};

class LAVIX_API TLVXFloatCmd final : public TLVXCmd {
public:
    static constexpr std::int32_t kKind = 12;
    static void AddCommand(TLVXBaseItem* receiver, std::uint16_t index, double current);
    double fValue;

private:
    TLVXFloatCmd(TLVXBaseItem* r, std::uint16_t i, double v) : TLVXCmd(kKind, r, i), fValue(v) {}
    void RestoreState() override;
};

}  // namespace Kel::Base
