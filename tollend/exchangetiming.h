#pragma once

#include "common/core/clock.h"

// Every timing of the tool, set in one place; tests may shorten them.
struct ExchangeTiming
{
    int pollIntervalMs = 2000;     // Timer1; restarted after each exchange
    int handshakeTries = 10;       // "H" sent at most this often
    int handshakeWaitMs = 100;     // after each "H"
    int answerFirstWaitMs = 50;    // before the first look at the input queue
    int answerStepMs = 30;         // between looks; the answer ends when the count stands still
    int answerSteps = 101;         // at most; 50 + 101 x 30 = 3080 ms in all
    // Every pause of the synchronous exchanges goes through it; null: the real clock.
    corvalde::Clock *clock = nullptr;
};
