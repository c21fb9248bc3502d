// Replaces the global allocation functions of the program it is linked into (kvlcons_counting)
// with ones that count every allocation and the bytes held. When the environment names a
// file in KELVANE_ALLOCATION_COUNT, the count is written there at exit, and when it names one
// in KELVANE_ALLOCATION_PEAK, the most bytes held at once (as the allocator hands them out,
// malloc_usable_size), so the program's own output stays as it is. Used by
// tests/bench/convert_corpus.sh for its allocations per line and by the tests that bound the
// memory of a conversion.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <new>

static long long allocationCount = 0;
static long long bytesHeld = 0;
static long long peakBytesHeld = 0;
static bool reportRegistered = false;

static void WriteCount(const char* variable, long long value) {
  const char* path = std::getenv(variable);
  if (path == nullptr || *path == '\0') return;
  std::FILE* file = std::fopen(path, "w");
  if (file == nullptr) return;
  std::fprintf(file, "%lld\n", value);
  std::fclose(file);
}

static void WriteAllocationCount() {
  WriteCount("KELVANE_ALLOCATION_COUNT", allocationCount);
  WriteCount("KELVANE_ALLOCATION_PEAK", peakBytesHeld);
}

static void* Counted(void* p) {
  if (p == nullptr) throw std::bad_alloc();
  if (!reportRegistered) {
    reportRegistered = true;
    std::atexit(WriteAllocationCount);
  }
  ++allocationCount;
  bytesHeld += static_cast<long long>(malloc_usable_size(p));
  if (bytesHeld > peakBytesHeld) peakBytesHeld = bytesHeld;
  return p;
}

static void* CountedAllocation(std::size_t size) { return Counted(std::malloc(size == 0 ? 1 : size)); }

static void* CountedAlignedAllocation(std::size_t size, std::align_val_t alignment) {
  const auto align = static_cast<std::size_t>(alignment);
  return Counted(std::aligned_alloc(align, (size + align - 1) / align * align));
}

static void Release(void* p) {
  if (p == nullptr) return;
  bytesHeld -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}

void* operator new(std::size_t size) { return CountedAllocation(size); }
void* operator new[](std::size_t size) { return CountedAllocation(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return CountedAllocation(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return CountedAlignedAllocation(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return CountedAlignedAllocation(size, alignment);
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
