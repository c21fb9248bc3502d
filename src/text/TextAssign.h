#pragma once

#include <cstring>
#include <string_view>

#include "text/TextString.h"

// Makes text hold exactly wanted's bytes, as AssignBytes would, and leaves it alone when it
// already holds them. Objects re-registered for every table (policy keys and defaults) keep
// their texts from the last time: comparing them costs less than copying them again.
inline void AssignUnlessEqual(TextString& text, std::string_view wanted) {
  const bool same = text.GetCapacity() >= 0 &&
                    text.GetLength() == static_cast<int>(wanted.size()) &&
                    std::memcmp(text.GetText(), wanted.data(), wanted.size()) == 0;
  if (same)
    return;
  (void)text.AssignBytes(wanted.data(), static_cast<int>(wanted.size()));
}
