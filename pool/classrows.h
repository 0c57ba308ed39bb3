// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#pragma once

#include "pool/experimentstate.h"
#include "pool/pooledhistory.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nuperako::pool {

// What the store is to write of one class, together with every other class's
// in one transaction: new, renamed and removed seats, the newest state of every
// experiment that changed, the experiments taken out, the class's tally at
// the end of its history, the students' predictions and what the teacher holds
// the boards for.
struct ClassRows {
    struct Seat {
        std::string seat;
        int number = 0;
        std::int64_t joinedMs = 0;
        bool removed = false; // taken out of the class by the teacher
    };
    using ExperimentKey = std::pair<std::string, std::int64_t>; // device, experiment
    struct Prediction {
        int answer = 0;
        std::int64_t givenMs = 0;
    };
    using PredictionKey = std::pair<std::string, int>; // device, question
    // What the teacher holds the boards for.
    struct Lesson {
        std::optional<int> question;
        bool paused = false;
    };

    std::string classCode;
    std::map<std::string, Seat> students; // by device
    std::map<ExperimentKey, ExperimentState> experiments;
    std::vector<ExperimentKey> removals;
    std::vector<HistoryPoint> history; // oldest first
    std::optional<bool> revealed;      // whether the students see the class, when the teacher has changed it
    std::optional<bool> locked;        // whether it takes new seats, when the teacher has changed it
    std::map<PredictionKey, Prediction> predictions;
    std::optional<Lesson> lesson; // when the teacher has changed it

    [[nodiscard]] bool empty() const
    {
        return students.empty() && experiments.empty() && removals.empty() && history.empty() && !revealed && !locked &&
               predictions.empty() && !lesson;
    }
    // The rows of a write that failed, put back under these newer ones: what changed since stands.
    void putUnder(ClassRows older)
    {
        students.merge(older.students);
        experiments.merge(older.experiments);
        older.removals.insert(older.removals.end(), removals.begin(), removals.end());
        removals = std::move(older.removals);
        older.history.insert(older.history.end(), history.begin(), history.end());
        history = std::move(older.history);
        revealed = revealed ? revealed : older.revealed;
        locked = locked ? locked : older.locked;
        predictions.merge(older.predictions);
        lesson = lesson ? lesson : older.lesson;
    }
};

} // namespace nuperako::pool
