#pragma once

#include <memory>

class TextString;

// A text kept for a long time, such as the texts of a document's headings: exactly its bytes
// and a terminator on the heap, nothing while empty. A TextString carries a 256-byte buffer
// inside itself, which a long-lived list of short texts cannot afford. Read-only apart from
// Assign; copy into a TextString to work on the text.
class StoredText {
 public:
  StoredText() = default;
  StoredText(const StoredText& other) { AssignBytes(other.GetText(), other.length_); }
  StoredText& operator=(const StoredText& other) {
    if (this != &other) AssignBytes(other.GetText(), other.length_);
    return *this;
  }
  StoredText(StoredText&&) noexcept = default;
  StoredText& operator=(StoredText&&) noexcept = default;
  ~StoredText() = default;

  // As Assign(text.GetText()): the copy stops at a NUL byte of text.
  void Assign(const TextString& text);
  // Null gives the empty text.
  void Assign(const char* text);
  void AssignBytes(const char* source, int n);

  int GetLength() const { return length_; }
  bool IsEmpty() const { return length_ == 0; }
  // text receives the bytes (NUL bytes included).
  void CopyTo(TextString& text) const;
  // Never null: "" while empty.
  const char* GetText() const { return bytes_ ? bytes_.get() : ""; }
  // Bytes held on the heap: the length and the terminator, 0 while empty.
  int HeldBytes() const { return bytes_ ? length_ + 1 : 0; }

 private:
  std::unique_ptr<char[]> bytes_;
  int length_ = 0;
};
