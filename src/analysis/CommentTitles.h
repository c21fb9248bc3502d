#pragma once

#include <string_view>

class PreHTML;

// The index in kCommentMarks of the comment mark that opens text (a line's text from the
// margin), -1 for none: "#" and ";" before anything, the other marks before a blank, a row of
// their own last character or nothing.
int CommentMarkAt(std::string_view text);

// The kinds of a title behind a comment mark, each with the stroke of its rule where it has
// one: a banner ("#=== Global Settings ==="), a title framed by two rows behind the mark
// ("# -----" over "# Network" over "# -----"), capitals alone between bare marks ("#" over
// "# LOGGING" over "#").
inline constexpr int kBannerKind = 0x100;
inline constexpr int kFramedKind = 0x200;
inline constexpr int kCapitalsKind = 0x300;

// The key of the title behind mark (the comment mark that opens the line, at the margin) that
// line is: its kind and stroke, 0 where it is none. Titles of one key stand at one level.
int CommentTitleKey(const PreHTML& line, std::string_view mark);
