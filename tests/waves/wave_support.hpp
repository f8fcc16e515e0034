// Helpers shared by the wave tests: a fresh model state per test, the constants
// of one wave component, linear wave theory in double precision as the
// independent truth, and the print file as lines.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "state/groups.hpp"
#include "tests/support/scratch.hpp"
#include "textio/streams.hpp"
#include "waves/waves.hpp"

namespace shorvex::testing {

// Every test starts from the per-realisation reset of the full model.
class WaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_release(Release::Full);
        reset_state();
    }
    void TearDown() override {
        textio::close_all();
        set_release(Release::Full);
    }
};

// SIGMA and K0 of a wave component of period T, stored as the driver does.
inline void use_period(r32 T) {
    a2cfg.SIGMA = (a2dim.PI + a2dim.PI) / T;
    a2cfg.K0 = a2cfg.SIGMA * a2cfg.SIGMA / a2dim.G;
}

// Wave number of omega^2 = g k tanh(k h), by Newton's method in double.
inline double wave_number(double omega, double h, double g) {
    const double k0 = omega * omega / g;
    double k = k0 / std::sqrt(std::tanh(k0 * h));
    for (int i = 0; i < 60; ++i) {
        const double th = std::tanh(k * h);
        const double f = g * k * th - omega * omega;
        const double df = g * th + g * k * h * (1.0 - th * th);
        k -= f / df;
    }
    return k;
}

// n = group speed / phase speed of linear theory.
inline double group_ratio(double k, double h) {
    const double x = 2.0 * k * h;
    return x > 700.0 ? 0.5 : 0.5 * (1.0 + x / std::sinh(x));
}

inline double rel_diff(double a, double b) { return std::fabs(a - b) / std::fabs(b); }

// The bits of a float: the passes over walls must give the scalar kernels'
// results to the last bit.
inline std::uint32_t bits_of(r32 x) { return std::bit_cast<std::uint32_t>(x); }

inline std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// The numbers of list-directed lines, in order.
inline std::vector<double> numbers_of(const std::vector<std::string>& lines) {
    std::vector<double> v;
    for (const auto& line : lines) {
        std::istringstream in(line);
        std::string tok;
        while (in >> tok) v.push_back(std::strtod(tok.c_str(), nullptr));
    }
    return v;
}

// The print file of unit 2 in a scratch folder; lines() closes the files and
// returns what was written.
class PrintFile {
public:
    PrintFile() {
        a2cfg.U_PRT = 2;
        textio::open_unit(textio::Role::Print, 2, "run.prt");
    }
    ~PrintFile() { textio::close_all(); }
    PrintFile(const PrintFile&) = delete;
    PrintFile& operator=(const PrintFile&) = delete;
    std::vector<std::string> lines() {
        textio::close_all();
        return split_lines(dir_.read("run.prt"));
    }

private:
    ScratchDir dir_;
};

}  // namespace shorvex::testing
