// QR Code and Data Matrix encoding, side by side, from text to module matrix:
// ours against libqrencode (QR, level L) and zxing-cpp's writer (QR at level
// L and Data Matrix). Prints the best per-symbol time of several timed runs
// and our/peer ratios.

#include <qrencode.h>

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "items/barcodes/datamatrix/dm_ecc200.h"
#include "items/barcodes/qrcode/qr_encoder.h"

namespace {

using Clock = std::chrono::steady_clock;

// Best time per call in microseconds over several runs of about 0.2 s each.
double MicrosPerCall(const std::function<void()>& call) {
    // Calibrates the batch size: starting at one call, it doubles until one batch takes over 20
    // ms. With a 3 µs call, 4096 calls take about 12 ms and 8192 about 25 ms, so the loop stops at
    // 8192.
    int batch = 1;
    for (;;) {
        const auto start = Clock::now();
        for (int i = 0; i < batch; ++i) call();
        if (Clock::now() - start > std::chrono::milliseconds(20)) break;
        batch *= 2;
    }
    // Ten times the calibrated batch makes each timed run about 0.2 s; 81920 calls of 3 µs take
    // about 0.25 s.
    batch *= 10;
    // Starts above any real time so the first run replaces it; keeping the minimum of five runs
    // drops runs slowed by other work on the machine.
    double best = 1e30;
    for (int run = 0; run < 5; ++run) {
        const auto start = Clock::now();
        for (int i = 0; i < batch; ++i) call();
        // The double-based microsecond duration keeps fractions, so a per-call time below one
        // microsecond is not rounded to zero.
        const std::chrono::duration<double, std::micro> spent = Clock::now() - start;
        best = std::min(best, spent.count() / batch);
    }
    return best;
}

struct TCase {
    const char* Name;
    std::string Text;
};

// Doubles the text until it reaches size, then cuts it to exactly size bytes; the text must not be
// empty, since an empty string never grows.
std::string Sized(std::string text, std::size_t size) {
    while (text.size() < size) text += text;
    text.resize(size);
    return text;
}

void Fail(const char* what) {
    std::fprintf(stderr, "%s produced no symbol\n", what);
    std::exit(1);
}

}  // namespace

int main() {
    const std::vector<TCase> cases = {
        {"10 digits", "0123456789"},
        {"40 upper-case alphanumerics", "LAVIX LABEL 2026-12-12 LOT A7/B9 QTY:40+"},
        {"100-byte URL", Sized("https://labels.example.com/track/shipment?id=AB12CD34EF56&lot=0042&lang=en&ref=wh-7#d", 100)},
        {"500-byte text", Sized("Lot 4711 packed on 2026-12-12 by line B; keep dry, store below 25 C. "
                                "Contents: 24 units of item #A-0815 (blue), batch 2026/417. ", 500)},
    };

    std::printf("%-30s %10s %12s %10s %12s %11s\n", "QR Code, level L", "ours us", "qrencode us", "zxing us",
                "ours/qrenc", "ours/zxing");
    for (const auto& c : cases) {
        // Declared outside the timed lambda so that after timing it holds the last symbol, whose
        // matrix is checked and whose version is printed.
        Kel::Qrcode::TQRCode code;
        const double ours = MicrosPerCall([&] {
            Kel::Qrcode::TEncoder::Encode(c.Text, Kel::Qrcode::TQRCodeEncoding::Automatic, {}, code);
        });
        if (code.Matrix.IsEmpty()) Fail("our QR encoder");
        const double qrencode = MicrosPerCall([&] {
            // Version 0 lets libqrencode pick the smallest version that fits, QR_MODE_8 is the
            // mode hint and 1 keeps case.
            QRcode* q = QRcode_encodeString(c.Text.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
            if (q == nullptr) Fail("libqrencode");
            QRcode_free(q);
        });
        // The writer is set up once outside the lambda, so only encode is timed.
        ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
        writer.setEccLevel(1);  // zxing's 0..8 scale: 1 is level L
        writer.setMargin(0);
        // Widens each byte to a wide character, which carries the ASCII test texts over unchanged.
        const std::wstring wide(c.Text.begin(), c.Text.end());
        const double zxing = MicrosPerCall([&] {
            if (writer.encode(wide, 0, 0).width() == 0) Fail("zxing-cpp");
        });
        std::printf("%-30s %10.2f %12.2f %10.2f %12.2f %11.2f   (version %d)\n", c.Name, ours, qrencode, zxing,
                    ours / qrencode, ours / zxing, code.Version);
    }

    std::printf("\n%-30s %10s %10s %11s\n", "Data Matrix ECC 200", "ours us", "zxing us", "ours/zxing");
    for (const auto& c : cases) {
        std::vector<std::uint8_t> matrix;
        int rows = 0;
        int cols = 0;
        // A view of the text's bytes, not a copy; c.Text outlives every call made with it.
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(c.Text.data()), c.Text.size());
        const double ours = MicrosPerCall([&] {
            // Autosize with the square shape lets the encoder choose the symbol size; rows and
            // cols keep the last call's dimensions for the printout.
            Kel::Datamatrix::CalcECC200(bytes, Kel::Datamatrix::TECC200Size::ecc200_Autosize,
                                        Kel::Datamatrix::TECC200Shape::ecc200_Square, matrix, rows, cols);
        });
        ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::DataMatrix);
        writer.setMargin(0);
        const std::wstring wide(c.Text.begin(), c.Text.end());
        const double zxing = MicrosPerCall([&] {
            if (writer.encode(wide, 0, 0).width() == 0) Fail("zxing-cpp");
        });
        // A ratio below 1 means ours is faster.
        std::printf("%-30s %10.2f %10.2f %11.2f   (%d x %d)\n", c.Name, ours, zxing, ours / zxing, rows, cols);
    }
    return 0;
}
