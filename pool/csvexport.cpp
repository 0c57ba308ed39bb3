// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "pool/csvexport.h"

namespace nuperako::pool {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// UTF-8's byte-order mark: a spreadsheet in Japanese reads the seats' names as UTF-8, not Shift_JIS.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

std::string csvField(std::string_view text)
{
    std::string field;
    if (!text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos)
        field = '\'';
    field += text;
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string experimentsCsv(const PoolSummary &summary)
{
    // The student's number beside the seat: seats may share a name.
    std::string csv = std::string(kByteOrderMark) + "seat,student,experiment,rounds";
    for (const std::string_view name : kCountNames)
        (csv += ',') += name;
    (csv += ",ended") += kLineEnd;
    for (const PooledExperiment &e : summary.experiments) {
        csv += csvField(e.seat) + ',' + std::to_string(e.number) + ',' + std::to_string(e.experiment) + ',' +
               std::to_string(roundsOf(e.state.counts));
        for (const std::int16_t n : e.state.counts.values)
            (csv += ',') += std::to_string(n);
        (csv += e.state.ended ? ",1" : ",0") += kLineEnd;
    }
    return csv;
}

} // namespace nuperako::pool
