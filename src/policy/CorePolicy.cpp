/*
 * Defines, reads, writes, copies and merges the typed policies of a policy set: int, yes/no,
 * alignment, choice list, text, colour and font. A policy first gets its key, category and default
 * from Define or from an Init function, which also clear its set marks. A policy line takes one
 * route: TakeLine matches its key and marks it consumed, BeginPolicyLine deals with repeats and
 * missing values, and the kind's own rule then checks and stores the value and sets the mark.
 * Writing pads "key: value" to a fixed column and marks unset policies. Rule-set assignment weighs
 * the set and setByRuleSet marks against force.
 */
#include "policy/CorePolicy.h"

#include "policy/ValueConversions.h"
#include "policy/PolicyContext.h"
#include "policy/FileControl.h"
#include "policy/ErrorHandler.h"
#include "policy/KeyValueLine.h"
#include "text/ArgumentLists.h"
#include "text/FontSpec.h"
#include "text/TextFile.h"

#include <climits>
#include <cstring>
#include <string_view>

// ---- Small helpers ----

static bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Only spaces and tabs are trimmed; a carriage return or line feed at either end stays.
static std::string_view TrimView(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Folds only ASCII a-z, so "Bold" equals "BOLD"; texts of unequal length differ at once.
static bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

static std::string_view View(const TextString& text) {
  return std::string_view(text.GetText(), static_cast<std::size_t>(text.GetLength()));
}

// Reads a decimal integer as a C scanf would: leading blanks, an optional sign, at least one
// digit; text after the digits is ignored. A number outside the int range is unreadable
// rather than wrapped.
static bool ReadDecimal(std::string_view text, int& out) {
  // Worked cases: " -42abc" gives -42 and true; "+" or "abc" gives false, because no digit
  // follows.
  std::size_t pos = 0;
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  long long number = 0;
  std::size_t digits = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++digits) {
    number = number * 10 + (text[pos] - '0');
    // Reading stops once the magnitude passes INT_MAX + 1, so the long long never overflows;
    // INT_MAX + 1 itself is let through so that -2147483648 can be read.
    if (number > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (digits == 0) return false;
  if (negative) number = -number;
  // With the sign applied, +2147483648 is refused here while -2147483648 fits.
  if (number > INT_MAX || number < INT_MIN) return false;
  out = static_cast<int>(number);
  return true;
}

// Composes a message from up to three pieces and reports it through the line's handler.
static void ReportThroughLine(const KeyValueLine& line, const char* first, const char* second,
                              const char* third, int level) {
  // With no handler on the line, the message is dropped.
  if (line.handler == nullptr) return;
  line.handler->SetMessageText(first);
  if (second != nullptr) line.handler->AppendMessageText(second);
  if (third != nullptr) line.handler->AppendMessageText(third);
  line.handler->ReportBuffer(level);
}

// ---- Choices ----

// Calls visit(field, index) for each comma-separated field (1-based) until it returns true.
template <typename Visit>
static bool ForEachChoice(const TextString& choices, Visit visit) {
  // "A4,Letter" visits ("A4", 1) and then ("Letter", 2). Empty choices still visit one empty field
  // as 1, and a trailing comma gives an empty last field.
  std::string_view rest = View(choices);
  for (int index = 1;; ++index) {
    const std::size_t comma = rest.find(',');
    const std::string_view field = rest.substr(0, comma);
    if (visit(field, index)) return true;
    if (comma == std::string_view::npos) return false;
    rest.remove_prefix(comma + 1);
  }
}

// out becomes "(none)" before the search, so it stays "(none)" for -1 and for an index past the
// last field. Only -1, meaning no choice, returns true without a search; 0 and other negatives
// return false.
bool GetChoiceText(const TextString& choices, int index, TextString& out) {
  out.Assign("(none)");
  if (index == -1) return true;
  if (index <= 0) return false;
  return ForEachChoice(choices, [&](std::string_view field, int n) {
    if (n != index) return false;
    out.AssignBytes(field.data(), static_cast<int>(field.size()));
    return true;
  });
}

// Trimmed, with every run of blanks reduced to one space, so that "A4  Extra" finds
// "A4 Extra".
static void CollapseForChoice(std::string_view text, TextString& out) {
  // Worked case: "  A4 \t Extra " becomes "A4 Extra", because a blank run is written as one space
  // only when text follows it.
  out.SetEmpty();
  text = TrimView(text);
  bool inBlanks = false;
  for (const char c : text) {
    if (IsBlank(c)) {
      inBlanks = true;
      continue;
    }
    if (inBlanks) out.AppendChar(' ');
    inBlanks = false;
    out.AppendChar(c);
  }
}

// Gives the 1-based index of the first field that matches ignoring case and blanks, so a repeated
// name finds its first place; -1 when no field matches.
int FindChoice(const TextString& choices, const TextString& text) {
  TextString wanted;
  CollapseForChoice(View(text), wanted);
  TextString field;
  int found = -1;
  ForEachChoice(choices, [&](std::string_view choice, int n) {
    CollapseForChoice(choice, field);
    if (!EqualsIgnoringCase(View(field), View(wanted))) return false;
    found = n;
    return true;
  });
  return found;
}

// ---- Font specifications ----

// The fields of a specification: the text with a blank in front, re-delimited on commas
// as tag argument lists are (quotes respected and removed), then split at the separator
// that the normaliser put first. False when no free separator exists.
static bool SplitFontFields(const TextString& specification, TextString fields[3],
                            int& count) {
  TextString args(" ");
  args.Append(specification);
  TextString normalised;
  if (!NormaliseArgumentList(args, ",", 0, normalised)) return false;

  count = 0;
  // The normaliser's first character is the separator it chose, one that occurs nowhere in the
  // fields, so splitting on it never cuts a quoted comma.
  const char separator = normalised.CharAt(0);
  std::string_view rest = View(normalised).substr(1);
  for (;;) {
    const std::size_t next = rest.find(separator);
    // Fields after the third are counted but not stored: "Arial, bold, 12, x" gives count 4 and
    // stores Arial, bold and 12.
    if (count < 3) {
      const std::string_view field = TrimView(rest.substr(0, next));
      fields[count].AssignBytes(field.data(), static_cast<int>(field.size()));
    }
    ++count;
    if (next == std::string_view::npos) return true;
    rest.remove_prefix(next + 1);
  }
}

// Returns 1 and fills the four outputs only when the whole specification is accepted; on 0 they
// are left untouched. Worked case: "Times New Roman, italic" gives that face, bold 0, italic 1 and
// size 12.
int ParseFontSpec(TextString& face, int& bold, int& italic, int& size,
                  const TextString& specification) {
  TextString fields[3];
  int count = 0;
  if (!SplitFontFields(specification, fields, count)) return 0;
  // A specification without a face, such as ", bold", is refused.
  if (fields[0].IsEmpty()) return 0;

  int isBold = 0;
  int isItalic = 0;
  // A missing or empty second field counts as regular.
  const std::string_view style = count >= 2 ? View(fields[1]) : std::string_view();
  if (style.empty() || EqualsIgnoringCase(style, "normal") ||
      EqualsIgnoringCase(style, "regular")) {
  } else if (EqualsIgnoringCase(style, "bold")) {
    isBold = 1;
  } else if (EqualsIgnoringCase(style, "italic")) {
    isItalic = 1;
  } else if (EqualsIgnoringCase(style, "bold italic") ||
             EqualsIgnoringCase(style, "italic bold")) {
    isBold = 1;
    isItalic = 1;
  } else {
    return 0;
  }

  // With no third field the size is 12 points. ReadDecimal ignores text after the digits, so
  // "12pt" reads as 12, while "pt" refuses the whole specification.
  int points = 12;
  if (count >= 3 && !ReadDecimal(View(fields[2]), points)) return 0;

  face.Assign(fields[0]);
  bold = isBold;
  italic = isItalic;
  size = points;
  return 1;
}

// Only the verdict is kept; the parsed face, style and size are thrown away. A null text is
// invalid.
int IsValidFontSpec(const char* text) {
  if (text == nullptr) return 0;
  TextString face;
  int bold = 0;
  int italic = 0;
  int size = 0;
  return ParseFontSpec(face, bold, italic, size, TextString(text));
}

// A value that does not parse leaves the font exactly as it was. A valid one sets all four parts.
void FontPolicy::ApplyToFontSpec(FontSpec& font) const {
  TextString face;
  int bold = 0;
  int italic = 0;
  int size = 0;
  if (!ParseFontSpec(face, bold, italic, size, value)) return;
  font.SetPointSize(size);
  font.SetBold(bold);
  font.SetItalic(italic);
  font.SetFace(face);
}

// ---- Definition and registration ----

static void DefineCore(CorePolicy& policy, int policyId, int policyTypeCode,
                       int policySectionId, int policyCategory, const char* policyKey) {
  // Both set marks are cleared, so a policy just defined counts as not set until a line or a rule
  // set sets it.
  policy.id = policyId;
  policy.typeCode = policyTypeCode;
  policy.sectionId = policySectionId;
  policy.category = policyCategory;
  policy.key.Assign(policyKey);
  policy.set = 0;
  policy.setByRuleSet = 0;
}

// The default and the current value start equal. The result is always 0.
static int DefineScalar(ScalarPolicy& policy, int policyId, int policyTypeCode,
                        int policySectionId, int policyCategory, int defaultNumber,
                        const char* policyKey) {
  DefineCore(policy, policyId, policyTypeCode, policySectionId, policyCategory, policyKey);
  policy.defaultValue = defaultNumber;
  policy.value = defaultNumber;
  return 0;
}

// The numeric kinds take no default text or choice text; those parameters are ignored.
int IntPolicy::Define(int policyId, int policyTypeCode, int policySectionId,
                      int policyCategory, int defaultNumber, const char*, const char*,
                      const char* policyKey) {
  return DefineScalar(*this, policyId, policyTypeCode, policySectionId, policyCategory,
                      defaultNumber, policyKey);
}

int BoolPolicy::Define(int policyId, int policyTypeCode, int policySectionId,
                       int policyCategory, int defaultNumber, const char*, const char*,
                       const char* policyKey) {
  return DefineScalar(*this, policyId, policyTypeCode, policySectionId, policyCategory,
                      defaultNumber, policyKey);
}

int AlignPolicy::Define(int policyId, int policyTypeCode, int policySectionId,
                        int policyCategory, int defaultNumber, const char*, const char*,
                        const char* policyKey) {
  return DefineScalar(*this, policyId, policyTypeCode, policySectionId, policyCategory,
                      defaultNumber, policyKey);
}

// The choice text is kept twice, so that Reset can copy defaultChoices back into choices.
int ListPolicy::Define(int policyId, int policyTypeCode, int policySectionId,
                       int policyCategory, int defaultNumber, const char*,
                       const char* choiceText, const char* policyKey) {
  DefineScalar(*this, policyId, policyTypeCode, policySectionId, policyCategory, defaultNumber,
               policyKey);
  defaultChoices.Assign(choiceText);
  choices.Assign(choiceText);
  return 0;
}

// A text policy takes no default number; only the default text is stored, as both default and
// value.
int TextValuePolicy::Define(int policyId, int policyTypeCode, int policySectionId,
                            int policyCategory, int, const char* defaultText, const char*,
                            const char* policyKey) {
  DefineCore(*this, policyId, policyTypeCode, policySectionId, policyCategory, policyKey);
  defaultValue.Assign(defaultText);
  value.Assign(defaultText);
  return 0;
}

// An invalid specification leaves the font unset rather than carrying a text that every
// later reader would refuse.
static const char* ValidFontSpecOrEmpty(const char* specification) {
  return IsValidFontSpec(specification) ? specification : "";
}

// The default text is checked before it is stored, so an invalid default becomes an empty text.
int FontPolicy::Define(int policyId, int policyTypeCode, int policySectionId,
                       int policyCategory, int defaultNumber, const char* defaultText,
                       const char* choiceText, const char* policyKey) {
  return TextValuePolicy::Define(policyId, policyTypeCode, policySectionId, policyCategory,
                                 defaultNumber, ValidFontSpecOrEmpty(defaultText), choiceText,
                                 policyKey);
}

// Unlike DefineCore, this leaves id, typeCode and sectionId as they were; it sets only the
// category, the key and the cleared marks.
static void RegisterByKey(CorePolicy& policy, int category, const char* key) {
  policy.category = category;
  policy.key.Assign(key);
  policy.set = 0;
  policy.setByRuleSet = 0;
}

void InitScalarPolicy(ScalarPolicy& policy, int category, int value, const char* key) {
  RegisterByKey(policy, category, key);
  policy.defaultValue = value;
  policy.value = value;
}

void InitTextPolicy(TextValuePolicy& policy, int category, const char* text, const char* key) {
  RegisterByKey(policy, category, key);
  policy.defaultValue.Assign(text);
  policy.value.Assign(text);
}

void InitListPolicy(ListPolicy& policy, int category, int index, const char* choices,
                    const char* key) {
  // A list policy's default is a choice index, stored as the scalar default and value.
  InitScalarPolicy(policy, category, index, key);
  policy.defaultChoices.Assign(choices);
  policy.choices.Assign(choices);
}

void InitFontPolicy(FontPolicy& policy, int category, const char* fontDescription,
                    const char* key) {
  InitTextPolicy(policy, category, ValidFontSpecOrEmpty(fontDescription), key);
}

// ---- Copy, merge, reset ----

void ScalarPolicy::CopyValue(const CorePolicy& source) {
  // A source of another kind is ignored. The set mark is copied with the value, but setByRuleSet
  // is left alone.
  const auto* scalar = dynamic_cast<const ScalarPolicy*>(&source);
  if (scalar == nullptr) return;
  value = scalar->value;
  set = scalar->set;
}

// Only a source that was set is merged. At level 0 only the value moves and the target keeps its
// own marks; at any other level both marks come across as well.
void ScalarPolicy::Merge(int level, const CorePolicy& source) {
  const auto* scalar = dynamic_cast<const ScalarPolicy*>(&source);
  if (scalar == nullptr || !scalar->set) return;
  value = scalar->value;
  if (level == 0) return;
  set = scalar->set;
  setByRuleSet = scalar->setByRuleSet;
}

int ScalarPolicy::Reset() {
  value = defaultValue;
  set = 0;
  setByRuleSet = 0;
  return 0;
}

// Besides the scalar reset, the choice list goes back to the text given at definition.
int ListPolicy::Reset() {
  ScalarPolicy::Reset();
  choices.Assign(defaultChoices);
  return 0;
}

void TextValuePolicy::CopyValue(const CorePolicy& source) {
  const auto* text = dynamic_cast<const TextValuePolicy*>(&source);
  if (text == nullptr) return;
  value.Assign(text->value);
  set = text->set;
}

// Follows the same level rule as the scalar Merge: at level 0 only the text moves.
void TextValuePolicy::Merge(int level, const CorePolicy& source) {
  const auto* text = dynamic_cast<const TextValuePolicy*>(&source);
  if (text == nullptr || !text->set) return;
  value.Assign(text->value);
  if (level == 0) return;
  set = text->set;
  setByRuleSet = text->setByRuleSet;
}

int TextValuePolicy::Reset() {
  value.Assign(defaultValue);
  set = 0;
  setByRuleSet = 0;
  return 0;
}

// ---- Written value forms ----

static const char* AlignWord(int code) {
  // Codes 1 to 4 have words; 0 (none set) and any other code are written "(none)".
  switch (code) {
    case 1:
      return "left";
    case 2:
      return "center";
    case 3:
      return "right";
    case 4:
      return "justified";
    default:
      return "(none)";
  }
}

static const char* YesNo(int value) { return value ? "Yes" : "No"; }

static const char* TextOrNone(const TextString& text) {
  return text.IsEmpty() ? "(none)" : text.GetText();
}

// An index of -1 or past the last choice gives "(none)".
bool ListPolicy::GetValueText(TextString& out) const { return GetChoiceText(choices, value, out); }

// ---- Writing ----

TextString OneLinePolicyText(const char* text) {
  TextString line;
  if (text == nullptr) return line;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p != '\r' && *p != '\n') {
      line.AppendChar(*p);
      continue;
    }
    line.AppendChar(' ');
    while (p[1] == '\r' || p[1] == '\n') ++p;
  }
  return line;
}

void FormatPolicyLine(const TextString& key, const char* valueText, TextString& out) {
  const int length = key.GetLength();
  // The colon stands at column 42: a 4-character key is padded to 42 characters. Keys of 42
  // characters or more get two blanks, length + 2; a 41-character key gets one.
  const int width = length > 41 ? length + 2 : 42;
  out.Assign(key);
  while (out.GetLength() < width) out.AppendChar(' ');
  out.Append(": ");
  // Only a value that holds a line break is rebuilt on one line. The others are appended as they
  // are.
  if (valueText != nullptr && std::strpbrk(valueText, "\r\n") != nullptr)
    out.Append(OneLinePolicyText(valueText));
  else
    out.Append(valueText);
}

// The not-set mark goes in front of the whole line. Whether Insert succeeded is not checked.
void MarkNotSet(TextString& line) {
  (void)line.Insert(0, kNotSetMark);
}

// With all at 0, an unset policy is skipped and counts as success. The result is 0 only when the
// write itself fails.
static int WriteLineIfWanted(TextFile& out, int all, const CorePolicy& policy,
                             const char* valueText) {
  if (all == 0 && !policy.set) return 1;
  TextString line;
  FormatPolicyLine(policy.key, valueText, line);
  if (!policy.set) MarkNotSet(line);
  return out.WriteText(line.GetText()) ? 1 : 0;
}

// Worked case: 12 is written "12 ", with a trailing blank.
static TextString NumberWithBlank(int number) {
  TextString text(number);
  text.AppendChar(' ');
  return text;
}

int WriteIntPolicyLine(TextFile& out, int all, const IntPolicy& policy) {
  return WriteLineIfWanted(out, all, policy, NumberWithBlank(policy.value).GetText());
}

int WriteOptionalIntPolicyLine(TextFile& out, int all, const IntPolicy& policy) {
  // A value of 0 or below, such as the -1 that "None" stores, is written "(none)".
  if (policy.value <= 0) return WriteLineIfWanted(out, all, policy, "(none)");
  return WriteIntPolicyLine(out, all, policy);
}

int WriteBoolPolicyLine(TextFile& out, int all, const BoolPolicy& policy) {
  return WriteLineIfWanted(out, all, policy, YesNo(policy.value));
}

int WriteTextPolicyLine(TextFile& out, int all, const TextPolicy& policy) {
  return WriteLineIfWanted(out, all, policy, TextOrNone(policy.value));
}

int WriteAlignPolicyLine(TextFile& out, int all, const AlignPolicy& policy) {
  return WriteLineIfWanted(out, all, policy, AlignWord(policy.value));
}

int WriteColourPolicyLine(TextFile& out, int all, const ColourPolicy& policy) {
  return WriteLineIfWanted(out, all, policy, TextOrNone(policy.value));
}

// A font policy nobody set is not in force: the style fonts it would give follow the other
// policies instead (StyleSheet::SetDefaultFonts), and its default text, read back, would be
// a font set and used. It is written "(none)", which reads back as a font set but not used.
int WriteFontPolicyLine(TextFile& out, int all, const FontPolicy& policy) {
  // A set font is written with its text, or "(none)" when that text is empty.
  return WriteLineIfWanted(out, all, policy, policy.set ? TextOrNone(policy.value) : "(none)");
}

int WriteListPolicyLine(TextFile& out, int all, const ListPolicy& policy) {
  TextString choice;
  policy.GetValueText(choice);
  return WriteLineIfWanted(out, all, policy, choice.GetText());
}

int IntPolicy::WritePolicyLine(TextFile& out, int all) const {
  return WriteIntPolicyLine(out, all, *this);
}
int BoolPolicy::WritePolicyLine(TextFile& out, int all) const {
  return WriteBoolPolicyLine(out, all, *this);
}
int AlignPolicy::WritePolicyLine(TextFile& out, int all) const {
  return WriteAlignPolicyLine(out, all, *this);
}
int ListPolicy::WritePolicyLine(TextFile& out, int all) const {
  return WriteListPolicyLine(out, all, *this);
}
int TextPolicy::WritePolicyLine(TextFile& out, int all) const {
  return WriteTextPolicyLine(out, all, *this);
}
int ColourPolicy::WritePolicyLine(TextFile& out, int all) const {
  return WriteColourPolicyLine(out, all, *this);
}
int FontPolicy::WritePolicyLine(TextFile& out, int all) const {
  return WriteFontPolicyLine(out, all, *this);
}

// ---- Reading ----

// The key of a line text: its first ':' field, trimmed.
static std::string_view LineKey(const TextString& lineText) {
  // "Font : Arial" gives "Font"; a text with no colon gives the whole text, trimmed.
  const std::string_view text = View(lineText);
  return TrimView(text.substr(0, text.find(':')));
}

// The alternative text, when present, gives the line a second key to match.
int MatchPolicyKey(const KeyValueLine& line, const TextString& key) {
  const std::string_view policyKey = TrimView(View(key));
  if (EqualsIgnoringCase(LineKey(line.lineText), policyKey)) return 1;
  if (line.alternativeText.IsEmpty()) return 0;
  return EqualsIgnoringCase(LineKey(line.alternativeText), policyKey) ? 1 : 0;
}

// The line's key must equal the alias. Its alternative text is then set to the policy's own key
// for the parse, so MatchPolicyKey accepts the line. The old alternative text is put back whether
// or not the policy took the line.
int ParsePolicyLineUnderAlias(KeyValueLine& line, CorePolicy& policy, std::string_view aliasKey) {
  if (!EqualsIgnoringCase(LineKey(line.lineText), TrimView(aliasKey))) return 0;
  TextString saved(line.alternativeText);
  line.alternativeText = policy.key;
  const int taken = policy.ParsePolicyValue(line);
  line.alternativeText = saved;
  return taken;
}

// Repeats of these are expected (several layers name them) and are dropped silently.
static bool IsSilentRepeat(PolicyType kind, const TextString& key) {
  // Matched ignoring case, and only for the kind given: "Make Directory" is a silent repeat only
  // as a yes/no policy.
  static constexpr std::string_view kSilentBoolKeys[] = {
      "Use .HTM extension", "Concatenate results into one file", "Remove all tags",
      "Make Directory"};
  const std::string_view text = View(key);
  if (kind == kTextPolicy) return EqualsIgnoringCase(text, "Directory filename");
  if (kind != kBoolPolicy) return false;
  for (const std::string_view silent : kSilentBoolKeys)
    if (EqualsIgnoringCase(text, silent)) return true;
  return false;
}

static const char* MissingKeyMessage(PolicyType kind) {
  if (kind == kIntPolicy) return "PROGRAM ERROR: Missing Int policy text";
  if (kind == kBoolPolicy) return "PROGRAM ERROR: Missing Bool policy text";
  return "PROGRAM ERROR: Missing text policy text";
}

// Steps that every parser and the value query share: skip a consumed line, complain about
// a policy without key, match the key, take the line. True when the policy took it.
static bool TakeLine(KeyValueLine& line, const CorePolicy& policy, const char* missingKey) {
  // A line already consumed is never taken twice. A policy without a key is reported but still
  // tries to match, so a line with an empty key can still find it.
  if (line.consumed) return false;
  if (policy.key.IsEmpty()) ReportThroughLine(line, missingKey, nullptr, nullptr, 10);
  if (!MatchPolicyKey(line, policy.key)) return false;
  line.consumed = 1;
  line.category = policy.category;
  return true;
}

enum class LineStep { kNotTaken, kDone, kApplyValue };

// The shared first steps of a parser. kApplyValue: the kind's value rule applies next.
static LineStep BeginPolicyLine(KeyValueLine& line, const CorePolicy& policy, PolicyType kind) {
  if (!TakeLine(line, policy, MissingKeyMessage(kind))) return LineStep::kNotTaken;

  // A repeat of a policy set by a rule set is reported and then applied, so the line overrides the
  // rule set. A repeat of any other set policy is dropped: silently for the listed keys, otherwise
  // with a message and result 0.
  if (policy.set && line.repeatCheck) {
    if (policy.setByRuleSet) {
      ReportThroughLine(line, "INFO: Ruleset overrided : ", line.lineText.GetText(), nullptr,
                        10);
    } else {
      if (IsSilentRepeat(kind, policy.key)) return LineStep::kDone;
      line.result = 0;
      line.repeated = 1;
      ReportThroughLine(line, "POLICY: Ignoring repeated policy \\", policy.key.GetText(), "\\",
                        10);
      return LineStep::kDone;
    }
  }

  if (line.hasValue) return LineStep::kApplyValue;

  // A line without a value leaves the policy as it was; only the line is marked.
  line.missingValue = 1;
  line.result = 0;
  if (line.handler != nullptr) {
    TextString message("POLICY: Ignored - No value given for xxxx");
    // The placeholder "xxxx" in the template is replaced by the policy's key.
    message.ReplaceAll("xxxx", policy.key.GetText(), 0, 1);
    line.handler->SetMessageText(message.GetText());
    line.handler->ReportBuffer(10);
  }
  return LineStep::kDone;
}

// A refused value: not applied, and the policy no longer counts as set.
static void RefuseValue(KeyValueLine& line, CorePolicy& policy) {
  line.result = 0;
  policy.set = 0;
}

// Worked case: 99 against 0 and 10 for "Indent" gives " is outside allowed range (0:10) for
// Indent".
void AppendOutOfRange(TextString& message, int minimum, int maximum, std::string_view key) {
  message.Append(" is outside allowed range (");
  message.Append(TextString(minimum));
  message.AppendChar(':');
  message.Append(TextString(maximum));
  message.Append(") for ");
  message.AppendBytes(key.data(), static_cast<int>(key.size()));
}

TextString OutOfRangeMessage(int number, int minimum, int maximum, std::string_view key) {
  TextString message("POLICY: Ignored - Value ");
  message.Append(TextString(number));
  AppendOutOfRange(message, minimum, maximum, key);
  return message;
}

int ParseIntPolicyLine(KeyValueLine& line, IntPolicy& policy, int minimum, int maximum) {
  const LineStep step = BeginPolicyLine(line, policy, kIntPolicy);
  if (step == LineStep::kNotTaken) return 0;
  if (step == LineStep::kDone) return 1;

  // "None" stores -1 as a set value, without a range check.
  if (line.none) {
    policy.value = -1;
    policy.set = 1;
    return 1;
  }
  int number = 0;
  if (!ReadDecimal(View(line.valueText), number)) {
    // A value the run cannot use is an error of the run, as a yes/no value is.
    ReportThroughLine(line, "ERROR: Don't understand policy value : ", line.valueText.GetText(),
                      nullptr, 10);
    RefuseValue(line, policy);
    return 1;
  }
  // The range applies only when minimum is below maximum; equal bounds, such as 0 and 0, accept
  // any number. With 0 and 10, the value 11 is refused and the old number stays, now unset.
  if (minimum < maximum && (number < minimum || number > maximum)) {
    const TextString message = OutOfRangeMessage(number, minimum, maximum, View(policy.key));
    ReportThroughLine(line, message.GetText(), nullptr, nullptr, 10);
    RefuseValue(line, policy);
    return 1;
  }
  policy.value = number;
  policy.set = 1;
  return 1;
}

int ParseBoolPolicyLine(KeyValueLine& line, BoolPolicy& policy) {
  const LineStep step = BeginPolicyLine(line, policy, kBoolPolicy);
  if (step == LineStep::kNotTaken) return 0;
  if (step == LineStep::kDone) return 1;

  if (!line.yes && !line.no) {
    // The old value and its mark stay: a typo must not unset what an earlier layer set.
    line.result = 0;
    ReportThroughLine(line, "ERROR: Don't understand policy value : ", line.valueText.GetText(),
                      nullptr, 10);
    return 1;
  }
  // The value is checked before it is stored, so a refused yes/no value keeps the old number and
  // its mark.
  policy.value = line.yes ? 1 : 0;
  policy.set = 1;
  return 1;
}

int ParseTextPolicyLine(KeyValueLine& line, TextPolicy& policy) {
  const LineStep step = BeginPolicyLine(line, policy, kTextPolicy);
  if (step == LineStep::kNotTaken) return 0;
  if (step == LineStep::kDone) return 1;

  // Any text is accepted; "None" stores an empty text as a set value.
  if (line.none)
    policy.value.SetEmpty();
  else
    policy.value.Assign(line.valueText);
  policy.set = 1;
  return 1;
}

int ParseAlignPolicyLine(KeyValueLine& line, AlignPolicy& policy) {
  const LineStep step = BeginPolicyLine(line, policy, kAlignPolicy);
  if (step == LineStep::kNotTaken) return 0;
  if (step == LineStep::kDone) return 1;

  // "None" gives alignment 0 but leaves the set mark as it was.
  if (line.none) {
    policy.value = 0;
    return 1;
  }
  // An unknown letter leaves the value at 0, and the policy is then unset.
  policy.value = ParseAlignmentLetter(line.valueText);
  if (policy.value == 0) {
    RefuseValue(line, policy);
    return 1;
  }
  policy.set = 1;
  return 1;
}

int ParseColourPolicyLine(KeyValueLine& line, ColourPolicy& policy) {
  const LineStep step = BeginPolicyLine(line, policy, kColourPolicy);
  if (step == LineStep::kNotTaken) return 0;
  if (step == LineStep::kDone) return 1;

  if (line.none) {
    policy.value.SetEmpty();
    policy.set = 1;
    return 1;
  }
  // The canonical form is written back in place. A text that is not a colour stays in value, with
  // the set mark cleared.
  policy.value.Assign(line.valueText);
  if (!CanonicaliseColour(policy.value, policy.value)) {
    ReportThroughLine(line, "WARNING: \"", policy.value.GetText(),
                      "\" is not a standard HTML colour", 7);
    RefuseValue(line, policy);
    return 1;
  }
  policy.set = 1;
  return 1;
}

int ParseFontPolicyLine(KeyValueLine& line, FontPolicy& policy) {
  const LineStep step = BeginPolicyLine(line, policy, kFontPolicy);
  if (step == LineStep::kNotTaken) return 0;
  if (step == LineStep::kDone) return 1;

  if (line.none) {
    policy.value.SetEmpty();
    policy.set = 1;
    return 1;
  }
  // The check comes before the assignment, so a refused font keeps its earlier text; only the mark
  // is cleared.
  if (!IsValidFontSpec(line.valueText.GetText())) {
    ReportThroughLine(line, "WARNING: \"", line.valueText.GetText(),
                      "\" is not a valid font specification", 10);
    RefuseValue(line, policy);
    return 1;
  }
  policy.value.Assign(line.valueText);
  policy.set = 1;
  return 1;
}

int ParseListPolicyLine(KeyValueLine& line, ListPolicy& policy) {
  const LineStep step = BeginPolicyLine(line, policy, kListPolicy);
  if (step == LineStep::kNotTaken) return 0;
  if (step == LineStep::kDone) return 1;

  // A choice of that name ("None" of the proofing languages, as the writer writes it) is
  // the choice, not the absence of one.
  const int index = FindChoice(policy.choices, line.valueText);
  if (line.none && index < 0) {
    policy.value = -1;
    policy.set = 1;
    return 1;
  }
  // A choice that is not in the list keeps the old index but clears the set mark.
  if (index < 0) {
    RefuseValue(line, policy);
    return 1;
  }
  policy.value = index;
  policy.set = 1;
  return 1;
}

int IntPolicy::ParsePolicyValue(KeyValueLine& line) {
  return ParseIntPolicyLine(line, *this, minimum, maximum);
}
int BoolPolicy::ParsePolicyValue(KeyValueLine& line) { return ParseBoolPolicyLine(line, *this); }
int AlignPolicy::ParsePolicyValue(KeyValueLine& line) {
  return ParseAlignPolicyLine(line, *this);
}
int ListPolicy::ParsePolicyValue(KeyValueLine& line) { return ParseListPolicyLine(line, *this); }
int TextPolicy::ParsePolicyValue(KeyValueLine& line) { return ParseTextPolicyLine(line, *this); }
int ColourPolicy::ParsePolicyValue(KeyValueLine& line) {
  return ParseColourPolicyLine(line, *this);
}
int FontPolicy::ParsePolicyValue(KeyValueLine& line) { return ParseFontPolicyLine(line, *this); }

// ---- Value queries ----

static bool TakeQueryLine(KeyValueLine& line, const CorePolicy& policy) {
  return TakeLine(line, policy, "PROGRAM ERROR: Missing text policy text");
}

// The current value is given whether or not the policy was set.
int IntPolicy::QueryValueText(KeyValueLine& line, TextString& out) const {
  if (!TakeQueryLine(line, *this)) return 0;
  out.Assign(TextString(value));
  return 1;
}

int BoolPolicy::QueryValueText(KeyValueLine& line, TextString& out) const {
  if (!TakeQueryLine(line, *this)) return 0;
  out.Assign(YesNo(value));
  return 1;
}

int AlignPolicy::QueryValueText(KeyValueLine& line, TextString& out) const {
  if (!TakeQueryLine(line, *this)) return 0;
  out.Assign(AlignWord(value));
  return 1;
}

int ListPolicy::QueryValueText(KeyValueLine& line, TextString& out) const {
  if (!TakeQueryLine(line, *this)) return 0;
  GetValueText(out);
  return 1;
}

int TextValuePolicy::QueryValueText(KeyValueLine& line, TextString& out) const {
  if (!TakeQueryLine(line, *this)) return 0;
  out.Assign(TextOrNone(value));
  return 1;
}

// ---- Rule-set assignment ----

// Rule-set messages are composed in the policy set's shared message text and go its usual
// route.
static void ReportRuleSetMessage(FileControl& control, const TextString& text, int level) {
  // The shared message text is overwritten by each rule-set message.
  TextString& message = control.GetMessageText();
  message.Assign(text);
  control.ReportMessage(message.GetText(), level);
}

// A conversion pass is running on the attached Context.
static bool IsInPass(const FileControl& control) {
  // With no Context attached, no pass is running.
  const PolicyContext* context = control.pGetPolicyContext();
  if (context == nullptr) return false;
  return context->CodeLocation >= kLocationAnalysis && context->CodeLocation <= kLocationOutput;
}

enum class RuleSetStep { kIgnore, kAssign, kKeepExplicit };

// Steps 1 to 4 of a rule-set assignment, apart from the value itself.
static RuleSetStep BeginRuleSetValue(CorePolicy& policy, int force) {
  // Worked cases: already set by a rule set with force 0, nothing changes. Otherwise the rule-set
  // mark is set. An unset policy, or force 1, takes the value. A policy set by a line with force
  // other than 1 keeps its value, and that kept value is reported.
  if (policy.setByRuleSet && force == 0) return RuleSetStep::kIgnore;
  policy.setByRuleSet = 1;
  if (!policy.set || force == 1) {
    policy.set = 1;
    return RuleSetStep::kAssign;
  }
  return RuleSetStep::kKeepExplicit;
}

// "INFO: Ruleset overrided - <key> : <value>", only while a pass is running.
static void ReportOverride(FileControl& control, const CorePolicy& policy,
                           const TextString& valueText) {
  // Outside a pass, the kept value is not reported.
  if (!IsInPass(control)) return;
  TextString message("INFO: Ruleset overrided - ");
  message.Append(policy.key);
  message.Append(" : ");
  message.Append(valueText);
  ReportRuleSetMessage(control, message, 10);
}

static TextString Quoted(const TextString& text) {
  TextString quoted("\"");
  quoted.Append(text);
  quoted.AppendChar('"');
  return quoted;
}

static void ReportWarning(FileControl& control, const char* value, const char* tail,
                          int level) {
  TextString message("WARNING: \"");
  message.Append(value);
  message.Append(tail);
  ReportRuleSetMessage(control, message, level);
}

void SetIntByRuleSet(FileControl& control, IntPolicy& policy, int value, int force) {
  const RuleSetStep step = BeginRuleSetValue(policy, force);
  if (step == RuleSetStep::kAssign) policy.value = value;
  if (step == RuleSetStep::kKeepExplicit) ReportOverride(control, policy, TextString(policy.value));
}

void SetBoolByRuleSet(FileControl& control, BoolPolicy& policy, int value, int force) {
  const RuleSetStep step = BeginRuleSetValue(policy, force);
  if (step == RuleSetStep::kAssign) policy.value = value;
  if (step == RuleSetStep::kKeepExplicit) ReportOverride(control, policy, YesNo(policy.value));
}

void SetChoiceByRuleSet(FileControl& control, ScalarPolicy& policy, int value, int force) {
  const RuleSetStep step = BeginRuleSetValue(policy, force);
  if (step == RuleSetStep::kAssign) policy.value = value;
  // The kept choice is reported as its quoted index, such as "3", not as the choice's name.
  if (step == RuleSetStep::kKeepExplicit)
    ReportOverride(control, policy, Quoted(TextString(policy.value)));
}

void SetTextByRuleSet(FileControl& control, TextPolicy& policy, const char* value, int force) {
  const RuleSetStep step = BeginRuleSetValue(policy, force);
  if (step == RuleSetStep::kAssign) policy.value.Assign(value);
  if (step == RuleSetStep::kKeepExplicit) ReportOverride(control, policy, Quoted(policy.value));
}

void SetColourByRuleSet(FileControl& control, ColourPolicy& policy, const char* value,
                        int force) {
  const RuleSetStep step = BeginRuleSetValue(policy, force);
  // A kept value is reported and left alone; only an assigned text is checked as a colour.
  if (step == RuleSetStep::kKeepExplicit) ReportOverride(control, policy, Quoted(policy.value));
  if (step != RuleSetStep::kAssign) return;
  policy.value.Assign(value);
  if (CanonicaliseColour(policy.value, policy.value)) return;
  // An unrecognised colour is still stored and counts as set; only a warning at level 7 is given.
  ReportWarning(control, policy.value.GetText(), "\" is not a standard HTML colour", 7);
}

void SetFontByRuleSet(FileControl& control, FontPolicy& policy, const char* value, int force) {
  const RuleSetStep step = BeginRuleSetValue(policy, force);
  if (step == RuleSetStep::kKeepExplicit) ReportOverride(control, policy, Quoted(policy.value));
  if (step != RuleSetStep::kAssign) return;
  // An invalid or null font text leaves the old text in place, though both set marks are already
  // 1.
  if (IsValidFontSpec(value)) {
    policy.value.Assign(value);
    return;
  }
  ReportWarning(control, value != nullptr ? value : "", "\" is not a valid font specification",
                10);
}

// Numeric kinds ignore the text argument, and the text kinds ignore the number.
void IntPolicy::SetRuleSetValue(FileControl& control, int number, const char*, int force) {
  SetIntByRuleSet(control, *this, number, force);
}
void BoolPolicy::SetRuleSetValue(FileControl& control, int number, const char*, int force) {
  SetBoolByRuleSet(control, *this, number, force);
}
void AlignPolicy::SetRuleSetValue(FileControl& control, int number, const char*, int force) {
  SetChoiceByRuleSet(control, *this, number, force);
}
void ListPolicy::SetRuleSetValue(FileControl& control, int number, const char*, int force) {
  SetChoiceByRuleSet(control, *this, number, force);
}
void TextPolicy::SetRuleSetValue(FileControl& control, int, const char* text, int force) {
  SetTextByRuleSet(control, *this, text, force);
}
void ColourPolicy::SetRuleSetValue(FileControl& control, int, const char* text, int force) {
  SetColourByRuleSet(control, *this, text, force);
}
void FontPolicy::SetRuleSetValue(FileControl& control, int, const char* text, int force) {
  SetFontByRuleSet(control, *this, text, force);
}
