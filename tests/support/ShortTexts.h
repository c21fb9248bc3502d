#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

// For the exhaustive tests of word-at-a-time scans: calls check with every text of up to
// maxLength bytes over alphabet, each copied into a buffer of exactly its size, so that a read
// past its end is a fault the sanitizer build reports. check gets the buffer and the text.
inline void ForEveryShortText(const std::string& alphabet, std::size_t maxLength,
                              const std::function<void(const char*, const std::string&)>& check) {
  for (std::size_t length = 0; length <= maxLength; ++length) {
    std::size_t count = 1;
    for (std::size_t i = 0; i < length; ++i)
      count *= alphabet.size();
    for (std::size_t n = 0; n < count; ++n) {
      std::string text(length, ' ');
      for (std::size_t i = 0, rest = n; i < length; ++i, rest /= alphabet.size())
        text[i] = alphabet[rest % alphabet.size()];
      auto exact = std::make_unique<char[]>(length == 0 ? 1 : length);
      std::memcpy(exact.get(), text.data(), length);
      check(exact.get(), text);
    }
  }
}
