// The cell value files: the line layout of the reader (ten values to a line,
// a line read at a time), the three "too few values" stops, the cell-spacing
// file with its unit and width checks, and which files are read when.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/state.hpp"
#include "tests/config/getcfg_cases.hpp"
#include "tests/driver/driver_harness.hpp"
#include "textio/streams.hpp"

namespace shorvex {
namespace {

using testing::cell_file;
using testing::driver_config;
using testing::error_line;
using testing::line;

std::string seq(int from, int to) {
    std::string s;
    for (int v = from; v <= to; ++v) {
        if (v > from) s += ' ';
        s += std::to_string(v);
    }
    return s;
}

std::vector<double> values(int from, int to) {
    std::vector<double> v;
    for (int x = from; x <= to; ++x) v.push_back(x);
    return v;
}

struct LayoutRow {
    const char* what;
    std::string lines;  // value lines (the header records are read before)
    int n;
    int first;
    std::vector<double> expected;  // empty: the file ends too early
    std::string next;              // the record a following read gets
};

template <class T>
void check_layout(const LayoutRow& r) {
    SCOPED_TRACE(r.what);
    testing::ScratchDir dir;
    dir.write("cells.txt", r.lines);
    ASSERT_TRUE(textio::open_unit(textio::Role::InitialShoreline, 4, "cells.txt"));
    textio::Stream& s = *textio::unit(textio::Role::InitialShoreline, 4);
    std::vector<T> out(static_cast<std::size_t>(r.n), T(-1));
    const bool ok = read_cell_values(s, r.n, r.first, std::span<T>(out));
    EXPECT_EQ(ok, !r.expected.empty());
    if (ok) {
        for (int i = 0; i < r.n; ++i) EXPECT_EQ(out[i], static_cast<T>(r.expected[i])) << "cell " << i + 1;
        std::string record;
        const bool more = s.read_record(record) == textio::GetStatus::Ok;
        EXPECT_EQ(more ? record : "<end>", r.next);
    }
    textio::close_unit(textio::Role::InitialShoreline, 4);
}

TEST(CellValues, LineLayout) {
    const std::vector<LayoutRow> rows = {
        {"25 cells: two full lines and five values; a sixth value is ignored, line 4 never read",
         seq(1, 10) + "\n" + seq(11, 20) + "\n" + seq(21, 26) + "\nnot read\n", 25, 1, values(1, 25), "not read"},
        {"10 cells come from the first line alone", seq(1, 10) + "\nnot read\n", 10, 1, values(1, 10), "not read"},
        {"a line of 12 values gives its first ten", seq(1, 10) + " 98 99\n" + seq(11, 15) + "\nnext\n", 15, 1,
         values(1, 15), "next"},
        {"a line of 8 values takes two from the next, whose rest is dropped",
         seq(1, 8) + "\n9 10 77 77\n" + seq(11, 15) + "\nnext\n", 15, 1, values(1, 15), "next"},
        {"separators: commas, tabs, blanks; a last line without a line end",
         "1,2,\t3 4  5,6 7\t8 9 10\n11 12", 12, 1, values(1, 12), "<end>"},
        {"an empty line holds no values", seq(1, 10) + "\n\n" + seq(11, 13) + "\nnext\n", 13, 1, values(1, 13),
         "next"},
        {"first cell 13: one line skipped whole, two values of the next",
         "skipped record\n0 0 " + seq(13, 20) + "\n" + seq(21, 30) + "\nnext\n", 12, 13, values(13, 24), "next"},
        {"one value short", seq(1, 10) + "\n" + seq(11, 19) + "\n", 20, 1, {}, ""},
        {"no value line at all", "", 3, 1, {}, ""},
        {"the skipped lines before the first cell missing", "only one line\n", 2, 21, {}, ""},
    };
    for (const LayoutRow& r : rows) {
        check_layout<double>(r);
        check_layout<float>(r);
    }
}

// A whole run whose cell value file ends one value early.
TEST(CellValues, FileWithTooFewValuesStopsWithItsThreeLines) {
    struct Row {
        const char* what;
        std::string config;
        testing::Files files;
        std::string where, file, please, summary;
    };
    const std::string short_file = cell_file(19, 100.0);
    const Row rows[] = {
        {"initial shoreline", "", {{"beach.shi", short_file}}, "SHOIN", "SHORL", " PLEASE CHANGE IN DATA FILE(S)",
         "INITIAL SHORELINE FILE CONTAINS TOO FEW VALUES"},
        {"regional contour", "IREG: 1\nREGFILE: beach.reg\n", {{"beach.reg", short_file}}, "SHOIN", "SHORM",
         " PLEASE CHANGE IN DATA FILE(S)", "REGIONAL CONTOUR FILE CONTAINS TOO FEW VALUES"},
        {"cell spacing", "DX: -1\nDXFILE: beach.dx\n", {{"beach.dx", short_file}}, "DXIN", "DXDAT",
         " PLEASE CHANGE IN DATA FILE", "VARIABLE DX FILE CONTAINS TOO FEW VALUES"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::ScratchDir dir;
        testing::Files files = testing::beach_files(20);
        for (const auto& [name, content] : r.files) files[name] = content;
        const auto run = testing::run_case(driver_config(20, r.config), files);
        const std::string three = line(" ERROR FOUND IN \"" + r.where + "\".") +
                                  line(" FILE \"" + r.file + "\" CONTAINS TOO FEW VALUES") + line(r.please);
        EXPECT_TRUE(run.console.ends_with(three + "\n" + error_line(r.summary))) << run.console;
        // A refused run writes no print file: the console has the lines.
        EXPECT_FALSE(std::filesystem::exists("beach.prt"));
        EXPECT_EQ(run.exit_code, 1);
    }
}

// The regional-contour file is read for the options 1 and 3 only: a file too
// short to be read stops those runs and leaves the others alone.
TEST(CellValues, RegionalContourReadOnlyForOptionsOneAndThree) {
    for (const Release release : {Release::V1, Release::Full}) {
        for (int ireg = 0; ireg <= 3; ++ireg) {
            SCOPED_TRACE("IREG " + std::to_string(ireg));
            const std::string config =
                driver_config(20, "IREG: " + std::to_string(ireg) + "\nREGFILE: beach.reg\n");
            testing::Files files = testing::beach_files(20);
            files["beach.reg"] = cell_file(19, 10.0);
            testing::Realisation r(config, files, release);
            if (ireg == 1 || ireg == 3) {
                const auto run = r.stopping_to(testing::Phase::CellFiles);
                EXPECT_TRUE(run.console.ends_with(error_line("REGIONAL CONTOUR FILE CONTAINS TOO FEW VALUES")))
                    << run.console;
                EXPECT_EQ(run.exit_code, 1);
            } else {
                ASSERT_TRUE(r.to(testing::Phase::CellFiles));
                for (int i = 1; i <= 20; ++i) EXPECT_EQ(a2spd.YREG(i), 0.0f);
            }
        }
    }
}

// A feet run: cell widths, shoreline and regional contour in metres; the
// regional contour of option 3 becomes the offshore contour.
TEST(CellValues, FeetGridShorelineAndOffshoreContourInMetres) {
    testing::Files files = testing::beach_files(5);
    files["beach.dx"] = cell_file(5, 100.0);
    files["beach.reg"] = cell_file(5, 400.0);
    testing::Realisation r(
        driver_config(5, "SHVUNITS: (ft)\nDX: -1\nDXFILE: beach.dx\nX0: 1000\nIREG: 3\nREGFILE: beach.reg\n"),
        files);
    ASSERT_TRUE(r.to(testing::Phase::CellFiles));
    const auto& spd = a2spd;
    for (int i = 1; i <= 6; ++i) EXPECT_FLOAT_EQ(spd.DX(i), 30.48f) << "cell " << i;
    EXPECT_FLOAT_EQ(spd.XCOORD(1), 1030.48f);
    EXPECT_FLOAT_EQ(spd.XCOORD(3), 1000.0f + 91.44f);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_NEAR(spd.Y(i), 30.48, 1e-5) << "cell " << i;
        EXPECT_FLOAT_EQ(drv.YOFF(i), 121.92f);
        EXPECT_EQ(spd.YREG(i), 0.0f);
    }
}

// The cell widths must all be above zero, and the cell coordinates they add
// up to must stay within the range of real numbers.
TEST(CellValues, CellWidthsThatStopTheRun) {
    struct Row {
        const char* what;
        std::string config;
        std::vector<double> widths;  // of the cell-spacing file
        std::vector<std::string> lines;
        std::string summary;
    };
    std::vector<double> zero(20, 50.0), negative(20, 50.0);
    zero[6] = 0.0;
    negative[6] = -5.0;
    const std::string variable = "DX: -1\nDXFILE: beach.dx\n";
    const std::string width = " ERROR. CELL WIDTH OF CELL 7 IN FILE beach.dx MUST BE GREATER THAN ZERO.";
    const std::string range = " EXCEEDS THE RANGE OF REAL NUMBERS.";
    const std::string please = " PLEASE CHECK \"X0\" AND THE CELL WIDTHS.";
    const Row rows[] = {
        {"a width of zero", variable, zero, {width}, "ERROR. Cell width in variable DX file not greater than zero."},
        {"a negative width", variable, negative, {width},
         "ERROR. Cell width in variable DX file not greater than zero."},
        {"widths of 1e38 from a cell-spacing file", variable, std::vector<double>(20, 1.0e38),
         {" ERROR. X-COORDINATE OF CELL 4" + range, please},
         "ERROR. Cell coordinates beyond the range of real numbers."},
        {"an origin of 3e38 and uniform widths of 1e38", "X0: 3e38\nDX: 1e38\n", zero,
         {" ERROR. X-COORDINATE OF CELL 1" + range, please},
         "ERROR. Cell coordinates beyond the range of real numbers."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::ScratchDir dir;
        testing::Files files = testing::beach_files(20);
        files["beach.dx"] = cell_file(r.widths);
        const auto run = testing::run_case(driver_config(20, r.config), files);
        std::string text;
        for (const std::string& l : r.lines) text += line(l);
        EXPECT_TRUE(run.console.ends_with(text + error_line(r.summary))) << run.console;
        EXPECT_FALSE(std::filesystem::exists("beach.prt"));
        EXPECT_EQ(run.exit_code, 1);
    }
}

// A uniform grid does not touch a named cell-spacing file.
TEST(CellValues, UniformGridLeavesTheCellSpacingFileAlone) {
    testing::ScratchDir dir;
    const auto run = testing::run_case(driver_config(20, "DXFILE: absent.dx\n"), testing::beach_files(20));
    EXPECT_EQ(run.exit_code, 0) << run.console;
    EXPECT_FALSE(testing::file_exists_here("absent.dx"));
}

// A variable grid whose cell-spacing file is missing: the file is created
// empty, and its first header record cannot be read.
// A missing cell-width file is not created; a variable grid without a file
// name names the key.
TEST(CellValues, MissingCellSpacingFile) {
    struct Row {
        std::string lines;
        std::string console;
    };
    const Row rows[] = {
        {"DX: -1\nDXFILE: absent.dx\n", "Cannot open file absent.dx: No such file or directory"},
        {"DX: -1\nDXFILE: nowhere/absent.dx\n", "Cannot open file nowhere/absent.dx: No such file or directory"},
        {"DX: -1\n", "Cannot open file DXFILE: no file name given"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.lines);
        testing::ScratchDir dir;
        const auto run = testing::run_case(driver_config(20, r.lines), testing::beach_files(20));
        EXPECT_TRUE(run.console.ends_with(line(r.console))) << run.console;
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_FALSE(testing::file_exists_here("absent.dx"));
        EXPECT_FALSE(testing::file_exists_here("nowhere"));
    }
}

}  // namespace
}  // namespace shorvex
