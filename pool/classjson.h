// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#pragma once

#include "pool/followedclass.h"
#include "pool/messages.h"
#include "pool/overview.h"

#include <optional>
#include <string>
#include <string_view>

namespace nuperako::pool {

// What the server writes of a class and its pages read, in one home: the
// server writes, the browser's module reads, each whole message in one call.

// GET /pool.json: the class's tally, its counts' ratios as the board shows them, its
// experiments with their students' numbers (and with names, their seats' names), and the teacher's lines.
std::string poolJson(const std::string &code, const PoolSummary &summary, bool names);
// The teacher's view (protocol::kClassView): the pool, whether the students see it, whether it
// takes no new seats, the history as [rounds, あいこ, 一人勝ち, 一人負け] points, and what it predicted:
// "predictions": {"open": question or null, "paused", "answers": [counts or numbers, or null, ...]}.
std::string classViewJson(const std::string &code, const PoolSummary &summary, const std::vector<HistoryPoint> &history,
                          bool revealed, bool locked, const PredictionSummary &predictions);
// What every watching student sees (protocol::kOverview): flat lists of numbers only.
std::string overviewJson(const Overview &overview);

// A page's messages as a page sends them.
std::string messageJson(const JoinMessage &m);
std::string messageJson(const StateMessage &m);
std::string messageJson(const SeatMessage &m);
std::string messageJson(const WatchMessage &m);
std::string messageJson(const RemoveMessage &m);
std::string messageJson(const RevealMessage &m);
std::string messageJson(const LockMessage &m);
std::string messageJson(const RemoveSeatMessage &m);
std::string messageJson(const NewClassMessage &m);
std::string messageJson(const PredictMessage &m);
std::string messageJson(const AskMessage &m);
std::string messageJson(const CloseQuestionMessage &m);
std::string messageJson(const PauseMessage &m);

// The view and the overview read back; none for a message that is not one, or whose numbers are
// not a board's. The view's tally is the sum of its experiments.
std::optional<FollowedClass> readClassView(std::string_view text);
std::optional<Overview> readOverview(std::string_view text);

} // namespace nuperako::pool
