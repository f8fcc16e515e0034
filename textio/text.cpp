/*
 * Copies characters i..j (1-based, inclusive) of a text into a new string, filling positions past
 * the text's end with blanks.
 */
#include "textio/text.hpp"

namespace shorvex::textio {

std::string substring(std::string_view s, int i, int j) {
    if (i < 1) i = 1;
    if (j < i) return {};
    std::string out(static_cast<std::size_t>(j - i + 1), BLANK);
    for (int k = i; k <= j; ++k) {
        // For example, s = "ab", i = 2, j = 4 gives "b" followed by two blanks.
        if (static_cast<std::size_t>(k) <= s.size()) out[static_cast<std::size_t>(k - i)] = s[static_cast<std::size_t>(k - 1)];
    }
    return out;
}

}  // namespace shorvex::textio
