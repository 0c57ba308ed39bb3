// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
// A request for one of the page's files, whatever bytes it holds: its path and,
// after NUL bytes, its Accept-Encoding, If-None-Match and If-Modified-Since. A
// page's folder with a file, a subfolder, and a link to a secret beside the
// folder: whatever the path, the file served lies inside the folder; whatever
// the headers, the answer is a copy the client takes, "not modified" only for
// the validators of that copy.
#include "pool/staticanswer.h"
#include "pool/staticpath.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

using namespace nuperako::pool;
namespace fs = std::filesystem;

namespace {

// The page's folder, made once for the whole run.
const fs::path &pageFolder()
{
    static const fs::path folder = [] {
        const fs::path top = fs::temp_directory_path() / "nuperako-fuzz-staticpath";
        fs::create_directories(top / "www" / "js");
        std::ofstream(top / "www" / "index.html") << "page";
        std::ofstream(top / "www" / "js" / "main.js") << "script";
        std::ofstream(top / "secret") << "secret";
        std::error_code ignored;
        fs::create_symlink(top / "secret", top / "www" / "out", ignored);
        return fs::canonical(top / "www");
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char *>(data), size);
    const auto next = [&input] {
        const std::string_view part = input.substr(0, input.find('\0'));
        input.remove_prefix(std::min(input.size(), part.size() + 1));
        return part;
    };
    const fs::path &root = pageFolder();
    const auto file = staticFile(root, next());
    if (file && (file->native().rfind(root.native() + "/", 0) != 0 || file->filename() == "secret"))
        std::abort();
    const FileRequest request{next(), next(), next()};
    const FileAnswer answer = fileAnswer(request, {1100, 1700000000}, FileVersion{10, 1700000000});
    if (answer.gzipped != acceptsGzip(request.acceptEncoding))
        std::abort();
    if (answer.notModified && request.ifNoneMatch.empty() && request.ifModifiedSince != answer.lastModified)
        std::abort();
    if (answer.notModified && !request.ifNoneMatch.empty() && request.ifNoneMatch.find('*') == std::string_view::npos &&
        request.ifNoneMatch.find(answer.etag) == std::string_view::npos)
        std::abort();
    return 0;
}
