#include "compare/compare_command.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "config/atomic_file.h"
#include "text/strings.h"
#include "text/visible_text.h"

namespace vb {
namespace {

class TProgressReporter {
 public:
  explicit TProgressReporter(TProgressSink* sink) : sink_(sink) {}
  void Report(int64_t done, int64_t total, const std::string& status) {
    if (sink_) sink_->Progress(done, total, status);
  }
  bool Cancelled() { return sink_ && sink_->Cancelled(); }

 private:
  TProgressSink* sink_;
};

// The texts collected so far, by row, and their shingle lists. Lists are
// built a batch at a time (on several threads) just before each progress
// report and at the end, so the rows are in step with what was reported.
class TRowCollector {
 public:
  TRowCollector(const TLanguageWordLists& lists, int shingleLength, bool pseudoLemma,
                bool visibleText, unsigned threads)
      : lists_(lists),
        shingleLength_(shingleLength),
        pseudoLemma_(pseudoLemma),
        visibleText_(visibleText),
        threads_(threads) {}

  void Add(std::string text, std::string fileName, bool hasText) {
    items_.push_back(TTextItem{std::move(text), std::move(fileName)});
    shingles_.emplace_back();
    if (hasText) pending_.push_back(items_.size() - 1);
  }

  void Flush() {
    if (pending_.empty()) return;
    std::vector<std::string_view> texts;
    texts.reserve(pending_.size());
    std::vector<std::string> visible;
    if (visibleText_) {
      // The rows keep their own text (it is what a save writes); only the
      // shingles come from what a reader sees.
      visible.reserve(pending_.size());
      for (size_t row : pending_) visible.push_back(VisibleText(items_[row].Text));
      texts.assign(visible.begin(), visible.end());
    } else {
      for (size_t row : pending_) {
        texts.push_back(items_[row].Text);
        markup_ = markup_ || HoldsMarkup(items_[row].Text);
      }
    }
    std::vector<TShingleList> built;
    BuildShingleLists(lists_, texts, shingleLength_, pseudoLemma_, threads_, built);
    for (size_t k = 0; k < pending_.size(); ++k) shingles_[pending_[k]] = std::move(built[k]);
    pending_.clear();
  }

  size_t Size() const { return items_.size(); }
  // Whether a text compared with its markup held tags or references.
  bool MarkupCounted() const { return markup_; }
  // What was collected, handed over once at the end.
  std::vector<TTextItem> TakeItems() { return std::move(items_); }
  TRowShingles TakeShingles() { return std::move(shingles_); }

 private:
  const TLanguageWordLists& lists_;
  int shingleLength_;
  bool pseudoLemma_;
  bool visibleText_;
  bool markup_ = false;
  unsigned threads_;
  std::vector<TTextItem> items_;
  TRowShingles shingles_;
  std::vector<size_t> pending_;
};

std::string StatusText(const TMsgArray& messages, std::string_view id, size_t done, size_t total) {
  return messages.MsgTextFmt(id, {static_cast<int64_t>(done), static_cast<int64_t>(total)});
}

}  // namespace

void AddCompareFiles(TCompareTab& tab, const std::vector<std::string>& paths) {
  for (const std::string& path : paths) tab.Files.push_back(TCompareFileRow{path, {}, {}});
}

bool ClearCompareFiles(TCompareTab& tab, TMsgArray& messages) {
  if (messages.ShowMsg("MsgSure") != TModalResult::Yes) return false;
  tab.Files.clear();
  return true;
}

std::string CompareCell(const TCompareStat& stat, int32_t value) {
  return stat.Compared() ? std::to_string(value) + "%" : "-";
}

int ShowPercentMessage(TMsgArray& messages, std::string_view id, int32_t percent) {
  const int index = messages.MsgIndex(id);
  const std::vector<TFormatArg> args{int64_t{percent}};
  if (index < 0 || static_cast<size_t>(index) >= messages.MessagesText().size())
    return messages.ShowMsgFmt(id, args);
  // A "%" that ends a template produces nothing; doubled, it is a percent
  // sign. The catalogue's own text is put back however the dialog ends.
  const std::string original = messages.MessagesText()[static_cast<size_t>(index)];
  const size_t trailing = original.size() - (original.find_last_not_of('%') + 1);
  if (trailing % 2 == 0) return messages.ShowMsgFmt(id, args);
  struct Restore {
    TMsgArray& messages;
    size_t index;
    const std::string& text;
    ~Restore() { messages.SetMirrorLine(TMsgMirror::Text, index, text); }
  } restore{messages, static_cast<size_t>(index), original};
  messages.SetMirrorLine(TMsgMirror::Text, static_cast<size_t>(index), original + "%");
  return messages.ShowMsgFmt(id, args);
}

namespace {

// What collecting the texts works with; notices go to the outcome.
struct TCollecting {
  TRowCollector& Rows;
  TProgressReporter& Reporter;
  const TMsgArray& Messages;
  TCompareOutcome& Outcome;

  void Notice(std::string id, std::vector<TFormatArg> args = {}) {
    Outcome.Notices.push_back({std::move(id), std::move(args)});
  }
  // Builds the shingle lists of the rows added so far, then reports them.
  void Report(size_t done, size_t total) {
    Rows.Flush();
    Reporter.Report(static_cast<int64_t>(done), static_cast<int64_t>(total),
                    StatusText(Messages, "MsgCalcSh", done, total));
  }
};

enum class TCollected {
  Complete,
  Cancelled,  // stopped early; what was collected is compared
  Refused,    // nothing to compare (a notice says why)
};

// One row per file; a file that cannot be read is a row without text and a
// notice.
TCollected CollectFileGroup(const TCompareTab& tab, const TCompareRunOptions& options,
                            TCollecting& c) {
  const size_t n = tab.Files.size();
  if (n < 2) {
    c.Notice("MsgNeedMore");
    return TCollected::Refused;
  }
  for (size_t i = 0; i < n; ++i) {
    const std::string& path = tab.Files[i].FileName;
    std::string bytes, reason;
    const bool loaded = options.ReadFile ? options.ReadFile(path, bytes, reason)
                                         : ReadFileContents(path, bytes, &reason);
    if (loaded) {
      c.Rows.Add(JoinLinesCrLf(SplitLines(bytes)), path, true);
    } else {
      c.Notice("MsgUnableRead", {path, reason});
      c.Rows.Add({}, path, false);
    }
    if (i % 10 == 0) c.Report(i + 1, n);
    if (loaded && c.Reporter.Cancelled()) return TCollected::Cancelled;
  }
  return TCollected::Complete;
}

// One row per line of the rows text or of the articles file.
TCollected CollectLines(const TCompareTab& tab, TCompareType type, TCollecting& c) {
  std::vector<std::string> lines;
  if (type == TCompareType::Rows) {
    lines = SplitLines(tab.Articles);
  } else {
    std::string bytes, reason;
    if (!ReadFileContents(tab.ArticlesFile, bytes, &reason)) {
      c.Notice("MsgUnableRead", {tab.ArticlesFile, reason});
      return TCollected::Refused;
    }
    lines = SplitLines(bytes);
  }
  const size_t n = lines.size();
  for (size_t i = 0; i < n && n >= 2; ++i) {
    const bool hasText = !Trim(lines[i]).empty();
    c.Rows.Add(std::move(lines[i]), {}, hasText);
    if (i % 10 == 0) c.Report(i + 1, n);
    if (c.Reporter.Cancelled()) return TCollected::Cancelled;
  }
  return TCollected::Complete;
}

// Compares every row with every later row. A cancel stops only the loop that
// is running: rows collected before a cancel are still compared in full.
void CompareRows(TRowCollector& rows, TProgressReporter& reporter, const TMsgArray& messages,
                 TCompareMethod method, bool cancelled, TCompareOutcome& outcome) {
  const size_t n = rows.Size();
  outcome.Stats.reserve(n);
  for (TTextItem& item : rows.TakeItems()) outcome.Stats.emplace_back(std::move(item));
  outcome.Matches = TRowMatches(rows.TakeShingles(), method);
  TComparePairsHooks hooks;
  hooks.RowStarted = [&](size_t i) {
    reporter.Report(static_cast<int64_t>(i + 1), static_cast<int64_t>(n),
                    StatusText(messages, "MsgCmp", i + 1, n));
  };
  if (!cancelled) hooks.Cancelled = [&] { return reporter.Cancelled(); };
  if (!outcome.Matches.CompareAllPairs(outcome.Stats, hooks)) cancelled = true;
  outcome.Compared = true;
  outcome.Cancelled = cancelled;
}

}  // namespace

TCompareOutcome ComputeCompare(const TCompareTab& tab, const TLanguageWordLists& lists,
                               const TMsgArray& messages, TProgressSink* progress,
                               const TCompareRunOptions& options) {
  TCompareOutcome outcome;
  const std::optional<TCompareType> selected = ToCompareType(tab.CompareType);
  if (!selected) return outcome;
  const TCompareType type = *selected;
  TProgressReporter reporter(progress);
  const int shingleLength = std::clamp(tab.ShingleLength, kCompareShingleMin, kCompareShingleMax);
  TRowCollector rows(lists, shingleLength, tab.PseudoLemma, tab.VisibleText, options.BuildThreads);
  TCollecting collecting{rows, reporter, messages, outcome};

  TCollected collected = TCollected::Complete;
  if (type == TCompareType::TwoTexts) {
    rows.Add(tab.Text1, {}, true);
    rows.Add(tab.Text2, {}, true);
    collecting.Report(2, 2);
  } else if (type == TCompareType::FileGroup) {
    collected = CollectFileGroup(tab, options, collecting);
  } else {
    collected = CollectLines(tab, type, collecting);
  }
  if (collected == TCollected::Refused) return outcome;
  rows.Flush();
  if (rows.Size() <= 1 && collected == TCollected::Cancelled) {
    // Stopped before a second row: the user asked for it, nothing is missing.
    outcome.Cancelled = true;
    return outcome;
  }
  if (rows.Size() <= 1) {
    collecting.Notice("MsgNeedMore");
    return outcome;
  }
  outcome.MarkupCounted = rows.MarkupCounted();
  CompareRows(rows, reporter, messages, options.Method, collected == TCollected::Cancelled,
              outcome);

  // What to show is left to FinishCompare.
  switch (type) {
    case TCompareType::TwoTexts:
      outcome.Match = outcome.Stats[0].Stat().Max;
      break;
    case TCompareType::FileGroup:
      outcome.AskDetails = true;
      break;
    default:
      outcome.ShowResults = true;
      break;
  }
  return outcome;
}

void FinishCompare(TCompareTab& tab, TCompareOutcome& outcome, TMsgArray& messages) {
  for (const TCompareNotice& n : outcome.Notices) {
    if (n.Args.empty())
      messages.ShowMsg(n.Id);
    else
      messages.ShowMsgFmt(n.Id, n.Args);
  }
  if (!outcome.Compared) return;
  switch (ToCompareType(tab.CompareType).value_or(TCompareType::Rows)) {
    case TCompareType::TwoTexts:
      ShowPercentMessage(messages, "MsgCompRes", outcome.Match);
      break;
    case TCompareType::FileGroup: {
      const size_t n = outcome.Stats.size();
      for (size_t r = 0; r < tab.Files.size(); ++r) {
        TCompareFileRow& row = tab.Files[r];
        if (r < n) {
          const TValueStat& stat = outcome.Stats[r].Stat();
          row.MaxMatch = CompareCell(outcome.Stats[r], stat.Max);
          row.MinMatch = CompareCell(outcome.Stats[r], stat.Min);
        } else {
          // Not reached before a cancel: no result, and no stale one either.
          row.MaxMatch.clear();
          row.MinMatch.clear();
        }
      }
      if (outcome.AskDetails)
        outcome.ShowResults = messages.ShowMsg("MsgShowDet") == TModalResult::Yes;
      break;
    }
    default:
      break;
  }
}

TCompareOutcome RunCompare(TCompareTab& tab, const TLanguageWordLists& lists, TMsgArray& messages,
                           TProgressSink* progress, const TCompareRunOptions& options) {
  TCompareOutcome outcome = ComputeCompare(tab, lists, messages, progress, options);
  FinishCompare(tab, outcome, messages);
  return outcome;
}

}  // namespace vb
