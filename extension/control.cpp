// The control file of the full model: its name and its keyword reader.
#include <string>

#include "config/errgen.hpp"
#include "extension/extension.hpp"
#include "extension/files.hpp"
#include "textio/listin.hpp"
#include "textio/listout.hpp"

namespace shorvex {

namespace {

using textio::Item;
using textio::ReadStatus;

struct Keyword {
    std::string_view name;
    Item value;
};

// A line that cannot be read is a stop of the reader's own: one line naming
// the file, the line of the file and what failed (the keyword whose value it
// is), then status 1.
[[noreturn]] void line_error(std::string_view file, const textio::Stream& s, const std::string& what) {
    textio::list(textio::console()) << "Cannot read file " + std::string(file) + ": line " +
                                           std::to_string(s.line_number()) + ": " + what;
    textio::stop_run(1);
}

}  // namespace

std::string control_file_name(std::string_view SHVFILE) {
    const std::string_view name = textio::trim_right(SHVFILE);
    const std::size_t slash = name.rfind('/');
    const std::size_t dot = name.find('.', slash == std::string_view::npos ? 0 : slash + 1);
    if (dot == std::string_view::npos) return {};
    return std::string(name.substr(0, dot + 1)) + "cntmcxsh";
}

void CREATE_CNTMCXSH_FILENAME(std::string_view SHVFILE, std::string& CNTMCXSH_FILE) {
    CNTMCXSH_FILE = control_file_name(SHVFILE);
    textio::console().put_record(CNTMCXSH_FILE);
}

void READ_CNTMCXSH_DATAFILE(std::string_view FILENAME) {
    auto& gp = GROIN_PERM_MODEL;
    auto& rw = PARAMETERS_FOR_MAKING_RANDOM_WAVES;
    auto& slr = PARAMETERS_SLR_ONSHORE;
    auto& xs = CROSS_SHORE_SEDTRAN;
    const std::string name(textio::trim_right(FILENAME));
    textio::Sink& con = textio::console();

    textio::list(con) << "Reading the data input file " + name;
    const bool FOUNDFILE = textio::file_exists(name);
    if (!FOUNDFILE) {
        textio::list(con) << "Could not find input data file: " + name;
        // A missing input, like every other: its name and the reason, status 2.
        con.put_record("Abnormal Stop!");
        // A configuration named without a dot names no control file.
        textio::fail_open(name.empty() ? "(control file)" : name, textio::open_failure_reason());
    }
    textio::Stream& s = extension_files::open_existing(textio::Role::Control, CONTROL_UNIT, name);

    // In the order in which a keyword is looked up.
    const Keyword keywords[] = {
        {"WAVE_PDF", rw.WAVE_PDF},
        {"SLR_RATE", slr.SLR_RATE},
        {"SUBSIDENCE_RATE", slr.SUBSIDENCE_RATE},
        {"BEACHFACE_SLOPE", slr.BEACHFACE_SLOPE},
        {"DEFAULT_ONSHORE_RATE", slr.DEFAULT_ONSHORE_RATE},
        {"MEAN_ANGLE", rw.MEAN_ANGLE},
        {"STD_ANGLE", rw.STD_ANGLE},
        {"MEAN_WAVEHEIGHT", rw.MEAN_WAVEHEIGHT},
        {"MAX_WAVEANGLE", rw.MAX_WAVEANGLE},
        {"NRUNS_MONTECARLO", rw.NRUNS_MONTECARLO},
        {"A0_WEIBULL", rw.A0_WEIBULL},
        {"B0_WEIBULL", rw.B0_WEIBULL},
        {"K0_WEIBULL", rw.K0_WEIBULL},
        {"HX_THRESHOLD", rw.HX_THRESHOLD},
        {"MIN_WAVEHEIGHT", rw.MIN_WAVEHEIGHT},
        {"MAX_WAVEHEIGHT", rw.MAX_WAVEHEIGHT},
        {"TURNOFF_MONTECARLO", rw.TURNOFF_MONTECARLO},
        {"INCLUDE_XSHORE_SED", slr.INCLUDE_XSHORE_SED},
        {"ALPHA_XSHORE", slr.ALPHA_XSHORE},
        {"CHANGE_BERMHEIGHT_BY_SLR", slr.CHANGE_BERMHEIGHT_BY_SLR},
        {"CHANGE_BEACHFACE_SLOPE", slr.CHANGE_BEACHFACE_SLOPE},
        {"RUN_MONTECARLO_BEACHFILL", rw.RUN_MONTECARLO_BEACHFILL},
        {"STDRATE_BEACHFILL_WIDTH", rw.STDRATE_BEACHFILL_WIDTH},
        {"GROIN_BYPASS_MODEL", gp.GROIN_BYPASS_MODEL},
        {"MIN_WAVEHEIGHT_PERM", gp.MIN_WAVEHEIGHT_PERM},
        {"MAX_WAVEHEIGHT_PERM", gp.MAX_WAVEHEIGHT_PERM},
        {"MIN_PERM_RATE", gp.MIN_PERM_RATE},
        {"ADD_XSH_LEFTBC", xs.ADD_XSH_LEFTBC},
        {"ADD_XSH_RIGHTBC", xs.ADD_XSH_RIGHTBC},
        {"OUTPUT_XSHORE_3PARTS", slr.OUTPUT_XSHORE_3PARTS},
        {"WAVE_INTERVAL_MC", rw.WAVE_INTERVAL_MC},
        {"CROSS-SHORE_DOMAIN_VARYING", slr.CROSS_SHORE_DOMAIN_VARYING},
    };

    // Lines end in LF or CR LF.  A carriage return within a line is a line
    // end of another system (CR alone): read as blanks, it would make the
    // whole file one line, whose first setting alone counts.  The stream
    // refuses it (status 1, as every line this reader cannot read); the
    // whole file is read first, so that it is refused before any of its
    // settings is taken.
    {
        std::string record;
        while (s.read_record(record) == textio::GetStatus::Ok) {
        }
        s.rewind();
    }

    // A line is a setting when its first item is a keyword; the value is the
    // next item, on the same line or on a later one.  Anything else is passed
    // over; the end of the file ends the reading, and a line that cannot be
    // read at all (a bad repeat count) stops the run rather than end it
    // early in silence.
    textio::FixedText<30> KEYWORD;
    for (;;) {
        KEYWORD = "";
        const textio::ReadResult r = textio::read_file(s, {KEYWORD});
        if (r.status == ReadStatus::Error) line_error(name, s, r.detail);
        if (r.status != ReadStatus::Ok) break;
        // A null or absent first item is no keyword, whatever the line before held.
        if (r.filled == 0) continue;
        const Keyword* found = nullptr;
        for (const Keyword& k : keywords) {
            if (KEYWORD == k.name) {
                found = &k;
                break;
            }
        }
        if (!found) continue;
        s.backspace();
        const textio::ReadResult v = textio::read_file(s, {KEYWORD, found->value});
        // A value missing at the end of the file is a read that failed, as
        // in every other input file (status 2).
        if (v.status == ReadStatus::End) {
            textio::fail_read(name, "value of " + std::string(found->name) + ": end of file");
        }
        if (v.status == ReadStatus::Error) {
            line_error(name, s, "value of " + std::string(found->name) + ": " + v.detail);
        }
    }
    textio::close_unit(textio::Role::Control, CONTROL_UNIT);

    if (rw.WAVE_PDF == 1) {
        textio::list(con) << " Using narrow band pdf: Rayleigh Distribution";
    } else if (rw.WAVE_PDF == 2) {
        textio::list(con) << "Using wideband pdf: Rayleigh + Weibull";
    } else {
        textio::list(con) << "Invalid pdf. Please specify the type of distribution function (1, or 2)";
        stop_with_text("Unsuccessful termination!!");
    }
    textio::list(con) << slr.SLR_RATE << slr.SUBSIDENCE_RATE << slr.BEACHFACE_SLOPE << slr.DEFAULT_ONSHORE_RATE;
    textio::list(con) << "Completed reading the data input file" + name;
}

}  // namespace shorvex
