/*
 * Routes each operation on a policy-set registry record to the routine for its policy kind, by the
 * type code the record's constructor fixed. Writing and parsing pick a kind-specific line function
 * after a downcast; copying and merging go through CorePolicy's own virtual-looking operations,
 * but only between records of the same kind.
 */
#include "policy/PolicyEntry.h"

#include "policy/KeyValueLine.h"

// The constructors guarantee that the policy is of the kind the type code names, so the
// downcasts below are exact.

int PolicyEntry::Write(TextFile& out, int all) const {
  switch (type) {
    case kIntPolicy:
      return WriteIntPolicyLine(out, all, *static_cast<const IntPolicy*>(policy));
    case kBoolPolicy:
      return WriteBoolPolicyLine(out, all, *static_cast<const BoolPolicy*>(policy));
    case kTextPolicy:
      return WriteTextPolicyLine(out, all, *static_cast<const TextPolicy*>(policy));
    case kAlignPolicy:
      return WriteAlignPolicyLine(out, all, *static_cast<const AlignPolicy*>(policy));
    case kColourPolicy:
      return WriteColourPolicyLine(out, all, *static_cast<const ColourPolicy*>(policy));
    case kFontPolicy:
      return WriteFontPolicyLine(out, all, *static_cast<const FontPolicy*>(policy));
    case kListPolicy:
      return WriteListPolicyLine(out, all, *static_cast<const ListPolicy*>(policy));
  }
  // Reached only for a type code outside the seven cases; 0 then reads as a refused write.
  return 0;
}

int PolicyEntry::ParseLine(KeyValueLine& line) const {
  switch (type) {
    case kIntPolicy: {
      auto& number = *static_cast<IntPolicy*>(policy);
      // The Int parser gets the policy's own bounds, so a value outside them is judged by the
      // parser, not here.
      return ParseIntPolicyLine(line, number, number.minimum, number.maximum);
    }
    case kBoolPolicy:
      return ParseBoolPolicyLine(line, *static_cast<BoolPolicy*>(policy));
    case kTextPolicy:
      return ParseTextPolicyLine(line, *static_cast<TextPolicy*>(policy));
    case kAlignPolicy:
      return ParseAlignPolicyLine(line, *static_cast<AlignPolicy*>(policy));
    case kColourPolicy:
      return ParseColourPolicyLine(line, *static_cast<ColourPolicy*>(policy));
    case kFontPolicy:
      return ParseFontPolicyLine(line, *static_cast<FontPolicy*>(policy));
    case kListPolicy:
      return ParseListPolicyLine(line, *static_cast<ListPolicy*>(policy));
  }
  // An unknown kind returns 0, which the caller takes as not taken.
  return 0;
}

void PolicyEntry::CopyFrom(const PolicyEntry& other) const {
  // Records of different kinds never exchange values; the call then does nothing and reports
  // nothing.
  if (other.type != type) return;
  policy->CopyValue(*other.policy);
}

void PolicyEntry::MergeFrom(int level, const PolicyEntry& other) const {
  if (other.type != type) return;
  policy->Merge(level, *other.policy);
}
