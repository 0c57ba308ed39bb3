// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "classview/funnel.h"

#include "core/module1.h"
#include "core/tallytext.h"
#include "pool/seatname.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace nuperako::classview {

namespace {

// Builds the hover text from the name, the rounds, the kind's name and the share, joined by
// full-width spaces.
std::string dotLabel(const std::string &name, std::int64_t rounds, ResultKind kind, double share)
{
    return name + "　" + std::to_string(rounds) + "回　" + std::string(nameOf(kind)) + " " + ratioText(share);
}

// A count with its thousands marked, as a person reads it: "4,210".
std::string groupedCount(std::int64_t n)
{
    // Commas go in from the right, every three digits: for 4210 the loop starts at 1 and gives
    // "4,210", then stops at -2; for 123 it starts at 0 and inserts nothing.
    std::string digits = std::to_string(n);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

// "150回 あいこ 0.413"
std::string spokenShare(const FunnelDot &d, ResultKind kind)
{
    // The share is written with three decimals, as in 0.413.
    std::array<char, 16> share{};
    std::snprintf(share.data(), share.size(), "%.3f", d.share);
    return groupedCount(d.rounds) + "回 " + std::string(nameOf(kind)) + " " + share.data();
}

std::int64_t countInside(const Funnel &f)
{
    return std::count_if(f.dots.begin(), f.dots.end(), insideBand);
}

} // namespace

double funnelHalfWidth(double rounds)
{
    // At 100 rounds this is 2·√(0.00222) ≈ 0.094, so the band there runs from about 0.239 to
    // 0.428.
    return 2 * std::sqrt((1.0 / 3) * (2.0 / 3) / rounds);
}

bool insideBand(const FunnelDot &d)
{
    // A share of 0.40 after 100 rounds lies 0.067 from 1/3, within 0.094, so it counts as inside.
    return std::abs(d.share - 1.0 / 3) <= funnelHalfWidth(static_cast<double>(d.rounds));
}

std::string bandText(const Funnel &f)
{
    if (f.dots.empty())
        return {};
    const std::int64_t inside = countInside(f);
    const auto all = static_cast<std::int64_t>(f.dots.size());
    // The percent is rounded to the nearest whole number: 37 of 40 is 92.5, which gives 93.
    const long percent = std::lround(100.0 * static_cast<double>(inside) / static_cast<double>(all));
    return "帯の中 " + std::to_string(inside) + " / " + std::to_string(all) + " 実験 (" + std::to_string(percent) +
           " %)";
}

std::string funnelSpeech(const Funnel &f, std::optional<std::size_t> yours)
{
    std::string speech;
    // An index past the dots drops the student's part, and only the class is spoken.
    if (yours && *yours < f.dots.size())
        speech = "あなたの実験: " + spokenShare(f.dots[*yours], f.kind) + "、";
    speech += "クラス全体: " + spokenShare(f.pooled, f.kind);
    if (!f.dots.empty())
        speech += "、帯の中 " + std::to_string(countInside(f)) + " / " + std::to_string(f.dots.size());
    return speech;
}

std::string experimentName(const pool::PooledExperiment &e, bool hideNames)
{
    const std::string seat = hideNames ? pool::defaultSeatName(e.number) : e.seat;
    return seat + "　実験" + std::to_string(e.experiment);
}

Funnel makeFunnel(const pool::PoolSummary &summary, ResultKind kind, bool hideNames)
{
    Funnel f{kind, {}, {}};
    const Count count = totalOf(kind);
    for (const pool::PooledExperiment &e : summary.experiments) {
        const int rounds = roundsOf(e.state.counts);
        // Experiments without a round get no dot, so indices into dots can differ from those into
        // summary.experiments.
        if (rounds == 0)
            continue;
        const double share = ratio(e.state.counts[count], rounds);
        f.dots.push_back(
            {rounds, share, e.number, e.experiment, dotLabel(experimentName(e, hideNames), rounds, kind, share)});
    }
    const double share = summary.tally.ratio(count);
    // The class's point has student 0 and experiment 0, which no experiment's dot uses.
    f.pooled = {summary.tally.rounds, share, 0, 0, dotLabel("クラス全体", summary.tally.rounds, kind, share)};
    return f;
}

} // namespace nuperako::classview
