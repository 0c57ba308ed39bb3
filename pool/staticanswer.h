// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nuperako::pool {

// What names one version of a file: its size and when it was last written.
struct FileVersion {
    std::uintmax_t size = 0;
    std::int64_t modifiedSeconds = 0; // since the epoch, UTC
};

// What a GET of one of the page's files asks, in its headers.
struct FileRequest {
    std::string_view acceptEncoding;
    std::string_view ifNoneMatch;
    std::string_view ifModifiedSince;
};

// How the server answers it, as a web server would: the copy compressed at
// build time to a client that accepts gzip, with the validators of the copy
// sent (a strong ETag of its own for each), and "not modified" when the
// client's copy is the same (If-None-Match first; If-Modified-Since when it
// names the Last-Modified exactly, as browsers send it back).
struct FileAnswer {
    bool notModified = false;
    bool gzipped = false;
    std::string etag;
    std::string lastModified; // an HTTP date
};
FileAnswer fileAnswer(const FileRequest &request, const FileVersion &plain, const std::optional<FileVersion> &gzipped);

// Whether an Accept-Encoding takes gzip (by name or "*", with a quality above 0).
bool acceptsGzip(std::string_view acceptEncoding);

// A moment as an HTTP date: "Sun, 06 Nov 1994 08:49:37 GMT".
std::string httpDate(std::int64_t secondsSinceEpoch);

} // namespace nuperako::pool
