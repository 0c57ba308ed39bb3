// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "classview/classdrawing.h"

#include "classview/classtexts.h"
#include "core/drawingsurface.h"
#include "core/module1.h"
#include "core/tallytext.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <string>

namespace nuperako::classview {

namespace {

// The plotting area inside the picture; the texts go around it.
constexpr float kLeft = 90;
// Together with kLeft, kTop and kBottom, this gives an 810 by 420 plotting area.
constexpr float kRight = 900;
constexpr float kTop = 100;
constexpr float kBottom = 520;
constexpr float kOneThird = 1.0F / 3;
// With fewer rounds than this, the x scale still ends at 10: after 3 rounds the newest point is at
// 90 + 810 × 3 / 10 = 333.
constexpr std::int64_t kLeastScale = 10; // rounds across the class's graph before the first round

constexpr int kDotRadius = 3;                    // pixels
constexpr int kClassRadius = 7;                  // the class's dot, with its black edge
constexpr int kYourRadius = 5;                   // a student's current experiment, ringed as the marked ones
constexpr float kYouGap = 14;                    // from its centre to its name
constexpr int kCurveSteps = 300;                 // segments of each funnel curve across the width
constexpr PicturePoint kBandText{560, kTop + 8}; // where the band's count is written

// The y axis grows downwards: share 0 maps to 520, share 1 to 100, and one third to 520 − 420 / 3
// = 380.
float shareY(double share)
{
    return kBottom - (kBottom - kTop) * static_cast<float>(share);
}

// Leaves the surface's fore colour set to color after printing.
void text(DrawingSurface &s, float x, float y, std::string_view t, Rgb color = kBlack)
{
    s.setForeColor(color);
    s.setCurrentPosition(x, y);
    s.print(t);
}

// A marked dot (a student's own), of radius, in a ring of white and black.
void ringedDot(DrawingSurface &s, PicturePoint at, int radius, Rgb color)
{
    // Drawn from the largest disc down, so each smaller one covers the middle of the previous one,
    // leaving 2 pixels of black and 1 of the next colour showing around the dot.
    s.dot(at.x, at.y, radius + 3, kBlack);
    s.dot(at.x, at.y, radius + 1, paletteColor(15));
    s.dot(at.x, at.y, radius, color);
}

// The axes, the share marks 0, 1/3 and 1, and the dashed one-third line.
void drawShareAxes(DrawingSurface &s)
{
    s.line(kLeft, kTop - 10, kLeft, kBottom, kBlack);
    s.line(kLeft, kBottom, kRight + 20, kBottom, kBlack);
    for (const float share : {0.0F, kOneThird, 1.0F}) {
        // A tick 8 pixels long, to the left of the axis.
        s.line(kLeft - 8, shareY(share), kLeft, shareY(share), kBlack);
        // Only the first four characters of the ratio are written, 18 pixels above its tick.
        text(s, 4, shareY(share) - 18, ratioText(share).substr(0, 4));
    }
    // Dashes and gaps are both 12 long; the last dash stops before it would cross kRight.
    constexpr float kDash = 12;
    for (float x = kLeft; x + kDash <= kRight; x += 2 * kDash)
        s.line(x, shareY(kOneThird), x + kDash, shareY(kOneThird), kBlack);
    text(s, kRight + 24, kBottom - 20, "回数");
}

void drawRoundMark(DrawingSurface &s, float x, std::int64_t rounds)
{
    // A tick below the x axis with the count written under it.
    s.line(x, kBottom, x, kBottom + 8, kBlack);
    text(s, x - 8, kBottom + 12, countText(rounds));
}

// The scale of tens: log10 of its end, at least 10 rounds, past the class's rounds.
double decadesOf(const Funnel &f)
{
    // The extra 1e-9 makes an exact power of ten reach one decade further, keeping the class's dot
    // inside the right edge. 999 rounds gives 3 decades (up to 1000), 1000 rounds gives 4 (up to
    // 10000), and 1 to 9 rounds give 1.
    return std::max(1.0, std::ceil(std::log10(static_cast<double>(std::max<std::int64_t>(f.pooled.rounds, 1)) + 1e-9)));
}

} // namespace

// Zero is never a tick, so callers draw it themselves. A most of 0 gives no ticks, and a most of 5
// or less gives steps of 1.
std::vector<std::int64_t> roundTicks(std::int64_t most, int maxTicks)
{
    std::int64_t step = 1;
    // For most 37 with 5 ticks, the step tries 1, 2 and 5 (giving 37, 18 and 7 ticks, all too
    // many), then 10, which gives 3. The ticks are 10, 20 and 30.
    for (std::int64_t power = 1; most / step > maxTicks; power *= 10) {
        for (const std::int64_t m : {1, 2, 5}) {
            step = m * power;
            if (most / step <= maxTicks)
                break;
        }
    }
    std::vector<std::int64_t> ticks;
    for (std::int64_t t = step; t <= most; t += step)
        ticks.push_back(t);
    return ticks;
}

PicturePoint pooledGraphPlace(std::int64_t most, std::int64_t rounds, double share)
{
    // A number of rounds above most would land past kRight.
    const auto scale = static_cast<float>(std::max(most, kLeastScale));
    return {kLeft + (kRight - kLeft) * static_cast<float>(rounds) / scale, shareY(share)};
}

void drawPooledGraph(const std::vector<pool::HistoryPoint> &history, DrawingSurface &s)
{
    drawShareAxes(s);
    // With no history, a default point keeps the axes, the legend and the marks drawn, on the
    // 10-round scale.
    const pool::HistoryPoint now = history.empty() ? pool::HistoryPoint{} : history.back();
    // The scale ends at the newest point's rounds; share is passed as 0 because only x is used.
    const auto x = [&now](std::int64_t rounds) { return pooledGraphPlace(now.rounds, rounds, 0).x; };
    // Uses the same lower bound as pooledGraphPlace, so the ticks match the scale.
    const std::int64_t most = std::max(now.rounds, kLeastScale);
    drawRoundMark(s, x(0), 0);
    for (const std::int64_t t : roundTicks(most))
        drawRoundMark(s, x(t), t);

    // The legend, with the class's ratios now.
    constexpr float kLegendStep = 270;
    // Legend entries sit 270 apart by kind index, at x = 90, 360 and 630.
    for (const ResultKind kind : kResultKinds) {
        text(s, kLeft + kLegendStep * static_cast<float>(index(kind)), 4,
             std::string(nameOf(kind)) + " " + ratioText(now.share(kind)), colorOf(kind));
    }
    if (history.empty())
        return;
    for (const ResultKind kind : kResultKinds) {
        const Rgb color = colorOf(kind);
        // pset starts each kind's line at its first point, so it does not continue from where the
        // previous kind's line ended.
        s.pset(x(history.front().rounds), shareY(history.front().share(kind)), color);
        for (const pool::HistoryPoint &p : history)
            s.lineTo(x(p.rounds), shareY(p.share(kind)), color);
    }
}

PicturePoint funnelPlace(const Funnel &f, std::int64_t rounds, double share)
{
    // For 100 rounds on a 4-decade scale, log10(100) / 4 = 0.5 gives x = 90 + 405 = 495. Zero
    // rounds are clamped to 1 and so sit on the left edge.
    const double position = std::log10(static_cast<double>(std::max<std::int64_t>(rounds, 1))) / decadesOf(f);
    return {kLeft + (kRight - kLeft) * static_cast<float>(position), shareY(share)};
}

void drawFunnel(const Funnel &f, const FunnelMarks &marks, DrawingSurface &s)
{
    drawShareAxes(s);
    const int decades = static_cast<int>(decadesOf(f));
    std::int64_t rounds = 1;
    // decades + 1 marks, at 1, 10, … 10^decades; the last one falls on kRight.
    for (int d = 0; d <= decades; ++d, rounds *= 10)
        drawRoundMark(s, funnelPlace(f, rounds, 0).x, rounds);
    const Rgb color = colorOf(f.kind);
    // The title starts at the left edge and the formula line goes 42 pixels below it.
    text(s, kLeft, 4, std::string(nameOf(f.kind)) + "の割合　点は一人ひとりの実験、大きな点はクラス全体", color);
    text(s, kLeft, 46, "曲線：1/3 ± 2√(2/9n)　（n は回数）");
    // The band's count at the plot's top right, where no experiment's dot can be: so many rounds
    // that far from a third are far outside the band.
    text(s, kBandText.x, kBandText.y, bandText(f));

    // The curves, from where they come inside 0 to 1.
    const Rgb curve = paletteColor(8);
    // One curve above the one-third line and one below it.
    for (const double side : {1.0, -1.0}) {
        bool inside = false;
        for (int i = 0; i <= kCurveSteps; ++i) {
            // n rises by equal steps of log10, the same scale funnelPlace uses, so step i sits
            // exactly at x.
            const double n = std::pow(10.0, decades * static_cast<double>(i) / kCurveSteps);
            const double share = kOneThird + side * funnelHalfWidth(n);
            const float x = kLeft + (kRight - kLeft) * static_cast<float>(i) / kCurveSteps;
            // Points outside 0 to 1 are skipped, and the flag reset makes the next point inside
            // start a new line instead of joining across the gap.
            if (share < 0 || share > 1) {
                inside = false;
            } else if (!inside) {
                s.pset(x, shareY(share), curve);
                inside = true;
            } else {
                s.lineTo(x, shareY(share), curve);
            }
        }
    }

    // Every dot is drawn first, so the ringed ones and the class's dot come out on top.
    for (const FunnelDot &d : f.dots) {
        const PicturePoint p = funnelPlace(f, d.rounds, d.share);
        s.dot(p.x, p.y, kDotRadius, color);
    }
    // An index out of range draws nothing and returns the point at the origin.
    const auto ring = [&](std::size_t i, int radius) {
        if (i >= f.dots.size())
            return PicturePoint{};
        const PicturePoint p = funnelPlace(f, f.dots[i].rounds, f.dots[i].share);
        ringedDot(s, p, radius, color);
        return p;
    };
    // Ringed dots keep the normal dot radius; only the student's current experiment is larger.
    for (const std::size_t i : marks.ringed)
        ring(i, kDotRadius);
    // The bound check keeps the name from being written at ring's default origin point.
    if (marks.yours && *marks.yours < f.dots.size()) {
        const PicturePoint p = ring(*marks.yours, kYourRadius);
        text(s, p.x + kYouGap, p.y - kYouGap, classtexts::kYou);
    }
    // A black disc of radius 7 with 5 of the kind's colour inside leaves a 2-pixel edge; it is
    // drawn last of all, on top.
    if (f.pooled.rounds > 0) {
        const PicturePoint p = funnelPlace(f, f.pooled.rounds, f.pooled.share);
        s.dot(p.x, p.y, kClassRadius, kBlack);
        s.dot(p.x, p.y, kClassRadius - 2, color);
    }
}

namespace {

// The predictions' rows: each question asked, the one asked now first.
std::vector<int> rowsOf(const pool::PredictionSummary &p)
{
    // Skipping the open question in the loop keeps it from appearing twice. With question 2 open
    // and answers for 0, 2 and 3, the rows are 2, 0, 3.
    std::vector<int> rows;
    if (p.open)
        rows.push_back(*p.open);
    for (int q = 0; q < static_cast<int>(p.answers.size()); ++q) {
        if (p.answers[static_cast<std::size_t>(q)] && q != p.open)
            rows.push_back(q);
    }
    return rows;
}

// Where a question's row begins and how high it is.
struct Row {
    float top;
    float height;
};
// Returns nothing for a question that was not asked, since it has no row.
std::optional<Row> rowOf(const PredictionPicture &p, int question)
{
    const std::vector<int> rows = rowsOf(p.predictions);
    const auto at = std::find(rows.begin(), rows.end(), question);
    if (at == rows.end())
        return std::nullopt;
    // Rows split the picture height equally: three rows are 200 high each, and the second one
    // starts at 200.
    const float height = kClassPictureHeight / static_cast<float>(rows.size());
    return Row{height * static_cast<float>(at - rows.begin()), height};
}

// The predictions' layout, in the picture's units.
constexpr float kLabelX = 20;
constexpr float kBarX = 300;
constexpr float kBarWidth = 280; // its percentage and the student's あなた end before the class's result
constexpr float kResultX = 800;
constexpr float kTitleHeight = 44;
constexpr float kAxisLeft = 80;
constexpr float kAxisRight = 920;
constexpr int kAnswerRadius = 4;

// An option's line in a choice's row.
float optionY(const Row &row, std::size_t option, std::size_t options)
{
    // The options share the space below the title. In a 200-high row with 3 options, each gets
    // (200 − 44) / 3 = 52, and option 1 starts at top + 96.
    return row.top + kTitleHeight +
           (row.height - kTitleHeight) * static_cast<float>(option) / static_cast<float>(options);
}

// The height of an option's bar.
float barHeightOf(const Row &row, std::size_t options)
{
    // That 52-pixel slot gives a 38-pixel bar, leaving 14 between bars; a bar is never thinner
    // than 6.
    return std::max(6.0F, (row.height - kTitleHeight) / static_cast<float>(options) - 14);
}

float numberX(int n)
{
    // Maps 0 to kAxisLeft and kMostNumber to kAxisRight.
    return kAxisLeft + (kAxisRight - kAxisLeft) * static_cast<float>(n) / classtexts::kMostNumber;
}

// The class's result beside a choice's option: its kind's ratio, or the funnel's spread at so many rounds.
std::string resultOf(int question, std::size_t option, const pool::PooledTally &result)
{
    // For question 0, the option index selects a result kind.
    if (question == 0 && option < kResultKinds.size())
        return ratioText(result.ratio(totalOf(kResultKinds[option])));
    // For question 2, options 0 and 1 stand for 10 and 1000 rounds. Any other question or option
    // gets an empty text, which predictionSpeech leaves out.
    constexpr std::array<double, 2> kRoundsOf{10, 1000};
    if (question == 2 && option < kRoundsOf.size())
        return "±" + ratioText(funnelHalfWidth(kRoundsOf[option])).substr(0, 4);
    return {};
}

std::string percentText(int part, int whole)
{
    // Rounds half up: 1 of 3 gives (100 + 1) / 3 = 33 and 2 of 3 gives 67. A whole of 0 gives "0
    // %".
    return std::to_string(whole > 0 ? (100 * part + whole / 2) / whole : 0) + " %";
}

// The class's draws in 100 rounds, to a tenth: "33.2".
std::string drawsPerHundred(const pool::PooledTally &result)
{
    std::array<char, 16> digits{};
    // A ratio of 0.3324 prints as "33.2"; 16 characters are enough for any ratio from 0 to 1.
    std::snprintf(digits.data(), digits.size(), "%.1f", 100 * result.ratio(Count::Aiko));
    return digits.data();
}

int medianOf(const std::vector<int> &sorted)
{
    // Takes the lower middle element: {3, 5, 7, 9} gives 5. This is a median only when the list is
    // sorted.
    return sorted.empty() ? 0 : sorted[(sorted.size() - 1) / 2];
}

void drawChoice(const PredictionPicture &p, int question, const Row &row, DrawingSurface &s)
{
    const classtexts::Question &q = classtexts::kQuestions[static_cast<std::size_t>(question)];
    // For a choice question, an answers entry holds one count per option.
    const std::vector<int> &counts = *p.predictions.answers[static_cast<std::size_t>(question)];
    const int all = std::accumulate(counts.begin(), counts.end(), 0);
    // At least 1, so a question nobody has answered draws zero-width bars instead of dividing by
    // zero.
    const int most = std::max(1, *std::max_element(counts.begin(), counts.end()));
    if (p.result)
        text(s, kResultX, row.top + 4, classtexts::kMeasured);
    for (std::size_t o = 0; o < q.optionCount; ++o) {
        const float y = optionY(row, o, q.optionCount);
        const bool yours = p.yours[static_cast<std::size_t>(question)] == static_cast<int>(o);
        text(s, kLabelX, y, q.options[o]);
        // The largest count gets the full 280 and the rest scale to it: counts 6 and 3 give 280
        // and 140.
        const float width = kBarWidth * static_cast<float>(counts[o]) / static_cast<float>(most);
        const float barHeight = barHeightOf(row, q.optionCount);
        for (float dy = 0; dy < barHeight; dy += 2)
            s.line(kBarX, y + dy, kBarX + width, y + dy, paletteColor(9));
        if (yours)
            ringedDot(s, *yourAnswerPlace(p, question), kAnswerRadius, paletteColor(9));
        text(s, kBarX + width + 10, y,
             percentText(counts[o], all) + (yours ? "　" + std::string(classtexts::kYou) : ""));
        if (p.result)
            text(s, kResultX, y, resultOf(question, o, *p.result));
    }
}

void drawNumber(const PredictionPicture &p, int question, const Row &row, DrawingSurface &s)
{
    const std::vector<int> &numbers = *p.predictions.answers[static_cast<std::size_t>(question)];
    // The axis sits 70% of the way down the row, leaving room above for stacks of dots.
    const float axis = row.top + row.height * 0.7F;
    s.line(kAxisLeft, axis, kAxisRight, axis, kBlack);
    // A mark every 25, from 0 to kMostNumber.
    for (int n = 0; n <= classtexts::kMostNumber; n += 25) {
        s.line(numberX(n), axis, numberX(n), axis + 8, kBlack);
        text(s, numberX(n) - 10, axis + 12, std::to_string(n));
    }
    // The answers as dots, stacked where they are the same.
    std::map<int, int> stacked;
    for (const int n : numbers) {
        // The post-increment gives the number of equal answers already drawn, so the first sits at
        // axis − 8 and each further one 9 higher; yourAnswerPlace uses the same spacing.
        const int height = stacked[n]++;
        s.dot(numberX(n), axis - 8 - static_cast<float>(height) * 9, kAnswerRadius, paletteColor(9));
    }
    if (!numbers.empty()) {
        const int median = medianOf(numbers);
        // Its label under the row's title, above the stacks of answers and the student's あなた.
        const float top = row.top + kTitleHeight;
        s.line(numberX(median), top, numberX(median), axis, kBlack);
        std::string label(classtexts::kMedian);
        // Puts the median where the "%1" placeholder is.
        label.replace(label.find("%1"), 2, std::to_string(median));
        text(s, numberX(median) + 6, top, label);
    }
    if (const std::optional<PicturePoint> at = yourAnswerPlace(p, question)) {
        ringedDot(s, *at, kAnswerRadius, paletteColor(9));
        text(s, at->x + kYouGap, at->y - kYouGap - 20, classtexts::kYou);
    }
    // Nothing is drawn until the class has played a round.
    if (p.result && p.result->rounds > 0) {
        const double draws = 100 * p.result->ratio(Count::Aiko);
        // Draws per 100 rounds, rounded to the nearest whole number: 33.6 is marked at 34.
        const float x = numberX(static_cast<int>(std::lround(draws)));
        const Rgb green = colorOf(ResultKind::Aiko);
        // Ten lines, each 2 pixels wider than the one above, draw a triangle whose tip is 30 below
        // the axis.
        for (int d = 0; d < 10; ++d)
            s.line(x - static_cast<float>(d), axis + 30 + static_cast<float>(d), x + static_cast<float>(d),
                   axis + 30 + static_cast<float>(d), green);
        text(s, x + 14, axis + 30, std::string(classtexts::kMeasured) + " " + drawsPerHundred(*p.result), green);
    }
}

} // namespace

void drawPredictions(const PredictionPicture &p, DrawingSurface &s)
{
    for (const int q : rowsOf(p.predictions)) {
        // rowOf always finds q, because it builds the same row list as the loop.
        const Row row = *rowOf(p, q);
        const classtexts::Question &question = classtexts::kQuestions[static_cast<std::size_t>(q)];
        // The question being asked now gets a different colour from the others.
        text(s, kLabelX, row.top + 4, question.shortText, q == p.predictions.open ? paletteColor(12) : kBlack);
        if (question.takesNumber())
            drawNumber(p, q, row, s);
        else
            drawChoice(p, q, row, s);
        // A separator above every row except the first.
        if (row.top > 0)
            s.line(0, row.top, kClassPictureWidth, row.top, paletteColor(8));
    }
}

std::optional<PicturePoint> yourAnswerPlace(const PredictionPicture &p, int question)
{
    const std::optional<int> yours = p.yours[static_cast<std::size_t>(question)];
    const std::optional<Row> row = rowOf(p, question);
    // Nothing to place if the student gave no answer or the question has no row.
    if (!yours || !row)
        return std::nullopt;
    const classtexts::Question &q = classtexts::kQuestions[static_cast<std::size_t>(question)];
    // For a choice, 16 pixels left of the bar, at half the bar's height.
    if (!q.takesNumber()) // before its bar
        return PicturePoint{kBarX - 16, optionY(*row, static_cast<std::size_t>(*yours), q.optionCount) +
                                            barHeightOf(*row, q.optionCount) / 2};
    // Its dot, at the top of those of its number.
    const std::vector<int> &numbers = *p.predictions.answers[static_cast<std::size_t>(question)];
    // The count includes the student's own answer, so with 3 equal answers their dot is at the
    // top, 2 × 9 above the lowest.
    const auto same = std::count(numbers.begin(), numbers.end(), *yours);
    return PicturePoint{numberX(*yours), row->top + row->height * 0.7F - 8 -
                                             static_cast<float>(std::max<std::ptrdiff_t>(0, same - 1)) * 9};
}

std::string predictionSpeech(const PredictionPicture &p)
{
    std::string speech;
    for (const int q : rowsOf(p.predictions)) {
        const classtexts::Question &question = classtexts::kQuestions[static_cast<std::size_t>(q)];
        const std::vector<int> &given = *p.predictions.answers[static_cast<std::size_t>(q)];
        speech += std::string(question.shortText) + ": ";
        if (question.takesNumber()) {
            std::string median(classtexts::kMedian);
            median.replace(median.find("%1"), 2, std::to_string(medianOf(given)));
            // For a number question, how many answered, then the median.
            speech += std::to_string(given.size()) + "人、" + median;
        } else {
            const int all = std::accumulate(given.begin(), given.end(), 0);
            for (std::size_t o = 0; o < question.optionCount; ++o)
                speech += (o > 0 ? "、" : "") + std::string(question.options[o]) + " " + percentText(given[o], all);
        }
        if (const std::optional<int> yours = p.yours[static_cast<std::size_t>(q)]) {
            // Says the number itself or the chosen option's text.
            speech += "。" + std::string(classtexts::kYou) + ": " +
                      (question.takesNumber() ? std::to_string(*yours)
                                              : std::string(question.options[static_cast<std::size_t>(*yours)]));
        }
        // For a choice, each option's result that is not empty; for a number question, the class's
        // draws in 100 rounds.
        if (p.result && !question.takesNumber()) {
            speech += "。" + std::string(classtexts::kMeasured) + ":";
            for (std::size_t o = 0; o < question.optionCount; ++o) {
                if (const std::string r = resultOf(q, o, *p.result); !r.empty())
                    speech += " " + std::string(question.options[o]) + " " + r;
            }
        } else if (p.result) {
            speech += "。" + std::string(classtexts::kMeasured) + ": " + drawsPerHundred(*p.result);
        }
        speech += "。";
    }
    return speech;
}

std::optional<std::size_t> dotNear(const Funnel &f, PicturePoint at, float reachX, float reachY)
{
    std::optional<std::size_t> nearest;
    // A distance is measured in reaches on each axis, so the ellipse of reachX by reachY counts as
    // 1.
    float best = 2; // in reaches: inside the ellipse of the reach is below 1
    for (std::size_t i = 0; i < f.dots.size(); ++i) {
        const PicturePoint p = funnelPlace(f, f.dots[i].rounds, f.dots[i].share);
        const float dx = (p.x - at.x) / reachX;
        const float dy = (p.y - at.y) / reachY;
        const float distance = dx * dx + dy * dy;
        // The strict comparison keeps the earlier dot when two are equally near.
        if (distance <= 1 && distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

} // namespace nuperako::classview
