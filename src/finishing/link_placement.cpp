#include "finishing/link_placement.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unordered_map>

#include "text/regex.h"
#include "text/strings.h"

namespace vb {
namespace {

// A working record of one placement call. Candidates carry an address and
// anchors; no-link blocks and placed links stand in the working text behind
// their own placeholder until the text is resolved.
struct TLinkRecord {
  enum class Kind { Candidate, NoLink, PlacedLink };
  Kind kind = Kind::Candidate;
  std::string Placeholder;
  std::string SourceText;             // address (candidate), fenced passage, or linked text
  int Position = 0;                   // entry index (candidate), else 1-based position
  int SourceLength = 0;               // placed links: length of the linked text
  std::vector<std::string> Variants;  // anchors, inner text, or address
};

// Where a placeholder stands in the working text, and whose it is.
struct TSpan {
  size_t start = 0;
  size_t end = 0;
  size_t record = 0;
};

// A match accepted in the current round, not yet written into the text.
struct TRoundMatch {
  size_t start = 0;
  size_t length = 0;
};

class TLinkPlacer {
 public:
  TLinkPlacer(const TLinkPlacementSettings& settings, TRandomSource& random,
              TSkippedAnchorSink* skipped)
      : settings_(settings), random_(random), skipped_(skipped) {}

  int Run(std::string& text, const std::vector<std::string>& links);

 private:
  std::vector<TLinkRecord> BuildCandidates(const std::vector<std::string>& links) const;
  void SplitLastParagraph(const std::string& text);
  void ReplaceNoLinkBlocks();
  void RunRound(const TLinkRecord& candidate);
  void SearchAnchor(const std::string& anchor, std::vector<TRoundMatch>& accepted);
  bool TryAccept(const TRoundMatch& match, std::vector<TRoundMatch>& accepted);
  size_t BlockingSpanEnd(size_t start, size_t end) const;
  void Skipped(const std::string& anchor, std::string reason) const {
    if (skipped_) skipped_->AnchorSkipped({anchor, std::move(reason)});
  }
  void WriteRound(const std::vector<TRoundMatch>& accepted, const std::string& address);
  std::string NewPlaceholder();
  std::string ValueOf(const TLinkRecord& record) const;
  std::string Resolve() const;

  const TLinkPlacementSettings& settings_;
  TRandomSource& random_;
  TSkippedAnchorSink* skipped_;
  std::string head_;                   // text before the part that receives links
  std::string work_;                   // the part that receives links
  std::vector<TSpan> spans_;           // placeholders in work_, ascending
  std::vector<TLinkRecord> replaced_;  // no-link blocks, then placed links
  int placed_ = 0;
  uint32_t nextId_ = 0;
};

// Every space of an anchor stands for a run of white space; the link covers
// group 2 only, and need not start at a word boundary.
std::string AnchorPattern(const std::string& anchor) {
  std::string a;
  for (char c : anchor) {
    if (c == ' ')
      a += "\\s+";
    else
      a += c;
  }
  return "(\\b|[^a-z\xE0-\xFF"
         "0-9]*)(" +
         a + ")\\b";
}

// Compiled anchor patterns of this thread: a run places links into thousands
// of articles with the same anchors. A pattern that does not compile is kept
// as null. The cache starts afresh when it grows large.
struct TCompiledAnchor {
  std::unique_ptr<TRegex> regex;  // null when the pattern does not compile
  std::string error;              // why it does not
};

const TCompiledAnchor& AnchorRegex(const std::string& anchor) {
  constexpr size_t kMaxCached = 1024;
  thread_local std::unordered_map<std::string, TCompiledAnchor> cache;
  auto it = cache.find(anchor);
  if (it != cache.end()) return it->second;
  if (cache.size() >= kMaxCached) cache.clear();
  TCompiledAnchor compiled;
  try {
    compiled.regex = std::make_unique<TRegex>(AnchorPattern(anchor));
  } catch (const ERegexError& e) {
    compiled.error = e.what();  // the anchor is skipped
  }
  return cache.emplace(anchor, std::move(compiled)).first->second;
}

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

std::vector<TLinkRecord> TLinkPlacer::BuildCandidates(const std::vector<std::string>& links) const {
  std::vector<TLinkRecord> candidates;
  std::vector<TPlacementEntry> rotation;
  std::vector<int> rotation_index;
  for (size_t i = 0; i < links.size(); ++i) {
    TPlacementEntry entry = ParsePlacementEntry(links[i]);
    if (entry.Anchors.empty()) continue;
    if (settings_.Has(TLinkOption::RotateLinks)) {
      rotation.push_back(std::move(entry));
      rotation_index.push_back(static_cast<int>(i));
      continue;
    }
    TLinkRecord c;
    c.SourceText = std::move(entry.Address);
    c.Position = static_cast<int>(i);
    c.Variants = std::move(entry.Anchors);
    candidates.push_back(std::move(c));
  }
  // Round robin: the first anchors of all links, then the second ones, ...
  for (size_t k = 0;; ++k) {
    bool any = false;
    for (size_t r = 0; r < rotation.size(); ++r) {
      if (k >= rotation[r].Anchors.size()) continue;
      any = true;
      TLinkRecord c;
      c.SourceText = rotation[r].Address;
      c.Position = rotation_index[r];
      c.Variants = {rotation[r].Anchors[k]};
      candidates.push_back(std::move(c));
    }
    if (!any) break;
  }
  return candidates;
}

// Only the last line that holds anything but line breaks (with the breaks
// after it) receives links; the rest waits in the head.
void TLinkPlacer::SplitLastParagraph(const std::string& text) {
  size_t last = text.size();
  while (last > 0 && IsLineBreak(text[last - 1])) --last;
  if (last == 0) {
    work_ = text;
    return;
  }
  size_t start = last - 1;
  while (start > 0 && !IsLineBreak(text[start - 1])) --start;
  head_ = text.substr(0, start);
  work_ = text.substr(start);
}

std::string TLinkPlacer::NewPlaceholder() {
  char buf[24];
  std::snprintf(buf, sizeof buf, "(%%PSI%08X%%)", static_cast<unsigned>(nextId_++));
  return buf;
}

void TLinkPlacer::ReplaceNoLinkBlocks() {
  static const TRegex fence("<<<(.*?)>>>");
  TRegexMatch m;
  size_t pos = 0;
  // Nothing before a replaced block can start a new one, so the search goes
  // on after the placeholder instead of from the start.
  while (fence.Search(work_, pos, m)) {
    TLinkRecord r;
    r.kind = TLinkRecord::Kind::NoLink;
    r.Placeholder = NewPlaceholder();
    r.SourceText = std::string(m.Group(0));
    r.Position = static_cast<int>(m.Start()) + 1;
    r.SourceLength = static_cast<int>(m.Length());
    r.Variants = {std::string(m.Group(1))};
    size_t start = m.Start();
    work_.replace(start, m.Length(), r.Placeholder);
    spans_.push_back({start, start + r.Placeholder.size(), replaced_.size()});
    pos = start + r.Placeholder.size();
    replaced_.push_back(std::move(r));
  }
}

// The end of the last placeholder that [start, end) overlaps, or 0 when the
// span touches none.
size_t TLinkPlacer::BlockingSpanEnd(size_t start, size_t end) const {
  auto it = std::upper_bound(spans_.begin(), spans_.end(), start,
                             [](size_t s, const TSpan& span) { return s < span.end; });
  size_t block = 0;
  for (; it != spans_.end() && it->start < end; ++it) block = it->end;
  return block;
}

bool TLinkPlacer::TryAccept(const TRoundMatch& match, std::vector<TRoundMatch>& accepted) {
  for (const TRoundMatch& a : accepted) {
    if (match.start < a.start + a.length && a.start < match.start + match.length) return false;
  }
  accepted.push_back(match);
  ++placed_;
  return true;
}

void TLinkPlacer::SearchAnchor(const std::string& anchor, std::vector<TRoundMatch>& accepted) {
  const size_t accepted_mark = accepted.size();
  const int placed_mark = placed_;
  const bool random_match = settings_.Has(TLinkOption::RandomMatch);
  const bool first_only = settings_.Has(TLinkOption::OneMatchPerAnchor);
  const auto limit = settings_.LinksPerArticle;
  const TCompiledAnchor& compiled = AnchorRegex(anchor);
  const TRegex* re = compiled.regex.get();
  if (!re) {  // not a valid pattern: skipped
    Skipped(anchor, "it does not compile (" + compiled.error + ")");
    return;
  }
  try {
    std::vector<TRoundMatch> pool;
    TRegexMatch m;
    size_t pos = 0;
    while (pos <= work_.size() && re->Search(work_, pos, m)) {
      size_t next = m.Length() == 0 ? m.End() + 1 : m.End();
      if (m.groups.size() < 3 || !m.groups[2].IsSet() || m.groups[2].end == m.groups[2].start) {
        pos = next;  // nothing to link
        continue;
      }
      TRoundMatch found{m.groups[2].start, m.groups[2].end - m.groups[2].start};
      if (size_t block = BlockingSpanEnd(found.start, found.start + found.length)) {
        pos = block;  // never inside or across a placeholder; go on after it
        continue;
      }
      if (random_match) {
        pool.push_back(found);
      } else {
        TryAccept(found, accepted);
        if (placed_ >= limit) break;
      }
      if (first_only) break;
      pos = next;
    }
    while (!pool.empty() && placed_ < limit) {
      auto k = random_.Draw(static_cast<uint32_t>(pool.size()));
      TRoundMatch drawn = pool[k];
      pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
      TryAccept(drawn, accepted);
    }
  } catch (const ERegexError& e) {
    // A runaway anchor places nothing in this article.
    Skipped(anchor, std::string("its search stopped (") + e.what() + ")");
    accepted.resize(accepted_mark);
    placed_ = placed_mark;
  }
}

void TLinkPlacer::RunRound(const TLinkRecord& candidate) {
  std::vector<TRoundMatch> accepted;
  for (const std::string& anchor : candidate.Variants) {
    if (placed_ >= settings_.LinksPerArticle) break;
    SearchAnchor(anchor, accepted);
  }
  WriteRound(accepted, candidate.SourceText);
}

// Puts the round's links into the working text behind placeholders; the
// records keep the order of acceptance, the text is rebuilt left to right.
void TLinkPlacer::WriteRound(const std::vector<TRoundMatch>& accepted, const std::string& address) {
  if (accepted.empty()) return;
  std::vector<TSpan> fresh;
  for (const TRoundMatch& a : accepted) {
    TLinkRecord r;
    r.kind = TLinkRecord::Kind::PlacedLink;
    r.Placeholder = NewPlaceholder();
    r.SourceText = work_.substr(a.start, a.length);
    r.Position = static_cast<int>(a.start) + 1;
    r.SourceLength = static_cast<int>(a.length);
    r.Variants = {address};
    fresh.push_back({a.start, a.start + a.length, replaced_.size()});
    replaced_.push_back(std::move(r));
  }
  std::sort(fresh.begin(), fresh.end(),
            [](const TSpan& x, const TSpan& y) { return x.start < y.start; });

  std::string text;
  text.reserve(work_.size() + fresh.size() * 16);
  std::vector<TSpan> spans;
  spans.reserve(spans_.size() + fresh.size());
  size_t cursor = 0;
  auto old_it = spans_.begin();
  auto new_it = fresh.begin();
  while (old_it != spans_.end() || new_it != fresh.end()) {
    bool take_new =
        old_it == spans_.end() || (new_it != fresh.end() && new_it->start < old_it->start);
    const TSpan& s = take_new ? *new_it : *old_it;
    text.append(work_, cursor, s.start - cursor);
    size_t start = text.size();
    if (take_new)
      text += replaced_[s.record].Placeholder;
    else
      text.append(work_, s.start, s.end - s.start);
    spans.push_back({start, text.size(), s.record});
    cursor = s.end;
    if (take_new)
      ++new_it;
    else
      ++old_it;
  }
  text.append(work_, cursor, std::string::npos);
  work_ = std::move(text);
  spans_ = std::move(spans);
}

std::string TLinkPlacer::ValueOf(const TLinkRecord& record) const {
  if (record.kind == TLinkRecord::Kind::NoLink) return record.Variants[0];
  const std::string& address = record.Variants[0];
  if (address.find(kAnchorMarker) != std::string::npos)
    return ReplaceAllExact(address, kAnchorMarker, record.SourceText);
  std::string value = "<a href=\"" + address + "\"";
  if (settings_.Has(TLinkOption::TitleAttribute)) value += " title=\"" + record.SourceText + "\"";
  value += ">" + record.SourceText + "</a>";
  return value;
}

// Each placeholder gives way to its record's value. Placeholders are found by
// their recorded places, so article text that happens to look like one is
// never taken for it.
std::string TLinkPlacer::Resolve() const {
  std::string out;
  out.reserve(work_.size() + spans_.size() * 32);
  size_t cursor = 0;
  for (const TSpan& s : spans_) {
    out.append(work_, cursor, s.start - cursor);
    out += ValueOf(replaced_[s.record]);
    cursor = s.end;
  }
  out.append(work_, cursor, std::string::npos);
  return out;
}

int TLinkPlacer::Run(std::string& text, const std::vector<std::string>& links) {
  if (settings_.LinksPerArticle <= 0 || links.empty()) {
    RemoveNoLinkMarks(text);
    return 0;
  }
  std::vector<TLinkRecord> candidates = BuildCandidates(links);
  if (candidates.empty()) {
    RemoveNoLinkMarks(text);
    return 0;
  }
  if (settings_.Has(TLinkOption::LastParagraphOnly))
    SplitLastParagraph(text);
  else
    work_ = text;
  ReplaceNoLinkBlocks();

  while (placed_ < settings_.LinksPerArticle && !candidates.empty()) {
    size_t index = 0;
    if (candidates.size() > 1 && settings_.Has(TLinkOption::IdenticalPriority))
      index = random_.Draw(static_cast<uint32_t>(candidates.size()));
    TLinkRecord candidate = std::move(candidates[index]);
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
    RunRound(candidate);
  }

  text = head_ + Resolve();
  RemoveNoLinkMarks(text);
  return placed_;
}

}  // namespace

TPlacementEntry ParsePlacementEntry(std::string_view entry) {
  TPlacementEntry result;
  size_t open = entry.find(" [");
  if (open == std::string_view::npos) {
    result.Address = Trim(entry);
    return result;
  }
  result.Address = Trim(entry.substr(0, open));
  std::string_view field = entry.substr(open + 2);
  size_t next = field.find(" [");
  if (next != std::string_view::npos) field = field.substr(0, next);
  size_t close = field.find(']');
  if (close != std::string_view::npos) field = field.substr(0, close);
  std::string trimmed = Trim(field);
  if (trimmed.empty()) return result;
  for (const std::string& piece : SplitByString(trimmed, ",")) {
    std::string anchor = Trim(piece);
    if (!anchor.empty()) result.Anchors.push_back(std::move(anchor));
  }
  return result;
}

void RemoveNoLinkMarks(std::string& text) {
  if (text.find("<<<") != std::string::npos) text = ReplaceAllExact(text, "<<<", "");
  if (text.find(">>>") != std::string::npos) text = ReplaceAllExact(text, ">>>", "");
}

int PlaceLinks(std::string& text, const TLinkPlacementSettings& settings,
               const std::vector<std::string>& links, TRandomSource& random,
               TSkippedAnchorSink* skipped) {
  TLinkPlacer placer(settings, random, skipped);
  return placer.Run(text, links);
}

}  // namespace vb
