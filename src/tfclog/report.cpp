// SPDX-License-Identifier: GPL-3.0-or-later
#include "tfclog/report.h"

#include <algorithm>
#include <cmath>

#include "formats/traffic_message.h"
#include "platform/cp437.h"

namespace {

// Draws the report as text, lines and boxes on two canvas pages, measured in points from the
// bottom left corner. ReportCanvas lays each page out from the top down: Heading returns the
// height left below it, and what remains is shared out as an Area for each chart. VerticalBars and
// HorizontalBars place all they draw relative to their Area and choose their scale with ScaleStep.
// A change to a height in ReportCanvas therefore moves whole charts, while the spacing inside one
// is set in its own function.
constexpr double Margin = 42;
constexpr double BarGrey = 0.45;
constexpr double GridGrey = 0.82;

struct Area {
    double x, y, width, height;  // bottom left corner
};

void Text(CanvasPage& page, double x, double y, double size, std::string text,
          TextAlign align = TextAlign::Left, bool bold = false) {
    page.marks.push_back(CanvasText{x, y, size, std::move(text), align, bold});
}

void Line(CanvasPage& page, double x1, double y1, double x2, double y2, double width = 0.6,
          double grey = 0) {
    page.marks.push_back(CanvasLine{x1, y1, x2, y2, width, grey});
}

// A step of 1, 2 or 5 times a power of ten that divides 0 to most into at most five.
int ScaleStep(int most) {
    // The steps tried grow as 1, 2, 5, 10, 20, 50. For 37, five steps of 5 reach only 25 and five
    // of 10 reach 50, so the step is 10.
    for (int power = 1;; power *= 10)
        for (int step : {1, 2, 5})
            if (most <= 5 * step * power) return step * power;
}

std::string HoursAndMinutes(long minutes) {
    return std::to_string(minutes / 60) + " HOURS, " + std::to_string(minutes % 60) + " MINUTES";
}

void ChartTitle(CanvasPage& page, const Area& area, const std::string& title,
                const std::string& note) {
    double top = area.y + area.height;
    Text(page, area.x, top - 11, 11, title, TextAlign::Left, true);
    Text(page, area.x + area.width, top - 11, 8, note, TextAlign::Right);
}

// Bars standing on the counts' axis. labels stand under the bars, or under their edges
// when there is one more label than bars (the bins of a histogram, whose bars touch).
void VerticalBars(CanvasPage& page, const Area& area, const std::string& title,
                  const std::string& axisTitle, const std::vector<std::string>& labels,
                  const std::vector<int>& counts, const std::string& note) {
    ChartTitle(page, area, title, note);
    // Inside the area, 30 points on the left hold the scale's numbers, 30 below hold the labels
    // and the axis title, and the other 22 of the 52 hold the chart's title.
    Area plot{area.x + 30, area.y + 30, area.width - 30, area.height - 52};
    int most = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    int step = ScaleStep(std::max(most, 1));
    // The scale ends at the first multiple of the step that holds the highest bar: 37 with a step
    // of 10 gives 40. It is at least one step, so the divisions by top below are sound even when
    // no message was counted.
    int top = std::max(step, (most + step - 1) / step * step);
    for (int value = 0; value <= top; value += step) {
        double y = plot.y + plot.height * value / top;
        if (value > 0) Line(page, plot.x, y, plot.x + plot.width, y, 0.4, GridGrey);
        Text(page, plot.x - 4, y - 2.5, 7, std::to_string(value), TextAlign::Right);
    }
    // Three bins have four edges, so one label more than counts marks a histogram.
    bool touching = labels.size() == counts.size() + 1;
    // Without counts the slot is the whole width, which avoids a division by zero.
    double slot = counts.empty() ? plot.width : plot.width / counts.size();
    double barWidth = touching ? slot : slot * 0.7;
    for (size_t i = 0; i < counts.size(); ++i) {
        // Half the unused width of the slot goes to each side of the bar; touching bars fill their
        // slot and are not shifted.
        double x = plot.x + i * slot + (slot - barWidth) / 2;
        double height = plot.height * counts[i] / top;
        if (counts[i] == 0) continue;
        page.marks.push_back(CanvasBox{x, plot.y, barWidth, height, BarGrey, 0.5});
        Text(page, x + barWidth / 2, plot.y + height + 2, 6.5, std::to_string(counts[i]),
             TextAlign::Centre);
    }
    for (size_t i = 0; i < labels.size(); ++i) {
        // An edge label stands at the left of its slot, which puts the extra last one at the right
        // end of the axis; other labels stand in the middle of their slot.
        double x = plot.x + i * slot + (touching ? 0 : slot / 2);
        Text(page, x, plot.y - 10, 6.5, labels[i], TextAlign::Centre);
        if (touching) Line(page, x, plot.y, x, plot.y - 3, 0.5);
    }
    Line(page, plot.x, plot.y, plot.x + plot.width, plot.y);
    Line(page, plot.x, plot.y, plot.x, plot.y + plot.height);
    Text(page, plot.x + plot.width / 2, area.y + 2, 8, axisTitle, TextAlign::Centre);
    // Only the words are added here: the axes and labels of an empty chart are drawn all the same,
    // unlike in HorizontalBars.
    if (most == 0)
        Text(page, plot.x + plot.width / 2, plot.y + plot.height / 2, 10, "NO MESSAGES",
             TextAlign::Centre);
}

// A bar per label, its count and share after it.
void HorizontalBars(CanvasPage& page, const Area& area, const std::string& title,
                    const std::vector<ChartCount>& counts) {
    int total = 0, most = 0;
    for (const auto& [label, count] : counts) {
        total += count;
        most = std::max(most, count);
    }
    ChartTitle(page, area, title, "");
    // The 64 points on the left hold the labels, and the 70 on the right the count and share
    // behind even the longest bar.
    Area plot{area.x + 64, area.y + 18, area.width - 64 - 70, area.height - 40};
    // Leaving here keeps an empty list from the divisions by the number of rows and by the total.
    if (counts.empty()) {
        Text(page, area.x + area.width / 2, plot.y + plot.height / 2, 10, "NO MESSAGES",
             TextAlign::Centre);
        return;
    }
    int step = ScaleStep(most);
    int top = std::max(step, (most + step - 1) / step * step);
    for (int value = 0; value <= top; value += step) {
        double x = plot.x + plot.width * value / top;
        if (value > 0) Line(page, x, plot.y, x, plot.y + plot.height, 0.4, GridGrey);
        Text(page, x, plot.y - 10, 7, std::to_string(value), TextAlign::Centre);
    }
    // ReportCanvas asks for 52 points and 22 per row, of which 40 go to title and scale, so the
    // rows are 22 high. They get thinner only when the page has less height to give.
    double row = std::min(22.0, plot.height / counts.size());
    for (size_t i = 0; i < counts.size(); ++i) {
        const auto& [label, count] = counts[i];
        // The first count gets the top row, as y grows upwards; the half leads to the middle of a
        // row.
        double middle = plot.y + plot.height - row * (i + 0.5);
        double width = plot.width * count / top;
        double thickness = row * 0.65;
        // Traffic still in the station is no destination: its bar stands apart.
        double grey = label == NotSentYet ? 0.9 : BarGrey;
        page.marks.push_back(
            CanvasBox{plot.x, middle - thickness / 2, width, thickness, grey, 0.5});
        // The lettering shrinks with the row, and lowering its baseline by 0.35 of its size
        // centres it on the bar.
        double size = std::min(9.0, row * 0.6);
        Text(page, plot.x - 6, middle - size * 0.35, size, Cp437ToUtf8(label), TextAlign::Right);
        // Each share is rounded by itself, 1 of 8 giving 13%, so the shares need not add up to
        // 100.
        int percent = static_cast<int>(std::lround(100.0 * count / total));
        Text(page, plot.x + width + 4, middle - size * 0.35, size,
             std::to_string(count) + " (" + std::to_string(percent) + "%)");
    }
    Line(page, plot.x, plot.y, plot.x, plot.y + plot.height);
    Line(page, plot.x, plot.y, plot.x + plot.width, plot.y);
}

// The heading of a page; returns the height below it that is left.
double Heading(CanvasPage& page, const PaperSize& paper, const std::string& heading,
               const std::string& line, int number) {
    double top = paper.heightPoints - Margin;
    double right = paper.widthPoints - Margin;
    Text(page, Margin, top - 16, 16, heading, TextAlign::Left, true);
    Text(page, Margin, top - 32, 9, line);
    // The number of pages is fixed in this text and must change with the pages ReportCanvas adds.
    Text(page, right, top - 32, 9, "PAGE " + std::to_string(number) + " OF 2", TextAlign::Right);
    Line(page, Margin, top - 40, right, top - 40, 1);
    return top - 40;
}

// Gives two lines when no message is timed and four otherwise; ReportCanvas takes their number
// into the height left for the charts.
std::vector<std::string> FigureLines(const ReportFigures& f) {
    const LogSummary& s = f.tally.summary;
    std::vector<std::string> lines = {"MESSAGES HANDLED: " + std::to_string(s.messagesHandled) +
                                      "    RECORDS IN THE LOG: " + std::to_string(f.tally.records) +
                                      ", " + std::to_string(f.tally.voided) + " VOIDED"};
    // This text is empty just when a message was timed, so the average and the maximum below are
    // asked for only when they exist.
    if (std::string none = SummaryWithoutTimes(f.tally); !none.empty()) {
        lines.push_back(none);
        return lines;
    }
    lines.push_back("AVERAGE HANDLING TIME: " + HoursAndMinutes(AverageMinutes(s)));
    lines.push_back("MAXIMUM HANDLING TIME: " + HoursAndMinutes(s.maxMinutes));
    std::string serials = "MAXIMUM HANDLING TIME OCCURRED ON:";
    constexpr size_t Shown = 12;
    // Twelve serials at most keep the line on the page: of 15 it names 12 and adds "AND 3 MORE".
    for (size_t i = 0; i < std::min(Shown, s.maxSerials.size()); ++i)
        serials += " " + SerialText(static_cast<int>(s.maxSerials[i]));
    if (s.maxSerials.size() > Shown)
        serials += " AND " + std::to_string(s.maxSerials.size() - Shown) + " MORE";
    lines.push_back(serials);
    return lines;
}

}  // namespace

Canvas ReportCanvas(const ReportFigures& f, const std::string& stationCall,
                    const std::string& logName, const PaperSize& paper) {
    std::string call = Cp437ToUtf8(stationCall);
    std::string heading = call.empty() ? "MESSAGE TRAFFIC" : "MESSAGE TRAFFIC OF " + call;
    std::string line =
        (f.period.empty() ? "" : "PERIOD " + f.period + "    ") + "LOG " + Cp437ToUtf8(logName);
    Canvas canvas;
    canvas.title = heading + (f.period.empty() ? "" : ", " + f.period);
    canvas.width = paper.widthPoints;
    canvas.height = paper.heightPoints;
    double width = paper.widthPoints - 2 * Margin;

    CanvasPage& first = canvas.pages.emplace_back();
    double top = Heading(first, paper, heading, line, 1);
    std::vector<std::string> figures = FigureLines(f);
    for (size_t i = 0; i < figures.size(); ++i)
        Text(first, Margin, top - 18 - 14 * i, 10, figures[i]);
    top -= 18 + 14 * figures.size();
    // Two charts of equal height share what is left. Of the 20 points taken off, 10 lie above the
    // upper chart and 10 between the two.
    double chart = (top - Margin - 20) / 2;

    std::vector<std::string> days;
    for (size_t day = 1; day <= f.receivedPerDay.size(); ++day) days.push_back(std::to_string(day));
    VerticalBars(first, {Margin, top - 10 - chart, width, chart}, "MESSAGES RECEIVED PER DAY",
                 "DAY OF THE MONTH", days, f.receivedPerDay, "");

    std::vector<std::string> edges;
    // Runs one past the last bin to label its far edge: three bins of 2 hours give 0, 2, 4 and 6.
    // That extra label is also what makes VerticalBars draw a histogram.
    for (size_t bin = 0; bin <= f.handlingBins.size(); ++bin)
        edges.push_back(std::to_string(bin * f.binHours));
    std::string negative = f.tally.negativeTimes == 0 ? ""
                                                      : std::to_string(f.tally.negativeTimes) +
                                                            " NEGATIVE (**:**) NOT SHOWN";
    VerticalBars(first, {Margin, Margin, width, chart}, "HANDLING TIME",
                 "HOURS FROM RECEIPT TO TRANSMISSION", edges, f.handlingBins, negative);

    // The first page must be finished by now: adding a page may move the ones before it, and the
    // reference first is not used again.
    CanvasPage& second = canvas.pages.emplace_back();
    top = Heading(second, paper, heading, line, 2);
    // An empty list still gets the height of one row, 74 points, as room for its words.
    double precedenceHeight = 52 + 22 * std::max<size_t>(f.byPrecedence.size(), 1);
    HorizontalBars(second, {Margin, top - 14 - precedenceHeight, width, precedenceHeight},
                   "MESSAGES BY PRECEDENCE", f.byPrecedence);
    top -= 14 + precedenceHeight + 24;
    // NOT SENT comes on top of the charted destinations, so 16 rows may ask for 404 points. The
    // height stops at the bottom margin, and HorizontalBars then narrows its rows.
    double destinationHeight =
        std::min(top - Margin, 52 + 22.0 * std::max<size_t>(f.byDestination.size(), 1));
    HorizontalBars(second, {Margin, top - destinationHeight, width, destinationHeight},
                   "MESSAGES BY WHERE THEY WENT (TRANSMITTED TO)", f.byDestination);
    return canvas;
}
