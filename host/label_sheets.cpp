/*
 * Prints a label design as one SVG document per page. PlanSheets runs CheckPrintData, checks the
 * page range and counts the pages. PrintSheets then walks each page through the engine's WalkPage
 * and paints every label with PaintLabel into its own canvas. Each label is placed in the sheet's
 * grid and clipped to its size, and each finished page goes to the sink. After each page the
 * document's PrintInfo records the current page and label, so the engine's walk can carry on from
 * the page just printed.
 */
#include "host/label_sheets.h"

#include <algorithm>
#include <unordered_set>

#include "core/base_draw.h"
#include "core/cancellation.h"
#include "core/errors.h"
#include "document/layer.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "host/host_document.h"
#include "host/host_pictures.h"
#include "svg/ex_svg.h"

namespace Kel::Host {

namespace {

using Types::TKELayerOp;

std::string Number(double value) {
    // Values go through the SVG exporter's formatting with a factor of 1, so millimetres are
    // written as they are.
    return Utils::TExSVG::GetVal(value, 1.0, Types::TKELExportSVG::svFactorPx);
}

// The item's own visible and print options must both be set. A layer, when the item has one, must
// have both as well; an item without a layer is judged by its own options alone.
bool IsPrinted(const Base::TLVXBaseItem& item) {
    const auto own = item.GetOptions();
    if (!own.Contains(TKELayerOp::lopVisible) || !own.Contains(TKELayerOp::lopPrint)) return false;
    const Base::TLVXLayer* layer = item.GetLayer();
    return !layer || (layer->HasOption(TKELayerOp::lopVisible) && layer->HasOption(TKELayerOp::lopPrint));
}

}  // namespace

TPaperSize PaperOf(const THostLabel& document) {
    const auto& measure = document.Measure();
    // The measure holds thousandths of a millimetre, hence the division by 1000.
    TPaperSize paper{measure.fPaperWidth / 1000.0, measure.fPaperHeight / 1000.0};
    const bool landscape = document.PrintInfo().fOrient == Base::TKELPrinterOrientation::poLandscape;
    // The sides swap when the orientation and the shape disagree. A stored 210 x 297 printed
    // landscape becomes 297 x 210, while a square never changes.
    if (landscape != (paper.width > paper.height)) std::swap(paper.width, paper.height);
    return paper;
}

void THostLabel::PaintLabel(TSvgCanvas& canvas) {
    Types::TLVXBaseDraw drw;
    drw.fState = Types::TKELDrawState::dsPrint;
    drw.fDrawScale = DrawScale();
    // Items paint through fCanvas, so it points at the given canvas for this call and is restored
    // on both paths out.
    TSvgCanvas* const previous = fCanvas;
    fCanvas = &canvas;
    try {
        for (const auto& item : Items()) {
            // Items hidden from print and items IsKept reports are skipped.
            if (!IsPrinted(*item) || IsKept(*item)) continue;
            // Data items are refilled, laid out and have their pictures loaded for every label,
            // because each label can show different data.
            if (item->GetIsData()) {
                item->FillData(true);
                LayOutText(*item);
                if (auto* image = dynamic_cast<THostImage*>(item.get())) LoadPicture(*image);
            }
            item->PrintElement(drw);
        }
    } catch (...) {
        fCanvas = previous;
        throw;
    }
    fCanvas = previous;
}

TSheetPlan PlanSheets(THostLabel& document, const TSheetRun& run) {
    document.CheckPrintData();
    const auto& info = document.PrintInfo();
    TSheetPlan plan;
    plan.labels = info.fLabelsToPrint;
    // There is at least one page, even when PrintInfo asks for zero.
    const std::int32_t last = std::max(1, info.fPagesToPrint);
    plan.firstPage = run.firstPage;
    plan.lastPage = run.lastPage == 0 ? last : run.lastPage;
    if (plan.firstPage < 1 || plan.lastPage < plan.firstPage || plan.lastPage > last)
        throw EKELArgumentOutOfRange("pages " + std::to_string(run.firstPage) + "-" +
                                     std::to_string(run.lastPage) + " are not within the " + std::to_string(last) +
                                     " page(s) to print");
    // The product is taken in 64 bits. Copies below 1 count as 1, so pages 2 to 4 with 3 copies
    // make 9. PrintSheets takes the copies again, so the total it reports matches only when it is
    // given the same count.
    const std::int64_t pages = std::int64_t{plan.lastPage - plan.firstPage + 1} * std::max(1, run.copies);
    if (pages > 1'000'000) throw EKELArgumentOutOfRange("more than a million pages asked for");
    plan.pages = static_cast<std::int32_t>(pages);
    return plan;
}

void PrintSheets(THostLabel& document, const TSheetPlan& plan, std::int32_t copies,
                 const std::function<void(std::int32_t index, std::int32_t total, const std::string& svg)>& sink) {
    const auto& measure = document.Measure();
    const TPaperSize paper = PaperOf(document);
    const double labelWidth = measure.fWidth / 1000.0, labelHeight = measure.fHeight / 1000.0;
    // As the file names them: fDiHor is the gap between rows, fDiVer the one
    // between columns.
    const double stepX = labelWidth + measure.fDiVer / 1000.0, stepY = labelHeight + measure.fDiHor / 1000.0;
    const double left = measure.fMarLeft / 1000.0, top = measure.fMarTop / 1000.0;
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                             "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
                             Number(paper.width) + "mm\" height=\"" + Number(paper.height) + "mm\" viewBox=\"0 0 " +
                             Number(paper.width) + " " + Number(paper.height) + "\">\n";
    // Every label is clipped to its own rectangle, as a die-cut label is.
    const std::string clip = "<clipPath id=\"lavix-label\"><rect x=\"0\" y=\"0\" width=\"" + Number(labelWidth) +
                             "\" height=\"" + Number(labelHeight) + "\"/></clipPath>\n";
    // Pictures that are the same on every label are read once.
    LoadPictures(document);
    // The index runs across all copies, from 1 up to plan.pages.
    std::int32_t index = 0;
    for (std::int32_t copy = 0; copy < std::max(1, copies); ++copy) {
        // Each copy starts again from the first page of the range and its first label.
        document.GoToPage(plan.firstPage, false, false);
        std::int32_t label = document.PrintInfo().fCurrentLabel;
        for (std::int32_t page = plan.firstPage; page <= plan.lastPage; ++page) {
            CheckCancelled();
            std::unordered_set<std::string> seenDefs;
            std::string defs = clip;
            std::string body;
            // WalkPage calls back with 1-based row and column for each label and returns the label
            // to continue from on the next page.
            label = document.WalkPage(page, label, [&](std::int32_t row, std::int32_t col) {
                TSvgCanvas canvas;
                document.PaintLabel(canvas);
                for (auto& d : canvas.defs)
                    if (seenDefs.insert(d).second) defs += d + "\n";
                // Row and column count from 1. With a left margin of 5, labels 60 wide and a gap
                // of 2, column 3 starts at 5 + 2*62 = 129 mm.
                body += "<g transform=\"translate(" + Number(left + (col - 1) * stepX) + " " +
                        Number(top + (row - 1) * stepY) + ")\" clip-path=\"url(#lavix-label)\">\n";
                for (const auto& element : canvas.body) body += element + "\n";
                body += "</g>\n";
            });
            // The progress is stored before the sink is called, so the document already shows this
            // page when the sink sees it.
            document.PrintInfo().fCurrentPage = page;
            document.PrintInfo().fCurrentLabel = label;
            sink(++index, plan.pages, head + "<defs>\n" + defs + "</defs>\n" + body + "</svg>\n");
        }
    }
}

}  // namespace Kel::Host
