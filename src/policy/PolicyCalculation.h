#pragma once

#include <array>

#include "policy/AnalysisStatistics.h"
#include "text/TextStats.h"

// The policy calculation turns what the analysis pass counted into policy values
// (FileControl::CalculatePolicies and its helpers, defined in PolicyCalculation.cpp and
// declared in FileControl.h). This header names the statistics it reads.

// The counts of the "Character pairs" census as the character-set guess reads them.
struct CharacterPairTotals {
  int& korean;
  int& thai;
  int& koi8r;
  int& win1250;
  int& win1251;
  int& win1256;
  int& win1253;
  int& win1254;
  int& turkishChars;  // the "(chars)" count: Turkish letters
  int& chinese;
  int& big5;
  int& gb2312;
  int& ks5601;
  int& japanese;      // x-sjis pairs
  int& utf8Pairs;
  int& utf8Triplets;
  int& nonUtf8Pairs;
  int& hebrew;
  int& iso2022jp;
  int& dos;
  int& total;         // every pair counted
  int& highChars;     // bytes above 127 (not printed in the statistics file)
  int& utf8Sequences; // well-formed UTF-8 sequences, counted over the whole text
  int& utf8Forbidden; // bytes above 127 outside any well-formed UTF-8 sequence
};

// Named access to the fields of an AnalysisStatistics record that the policy calculation
// reads. The record's slots are anonymous; this is the one place that says which is which,
// so the analysis pass, the statistics report and the calculation agree.
struct CalculationStatistics {
  explicit CalculationStatistics(AnalysisStatistics& s);

  TextStats& lineLengths;     // the count of values is the number of lines measured (L)
  TextStats& secondLengths;   // only its maximum is used
  TextStats& indents;         // "Indents"
  TextStats& paraIndents;     // "Para Indent"
  TextStats& bulletChars;     // "Bullet Chars"
  TextStats& hangingIndents;  // "Hanging para indents"
  TextStats& preHeaderChars;  // "Pre Header character"
  TextStats& postHeaderChars; // "Post Header character"

  int& numLines;
  int& numDoubleSpaceLines;
  int& numBlankLines;
  int& numberedHeadings;
  int& underlinedHeadings;
  int& capitalisedHeadings;
  int& embeddedHeadings;
  int& mailHeadings;
  int& alphaAfterHeadings;  // "Num alphabetics chars after Headings"
  int& dashBullets;
  int& oBullets;
  int& numberBullets;   // "Bullets of type (n)"
  int& alphaBullets;    // "Bullets of type (a)"
  int& romanBullets;    // "Bullets of type (i)"
  int& hangingParas;    // "Hanging Para"
  int& codeLines;       // "\"C\" Code lines"
  // "Num level 0 sections": six counts, -1 until counted; entry n - 2 counts the chapter
  // headings numbered n (2-5) that follow a blank line.
  std::array<int, 6>& levelZeroSections;

  std::array<HeadingLevelStats, kStatisticsLevels>& headings;  // "Headers"
  std::array<HeadingLevelStats, kStatisticsLevels>& contents;  // "Contents"

  CharacterPairTotals pairs;
  int& changeBarLines;
  int& dosCharacters;   // "DOS characters"
  int& mimeCharacters;  // "Mime encoded characters": escapes only an encoder writes
  int& mimeHeaders;     // "Content-Transfer-Encoding: quoted-printable" header lines
  // "Use of \"-\" in defn/text" and "Use of \":\" in defn/text".
  int& dashInDefinitions;
  int& dashInText;
  int& colonInDefinitions;
  int& colonInText;
};

// Which anonymous slot of the record holds which statistic: the six leading TextStats in the
// order line lengths, second lengths, indents, paragraph indents, bullet characters, hanging
// indents; the sixteen counters in the order of the statistics file's "General" block
// followed by hanging paragraphs and code lines; the six -1 ints are the level-0 sections;
// the byte-pair census as the reading counts it; the three ints change bars, DOS characters
// and one spare (the evidence of quoted-printable text is counted by the census); the five
// ints the definition/text uses of '-' and ':'.
inline CalculationStatistics::CalculationStatistics(AnalysisStatistics& s)
    : lineLengths(s.stats[0]),
      secondLengths(s.stats[1]),
      indents(s.stats[2]),
      paraIndents(s.stats[3]),
      bulletChars(s.stats[4]),
      hangingIndents(s.stats[5]),
      preHeaderChars(s.moreStats[0]),
      postHeaderChars(s.moreStats[1]),
      numLines(s.counts[0]),
      numDoubleSpaceLines(s.counts[1]),
      numBlankLines(s.counts[2]),
      numberedHeadings(s.counts[3]),
      underlinedHeadings(s.counts[4]),
      capitalisedHeadings(s.counts[5]),
      embeddedHeadings(s.counts[6]),
      mailHeadings(s.counts[7]),
      alphaAfterHeadings(s.counts[8]),
      dashBullets(s.counts[9]),
      oBullets(s.counts[10]),
      numberBullets(s.counts[11]),
      alphaBullets(s.counts[12]),
      romanBullets(s.counts[13]),
      hangingParas(s.counts[14]),
      codeLines(s.counts[15]),
      levelZeroSections(s.levelMarks),
      headings(s.headings),
      contents(s.contents),
      // The census names its counters by what it matches; the guess by the encoding they
      // point to. The total is every pair of distinct non-blank bytes (the count the census
      // stops at); the high-character total is every non-blank byte.
      pairs{s.census.korean,          s.census.thai,
            s.census.koi8r,           s.windows1250Pairs,
            s.census.windows1251,     s.census.arabic,
            s.census.greek,           s.census.turkish,
            s.census.turkishLetters,  s.census.doubleByteUpper,
            s.census.singleByteSet2,  s.census.singleByteSet1,
            s.census.singleByteSet3,  s.census.doubleByteLower,
            s.census.utf8TwoByte,     s.census.utf8ThreeByte,
            s.census.doubleByteNonUtf8, s.census.hebrew,
            s.census.iso2022jp,       s.census.oemBoxDrawing,
            s.census.distinctPairs,   s.census.nonBlank,
            s.census.utf8Sequences,   s.census.utf8Forbidden},
      changeBarLines(s.countsC[0]),
      dosCharacters(s.countsC[1]),
      mimeCharacters(s.census.quotedPrintableEscapes),
      mimeHeaders(s.census.quotedPrintableHeaders),
      dashInDefinitions(s.countsD[0]),
      dashInText(s.countsD[1]),
      colonInDefinitions(s.countsD[2]),
      colonInText(s.countsD[3]) {}

// An indent column is refused when it lies this far or further right of its left neighbour.
inline constexpr int kMaxIndentStep = 12;

// The fewest columns a centred line stands in from the running text's margin: the indent the
// centring of the line analysis asks for.
inline constexpr int kCentredInset = 6;
// How far the two margins of a centred line may differ, in columns: an author who centres by
// hand, or a formatter that rounds, leaves them a few columns apart ("Preamble" 28 columns in,
// 32 short of the text's edge).
inline constexpr int kCentredSlack = 6;

// Whether a line of length characters (trimmed) at indent stands centred on the running text
// between textMargin and textEdge: set in well from the margin, with as many columns to the
// text's edge as from the margin.
constexpr bool CentredOnRunningText(int textMargin, int textEdge, int indent, int length) {
  const int left = indent - textMargin;
  const int right = textEdge - indent - length;
  const int apart = left > right ? left - right : right - left;
  return left >= kCentredInset && right >= 0 && apart <= kCentredSlack;
}
