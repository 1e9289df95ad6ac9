#include "project/dictionary_search.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "config/language_options.h"
#include "config/msg_array.h"
#include "engine/markup_spans.h"
#include "project/synonym_list.h"
#include "similarity/lemmatizer.h"
#include "similarity/normalizer.h"
#include "text/cp1251.h"
#include "text/line_reader.h"
#include "text/strings.h"
#include "threads/progress.h"

namespace vb {

namespace {

constexpr int64_t kEventInterval = 50;  // lines between two progress reports
constexpr const char* kDefaultStatus = "Searching synonymies";

bool IsAsciiPunctuation(unsigned char c) {
  return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
         (c >= 0x7B && c <= 0x7E);
}

// One run of the search over one dictionary.
class TDictionaryRun {
 public:
  TDictionaryRun(TSynonymList& list, const TLanguageWordLists& lists, std::string_view article,
                 const TDictionarySearchOptions& options, TDictionarySearchStats& stats,
                 bool& changed)
      : list_(list),
        lists_(lists),
        options_(options),
        stats_(stats),
        changed_(changed),
        article_(MakeArticleWords(lists, article)),
        wordsIndex_(article_.Words),
        reducedIndex_(article_.Reduced) {}
  // Whatever ends the run, the lines it extended reach the store.
  ~TDictionaryRun() { Flush(); }
  TDictionaryRun(const TDictionaryRun&) = delete;
  TDictionaryRun& operator=(const TDictionaryRun&) = delete;

  bool ArticleHasWords() const { return article_.HasWords(); }

  void ProcessLine(std::string_view line, int64_t count) {
    if (count == 0 && ReadSeparatorLine(line)) return;

    size_t separatorAt = std::string_view::npos, separatorLength = 0;
    FindWordSeparator(line, separatorAt, separatorLength);
    if (separatorAt == std::string_view::npos) return;

    phrase_ = AnsiLowerCase(line.substr(0, separatorAt));
    if (options_.Kind == TDictionarySearchKind::WithoutSynonyms && list_.IndexOfText(phrase_) >= 0)
      return;
    SplitPhraseWords(phrase_, phraseWords_);

    bool near = false;
    int64_t found = Find(article_.Words, wordsIndex_, phraseWords_);
    if (found < 0 && article_.ChangedByReduction > 0 && ReducePhrase()) {
      found = Find(article_.Reduced, reducedIndex_, reducedWords_);
      near = found >= 0;
    }
    if (found < 0) return;
    if (near) ++stats_.NearMatches;

    const std::string matched = MatchedPhrase(static_cast<size_t>(found), phraseWords_.size());
    // A phrase of nothing but blanks leaves no words: no entry can stand for it.
    if (matched.empty()) return;

    const std::string synonyms = SynonymsPart(line.substr(separatorAt + separatorLength));
    TSynonymStore& store = list_.Store();
    const int position = list_.IndexOfText(matched);
    if (position < 0) {
      const size_t storeIndex = store.Count();
      list_.AppendItem(matched, static_cast<int32_t>(storeIndex));
      store.Append(NewLine(matched, synonyms), near);
      ++stats_.EntriesAdded;
      if (near) ++stats_.Marked;
      changed_ = true;
      return;
    }
    if (options_.Kind == TDictionarySearchKind::WithoutSynonyms) return;
    const int32_t storeIndex = list_.Item(static_cast<size_t>(position)).StoreIndex;
    if (storeIndex < 0 || static_cast<size_t>(storeIndex) >= store.Count()) return;
    if (Extend(store, static_cast<size_t>(storeIndex), synonyms)) {
      ++stats_.EntriesExtended;
      // Synonyms that came through a near match are to be checked too.
      if (near && !store.NearMatch(static_cast<size_t>(storeIndex))) {
        store.SetNearMatch(static_cast<size_t>(storeIndex), true);
        ++stats_.Marked;
      }
    }
    changed_ = true;
  }

 private:
  // "#Sep=" on the first line: word and synonym separators for the run.
  bool ReadSeparatorLine(std::string_view line) {
    if (AnsiUpperCase(line).find("#SEP=") == std::string::npos) return false;
    const std::vector<std::string> fields = SplitByString(line.substr(5), ";");
    wordSeparator_ = DecodeHashEscapes(Trim(fields[0]));
    if (fields.size() > 1) synonymSeparator_ = DecodeHashEscapes(Trim(fields[1]));
    return true;
  }

  void FindWordSeparator(std::string_view line, size_t& at, size_t& length) const {
    if (!wordSeparator_.empty()) {
      at = line.find(wordSeparator_);
      length = wordSeparator_.size();
      return;
    }
    for (std::string_view candidate :
         {std::string_view("\t"), std::string_view("||"), std::string_view("|")}) {
      at = line.find(candidate);
      length = candidate.size();
      if (at != std::string_view::npos) return;
    }
  }

  int64_t Find(const std::vector<std::string>& words, const TPhraseIndex& index,
               const std::vector<std::string_view>& phrase) {
    if (!options_.LiteralScan) return index.Find(phrase);
    scanPhrase_.assign(phrase.begin(), phrase.end());
    return FindPhrase(words, scanPhrase_);
  }

  // The phrase words cut by the lemmatiser; true when at least one changed.
  bool ReducePhrase() {
    reducedWords_.clear();
    bool changed = false;
    for (std::string_view word : phraseWords_) {
      const size_t cut = LemmaEndingLength(lists_, word);
      changed = changed || cut != 0;
      reducedWords_.push_back(word.substr(0, word.size() - cut));
    }
    return changed;
  }

  // The article's own words at the match, empty ones left out.
  std::string MatchedPhrase(size_t from, size_t count) const {
    std::string matched;
    const size_t to = std::min(article_.Words.size(), from + count);
    for (size_t i = from; i < to; ++i) {
      const std::string& word = article_.Words[i];
      if (word.empty()) continue;
      if (!matched.empty()) matched += ' ';
      matched += word;
    }
    return matched;
  }

  // The text after the word separator, trimmed, its synonym separators
  // made "||". Without a given separator the first part that shows one
  // decides it for the rest of the run.
  std::string SynonymsPart(std::string_view rest) {
    std::string part = Trim(rest);
    if (synonymSeparator_.empty()) {
      for (const char* candidate : {"||", ",", ";", " "}) {
        if (part.find(candidate) != std::string::npos) {
          synonymSeparator_ = candidate;
          break;
        }
      }
    }
    if (!synonymSeparator_.empty() && synonymSeparator_ != kSynonymSeparator)
      part = ReplaceAllExact(part, synonymSeparator_, kSynonymSeparator);
    return part;
  }

  // A new store line: the phrase, the phrase again as its first synonym,
  // then the dictionary's synonyms as they are written, except the phrase
  // itself and repeats (compared trimmed, without regard to case): a
  // dictionary that lists the word among its own synonyms would otherwise
  // make it the choice twice as often.
  static std::string NewLine(const std::string& matched, const std::string& synonyms) {
    std::string entry = matched;
    entry += kSynonymSeparator;
    entry += matched;
    std::unordered_set<std::string> known{AnsiLowerCase(matched)};
    for (std::string& synonym : SplitByString(synonyms, kSynonymSeparator)) {
      if (!known.insert(AnsiLowerCase(Trim(synonym))).second) continue;
      entry += kSynonymSeparator;
      entry += synonym;
    }
    return entry;
  }

  // Appends the synonyms longer than two characters that the line lacks, in
  // lower case. True when something was appended. A line extended once is
  // kept here with its lower-case fields until the run ends, so a line that
  // many dictionary lines extend is not split again each time.
  bool Extend(const TSynonymStore& store, size_t index, const std::string& synonyms) {
    auto [entry, fresh] = extended_.try_emplace(index);
    TExtendedLine& line = entry->second;
    if (fresh) {
      line.text = store.Line(index);
      for (std::string& field : SplitByString(AnsiLowerCase(line.text), kSynonymSeparator))
        line.known.insert(std::move(field));
    }
    bool appended = false;
    for (const std::string& synonym : SplitByString(synonyms, kSynonymSeparator)) {
      std::string lower = AnsiLowerCase(synonym);
      if (lower.size() <= 2 || line.known.count(lower)) continue;
      line.text += kSynonymSeparator;
      line.text += lower;
      line.known.insert(std::move(lower));
      appended = line.changed = true;
    }
    return appended;
  }

  // Writes the extended lines back into the store.
  void Flush() {
    for (auto& [index, line] : extended_)
      if (line.changed) list_.Store().SetLine(index, std::move(line.text));
    extended_.clear();
  }

  struct TExtendedLine {
    std::string text;
    std::unordered_set<std::string> known;
    bool changed = false;
  };

  TSynonymList& list_;
  const TLanguageWordLists& lists_;
  TDictionarySearchOptions options_;
  TDictionarySearchStats& stats_;
  bool& changed_;  // the store or the list was changed (Modified)
  const TArticleWords article_;
  const TPhraseIndex wordsIndex_;
  const TPhraseIndex reducedIndex_;
  std::string wordSeparator_, synonymSeparator_;
  // Scratch kept between lines.
  std::string phrase_;
  std::vector<std::string_view> phraseWords_, reducedWords_;
  std::vector<std::string> scanPhrase_;
  std::unordered_map<size_t, TExtendedLine> extended_;
};

}  // namespace

bool TArticleWords::HasWords() const {
  return std::any_of(Words.begin(), Words.end(), [](const std::string& w) { return !w.empty(); });
}

TArticleWords MakeArticleWords(const TLanguageWordLists& lists, std::string_view article) {
  // Markup is never a word: a pick list's count or a tag's name must not
  // become a store line that the parser would then take out of the markup.
  std::string text = NormalizeText(lists, BlankMarkup(article), false);
  for (char& c : text)
    if (IsAsciiPunctuation(static_cast<unsigned char>(c))) c = ' ';
  TArticleWords result;
  result.Words = SplitByString(text, " ");
  result.Reduced = result.Words;
  for (std::string& word : result.Reduced)
    if (LemmatizeWord(lists, word)) ++result.ChangedByReduction;
  return result;
}

int64_t FindPhrase(const std::vector<std::string>& words, const std::vector<std::string>& phrase) {
  if (phrase.empty() || phrase.size() > words.size()) return -1;
  for (size_t i = 0; i + phrase.size() <= words.size(); ++i) {
    if (words[i] != phrase[0]) continue;
    size_t j = 1;
    while (j < phrase.size() && (phrase[j].empty() || words[i + j] == phrase[j])) ++j;
    if (j == phrase.size()) return static_cast<int64_t>(i);
  }
  return -1;
}

TPhraseIndex::TPhraseIndex(const std::vector<std::string>& words) : words_(words) {
  positions_.reserve(words.size());
  for (size_t i = 0; i < words.size(); ++i)
    positions_[words[i]].push_back(static_cast<uint32_t>(i));
}

int64_t TPhraseIndex::Find(const std::vector<std::string_view>& phrase) const {
  const size_t count = phrase.size(), total = words_.size();
  if (count == 0 || count > total) return -1;
  // The required word with the fewest places; every required word must occur.
  const std::vector<uint32_t>* anchor = nullptr;
  size_t anchorOffset = 0;
  for (size_t j = 0; j < count; ++j) {
    if (j > 0 && phrase[j].empty()) continue;
    const auto found = positions_.find(phrase[j]);
    if (found == positions_.end()) return -1;
    if (!anchor || found->second.size() < anchor->size()) {
      anchor = &found->second;
      anchorOffset = j;
    }
  }
  for (uint32_t place : *anchor) {
    if (place < anchorOffset) continue;
    const size_t start = place - anchorOffset;
    if (start + count > total) break;  // places ascend: no later start fits either
    if (words_[start] != phrase[0]) continue;
    size_t j = 1;
    while (j < count && (phrase[j].empty() || words_[start + j] == phrase[j])) ++j;
    if (j == count) return static_cast<int64_t>(start);
  }
  return -1;
}

void SplitPhraseWords(std::string_view phrase, std::vector<std::string_view>& words) {
  words.clear();
  size_t start = 0;
  while (start < phrase.size()) {
    const size_t space = phrase.find(' ', start);
    if (space == std::string_view::npos) {
      words.push_back(phrase.substr(start));
      break;
    }
    words.push_back(phrase.substr(start, space - start));
    start = space + 1;
  }
}

TDictionarySearchRun ReadDictionaryLines(TSynonymList& list, const TLanguageWordLists& lists,
                                         std::string_view article,
                                         const std::function<std::unique_ptr<TLineSource>()>& open,
                                         const TDictionarySearchOptions& options,
                                         TProgressSink* progress, const std::string& status) {
  TDictionarySearchRun result;
  result.Remembered = list.SelectedText();
  TDictionarySearchStats& stats = result.Stats;
  try {
    const std::unique_ptr<TLineSource> reader = open();
    TDictionaryRun run(list, lists, article, options, stats, result.Changed);
    if (run.ArticleHasWords()) {
      std::string_view line;
      for (int64_t count = 0;; ++count) {
        if (count % kEventInterval == 0 && progress) {
          progress->Progress(reader->Consumed(), reader->Size(), status);
          if (progress->Cancelled()) {
            stats.Cancelled = true;
            break;
          }
        }
        if (!reader->Next(line)) break;
        ++stats.LinesRead;
        run.ProcessLine(line, count);
      }
      if (progress) progress->Progress(reader->Consumed(), reader->Size(), status);
    }
  } catch (const EFileReadError& e) {
    result.Error = std::make_exception_ptr(EDictionaryError(e.what()));
  } catch (...) {
    result.Error = std::current_exception();
  }
  return result;
}

TDictionarySearchRun ReadDictionary(TSynonymList& list, const TLanguageWordLists& lists,
                                    std::string_view article, const std::string& fileName,
                                    const TDictionarySearchOptions& options,
                                    TProgressSink* progress, const std::string& status) {
  return ReadDictionaryLines(
      list, lists, article,
      [&fileName] { return std::make_unique<TFileLineReader>(fileName, "dictionary"); }, options,
      progress, status);
}

TDictionarySearchStats FinishDictionarySearch(TSynonymList& list, const TDictionarySearchRun& run,
                                              TMsgArray* messages) {
  // The message, then the list rebuilt and reselected, on every way out.
  if (run.Changed) list.MarkModified();
  list.Rebuild();
  if (list.SelectText(run.Remembered) < 0 && !list.Empty()) list.Select(0);
  list.Show();
  // The notice points at the marks, so it comes once the list shows them.
  if (run.Stats.Marked > 0 && messages) messages->ShowMsg("MsgNearMatch");
  if (run.Error) std::rethrow_exception(run.Error);
  return run.Stats;
}

TDictionarySearchStats SearchDictionary(TSynonymList& list, const TLanguageWordLists& lists,
                                        std::string_view article, const std::string& fileName,
                                        const TDictionarySearchOptions& options,
                                        TProgressSink* progress, TMsgArray* messages) {
  const std::string status = messages ? messages->MsgText("MsgSynSearch") : kDefaultStatus;
  const TDictionarySearchRun run =
      ReadDictionary(list, lists, article, fileName, options, progress, status);
  return FinishDictionarySearch(list, run, messages);
}

}  // namespace vb
