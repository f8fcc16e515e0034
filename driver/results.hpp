// The result files: one per quantity, named by the output base name and a
// fixed extension, one record per output time.
#pragma once

#include "state/groups.hpp"
#include "textio/fields.hpp"
#include "textio/streams.hpp"

namespace shorvex {

// Fixed units of the full model's result files.
inline constexpr int U_XSH = 921;
inline constexpr int U_WVO = 922;
inline constexpr int U_HSO = 923;
inline constexpr int U_XSHQW = 924;
inline constexpr int U_XSHQC = 925;
inline constexpr int U_XSHQD = 926;
inline constexpr int U_KTV = 927;
inline constexpr int U_BFSLP = 928;

// The layouts of a record's values: per cell, per wall and the beach-face
// slope.
enum class Layout { Cell, Wall, Slope };

struct FieldLayout {
    int width;
    int decimals;
};
// F14.3, F16.3 and F14.5; release 1.1 writes F14.2 and F16.0.
FieldLayout field_layout(Layout layout);

// Writes one record to the result file on `unit`: the date in 8 columns,
// then value(1..n) in the layout.  Nothing when the file is not open.
template <class ValueOf>
void write_result(int unit, Layout layout, i32 date, int n, ValueOf value) {
    textio::Stream* s = textio::unit(textio::Role::Result, unit);
    if (!s) return;
    const FieldLayout f = field_layout(layout);
    // One record kept from call to call: a record written in the time loop
    // reuses its text.
    static textio::Record r;
    r.i(8, date);
    for (int i = 1; i <= n; ++i) r.f(f.width, f.decimals, static_cast<double>(value(i)));
    r.write_to(*s);
}

}  // namespace shorvex
