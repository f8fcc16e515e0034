// The fatal-error stop of the model.
#pragma once

#include <string_view>

namespace shorvex {

// Writes "ERROR: " and the first 73 characters of the message as one line of
// exactly 80 characters, on the console and in the print file, then ends the
// run with exit status 1 after closing every file.  Callers write their
// explanatory lines first.
[[noreturn]] void ERRGEN(std::string_view msg);

// A stop with a text of its own: the text on a line as it stands (console and
// print file), then the end of the run with exit status 1 after closing every
// file.
[[noreturn]] void stop_with_text(std::string_view text);

}  // namespace shorvex
