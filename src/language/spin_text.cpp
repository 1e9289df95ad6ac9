/*
 * Builds spin material from a word and its synonyms. Distinct filters the synonyms, and
 * MatchLetterCase copies the word's capitals onto them for inline choice blocks. SpinStoreLine and
 * SpinIntoStore format them as "||"-separated synonym store lines. SpinIntoStore then edits the
 * list's store and refreshes the list so the word's entry shows.
 */
#include "language/spin_text.h"

#include <unordered_set>

#include "project/synonym_list.h"
#include "text/cp1251.h"
#include "text/strings.h"

namespace vb {

namespace {

bool IsUpperLetter(char c) {
  // A letter counts as a capital only if upper-casing leaves it unchanged and lower-casing changes
  // it, so letters without a case pair never count.
  return IsAnsiLetter(c) && AnsiUpperChar(c) == c && AnsiLowerChar(c) != c;
}

// The synonyms to use with a word: each once, never the word, and none for
// which `unusable` holds.
template <class Unusable>
std::vector<std::string> Distinct(std::string_view word, const std::vector<std::string>& synonyms,
                                  Unusable unusable) {
  std::vector<std::string> result;
  // Seeding the set with the word keeps the word itself out. Comparison is on trimmed, lower-cased
  // text, so "Garden" excludes "garden", and a "Yard" after "yard" is dropped.
  std::unordered_set<std::string> seen{AnsiLowerCase(Trim(word))};
  for (const std::string& synonym : synonyms) {
    const std::string plain = Trim(synonym);
    if (plain.empty() || unusable(plain) || !seen.insert(AnsiLowerCase(plain)).second) continue;
    result.push_back(plain);
  }
  return result;
}

}  // namespace

std::string MatchLetterCase(std::string_view word, std::string_view synonym) {
  size_t letters = 0, capitals = 0;
  for (char c : word) {
    if (!IsAnsiLetter(c)) continue;
    ++letters;
    if (IsUpperLetter(c)) ++capitals;
  }
  if (letters == 0) return std::string(synonym);
  // "GARDEN" has 6 letters and 6 capitals, so "yard" becomes "YARD". A single capital such as "I"
  // only capitalises the first letter.
  if (letters > 1 && capitals == letters) return AnsiUpperCase(synonym);
  std::string result(synonym);
  // Only the first non-space character decides. For "3D" it is '3', so the synonym stays as
  // written.
  const size_t first = word.find_first_not_of(' ');
  if (first != std::string_view::npos && IsUpperLetter(word[first]) && !result.empty())
    result[0] = AnsiUpperChar(result[0]);
  return result;
}

std::string SpinBlock(std::string_view word, const std::vector<std::string>& synonyms) {
  std::string block = "{" + std::string(word);
  for (const std::string& synonym : Distinct(word, synonyms, [](const std::string& s) {
         return s.find_first_of("|{}[]") != std::string::npos;
       })) {
    block += '|';
    block += MatchLetterCase(word, synonym);
  }
  return block + "}";
}

std::string SpinStoreLine(std::string_view word, const std::vector<std::string>& synonyms) {
  const std::string head = AnsiLowerCase(Trim(word));
  // The head appears twice: as the key and as the first variant.
  std::string line = head + "||" + head;
  for (const std::string& synonym : Distinct(word, synonyms, [](const std::string& s) {
         return s.find("||") != std::string::npos;
       })) {
    line += "||";
    line += synonym;
  }
  return line;
}

bool SpinIntoStore(TSynonymList& list, std::string_view word,
                   const std::vector<std::string>& synonyms) {
  const std::string head = AnsiLowerCase(Trim(word));
  if (head.empty()) return false;
  TSynonymStore& store = list.Store();
  // A negative position means the list has no entry for the word.
  const int position = list.IndexOfText(head);
  bool added = false;
  if (position < 0) {
    store.Append(SpinStoreLine(word, synonyms));
    added = true;
  } else {
    const int32_t index = list.Item(static_cast<size_t>(position)).StoreIndex;
    // A store index out of range makes the call add nothing.
    if (index < 0 || static_cast<size_t>(index) >= store.Count()) return false;
    std::string line = store.Line(static_cast<size_t>(index));
    std::unordered_set<std::string> known;
    // Every field of the existing line counts as known, lower-cased, so a synonym already present
    // in any case is not appended again.
    for (const std::string& field : SplitByString(AnsiLowerCase(line), "||")) known.insert(field);
    for (const std::string& synonym : synonyms) {
      const std::string plain = Trim(synonym);
      if (plain.empty() || plain.find("||") != std::string::npos ||
          !known.insert(AnsiLowerCase(plain)).second)
        continue;
      line += "||" + plain;
      added = true;
    }
    // The store line is rewritten only when something was appended.
    if (added) store.SetLine(static_cast<size_t>(index), line);
  }
  if (!added) return false;
  list.MarkModified();
  // Only after a change is the list marked modified, rebuilt, and the word selected and shown.
  list.Rebuild();
  list.SelectText(head);
  list.Show();
  return true;
}

}  // namespace vb
