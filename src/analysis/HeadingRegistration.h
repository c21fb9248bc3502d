#pragma once

#include <cstdint>

class Context;
class FileControl;
class PreHTML;
class StepKey;
class TextPosition;
class TextString;
enum class LineRule : std::uint8_t;

// The headings found in the document's lines, registered in the Context's heading and
// contents lists.

// Adds a heading to the Context's heading list (heading types and mail headers) or contents
// list (contents-line types) and widens that list's lowest and highest level; any other type
// is reported ("UNSUPPORTED CASE: Unexpected contents line type : <type>", level 10). text1
// and text3 lose their backspace overstrikes; for RTF output text2 is compared unescaped.
void RegisterHeading(Context& ctx, FileControl& control, int lineType, const TextString& text1,
                     const TextString& text2, const TextString& text3,
                     const TextPosition& position, const TextString& extra1,
                     const TextString& extra2, const TextString& extra3);
// RegisterHeading of line's text (escaped for the output unless the line's conversion did it)
// with the line's type, at the line's start position or, without one, one column after the
// current pass position. Nothing for a null line.
void RegisterHeadingLine(Context& ctx, FileControl& control, PreHTML* line);
// The anchor of a table cell: Context::AddAnchorEntry of text where line stands (as
// RegisterHeadingLine places it). Nothing for a null line.
void AddTableAnchorEntry(Context& ctx, FileControl& control, PreHTML* line,
                         const TextString& text);
// Finds the part titles of a document whose chapters are numbered from firstNumber again in
// every part, from the heading list the contents pass made: a heading of another kind than the
// numbered ones (underlined, in capitals, opened by a key phrase) that stands directly before a
// chapter numbered firstNumber, with no numbered heading between them, titles the part that
// chapter opens, once one such chapter follows a higher chapter (the numbering starts again).
// Then Context::PartTitles holds their positions and the numbered headings stand a level lower
// (Context::NumberedLevelShift 1), so that the chapters come out under their part, not beside
// or above it.
void MarkPartTitles(Context& ctx, int firstNumber);
// Notes a heading of the contents pass for the outline plan (Context::Outline): where it
// stands, its type, its indent, whether text stood above it and its underline's character.
void NoteOutlineHeading(Context& ctx, const PreHTML& line);
// Plans the outline levels of the headings that the contents pass noted, over the whole
// document, where the level of a heading's type would set it beside or above the heading it
// belongs under:
// - the title at the top of the document (no text above it, not numbered) that its type sets
//   below the document's top sections stands a level above them, or at the first level beside
//   them (TitleOverSections);
// - the other underlined headings stand at consecutive levels from the top down, in the order
//   their characters' levels give them, with no level left empty above them (a level below the
//   headings of other kinds that open the document), unless a numbered heading is underlined
//   too; these levels hold for the whole document, and each heading keeps the rule that made
//   it;
// - a heading of another kind than the numbered ones, set in a short step (at most 4 columns)
//   further than the numbered heading above it and no deeper than that heading by its type, is
//   a section of it: a level below it (SectionSetIn), as the lettered "a.  Title" set in under
//   "3.  Title"; one at that heading's column or further out closes it;
// - where such a heading directly follows a numbered chapter, it titles a group of the
//   chapter's sections, and the chapter's numbered sections after it stand a level deeper
//   than their number says, under their group titles (SectionInGroup).
// A document whose chapters are titled by parts (MarkPartTitles) keeps the levels of their
// types.
void PlanOutlineLevels(Context& ctx);
// Gives a heading line the outline level it is written at, with the rule that placed it: a
// part title (MarkPartTitles) the first level (PartTitle); a heading whose level
// PlanOutlineLevels planned that level (its rule); a numbered heading of a document titled by
// parts its number's level and the shift (NumberedLevelShift). Any other line keeps the level
// of its type (level 0). The line's type keeps the rule that made it a heading. The placement
// is proposed to the arbiter in a round of its own for the line, settled at once. Run once
// per line, as it leaves the window in the output pass: the writer reads only the placement.
// key is the step's right to decide the line alone.
void PlanLineOutline(StepKey key, FileControl& fc, Context& ctx, PreHTML& line);
