/*
 * Turns a byte string into the data codewords of a Data Matrix ECC 200 symbol. MakeCodewords hands
 * the data to a private state machine that starts in ASCII. Each ASCII step packs a digit pair,
 * latches to the mode the look-ahead test picks, or writes one character. Each non-ASCII segment
 * method takes bytes, writes its codewords plus an unlatch or length field, and sets the mode back
 * to ASCII. The output vector is shared by all steps and checked against the largest symbol's
 * capacity after every step.
 */
#include "items/barcodes/datamatrix/dm_encodation.h"

#include <string>

#include "core/errors.h"
#include "items/barcodes/datamatrix/dm_lookahead.h"

namespace Kel::Datamatrix::detail {
namespace {

// Raised whenever the codewords outgrow kMaxDataCodewords, both from the machine and from
// MakeCodewords.
[[noreturn]] void TooLong() { throw EKELError("MakeCodeword Error"); }

// Gives the X12 value of a character the caller has already checked with IsX12: the three
// terminators and space take 0 to 3, digits 4 to 13 ('5' gives 9) and capitals 14 to 39 ('A' gives
// 14).
std::uint8_t X12Value(std::uint8_t c) {
    switch (c) {
        case '\r': return 0;
        case '*': return 1;
        case '>': return 2;
        case ' ': return 3;
        default: return static_cast<std::uint8_t>(IsDigit(c) ? c - '0' + 4 : c - 'A' + 14);
    }
}

// The encodation state machine: one mode at a time, ASCII at the start and
// after every other segment.
class TCodewordMachine {
public:
    // Reserves about one codeword per byte plus a few latches; the span only views the data, so
    // the data must outlive the machine.
    TCodewordMachine(std::span<const std::uint8_t> data, TModeChoice choice) : fData(data), fChoice(choice) {
        fOut.reserve(data.size() + 8);
    }

    // Each pass runs one ASCII step or one whole segment; every segment method returns in ASCII
    // mode. The result is moved out, so Run is meant to be called once.
    std::vector<std::uint8_t> Run() {
        while (fPos < fData.size()) {
            switch (fMode) {
                case TKELEncodeMode::emASCII: StepAscii(); break;
                case TKELEncodeMode::emBase256: SegmentBase256(); break;
                case TKELEncodeMode::emC40:
                case TKELEncodeMode::emText: SegmentTriplets(); break;
                case TKELEncodeMode::emX12: SegmentX12(); break;
                case TKELEncodeMode::emEDIFACT: SegmentEdifact(); break;
            }
            if (fOut.size() > static_cast<std::size_t>(kMaxDataCodewords)) TooLong();
        }
        return std::move(fOut);
    }

private:
    // Base 256 answers are always followed; C40, Text, X12 and EDIFACT are followed only under
    // AllModes, otherwise the character stays in ASCII.
    bool Follows(TKELEncodeMode mode) const {
        return mode == TKELEncodeMode::emBase256 || fChoice == TModeChoice::AllModes;
    }

    // A segment must take at least its first character, or the machine would
    // latch and unlatch forever.
    static bool CanStart(TKELEncodeMode mode, std::uint8_t c) {
        switch (mode) {
            case TKELEncodeMode::emC40:
            case TKELEncodeMode::emText: return c <= 127;
            case TKELEncodeMode::emX12: return IsX12(c);
            case TKELEncodeMode::emEDIFACT: return IsEdifact(c);
            default: return true;
        }
    }

    void StepAscii() {
        // Two digits become one codeword, 130 plus their value: "42" gives 172. A lone digit falls
        // through to the look-ahead.
        if (fPos + 1 < fData.size() && IsDigit(fData[fPos]) && IsDigit(fData[fPos + 1])) {
            fOut.push_back(static_cast<std::uint8_t>(130 + (fData[fPos] - '0') * 10 + (fData[fPos + 1] - '0')));
            fPos += 2;
            return;
        }
        const TKELEncodeMode next = LookAheadTest(fData, fPos, TKELEncodeMode::emASCII);
        if (next != TKELEncodeMode::emASCII && Follows(next) && CanStart(next, fData[fPos])) {
            // Indexed by the numeric value of next; entry 0 is never written because ASCII never
            // latches to itself.
            static constexpr std::uint8_t kLatch[] = {0, kLatchC40, kLatchText, kLatchX12, kLatchEdifact, kLatchBase256};
            fOut.push_back(kLatch[static_cast<std::size_t>(next)]);
            fMode = next;
            return;
        }
        // The position advances only here; a latch leaves fPos in place, so the new segment takes
        // the same character.
        ASCII_EncodeChar(fData[fPos++], fOut);
    }

    // Takes bytes while the look-ahead keeps answering Base 256; any other
    // answer ends the segment (its length field says where).
    void SegmentBase256() {
        // At least one byte is always taken, even if the look-ahead would end at once, so the
        // segment length is never zero.
        const std::size_t start = fPos;
        do {
            ++fPos;
        } while (fPos < fData.size() && LookAheadTest(fData, fPos, TKELEncodeMode::emBase256) == TKELEncodeMode::emBase256);
        const std::size_t length = fPos - start;
        // The length field is one codeword up to 249 bytes and two beyond, so the whole segment is
        // checked before anything is written.
        if (fOut.size() + length + (length > 249 ? 2 : 1) > static_cast<std::size_t>(kMaxDataCodewords)) TooLong();
        Base256_Encode(fData.subspan(start, length), fOut);
        fMode = TKELEncodeMode::emASCII;
    }

    bool StaysIn(TKELEncodeMode mode) const {
        return fPos < fData.size() && LookAheadTest(fData, fPos, mode) == mode;
    }

    // Continues while a triple is open or while the look-ahead keeps answering the current mode,
    // and Finish closes any partial triple. A character above 127 ends the segment early and is
    // left to the next ASCII step.
    void SegmentTriplets() {
        TTripletEncoder encoder(fMode, fOut);
        do {
            const std::uint8_t c = fData[fPos];
            if (c > 127) break;  // upper shift is left to ASCII
            encoder.Encode(c);
            ++fPos;
            if (fOut.size() > static_cast<std::size_t>(kMaxDataCodewords)) TooLong();
        } while (fPos < fData.size() && (encoder.State() != TTriByteState::tsReady || StaysIn(fMode)));
        encoder.Finish();
        fMode = TKELEncodeMode::emASCII;
    }

    void SegmentX12() {
        std::uint8_t held[3];
        std::size_t count = 0;
        // Collects three X12 characters per codeword pair: "ABC" gives 14, 15, 16, so 1600*14 +
        // 40*15 + 16 + 1 = 23017, written as 89 and 233.
        while (fPos < fData.size() && IsX12(fData[fPos])) {
            held[count++] = fData[fPos++];
            if (count == 3) {
                const int value = 1600 * X12Value(held[0]) + 40 * X12Value(held[1]) + X12Value(held[2]) + 1;
                fOut.push_back(static_cast<std::uint8_t>(value / 256));
                fOut.push_back(static_cast<std::uint8_t>(value % 256));
                count = 0;
                if (fOut.size() > static_cast<std::size_t>(kMaxDataCodewords)) TooLong();
                // The look-ahead is asked only at triple boundaries. A segment stops mid-triple
                // only at a non-X12 character or the end of the data.
                if (!StaysIn(TKELEncodeMode::emX12)) break;
            }
        }
        // Up to two leftover characters follow the unlatch in ASCII.
        fOut.push_back(kUnlatch);
        for (std::size_t i = 0; i < count; ++i) ASCII_EncodeChar(held[i], fOut);
        fMode = TKELEncodeMode::emASCII;
    }

    void SegmentEdifact() {
        std::uint8_t quad[4];
        std::size_t count = 0;
        while (fPos < fData.size() && IsEdifact(fData[fPos])) {
            quad[count++] = fData[fPos++];
            if (count == 4) {
                EDIFACT_EncodeFourBytes(quad, fOut);
                count = 0;
                if (fOut.size() > static_cast<std::size_t>(kMaxDataCodewords)) TooLong();
                if (!StaysIn(TKELEncodeMode::emEDIFACT)) break;
            }
        }
        // The unlatch value, then the rest of the last codeword is zero bits.
        quad[count++] = 31;
        // count is at most 4 here, since it was reset at 4 before the unlatch was added. Only the
        // bytes the values need are written: a lone unlatch gives one byte, 31 shifted left by
        // two, 124.
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < 4; ++i) bits = (bits << 6) | (i < count ? (quad[i] & 0x3Fu) : 0u);
        const std::size_t bytes = (count * 6 + 7) / 8;
        for (std::size_t i = 0; i < bytes; ++i) fOut.push_back(static_cast<std::uint8_t>(bits >> (16 - 8 * i)));
        fMode = TKELEncodeMode::emASCII;
    }

    std::span<const std::uint8_t> fData;
    TModeChoice fChoice;
    // Index of the next unread byte; every step and segment moves it forward.
    std::size_t fPos = 0;
    TKELEncodeMode fMode = TKELEncodeMode::emASCII;
    std::vector<std::uint8_t> fOut;
};

}  // namespace

// Characters 0..127 become value + 1 ('A' gives 66); 128..255 need the upper shift and then value
// - 127, so 200 gives 235, 73.
void ASCII_EncodeChar(std::uint8_t c, std::vector<std::uint8_t>& out) {
    if (c > 127) {
        out.push_back(kUpperShift);
        out.push_back(static_cast<std::uint8_t>(c - 128 + 1));
    } else {
        out.push_back(static_cast<std::uint8_t>(c + 1));
    }
}

// Adds an offset derived from the 1-based position and wraps into 0..255: value 5 at position 1
// gives 5 + 149 + 1 = 155.
std::uint8_t Randomize255(int value, int position) {
    const int r = value + (149 * position) % 255 + 1;
    return static_cast<std::uint8_t>(r <= 255 ? r : r - 256);
}

// Same scheme for pad codewords, but wrapping by 254 instead of 256.
std::uint8_t Randomize253(int value, int position) {
    const int r = value + (149 * position) % 253 + 1;
    return static_cast<std::uint8_t>(r <= 254 ? r : r - 254);
}

void Base256_Encode(std::span<const std::uint8_t> segment, std::vector<std::uint8_t>& out) {
    const std::size_t n = segment.size();
    // The two-codeword length field n/250 + 249 fits in a byte only up to n = 1749 (1749/250 + 249
    // = 255); an empty segment has no length to state.
    if (n == 0 || n > 1749) throw EKELError("Base256_Encode Error");
    const auto put = [&](int value) {
        // The position counts the latch and everything before it in the stream, so the randomising
        // depends on where the segment starts.
        out.push_back(Randomize255(value, static_cast<int>(out.size()) + 1));
    };
    if (n <= 249) {
        put(static_cast<int>(n));
    } else {
        // A 300-byte segment gets length values 250 and 50 before randomising.
        put(static_cast<int>(n / 250 + 249));
        put(static_cast<int>(n % 250));
    }
    for (std::uint8_t b : segment) put(b);
}

std::vector<std::uint8_t> MakeCodewords(std::span<const std::uint8_t> data, TModeChoice choice) {
    // No symbol holds more than two digits per codeword: longer data cannot fit.
    if (data.size() > 2 * static_cast<std::size_t>(kMaxDataCodewords)) TooLong();
    return TCodewordMachine(data, choice).Run();
}

}  // namespace Kel::Datamatrix::detail
