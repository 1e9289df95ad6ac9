/*
 * Pairs each line's text with its near-match flag in one entry, so Delete moves the flag with its
 * line. Converts between the line list and the CR LF text form used by the settings binder.
 */
#include "project/synonym_store.h"

#include "text/strings.h"

namespace vb {

size_t TSynonymStore::Append(std::string text, bool nearMatch) {
  lines_.push_back(Entry{std::move(text), nearMatch});
  return lines_.size() - 1;
}

void TSynonymStore::Delete(size_t index) {
  // An index at or past the end is ignored.
  if (index < lines_.size()) lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
}

std::vector<std::string> TSynonymStore::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(lines_.size());
  for (const Entry& line : lines_) lines.push_back(line.text);
  return lines;
}

void TSynonymStore::SetLines(std::vector<std::string> lines) {
  lines_.clear();
  lines_.reserve(lines.size());
  // Every new line starts with its flag cleared.
  for (std::string& text : lines) lines_.push_back(Entry{std::move(text), false});
}

std::string TSynonymStore::Text() const {
  size_t size = 0;
  // Adds two bytes per line for CR LF, so the reserve is exact.
  for (const Entry& line : lines_) size += line.text.size() + 2;
  std::string text;
  text.reserve(size);
  for (const Entry& line : lines_) {
    text += line.text;
    text += "\r\n";
  }
  return text;
}

void TSynonymStore::SetText(std::string_view text) { SetLines(SplitLines(text)); }

void TSynonymStore::ReplaceCommas() {
  // Only lines that contain a comma are rewritten.
  for (Entry& line : lines_)
    if (line.text.find(',') != std::string::npos)
      line.text = ReplaceAllExact(line.text, ",", kSynonymSeparator);
}

}  // namespace vb
