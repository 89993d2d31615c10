/*
 * Turns text bytes into a Data Matrix ECC 200 module matrix. CalcECC200 makes the codewords, picks
 * the symbol size, pads, adds interleaved Reed–Solomon check codewords and places the modules, in
 * that order. Its outputs are written only after every step succeeds. All blocks share one encoder
 * over field 0x12D with generator base 1.
 */
#include "items/barcodes/datamatrix/dm_ecc200.h"

#include "core/errors.h"
#include "items/barcodes/common/reed_solomon.h"
#include "items/barcodes/datamatrix/dm_encodation.h"

namespace Kel::Datamatrix {
namespace detail {
namespace {

const Kel::Barcode::TReedSolomonEncoder& DataMatrixReedSolomon() {
    // Function-local statics are built once, thread-safely, on the first call. The encoder points
    // at the field, which lives just as long.
    static const Kel::Barcode::TGenericGF field(0x12D, 1);
    static const Kel::Barcode::TReedSolomonEncoder encoder(field);
    return encoder;
}

constexpr std::size_t kFirstSquare = static_cast<std::size_t>(TECC200Size::ecc200_10x10);
constexpr std::size_t kFirstRectangle = static_cast<std::size_t>(TECC200Size::ecc200_8x18);

}  // namespace

const TECC200SymbolParam& NearestSize(std::size_t n, TECC200Size size, TECC200Shape shape) {
    const auto params = ECC200SymbolParams();
    const auto index = static_cast<std::size_t>(size);
    if (index >= params.size() ||
        (shape != TECC200Shape::ecc200_Square && shape != TECC200Shape::ecc200_Rectangle))
        throw EKELError("NearestSize Error");
    if (size != TECC200Size::ecc200_Autosize) {
        // An explicit size is used whatever the shape, but it fails when its capacity is below n.
        if (static_cast<std::size_t>(params[index].DataLength) < n) throw EKELError("MakeCodeword Error");
        return params[index];
    }
    const bool square = shape == TECC200Shape::ecc200_Square;
    // Squares run from ecc200_10x10 up to the first rectangle, and rectangles run to the end of
    // the table. The first entry in that range with enough data capacity is taken.
    const std::size_t first = square ? kFirstSquare : kFirstRectangle;
    const std::size_t last = square ? kFirstRectangle : params.size();
    for (std::size_t i = first; i < last; ++i)
        if (static_cast<std::size_t>(params[i].DataLength) >= n) return params[i];
    throw EKELError("MakeCodeword Error");
}

void AddPadding(std::vector<std::uint8_t>& codewords, int dataLength) {
    const auto length = static_cast<std::size_t>(dataLength);
    // The first pad is the plain pad codeword; later pads are randomised by their 1-based
    // position. Going from 3 codewords to 5, the plain pad goes at position 4, then
    // Randomize253(pad, 5) at position 5.
    if (codewords.size() < length) codewords.push_back(kPadCodeword);
    while (codewords.size() < length)
        codewords.push_back(Randomize253(kPadCodeword, static_cast<int>(codewords.size()) + 1));
}

void ReedSolomonBlock(std::span<const std::uint8_t> data, std::span<std::uint8_t> ec) {
    // Checked here so that the failure carries this module's message before the shared encoder's
    // own check.
    if (ec.empty() || data.size() + ec.size() > 255) throw EKELError("PloyMod Error");
    DataMatrixReedSolomon().Encode(data, ec);
}

std::vector<std::uint8_t> AddErrorCorrection(std::span<const std::uint8_t> data, const TECC200SymbolParam& param) {
    const auto dataLength = static_cast<std::size_t>(param.DataLength);
    const auto blocks = static_cast<std::size_t>(param.BlockCount);
    const auto blockEc = static_cast<std::size_t>(param.BlockErrorLength);
    if (data.size() != dataLength || blocks == 0) throw EKELError("PloyMod Error");
    std::vector<std::uint8_t> all(data.begin(), data.end());
    all.resize(dataLength + blocks * blockEc);
    // Whole blocks (data, then check codewords) are interleaved: the k-th
    // codeword of block b goes to k * blocks + b. In the 144 x 144 symbol the
    // last two blocks have 155 data codewords instead of 156, so their check
    // codewords come first in the check part, ahead of those of blocks 1 to 8.
    std::uint8_t blockData[256];
    std::uint8_t ec[256];
    for (std::size_t b = 0; b < blocks; ++b) {
        std::size_t n = 0;
        // Data codewords are dealt out in turn: block b takes data[b], data[b + blocks], and so
        // on. With 2 blocks, 10 data codewords and 7 check codewords per block, block 1's first
        // check codeword lands at (5 + 0) · 2 + 1 = 11 of 24.
        for (std::size_t i = b; i < dataLength; i += blocks) blockData[n++] = data[i];
        ReedSolomonBlock({blockData, n}, {ec, blockEc});
        for (std::size_t j = 0; j < blockEc; ++j) all[(n + j) * blocks + b] = ec[j];
    }
    return all;
}

}  // namespace detail

void CalcECC200(std::span<const std::uint8_t> data, TECC200Size size, TECC200Shape shape,
                std::vector<std::uint8_t>& matrix, int& rows, int& cols) {
    std::vector<std::uint8_t> codewords = detail::MakeCodewords(data);
    const TECC200SymbolParam& param = detail::NearestSize(codewords.size(), size, shape);
    detail::AddPadding(codewords, param.DataLength);
    const std::vector<std::uint8_t> all = detail::AddErrorCorrection(codewords, param);
    matrix = detail::PlaceModules(all, param);
    rows = param.Rows;
    cols = param.Cols;
}

}  // namespace Kel::Datamatrix
