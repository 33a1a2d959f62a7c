// The stage funnel as SVG: one band per stage (then the random-mode rows), each
// with a starts, a clears and a fails bar on a common scale, a value at the end
// of each bar, a legend and a value axis.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "app/events/event_report.h"

namespace trovik::events {

namespace {

constexpr int kWidth = 900;
constexpr int kTop = 86;      // title, summary and legend above the bands
constexpr int kBarHeight = 11;
constexpr int kBandGap = 9;
// Three bars and the gap: 3 * 11 + 9 = 42 px for each row.
constexpr int kBandHeight = 3 * kBarHeight + kBandGap;
constexpr int kAxisHeight = 44;
constexpr int kRightMargin = 60;  // room for the value after the longest bar
constexpr double kCharWidth = 7.2;  // of the 12 px sans-serif labels, roughly

struct Series {
  const char* name;
  const char* colour;
  // Pointer to the ReportRow member holding this series' count, so the scale and the bars can both
  // loop over kSeries. A new series added there also needs more room in kBandHeight.
  long ReportRow::*count;
};
constexpr Series kSeries[] = {
    {"starts", "#4878b0", &ReportRow::starts},
    {"clears", "#4c9a52", &ReportRow::clears},
    {"fails", "#c8503c", &ReportRow::fails},
};

// Works one input character at a time into a separate string, so the ampersand of an entity just
// written is not escaped again.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// A tick step of 1, 2 or 5 times a power of ten giving at most eight ticks.
long TickStep(long maximum) {
  // The candidates rise as 1, 2, 5, 10, 20, 50 and so on, and the first with an integer quotient
  // of 8 or less wins. For 37: 37 / 1 = 37 and 37 / 2 = 18 are too many, 37 / 5 = 7 fits, so the
  // step is 5.
  for (long power = 1;; power *= 10)
    for (long factor : {1L, 2L, 5L})
      if (maximum / (factor * power) <= 8) return factor * power;
}

std::string RowLabel(const ReportRow& row) {
  return row.kind == ReportRow::Kind::Stage ? "stage " + row.label : row.label;
}

}  // namespace

std::string FormatReportSvg(const EventReport& report) {
  // The pointers borrow from the report and must not outlive it. The unknown row is not among
  // them, so its counts are not drawn.
  std::vector<const ReportRow*> rows;
  for (const ReportRow& row : report.stages) rows.push_back(&row);
  for (const ReportRow& row : report.random) rows.push_back(&row);

  // These starting values serve an empty or all-zero report: the label column keeps room for 8
  // characters, and a maximum of 1 keeps axisMax above zero, which xOf divides by.
  size_t longestLabel = 8;
  long maximum = 1;
  for (const ReportRow* row : rows) {
    longestLabel = std::max(longestLabel, RowLabel(*row).size());
    for (const Series& s : kSeries) maximum = std::max(maximum, row->*s.count);
  }
  const long step = TickStep(maximum);
  // Rounds up to a whole number of steps, so that no bar runs past the last grid line: 37 with
  // step 5 gives (37 + 4) / 5 * 5 = 40.
  const long axisMax = (maximum + step - 1) / step * step;
  // A longest label of 8 gives ceil(57.6) + 24 = 82, which leaves 900 - 82 - 60 = 758 px for the
  // plot.
  const int left = static_cast<int>(std::ceil(longestLabel * kCharWidth)) + 24;
  const int plotWidth = kWidth - left - kRightMargin;
  // An empty report still gets the height of one band, where its "no stage events" text goes.
  const int bandsHeight = std::max<int>(1, static_cast<int>(rows.size())) * kBandHeight;
  const int height = kTop + bandsHeight + kAxisHeight;
  // Zero maps to left and axisMax to left + plotWidth. With left 82, width 758 and axisMax 40, a
  // count of 20 lands at 461.
  auto xOf = [&](long v) { return left + static_cast<double>(v) / static_cast<double>(axisMax) * plotWidth; };

  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += fmt::format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
      "font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"12\">\n",
      kWidth, height);
  svg += fmt::format("<rect width=\"{}\" height=\"{}\" fill=\"#ffffff\"/>\n", kWidth, height);
  svg += "<text x=\"16\" y=\"28\" font-size=\"18\" font-weight=\"bold\" fill=\"#202020\">"
         "Stage funnel: starts, clears and fails per stage</text>\n";
  svg += fmt::format("<text x=\"16\" y=\"48\" fill=\"#505050\">{} events in {} sessions; {} starts, {} clears, "
                     "{} fails in all</text>\n",
                     report.eventCount, report.sessionCount, report.total.starts, report.total.clears,
                     report.total.fails);
  int legendX = left;
  for (const Series& s : kSeries) {
    svg += fmt::format("<rect x=\"{}\" y=\"60\" width=\"12\" height=\"12\" fill=\"{}\"/>", legendX, s.colour);
    svg += fmt::format("<text x=\"{}\" y=\"70\" fill=\"#202020\">{}</text>\n", legendX + 17, s.name);
    legendX += 90;
  }

  // Grid lines and the value axis under the bands.
  const int axisY = kTop + bandsHeight;
  // The last pass falls exactly on axisMax, because that is a multiple of step.
  for (long v = 0; v <= axisMax; v += step) {
    const double x = xOf(v);
    svg += fmt::format("<line x1=\"{0:.1f}\" y1=\"{1}\" x2=\"{0:.1f}\" y2=\"{2}\" stroke=\"#e0e0e0\"/>", x, kTop,
                       axisY);
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\" fill=\"#505050\">{}</text>\n", x,
                       axisY + 16, v);
  }
  svg += fmt::format("<line x1=\"{0}\" y1=\"{1}\" x2=\"{2}\" y2=\"{1}\" stroke=\"#808080\"/>\n", left, axisY,
                     left + plotWidth);
  svg += fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"middle\" fill=\"#505050\">events</text>\n",
                     left + plotWidth / 2, axisY + 34);

  if (rows.empty()) {
    svg += fmt::format("<text x=\"{}\" y=\"{}\" fill=\"#505050\">no stage events</text>\n", left + 8,
                       kTop + kBandHeight / 2 + 4);
  }
  int y = kTop + kBandGap / 2;
  for (const ReportRow* row : rows) {
    // The baseline at y + 11 + 5 + 4 puts the label beside the middle one of the three bars.
    svg += fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"end\" fill=\"#202020\">{}</text>\n", left - 8,
                       y + kBarHeight + kBarHeight / 2 + 4, Escaped(RowLabel(*row)));
    for (size_t i = 0; i < std::size(kSeries); ++i) {
      const Series& s = kSeries[i];
      const long v = row->*s.count;
      const int barY = y + static_cast<int>(i) * kBarHeight;
      const double x = xOf(v);
      // The bar is 9 px high in its 11 px slot, so neighbouring bars stay 2 px apart. A zero count
      // gives a bar of no width, but its value is still printed.
      svg += fmt::format("<rect x=\"{}\" y=\"{}\" width=\"{:.1f}\" height=\"{}\" fill=\"{}\"/>", left, barY + 1,
                         x - left, kBarHeight - 2, s.colour);
      svg += fmt::format("<text x=\"{:.1f}\" y=\"{}\" font-size=\"10\" fill=\"#303030\">{}</text>\n", x + 4,
                         barY + kBarHeight - 2, v);
    }
    y += kBandHeight;
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace trovik::events
