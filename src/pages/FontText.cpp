/*
 * Converts between the font texts kept in the font policies and the platform chooser's FontChoice,
 * builds the text a font field shows with the style word in the interface language, and runs the
 * chooser. kFontStyles is the one table of style words shared by parsing and display. Its order
 * must match the lines of message 189.
 */
#include "pages/FontText.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "lang/InterfaceTexts.h"
#include "platform/DialogWindow.h"

struct FontStyle {
  std::string_view name;
  int weight;
  bool italic;
};

// The order counts: ShownFontText pairs the n-th entry with the n-th line of the style message.
static constexpr FontStyle kFontStyles[] = {
    {"Regular", kWeightRegular, false},
    {"Bold", kWeightBold, false},
    {"Italic", kWeightRegular, true},
    {"Bold Italic", kWeightBold, true},
};

// Only spaces and tabs are trimmed; an all-blank text gives an empty view. Example: "  Bold "
// gives "Bold".
static std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos)
    return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// A decimal number of points as the C library reads one: leading blanks, a sign, digits up
// to the first other character; -1 when there is no digit.
static int ReadPoints(std::string_view text) {
  // Examples: " 12pt" gives 12, "-3" gives -3, and "" or "x" gives -1. Digits stop adding once the
  // value reaches 100000, so "9999999" gives 999999.
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
    ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+'))
    negative = text[at++] == '-';
  if (at >= text.size() || text[at] < '0' || text[at] > '9')
    return -1;
  long value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    // A size beyond any font is held at a bound instead of overflowing.
    if (value < 100000)
      value = value * 10 + (text[at] - '0');
  }
  return static_cast<int>(negative ? -value : value);
}

// At most three fields are taken, and text after a third comma is ignored. Example: "Times, Bold,
// 10" gives the face "Times" untrimmed, the style "Bold" and pointTenths 100. An unknown style
// keeps FontChoice's defaults, and a size of 0 or less, or -1, sets pointTenths to 0.
FontChoice FontChoiceFromText(const TextString& fontText) {
  const std::string_view text(fontText.GetText(),
                              static_cast<std::size_t>(fontText.GetLength()));
  std::string_view fields[3];
  std::size_t from = 0;
  for (std::string_view& field : fields) {
    if (from > text.size())
      break;
    const std::size_t comma = text.find(',', from);
    const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
    field = text.substr(from, end - from);
    from = end + 1;
  }
  FontChoice font;
  font.face = std::string(fields[0]);
  const std::string style(TrimBlanks(fields[1]));
  for (const FontStyle& known : kFontStyles) {
    if (!EqualsNoCase(style, std::string(known.name)))
      continue;
    font.weight = known.weight;
    font.italic = known.italic;
    break;
  }
  const int points = ReadPoints(fields[2]);
  font.pointTenths = points > 0 ? points * 10 : 0;
  return font;
}

TextString FontTextFromChoice(const FontChoice& font) {
  TextString text;
  text.Assign(font.face.c_str());
  if (font.weight == kWeightBold)
    text.Append(font.italic ? ", Bold Italic" : ", Bold");
  else
    text.Append(font.italic ? ", Italic" : ", Regular");
  text.Append(", ");
  // Integer division drops the tenths: 105 gives "10".
  text.Append(std::to_string(font.pointTenths / 10).c_str());
  return text;
}

// The message text of the four styles in the interface language, one a line in the order of
// kFontStyles.
static constexpr int kMsgFontStyles = 189;

// Only the trimmed style word between the first two commas is replaced, in place, so the blanks
// around it and the other fields stay. Example: "Arial, Bold, 10" puts the second message line
// where "Bold" starts, at position 7. Text without a comma, or with an unknown style, is returned
// unchanged.
std::string ShownFontText(const TextString& fontText) {
  std::string text(fontText.GetText(), static_cast<std::size_t>(fontText.GetLength()));
  const std::size_t first = text.find(',');
  if (first == std::string::npos)
    return text;
  const std::size_t second = std::min(text.find(',', first + 1), text.size());
  const std::string_view field = std::string_view(text).substr(first + 1, second - first - 1);
  const std::string_view style = TrimBlanks(field);
  const std::string_view names = GetMessageText(kMsgFontStyles);
  std::size_t from = 0;
  for (const FontStyle& known : kFontStyles) {
    const std::size_t end = std::min(names.find('\n', from), names.size());
    const std::string_view shown = names.substr(from, end - from);
    // The read position moves on for every style, even skipped ones, so the lines stay paired with
    // the table.
    from = end + 1;
    if (!EqualsNoCase(std::string(style), std::string(known.name)))
      continue;
    // A language file that lacks the line keeps the English style.
    if (shown.empty())
      return text;
    const std::size_t at = first + 1 + static_cast<std::size_t>(style.data() - field.data());
    return text.replace(at, style.size(), shown);
  }
  return text;
}

int PickFontText(DesktopPlatform& platform, const TextString& start, TextString& target,
                 int& changeFlag) {
  FontChoice font = FontChoiceFromText(start);
  if (!platform.ChooseFont(font))
    return 0;
  const TextString chosen = FontTextFromChoice(font);
  auto bytes = [](const TextString& text) {
    return std::string_view(text.GetText(), static_cast<std::size_t>(text.GetLength()));
  };
  // The two texts are compared byte for byte.
  if (bytes(chosen) == bytes(target))
    return 0;
  changeFlag = 1;
  target.Assign(chosen);
  return 1;
}
