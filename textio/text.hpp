// Fixed-length text, blank-padded on the right, as the model stores titles,
// unit labels and file names.  Only the character of code 32 is a blank.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace shorvex::textio {

inline constexpr char BLANK = ' ';

// The text without its trailing blanks.
inline std::string_view trim_right(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == BLANK) --n;
    return s.substr(0, n);
}

// Two texts compared as if the shorter were padded with blanks.
inline bool padded_equal(std::string_view a, std::string_view b) {
    return trim_right(a) == trim_right(b);
}

// Characters i..j of a text, counted from 1 (empty when j < i); positions
// beyond the end read as blanks, as in a padded field.
std::string substring(std::string_view s, int i, int j);

template <std::size_t N>
class FixedText {
    static_assert(N > 0);

public:
    static constexpr std::size_t length = N;

    FixedText() { std::fill(c_, c_ + N, BLANK); }
    FixedText(std::string_view s) { assign(s); }  // NOLINT: texts convert freely

    // Cut to N characters or pad with blanks.
    FixedText& assign(std::string_view s) {
        const std::size_t n = std::min(N, s.size());
        // Element by element: a block copy of a short text into the longer
        // field is taken by some compilers for a read past the text.
        for (std::size_t i = 0; i < n; ++i) c_[i] = s[i];
        std::fill(c_ + n, c_ + N, BLANK);
        return *this;
    }
    FixedText& operator=(std::string_view s) { return assign(s); }

    std::string_view view() const { return {c_, N}; }
    std::string_view trimmed() const { return trim_right(view()); }
    std::string str() const { return std::string(view()); }
    bool blank() const { return trimmed().empty(); }

    // Character at position i (1-based).
    char& operator()(std::size_t i) { return c_[i - 1]; }
    char operator()(std::size_t i) const { return c_[i - 1]; }

    std::string sub(int i, int j) const { return substring(view(), i, j); }

    std::span<char> chars() { return {c_, N}; }

    friend bool operator==(const FixedText& a, std::string_view b) {
        return padded_equal(a.view(), b);
    }
    template <std::size_t M>
    friend bool operator==(const FixedText& a, const FixedText<M>& b) {
        return padded_equal(a.view(), b.view());
    }

private:
    char c_[N];
};

}  // namespace shorvex::textio
