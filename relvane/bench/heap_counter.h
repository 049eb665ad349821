#pragma once

#include <QtGlobal>

// Heap bytes in use, counted at every allocation and release of every thread
// (Qt, SQLite and the C++ runtime all allocate through malloc). Counting covers
// a window: Start() sets the count to zero, so the figures are what was
// allocated and not yet released since then, whatever was in use before (the
// benchmark's input, for instance). Bytes are the allocator's chunks, its own
// header included. Only where malloc can be replaced (glibc, no sanitizer);
// elsewhere Available() is false and every figure is 0.
namespace Heap_Counter {

struct Figures
{
    qint64 now = 0;         // bytes in use now
    qint64 peak = 0;        // the most in use at any moment
    qint64 allocations = 0; // allocations made
};

bool Available();
void Start();
// Counting goes on; the next figures keep growing from these.
Figures Read();
// The peak starts again from what is in use now, for the next stage.
void Reset_Peak();
void Stop();

} // namespace Heap_Counter
