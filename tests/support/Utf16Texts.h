#pragma once

#include <string>
#include <string_view>

// The bytes of text as UTF-16 of one byte order, with its byte-order mark or without.
inline std::string Utf16Bytes(std::u16string_view text, bool bigEndian, bool mark) {
  std::string bytes;
  bytes.reserve(2 * (text.size() + 1));
  const auto put = [&bytes, bigEndian](char16_t unit) {
    const auto low = static_cast<char>(unit & 0xFF);
    const auto high = static_cast<char>(unit >> 8);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  };
  if (mark) put(0xFEFF);
  for (const char16_t unit : text) put(unit);
  return bytes;
}

// Documents in scripts whose UTF-16 holds few NUL bytes (only its blanks, digits, line ends
// and the Latin word "Unicode" have them), each with the escape its RTF writes for its first
// character.
struct ScriptText {
  const char* script;
  std::u16string_view text;
  const char* firstCharacterRtf;
};
inline constexpr ScriptText kScriptTexts[] = {
    {"Chinese",
     u"第一章 简介\n\n这是一个用于测试的中文文本，其中包含 Unicode 字符。\n每一行都以换行结束，"
     u"上下文不变。\n",
     "\\u31532"},
    {"Russian",
     u"Глава 1. Введение\r\n\r\nЭто русский текст для проверки, в нём есть слово Unicode.\r\n"
     u"Каждая строка заканчивается переводом строки.\r\n",
     "\\u1043"},
    {"Greek",
     u"Κεφάλαιο 1. Εισαγωγή\r\n\r\nΑυτό είναι ένα ελληνικό κείμενο με τη λέξη Unicode.\r\n"
     u"Κάθε γραμμή τελειώνει με αλλαγή γραμμής.\r\n",
     "\\u922"},
};
