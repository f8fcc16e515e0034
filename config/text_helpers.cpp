/*
 * Converts ASCII letter case and left-justifies fixed-length text, all in place.
 */
#include "config/text_helpers.hpp"

#include <algorithm>

namespace shorvex {

void LHJUST(std::span<char> var) {
    const std::size_t n = std::min<std::size_t>(var.size(), 256);
    if (n == 0) return;
    // For "  ab" (n=4), nb becomes 2, and the shift leaves "ab" followed by two blanks.
    std::size_t nb = 0;
    while (nb < n - 1 && var[nb] == ' ') ++nb;
    if (nb == 0) return;
    // Only the first 256 positions are shifted and padded; any longer tail stays untouched.
    std::copy(var.begin() + static_cast<std::ptrdiff_t>(nb), var.begin() + static_cast<std::ptrdiff_t>(n),
              var.begin());
    std::fill(var.begin() + static_cast<std::ptrdiff_t>(n - nb), var.begin() + static_cast<std::ptrdiff_t>(n), ' ');
}

void LOCASE(std::span<char> rec) {
    for (char& c : rec) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    }
}

void UPCASE(std::span<char> rec) {
    for (char& c : rec) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
    }
}

}  // namespace shorvex
