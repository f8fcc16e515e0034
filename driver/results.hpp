// The result files: one per quantity, named by the output base name and a
// fixed extension, one record per output time.
#pragma once

#include <cstddef>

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

// The text of the record being written to a result file: one for every
// result file and every record, kept from one save step (and realisation)
// to the next, so that once the longest record has been written, writing a
// record in the time loop takes no new memory.
class ResultRecord {
public:
    // The record, empty, to be built and written.
    textio::Record& start() {
        record_.clear();
        return record_;
    }
    // The characters the kept text has room for.
    std::size_t room() const { return record_.str().capacity(); }

private:
    textio::Record record_;
};
extern ResultRecord result_record;

// Writes one record to the result file on `unit`: the date in 8 columns,
// then value(1..n) in the layout.  Nothing when the file is not open.
template <class ValueOf>
void write_result(int unit, Layout layout, i32 date, int n, ValueOf value) {
    textio::Stream* s = textio::unit(textio::Role::Result, unit);
    if (!s) return;
    const FieldLayout f = field_layout(layout);
    textio::Record& r = result_record.start();
    r.i(8, date);
    for (int i = 1; i <= n; ++i) r.f(f.width, f.decimals, static_cast<double>(value(i)));
    r.write_to(*s);
}

}  // namespace shorvex
