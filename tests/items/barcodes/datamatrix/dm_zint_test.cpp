#include <gtest/gtest.h>

#include "items/barcodes/datamatrix/dm_test_support.h"
#include "items/barcodes/qrcode/zint_oracle.h"

namespace Kel::Testing::DataMatrixSymbols {
using namespace Kel::Datamatrix;
namespace {

// Digits are written as digit pairs by any ECC 200 encoder, so zint must draw
// the same symbol: this checks padding, block interleaving (including the
// 144 x 144 one) and placement of every size against independent code.
TEST(DmZint, EverySizeMatchesAnIndependentEncoder) {
    const auto params = ECC200SymbolParams();
    for (std::size_t i = 1; i < params.size(); ++i) {
        const auto& p = params[i];
        for (int fill : {2 * p.DataLength, p.DataLength + 1}) {
            SCOPED_TRACE(std::to_string(p.Rows) + "x" + std::to_string(p.Cols) + ", " + std::to_string(fill) + " digits");
            std::string digits;
            for (int k = 0; k < fill; ++k) digits += static_cast<char>('0' + (k * 3 + static_cast<int>(i)) % 10);
            const TSymbol s = Encode(digits, p.Size);
            const auto reference = Kel::Testing::Barcodes::ZintDumpRows(
                "-b DATAMATRIX --vers=" + std::to_string(i) + " -d '" + digits + "'", s.Cols);
            if (!reference) GTEST_FAIL() << "zint is not installed";
            EXPECT_EQ(ToRows(s), *reference);
        }
    }
}

}  // namespace
}  // namespace Kel::Testing::DataMatrixSymbols
