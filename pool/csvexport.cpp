// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "pool/csvexport.h"

#include <map>
#include <vector>

namespace nuperako::pool {

namespace {

// RFC 4180 ends each record with CRLF.
constexpr std::string_view kLineEnd = "\r\n";
// UTF-8's byte-order mark: a spreadsheet in Japanese reads the seats' names as UTF-8, not Shift_JIS.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

std::string csvField(std::string_view text)
{
    std::string field;
    // The apostrophe comes before the quoting test, so "=SUM(A1)" becomes '=SUM(A1) and "-3,5"
    // becomes "'-3,5" in quotes. An empty text stays empty.
    if (!text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos)
        field = '\'';
    field += text;
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (const char c : field) {
        // Each quote is doubled: a"b becomes "a""b".
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string experimentsCsv(const ClassSession &session)
{
    const Predictions &predictions = session.predictionsKept();
    std::vector<int> asked;
    // Question indexes start at 0, while the header counts from 1, so question 0 is prediction1.
    for (int q = 0; q < static_cast<int>(classtexts::kQuestions.size()); ++q) {
        if (predictions.asked(q))
            asked.push_back(q);
    }
    // Each seat's answers, by its number.
    std::map<int, std::map<int, int>> answers;
    for (const auto &[key, a] : predictions.answers()) {
        // key.first is the question and key.second the student. Answers whose student the pool no
        // longer finds are left out.
        if (const Student *s = session.pool().student(key.second))
            answers[s->number][key.first] = a.answer;
    }
    // The student's number beside the seat: seats may share a name.
    std::string csv = std::string(kByteOrderMark) + "seat,student,experiment,rounds";
    for (const std::string_view name : kCountNames)
        (csv += ',') += name;
    csv += ",ended";
    for (const int q : asked)
        csv += ",prediction" + std::to_string(q + 1);
    csv += kLineEnd;
    for (const PooledExperiment &e : session.summary().experiments) {
        csv += csvField(e.seat) + ',' + std::to_string(e.number) + ',' + std::to_string(e.experiment) + ',' +
               std::to_string(roundsOf(e.state.counts));
        for (const std::int16_t n : e.state.counts.values)
            (csv += ',') += std::to_string(n);
        csv += e.state.ended ? ",1" : ",0";
        for (const int q : asked) {
            csv += ',';
            // operator[] adds an empty map for a seat without answers, whose cells then stay
            // empty.
            const auto &seat = answers[e.number];
            if (const auto a = seat.find(q); a != seat.end()) {
                const classtexts::Question &question = classtexts::kQuestions[static_cast<std::size_t>(q)];
                // A number question writes the answer itself; any other writes the text of the
                // option at that index, quoted as csvField does.
                csv += question.takesNumber() ? std::to_string(a->second)
                                              : csvField(question.options[static_cast<std::size_t>(a->second)]);
            }
        }
        csv += kLineEnd;
    }
    return csv;
}

} // namespace nuperako::pool
