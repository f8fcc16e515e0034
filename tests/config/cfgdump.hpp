// A canonical text dump of the state a configuration reading filled, for
// tests that compare it with expectations written by hand.
//
// One line per item: "a2spd.NX = 20"; arrays list their non-zero elements,
// runs of equal values folded: "a2cfg.HCNGF(1:4001) = 1"; texts trimmed in
// quotes; reals as round-trip decimals.
#pragma once

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "config/getcfg.hpp"

namespace shorvex::testing {

namespace dump_detail {
inline std::string num(float v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.9g", static_cast<double>(v));
    return b;
}
inline std::string num(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}
inline std::string num(std::int64_t v) { return std::to_string(v); }
inline std::string num(std::int32_t v) { return std::to_string(v); }
inline std::string num(std::int16_t v) { return std::to_string(v); }
inline std::string num(bool v) { return v ? "T" : "F"; }
template <std::size_t N>
inline std::string num(const Text<N>& t) {
    std::string s(1, '"');
    s.append(t.trimmed()).push_back('"');
    return s;
}
inline std::string num(const std::string& t) {
    std::string s(1, '"');
    s.append(t).push_back('"');
    return s;
}

template <class T>
bool is_zero(const T& v) {
    if constexpr (std::is_arithmetic_v<T>) {
        return v == T{};
    } else {
        return v.blank();
    }
}

// Non-zero elements 1..n of a 1-D array, equal neighbours folded into runs.
template <class Get>
void runs(std::ostream& out, const std::string& name, int n, Get get) {
    int i = 1;
    while (i <= n) {
        const auto v = get(i);
        int j = i;
        while (j + 1 <= n && get(j + 1) == v) ++j;
        if (!is_zero(v)) {
            out << name << "(" << i;
            if (j > i) out << ":" << j;
            out << ") = " << num(v) << "\n";
        }
        i = j + 1;
    }
}

struct Dumper {
    std::ostream& out;
    template <class T>
        requires std::is_arithmetic_v<T>
    void item(const std::string& name, T& v) {
        out << name << " = " << num(v) << "\n";
    }
    template <std::size_t N>
    void item(const std::string& name, Text<N>& v) {
        out << name << " = " << num(v) << "\n";
    }
    void item(const std::string& name, std::string& v) { out << name << " = " << num(v) << "\n"; }
    template <class T, int N>
    void item(const std::string& name, Arr<T, N>& a) {
        runs(out, name, N, [&](int i) { return a(i); });
    }
    template <class T, int N1, int N2>
    void item(const std::string& name, Arr2<T, N1, N2>& a) {
        for (int j = 1; j <= N2; ++j) {
            runs(out, name + "(*," + std::to_string(j) + ")", N1, [&](int i) { return a(i, j); });
        }
    }
    template <class T, int N>
    void item(const std::string& name, LazyArr<T, N>& a) {
        if (a.allocated()) runs(out, name, N, [&](int i) { return a(i); });
    }
    template <class T, int N1, int N2>
    void item(const std::string& name, LazyArr2<T, N1, N2>& a) {
        if (!a.allocated()) return;
        for (int i = 1; i <= N1; ++i) {
            runs(out, name + "(" + std::to_string(i) + ",*)", N2, [&](int j) { return a(i, j); });
        }
    }
    template <class T, int N1, int N2>
    void item(const std::string& name, DynArr2<T, N1, N2>& a) {
        out << name << ".extents = " << a.extent1() << "," << a.extent2() << "\n";
        for (int j = 1; j <= a.extent2(); ++j) {
            runs(out, name + "(*," + std::to_string(j) + ")", a.extent1(), [&](int i) { return a(i, j); });
        }
    }
};

}  // namespace dump_detail

using dump_detail::Dumper;

void dump_state(std::ostream& out, const AdaptiveStepArgs& step, const BudgetArgs& budget, bool result);

struct ConfigRun {
    std::string console;  // what the realisations wrote to standard output
    std::string dump;     // the dump after each realisation, each after a "=== realisation k" line
    int exit_code = -1;
};

// Writes `config` to case.cfg in the current (scratch) folder and runs, in a
// child process, the per-realisation reset and the reader `realisations` times.
ConfigRun run_config(const std::string& config, int realisations = 1, bool v1 = false);

// The same with the reader given `path` (which must hold the configuration)
// and `after_each` adding its own lines to every realisation's dump.
ConfigRun run_config_at(const std::string& config, int realisations, bool v1, const std::string& path,
                        const std::function<void(std::ostream&)>& after_each);

// Writes `config` to case.cfg and runs body(dump) in a child process; what the
// body wrote to `dump` and flushed before it ended comes back as the run's dump.
// Every input file the configuration names is created empty first when it is
// missing (see create_named_inputs), unless an InputsAsGiven is alive.
ConfigRun run_case(const std::string& config, const std::function<void(std::ostream&)>& body);

// The model never creates a missing input file.  Tests of the reader that do
// not care about a data file's content name files they never wrote: this
// creates, empty, every input file the configuration text names, as the
// reader takes the names from its lines, that does not exist yet (a name that
// could not be a file of the folder is left alone).
void create_named_inputs(const std::string& config);

// While one lives, the runs above create no input file: the tests of files
// that are missing or cannot be opened.
struct InputsAsGiven {
    InputsAsGiven();
    ~InputsAsGiven();
    InputsAsGiven(const InputsAsGiven&) = delete;
    InputsAsGiven& operator=(const InputsAsGiven&) = delete;
};

// The value of a dump line "name = value" of the first (or given) realisation,
// or "<none>" when the dump has no such line.
std::string dump_value(const std::string& dump, const std::string& name, int realisation = 1);

// Elements 1..n of a dumped 1-D array of the first realisation, as value
// texts ("0" where the dump has no line, since zeros are left out).
std::vector<std::string> dump_array(const std::string& dump, const std::string& name, int n);

}  // namespace shorvex::testing
