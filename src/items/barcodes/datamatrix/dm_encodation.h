#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "items/barcodes/datamatrix/dm_types.h"

// Turning the bytes of a text into ECC 200 data codewords.
namespace Kel::Datamatrix::detail {

inline constexpr std::uint8_t kPadCodeword = 129;
inline constexpr std::uint8_t kLatchC40 = 230;
inline constexpr std::uint8_t kLatchBase256 = 231;
inline constexpr std::uint8_t kUpperShift = 235;
inline constexpr std::uint8_t kLatchX12 = 238;
inline constexpr std::uint8_t kLatchText = 239;
inline constexpr std::uint8_t kLatchEdifact = 240;
inline constexpr std::uint8_t kUnlatch = 254;
inline constexpr int kMaxDataCodewords = 1558;  // the 144 x 144 symbol

// Which answers of the look-ahead test the encoder follows. The symbols are
// made with Base256Only: ASCII hands over to Base 256 and to nothing else.
// AllModes drives the C40, Text, X12 and EDIFACT encoders through the same
// machine, so that they can be checked.
enum class TModeChoice : std::uint8_t { Base256Only, AllModes };

// The data codewords of a text (without padding). Raises "MakeCodeword Error"
// as soon as they exceed the largest symbol.
std::vector<std::uint8_t> MakeCodewords(std::span<const std::uint8_t> data,
                                        TModeChoice choice = TModeChoice::Base256Only);

// The 255-state randomisation of Base 256 codewords and the 253-state one of
// pad codewords; position is the 1-based place of the codeword in the stream.
std::uint8_t Randomize255(int value, int position);
std::uint8_t Randomize253(int value, int position);

// A Base 256 segment after its latch: length field and data, randomised.
// Raises "Base256_Encode Error" for a segment its length field cannot state.
void Base256_Encode(std::span<const std::uint8_t> segment, std::vector<std::uint8_t>& out);

// The C40 and Text encoders: characters become one or two values (a shift
// and a value), three values make two codewords.
class TTripletEncoder {
public:
    TTripletEncoder(TKELEncodeMode mode, std::vector<std::uint8_t>& out);  // emC40 or emText

    TTriByteState State() const { return fState; }
    void Encode(std::uint8_t ch);  // dispatches on the state
    void EncodeFromReady(std::uint8_t ch);
    void EncodeFromByte1(std::uint8_t ch);
    void EncodeFromByte2(std::uint8_t ch);
    // Ends the segment: completes or backs out a partial triple, unlatches
    // and writes what is left in ASCII.
    void Finish();

private:
    std::vector<std::uint8_t> Values(std::uint8_t ch) const;
    void CheckSupported(std::uint8_t ch, const char* step) const;
    void Emit(std::uint8_t a, std::uint8_t b, std::uint8_t c);

    TKELEncodeMode fMode;
    std::vector<std::uint8_t>& fOut;
    TTriByteState fState = TTriByteState::tsReady;
    std::uint8_t fHeld[2] = {0, 0};
    std::uint8_t fHeldChar = 0;     // the character of a single held value
    bool fSplit = false;            // the held value ends a character begun in the last triple
    std::uint8_t fLastTriple[2] = {0, 0};
};

// Values of a character in the C40 and Text sets: one value of the basic set
// or a shift (0, 1, 2) and a value. Characters above 127 raise
// "C40Value Error" / "TextValue Error".
std::vector<std::uint8_t> C40Value(std::uint8_t ch);
std::vector<std::uint8_t> TextValue(std::uint8_t ch);

// Four EDIFACT values (32..94, or 31 to unlatch) packed into three codewords;
// anything else raises "EDIFACT_EncodeFourBytes Error".
void EDIFACT_EncodeFourBytes(const std::uint8_t (&values)[4], std::vector<std::uint8_t>& out);

bool IsX12(std::uint8_t c);
bool IsEdifact(std::uint8_t c);
void ASCII_EncodeChar(std::uint8_t c, std::vector<std::uint8_t>& out);

}  // namespace Kel::Datamatrix::detail
