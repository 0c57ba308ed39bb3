// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#pragma once

#include "classview/classlink.h"
#include "classview/teachermodel.h"

#include <cstdint>
#include <string>

namespace nuperako::web {

// What the teachers' page shows of the teacher's model, and the requests it has made since the
// last call, as JSON: {"code", "headlines", "counts", "ratios", "revealed", "locked", "mayRemove", "speech",
// "graphSpeech", "chosen" (the chosen dot's name, or null), "predictions": {"open" (the question asked
// now, or null), "paused", "answered" (its text), "asked" (whether any question was)}, "exportName",
// "requests": [{"kind": "ask",
// "question", "title"} or {"kind": "send", "newClass" (whether it asks for one), "text"}]}.
std::string teacherState(classview::TeacherModel &teacher);

// What a student's page shows of its link to the class, and the requests since the last call:
// {"status", "statusText", "seat", "note", "lesson": {"question", "paused", "answer"} (each may be
// null), "next" (when to advance the link, or null), "revealed" (whether the class is shown to its
// students, or null before the server has said), "predicted" (whether the class shown has predictions),
// "requests": [{"kind": "send", "text"}, {"kind":
// "save", "record"}, {"kind": "connect"}, {"kind": "startOver"}, {"kind": "redraw"}, {"kind": "hold",
// "held"}]}.
std::string linkState(classview::ClassLink &link, std::int64_t nowMs);

} // namespace nuperako::web
