/*
 * Reads the system thesaurus format: one encoding line, an index of word and byte offset, and data
 * entries of a head "word|count" followed by that many meaning lines. The constructor reads and
 * sorts the whole index once. Each Lookup then opens the data file at the offset found by binary
 * search and reads one entry through TThesaurusEntryReader. The reader caps counts and sets aside
 * a head line that shows up among meanings. Text that cannot be converted, or that holds control
 * characters, is left out.
 */
#include "language/thesaurus.h"

#include <algorithm>
#include <unordered_set>

#include "text/cp1251.h"
#include "text/line_reader.h"
#include "text/strings.h"

namespace vb {

namespace {

// More meanings than any real entry has: a larger count is damage, and
// reading stops there instead of taking the following entries as meanings.
constexpr int64_t kMaxMeanings = 1000;
// Twelve digits stay below 10^12, so value * 10 cannot overflow int64_t.
constexpr size_t kMaxCountDigits = 12;

// A number of at most kMaxCountDigits digits, nothing else.
std::optional<int64_t> ReadCount(std::string_view text) {
  // Trailing blanks and tabs are cut. An all-blank text gives npos, and npos + 1 wraps to 0, so it
  // becomes empty and is rejected.
  text = std::string_view(text).substr(0, text.find_last_not_of(" \t") + 1);
  if (text.empty() || text.size() > kMaxCountDigits) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    // Signs and leading blanks are rejected too.
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Control characters would break the lines words and terms end up in.
bool HasControl(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// "word|3": the head of an entry.
bool IsHeadLine(std::string_view line, std::string_view& word, int64_t& count) {
  // Meaning lines begin with "(", so they are never taken for heads; neither is a line beginning
  // with "-".
  if (line.empty() || line[0] == '(' || line[0] == '-') return false;
  // The last bar divides, so "a|b|3" gives the word "a|b" with count 3. A bar at 0 would leave an
  // empty word.
  const size_t bar = line.rfind('|');
  if (bar == std::string_view::npos || bar == 0) return false;
  const std::optional<int64_t> parsed = ReadCount(line.substr(bar + 1));
  if (!parsed) return false;
  word = line.substr(0, bar);
  count = *parsed;
  return true;
}

}  // namespace

std::string_view TermNote(std::string_view term) {
  const size_t end = term.find_last_not_of(' ');
  // "yard (generic term) " gives "(generic term)". A term made only of a note (open at 0) keeps
  // it, so the term never becomes empty.
  if (end == std::string_view::npos || term[end] != ')') return {};
  const size_t open = term.rfind('(', end);
  if (open == std::string_view::npos || open == 0) return {};
  return term.substr(open, end + 1 - open);
}

std::string_view TermWithoutNote(std::string_view term) {
  const std::string_view note = TermNote(term);
  // The note is a view into term, so its offset is the pointer difference.
  if (!note.empty()) term = term.substr(0, static_cast<size_t>(note.data() - term.data()));
  const size_t first = term.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = term.find_last_not_of(' ');
  return term.substr(first, last + 1 - first);
}

std::vector<std::string> SpinnableSynonyms(const TThesaurusEntry& entry) {
  std::vector<std::string> result;
  // The head word is seeded here so it is never offered as its own synonym.
  std::unordered_set<std::string> seen{AnsiLowerCase(Trim(entry.Word))};
  for (const TThesaurusMeaning& meaning : entry.Meanings)
    for (const std::string& term : meaning.Terms) {
      const std::string note = AnsiLowerCase(TermNote(term));
      if (note == "(antonym)" || note == "(generic term)" || note == "(related term)") continue;
      const std::string_view plain = TermWithoutNote(term);
      if (plain.empty() || !seen.insert(AnsiLowerCase(plain)).second) continue;
      result.emplace_back(plain);
    }
  return result;
}

TTextCodec ReadThesaurusEncoding(TLineSource& lines, const std::string& fileName) {
  std::string_view line;
  if (!lines.Next(line)) throw ELanguageDataError("Thesaurus \"" + fileName + "\" is empty");
  if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
  try {
    return TTextCodec(line);
  } catch (const ELanguageDataError& e) {
    // The codec's message begins with "unknown encoding", completing the sentence.
    throw ELanguageDataError("Thesaurus \"" + fileName + "\" is damaged or in an " + e.what());
  }
}

// A head line read ahead by Next is given out before any new line.
bool TThesaurusEntryReader::ReadLine(std::string_view& line) {
  if (hasPending_) {
    hasPending_ = false;
    line = pending_;
    return true;
  }
  return lines_.Next(line);
}

bool TThesaurusEntryReader::Next(TThesaurusEntry& entry) {
  std::string_view line, word;
  int64_t count = 0;
  for (;;) {
    if (!ReadLine(line)) return false;
    if (!IsHeadLine(line, word, count)) continue;  // a stray line
    std::optional<std::string> converted = codec_.ToCp1251(word);
    // An unusable word still has its meaning lines read, so the reader stays aligned; the entry is
    // skipped at the end.
    entry.Word = converted && !HasControl(*converted) ? std::move(*converted) : std::string();
    entry.Meanings.clear();
    count = std::min(count, kMaxMeanings);
    for (int64_t i = 0; i < count; ++i) {
      // No pending line exists here: one is set only just before breaking out, and the outer
      // ReadLine uses it up first.
      if (!lines_.Next(line)) break;
      std::string_view headWord;
      int64_t headCount = 0;
      // A head among meanings means the count was too large. It is kept so the next entry is not
      // lost.
      if (IsHeadLine(line, headWord, headCount)) {  // the count was too large
        pending_.assign(line);
        hasPending_ = true;
        break;
      }
      const std::vector<std::string> fields = SplitByString(line, "|");
      if (fields.size() < 2) continue;
      TThesaurusMeaning meaning;
      // A part of speech that does not convert is left empty; the terms still count.
      if (auto pos = codec_.ToCp1251(fields[0])) meaning.PartOfSpeech = std::move(*pos);
      for (size_t f = 1; f < fields.size(); ++f) {
        std::optional<std::string> term = codec_.ToCp1251(fields[f]);
        if (!term || Trim(*term).empty()) continue;
        if (HasControl(*term)) continue;
        meaning.Terms.push_back(std::move(*term));
      }
      if (!meaning.Terms.empty()) entry.Meanings.push_back(std::move(meaning));
    }
    if (!entry.Word.empty()) return true;
  }
}

std::vector<std::pair<std::string, int64_t>> ReadThesaurusIndex(TLineSource& lines,
                                                                const TTextCodec& codec) {
  std::vector<std::pair<std::string, int64_t>> index;
  std::string_view line;
  while (lines.Next(line)) {
    const size_t bar = line.rfind('|');
    // Lines without a bar, such as the count line, are skipped.
    if (bar == std::string_view::npos || bar == 0) continue;  // the count line, or damage
    const std::optional<int64_t> offset = ReadCount(line.substr(bar + 1));
    if (!offset) continue;
    std::optional<std::string> word = codec.ToCp1251(line.substr(0, bar));
    if (!word) continue;
    index.emplace_back(AnsiLowerCase(*word), *offset);
  }
  // Stable, so repeated words keep file order, and Lookup's lower_bound finds the first.
  std::stable_sort(index.begin(), index.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return index;
}

TThesaurus::TThesaurus(const TThesaurusFiles& files) : files_(files) {
  try {
    TFileLineReader lines(files.Index, "thesaurus index");
    codec_ = std::make_unique<TTextCodec>(ReadThesaurusEncoding(lines, files.Index));
    index_ = ReadThesaurusIndex(lines, *codec_);
    // The data file must be there too, and in the same encoding.
    TFileLineReader data(files.Data, "thesaurus");
    const TTextCodec dataCodec = ReadThesaurusEncoding(data, files.Data);
    // Encoding names are compared without regard to case.
    if (!AnsiSameText(dataCodec.Name(), codec_->Name()))
      throw ELanguageDataError("Thesaurus \"" + files.Data + "\" is in " + dataCodec.Name() +
                               ", its index in " + codec_->Name());
  } catch (const EFileReadError& e) {
    throw ELanguageDataError(e.what());
  }
  if (index_.empty())
    throw ELanguageDataError("Thesaurus index \"" + files.Index + "\" lists no words");
}

std::optional<TThesaurusEntry> TThesaurus::Lookup(std::string_view word) const {
  const std::string key = AnsiLowerCase(Trim(word));
  if (key.empty()) return std::nullopt;
  const auto found =
      std::lower_bound(index_.begin(), index_.end(), key,
                       [](const auto& item, const std::string& k) { return item.first < k; });
  if (found == index_.end() || found->first != key) return std::nullopt;
  try {
    TFileLineReader lines(files_.Data, "thesaurus", found->second);
    TThesaurusEntryReader reader(lines, *codec_);
    TThesaurusEntry entry;
    // The word at the offset is checked, since a damaged index may point at another entry.
    if (!reader.Next(entry) || AnsiLowerCase(entry.Word) != key) return std::nullopt;
    return entry;
  } catch (const EFileReadError&) {
    return std::nullopt;
  }
}

}  // namespace vb
