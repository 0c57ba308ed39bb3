// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "web/classpictures.h"

#include "classview/picturescale.h"
#include "core/jsonwriter.h"
#include "web/canvasrecorder.h"

#include <algorithm>
#include <optional>

namespace nuperako::web {

namespace {

// A recorder for a picture of so many device pixels, and what the page needs to show its drawing.
struct Picture {
    // scale is declared before recorder, so it is set first and the recorder's grid can be built
    // from it. The line height is the text height in grid blocks: textPixels 24 with block 3 gives
    // 8.
    Picture(int deviceWidth, int deviceHeight)
        : scale(classview::pictureScale(deviceWidth, deviceHeight)),
          recorder(PixelGrid(scale.gridWidth, scale.gridHeight, classview::kClassPictureWidth,
                             classview::kClassPictureHeight),
                   static_cast<double>(scale.textPixels) / scale.block)
    {
    }
    void write(JsonWriter &json) const
    {
        json.key("drawing");
        recorder.write(json);
        // block lets the page turn grid pixels into device pixels, and textPixels sets its font
        // size.
        json.key("block").value(scale.block).key("textPixels").value(scale.textPixels);
    }
    // A dot's place in the picture, in device pixels, under the key.
    void place(JsonWriter &json, std::string_view key, const classview::Funnel &f, std::optional<std::size_t> dot) const
    {
        // With no dot, the key is left out entirely rather than written as null.
        if (!dot)
            return;
        const classview::FunnelDot &d = f.dots[*dot];
        const classview::PicturePoint p = classview::funnelPlace(f, d.rounds, d.share);
        // The point is snapped to its grid pixel, then sent as that block's centre in device
        // pixels: pixel (10, 4) with block 3 gives (31.5, 13.5).
        const Pixel pixel = recorder.grid().toPixel(p.x, p.y);
        json.key(key).beginArray().value((pixel.x + 0.5) * scale.block).value((pixel.y + 0.5) * scale.block);
        json.endArray();
    }

    classview::PictureScale scale;
    CanvasRecorder recorder;
};

// An experiment known by its totals alone, as a student's page knows the class's.
pool::PooledExperiment experimentOf(const pool::KindTotals &t, std::int64_t number)
{
    // t holds rounds, draws and wins alone; losses alone are what the rounds leave. For t = {10,
    // 3, 4}, that is 3, 4 and 3.
    Counts counts;
    // Each count is clamped into the int16 range, and a negative remainder becomes 0.
    const auto clamped = [](std::int64_t n) {
        return static_cast<std::int16_t>(std::clamp<std::int64_t>(n, 0, 32767));
    };
    counts.values[index(totalOf(ResultKind::Aiko))] = clamped(t[1]);
    counts.values[index(totalOf(ResultKind::OneWins))] = clamped(t[2]);
    counts.values[index(totalOf(ResultKind::OneLoses))] = clamped(t[0] - t[1] - t[2]);
    // The experiment has no name and is given student 0; only its number sets it apart, and it is
    // not ended.
    return {"", 0, number, {0, counts, false}};
}

} // namespace

std::string classGraph(const std::vector<pool::HistoryPoint> &history, int deviceWidth, int deviceHeight)
{
    Picture picture(deviceWidth, deviceHeight);
    classview::drawPooledGraph(history, picture.recorder);
    JsonWriter json;
    json.beginObject();
    picture.write(json);
    json.endObject();
    return json.text();
}

std::string classFunnel(const classview::Funnel &funnel, const classview::FunnelMarks &marks,
                        std::optional<std::size_t> chosen, const std::string &speech, int deviceWidth, int deviceHeight)
{
    Picture picture(deviceWidth, deviceHeight);
    classview::drawFunnel(funnel, marks, picture.recorder);
    JsonWriter json;
    json.beginObject();
    picture.write(json);
    picture.place(json, "chosen", funnel, chosen);
    picture.place(json, "yours", funnel, marks.yours);
    json.key("speech").value(speech).endObject();
    return json.text();
}

std::string predictionsPicture(const classview::PredictionPicture &p, int deviceWidth, int deviceHeight)
{
    Picture picture(deviceWidth, deviceHeight);
    classview::drawPredictions(p, picture.recorder);
    JsonWriter json;
    json.beginObject();
    picture.write(json);
    // Only the first question with a place is written; if none has one, the "yours" key is absent.
    for (int q = 0; q < static_cast<int>(p.yours.size()); ++q) {
        if (const std::optional<classview::PicturePoint> at = classview::yourAnswerPlace(p, q)) {
            const Pixel pixel = picture.recorder.grid().toPixel(at->x, at->y);
            json.key("yours").beginArray().value((pixel.x + 0.5) * picture.scale.block);
            json.value((pixel.y + 0.5) * picture.scale.block).endArray();
            break;
        }
    }
    json.key("speech").value(classview::predictionSpeech(p)).endObject();
    return json.text();
}

classview::PredictionPicture studentPredictions(const classview::ClassLink::Seen &seen)
{
    pool::PooledTally result;
    // With no history, the tally stays default, as a class with no rounds yet.
    if (!seen.history.empty()) {
        const pool::KindTotals &now = seen.history.back();
        // The latest totals are split like experimentOf's, but without its clamp.
        result.rounds = now[0];
        result.counts[index(totalOf(ResultKind::Aiko))] = now[1];
        result.counts[index(totalOf(ResultKind::OneWins))] = now[2];
        result.counts[index(totalOf(ResultKind::OneLoses))] = now[0] - now[1] - now[2];
    }
    return {seen.predictions, result, seen.yours};
}

std::vector<pool::HistoryPoint> historyOf(const classview::ClassLink::Seen &seen)
{
    std::vector<pool::HistoryPoint> points(seen.history.size());
    // Not std::ranges: the browser build's libc++ 14 has none of its algorithms.
    std::transform(seen.history.begin(), seen.history.end(), points.begin(), [](const pool::KindTotals &t) {
        // Each point takes the rounds and the three kinds' totals, with losses alone worked out as
        // rounds minus the other two.
        return pool::HistoryPoint{t[0], {t[1], t[2], t[0] - t[1] - t[2]}};
    });
    return points;
}

std::string studentFunnel(const classview::ClassLink::Seen &seen, ResultKind kind, int deviceWidth, int deviceHeight)
{
    // The others' experiments first, then the student's own, each with a round: the funnel's dots in order.
    pool::PoolSummary summary;
    classview::FunnelMarks marks;
    // Totals without a round are skipped and report false, so no mark can point past the dots.
    // Numbers start at 1 and follow the order in which experiments are added.
    const auto add = [&summary](const pool::KindTotals &t) {
        if (t[0] <= 0)
            return false;
        summary.experiments.push_back(experimentOf(t, static_cast<std::int64_t>(summary.experiments.size()) + 1));
        summary.tally.add(summary.experiments.back().state.counts);
        return true;
    };
    for (const pool::KindTotals &t : seen.others)
        add(t);
    for (const classview::ClassLink::Own &own : seen.own) {
        if (!add(own.totals))
            continue;
        // Kept experiments are the funnel's dots in order, so the last one's index is this dot.
        // With two others kept, the student's first kept experiment is dot 2.
        const std::size_t dot = summary.experiments.size() - 1;
        // If several are current, the last one becomes yours; the rest are ringed.
        if (own.current)
            marks.yours = dot;
        else
            marks.ringed.push_back(dot);
    }
    // Names are not hidden (false) for the student's funnel.
    const classview::Funnel funnel = classview::makeFunnel(summary, kind, false);
    // No dot is chosen on a student's page, so "chosen" is never written.
    return classFunnel(funnel, marks, std::nullopt, classview::funnelSpeech(funnel, marks.yours), deviceWidth,
                       deviceHeight);
}

} // namespace nuperako::web
