#pragma once

#include <string_view>

#include "text/CharacterClasses.h"
#include "text/StatementTypes.h"

class AnalysisStatistics;
class FileControl;
class LogErrorHandler;
class PreHTML;
class Proposer;

// The shapes of a line that the line analysis reads: its type code, whether it ends a
// sentence, whether it is a definition, how its blank runs meet those of another, and its
// bullet (PreHTML::DetectBullet is defined with these). The tests read the policies of fc,
// the pass flags and the current pass's tracker of fc's Context; without a Context attached
// to fc the tests that need one find nothing.

// The result of a test that leaves the line's type alone.
inline constexpr int kNotClassified = kTagNone;  // -3

// A line whose type is undecided: untyped, or still unset.
inline bool IsUntyped(int type) { return type == kTypeUntyped || type == kTagNone; }

// Whether text ends a sentence: a full stop, colon, question or exclamation mark after a small
// letter of any script with case (read in the line's character set), or the full-width or
// ideographic form of one after a small letter or a letter of a script without case.
bool EndsSentence(std::string_view text, const CharacterSet& characters);

// Whether text (trimmed) is the header of a node of an Info manual ("File: bc.info,  Node:
// Top,  Next: Introduction,  Prev: (dir),  Up: (dir)"): the node and its neighbours named for a
// reader's moves, never a title. Read by its shape, three fields or more, each a name of one
// word, a colon and a blank, then its value, joined by a comma and two blanks, whatever the
// names' language or script.
inline bool IsInfoNodeHeader(std::string_view text) {
  constexpr std::string_view kJoin = ",  ";
  constexpr int kFewestFields = 3;
  for (int fields = 1;; ++fields) {
    const std::size_t colon = text.find(": ");
    if (colon == 0 || colon == std::string_view::npos ||
        text.substr(0, colon).find(' ') != std::string_view::npos)
      return false;
    const std::size_t join = text.find(kJoin, colon);
    if (join == std::string_view::npos)
      return fields >= kFewestFields;
    text.remove_prefix(join + kJoin.size());
  }
}

// True for the contents-list tag (241) and the directive tag types 1001-1045; false for any
// other type up to 1000. A type above 1045 is taken as tagged, and reported through handler
// (when given) as "UNSUPPORTED CASE: Probably tagged type in IsTaggedType" at level 10.
bool IsTaggedType(LogErrorHandler* handler, int type);

// Whether an untyped line is a definition: a term, then " - ", ": " or "= " within its first
// 40 bytes (of the plain rendering). Runs with "Search for definitions" on, after a blank
// line, a heading or a definition; after a plain line only with "Expect blank lines between
// paras" off and a strong definition character; after anything else only with a strong
// definition character. " - " and ": " count when their character is accepted ("Definition
// Char"), the line starts with an ASCII letter or digit and the separator stands before a
// quarter of "Page Width" and not beyond column 40 (for a strong character before half the
// width and not beyond 50); "= " always counts. In the analysis pass the uses of '-' and ':'
// are counted in text and in definitions. A definition is a candidate (the line's detector
// proposes kFlagDefinitionCandidate where candidate is set true); the result is 230, or
// kNotClassified when there is none or the line lies in a user region and "Allow definitions
// inside PRE" is off, a candidate all the same. Where the line shows a separator within its
// first 40 bytes and is no definition, refusal (where given) is set to the check that failed.
int TestDefinitionLine(FileControl& fc, const PreHTML& line, int previousType,
                       bool* candidate = nullptr, const char** refusal = nullptr);

// Over the common length of a and b: runs = the blank runs of a; ratio = the share of them
// that meet at least one blank of b (0 when there are none).
void BlankAlignmentRatio(const char* a, const char* b, double& ratio, int& runs);

// After a bullet of type bulletType (210-215): when the first line above the blank lines right
// above bulletLine (at most three) is a bullet of any kind (210-219), proposes those blank lines
// as bullet blank lines (217), one span. Reads the lines above as the round has them.
void ProposeBulletBlankLines(const Proposer& propose, int bulletType, PreHTML& bulletLine);
