// The link entry: one text line per link, "address [anchor1,anchor2]", the
// one form in which the links list is held, saved and imported. The address
// may be empty or a template holding "(%ANCHOR%)".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vb {

struct TLinkEntry {
  std::string Address;               // trimmed
  std::vector<std::string> Anchors;  // as written between the commas
};

// address + " [" + the anchor lines trimmed, empty ones left out, joined by
// "," + "]". The address is taken as it is.
std::string MakeLinkEntry(std::string_view address, const std::vector<std::string>& anchorLines);

// Reads an entry back. Address: the text before the first " [" (the whole
// entry without one), trimmed. Anchors: the text after the first " [" up to
// the next " [" or the end, trimmed, cut before its first "]", trimmed
// again and split at ","; none when that text is empty.
TLinkEntry ParseLinkEntry(std::string_view entry);

// The anchors part of an entry as ParseLinkEntry finds it, before splitting.
std::string LinkEntryAnchorsText(std::string_view entry);

}  // namespace vb
