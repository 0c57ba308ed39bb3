// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#pragma once

#include "classview/classtexts.h"
#include "classview/funnel.h"
#include "pool/pooledhistory.h"
#include "pool/poolsummary.h"
#include "pool/predictions.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nuperako {
class DrawingSurface;
}

namespace nuperako::classview {

// Both pictures' user coordinates, whatever their size in pixels.
inline constexpr float kClassPictureWidth = 1000;
inline constexpr float kClassPictureHeight = 600;

struct PicturePoint {
    float x = 0;
    float y = 0;
};

// Round values for the marks of a scale from 0 to most rounds: steps of 1, 2 or
// 5 times a power of ten, as many as fit in at most maxTicks.
[[nodiscard]] std::vector<std::int64_t> roundTicks(std::int64_t most, int maxTicks = 5);

// Where a share after so many rounds stands in the graph of the class's ratios,
// when the class has played most rounds so far.
[[nodiscard]] PicturePoint pooledGraphPlace(std::int64_t most, std::int64_t rounds, double share);
// The class's three ratios against its rounds so far, the scale ending at the
// newest point's rounds so that the curves always fill the width.
void drawPooledGraph(const std::vector<pool::HistoryPoint> &history, DrawingSurface &surface);

// Where a dot of the funnel stands: rounds on a scale of tens (1, 10, 100, ... up
// to past the class's rounds), the share upwards from 0 to 1.
[[nodiscard]] PicturePoint funnelPlace(const Funnel &funnel, std::int64_t rounds, double share);
// Dots drawn apart from the others, as indices into the funnel's dots: ringed (the
// experiment the teacher has chosen, a student's own earlier ones), and a student's
// current experiment, ringed, larger and named "あなた".
struct FunnelMarks {
    std::vector<std::size_t> ringed;
    std::optional<std::size_t> yours;
    // The teacher's chosen dot, if any, ringed.
    static FunnelMarks chosen(std::optional<std::size_t> dot)
    {
        return {dot ? std::vector{*dot} : std::vector<std::size_t>{}, std::nullopt};
    }
};
// The funnel's curves, the one-third line, every experiment's dot and the class's
// larger one, the marked dots over them.
void drawFunnel(const Funnel &funnel, const FunnelMarks &marks, DrawingSurface &surface);
// The experiment's dot within reach of a point (the nearest), if any; the class's dot is not one.
[[nodiscard]] std::optional<std::size_t> dotNear(const Funnel &funnel, PicturePoint at, float reachX, float reachY);

// What the picture of a class's predictions shows: its answers to every question asked (numbers
// only), a student's own marked "あなた", and once the class is shown to its students its result
// beside them: for a choice, the class's ratios (and for the question of 10 or 1000 rounds the
// funnel's spread there); for the number of draws in 100 rounds, the class's own.
struct PredictionPicture {
    pool::PredictionSummary predictions;
    std::optional<pool::PooledTally> result; // none: not shown yet
    std::array<std::optional<int>, classtexts::kQuestions.size()> yours{};
};
// Each question asked on a row of its own, the one asked now first.
void drawPredictions(const PredictionPicture &picture, DrawingSurface &surface);
// Where a student's own answer stands in the picture, if it is shown there.
[[nodiscard]] std::optional<PicturePoint> yourAnswerPlace(const PredictionPicture &picture, int question);
// What a screen reader hears of it, e.g. "いちばん出やすいのは: あいこ 40 %、… あなた: あいこ。クラスの結果: あいこ
// 0.336、…".
[[nodiscard]] std::string predictionSpeech(const PredictionPicture &picture);

} // namespace nuperako::classview
