#pragma once

#include <cstddef>
#include <string_view>

// Whether a file is text at all. A NUL byte among the first bytes marks a binary file (an
// executable, an image, an archive), the test that line tools use; printer codes and other
// control bytes are text. UTF-16 text carries NUL bytes and is recognised by its byte-order
// mark.

// How much of a file the check reads.
inline constexpr std::size_t kBinaryCheckBytes = 8192;

// True when head holds a NUL byte and does not start with a UTF-16 byte-order mark.
bool LooksBinary(std::string_view head);

// LooksBinary over the first kBinaryCheckBytes of the file; false when it cannot be read.
bool FileLooksBinary(const char* path);
