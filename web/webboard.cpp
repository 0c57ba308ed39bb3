// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "web/webboard.h"

#include "core/jsonwriter.h"
#include "graph/graphdrawing.h"
#include "graph/graphlayout.h"
#include "web/canvasrecorder.h"

namespace nuperako::web {

// m_shared, m_random and m_clock are declared before m_model, so they are constructed before it.
// The model can therefore hold them from its first line. m_schedule comes after and gets the
// finished model.
WebBoard::WebBoard() : m_model(m_shared, m_random, m_clock)
{
    // Loads the model only; the page must call activate() separately.
    m_model.load();
}

void WebBoard::advance(double now)
{
    // Keeps the page's time so that later events, which carry no time of their own, can reschedule
    // timers from it.
    m_now = now;
    m_schedule.advance(now);
}

void WebBoard::click(Button b)
{
    // While the teacher holds the board, every click is dropped, so neither the model nor the
    // schedule changes.
    if (m_held)
        return;
    m_model.click(b);
    // Any event may start or stop timers, so the schedule is updated after each one at the last
    // advance time.
    m_schedule.update(m_now);
}

void WebBoard::hold(bool held)
{
    // Automatic play stops and a shuffle ends with its round; the buttons wait for the teacher.
    if (held && !m_held) {
        // Runs only on a change from free to held; releasing just clears the flag. The model is
        // clicked directly, not through click(), so the hold does not block these two clicks.
        for (const Button b : {Button::Command7, Button::Command2})
            m_model.click(b);
        m_schedule.update(m_now);
    }
    m_held = held;
}

void WebBoard::activate()
{
    m_model.activate();
    m_schedule.update(m_now);
}

void WebBoard::exitAnswered(int kotae)
{
    m_model.exitAnswered(kotae);
    m_schedule.update(m_now);
}

void WebBoard::frameClosed()
{
    m_model.frameClosed();
    m_schedule.update(m_now);
}

std::string WebBoard::state()
{
    JsonWriter json;
    json.beginObject().key("enabled").beginArray();
    for (std::size_t b = 0; b < kButtonCount; ++b)
        json.value(!m_held && m_model.isEnabled(static_cast<Button>(b)));
    json.endArray().key("automatic").value(m_model.isRunning(BoardTimer::Timer4)).key("next");
    // "next" is null when no timer runs, so the page has nothing to wait for.
    if (const auto due = m_schedule.nextDue())
        json.value(*due);
    else
        json.null();
    json.key("rounds").value(kaisuu(m_shared)).key("ended").value(m_shared.owari == 1);
    json.key("hands").beginArray();
    for (const Player p : kPlayers)
        json.value(static_cast<int>(code(m_model.shownHand(p))));
    json.endArray().key("results").beginArray();
    for (const Player p : kPlayers) {
        json.beginObject().key("caption").value(m_model.result(p).caption).key("color");
        json.cssColor(m_model.result(p).color);
        json.endObject();
    }
    json.endArray().key("counts").beginArray();
    for (std::size_t c = 0; c < kCountCount; ++c)
        json.value(m_model.countText(static_cast<Count>(c)));
    json.endArray().key("tally").beginArray();
    for (const std::int16_t n : m_model.counts().values)
        json.value(n);
    json.endArray().key("ratios").beginArray();
    for (std::size_t c = 0; c < kCountCount; ++c)
        json.value(m_model.ratioText(static_cast<Count>(c)));
    json.endArray().key("requests").beginArray();
    // takeRequests() hands over the requests queued since the last call, so each is reported once.
    // Each case opens an object, and the shared endObject after the switch closes it.
    for (const Request &r : m_model.takeRequests()) {
        switch (r.kind) {
        case Request::Kind::PlayCue: json.beginObject().key("kind").value("cue").key("file").value(r.soundFile); break;
        case Request::Kind::OpenGraph: json.beginObject().key("kind").value("graph"); break;
        case Request::Kind::OpenHelp: json.beginObject().key("kind").value("help"); break;
        case Request::Kind::AskToExit: json.beginObject().key("kind").value("ask"); break;
        case Request::Kind::EndProgram: json.beginObject().key("kind").value("end"); break;
        }
        json.endObject();
    }
    json.endArray().endObject();
    return json.text();
}

std::string WebBoard::graph(double lineHeightPixels) const
{
    const PixelSize inside = insideOf(kGraphWindow.picture);
    // Unlike the help picture, the graph's grid uses its own scale, kGraphScaleWidth by
    // kGraphScaleHeight, over the picture's pixel size.
    CanvasRecorder recorder(PixelGrid(inside.width, inside.height, kGraphScaleWidth, kGraphScaleHeight),
                            lineHeightPixels);
    drawGraph(m_shared, recorder);
    JsonWriter json;
    json.beginObject().key("drawing");
    recorder.write(json);
    // The summary comes from the same m_shared the drawing was made from, so both describe one
    // moment.
    json.key("summary").value(graphSummary(m_shared)).endObject();
    return json.text();
}

} // namespace nuperako::web
