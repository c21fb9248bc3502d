// The characters check and the labels of list items: a list mark the reader's text shows as a
// label of its own is let off, whatever the length of the item's text, and a mark lost without
// a label is still counted.

#include <gtest/gtest.h>

#include <string>

#include "support/DocumentCharacters.h"

namespace {

// The HTML LibreOffice writes of paragraphs, each as given (a tab written as "\t").
std::string Paragraphs(std::initializer_list<const char*> texts) {
  std::string html = "<html><body>";
  for (const char* text : texts)
    html += std::string("<p>") + text + "</p>\n";
  return html + "</body></html>";
}

}  // namespace

TEST(ListLabelCharacters, MarksShownAsLabelsAreLetOffAndOthersCounted) {
  struct Case {
    const char* name;
    const char* input;
    std::string html;
    std::size_t lost;
  };
  const Case kCases[] = {
      {"items shorter than the run that confirms a match",
       "      * SM2\n      * SM3\n      * SM4\n      * SipHash\n",
       Paragraphs({"\xE2\x80\xA2\tSM2", "\xE2\x80\xA2\tSM3", "\xE2\x80\xA2\tSM4",
                   "\xE2\x80\xA2\tSipHash"}),
       0},
      {"a lone 'o' mark before a short word", "   o  End\n\n   o  Continue\n",
       Paragraphs({"\xE2\x80\xA2\tEnd", "\xE2\x80\xA2\tContinue"}), 0},
      {"a mark that is the first letter of its item's text", "   o  options removed\n",
       Paragraphs({"\xE2\x80\xA2\toptions removed"}), 0},
      {"numbered labels are text of the input", "1. Start\n2. Go\n",
       Paragraphs({"1.\tStart", "2.\tGo"}), 0},
      {"a short first column of two is no label", "/*  comment\n",
       Paragraphs({"/*\tcomment"}), 0},
      {"a dash mark before a word that holds dashes",
       "   -  Host-to-Router.  Hosts tunnel.\n\n   -  Host-to-Host.  Hosts tunnel.\n",
       Paragraphs({"\xE2\x80\xA2\tHost-to-Router.  Hosts tunnel.",
                   "\xE2\x80\xA2\tHost-to-Host.  Hosts tunnel."}),
       0},
      {"a mark lost with no label in its place", "      * SM2\n      * SM3\n",
       Paragraphs({"SM2", "SM3"}), 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CompareCharacters(c.input, c.html).lost, c.lost);
  }
}
