// A fresh scratch folder that is the current directory for the life of the
// object, so tests that create files never touch the source tree.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace shorvex::testing {

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return dir_; }

    // Writes a file below the scratch folder (bytes exactly as given).
    void write(const std::string& name, const std::string& content) const;
    // Reads a whole file below the scratch folder ("" when missing).
    std::string read(const std::string& name) const;

private:
    std::filesystem::path dir_;
    std::filesystem::path previous_;
};

// The names of the entries of the current folder, sorted: what a run left
// in its scratch folder.
std::vector<std::string> names_in_current_folder();

}  // namespace shorvex::testing
