// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "web/classview.h"

#include "classview/classdrawing.h"
#include "classview/funnel.h"
#include "classview/picturescale.h"
#include "core/jsonwriter.h"
#include "pool/seatname.h"
#include "web/canvasrecorder.h"

#include <algorithm>
#include <utility>

namespace nuperako::web {

namespace {

// A recorder for a picture of so many device pixels, and what the page needs to show its drawing.
struct Picture {
    // The recorder's grid and line height are built from scale, which is declared first and so is
    // set first.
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
        json.key("block").value(scale.block).key("textPixels").value(scale.textPixels);
    }
    // A point of the picture, in device pixels.
    void place(JsonWriter &json, classview::PicturePoint p) const
    {
        // The place is the centre of the grid pixel's block in device pixels, written as two bare
        // values into an array the caller opens.
        const Pixel pixel = recorder.grid().toPixel(p.x, p.y);
        json.value((pixel.x + 0.5) * scale.block).value((pixel.y + 0.5) * scale.block);
    }

    classview::PictureScale scale;
    CanvasRecorder recorder;
};

} // namespace

void ClassView::clear()
{
    // Seats are forgotten too, so a seat sent before this call does not carry over.
    m_summary = {};
    m_seats.clear();
    m_marks.clear();
    m_history.clear();
}

void ClassView::addSeat(int student, std::string_view seat)
{
    // A later seat for the same student replaces the earlier one.
    m_seats[student] = std::string(seat);
}

void ClassView::addExperiment(int student, std::int64_t experiment, const Counts &counts, bool ended)
{
    // Skipping experiments with no rounds keeps m_marks, the experiments and the funnel's dots
    // index-aligned.
    if (roundsOf(counts) == 0)
        return;
    const auto seat = m_seats.find(student);
    // An experiment whose student has no seat yet gets the default seat name.
    m_summary.experiments.push_back({seat != m_seats.end() ? seat->second : pool::defaultSeatName(student),
                                     student,
                                     experiment,
                                     {0, counts, ended}});
    m_summary.tally.add(counts);
    m_marks.push_back(Mark::Other);
}

void ClassView::addDot(int aiko, int oneWins, int oneLoses, Mark mark)
{
    Counts counts;
    // Each total is clamped into the int16 range, and negatives become 0.
    for (const auto &[kind, total] : {std::pair{ResultKind::Aiko, aiko}, std::pair{ResultKind::OneWins, oneWins},
                                      std::pair{ResultKind::OneLoses, oneLoses}})
        counts.values[index(totalOf(kind))] = static_cast<std::int16_t>(std::clamp(total, 0, 32767));
    // The number is one more than the dots kept so far, so the first dot is 1.
    const auto number = static_cast<std::int64_t>(m_marks.size()) + 1;
    addExperiment(0, number, counts, false);
    // The mark is set only when addExperiment kept the dot, by the same round test; otherwise
    // back() would be the previous dot's mark or an empty vector's.
    if (roundsOf(counts) > 0)
        m_marks.back() = mark;
}

void ClassView::addHistoryPoint(const pool::HistoryPoint &point)
{
    m_history.push_back(point);
}

std::string ClassView::graph(int deviceWidth, int deviceHeight) const
{
    Picture picture(deviceWidth, deviceHeight);
    classview::drawPooledGraph(m_history, picture.recorder);
    JsonWriter json;
    json.beginObject();
    picture.write(json);
    json.endObject();
    return json.text();
}

std::string ClassView::funnel(ResultKind kind, bool hideNames, std::optional<std::size_t> selected, int deviceWidth,
                              int deviceHeight) const
{
    Picture picture(deviceWidth, deviceHeight);
    const classview::Funnel f = classview::makeFunnel(m_summary, kind, hideNames);
    // Starts from the teacher's selection, then adds the student's marks. If several are Current,
    // the last one becomes yours.
    classview::FunnelMarks marks = classview::FunnelMarks::chosen(selected);
    for (std::size_t i = 0; i < m_marks.size(); ++i) {
        if (m_marks[i] == Mark::Own)
            marks.ringed.push_back(i);
        else if (m_marks[i] == Mark::Current)
            marks.yours = i;
    }
    classview::drawFunnel(f, marks, picture.recorder);
    JsonWriter json;
    json.beginObject();
    picture.write(json);
    json.key("dots").beginArray();
    // Dots are written in f.dots order, so a dot's index here matches the index that selected
    // names.
    for (const classview::FunnelDot &d : f.dots) {
        json.beginArray();
        picture.place(json, classview::funnelPlace(f, d.rounds, d.share));
        json.value(d.student).value(d.experiment).value(d.label).endArray();
    }
    json.endArray().key("pooled").beginArray();
    // The pooled dot is placed by its rounds and share, like any other dot, and written with its
    // label.
    picture.place(json, classview::funnelPlace(f, f.pooled.rounds, f.pooled.share));
    json.value(f.pooled.label).endArray();
    // "yours" appears only when some dot was added as Current.
    if (marks.yours) {
        const classview::FunnelDot &d = f.dots[*marks.yours];
        json.key("yours").beginArray();
        picture.place(json, classview::funnelPlace(f, d.rounds, d.share));
        json.endArray();
    }
    json.key("speech").value(classview::funnelSpeech(f, marks.yours)).endObject();
    return json.text();
}

} // namespace nuperako::web
