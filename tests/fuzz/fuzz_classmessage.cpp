// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
// What a page reads from the server, whatever it holds: the teacher's view and
// the students' overview read back, and any frame on into a student's page's
// link to its class, which then sends and shows what it has.
#include "classview/classlink.h"
#include "classview/teachermodel.h"
#include "pool/classjson.h"

#include <cstdint>
#include <string_view>

using namespace nuperako;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    if (std::optional<pool::FollowedClass> view = pool::readClassView(text)) {
        classview::TeacherModel teacher;
        teacher.show(std::move(*view));
        teacher.key(classview::TeacherModel::Key::Previous);
        static_cast<void>(teacher.funnelSpeech());
    }
    constexpr std::int64_t kNow = 1'700'000'000'000;
    classview::ClassLink link("ABCDE", "fuzzing-device-0001", text, kNow); // as a kept record, too
    link.opened();
    link.received(R"({"type":"joined","class":"ABCDE","seat":"1番"})", kNow);
    link.watch(true);
    link.received(text, kNow);
    link.advance(kNow + 10'000);
    static_cast<void>(link.seen());
    static_cast<void>(link.takeRequests());
    return 0;
}
