#include "text/visible_text.h"

#include <gtest/gtest.h>

namespace vb {
namespace {

TEST(VisibleText, LeavesOutTagsAndDecodesReferences) {
  struct Case {
    const char* html;
    const char* visible;
  } const cases[] = {
      // Inline tags join the words around them; attributes go with the tag,
      // also when a quoted value holds '>'.
      {"a <a href=\"https://x.example/?a=1&b=2\">garden tools</a> shop", "a garden tools shop"},
      {"gar<b>den</b> <span title='a > b'>tools</span>", "garden tools"},
      // Block tags keep the words on either side apart.
      {"<h2>Article 7</h2>Choosing the right tools", " Article 7 Choosing the right tools"},
      {"one<br>two<p>three</p>", "one two three "},
      // Comments, declarations, scripts and styles show nothing.
      {"<!DOCTYPE html><!-- note -->text<script>if (a<b) x();</script> more", "text more"},
      {"a<style type=\"text/css\">p { color: red }</style>b", "ab"},
      // References: named, decimal, hexadecimal (a missing ';' is allowed
      // for numbers); a character Windows-1251 lacks becomes '?'.
      {"Fish &amp; chips &lt;3 &quot;ok&quot;", "Fish & chips <3 \"ok\""},
      {"&#1076;&#x430; &mdash; &#8364 &#9731;", "\xE4\xE0 \x97 \x88 ?"},
      {"no&nbsp;break, so&shy;ft",
       "no\xA0"
       "break, soft"},
      // What is not markup stays: a lone '<', the no-link fences, an
      // unknown or unterminated reference, a tag that never closes.
      {"a < b and <<<Blue River>>>", "a < b and <<<Blue River>>>"},
      {"AT&T &bogus; &amp", "AT&T &bogus; &amp"},
      {"<b never closed", "<b never closed"},
      // Decoded text is not read again.
      {"&amp;lt;b&amp;gt;", "&lt;b&gt;"},
  };
  for (const Case& c : cases) EXPECT_EQ(VisibleText(c.html), c.visible) << c.html;
}

TEST(VisibleText, TellsWhetherATextHoldsMarkup) {
  for (const char* text : {"<p>x</p>", "a &amp; b", "x<br/>", "&#39;", "<!-- c -->"})
    EXPECT_TRUE(HoldsMarkup(text)) << text;
  for (const char* text : {"", "plain", "a < b > c", "<<<fenced>>>", "R&D", "&unknown;"})
    EXPECT_FALSE(HoldsMarkup(text)) << text;
}

}  // namespace
}  // namespace vb
