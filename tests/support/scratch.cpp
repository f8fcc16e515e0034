#include "tests/support/scratch.hpp"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace shorvex::testing {

ScratchDir::ScratchDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "shorvex-test-XXXXXX").string();
    char* made = mkdtemp(templ.data());
    dir_ = made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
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

namespace {

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    const std::size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") + 1 - a);
}

// The n-th blank- or comma-separated item of a value (1-based), or "".
std::string item(const std::string& value, int n) {
    std::string v = value;
    for (char& c : v) {
        if (c == ',' || c == '\t') c = ' ';
    }
    std::istringstream in(v);
    std::string word;
    for (int k = 1; in >> word; ++k) {
        if (k == n) return word;
    }
    return "";
}

}  // namespace

void create_named_inputs(const std::string& config) {
    std::istringstream in(config);
    for (std::string line; std::getline(in, line);) {
        const std::size_t colon = line.find(':');
        // The reader refuses a file line longer than it can hold.
        if (colon == std::string::npos || line.size() > 255) continue;
        const std::string key = upper(trim(line.substr(0, colon)));
        const std::string value = trim(line.substr(colon + 1));
        std::string name;
        if (key == "INIFILE" || key == "REGFILE" || key == "DXFILE" || key == "BYPFILE") {
            name = value;
            // A quoted name loses its quote, and the next quote becomes a blank.
            if (name.starts_with('"')) {
                name.erase(0, 1);
                const std::size_t q = name.find('"');
                if (q != std::string::npos) name[q] = ' ';
                name = trim(name);
            }
        }
        if (key == "WAVEID") name = item(value, 4);
        if (key == "WLFILE") name = item(value, 2);
        if (key == "TIDEFILE") name = item(value, 3);
        if (name.empty() || name.find('"') != std::string::npos) continue;
        bool plain = true;
        for (const char c : name) plain = plain && static_cast<unsigned char>(c) >= 32 && c != 127;
        std::error_code ec;
        if (!plain || std::filesystem::exists(name, ec)) continue;
        std::ofstream touch(name, std::ios::binary);
    }
}

}  // namespace shorvex::testing
