// The uniform stream and the normal deviates built from it.
#include "extension/extension.hpp"

namespace shorvex {

namespace {
constexpr i32 MODULUS = kUniformModulus;
UniformStream stream;
}  // namespace

r32 UniformStream::next() {
    // x(n) = x(n - 5) - x(n - 17), taken in 0..32766: every entry stays below
    // the modulus, so no integer operation overflows.
    i32 K = M(first) - M(second);
    if (K < 0) K = K + MODULUS;
    M(second) = K;
    first = first == 1 ? 17 : first - 1;
    second = second == 1 ? 17 : second - 1;
    return static_cast<r32>(K) / static_cast<r32>(MODULUS);
}

UniformStream& uniform_stream() { return stream; }

r32 UNI(i32 /*JSEED*/) { return stream.next(); }

r32 RANDGS(r32 MEAN, r32 SD, i32 JSEED) {
    r32 S = -6.0f;
    for (int k = 1; k <= 12; ++k) S = S + UNI(JSEED);
    return MEAN + SD * S;
}

}  // namespace shorvex
