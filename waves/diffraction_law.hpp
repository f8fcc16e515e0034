// The steps of the diffraction coefficient law, private to waves/.  The
// passes of the coefficient iteration call them wall by wall, and
// diffraction_law is made of them: the law the model runs and the law the
// tests check are one, and a change of any of its constants shows in both.
#pragma once

#include <cmath>

#include "state/groups.hpp"

namespace shorvex::diffraction {

// The angle from the shadow line as the law takes it: 6 above 6.
inline r32 law_angle(r32 theta) { return theta > 6.0f ? 6.0f : theta; }

// The law's exponent theta SW, for the spreading ratio SW = SMAX / WMAX.
inline r32 law_exponent(r32 theta, r32 SW) { return theta * SW; }

// The coefficient sqrt((1 + tanh(theta SW)) / 2) from p = exp(theta SW): the
// library's exponential is taken in a pass of its own.
inline r32 law_coefficient(r32 p) { return std::sqrt(0.5f * (1.0f + (p - 1.0f / p) / (p + 1.0f / p))); }

}  // namespace shorvex::diffraction
