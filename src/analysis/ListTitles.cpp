#include "analysis/ListTitles.h"

#include <string_view>

#include "analysis/PreHTML.h"
#include "analysis/TextViews.h"

bool OpensMarkedListUnder(const PreHTML& title, const PreHTML* first) {
  if (first == nullptr || first->GetIndent() < title.GetIndent())
    return false;
  const std::string_view item = LeftTrimmed(View(*first));
  if (item.size() < 3 || std::string_view("-*+o").find(item[0]) == std::string_view::npos)
    return false;
  // The mark, one blank, then the item's text, not the next mark of a rule.
  return item[1] == ' ' && !IsBlank(item[2]) && item[2] != item[0];
}
