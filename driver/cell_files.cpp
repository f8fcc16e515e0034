// The cell value files: four header records, then ten values to a line.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "config/errgen.hpp"
#include "config/print_file.hpp"
#include "driver/setup.hpp"
#include "textio/fields.hpp"
#include "textio/listin.hpp"
#include "textio/listout.hpp"

namespace shorvex {

namespace {

constexpr int PER_LINE = 10;

// Reads the value lines of cells first..first+n-1, one line per call.
template <class T>
class CellLines {
public:
    CellLines(textio::Stream& s, int n, int first, std::span<T> out) : s_(s), n_(n), first_(first), out_(out) {}

    // Reads the next value line; false when the file ended before it was
    // complete.  Returns true without reading once every value is in.
    bool next() {
        if (done_ >= n_) return true;
        if (!skipped_) {
            skipped_ = true;
            lead_ = first_ - 1 - PER_LINE * ((first_ - 1) / PER_LINE);
            std::string record;
            for (int k = 0; k < (first_ - 1) / PER_LINE; ++k) {
                const textio::GetStatus st = s_.read_record(record);
                if (st == textio::GetStatus::End) return false;
                if (st == textio::GetStatus::Error) textio::fail_read(s_.name(), "read error");
            }
        }
        const int count = std::min(PER_LINE - lead_, n_ - done_);
        // A value the line does not give (a slash before it, or an empty
        // value between two commas) would keep what the line before left
        // here: mark every place, so that such a cell is refused instead.
        std::fill(std::begin(line_), std::end(line_), std::numeric_limits<T>::quiet_NaN());
        const textio::ReadResult r =
            textio::read_file(s_, {std::span<T>(line_, static_cast<std::size_t>(lead_ + count))});
        if (r.status == textio::ReadStatus::End) return false;
        if (r.status == textio::ReadStatus::Error) textio::fail_read_at_line(s_, r.detail);
        for (int k = 0; k < count; ++k) {
            const T v = line_[lead_ + k];
            // The reader gives only finite numbers: a place still marked was
            // given no value.
            if (std::isnan(v)) {
                textio::fail_read_at_line(s_, "no value for cell " + std::to_string(first_ + done_ + k) +
                                                  " (a slash or an empty value ends its values early)");
            }
            // The model keeps single-precision copies of the shoreline (its
            // extremes, its angles): a value they cannot hold would become
            // an infinity there.
            if (std::fabs(static_cast<double>(v)) > static_cast<double>(std::numeric_limits<float>::max())) {
                textio::fail_read(s_.name(), "value of cell " + std::to_string(first_ + done_ + k) +
                                                 " is out of range");
            }
            out_[static_cast<std::size_t>(done_ + k)] = v;
        }
        done_ += count;
        lead_ = 0;
        return true;
    }
    bool complete() const { return done_ >= n_; }

private:
    textio::Stream& s_;
    int n_;
    int first_;
    std::span<T> out_;
    T line_[PER_LINE]{};
    int done_ = 0;
    int lead_ = 0;
    bool skipped_ = false;
};

template <class T>
bool read_values(textio::Stream& s, int n, int first, std::span<T> out) {
    CellLines<T> lines(s, n, first, out);
    while (!lines.complete()) {
        if (!lines.next()) return false;
    }
    return true;
}

void header_records(textio::Stream& s) {
    std::string record;
    for (int k = 0; k < 4; ++k) {
        const textio::GetStatus st = s.read_record(record);
        if (st == textio::GetStatus::End) textio::fail_read(s.name(), "end of file");
        if (st == textio::GetStatus::Error) textio::fail_read(s.name(), "read error");
    }
}

[[noreturn]] void too_few(std::string_view where, std::string_view file, std::string_view please,
                          std::string_view summary) {
    const std::string l1 = " ERROR FOUND IN \"" + std::string(where) + "\".";
    const std::string l2 = " FILE \"" + std::string(file) + "\" CONTAINS TOO FEW VALUES";
    for (textio::Sink* sink : {&textio::console(), &print_file()}) {
        textio::list(*sink) << l1;
        textio::list(*sink) << l2;
        textio::list(*sink) << please;
        if (sink == &textio::console()) textio::list(*sink);
    }
    ERRGEN(summary);
}

textio::Stream& opened(textio::Role role, int unit, std::string_view what) {
    textio::Stream* s = textio::unit(role, unit);
    if (!s) textio::fail_open(what, "file is not open");
    return *s;
}

}  // namespace

bool read_cell_values(textio::Stream& s, int n, int first, std::span<float> out) {
    return read_values(s, n, first, out);
}
bool read_cell_values(textio::Stream& s, int n, int first, std::span<double> out) {
    return read_values(s, n, first, out);
}

void open_cell_spacing_file() {
    if (a2spd.DX(1) != -1.0f) return;
    textio::open_or_stop(textio::Role::CellSpacing, a2cfg.U_DX, a2cfg.DXFIL.trimmed(), {"DXFILE", {}});
}

void read_cell_files() {
    auto& spd = a2spd;
    auto& cfg = a2cfg;
    const int N = spd.NX;
    const int first = spd.ISSTART;

    // 1. Cell widths of a variable grid.
    if (spd.DX(1) == -1.0f) {
        open_cell_spacing_file();
        textio::Stream& s = *textio::unit(textio::Role::CellSpacing, cfg.U_DX);
        header_records(s);
        if (!read_values(s, N, first, std::span<float>(spd.DX.at(1), static_cast<std::size_t>(N)))) {
            too_few("DXIN", "DXDAT", " PLEASE CHANGE IN DATA FILE", "VARIABLE DX FILE CONTAINS TOO FEW VALUES");
        }
        for (int i = 1; i <= N; ++i) {
            if (!(spd.DX(i) > 0.0f)) {
                const std::string line = " ERROR. CELL WIDTH OF CELL " + std::to_string(i) + " IN FILE " +
                                         std::string(s.name()) + " MUST BE GREATER THAN ZERO.";
                textio::list(textio::console()) << line;
                textio::list(print_file()) << line;
                ERRGEN("ERROR. Cell width in variable DX file not greater than zero.");
            }
        }
        if (cfg.FLEN < 0.5f) {
            for (int i = 1; i <= N; ++i) spd.DX(i) = spd.DX(i) * cfg.FLEN;
        }
        spd.DX(N + 1) = spd.DX(N);
    }

    // 2. Cell coordinates: the right wall of every cell.
    spd.XCOORD(1) = spd.X0 + spd.DX(1);
    for (int i = 2; i <= N; ++i) spd.XCOORD(i) = spd.XCOORD(i - 1) + spd.DX(i);
    // Huge widths or origin would make the coordinates infinite, and the
    // seawall line that is interpolated along them not a number.
    for (int i = 1; i <= N; ++i) {
        if (!std::isfinite(spd.XCOORD(i))) {
            const std::string line =
                " ERROR. X-COORDINATE OF CELL " + std::to_string(i) + " EXCEEDS THE RANGE OF REAL NUMBERS.";
            const std::string please = " PLEASE CHECK \"X0\" AND THE CELL WIDTHS.";
            for (textio::Sink* sink : {&textio::console(), &print_file()}) {
                textio::list(*sink) << line;
                textio::list(*sink) << please;
            }
            ERRGEN("ERROR. Cell coordinates beyond the range of real numbers.");
        }
    }

    // 3./4. Initial shoreline and regional contour, line by line.
    const bool regional = cfg.IREG == 1 || cfg.IREG == 3;
    textio::Stream& shore = opened(textio::Role::InitialShoreline, cfg.U_SHOINI, "initial shoreline file");
    textio::Stream* contour =
        regional ? &opened(textio::Role::RegionalContour, regional_contour_unit(), "regional contour file") : nullptr;
    for (int k = 0; k < 4; ++k) {
        std::string record;
        for (textio::Stream* s : {&shore, contour}) {
            if (!s) continue;
            const textio::GetStatus st = s->read_record(record);
            if (st == textio::GetStatus::End) textio::fail_read(s->name(), "end of file");
            if (st == textio::GetStatus::Error) textio::fail_read(s->name(), "read error");
        }
    }
    // Value lines in turn: a line of the shoreline file, then the same line of
    // the regional-contour file; each file is reported when its own read ends.
    CellLines<double> ys(shore, N, first, std::span<double>(spd.Y.at(1), static_cast<std::size_t>(N)));
    CellLines<float> yreg(contour ? *contour : shore, N, first,
                          std::span<float>(spd.YREG.at(1), static_cast<std::size_t>(N)));
    while (!ys.complete()) {
        if (!ys.next()) {
            too_few("SHOIN", "SHORL", " PLEASE CHANGE IN DATA FILE(S)",
                    "INITIAL SHORELINE FILE CONTAINS TOO FEW VALUES");
        }
        if (contour && !yreg.next()) {
            too_few("SHOIN", "SHORM", " PLEASE CHANGE IN DATA FILE(S)",
                    "REGIONAL CONTOUR FILE CONTAINS TOO FEW VALUES");
        }
    }

    // 5. Feet to metres.
    if (cfg.FLEN < 0.5f) {
        for (int i = 1; i <= N; ++i) {
            spd.Y(i) = spd.Y(i) * static_cast<r64>(cfg.FLEN);
            spd.YREG(i) = spd.YREG(i) * cfg.FLEN;
        }
    }

    // 6. The regional contour as the offshore contour.
    if (cfg.IREG == 3) {
        for (int i = 1; i <= N; ++i) {
            drv.YOFF(i) = spd.YREG(i);
            spd.YREG(i) = 0.0f;
        }
    }
}

}  // namespace shorvex
