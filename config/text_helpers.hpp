// Text routines of the configuration reader, working in place on
// fixed-length text.
#pragma once

#include <span>

namespace shorvex {

// Removes the leading blanks and pads on the right; the length is unchanged.
// Only code 32 counts as a blank (a tab ends the leading run), and the last
// position is never counted, so an all-blank text stays all blank.
// Serves texts of up to 256 characters.
void LHJUST(std::span<char> var);

// Upper-case letters A-Z become lower case; everything else is unchanged.
void LOCASE(std::span<char> rec);

// Lower-case letters a-z become upper case; everything else is unchanged.
void UPCASE(std::span<char> rec);

}  // namespace shorvex
