/*
 * Wraps the malloc family: the replacements hand their calls on to glibc's allocator and, while a
 * window is open, record chunk sizes in shared atomics. New blocks pass through Counted(),
 * releases and resizes go to Add(), which also raises the peak. Start() must come first, since
 * nothing is counted before it; Read() and Reset_Peak() serve the window until Stop(). Without
 * glibc, or under the address or thread sanitizer, stubs take the place of all this.
 */
#include "relvane/bench/heap_counter.h"

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define HEAP_COUNTER_REPLACES_MALLOC 1
#endif

#ifdef HEAP_COUNTER_REPLACES_MALLOC

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>

#include <malloc.h>
#include <unistd.h>

// glibc's own allocator under its exported names: this executable's malloc
// and friends replace the library's for every shared library too (glibc
// supports replacing them by symbol interposition), and hand on to these.
extern "C" {
void *__libc_malloc(size_t size);
void __libc_free(void *pointer);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *pointer, size_t size);
void *__libc_memalign(size_t alignment, size_t size);
}

namespace {

// Off outside a window: then each call costs one relaxed load, so that timed
// runs are not slowed by the shared counters.
std::atomic<bool> Counting{false};
std::atomic<long long> Live{0};
std::atomic<long long> Peak{0};
std::atomic<long long> Calls{0};

long long Chunk_Bytes(void *pointer)
{
    // On 64-bit glibc a block with 24 usable bytes counts as 32, the header word included.
    return pointer ? static_cast<long long>(malloc_usable_size(pointer) + sizeof(size_t)) : 0;
}

void Add(long long bytes)
{
    const long long now = Live.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    long long peak = Peak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends as soon as another thread has stored a
    // figure at least as high.
    while (now > peak && !Peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

void *Counted(void *pointer)
{
    if (pointer && Counting.load(std::memory_order_relaxed)) {
        Add(Chunk_Bytes(pointer));
        Calls.fetch_add(1, std::memory_order_relaxed);
    }
    return pointer;
}

void *Aligned(size_t alignment, size_t size)
{
    return Counted(__libc_memalign(alignment, size));
}

size_t Page_Size()
{
    static const size_t size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

} // namespace

extern "C" {

void *malloc(size_t size) noexcept
{
    return Counted(__libc_malloc(size));
}

void free(void *pointer) noexcept
{
    // The size is read before the release; afterwards the pointer may no longer be queried.
    if (pointer && Counting.load(std::memory_order_relaxed))
        Add(-Chunk_Bytes(pointer));
    __libc_free(pointer);
}

void *calloc(size_t count, size_t size) noexcept
{
    return Counted(__libc_calloc(count, size));
}

void *realloc(void *pointer, size_t size) noexcept
{
    if (!Counting.load(std::memory_order_relaxed))
        return __libc_realloc(pointer, size);
    const long long before = Chunk_Bytes(pointer);
    void *moved = __libc_realloc(pointer, size);
    // A resize adds only the difference (from 32 to 48 adds 16) and counts as a call only when it
    // starts from null. A failed one leaves the old block, and so the figures, as they are.
    if (moved) {
        Add(Chunk_Bytes(moved) - before);
        if (!pointer)
            Calls.fetch_add(1, std::memory_order_relaxed);
    } else if (pointer && size == 0) {
        Add(-before); // released
    }
    return moved;
}

void *reallocarray(void *pointer, size_t count, size_t size) noexcept
{
    size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(pointer, bytes);
}

void *memalign(size_t alignment, size_t size) noexcept
{
    return Aligned(alignment, size);
}

void *aligned_alloc(size_t alignment, size_t size) noexcept
{
    return Aligned(alignment, size);
}

int posix_memalign(void **result, size_t alignment, size_t size) noexcept
{
    // Alignment 24 fails here: 24 & 23 is 16, so it is no power of two.
    if (alignment < sizeof(void *) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void *pointer = Aligned(alignment, size);
    if (!pointer)
        return ENOMEM;
    *result = pointer;
    return 0;
}

void *valloc(size_t size) noexcept
{
    return Aligned(Page_Size(), size);
}

void *pvalloc(size_t size) noexcept
{
    const size_t page = Page_Size();
    // Rounds up to whole pages: with 4096-byte pages, 5000 becomes 8192.
    return Aligned(page, (size + page - 1) / page * page);
}

} // extern "C"

namespace Heap_Counter {

bool Available()
{
    return true;
}

void Start()
{
    // Closed first, so that calls beginning in other threads do not count into half-cleared
    // figures.
    Counting.store(false);
    Live.store(0);
    Peak.store(0);
    Calls.store(0);
    Counting.store(true);
}

Figures Read()
{
    Figures f;
    f.now = Live.load();
    f.peak = Peak.load();
    f.allocations = Calls.load();
    return f;
}

void Reset_Peak()
{
    Peak.store(Live.load());
}

void Stop()
{
    Counting.store(false);
}

} // namespace Heap_Counter

#else

namespace Heap_Counter {

bool Available()
{
    return false;
}

void Start()
{
}

Figures Read()
{
    return Figures();
}

void Reset_Peak()
{
}

void Stop()
{
}

} // namespace Heap_Counter

#endif
