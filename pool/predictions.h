// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#pragma once

#include "classview/classtexts.h"
#include "pool/verdict.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace nuperako::pool {

// What a class predicted, numbers only: for each question asked, how many chose
// each option, or the numbers given, smallest first; none for one never asked.
struct PredictionSummary {
    std::optional<int> open; // the question asked now
    bool paused = false;     // the teacher has stopped every board
    std::array<std::optional<std::vector<int>>, classtexts::kQuestions.size()> answers;
    friend bool operator==(const PredictionSummary &, const PredictionSummary &) = default;

    // How many have answered the question asked now.
    [[nodiscard]] int answered() const;
};

// The questions the teacher asks the class before it plays, and every seat's
// answer to each: one answer a seat and question, changed as often as the
// student likes while the question is open, kept with when it was given.
class Predictions {
public:
    struct Answer {
        int answer = 0;
        std::int64_t givenMs = 0; // on the wall clock
    };

    // The teacher asks a question (the class's answers to it before stand), or closes it.
    void ask(int question);
    void close() { m_open.reset(); }
    [[nodiscard]] std::optional<int> open() const { return m_open; }
    [[nodiscard]] bool asked(int question) const { return m_asked.contains(question); }

    // A student's answer: Accepted, or why not (no such question open, an answer out of range).
    Verdict answer(const std::string &device, int question, int answer, std::int64_t wallMs);
    [[nodiscard]] std::optional<int> answerOf(const std::string &device, int question) const;
    // Every answer, for the store and the CSV: by question, then device.
    [[nodiscard]] const std::map<std::pair<int, std::string>, Answer> &answers() const { return m_answers; }

    // The answers of the seats that count (counted says which do).
    [[nodiscard]] PredictionSummary summary(bool paused, const std::function<bool(const std::string &)> &counted) const;

    // What the database kept.
    void restoreOpen(std::optional<int> question);
    void restoreAnswer(const std::string &device, int question, Answer a);

private:
    std::optional<int> m_open;
    std::set<int> m_asked;
    std::map<std::pair<int, std::string>, Answer> m_answers; // by question, then device
};

// Whether a number is one of the questions.
[[nodiscard]] constexpr bool isQuestion(std::int64_t question)
{
    return question >= 0 && question < static_cast<std::int64_t>(classtexts::kQuestions.size());
}

} // namespace nuperako::pool
