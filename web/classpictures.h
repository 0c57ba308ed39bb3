// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#pragma once

#include "classview/classdrawing.h"
#include "classview/classlink.h"
#include "classview/funnel.h"
#include "core/tallyrows.h"
#include "pool/pooledhistory.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace nuperako::web {

// A class's two pictures for a canvas of so many device pixels, drawn by the
// desktop's own drawing (see classview::pictureScale), as JSON for the page:
// {"drawing": {"pixels": [...], "texts": [...]}, "block": N, "textPixels": N};
// the drawing's pixels are blocks of N device pixels, its texts' positions in them.

// The class's ratios as they settled.
std::string classGraph(const std::vector<pool::HistoryPoint> &history, int deviceWidth, int deviceHeight);
// The funnel with its marked dots, and where the teacher's chosen one ("chosen": [x, y]) and a
// student's current one ("yours": [x, y]) stand, in device pixels; speech: what a screen reader says of it.
std::string classFunnel(const classview::Funnel &funnel, const classview::FunnelMarks &marks,
                        std::optional<std::size_t> chosen, const std::string &speech, int deviceWidth,
                        int deviceHeight);

// What the class predicted, with the student's own answers marked and the result beside them once
// shown; "yours": [x, y], where the first of the student's answers stands, if any, and "speech".
std::string predictionsPicture(const classview::PredictionPicture &picture, int deviceWidth, int deviceHeight);

// The class as a student's window shows it: its history as the graph's points, and the funnel of
// kind's share with the student's own dots marked.
std::vector<pool::HistoryPoint> historyOf(const classview::ClassLink::Seen &seen);
std::string studentFunnel(const classview::ClassLink::Seen &seen, ResultKind kind, int deviceWidth, int deviceHeight);
// The class's predictions as the student's window shows them, the class's result beside them.
classview::PredictionPicture studentPredictions(const classview::ClassLink::Seen &seen);

} // namespace nuperako::web
