#include "state/array.hpp"

#include <cstdio>
#include <cstdlib>

namespace shorvex {

void index_fault(long index, long extent, long second_index, long second_extent) {
    if (second_extent == 0) {
        std::fprintf(stderr, "Array index out of range: %ld not in 1..%ld\n", index, extent);
    } else {
        std::fprintf(stderr, "Array index out of range: (%ld, %ld) not in (1..%ld, 1..%ld)\n",
                     index, second_index, extent, second_extent);
    }
    std::fflush(stderr);
    std::abort();
}

namespace detail {

void* zeroed_block(std::size_t bytes) {
    // calloc hands large blocks straight from the operating system, already
    // zero, so only the pages a run touches are ever committed.
    void* p = std::calloc(bytes > 0 ? bytes : 1, 1);
    if (p == nullptr) {
        std::fprintf(stderr, "Out of memory: cannot allocate %zu bytes for a model array\n", bytes);
        std::fflush(stderr);
        std::abort();
    }
    return p;
}

}  // namespace detail
}  // namespace shorvex
