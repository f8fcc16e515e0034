// The list-directed reader over a file: reads of every kind of item, record
// after record (and a record a line), until the data ends or a value does not
// fit or a line is short, each after a rewind; then a step back, and a read
// that must succeed.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tests/fuzz/harness.hpp"
#include "textio/listin.hpp"
#include "textio/streams.hpp"

namespace shorvex::fuzz {

int fuzz_input(std::string_view data) {
    using textio::ReadStatus;
    write_file("list.dat", data);
    if (!textio::open_unit(textio::Role::Result, 10, "list.dat")) return 0;
    textio::Stream& s = *textio::unit(textio::Role::Result, 10);

    std::int32_t i = 0;
    std::int16_t h = 0;
    float r = 0.0f;
    double d = 0.0;
    bool b = false;
    textio::FixedText<8> t;
    std::string w;
    float rs[4] = {};
    std::int32_t is[3] = {};
    std::int16_t hs[2] = {};
    double ds[2] = {};

    auto until_end = [&](auto read) {
        s.rewind();
        for (int k = 0; k < 64 && read().status == ReadStatus::Ok; ++k) {
        }
    };
    until_end([&] { return textio::read_file(s, {i, h, std::span<std::int32_t>(is)}); });
    until_end([&] { return textio::read_file(s, {r, d, std::span<float>(rs), std::span<double>(ds)}); });
    until_end([&] { return textio::read_file(s, {b, t, w}); });
    until_end([&] { return textio::read_file(s, {i, r, w, b, std::span<std::int16_t>(hs), t, d}); });
    // A record a line, as the dated wave, water-level and tidal-current files are read.
    until_end([&] { return textio::read_line_record(s, {i, h, r, std::span<double>(ds), w}); });
    // The same items over the data as one record, as a configuration value.
    textio::read_text(data, {i, h, r, d, b, t, w, std::span<float>(rs)});

    s.backspace();
    s.backspace();
    textio::read_file(s, {w, d});
    s.rewind();
    textio::read_file_or_stop(s, {i, r, d, t});
    return 0;
}

}  // namespace shorvex::fuzz
