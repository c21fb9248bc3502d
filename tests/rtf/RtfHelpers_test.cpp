/*
 * Unit tests for the RTF helper functions: paper and margin sizes, the contents field, the font
 * table for FONT-tag keys, text tidying, paragraph style codes and formats, and help topic and
 * hyperlink building. Most tests build an RtfSetup, change policies with Set and a "name: value"
 * text, and compare the returned or written strings exactly. Tests that write lines use
 * WriterSetup, whose RTFFile sends each line to an in-memory StringList. Paragraph format tests
 * call Styles.PrepareForOutput after setting their policies and before formatting, so the style
 * records hold the values the expected strings encode.
 */
#include "rtf/RtfHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/PreHTML.h"
#include "rtf/RTFFile.h"
#include "rtf/RtfTestSetup.h"
#include "policy/StyleSheet.h"
#include "text/StatementTypes.h"
#include "support/LineFlags.h"

namespace {

// A policy set with its Context and a writer whose lines are kept in memory.
struct WriterSetup : RtfSetup {
  // Base classes are built before members, so ctx already exists when writer takes it. The sink is
  // set before the writer is opened; the open's result is ignored, and only the lines that reach
  // the sink are checked.
  WriterSetup() : writer(ctx) {
    writer.SetSink(&written);
    (void)writer.OpenForWrite("sink", 0, 0);
  }

  // Copies each written line's text, in the order written, for comparison with a vector of
  // expected lines.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < written.GetCount(); ++i) lines.push_back(Str(written.GetItem(i)->text));
    return lines;
  }
  // styleIndex both picks the record and is passed on, so the two always agree; mask selects which
  // parts of the format are built.
  std::string Format(int styleIndex, unsigned mask = kAllParts) {
    TextString out;
    BuildParagraphFormat(fc, writer, styleIndex, ctx.Styles.GetRecord(styleIndex), out, mask);
    return Str(out);
  }
  // With the full mask the indent part is included; the indent test strips it by building again
  // without kPartIndent.
  std::string Opening(int kind, int level, unsigned mask = kAllParts) {
    TextString out;
    BuildParagraphOpening(fc, writer, kind, level, out, mask);
    return Str(out);
  }

  // Declared before written, yet it only keeps a pointer to it, set in the constructor body once
  // both members exist.
  RTFFile writer;
  StringList written;
};

}  // namespace

// ---- Page ----

TEST(GetPaperSize, GivesEachListedSizeAndA4ForAnyOther) {
  struct Case {
    int choice;
    int width;
    int height;
  };
  // Choices 0, 15 and -1 lie outside 1-14 and all give the same size as choice 3, 11906 by 16838.
  const Case cases[] = {
      {1, 16838, 23811}, {2, 18259, 25229}, {3, 11906, 16838},  {4, 13349, 18274},
      {5, 8395, 11909},  {6, 9864, 13320},  {7, 10438, 15122},  {8, 12240, 18720},
      {9, 12240, 20160}, {10, 13680, 21600}, {11, 12240, 15840}, {12, 13680, 17280},
      {13, 15840, 24480}, {14, 17280, 25920}, {0, 11906, 16838}, {15, 11906, 16838},
      {-1, 11906, 16838},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    // A fresh setup per case, so no choice carries into the next case.
    RtfSetup s;
    // The list value is written directly without marking it set, and GetPaperSize still reads it.
    s.fc.List(PolicyId::PaperSize).value = c.choice;
    int width = 0;
    int height = 0;
    GetPaperSize(s.fc, width, height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
}

// Tabloid Extra is 17280 by 25920 in the table above; landscape gives it back as 25920 by 17280.
TEST(GetPaperSize, LandscapeSwapsWidthAndHeight) {
  RtfSetup s;
  s.Set("Paper size: Tabloid Extra");
  s.Set("Use Landscape mode: yes");
  int width = 0;
  int height = 0;
  GetPaperSize(s.fc, width, height);
  EXPECT_EQ(width, 25920);
  EXPECT_EQ(height, 17280);
}

TEST(GetPageMargins, TakesTheSetMarginsThatAreNumbers) {
  RtfSetup s;
  int top = 0, bottom = 0, left = 0, right = 0;
  // With no margin set, top and bottom default to 1440 and left and right to 1800.
  GetPageMargins(s.fc, top, bottom, left, right);
  EXPECT_EQ(std::vector<int>({top, bottom, left, right}), std::vector<int>({1440, 1440, 1800, 1800}));

  // A text that is no number keeps the default. 2 cm gives 1134 and 1.27 cm gives 720, which fits
  // 567 twips per centimetre rounded (2 x 567 = 1134, 1.27 x 567 = 720.09). Right is not set and
  // stays 1800.
  s.Set("Top margin (in cm): abc");
  s.Set("Bottom margin (in cm): 2");
  s.Set("Left margin (in cm): 1.27");
  GetPageMargins(s.fc, top, bottom, left, right);
  EXPECT_EQ(std::vector<int>({top, bottom, left, right}), std::vector<int>({1440, 1134, 720, 1800}));
}

// ---- Contents field ----

TEST(WriteTocField, WritesTheFieldWithTheLevelsToShow) {
  // The fixed start and end of the field; the cases differ only in the \\o switch between them.
  const std::string start = "{\\field{\\*\\fldinst {\\kerning0 TOC ";
  const std::string end =
      "\\\\* MERGEFORMAT }}{\\fldrslt {\\b (Update this field (F9) to get Contents list) }}}\\par ";
  struct Case {
    const char* policy;  // "Maximum level to show in contents", empty: not set
    int level;
    std::string field;
  };
  // A nonzero level is used as given, whether above or below the policy (policy 5 with level 2
  // gives 1-2); level 0 falls back to the policy, and with neither the switch is left out.
  const Case cases[] = {
      {"", 3, start + "\\\\o \"1-3\" " + end},
      {"", 0, start + end},
      {"4", 4, start + "\\\\o \"1-4\" " + end},  // the driver passes the policy's value
      {"2", 0, start + "\\\\o \"1-2\" " + end},  // the contents tag's default
      {"5", 2, start + "\\\\o \"1-2\" " + end},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    WriterSetup s;
    if (*c.policy) s.Set(std::string("Maximum level to show in contents: ") + c.policy);
    // Returns 1 when the field is written, and the whole field is one line.
    EXPECT_EQ(WriteTocField(s.fc, s.writer, c.level, 1), 1);
    EXPECT_EQ(s.Lines(), std::vector<std::string>{c.field});
  }
}

TEST(WriteTocField, WritesNothingForHelpOutputOrAnotherSecondValue) {
  WriterSetup help;
  help.Set("Make Windows Help source file: yes");
  // Help source output writes no field and returns 0.
  EXPECT_EQ(WriteTocField(help.fc, help.writer, 3, 1), 0);
  EXPECT_TRUE(help.Lines().empty());

  WriterSetup other;
  // Only a second argument of 1 writes; 0 and 2 both return 0 and leave the sink empty.
  EXPECT_EQ(WriteTocField(other.fc, other.writer, 0, 0), 0);
  EXPECT_EQ(WriteTocField(other.fc, other.writer, 0, 2), 0);
  EXPECT_TRUE(other.Lines().empty());
}

// ---- Fonts of FONT tags ----

TEST(WriteFontTable, WritesOneEntryPerFontKeyClearOfTheStyleFonts) {
  WriterSetup s;
  for (const char* key : {"Helvetica-x-1-2", "Garamond-y-0-0", "Odd-z-sans-1", "Short"})
    s.ctx.FontKeys.Append(key);
  // Keys are numbered from 1000 in the order appended. A Helvetica key is written as Arial with
  // Geneva as its alternative; the other keys, including one with no dashes, are written as Times.
  WriteFontTable(s.fc, s.writer);
  EXPECT_EQ(s.Lines(), (std::vector<std::string>{
                           "{\\f1000 \\fswiss\\fcharset0\\fprq2 Arial;{\\*\\falt Geneva;}}",
                           "{\\f1001 \\froman\\fcharset0\\fprq2 Times;{\\*\\falt Times;}}",
                           "{\\f1002 \\froman\\fcharset0\\fprq2 Times;{\\*\\falt Times;}}",
                           "{\\f1003 \\froman\\fcharset0\\fprq2 Times;{\\*\\falt Times;}}",
                       }));

  // FindFontKeyNumber returns the number written for a key and -1 for a key not in the list.
  EXPECT_EQ(FindFontKeyNumber(s.ctx, "Garamond-y-0-0"), 1001);
  EXPECT_EQ(FindFontKeyNumber(s.ctx, "Missing-a-0-0"), -1);
  // The style fonts end at 176 and the styles file's fonts at 200 + 799.
  EXPECT_GT(FontKeyNumber(0), kFirstUserFontNumber + kMaxUserFonts - 1);
}

// ---- Tidying ----

TEST(TidyRtfText, MakesEachReplacementInOrder) {
  struct Case {
    const char* in;
    const char* out;
  };
  // A closing bold, italic or underline group, or a field's closing braces, directly before a line
  // feed gets a blank inserted. A line break or paragraph mark directly before \\cell is removed.
  // Before a line feed one blank of a double blank is dropped, and \\par followed by one blank
  // loses the blank.
  const Case cases[] = {
      {"{\\b bold\\b0}\nnext", "{\\b bold\\b0} \nnext"},
      {"{\\i it\\i0}\n", "{\\i it\\i0} \n"},
      {"{\\ul local socket\\ul0}\nto", "{\\ul local socket\\ul0} \nto"},
      {"a\\line\\cell b", "a\\cell b"},
      {"a\\par\\cell b", "a\\cell b"},
      {"a\\line\\cell", "a\\cell"},  // "\cell" as the text's last bytes
      {"\\\\cel\\line\\par\\cel", "\\\\cel\\line\\par\\cel"},
      // A line end is looked for only before a line feed.
      {"x\\b0}", "x\\b0}"},
      {"x\\b0}y\n", "x\\b0}y\n"},
      {"end  \n", "end \n"},
      {"end    \n", "end   \n"},  // one pass takes one blank
      {"\\par \nx", "\\par\nx"},
      // A field's end is kept from the next line, not from what follows on its own line.
      {"{\\field{a}}}x", "{\\field{a}}}x"},
      {"{\\field{a}}}.", "{\\field{a}}}."},
      {"{\\field{\\*\\fldinst {x}{y}}}{\\fldrslt {z}}}", "{\\field{\\*\\fldinst {x}{y}}}{\\fldrslt {z}}}"},
      {"{\\field{a}}}\n", "{\\field{a}}} \n"},
      {"\\B0}\n\\PAR \n", "\\B0}\n\\PAR \n"},  // case-sensitive
      // A double blank made single leaves a paragraph end before the line feed.
      {"\\par  \n", "\\par\n"},
      {"\nfirst\nx\\i0}\ny  \n{\\field{a}}}\n",
       "\nfirst\nx\\i0} \ny \n{\\field{a}}} \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    RtfSetup s;
    TextString text(c.in);
    // TidyRtfText returns 1 in every case, including those where nothing changes.
    EXPECT_EQ(TidyRtfText(s.fc, text), 1);
    EXPECT_EQ(Str(text), c.out);
  }
}

// ---- Paragraphs ----

TEST(GetParagraphStyleCode, MapsEachKindToItsStyle) {
  RtfSetup s;
  // The index is the paragraph kind: kind 0 has no style (-1), and kinds 10 to 12 as well as the
  // negative kind -5 all give style 1.
  const int expected[] = {-1, 1, 11, 3, 4, 6, 5, 8, 7, 2, 1, 1, 1};
  for (int kind = 0; kind < static_cast<int>(std::size(expected)); ++kind)
    EXPECT_EQ(GetParagraphStyleCode(s.fc, kind), expected[kind]) << kind;
  EXPECT_EQ(GetParagraphStyleCode(s.fc, -5), 1);
}

TEST(GetParagraphStyleCode, AHeadingLineGivesTheStyleOfItsLevel) {
  struct Case {
    int type;
    int style;
  };
  // Heading types 1-6 map to styles 12-17 (underlined Heading 3 gives 14, key-phrase Heading 2
  // gives 13); capitalised and contents headings and a bullet line keep the bullet style, 3.
  const Case cases[] = {
      {kTypeHeading1, 12},           {kTypeHeading6, 17},
      {kTypeUnderlinedHeading3, 14}, {kTypeKeyPhraseHeading2, 13},
      {kTypeCapitalisedHeading, 3},  {kTypeContentsHeading1, 3},
      {kTypeBullet, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    RtfSetup s;
    PreHTML line;
    SetLineType(line, c.type, LineRule::None);
    // The line is made current in the output pass's tracker while CodeLocation names that pass;
    // only then does a heading line change the bullet's style.
    s.ctx.CodeLocation = kLocationOutput;
    s.ctx.GetPassTracker(kLocationOutput).currentLine = &line;
    EXPECT_EQ(GetParagraphStyleCode(s.fc, kParagraphBullet), c.style);
    // Outside a pass no line is current, and nothing is reported.
    s.ctx.CodeLocation = kLocationNone;
    EXPECT_EQ(GetParagraphStyleCode(s.fc, kParagraphBullet), 3);
    EXPECT_TRUE(s.messages.empty());
  }
}

TEST(GetStyleFont, AppliesTheFontChangeByMode) {
  StyleRecord style;
  style.fontNumber = 101;
  style.pointSize = 10;
  style.bold = 0;
  style.italic = 1;
  struct Case {
    int face, sizeMode, styleMode;
    int sizeValue;
    int font, size, bold, italic;
  };
  // Face mode 1 takes the change's font 205. Size mode 1 takes its point size 18, mode 2 takes
  // sizeValue, and mode 3 adds sizeValue to the style's 10 (10 + 4 = 14, 10 - 5 = 5), a huge
  // sizeValue giving kMaxPointSize. Style mode 1 gives bold 1 and italic 0; mode 2 sets both.
  const Case cases[] = {
      {0, 0, 0, 0, 101, 10, 0, 1},
      {1, 0, 0, 0, 205, 10, 0, 1},
      {0, 1, 0, 0, 101, 18, 0, 1},
      {0, 2, 0, 14, 101, 14, 0, 1},
      {0, 3, 0, 4, 101, 14, 0, 1},
      {0, 3, 0, -6, 101, 10, 0, 1},  // a sum of 4 keeps the style's size
      {0, 3, 0, -5, 101, 5, 0, 1},
      {0, 3, 0, 2147483647, 101, kMaxPointSize, 0, 1},
      {0, 0, 1, 0, 101, 10, 1, 0},
      {0, 0, 2, 0, 101, 10, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.face << c.sizeMode << c.styleMode << " " << c.sizeValue);
    RtfSetup s;
    FontChange& change = s.ctx.CurrentFontChange;
    // The first flag is 1 in every case; the other three are the face, size and style modes of the
    // case.
    change.changeFlags = {1, c.face, c.sizeMode, c.styleMode};
    change.font.SetStyleCode(205);
    change.font.SetPointSize(18);
    change.font.SetBold(1);
    change.sizeValue = c.sizeValue;
    change.firstExtraFlag = 1;   // italic
    change.secondExtraFlag = 1;  // bold
    int font = 0, size = 0, bold = 0, italic = 0;
    // true reads CurrentFontChange; false reads SavedFontChange, which the case never sets.
    GetStyleFont(s.fc, style, true, font, size, bold, italic);
    EXPECT_EQ(font, c.font);
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(bold, c.bold);
    EXPECT_EQ(italic, c.italic);
    // The saved change is untouched, so the style's own values come back.
    GetStyleFont(s.fc, style, false, font, size, bold, italic);
    EXPECT_EQ(font, 101);
    EXPECT_EQ(size, 10);
  }
}

TEST(GetStyleFont, AChangeFontWithoutANumberKeepsTheStylesFont) {
  RtfSetup s;
  StyleRecord style;
  style.fontNumber = 101;
  // Face mode 1 with no style code in the saved change's font: the style's own font 101 is kept.
  s.ctx.SavedFontChange.changeFlags = {1, 1, 0, 0};
  int font = 0, size = 0, bold = 0, italic = 0;
  GetStyleFont(s.fc, style, false, font, size, bold, italic);
  EXPECT_EQ(font, 101);
}

TEST(BuildParagraphFormat, WritesTheStyleAsControlWords) {
  WriterSetup s;  // RTF output justifies text unless told otherwise
  s.ctx.Styles.PrepareForOutput(s.fc);
  // The full mask writes \\pard, the style number with its spacing and keep words, then the font
  // part, then the alignment; the table style has \\intbl where the others have \\plain.
  EXPECT_EQ(s.Format(StyleSheet::kBody), "\\pard\\plain \\s1\\sb60\\sa60 \\f101\\fs20\\b0\\i0\\qj");
  EXPECT_EQ(s.Format(StyleSheet::kTable), "\\pard\\intbl \\s2\\keepn\\widctlpar \\f102\\fs20\\b0\\i0");
  EXPECT_EQ(s.Format(StyleSheet::kHeading1),
            "\\pard\\plain \\s61\\outlinelevel0\\sb240\\sa120\\keepn\\widctlpar \\f161\\fs28\\b\\i0");
  EXPECT_EQ(s.Format(StyleSheet::kQuotes), "\\pard\\plain \\s13 \\f113\\fs20\\b0\\i");
  // Single parts: kPartStyle keeps a heading's outline level, and kPartKeep on the body style,
  // which has no keep words, leaves only the separating blank.
  EXPECT_EQ(s.Format(StyleSheet::kHeading6, kPartStyle), "\\s66\\outlinelevel5");
  EXPECT_EQ(s.Format(StyleSheet::kBody, kPartStyle), "\\s1");
  EXPECT_EQ(s.Format(StyleSheet::kBody, kPartStyle | kPartFont), "\\s1\\f101\\fs20\\b0\\i0");
  EXPECT_EQ(s.Format(StyleSheet::kBody, kPartKeep), " ");
}

TEST(BuildParagraphFormat, HelpOutputKeepsOnlyHeadingsWithTheNextParagraph) {
  WriterSetup s;
  s.Set("Make Windows Help source file: yes");
  s.ctx.Styles.PrepareForOutput(s.fc);
  EXPECT_EQ(s.Format(StyleSheet::kHeading1),
            "\\pard\\plain \\s61\\outlinelevel0\\sb240\\sa120\\keepn\\widctlpar \\f161\\fs28\\b\\i0");
  // Help output drops \\keepn and \\widctlpar from the code style, while heading 1 keeps both.
  EXPECT_EQ(s.Format(StyleSheet::kCode), "\\pard\\plain \\s5 \\f105\\fs16\\b0\\i0");
}

TEST(BuildParagraphFormat, AlignsByTheEdgeFlags) {
  struct Case {
    const char* justification;
    const char* end;
  };
  // Left alignment writes no word; the others add \\qr, \\qj or \\qc after the font part.
  const Case cases[] = {{"left", "\\i0"}, {"right", "\\i0\\qr"}, {"justified", "\\i0\\qj"},
                        {"center", "\\i0\\qc"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.justification);
    WriterSetup s;
    s.Set(std::string("Text justification: ") + c.justification);
    s.ctx.Styles.PrepareForOutput(s.fc);
    EXPECT_EQ(s.Format(StyleSheet::kBody), std::string("\\pard\\plain \\s1\\sb60\\sa60 \\f101\\fs20\\b0") + c.end);
  }
}

TEST(BuildParagraphFormat, AddsTheRightToLeftAndJapaneseWords) {
  WriterSetup arabic;
  arabic.Set("Character encoding: windows-1256");
  arabic.ctx.Styles.PrepareForOutput(arabic.fc);
  // A right-to-left encoding puts \\ltrch \\af \\rltch between the spacing and the font part, and
  // aligns right in place of justifying.
  EXPECT_EQ(arabic.Format(StyleSheet::kBody),
            "\\pard\\plain \\s1\\sb60\\sa60 \\ltrch \\af101 \\rltch \\f101\\fs20\\b0\\i0\\qr");

  WriterSetup japanese;
  japanese.Set("Input file contains Japanese characters: yes");
  japanese.ctx.Styles.PrepareForOutput(japanese.fc);
  // Japanese input appends the low, high and double-byte font words after the font part, with font
  // 16 for double-byte text.
  EXPECT_EQ(japanese.Format(StyleSheet::kBody),
            "\\pard\\plain \\s1\\sb60\\sa60 \\f101\\fs20\\b0\\i0\\loch\\af100\\hich\\af100\\dbch\\f16 ");
}

TEST(BuildParagraphOpening, OpensEachKindWithItsStyle) {
  WriterSetup s;
  s.Set("Text justification: justified");
  s.ctx.Styles.PrepareForOutput(s.fc);
  // An opening is the paragraph's format behind an opening brace.
  const std::string body = "{\\pard\\plain \\s1\\sb60\\sa60 \\f101\\fs20\\b0\\i0\\qj";
  EXPECT_EQ(s.Opening(kParagraphBody, 0), body);
  EXPECT_EQ(s.Opening(kParagraphHeadingText, 0), body);
  // Centred keeps the style's \\qj and appends \\qc after it; the quotes kind appends a second
  // \\i.
  EXPECT_EQ(s.Opening(kParagraphCentred, 0), body + "\\qc");
  EXPECT_EQ(s.Opening(kParagraphQuotes, 0), "{\\pard\\plain \\s13 \\f113\\fs20\\b0\\i\\i");
  EXPECT_EQ(s.Opening(kParagraphTable, 0), "{\\pard\\intbl \\s2\\keepn\\widctlpar \\f102\\fs20\\b0\\i0");
  // A short line at level 2 is indented 720, 360 per level, as the indent test below also shows
  // for level 1.
  EXPECT_EQ(s.Opening(kParagraphShortLine, 2), "{\\pard\\plain \\s11 \\f111\\fs20\\b0\\i0\\qj\\li720");
  EXPECT_EQ(s.Opening(kParagraphShortLine, 2, kAllParts & ~kPartIndent),
            "{\\pard\\plain \\s11 \\f111\\fs20\\b0\\i0\\qj");
  EXPECT_TRUE(s.messages.empty());

  // A custom kind and an unknown kind fall back to the body paragraph, each adding one message,
  // while the known kinds above report none.
  EXPECT_EQ(s.Opening(kParagraphCustom, 0), body);
  EXPECT_EQ(s.Opening(42, 0), body);
  EXPECT_EQ(s.messages, (std::vector<std::string>{"CUSTOM STYLE: 11", "UNSUPPORTED CASE: style : 42"}));
}

TEST(BuildParagraphOpening, IndentsTheFirstLineByTheOffsetPolicies) {
  struct Case {
    const char* preserve;
    int blocks;
    int offset;  // "New Paragraph Offset", 0: not set
    int kind;
    int level;
    const char* indents;
  };
  // Level 1 gives \\li360 and one block \\fi720. The offset of 3 gives \\fi360 only at level 0
  // with preserve on; preserve off ignores it. Two blocks give \\fi1080 on a bullet at level 1 but
  // \\fi720 on a short line at level 0, a definition gets no first-line indent, and -1 blocks
  // write \\fi0.
  const Case cases[] = {
      {"yes", 0, 0, kParagraphBody, 0, ""},
      {"yes", 0, 0, kParagraphBody, 1, "\\li360"},
      {"yes", 1, 0, kParagraphBody, 1, "\\li360\\fi720"},
      {"yes", 0, 3, kParagraphBody, 0, "\\fi360"},
      {"yes", 0, 3, kParagraphBody, 1, "\\li360"},
      {"no", 0, 3, kParagraphBody, 0, ""},
      {"no", 2, 0, kParagraphBullet, 1, "\\li360\\fi1080"},
      {"no", 2, 0, kParagraphShortLine, 0, "\\fi720"},
      {"no", 2, 0, kParagraphDefinition, 1, "\\li360"},
      {"yes", -1, 0, kParagraphBody, 1, "\\li360\\fi0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.preserve << " " << c.blocks << " " << c.offset << " "
                                    << c.kind << " " << c.level);
    WriterSetup s;
    s.Set(std::string("Preserve new paragraph offset: ") + c.preserve);
    s.Set("First line indentation (in blocks): " + std::to_string(c.blocks));
    if (c.offset != 0) s.Set("New Paragraph Offset: " + std::to_string(c.offset));
    s.ctx.Styles.PrepareForOutput(s.fc);
    const std::string opening = s.Opening(c.kind, c.level);
    // The opening built without its indent is a prefix of the full opening, so what follows it is
    // the indent words alone; an empty string means none.
    const std::string format = s.Opening(c.kind, c.level, kAllParts & ~kPartIndent);
    EXPECT_EQ(opening.substr(format.size()), c.indents);
  }
}

TEST(BuildBulletPrefix, OpensABulletItemAtItsLevel) {
  WriterSetup s;
  s.ctx.Styles.PrepareForOutput(s.fc);
  const std::string bullet = "{\\pard\\plain \\s12\\sb30 \\f112\\fs20\\b0\\i0\\qj";
  TextString out;
  // Level n indents (n + 1) x 360 with a tab stop at the same place: 360 at level 0, 1080 at level
  // 2. true hangs the first line back by 360, false writes \\fi0; the prefix ends with an open
  // brace.
  BuildBulletPrefix(s.fc, s.writer, 0, true, out);
  EXPECT_EQ(Str(out), bullet + "\\li360\\fi-360\\widctlpar\\jclisttab\\tx360{");
  BuildBulletPrefix(s.fc, s.writer, 2, false, out);
  EXPECT_EQ(Str(out), bullet + "\\li1080\\fi0\\widctlpar\\jclisttab\\tx1080{");
}

// ---- Help topics and links ----

TEST(MakeHelpTopicId, KeepsLettersAndDigitsAndShortensLongNames) {
  struct Case {
    std::string in;
    const char* out;
  };
  // Each byte that is no letter or digit becomes '_', except that a \\' escape with its two hex
  // digits becomes a single '_'. Ids of up to 40 bytes stay whole; a longer one is cut so that its
  // prefix, a '_' and a number that depends on the name fill exactly 40 bytes (32 + 1 + 7 for 41
  // A's).
  const Case cases[] = {
      {"Chapter 1.2 Getting started", "Chapter_1_2_Getting_started"},
      {"a\\'7bb\\'7dc\\\\d", "a_b_c__d"},
      {"caf\xe9 au lait", "caf__au_lait"},
      {std::string(40, 'A'), "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"},
      {std::string(41, 'A'), "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA_4024765"},
      {"The quick brown fox jumps over the lazy dog again and again",
       "The_quick_brown_fox_jumps_over__12644176"},
      {std::string(300, 'x'), "xxxxxxxxxxxxxxxxxxxxxxxxxxxxx_1206285050"},
      // The sum passes 2^31: read as a signed number it is negative.
      {std::string(400, 'x'), "xxxxxxxxxxxxxxxxxxxxxxxxxxxx_-1506873896"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    TextString text(c.in.c_str());
    MakeHelpTopicId(text);
    EXPECT_EQ(Str(text), c.out);
  }
}

TEST(BuildHyperlinkField, BuildsTheBookmarkAndAddressFields) {
  RtfSetup s;
  s.Set("Base FONT Size in pts: 12");
  TextString out;
  // Kind 1 links to a bookmark with \\\\l; \\fs24 is the base FONT size of 12 in half-points.
  BuildHyperlinkField(s.fc, 1, "Intro", "Introduction", out);
  EXPECT_EQ(Str(out),
            "{\\field{\\*\\fldinst {\\fs24  HYPERLINK  \\\\l \"Intro\" }{\\kerning0 "
            "{\\*\\datafield "
            "08d0c9ea79f9bace118c8200aa004ba90b02000000080000000600000049006e00740072006f00000000"
            "0000}}}{\\fldrslt {\\cs32\\ul\\cf2\\fs24 Introduction}}}");

  // Kind 3 writes the address itself after HYPERLINK.
  BuildHyperlinkField(s.fc, 3, "http://www.example.com/", "Example", out);
  EXPECT_EQ(Str(out),
            "{\\field{\\*\\fldinst {\\fs24  HYPERLINK http://www.example.com/ }{\\kerning0 "
            "{\\*\\datafield 00d0c9ea79f9bace118c8200aa004ba90b0200000017000000080000004500780061"
            "006d0070006c0065000000e0c9ea79f9bace118c8200aa004ba90b3000000068007400740070003a002f"
            "002f007700770077002e006500780061006d0070006c0065002e0063006f006d002f000000000000}}}"
            "{\\fldrslt {\\cs32\\ul\\cf2\\fs24 Example}}}");
}

TEST(BuildHyperlinkField, BookmarkTargetsBecomeTopicIdentifiers) {
  RtfSetup s;
  TextString out;
  // The bookmark target is rewritten as a topic id, both in the instruction and in the data field.
  BuildHyperlinkField(s.fc, 1, "1.2 Scope", "Scope", out);
  EXPECT_NE(Str(out).find(" HYPERLINK  \\\\l \"1_2_Scope\" }"), std::string::npos);
  EXPECT_NE(Str(out).find("0000000a0000" "0031005f0032005f00530063006f00700065"), std::string::npos);
}

TEST(BuildHyperlinkField, SizesTheTextByTheDefaultFontAndDelta) {
  RtfSetup s;
  s.Set("Default font: Arial, Regular, 9");
  s.Set("Delta FONT size in pts: 2");
  TextString out;
  // The default font's 9 points plus the delta of 2 make 11 points, written as \\fs22.
  BuildHyperlinkField(s.fc, 4, "x", "y", out);
  EXPECT_EQ(Str(out).rfind("{\\field{\\*\\fldinst {\\fs22 ", 0), 0u);
  EXPECT_NE(Str(out).find("{\\fldrslt {\\cs32\\ul\\cf2\\fs22 y}}}"), std::string::npos);
}

TEST(BuildHyperlinkField, LongTextsKeepOnlyTheLowByteOfTheirLength) {
  RtfSetup s;
  const std::string text(300, 'a');
  TextString out;
  BuildHyperlinkField(s.fc, 3, "t", text.c_str(), out);
  // 301 is 0x12d: the length word is 0x2d. The target's word is 2 x 1 + 2818 = 0x0b04.
  EXPECT_NE(Str(out).find("0b0200000017" "0000" "002d" "0000" "0061"), std::string::npos);
  EXPECT_NE(Str(out).find("aa004ba9" "0b04" "0000" "0074" "000000000000}"), std::string::npos);
}

TEST(BuildHyperlinkField, AnAddressThatIsNoHostGivesTheTextAlone) {
  RtfSetup s;
  TextString out;
  // Kind 2 needs a target that reads as a host name, or only the text is written; kind 7 gives the
  // text alone even with a host.
  BuildHyperlinkField(s.fc, 2, "not a host", "the text", out);
  EXPECT_EQ(Str(out), "the text");
  BuildHyperlinkField(s.fc, 2, "www.example.com", "the text", out);
  EXPECT_NE(Str(out).find(" HYPERLINK www.example.com }"), std::string::npos);
  BuildHyperlinkField(s.fc, 7, "www.example.com", "the text", out);
  EXPECT_EQ(Str(out), "the text");
}

TEST(BuildHelpLink, BuildsJumpsMacrosAndFields) {
  RtfSetup s;
  TextString out;
  BuildHelpLink(s.fc, 1, false, "1.2 Scope", "  Scope ", out);
  EXPECT_EQ(Str(out), "{\\uldb Scope}{\\v ID_1_2_Scope}");
  BuildHelpLink(s.fc, 1, true, "Scope", "Scope", out);
  EXPECT_EQ(Str(out), "{\\ul Scope}{\\v ID_Scope}");

  // Kind 2 writes a macro link for a host target and only the text for anything else.
  BuildHelpLink(s.fc, 2, false, "www.example.com", "Example", out);
  EXPECT_EQ(Str(out), "{\\ul\\cf2 Example}{\\v *!EF(`www.example.com}{\\v\\cf1 ',}{\\v `',1,`')}");
  BuildHelpLink(s.fc, 2, false, "nowhere", "Example", out);
  EXPECT_EQ(Str(out), "Example");

  TextString field;
  // Kind 3 gives exactly what BuildHyperlinkField's kind 3 gives, even for a target that is no
  // host.
  BuildHyperlinkField(s.fc, 3, "nowhere", "Example", field);
  BuildHelpLink(s.fc, 3, false, "nowhere", "Example", out);
  EXPECT_EQ(Str(out), Str(field));
}
