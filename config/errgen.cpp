#include "config/errgen.hpp"

#include <string>

#include "textio/streams.hpp"

namespace shorvex {

void ERRGEN(std::string_view msg) {
    static std::string MSG80;
    MSG80.assign("ERROR: ");
    MSG80.append(msg.substr(0, 73));
    MSG80.resize(80, ' ');
    // The line stands alone, without the blank of list-directed output.
    textio::stopping_line(MSG80);
    textio::stop_run(1);
}

void stop_with_text(std::string_view text) {
    textio::stopping_line(text);
    textio::stop_run(1);
}

}  // namespace shorvex
