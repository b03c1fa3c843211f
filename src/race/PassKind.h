#pragma once

#include <cstdint>

// What the program made of one sensor contact of a lane: the vocabulary of
// the lap audit, shared by the lap counter that decides it, the run that logs
// it and the database that keeps it (the numbers are stored, never renumber
// them).
enum class PassKind : int32_t {
    None = 0,       // not a contact at all (a byte of a contact already logged)
    Armed = 1,      // the first contact after a reset: the car leaves the start
    Timed = 2,      // completed a lap with a time
    Untimed = 3,    // completed a lap whose time means nothing (after a pause or heat change)
    Refused = 4,    // a new contact under the minimum lap time after the last one
    Rollout = 5,    // completed a lap during the roll-out (frozen time)
    StartLights = 6 // a contact while the start lights ran (false-start watch)
};

// A contact that completed a lap.
constexpr bool PassCounts(PassKind kind) {
    return kind == PassKind::Timed || kind == PassKind::Untimed || kind == PassKind::Rollout;
}
