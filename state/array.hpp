// One-based arrays of fixed capacity for the model state and the routines.
//
// The model's equations number cells 1..N and walls 1..N+1, and the code reads
// best when it does the same: Y(I), Q(I+1), IDREDS(INL, IEV).  Indices are
// checked in debug and test builds (SHORVEX_BOUNDS_CHECK); release builds pay
// nothing for them.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace shorvex {

// Reports an index outside an array's extent and aborts (debug and test builds).
[[noreturn]] void index_fault(long index, long extent, long second_index = 0,
                              long second_extent = 0);

#ifdef SHORVEX_BOUNDS_CHECK
inline void check_index(long i, long n) {
    if (i < 1 || i > n) index_fault(i, n);
}
inline void check_index2(long i, long n1, long j, long n2) {
    if (i < 1 || i > n1 || j < 1 || j > n2) index_fault(i, n1, j, n2);
}
#else
inline void check_index(long, long) {}
inline void check_index2(long, long, long, long) {}
#endif

// Fixed-capacity array with elements 1..N held in place.
template <class T, int N>
struct Arr {
    static_assert(N > 0);
    T v[N]{};

    static constexpr int capacity = N;

    T& operator()(int i) {
        check_index(i, N);
        return v[i - 1];
    }
    const T& operator()(int i) const {
        check_index(i, N);
        return v[i - 1];
    }
    // Address of element i, for readers that fill a run of elements.
    T* at(int i) {
        check_index(i, N);
        return &v[i - 1];
    }
    void fill(const T& x) {
        for (T& e : v) e = x;
    }
};

// Fixed-capacity two-dimensional array, elements (1..N1, 1..N2); the first
// index runs fastest in memory, as the model's loops over walls expect.
template <class T, int N1, int N2>
struct Arr2 {
    static_assert(N1 > 0 && N2 > 0);
    T v[static_cast<std::size_t>(N1) * N2]{};

    static constexpr int extent1 = N1;
    static constexpr int extent2 = N2;

    T& operator()(int i, int j) {
        check_index2(i, N1, j, N2);
        return v[(i - 1) + static_cast<std::size_t>(N1) * (j - 1)];
    }
    const T& operator()(int i, int j) const {
        check_index2(i, N1, j, N2);
        return v[(i - 1) + static_cast<std::size_t>(N1) * (j - 1)];
    }
    void fill(const T& x) {
        for (T& e : v) e = x;
    }
};

namespace detail {
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
// Zeroed storage that the operating system commits only where it is touched.
void* zeroed_block(std::size_t bytes);
}  // namespace detail

// Large two-dimensional array of fixed capacity whose storage is taken on
// first use and given back by clear(): a run that never touches it, or touches
// a corner of it, does not commit the whole capacity.  Reads of an untouched
// array see zeros, as for Arr2.
template <class T, int N1, int N2>
class LazyArr2 {
public:
    static constexpr int extent1 = N1;
    static constexpr int extent2 = N2;

    T& operator()(int i, int j) {
        check_index2(i, N1, j, N2);
        return data()[(i - 1) + static_cast<std::size_t>(N1) * (j - 1)];
    }
    // Back to all zeros, without touching the storage.
    void clear() { p_.reset(); }
    bool allocated() const { return p_ != nullptr; }

private:
    T* data() {
        if (!p_) {
            p_.reset(static_cast<T*>(detail::zeroed_block(
                sizeof(T) * static_cast<std::size_t>(N1) * N2)));
        }
        return p_.get();
    }
    std::unique_ptr<T, detail::FreeDeleter> p_;
};

// One-dimensional form of LazyArr2.
template <class T, int N>
class LazyArr {
public:
    static constexpr int capacity = N;

    T& operator()(int i) {
        check_index(i, N);
        return data()[i - 1];
    }
    void clear() { p_.reset(); }
    bool allocated() const { return p_ != nullptr; }

private:
    T* data() {
        if (!p_) p_.reset(static_cast<T*>(detail::zeroed_block(sizeof(T) * N)));
        return p_.get();
    }
    std::unique_ptr<T, detail::FreeDeleter> p_;
};

// Two-dimensional array whose extents are known only at run time (for example
// walls x records of a forcing series); sized by resize() within its capacity.
template <class T, int MAX1, int MAX2>
class DynArr2 {
public:
    static constexpr int capacity1 = MAX1;
    static constexpr int capacity2 = MAX2;

    // Zeroed storage for (1..n1, 1..n2); false when the extents exceed the
    // capacity (nothing is allocated then).
    bool resize(int n1, int n2) {
        if (n1 < 0 || n2 < 0 || n1 > MAX1 || n2 > MAX2) return false;
        p_.reset();
        n1_ = n1;
        n2_ = n2;
        const std::size_t count = static_cast<std::size_t>(n1) * n2;
        if (count > 0) p_.reset(static_cast<T*>(detail::zeroed_block(sizeof(T) * count)));
        return true;
    }
    void clear() {
        p_.reset();
        n1_ = n2_ = 0;
    }
    int extent1() const { return n1_; }
    int extent2() const { return n2_; }

    T& operator()(int i, int j) {
        check_index2(i, n1_, j, n2_);
        return p_.get()[(i - 1) + static_cast<std::size_t>(n1_) * (j - 1)];
    }
    const T& operator()(int i, int j) const {
        check_index2(i, n1_, j, n2_);
        return p_.get()[(i - 1) + static_cast<std::size_t>(n1_) * (j - 1)];
    }

private:
    std::unique_ptr<T, detail::FreeDeleter> p_;
    int n1_ = 0;
    int n2_ = 0;
};

}  // namespace shorvex
