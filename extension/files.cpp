#include "extension/files.hpp"

namespace shorvex::extension_files {

textio::Stream& open_existing(textio::Role role, int unit, std::string_view name) {
    return textio::open_or_stop(role, unit, name, {}, textio::Access::Read);
}

void open_output(int unit, std::string_view name) {
    // Emptied from its start, not at the first record, so a run that writes
    // nothing leaves no stale records behind.
    textio::open_or_stop(textio::Role::Extension, unit, name, {}, textio::Access::Write);
}

}  // namespace shorvex::extension_files
