// The project's synonym store (PrjSynVars): one text line per word or phrase,
// fields separated by "||" (the phrase, then its synonyms), each line with an
// in-memory near-match flag that moves with its line and is never saved.
// Fields are not trimmed here; empty fields are allowed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "config/property_host.h"

namespace vb {

// Field separator of store lines and of "||" dictionaries.
inline constexpr std::string_view kSynonymSeparator = "||";

class TSynonymStore {
 public:
  size_t Count() const { return lines_.size(); }
  bool Empty() const { return lines_.empty(); }
  // Index must be below Count().
  const std::string& Line(size_t index) const { return lines_[index].text; }
  bool NearMatch(size_t index) const { return lines_[index].nearMatch; }
  // Replaces the text of a line; its flag stays.
  void SetLine(size_t index, std::string text) { lines_[index].text = std::move(text); }
  void SetNearMatch(size_t index, bool nearMatch) { lines_[index].nearMatch = nearMatch; }
  // Appends a line and returns its index.
  size_t Append(std::string text, bool nearMatch = false);
  // Removes a line with its flag; the lines after it move up by one.
  void Delete(size_t index);
  void Clear() { lines_.clear(); }
  void Reserve(size_t count) { lines_.reserve(count); }

  std::vector<std::string> Lines() const;
  // Replaces every line; all flags are cleared.
  void SetLines(std::vector<std::string> lines);
  // Every line followed by CR LF (the stored form).
  std::string Text() const;
  // Replaces the lines from such a text (CR, LF or CR LF end a line).
  void SetText(std::string_view text);

  // Replaces every "," by "||" in every line (the reading of stores written
  // with commas as separators).
  void ReplaceCommas();

 private:
  struct Entry {
    std::string text;
    bool nearMatch = false;
  };
  std::vector<Entry> lines_;
};

// The store as a string list for the settings binder ("PrjSynVars.Strings").
class TSynonymStoreList : public TStringListObject {
 public:
  explicit TSynonymStoreList(TSynonymStore& store) : store_(store) {}
  std::string GetText() const override { return store_.Text(); }
  void SetText(std::string_view text) override { store_.SetText(text); }

 private:
  TSynonymStore& store_;
};

}  // namespace vb
