// The normaliser as a sequence of literal pattern replacements. Slow; it is
// the yardstick that the hand-written NormalizeText is checked against.
#include "similarity/normalizer.h"

#include "text/cp1251.h"
#include "text/regex.h"
#include "text/strings.h"

namespace vb {

std::string NormalizeTextReference(const TLanguageWordLists& lists, std::string_view text,
                                   bool removeStopWords) {
  static const TRegex noChangeBlock("\\(\\(\\(.+?\\)\\)\\)");
  static const TRegex whiteSpace("\\s+");
  const auto& p = lists.Prepared();

  std::string t = AnsiLowerCase(text);
  t = noChangeBlock.ReplaceAll(t, "");
  if (p.stopSymbolPattern) t = p.stopSymbolPattern->ReplaceAll(t, " ");
  if (removeStopWords && p.stopWordPattern) {
    t = " " + t + " ";
    t = Trim(p.stopWordPattern->ReplaceAll(t, "$1$3"));
  }
  return whiteSpace.ReplaceAll(t, " ");
}

}  // namespace vb
