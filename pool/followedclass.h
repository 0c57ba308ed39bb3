// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#pragma once

#include "pool/pooledhistory.h"
#include "pool/poolsummary.h"
#include "pool/predictions.h"

#include <string>
#include <vector>

namespace nuperako::pool {

// A class as its teacher's views show it: what the server sends a teacher's
// page (protocol::kClassView), and what the desktop's window reads of its class.
struct FollowedClass {
    std::string code;
    PoolSummary summary;
    std::vector<HistoryPoint> history; // oldest first
    bool revealed = false;             // whether its students see it
    bool locked = false;               // whether it takes no new seats
    PredictionSummary predictions;     // what it predicted, numbers only
};

} // namespace nuperako::pool
