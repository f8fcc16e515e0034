// Opening the extension's own files (inside the extension only).
#pragma once

#include <string_view>

#include "textio/streams.hpp"

namespace shorvex::extension_files {

// An input file that must exist, as unit `unit` of `role`; a missing file or
// one that cannot be opened ends the run naming it (status 2).
textio::Stream& open_existing(textio::Role role, int unit, std::string_view name);

// An output file of the extension (role Extension), empty from its start; a
// file that cannot be created or written ends the run naming it (status 2).
void open_output(int unit, std::string_view name);

}  // namespace shorvex::extension_files
