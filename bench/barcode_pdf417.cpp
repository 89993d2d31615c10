// PDF417 encoding, side by side: ours against zint's library and zxing-cpp's
// writer, at error-correction level 2, from text to module matrix. Prints the
// best per-symbol time of several timed runs and our/peer ratios.

#include <zint.h>

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "items/barcodes/pdf417/pdf417_encoder.h"

namespace {

using Clock = std::chrono::steady_clock;

// Best time per call in microseconds over several runs of about 0.2 s each.
double MicrosPerCall(const std::function<void()>& call) {
    // Same calibration as in the other timing loop: doubling until one batch exceeds 20 ms, then
    // ten times that batch per run, best of five runs.
    int batch = 1;
    for (;;) {
        const auto start = Clock::now();
        for (int i = 0; i < batch; ++i) call();
        if (Clock::now() - start > std::chrono::milliseconds(20)) break;
        batch *= 2;
    }
    batch *= 10;
    double best = 1e30;
    for (int run = 0; run < 5; ++run) {
        const auto start = Clock::now();
        for (int i = 0; i < batch; ++i) call();
        const std::chrono::duration<double, std::micro> spent = Clock::now() - start;
        best = std::min(best, spent.count() / batch);
    }
    return best;
}

struct TCase {
    const char* name;
    std::string text;
};

// resize pads the URL with 'x' up to 100 bytes, or cuts it if it is longer.
std::string UrlText() {
    std::string url = "https://labels.example.com/track/shipment?id=AB12CD34EF56&lot=0042&lang=en";
    url += "&ref=warehouse-7#details";
    url.resize(100, 'x');
    return url;
}

// Repeats the words until the text reaches 500 bytes, then cuts it to exactly 500, which may end
// mid-word.
std::string LongText() {
    const std::string words =
        "Lot 4711 packed on 2026-12-12 by line B; keep dry, store below 25 C. "
        "Contents: 24 units of item #A-0815 (blue), batch 2026/417. ";
    std::string text;
    while (text.size() < 500) text += words;
    text.resize(500);
    return text;
}

}  // namespace

int main() {
    const std::vector<TCase> cases = {
        {"10 digits", "0123456789"},
        {"40 upper-case alphanumerics", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD"},
        {"100-byte URL", UrlText()},
        {"500-byte text", LongText()},
    };

    std::printf("%-30s %10s %10s %10s %10s %10s\n", "PDF417, level 2", "ours us", "zint us",
                "zxing us", "ours/zint", "ours/zxing");
    for (const auto& c : cases) {
        // The encoder and buffers are reused across calls; Modules runs only when Build succeeds,
        // so a failed Build times only the Build.
        Kel::Pdf417::TPDF417 encoder;
        Kel::Pdf417::TCodeWords words{};
        Kel::Pdf417::TPdf417Matrix matrix;
        const double ours = MicrosPerCall([&] {
            if (encoder.Build(words, c.text, Kel::Pdf417::TKELPdf417CorrectionLevel::Level2))
                encoder.Modules(words, false, matrix);
        });

        // One zint symbol serves all calls; ZBarcode_Clear resets its previous output each time,
        // and option_1 = 2 asks for PDF417 error-correction level 2.
        zint_symbol* symbol = ZBarcode_Create();
        const double zint = MicrosPerCall([&] {
            ZBarcode_Clear(symbol);
            symbol->symbology = BARCODE_PDF417;
            symbol->option_1 = 2;
            ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(c.text.data()),
                            static_cast<int>(c.text.size()));
        });
        // Freed only after timing, since every call of the lambda reused it.
        ZBarcode_Delete(symbol);

        // Built once outside the lambda with level 2 set, so only encode is timed.
        ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::PDF417);
        writer.setEccLevel(2);
        const std::wstring wide(c.text.begin(), c.text.end());
        const double zxing = MicrosPerCall([&] {
            // A zero-width matrix is reported, but that call still counts in the timing.
            const ZXing::BitMatrix bits = writer.encode(wide, 0, 0);
            if (bits.width() == 0) std::puts("zxing produced nothing");
        });

        // Ratios below 1 mean ours is faster.
        std::printf("%-30s %10.2f %10.2f %10.2f %10.2f %10.2f\n", c.name, ours, zint, zxing,
                    ours / zint, ours / zxing);
    }
    return 0;
}
