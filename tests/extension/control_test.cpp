// The control file: its name, the keyword table, the forms of a setting, the
// last occurrence standing, and every way the reader stops.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/extension/ext_support.hpp"
#include "tests/support/child.hpp"
#include "tests/support/scratch.hpp"

namespace shorvex {
namespace {

using testing::list_line;

class ControlFile : public testing::ControlFileTest {
protected:
    std::vector<std::string> read(const std::string& content) {
        return with_control(content, [] { READ_CNTMCXSH_DATAFILE(kName); });
    }
    testing::ChildResult read_in_child(const std::string& content) {
        return with_control_in_child(content, [] { READ_CNTMCXSH_DATAFILE(kName); });
    }
};

TEST_F(ControlFile, NameFromTheConfigurationName) {
    struct Case {
        std::string cfg, control;
    };
    const std::string long_dir(300, 'd');
    const Case cases[] = {
        {"case1.cfg", "case1.cntmcxsh"},
        {"run.old.cfg", "run.cntmcxsh"},
        {"./run.cfg", "./run.cntmcxsh"},
        {"../run.cfg", "../run.cntmcxsh"},
        {"data.set/run.cfg", "data.set/run.cntmcxsh"},
        {"runs/beach.cfg", "runs/beach.cntmcxsh"},
        {"case1.cfg" + std::string(247, ' '), "case1.cntmcxsh"},  // the driver's blank-padded field
        {long_dir + "/run.cfg", long_dir + "/run.cntmcxsh"},      // never cut at 255
        {"nodot", ""},
        {"data.set/nodot", ""},
    };
    for (const Case& c : cases) {
        std::string name = "unset";
        const std::vector<std::string> out = testing::console_of([&] { CREATE_CNTMCXSH_FILENAME(c.cfg, name); });
        EXPECT_EQ(name, c.control) << c.cfg;
        // The name is a console line of its own, without a leading blank.
        EXPECT_EQ(out, std::vector<std::string>{c.control}) << c.cfg;
    }
}

TEST_F(ControlFile, NameWithoutADotStopsAtTheExistenceTest) {
    const auto r = testing::run_in_child([] {
        std::string name;
        CREATE_CNTMCXSH_FILENAME("nodot", name);
        READ_CNTMCXSH_DATAFILE(name);
    });
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out,
              "\n Reading the data input file \n Could not find input data file: \nAbnormal Stop!\n"
              " Cannot open file (control file): no file name given\n");
}

TEST_F(ControlFile, MissingFileStops) {
    const auto r = testing::run_in_child([] { READ_CNTMCXSH_DATAFILE("case9.cntmcxsh"); });
    // A missing input like every other: status 2 with its name and the reason.
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out,
              " Reading the data input file case9.cntmcxsh\n"
              " Could not find input data file: case9.cntmcxsh\n"
              "Abnormal Stop!\n"
              " Cannot open file case9.cntmcxsh: No such file or directory\n");
}

TEST_F(ControlFile, EmptyOrCommentsOnly) {
    std::vector<std::string> expected = {" Reading the data input file " + kName,
                                         "  Using narrow band pdf: Rayleigh Distribution"};
    for (const std::string& l : list_line(0.0, 0.0, 0.01, 0.0)) expected.push_back(l);
    expected.push_back(" Completed reading the data input file" + kName);
    for (const std::string content : {"", "\n\n", "Control file of the beach run\n  (nothing set)\nwave_pdf 2\n"}) {
        EXPECT_EQ(read(content), expected) << content;
        EXPECT_EQ(PARAMETERS_FOR_MAKING_RANDOM_WAVES.WAVE_PDF, 1);
    }
}

// Every keyword, the member it sets, its value before the file is read, and a
// value given to it.
struct KeywordCase {
    const char* keyword;
    const char* value;
    std::function<double()> member;
    double initial;
    double read;
};

std::vector<KeywordCase> keyword_table() {
    auto& g = GROIN_PERM_MODEL;
    auto& w = PARAMETERS_FOR_MAKING_RANDOM_WAVES;
    auto& s = PARAMETERS_SLR_ONSHORE;
    auto& x = CROSS_SHORE_SEDTRAN;
    return {
        {"WAVE_PDF", "2", [&] { return w.WAVE_PDF; }, 1, 2},
        {"SLR_RATE", "3", [&] { return s.SLR_RATE; }, 0, 3},
        {"SUBSIDENCE_RATE", "1.25", [&] { return s.SUBSIDENCE_RATE; }, 0, 1.25},
        {"BEACHFACE_SLOPE", "0.05", [&] { return s.BEACHFACE_SLOPE; }, 0.01, 0.05},
        {"DEFAULT_ONSHORE_RATE", "2.5D1", [&] { return s.DEFAULT_ONSHORE_RATE; }, 0, 25},
        {"MEAN_ANGLE", "-12.5", [&] { return w.MEAN_ANGLE; }, 0, -12.5},
        {"STD_ANGLE", "20", [&] { return w.STD_ANGLE; }, 0, 20},
        {"MEAN_WAVEHEIGHT", "1.5", [&] { return w.MEAN_WAVEHEIGHT; }, 0, 1.5},
        {"MAX_WAVEANGLE", "45.", [&] { return w.MAX_WAVEANGLE; }, 0, 45},
        {"NRUNS_MONTECARLO", "10", [&] { return w.NRUNS_MONTECARLO; }, 1, 10},
        {"A0_WEIBULL", "0.75", [&] { return w.A0_WEIBULL; }, 0, 0.75},
        {"B0_WEIBULL", "0.25", [&] { return w.B0_WEIBULL; }, 0, 0.25},
        {"K0_WEIBULL", "1.5", [&] { return w.K0_WEIBULL; }, 0, 1.5},
        {"HX_THRESHOLD", "2", [&] { return w.HX_THRESHOLD; }, 0, 2},
        {"MIN_WAVEHEIGHT", "0.25", [&] { return w.MIN_WAVEHEIGHT; }, 0, 0.25},
        {"MAX_WAVEHEIGHT", "4", [&] { return w.MAX_WAVEHEIGHT; }, 0, 4},
        {"TURNOFF_MONTECARLO", "T", [&] { return w.TURNOFF_MONTECARLO; }, 0, 1},
        {"INCLUDE_XSHORE_SED", ".TRUE.", [&] { return s.INCLUDE_XSHORE_SED; }, 0, 1},
        {"ALPHA_XSHORE", "0.5", [&] { return s.ALPHA_XSHORE; }, 1, 0.5},
        {"CHANGE_BERMHEIGHT_BY_SLR", "true", [&] { return s.CHANGE_BERMHEIGHT_BY_SLR; }, 0, 1},
        {"CHANGE_BEACHFACE_SLOPE", "t", [&] { return s.CHANGE_BEACHFACE_SLOPE; }, 0, 1},
        {"RUN_MONTECARLO_BEACHFILL", "Tx", [&] { return w.RUN_MONTECARLO_BEACHFILL; }, 0, 1},
        {"STDRATE_BEACHFILL_WIDTH", "0.125", [&] { return w.STDRATE_BEACHFILL_WIDTH; }, 0, 0.125},
        {"GROIN_BYPASS_MODEL", ".t", [&] { return g.GROIN_BYPASS_MODEL; }, 0, 1},
        {"MIN_WAVEHEIGHT_PERM", "1", [&] { return g.MIN_WAVEHEIGHT_PERM; }, 5, 1},
        {"MAX_WAVEHEIGHT_PERM", "3", [&] { return g.MAX_WAVEHEIGHT_PERM; }, 10, 3},
        {"MIN_PERM_RATE", "0.5", [&] { return g.MIN_PERM_RATE; }, 0.6f, 0.5},
        {"ADD_XSH_LEFTBC", "T", [&] { return x.ADD_XSH_LEFTBC; }, 0, 1},
        {"ADD_XSH_RIGHTBC", "T", [&] { return x.ADD_XSH_RIGHTBC; }, 0, 1},
        {"OUTPUT_XSHORE_3PARTS", "F", [&] { return s.OUTPUT_XSHORE_3PARTS; }, 1, 0},
        {"WAVE_INTERVAL_MC", "3", [&] { return w.WAVE_INTERVAL_MC; }, 1, 3},
        {"CROSS-SHORE_DOMAIN_VARYING", "T", [&] { return s.CROSS_SHORE_DOMAIN_VARYING; }, 0, 1},
    };
}

TEST_F(ControlFile, EveryKeywordSetsItsMember) {
    const std::vector<KeywordCase> table = keyword_table();
    ASSERT_EQ(table.size(), 32u);
    std::string content = "Keywords in reverse order, one per line\n";
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        EXPECT_EQ(it->member(), it->initial) << it->keyword;
        content += std::string(it->keyword) + "  " + it->value + "   ! comment after the value\n";
    }
    read(content);
    for (const KeywordCase& k : table) EXPECT_EQ(k.member(), k.read) << k.keyword;
    // Nothing sets the upper permeability and the member named with an underscore.
    EXPECT_EQ(GROIN_PERM_MODEL.MAX_PERM_RATE, 1.0f);
    read("MAX_PERM_RATE 0.5\nCROSS_SHORE_DOMAIN_VARYING T\n");
    EXPECT_EQ(GROIN_PERM_MODEL.MAX_PERM_RATE, 1.0f);
    EXPECT_FALSE(PARAMETERS_SLR_ONSHORE.CROSS_SHORE_DOMAIN_VARYING);
}

TEST_F(ControlFile, FormsOfASetting) {
    struct Case {
        const char* content;
        int wave_pdf;
        double slr = 0.0;
        int nruns = 1;
    };
    const Case cases[] = {
        {"WAVE_PDF 2\n", 2},
        {"WAVE_PDF,2\n", 2},
        {"  WAVE_PDF\t,  2   further words\n", 2},
        {"WAVE_PDF=2\n", 1},
        {"WAVE_PDF: 2\n", 1},
        {"wave_pdf 2\n", 1},
        {"Wave_Pdf 2\n", 1},
        {"WAVE_PDFXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX 2\n", 1},  // longer than the keyword field
        {"# WAVE_PDF 2\n", 1},
        {"WAVE_PDF 1\nSLR_RATE 4\nWAVE_PDF 2\n", 2, 4.0},  // the last occurrence stands
        {"WAVE_PDF 2\nWAVE_PDF 1\n", 1},
        {"WAVE_PDF\n\n   2\n", 2},  // the value on a later line
        {"SLR_RATE\n2.5 NRUNS_MONTECARLO 7\n", 1, 2.5},  // that line is no setting
        {"WAVE_PDF,,\n", 1},  // a null value
        {"WAVE_PDF /\n", 1},
        {"SLR_RATE 3\n, WAVE_PDF 2\n", 1, 3.0},  // a null first item is no keyword
        {"SLR_RATE 3\n/ WAVE_PDF 2\n", 1, 3.0},
        {"SLR_RATE 3\n\n,\nNRUNS_MONTECARLO 4\n", 1, 3.0, 4},
        {"SLR_RATE 3\n", 1, 3.0},
        {"NRUNS_MONTECARLO -2\n", 1, 0.0, -2},  // stored as written
        {"WAVE_PDF 2*2\n", 2},
        {"\"WAVE_PDF\" 2\n", 2},
    };
    for (const Case& c : cases) {
        read(c.content);
        EXPECT_EQ(PARAMETERS_FOR_MAKING_RANDOM_WAVES.WAVE_PDF, c.wave_pdf) << c.content;
        EXPECT_EQ(PARAMETERS_SLR_ONSHORE.SLR_RATE, c.slr) << c.content;
        EXPECT_EQ(PARAMETERS_FOR_MAKING_RANDOM_WAVES.NRUNS_MONTECARLO, c.nruns) << c.content;
    }
}

TEST_F(ControlFile, LogicalForms) {
    for (const char* t : {"T", ".TRUE.", "true", "t", ".t", "Tomorrow"}) {
        read(std::string("INCLUDE_XSHORE_SED ") + t + "\n");
        EXPECT_TRUE(PARAMETERS_SLR_ONSHORE.INCLUDE_XSHORE_SED) << t;
        read(std::string("INCLUDE_XSHORE_SED T\nINCLUDE_XSHORE_SED ") + (t[0] == '.' ? ".F" : "F") + "\n");
        EXPECT_FALSE(PARAMETERS_SLR_ONSHORE.INCLUDE_XSHORE_SED) << t;
    }
    for (const char* f : {"F", ".FALSE.", "false", "f"}) {
        read(std::string("OUTPUT_XSHORE_3PARTS ") + f + "\n");
        EXPECT_FALSE(PARAMETERS_SLR_ONSHORE.OUTPUT_XSHORE_3PARTS) << f;
    }
}

// A value that cannot be read is a refusal of the reader's own (status 1),
// named with the line of the file that holds it; a value missing at the end
// of the file is a read that failed (status 2), as in the configuration and
// every other input file.  So is a line end other than LF or CR LF.
TEST_F(ControlFile, ValueThatCannotBeReadStops) {
    struct Case {
        const char* content;
        const char* line;
        int status;
    };
    const Case cases[] = {
        {"NRUNS_MONTECARLO 10.5\n",
         " Cannot read file run.cntmcxsh: line 1: value of NRUNS_MONTECARLO: not an integer: \"10.5\"", 1},
        {"WAVE_PDF is the distribution of the heights\n",
         " Cannot read file run.cntmcxsh: line 1: value of WAVE_PDF: not an integer: \"is\"", 1},
        {"INCLUDE_XSHORE_SED yes\n",
         " Cannot read file run.cntmcxsh: line 1: value of INCLUDE_XSHORE_SED: not a logical: \"yes\"", 1},
        {"SLR_RATE 3 mm\nMEAN_ANGLE\n", " Cannot read file run.cntmcxsh: value of MEAN_ANGLE: end of file", 2},
        {"STD_ANGLE", " Cannot read file run.cntmcxsh: value of STD_ANGLE: end of file", 2},
        {"SLR_RATE 1e999\n",
         " Cannot read file run.cntmcxsh: line 1: value of SLR_RATE: number out of range: \"1e999\"", 1},
        // The whole file is read before the distribution is checked.
        {"WAVE_PDF 3\nSTD_ANGLE ten\n",
         " Cannot read file run.cntmcxsh: line 2: value of STD_ANGLE: not a number: \"ten\"", 1},
        // A value on a later line than its keyword is named with its own line.
        {"SLR_RATE 3\nMEAN_ANGLE\n\nten\n",
         " Cannot read file run.cntmcxsh: line 4: value of MEAN_ANGLE: not a number: \"ten\"", 1},
        // Lines that end in CR alone make one line, whose first setting alone
        // would count: refused before any setting is taken, as is a carriage
        // return within any line, even one after a bad value.
        {"INCLUDE_XSHORE_SED T\rSLR_RATE 10\r",
         " Cannot read file run.cntmcxsh: line 1: a carriage return within the line; lines end in LF or CR LF", 1},
        {"SLR_RATE ten\r\nWAVE_PDF 2\r\nCRLF and CR\rWAVE_PDF 1\r\n",
         " Cannot read file run.cntmcxsh: line 3: a carriage return within the line; lines end in LF or CR LF", 1},
    };
    for (const Case& c : cases) {
        const auto r = read_in_child(c.content);
        EXPECT_EQ(r.exit_code, c.status) << c.content;
        const std::vector<std::string> lines = testing::lines_of(r.out);
        ASSERT_EQ(lines.size(), 2u) << r.out;
        EXPECT_EQ(lines[0], " Reading the data input file " + kName);
        EXPECT_EQ(lines[1], c.line);
    }
}

TEST_F(ControlFile, DistributionOtherThanOneOrTwoStopsAfterTheWholeFile) {
    const auto r = read_in_child("WAVE_PDF 3\nSLR_RATE 2\nWAVE_PDF 0\n");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, " Reading the data input file " + kName +
                         "\n Invalid pdf. Please specify the type of distribution function (1, or 2)\n"
                         "Unsuccessful termination!!\n");
}

TEST_F(ControlFile, FileThatCannotBeOpened) {
    std::filesystem::create_directory(kName);
    const auto r = testing::run_in_child([] { READ_CNTMCXSH_DATAFILE(kName); });
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(testing::lines_of(r.out).back(), " Cannot open file " + kName + ": Is a directory");
}

TEST_F(ControlFile, WideBandAndTheEchoOfTheRates) {
    const std::vector<std::string> out = read("WAVE_PDF 2\nSLR_RATE 3\nSUBSIDENCE_RATE 1.5\nBEACHFACE_SLOPE 999\n"
                                              "DEFAULT_ONSHORE_RATE 12\n");
    std::vector<std::string> expected = {" Reading the data input file " + kName,
                                         " Using wideband pdf: Rayleigh + Weibull"};
    for (const std::string& l : list_line(3.0, 1.5, 999.0, 12.0)) expected.push_back(l);
    expected.push_back(" Completed reading the data input file" + kName);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(textio::unit(textio::Role::Control, CONTROL_UNIT), nullptr);  // closed again
}

}  // namespace
}  // namespace shorvex
