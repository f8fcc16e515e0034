/*
 * Builds the configuration text of a tidal inlet and its dredging events for the driver tests, and
 * reads and checks the fixed-width records of an inlet volume file. inlet_lines and dredging_event
 * return "KEY: value" lines. A dredging event's text is meant for InletLines::more, which
 * inlet_lines places after JBCR and before IINLE. inlet_records parses the records, and
 * expect_records_at_save_times checks their step numbers against the save schedule.
 */
#include "tests/driver/inlets_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "tests/driver/driver_harness.hpp"

namespace shorvex::testing {

namespace {
// Default stream format with 10 significant digits, so 1.0e6 is written as 1000000.
std::string number(double v) {
    std::ostringstream out;
    out.precision(10);
    out << v;
    return out.str();
}
}  // namespace

std::string inlet_lines(const InletLines& inlet) {
    static const char* const kVolumes[6] = {"VVSE", "VVSF", "VVSBL", "VVSBR", "VVSAL", "VVSAR"};
    static const char* const kEquilibria[6] = {"VVSEQ", "VVSFQ", "VVSBQL", "VVSBQR", "VVSAQL", "VVSAQR"};
    std::string out = "IINLS: " + std::to_string(inlet.first) + "\n";
    if (!inlet.name.empty()) out += "INLNAME: " + inlet.name + "\n";
    out += "JBCL: " + number(inlet.jbcl) + "\nJBCR: " + number(inlet.jbcr) + "\n" + inlet.more;
    out += "IINLE: " + std::to_string(inlet.last) + "\n";
    out += "IBYPL1: " + std::to_string(inlet.left_zone[0]) + "\nIBYPL2: " + std::to_string(inlet.left_zone[1]) + "\n";
    out += "IBYPR1: " + std::to_string(inlet.right_zone[0]) + "\nIBYPR2: " + std::to_string(inlet.right_zone[1]) + "\n";
    // Entry r of volume and of equilibrium goes with name r of its table, in the order of the
    // struct's comment.
    for (int r = 0; r < 6; ++r) out += std::string(kVolumes[r]) + ": " + number(inlet.volume[r]) + "\n";
    for (int r = 0; r < 6; ++r) out += std::string(kEquilibria[r]) + ": " + number(inlet.equilibrium[r]) + "\n";
    if (inlet.position_lines) out += "YINLL: " + number(inlet.yinll) + "\nYINLR: " + number(inlet.yinlr) + "\n";
    return out;
}

std::string dredging_event(int code, int start, int end, double volume, double days) {
    return "IMOR: " + std::to_string(code) + "\nIDREDS: " + std::to_string(start) + "\nIDREDE: " + std::to_string(end) +
           "\nDRDAY: " + number(days) + "\nDREDV: " + number(volume) + "\n";
}

std::vector<InletRecord> inlet_records(const std::string& name) {
    std::istringstream in(read_file(name));
    std::vector<InletRecord> records;
    std::string line;
    // Skips up to two header lines; a file with fewer yields no records.
    for (int header = 0; header < 2 && std::getline(in, line); ++header) {
    }
    while (std::getline(in, line)) {
        InletRecord r;
        r.text = line;
        // "(I8,1X,16F14.0,4X,I8)"
        if (line.size() < 9 + 16 * 14 + 4 + 8) {
            // A line shorter than 8+1+224+4+8 = 245 characters keeps only its text, with step 0,
            // no values and date 0.
            records.push_back(r);
            continue;
        }
        r.step = std::atoi(line.substr(0, 8).c_str());
        // Value v spans columns 9+14v to 22+14v; strtod skips the leading blanks.
        for (int v = 0; v < 16; ++v) r.values.push_back(std::strtod(line.substr(9 + 14 * v, 14).c_str(), nullptr));
        r.date = std::atoi(line.substr(9 + 16 * 14 + 4, 8).c_str());
        records.push_back(r);
    }
    return records;
}

void expect_records_at_save_times(const std::vector<InletRecord>& records, double step, double save,
                                  double longest, double run) {
    // The save times up to `hours`, counted with room for the decimals of
    // the steps' hours.
    const auto saves_to = [save](double hours) { return std::floor(hours / save + 1.0e-9); };
    double before = 0.0;
    for (const InletRecord& r : records) {
        const double hours = r.step * step;
        // Example: save 3, before 2, hours 4 give first = floor(2/3)+1 = 1 and last = floor(4/3) =
        // 1, so the record holds save time 3.
        const double first = saves_to(before) + 1.0, last = saves_to(hours);
        EXPECT_GE(last, first) << "the record at hour " << hours << " holds no save time: " << r.text;
        EXPECT_LT(hours - first * save, longest)
            << "the save time at hour " << first * save << " has its record at hour " << hours
            << ", not at the first step that reached it";
        before = hours;
    }
    // The last record must hold the run's final save time.
    EXPECT_EQ(saves_to(before), saves_to(run)) << "the last record is at hour " << before;
}

}  // namespace shorvex::testing
