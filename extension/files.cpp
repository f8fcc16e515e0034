#include "extension/files.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace shorvex::extension_files {

namespace {

textio::Stream& open_or_fail(textio::Role role, int unit, std::string_view name) {
    errno = 0;
    if (!textio::open_unit(role, unit, name)) {
        textio::fail_open(name, errno != 0 ? std::strerror(errno) : "the file is already open for another use");
    }
    return *textio::unit(role, unit);
}

}  // namespace

textio::Stream& open_existing(textio::Role role, int unit, std::string_view name) {
    if (!textio::file_exists(name)) textio::fail_open(name, "No such file or directory");
    return open_or_fail(role, unit, name);
}

void open_output(int unit, std::string_view name) {
    open_or_fail(textio::Role::Extension, unit, name);
    // What an earlier run left in the file goes now, not at the first record,
    // so a run that writes nothing leaves no stale records behind.
    std::error_code ec;
    std::filesystem::resize_file(std::string(name), 0, ec);
    if (ec) textio::fail_open(name, ec.message());
}

}  // namespace shorvex::extension_files
