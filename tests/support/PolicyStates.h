#pragma once

#include <string>

#include "policy/CorePolicy.h"

// Every field a policy holds, as one text, for comparing two policy groups policy by policy.
inline std::string PolicyStateText(const CorePolicy& policy) {
  std::string state = std::to_string(policy.category) + "|" + policy.key.GetText() + "|" +
                      std::to_string(policy.set) + "|" + std::to_string(policy.setByRuleSet) +
                      "|";
  if (const auto* text = dynamic_cast<const TextValuePolicy*>(&policy))
    return state + text->defaultValue.GetText() + "|" + text->value.GetText();
  const auto& scalar = static_cast<const ScalarPolicy&>(policy);
  return state + std::to_string(scalar.defaultValue) + "|" + std::to_string(scalar.value);
}

// Changes every field of a used policy, its key included: to another key of the same length
// when sameLengthKey, else to a longer one, so that a reset must rewrite the key's bytes.
inline void DirtyPolicy(CorePolicy& policy, bool sameLengthKey) {
  policy.category = 1;
  policy.set = 1;
  policy.setByRuleSet = 1;
  std::string key = policy.key.GetText();
  if (sameLengthKey)
    key[0] = key[0] == 'x' ? 'y' : 'x';
  else
    key += " changed";
  policy.key = key.c_str();
  if (auto* text = dynamic_cast<TextValuePolicy*>(&policy)) {
    text->defaultValue = "other default";
    text->value = "other value";
    return;
  }
  auto& scalar = static_cast<ScalarPolicy&>(policy);
  scalar.defaultValue = 7;
  scalar.value = 8;
}
