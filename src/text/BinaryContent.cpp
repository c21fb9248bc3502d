#include "text/BinaryContent.h"

#include <array>
#include <cstdio>

bool LooksBinary(std::string_view head) {
  if (head.size() >= 2) {
    const auto first = static_cast<unsigned char>(head[0]);
    const auto second = static_cast<unsigned char>(head[1]);
    if ((first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF))
      return false;
  }
  return head.find('\0') != std::string_view::npos;
}

bool FileLooksBinary(const char* path) {
  std::FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
  if (file == nullptr)
    return false;
  std::array<char, kBinaryCheckBytes> head;
  const std::size_t read = std::fread(head.data(), 1, head.size(), file);
  std::fclose(file);
  return LooksBinary(std::string_view(head.data(), read));
}
