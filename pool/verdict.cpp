// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "pool/verdict.h"

namespace nuperako::pool {

// Maps a Verdict to a short fixed English phrase. The phrases are string literals, so the returned
// view stays valid for the whole run.
std::string_view reasonOf(Verdict v)
{
    // Each enumerator has its own case that returns at once, so control passes the switch only for
    // a value outside the enumeration, such as one cast from an integer.
    switch (v) {
    // Verdicts that isRefusal does not count as refusals, like this one, Stale, TooFast and
    // Removed, still get a phrase, so any verdict can be logged.
    case Verdict::Accepted: return "accepted";
    case Verdict::Stale: return "stale state";
    case Verdict::NotJoined: return "join the class first";
    case Verdict::BadNumber: return "experiment or sequence number out of range";
    case Verdict::Negative: return "negative count";
    case Verdict::Empty: return "no round played";
    case Verdict::Inconsistent: return "counts do not add up";
    case Verdict::BeyondEnd: return "beyond the end of the experiment";
    case Verdict::WrongEnd: return "end flag does not match the counts";
    case Verdict::Shrinking: return "state goes back";
    case Verdict::PlayedOn: return "played on past the end";
    case Verdict::TooFast: return "rounds faster than can be played";
    case Verdict::TooMany: return "no room for more";
    case Verdict::BadSeatName: return "bad seat name";
    case Verdict::Removed: return "removed from the class";
    case Verdict::ClassFull: return "class is full";
    case Verdict::Locked: return "the class takes no new seats";
    case Verdict::SeatRemoved: return "the seat was taken out of the class";
    case Verdict::AddressFull: return "too many seats from this address";
    case Verdict::NotAsked: return "no such question asked now";
    case Verdict::BadAnswer: return "no such answer";
    }
    // A value outside the enumeration gets this generic word.
    return "refused";
}

} // namespace nuperako::pool
