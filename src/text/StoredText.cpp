/*
 * Keeps a text as exactly its bytes plus a terminator on the heap, freed when the text is empty;
 * every Assign ends in AssignBytes.
 */
#include "text/StoredText.h"

#include <cstring>

#include "text/TextString.h"

void StoredText::Assign(const TextString& text) {
  // strnlen stops at the first NUL byte, so "ab\0c" with length 4 keeps only 2 bytes.
  AssignBytes(text.GetText(),
              static_cast<int>(strnlen(text.GetText(), static_cast<std::size_t>(text.GetLength()))));
}

void StoredText::CopyTo(TextString& text) const { text.AssignBytes(GetText(), length_); }

void StoredText::Assign(const char* text) {
  AssignBytes(text, text != nullptr ? static_cast<int>(std::strlen(text)) : 0);
}

void StoredText::AssignBytes(const char* source, int n) {
  // A null source or a length of zero or less frees the bytes, so GetText gives "" and HeldBytes
  // gives 0.
  if (source == nullptr || n <= 0) {
    bytes_.reset();
    length_ = 0;
    return;
  }
  // Built apart first: source may lie in this text's own bytes.
  std::unique_ptr<char[]> fresh(new char[static_cast<std::size_t>(n) + 1]);
  std::memcpy(fresh.get(), source, static_cast<std::size_t>(n));
  fresh[static_cast<std::size_t>(n)] = '\0';
  bytes_ = std::move(fresh);
  length_ = n;
}
