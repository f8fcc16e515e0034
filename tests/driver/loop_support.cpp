/*
 * Reads what a run wrote and writes inputs for straight-coast runs. number turns one fixed-width
 * field into a double, or NaN when the field is not a plain number. fields_of cuts a line into
 * fields of one width, and result_records and table_after build on both. The label readers take
 * the label's last occurrence.
 */
#include "tests/driver/loop_support.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace shorvex::testing {

namespace {

// The field must hold exactly one token that strtod consumes whole and that is finite. Blanks, two
// tokens, trailing characters or asterisks all give NaN, so a missing value never reads as zero.
double number(const std::string& field) {
    std::istringstream in(field);
    std::string token, rest;
    if (!(in >> token) || (in >> rest)) return std::numeric_limits<double>::quiet_NaN();
    char* end = nullptr;
    const double v = std::strtod(token.c_str(), &end);
    if (end == token.c_str() || *end != '\0' || !std::isfinite(v)) return std::numeric_limits<double>::quiet_NaN();
    return v;
}

// The fields of `width` columns of a line, from column `first`.
void fields_of(const std::string& line, std::size_t first, int width, std::vector<double>& out, int count) {
    // Stops at the line's end or once `out` holds `count` values, so the count spans calls that
    // append to one vector. A short last field is still parsed.
    for (std::size_t at = first; at < line.size() && static_cast<int>(out.size()) < count; at += width) {
        out.push_back(number(line.substr(at, width)));
    }
}

}  // namespace

std::vector<int> dates_of(const std::vector<ResultRecord>& records) {
    std::vector<int> dates;
    for (const auto& r : records) dates.push_back(r.date);
    return dates;
}

std::vector<ResultRecord> result_records(const std::string& name) {
    // Takes the extension after the last dot. With no dot, rfind gives npos, npos + 1 wraps to 0,
    // and the whole name is tested.
    const std::string ext = name.substr(name.rfind('.') + 1);
    const int width = ext == "qtr" || ext.starts_with("mq") || ext.starts_with("xsh") ? 16 : 14;
    std::istringstream in(read_file(name));
    std::vector<ResultRecord> records;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        if (line.size() < 8) continue;
        ResultRecord r;
        r.date = std::atoi(line.substr(0, 8).c_str());
        fields_of(line, 8, width, r.values, 1 << 20);
        records.push_back(r);
    }
    return records;
}

std::vector<double> table_after(const std::string& text, const std::string& title, int count, int width,
                                std::size_t from) {
    const std::size_t at = text.find(title, from);
    if (at == std::string::npos) return {};
    // Reading starts on the line after the title's line, since line_start points at the newline
    // that ends it. A title on an unterminated last line gives no values.
    std::size_t line_start = text.find('\n', at);
    std::vector<double> values;
    // Lines are joined until `count` values are gathered, so 25 values at ten a line come from
    // three lines.
    while (line_start != std::string::npos && static_cast<int>(values.size()) < count) {
        const std::size_t next = text.find('\n', line_start + 1);
        const std::string line =
            text.substr(line_start + 1, next == std::string::npos ? std::string::npos : next - line_start - 1);
        fields_of(line, 0, width, values, count);
        line_start = next;
    }
    return values;
}

double total_volume_change(const std::string& print) {
    const std::string label = "CALCULATED TOTAL VOLUMETRIC CHANGE = ";
    const std::size_t at = print.rfind(label);
    if (at == std::string::npos) return std::numeric_limits<double>::quiet_NaN();
    // Reads a fixed 14 characters after the label.
    return std::stod(print.substr(at + label.size(), 14));
}

double value_after(const std::string& print, const std::string& label) {
    const std::size_t at = print.rfind(label);
    if (at == std::string::npos) return std::numeric_limits<double>::quiet_NaN();
    return std::stod(print.substr(at + label.size(), print.find('\n', at) - at - label.size()));
}

DriverRun run_straight_coast(const std::string& config, const std::string& waves, Release release,
                             const std::string& control) {
    Files files = {{"beach.shi", cell_file(200, 100.0)}, {"beach.wav", waves}, {"zero.reg", cell_file(200, 0.0)}};
    if (release == Release::Full) files["case.cntmcxsh"] = control;
    const bool dated = config.find("WAVEID") != std::string::npos;
    return run_case(driver_config(200, "DX: 20\nIREG: 3\nREGFILE: zero.reg\n" + config,
                                  dated ? std::initializer_list<std::string_view>{"WAVEID"}
                                        : std::initializer_list<std::string_view>{}),
                    files, release);
}

int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    // The search resumes after each match, so overlaps are not counted: "aa" in "aaaa" gives 2.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

std::string constant_waves(double height, double period, double direction) {
    std::ostringstream out;
    out << height << ' ' << period << ' ' << direction << '\n';
    return out.str();
}

std::string wave_record(int date, int hour, double height, double period, double direction) {
    char record[96];
    std::snprintf(record, sizeof record, "%08d %02d00 %g %g %g\n", date, hour, height, period, direction);
    return record;
}

std::string dated_waves(int start, int count, int hours, double height, double period, double direction) {
    std::string out;
    for (int k = 0; k < count; ++k) {
        const int h = k * hours;
        // Hours past a day are added to the date number, not carried through a calendar. For
        // example, start 20000130, hours 12 and k 5 give h 60, so the record is dated 20000132 at
        // hour 12.
        out += wave_record(start + h / 24, h % 24, height, period, direction);
    }
    return out;
}

}  // namespace shorvex::testing
