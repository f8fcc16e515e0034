#include "tests/config/cfgdump.hpp"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "config/reader_memory.hpp"
#include "tests/support/child.hpp"
#include "tests/support/scratch.hpp"
#include "textio/streams.hpp"

namespace shorvex::testing {

namespace {

std::string num(float v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.9g", static_cast<double>(v));
    return b;
}
std::string num(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}
std::string num(std::int32_t v) { return std::to_string(v); }
std::string num(std::int16_t v) { return std::to_string(v); }
std::string num(bool v) { return v ? "T" : "F"; }
template <std::size_t N>
std::string num(const Text<N>& t) {
    return "\"" + std::string(t.trimmed()) + "\"";
}
std::string num(const std::string& t) { return "\"" + t + "\""; }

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

}  // namespace

void dump_state(std::ostream& out, const AdaptiveStepArgs& step_in, const BudgetArgs& budget_in, bool result) {
    Dumper d{out};
    for_each_member([&](const char* group, const char* name, auto& member, Reset) {
        d.item(std::string(group) + "." + name, member);
    });
    auto& m = cfgmem;
#define SHORVEX_DUMP(x) d.item("reader." #x, m.x)
    SHORVEX_DUMP(K1VARIN);
    SHORVEX_DUMP(K2VARIN);
    SHORVEX_DUMP(HCNGFVARIN);
    SHORVEX_DUMP(ZCNGFVARIN);
    SHORVEX_DUMP(ZCNGAVARIN);
    SHORVEX_DUMP(ABHVARIN);
    SHORVEX_DUMP(DCLOSVARIN);
    SHORVEX_DUMP(IK1NE);
    SHORVEX_DUMP(IK2NE);
    SHORVEX_DUMP(IHCNGFNE);
    SHORVEX_DUMP(IZCNGFNE);
    SHORVEX_DUMP(IZCNGANE);
    SHORVEX_DUMP(IABHNE);
    SHORVEX_DUMP(IDCLOSNE);
    SHORVEX_DUMP(INDXNDG);
    SHORVEX_DUMP(INDXDG);
    SHORVEX_DUMP(DRDAYI);
    SHORVEX_DUMP(SHRINIFIL);
    SHORVEX_DUMP(SHRREGFIL);
    SHORVEX_DUMP(WAVINFIL);
#undef SHORVEX_DUMP
    AdaptiveStepArgs step = step_in;
    BudgetArgs budget = budget_in;
    d.item("arg.DTADAPT", step.DTADAPT);
    d.item("arg.DTMIN", step.DTMIN);
    d.item("arg.DTMAX", step.DTMAX);
    d.item("arg.NSTABDT", step.NSTABDT);
    d.item("arg.NSTABDTMIN", step.NSTABDTMIN);
    d.item("arg.STABMIN", step.STABMIN);
    d.item("arg.STABMAX", step.STABMAX);
    d.item("arg.NVOXAV", budget.NVOXAV);
    d.item("arg.IVOXAV1", budget.IVOXAV1);
    d.item("arg.IVOXAV2", budget.IVOXAV2);
    d.item("arg.NVOXAQ", budget.NVOXAQ);
    d.item("arg.IVOXAQ1", budget.IVOXAQ1);
    d.item("arg.IVOXAQ2", budget.IVOXAQ2);
    out << "result = " << (result ? "T" : "F") << "\n";
}

ConfigRun run_config(const std::string& config, int realisations, bool v1) {
    {
        std::ofstream f("case.cfg", std::ios::binary);
        f << config;
    }
    std::remove("dump.txt");
    ConfigRun run;
    const ChildResult r = run_in_child([&] {
        if (v1) set_release(Release::V1);
        std::ofstream dump("dump.txt");
        for (int k = 1; k <= realisations; ++k) {
            reset_state();
            AdaptiveStepArgs step;
            BudgetArgs budget;
            const bool ok = GETCFG("case.cfg", step, budget);
            dump << "=== realisation " << k << "\n";
            dump_state(dump, step, budget, ok);
            dump.flush();
        }
        textio::stop_run(0);
    });
    run.console = r.out;
    run.exit_code = r.exit_code;
    std::ifstream in("dump.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    run.dump = ss.str();
    return run;
}

std::string dump_value(const std::string& dump, const std::string& name, int realisation) {
    const std::string head = "=== realisation " + std::to_string(realisation) + "\n";
    std::size_t from = dump.find(head);
    if (from == std::string::npos) return "<none>";
    const std::size_t to = dump.find("=== realisation", from + head.size());
    const std::string key = "\n" + name + " = ";
    const std::size_t at = dump.find(key, from + head.size() - 1);
    if (at == std::string::npos || (to != std::string::npos && at > to)) return "<none>";
    const std::size_t start = at + key.size();
    return dump.substr(start, dump.find('\n', start) - start);
}

}  // namespace shorvex::testing
