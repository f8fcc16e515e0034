#include "extension/files.hpp"

namespace shorvex::extension_files {

namespace {

textio::Stream& open_or_fail(textio::Role role, int unit, std::string_view name, textio::Access access) {
    if (!textio::open_unit(role, unit, name, access)) textio::fail_open(name, textio::open_failure_reason());
    return *textio::unit(role, unit);
}

}  // namespace

textio::Stream& open_existing(textio::Role role, int unit, std::string_view name) {
    return open_or_fail(role, unit, name, textio::Access::Read);
}

void open_output(int unit, std::string_view name) {
    // Emptied at the open, not at the first record, so a run that writes
    // nothing leaves no stale records behind.
    open_or_fail(textio::Role::Extension, unit, name, textio::Access::Write);
}

}  // namespace shorvex::extension_files
