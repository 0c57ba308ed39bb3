// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "pool/staticanswer.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>

namespace nuperako::pool {

namespace {

std::string_view trimmed(std::string_view s)
{
    // An all-blank string yields an empty view rather than a substring at npos.
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Calls each(item) for every comma-separated item of a header's list, trimmed.
template <typename Each>
void forEachItem(std::string_view list, Each each)
{
    // Empty items between commas are visited, but a trailing comma adds none: "a," visits only
    // "a".
    while (!list.empty()) {
        const auto comma = list.find(',');
        each(trimmed(list.substr(0, comma)));
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    }
}

std::string etagOf(const FileVersion &v, bool gzipped)
{
    const auto hex = [](auto n) {
        std::array<char, 24> digits{};
        // 24 characters hold any 64-bit value in hex, which takes at most 16 digits.
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), n, 16).ptr;
        return std::string(digits.data(), end);
    };
    // A size of 255 written at second 16 gives "ff-10" in quotes; the gzip copy's tag ends in -gz,
    // so the two copies never share one.
    return '"' + hex(v.size) + '-' + hex(v.modifiedSeconds) + (gzipped ? "-gz" : "") + '"';
}

// Whether If-None-Match names the ETag; a weak one matches too, as a GET's comparison allows.
bool matches(std::string_view ifNoneMatch, std::string_view etag)
{
    bool found = false;
    forEachItem(ifNoneMatch, [&](std::string_view tag) {
        // Dropping W/ lets a weak tag match the strong one; "*" matches whatever is sent.
        if (tag.starts_with("W/"))
            tag.remove_prefix(2);
        found = found || tag == "*" || tag == etag;
    });
    return found;
}

} // namespace

bool acceptsGzip(std::string_view acceptEncoding)
{
    bool accepted = false;
    forEachItem(acceptEncoding, [&](std::string_view item) {
        const auto semicolon = item.find(';');
        const std::string_view coding = trimmed(item.substr(0, semicolon));
        if (coding != "gzip" && coding != "*")
            return;
        double quality = 1;
        if (semicolon != std::string_view::npos) {
            const std::string_view parameter = trimmed(item.substr(semicolon + 1));
            // Only a q= parameter right after the semicolon is read; if it does not parse, quality
            // stays 1.
            if (parameter.starts_with("q="))
                std::from_chars(parameter.data() + 2, parameter.data() + parameter.size(), quality);
        }
        // Any acceptable item suffices: "gzip;q=0" alone refuses, but "gzip;q=0, *" accepts
        // through the star's default quality.
        accepted = accepted || quality > 0;
    });
    return accepted;
}

std::string httpDate(std::int64_t secondsSinceEpoch)
{
    using namespace std::chrono;
    const sys_seconds moment{seconds{secondsSinceEpoch}};
    // Flooring to days keeps the time of day within one day even for moments before the epoch.
    const sys_days day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss time{moment - day};
    constexpr std::array<const char *, 7> kDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    constexpr std::array<const char *, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<char, 32> text{};
    // c_encoding() counts from Sunday as kDays does; second 0 reads "Thu, 01 Jan 1970 00:00:00
    // GMT", 29 characters within the 32.
    std::snprintf(text.data(), text.size(), "%s, %02u %s %d %02d:%02d:%02d GMT", kDays.at(weekday{day}.c_encoding()),
                  static_cast<unsigned>(date.day()), kMonths.at(static_cast<unsigned>(date.month()) - 1),
                  static_cast<int>(date.year()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
    return text.data();
}

FileAnswer fileAnswer(const FileRequest &request, const FileVersion &plain, const std::optional<FileVersion> &gzipped)
{
    FileAnswer a;
    // The compressed copy goes only when one exists and the client takes gzip.
    a.gzipped = gzipped && acceptsGzip(request.acceptEncoding);
    const FileVersion &sent = a.gzipped ? *gzipped : plain;
    a.etag = etagOf(sent, a.gzipped);
    a.lastModified = httpDate(sent.modifiedSeconds);
    // If-None-Match decides when present; otherwise If-Modified-Since must equal lastModified as
    // text, so only a date echoed back byte for byte counts.
    a.notModified =
        !request.ifNoneMatch.empty() ? matches(request.ifNoneMatch, a.etag) : request.ifModifiedSince == a.lastModified;
    return a;
}

} // namespace nuperako::pool
