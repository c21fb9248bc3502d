/*
 * Converts text between the program's UTF-8 or code-page strings and the toolkit's strings, and
 * between toolkit strings and sequences of code points.
 */
#include "wx/WxStrings.h"

#include "wx/InterfaceEncoding.h"

wxString ToWx(std::string_view text) { return wxString::FromUTF8(text.data(), text.size()); }
std::string FromWx(const wxString& text) {
  const wxScopedCharBuffer utf8 = text.utf8_str();
  // The copy is built from the buffer's length, not its terminator, so embedded zero bytes are
  // kept.
  return std::string(utf8.data(), utf8.length());
}

wxString UiText(std::string_view text, int codePage) {
  return ToWx(InterfaceTextToUtf8(text, codePage));
}

std::u32string CodePoints(const wxString& text) {
  std::u32string points;
  points.reserve(text.length());
  for (const wxUniChar c : text)
    points.push_back(static_cast<char32_t>(c.GetValue()));
  return points;
}

wxString FromCodePoints(std::u32string_view points) {
  wxString text;
  text.reserve(points.size());
  for (const char32_t c : points)
    text += wxUniChar(static_cast<wxUint32>(c));
  return text;
}
