// Link placement: turns anchor phrases of an accepted article into links to
// their addresses, keeps "<<<" ... ">>>" passages free of links, and removes
// those fences so that they never reach the output.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/random.h"
#include "text/stored_enum.h"

namespace vb {

// Items of the links-option list, by index.
enum class TLinkOption : int {
  IdenticalPriority = 0,  // "All links have identical priority"
  LastParagraphOnly = 1,  // "Place links to last paragraph only"
  TitleAttribute = 2,     // "Add title attribute to links"
  RotateLinks = 3,        // "Rotate links, then anchors"
  OneMatchPerAnchor = 4,  // "For many anchor matches place one link only"
  RandomMatch = 5,        // "For many anchor matches select random match"
};
inline constexpr int kLinkOptionCount = 6;

// The part of a run's settings that placement reads. `LinkOptions` holds one
// flag per item of the option list; missing items count as unchecked.
struct TLinkPlacementSettings {
  int LinksPerArticle = 0;
  std::vector<bool> LinkOptions;

  bool Has(TLinkOption option) const {
    auto i = static_cast<size_t>(option);
    return i < LinkOptions.size() && LinkOptions[i];
  }
};

// One link entry as placement reads it: «address [anchor1,anchor2]». (The
// links list keeps the anchors as written; placement trims them.)
// The address is the trimmed text before the first " [" (the whole entry when
// there is none); the anchors come from the text after it up to the next " ["
// or the end, cut at its first "]", split at ",", each trimmed. Anchors that
// are empty after trimming are left out.
struct TPlacementEntry {
  std::string Address;
  std::vector<std::string> Anchors;
};
TPlacementEntry ParsePlacementEntry(std::string_view entry);

// The marker that turns an address into a template replacing the link element.
inline constexpr std::string_view kAnchorMarker = "(%ANCHOR%)";

// Deletes every "<<<", then every ">>>" (exact, left to right); the text of a
// fenced passage stays.
void RemoveNoLinkMarks(std::string& text);

// An anchor link placement skipped, and why.
struct TSkippedAnchor {
  std::string Anchor;
  std::string Reason;
};

// Where placement reports the anchors it skips; a run hands its own to
// every call, so one run never sees another's. Called from worker threads:
// an implementation must be thread-safe.
class TSkippedAnchorSink {
 public:
  virtual ~TSkippedAnchorSink() = default;
  virtual void AnchorSkipped(const TSkippedAnchor& skipped) = 0;
};

// Places up to `settings.LinksPerArticle` links into `text` and returns how
// many were placed; always ends by removing the no-link fences.
//
// Every anchor is a pattern fragment (caseless, dot-all): each space matches a
// run of white space, the end must be a word boundary, the start need not be.
// Promises beyond the plain algorithm:
//  - an anchor that does not compile, or whose search hits the match limit, is
//    skipped for this call (its matches of this call are dropped); the others
//    go on;
//  - anchors never match inside or across a no-link passage or a link placed
//    in an earlier round, whatever the pattern;
//  - a match with no text is never linked (so an empty anchor links nothing);
//  - of two matches of one round whose spans overlap, the one accepted first
//    is kept and the later one dropped without being counted.
// Random choices (option 0, option 5) draw from `random`. Skipped anchors
// are reported to `skipped` when given.
int PlaceLinks(std::string& text, const TLinkPlacementSettings& settings,
               const std::vector<std::string>& links,
               TRandomSource& random = TGlobalRandom::Instance(),
               TSkippedAnchorSink* skipped = nullptr);

}  // namespace vb
