#pragma once

#include <cstddef>

#include "text/TextString.h"

// Characters that an RTF document of code page 1252 cannot hold as they are, written as RTF
// Unicode escapes: "\u" + the code as a signed 16-bit number + one fallback character for
// readers without Unicode (the prologue declares one with "\uc1"). Hex escapes use lower-case
// digits. Each function leaves a text without such characters untouched; work is a scratch
// text that the caller reuses, so a line costs no allocation.

// Replaces each box-drawing byte of text converted from code page 437 (OemBoxDrawingByte
// tells them) by "\u" + its Unicode code point + an escaped single-byte fallback: a
// horizontal line 0xC4 becomes "\u9472\'2d", a vertical one 0xB3 "\u9474\'a6".
void MapBoxDrawing(TextString& text, TextString& work);

// Replaces each UTF-8 character of text outside ASCII by "\u" + its code + a fallback: "\'" +
// its Windows-1252 byte in hex where that code page has the character, else "?" ("é" becomes
// "\u233\'e9"). Codes above 32767 are written as negative numbers, as RTF reads them; a
// character beyond U+FFFF becomes its UTF-16 surrogate pair, each half with "?" (U+1F600
// becomes "\u-10179?\u-8704?"). A byte that begins no valid UTF-8 sequence is taken as a
// Windows-1252 byte and written as its hex escape, so nothing is lost.
void EscapeUtf8Characters(TextString& text, TextString& work);

// Replaces each UTF-8 character of text outside ASCII by "\'" + its Windows-1252 byte in hex
// where that code page has the character ("ü" becomes "\'fc"), else by "\u" + its code and
// "?" (as EscapeUtf8Characters writes it); a text of single-byte characters, one that is not
// well-formed UTF-8 throughout, is left for the single-byte escapes. For texts that come as
// typed, whatever the document's encoding: a policy file's or a dialog's values.
void EscapeUtf8ForCodePage1252(TextString& text, TextString& work);

// Replaces each punctuation byte 0x80-0x9F of Windows-1252 text (quotes, dashes, ellipsis,
// bullet, daggers, per mille, angle quotes) by "\u" + its code + an ASCII fallback: 0x93
// becomes "\u8220\"", 0x96 "\u8211-". Other bytes stay for the hex escapes.
void EscapeWindowsPunctuation(TextString& text, TextString& work);

// The Windows-1252 byte of a Unicode code point; 0 when that code page lacks the character.
int Windows1252Byte(int codePoint);

// Whether the length bytes of text hold a control byte (below 32) other than CR and LF.
bool HasControlByte(const char* text, std::size_t length);
// Whether any of length bytes of text is a control byte or above 127: what the character
// preparation of a written line may change.
bool HasControlOrHighByte(const char* text, std::size_t length);

// Writes each control byte of text other than the line ends CR and LF in its RTF form: a tab
// becomes "\tab "; every other one (form feed, backspace, escape, ...) has none that text
// can hold and is dropped: a page break is written by its line as "\page". So the text of
// an RTF never holds a byte below 32 but its line ends.
void MapControlBytes(TextString& text, TextString& work);
