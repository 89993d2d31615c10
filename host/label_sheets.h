#pragma once

// Printing a label design on sheets: the engine decides what every label
// shows and how many pages there are (CheckPrintData, GoToPage, WalkPage);
// the host paints each label at its place on the paper and hands over one
// SVG document per page, as soon as the page is laid out, so that memory
// does not grow with the number of labels.

#include <cstdint>
#include <functional>
#include <string>

namespace Kel::Host {

class THostLabel;

struct TSheetRun {
    std::int32_t firstPage = 1;
    std::int32_t lastPage = 0;  // 0: to the last page
    std::int32_t copies = 1;    // the whole range again, after itself
};

// The paper in millimetres, turned for landscape printing.
struct TPaperSize {
    double width = 0;
    double height = 0;
};
TPaperSize PaperOf(const THostLabel& document);

// What a run will print, from CheckPrintData: the pages of the range (each
// copy counted) and the labels on all the sheets.
struct TSheetPlan {
    std::int32_t firstPage = 1;
    std::int32_t lastPage = 1;
    std::int32_t pages = 0;
    std::int32_t labels = 0;
};
// Runs CheckPrintData and checks the range (EKELArgumentOutOfRange for a
// range outside the pages).
TSheetPlan PlanSheets(THostLabel& document, const TSheetRun& run);

// Lays the pages out one after the other, each copy in turn, handing each
// SVG document to sink(index, total, svg) (index counts from 1 over the run).
void PrintSheets(THostLabel& document, const TSheetPlan& plan, std::int32_t copies,
                 const std::function<void(std::int32_t index, std::int32_t total, const std::string& svg)>& sink);

}  // namespace Kel::Host
