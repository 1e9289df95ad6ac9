/*
 * Builds the "address [anchors]" text of a link entry and reads it back; ParseLinkEntry takes its
 * anchors from LinkEntryAnchorsText, so both read an entry the same way.
 */
#include "project/link_entry.h"

#include "project/trimmed_lines.h"
#include "text/strings.h"

namespace vb {

namespace {
constexpr std::string_view kOpen = " [";
}

std::string MakeLinkEntry(std::string_view address, const std::vector<std::string>& anchorLines) {
  std::string entry(address);
  entry += kOpen;
  entry += JoinTrimmedLines(anchorLines, ",");
  entry += ']';
  return entry;
}

std::string LinkEntryAnchorsText(std::string_view entry) {
  const size_t open = entry.find(kOpen);
  if (open == std::string_view::npos) return {};
  std::string_view rest = entry.substr(open + kOpen.size());
  // Cutting at a second " [" keeps later brackets out; "a [x] [y]" leaves "x]", which the cut at
  // ']' below turns into "x".
  rest = rest.substr(0, rest.find(kOpen));
  std::string anchors = Trim(rest);
  const size_t close = anchors.find(']');
  if (close != std::string::npos) anchors = Trim(std::string_view(anchors).substr(0, close));
  return anchors;
}

TLinkEntry ParseLinkEntry(std::string_view entry) {
  TLinkEntry parsed;
  parsed.Address = Trim(entry.substr(0, entry.find(kOpen)));
  const std::string anchors = LinkEntryAnchorsText(entry);
  // Empty anchors text is skipped, so Anchors stays empty instead of holding one empty anchor.
  if (!anchors.empty()) parsed.Anchors = SplitByString(anchors, ",");
  return parsed;
}

}  // namespace vb
