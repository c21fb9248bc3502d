#pragma once

#include <string>
#include <string_view>

#include <wx/string.h>

// Texts between the program and the window toolkit.

// UTF-8 bytes as the toolkit's string, and back.
wxString ToWx(std::string_view text);
std::string FromWx(const wxString& text);
// An interface text of the program (a code page text, or UTF-8 where it carries a file name).
wxString UiText(std::string_view text, int codePage);
// The code points of a toolkit string, and a toolkit string of code points.
std::u32string CodePoints(const wxString& text);
wxString FromCodePoints(std::u32string_view points);
