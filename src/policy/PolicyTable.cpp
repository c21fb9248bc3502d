/*
 * Holds the compile-time registry of policy rows and checks it during the build: one row per
 * PolicyId, rows stored in id order, per-kind totals matching the declared counts, and a usable
 * range on every Int row. It also maps each policy-file section to its header text. A key index is
 * sorted at compile time by case-folded key, and FindPolicyRow bisects it to turn a policy line's
 * key into its row.
 */
#include "policy/PolicyTable.h"

#include <algorithm>
#include <array>
#include <iterator>

static_assert(std::size(policy_rows::kRawPolicyRows) == kPolicyCount, "one row per PolicyId");

// The per-kind totals must match the rows, so adding a row of one kind without raising that kind's
// count stops the build rather than leaving a slot outside its kind's array.
static_assert(CountKind(kPolicyRows, PolicyKind::Int) == kIntPolicyCount);
static_assert(CountKind(kPolicyRows, PolicyKind::Bool) == kBoolPolicyCount);
static_assert(CountKind(kPolicyRows, PolicyKind::Text) == kTextPolicyCount);
static_assert(CountKind(kPolicyRows, PolicyKind::Align) == kAlignPolicyCount);
static_assert(CountKind(kPolicyRows, PolicyKind::Colour) == kColourPolicyCount);
static_assert(CountKind(kPolicyRows, PolicyKind::Font) == kFontPolicyCount);
static_assert(CountKind(kPolicyRows, PolicyKind::List) == kListPolicyCount);

// GetPolicyRow reads the row at index id, so row i must carry id i; swapping two rows in the table
// fails this check.
static constexpr bool RowsFollowIds() {
  for (std::size_t i = 0; i < std::size(kPolicyRows); ++i) {
    if (static_cast<std::size_t>(kPolicyRows[i].id) != i) return false;
  }
  return true;
}
static_assert(RowsFollowIds(), "kPolicyRows must be in PolicyId order");

static_assert(EveryIntHasARange(kPolicyRows), "every Int row needs the range of the numbers it takes");

std::span<const PolicyRow> PolicyRows() { return kPolicyRows; }

// Indexed by PolicyFileSection, so the entries follow the enum order; the last entry belongs to
// NotWritten, which has no header.
static constexpr std::string_view kSectionNames[] = {
    "[Messages]",          "[Pembrelle]",    "[Tagging]",     "[General Analysis]",
    "[Bullets]",           "[Headings]",     "[Pre-formatted text]", "[Config files]",
    "[Added HTML]",        "[Added RTF]",    "[Composition Units]",  "[Frames]",
    "[Hyperlinks]",        "[File generation]", "[Contents]",  "[Directory Page]",
    "[Preprocessor]",      "[Style]",        "[Page Formatting]", "[Link Dictionary]",
    "",
};
static_assert(std::size(kSectionNames) == kPolicyFileSectionCount, "Keep in sync with PolicyFileSection");

std::string_view PolicyFileSectionName(PolicyFileSection section) {
  const auto index = static_cast<std::size_t>(section);
  // A section value made from a number past the end gets an empty view instead of a read beyond
  // the array.
  return index < std::size(kSectionNames) ? kSectionNames[index] : std::string_view();
}

// Only 'A' to 'Z' are lowered; every other byte, including bytes of 0x80 and above, is compared
// unchanged.
static constexpr unsigned char FoldAscii(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 'A' && b <= 'Z') ? static_cast<unsigned char>(b + ('a' - 'A')) : b;
}

// -1, 0, 1 comparing ASCII case-folded bytes.
static constexpr int CompareFolded(std::string_view a, std::string_view b) {
  // Equal up to the shorter length means the shorter string sorts first, so "Page" comes before
  // "Page width".
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = FoldAscii(a[i]);
    const unsigned char y = FoldAscii(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// Row indices are sorted by folded key while compiling, so a lookup never sorts at run time;
// std::uint16_t holds every index below kPolicyCount.
static constexpr auto kKeyIndex = [] {
  std::array<std::uint16_t, kPolicyCount> index{};
  for (std::size_t i = 0; i < index.size(); ++i) index[i] = static_cast<std::uint16_t>(i);
  std::sort(index.begin(), index.end(), [](std::uint16_t a, std::uint16_t b) {
    return CompareFolded(kPolicyRows[a].key, kPolicyRows[b].key) < 0;
  });
  return index;
}();

static constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Blanks and tabs are trimmed first, so "  Tab size\t" and "tab size" search for the same key.
const PolicyRow* FindPolicyRow(std::string_view key) {
  while (!key.empty() && IsBlank(key.front())) key.remove_prefix(1);
  while (!key.empty() && IsBlank(key.back())) key.remove_suffix(1);
  // lower_bound yields the first index whose key is not less than the searched key, which is the
  // only candidate for an equal key.
  const auto it = std::lower_bound(kKeyIndex.begin(), kKeyIndex.end(), key,
                                   [](std::uint16_t row, std::string_view k) {
                                     return CompareFolded(kPolicyRows[row].key, k) < 0;
                                   });
  // The end of the index or a greater key means no row has this key, so the result is null.
  if (it == kKeyIndex.end() || CompareFolded(kPolicyRows[*it].key, key) != 0) return nullptr;
  return &kPolicyRows[*it];
}
