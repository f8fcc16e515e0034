/*
 * Creates a uniquely named folder under the system temporary directory and makes it the current
 * directory; the destructor changes back to the directory that was current before and deletes the
 * folder with everything in it. write and read address files by name relative to that folder.
 */
#include "tests/support/scratch.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace shorvex::testing {

ScratchDir::ScratchDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "shorvex-test-XXXXXX").string();
    char* made = mkdtemp(templ.data());
    // When mkdtemp fails, the temporary directory itself becomes the folder the tests run in.
    dir_ = made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // The error_code overloads keep the destructor from throwing, and leaving the folder comes
    // before deleting it.
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(dir_, ec);
}

void ScratchDir::write(const std::string& name, const std::string& content) const {
    std::ofstream f(dir_ / name, std::ios::binary);
    f << content;
}

std::string ScratchDir::read(const std::string& name) const {
    std::ifstream f(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::vector<std::string> names_in_current_folder() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(".")) names.push_back(e.path().filename().string());
    // directory_iterator yields entries in no set order, so sorting makes the list comparable with
    // a fixed expectation.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace shorvex::testing
