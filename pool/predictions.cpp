// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "pool/predictions.h"

#include <algorithm>
#include <numeric>

namespace nuperako::pool {

int PredictionSummary::answered() const
{
    // With no question open, or no tally for the open one, nobody has answered yet.
    if (!open || !answers[static_cast<std::size_t>(*open)])
        return 0;
    const std::vector<int> &given = *answers[static_cast<std::size_t>(*open)];
    // A choice's are counts by option; a number's, the numbers themselves.
    return classtexts::kQuestions[static_cast<std::size_t>(*open)].takesNumber()
               ? static_cast<int>(given.size())
               : std::accumulate(given.begin(), given.end(), 0);
}

void Predictions::ask(int question)
{
    // Asking again keeps the answers given before; the question stays in m_asked after close(), so
    // summary() still tallies it.
    m_open = question;
    m_asked.insert(question);
}

Verdict Predictions::answer(const std::string &device, int question, int answer, std::int64_t wallMs)
{
    // Only the open question takes answers: a page still showing a closed or different question
    // gets NotAsked and nothing is stored.
    if (!m_open || *m_open != question)
        return Verdict::NotAsked;
    // Both ends are inclusive: with a mostAnswer() of 3, the answers 0 to 3 pass.
    if (answer < 0 || answer > classtexts::kQuestions[static_cast<std::size_t>(question)].mostAnswer())
        return Verdict::BadAnswer;
    // One entry per question and device: a changed answer replaces the earlier one and its time.
    m_answers.insert_or_assign({question, device}, Answer{answer, wallMs});
    return Verdict::Accepted;
}

std::optional<int> Predictions::answerOf(const std::string &device, int question) const
{
    const auto it = m_answers.find({question, device});
    return it == m_answers.end() ? std::nullopt : std::optional(it->second.answer);
}

PredictionSummary Predictions::summary(bool paused, const std::function<bool(const std::string &)> &counted) const
{
    PredictionSummary s{m_open, paused, {}};
    for (const int q : m_asked) {
        const classtexts::Question &question = classtexts::kQuestions[static_cast<std::size_t>(q)];
        // Each asked question starts with an empty tally (an empty list for numbers, optionCount
        // zeros for choices), so one nobody answered still shows.
        s.answers[static_cast<std::size_t>(q)] = std::vector<int>(question.takesNumber() ? 0 : question.optionCount);
    }
    for (const auto &[key, a] : m_answers) {
        const auto &[q, device] = key;
        std::optional<std::vector<int>> &given = s.answers[static_cast<std::size_t>(q)];
        // Answers of seats that counted rejects are left out of every tally.
        if (!given || !counted(device))
            continue;
        if (classtexts::kQuestions[static_cast<std::size_t>(q)].takesNumber())
            given->push_back(a.answer);
        else
            ++(*given)[static_cast<std::size_t>(a.answer)];
    }
    for (std::size_t q = 0; q < s.answers.size(); ++q) {
        // Numbers are collected in map order, by device; sorting makes 7, 3, 5 read 3, 5, 7.
        if (s.answers[q] && classtexts::kQuestions[q].takesNumber())
            std::sort(s.answers[q]->begin(), s.answers[q]->end()); // not ranges: the browser's libc++ 14
    }
    return s;
}

void Predictions::restoreOpen(std::optional<int> question)
{
    m_open = question;
    if (question)
        m_asked.insert(*question);
}

void Predictions::restoreAnswer(const std::string &device, int question, Answer a)
{
    // Restored answers skip answer()'s checks; marking the question asked gives summary() a tally
    // to put them in.
    m_asked.insert(question);
    m_answers.insert_or_assign({question, device}, a);
}

} // namespace nuperako::pool
