/*
 * Reads and writes the language files of the interface translation as Windows-1251 bytes.
 * ParseTranslationText walks the lines once. Lines among the first nine may set the output and
 * collecting modes, "//" lines are skipped, and each empty line closes a block whose source and
 * target lines become one entry of a case-insensitive dictionary. ReadDefaultLanguage scans only
 * the first [Languages] section. WriteCollectedTexts builds the whole new text in memory, after
 * the old text when appending, and replaces the file in one step under the name that
 * CollectedTextsFileName picked.
 */
#include "config/translation_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include "config/atomic_file.h"
#include "config/language_options.h"
#include "text/cp1251.h"
#include "text/files.h"
#include "text/strings.h"

namespace vb {
namespace {

// A trimmed line is compared through its first 50 characters, and every directive is shorter, so
// only a line exactly equal to a directive sets a mode.
constexpr int kDirectiveLines = 9;
constexpr size_t kDirectiveWidth = 50;

struct Directive {
  const char* text;
  std::optional<TTranslationOutputMode> output;
  std::optional<TTranslationCollecting> collecting;
};

// Each entry sets one of the two modes, and a later matching line overrides an earlier one. These
// lines begin with "//", so they are then skipped as comments.
const Directive kDirectives[] = {
    {"//filenew", TTranslationOutputMode::NewFile, std::nullopt},
    {"//filerewrite", TTranslationOutputMode::Rewrite, std::nullopt},
    {"//fileappend", TTranslationOutputMode::Append, std::nullopt},
    {"//saveuntr", std::nullopt, TTranslationCollecting::Untranslated},
    {"//saveuntrobj", std::nullopt, TTranslationCollecting::UntranslatedWithNames},
    {"//saveunused", std::nullopt, TTranslationCollecting::Unused},
    {"//saveall", std::nullopt, TTranslationCollecting::All},
};

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// The file's bytes; nothing for a file that cannot be read. A FIFO or device
// is refused at once instead of waited on, and a folder reads as nothing.
std::optional<std::string> ReadWholeFile(const std::string& file) {
  std::string bytes;
  if (!ReadFileContents(file, bytes, nullptr)) return std::nullopt;
  return bytes;
}

}  // namespace

std::string EncodeTranslationText(std::string_view text, bool* had_control) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  bool control = false;
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    // A tab (9) becomes "%09" and a line feed "%0A"; all other bytes are copied.
    if (code < 32) {
      control = true;
      out += '%';
      out += kHex[code >> 4];
      out += kHex[code & 15];
    } else {
      out += c;
    }
  }
  if (had_control) *had_control = control;
  return out;
}

std::string DecodeTranslationText(std::string_view text) {
  return DecodeHexEscapes(text, {'%', false, false});
}

void TTranslationDictionary::Add(std::string source, std::string target) {
  // The upper-cased source is the key, so adding "ok" after "OK" replaces both the stored spelling
  // and the target.
  std::string key = AnsiUpperCase(source);
  entries_[std::move(key)] = Entry{std::move(source), std::move(target)};
}

const TTranslationDictionary::Entry* TTranslationDictionary::Find(std::string_view source) const {
  auto it = entries_.find(AnsiUpperCase(source));
  return it == entries_.end() ? nullptr : &it->second;
}

// The order is the unordered map's and is unspecified; WriteCollectedTexts sorts the entries
// before writing them.
std::vector<TTranslationDictionary::Entry> TTranslationDictionary::Entries() const {
  std::vector<Entry> out;
  out.reserve(entries_.size());
  for (const auto& [key, entry] : entries_) out.push_back(entry);
  return out;
}

int ParseTranslationText(std::string_view bytes, std::string_view source, std::string_view target,
                         TTranslationDictionary& dictionary, TTranslationDirectives& directives) {
  // Only the dictionary is emptied: directives are set when matched and otherwise left as they
  // came in.
  dictionary.Clear();
  const std::string source_prefix = std::string(source) + ":>";
  const std::string target_prefix = std::string(target) + ":>";
  int count = 0;
  int line_number = 0;
  std::vector<std::string> block;
  for (const std::string& raw : SplitLines(bytes)) {
    ++line_number;
    const std::string line = Trim(raw);
    // Directives are checked before the comment skip, since every directive line begins with "//".
    if (line_number <= kDirectiveLines) {
      const std::string_view head = std::string_view(line).substr(0, kDirectiveWidth);
      for (const Directive& d : kDirectives) {
        if (head != d.text) continue;
        if (d.output) directives.Output = d.output;
        if (d.collecting) directives.Collecting = d.collecting;
      }
    }
    // Comment lines neither join nor close a block.
    if (StartsWith(line, "//")) continue;
    if (!line.empty()) {
      block.push_back(line);
      continue;
    }
    std::string from, to;
    // Within a block the last line with each prefix wins; with source "EN" only lines beginning
    // "EN:>" count as the source.
    for (const std::string& b : block) {
      if (StartsWith(b, source_prefix))
        from = b.substr(source_prefix.size());
      else if (StartsWith(b, target_prefix))
        to = b.substr(target_prefix.size());
    }
    if (!from.empty() && !to.empty()) {
      dictionary.Add(std::move(from), std::move(to));
      ++count;
    }
    block.clear();
  }
  return count;
}

int LoadTranslationFile(const std::string& file, std::string_view source, std::string_view target,
                        TTranslationDictionary& dictionary, TTranslationDirectives& directives) {
  // A missing file returns before the dictionary is cleared; an unreadable one leaves it empty.
  if (!IsExistingFile(file)) return -1;
  dictionary.Clear();
  const auto bytes = ReadWholeFile(file);
  if (!bytes) return -1;
  return ParseTranslationText(*bytes, source, target, dictionary, directives);
}

std::string ReadDefaultLanguage(const std::string& file, std::vector<std::string>* languages) {
  const auto bytes = ReadWholeFile(file);
  if (!bytes) return {};
  std::string result;
  bool found = false, in_section = false, seen_section = false;
  for (const std::string& raw : SplitLines(*bytes)) {
    const std::string line = Trim(raw);
    if (StartsWith(line, "[")) {
      const size_t close = line.find(']');
      const std::string name =
          Trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      // Only the first [Languages] section counts.
      in_section = !seen_section && AnsiSameText(name, "Languages");
      seen_section = seen_section || in_section;
      continue;
    }
    if (!in_section) continue;
    const size_t eq = line.find('=');
    // Lines without "=" and ";" comment lines are skipped.
    if (eq == std::string::npos || StartsWith(line, ";")) continue;
    const std::string key = Trim(line.substr(0, eq));
    const std::string value = ProfileValue(line.substr(eq + 1));
    // Only the first Default counts, and it is never listed among the languages; a bare "$" key or
    // one with an empty value is skipped. Lines are appended to `languages`, which is not cleared
    // first.
    if (!found && AnsiSameText(key, "Default")) {
      result = value;
      found = true;
    } else if (languages && key.size() > 1 && key[0] == '$' && !value.empty()) {
      languages->push_back(key.substr(1) + "," + value);
    }
  }
  return result;
}

bool LanguageFileHasEntriesFor(const std::string& file, std::string_view code) {
  if (code.empty()) return false;
  const auto bytes = ReadWholeFile(file);
  if (!bytes) return false;
  const std::string prefix = std::string(code) + ":>";
  for (const std::string& raw : SplitLines(*bytes)) {
    const std::string line = Trim(raw);
    // A line holding only the prefix, such as "EN:>", does not count.
    if (StartsWith(line, prefix) && line.size() > prefix.size()) return true;
  }
  return false;
}

std::string CollectedTextsFileName(const std::string& language_file, bool unused,
                                   TTranslationOutputMode mode) {
  const std::string extension = unused ? ".unused" : ".new";
  std::string name = language_file + extension;
  // Rewrite and Append always use the plain name.
  if (mode != TTranslationOutputMode::NewFile) return name;
  // For "ru.lng" with "ru.lng.new" present, "ru.lng.1.new", then "ru.lng.2.new" and so on are
  // tried until one is missing.
  for (int n = 1; IsExistingFile(name); ++n)
    name = language_file + "." + std::to_string(n) + extension;
  return name;
}

bool WriteCollectedTexts(const std::string& file, TTranslationOutputMode mode,
                         std::string_view source, std::string_view target,
                         std::vector<TTranslationDictionary::Entry> entries, std::string* error) {
  // Appending keeps what the file holds; the whole file is then replaced at
  // once, so a failed write (a full disk) leaves the old file as it was and
  // never a partial one.
  std::string bytes;
  const bool existed = IsExistingFile(file);
  if (mode == TTranslationOutputMode::Append && existed) {
    std::string reason;
    if (!ReadFileContents(file, bytes, &reason)) {
      if (error) *error = file + ": " + reason;
      return false;
    }
  }
  const std::string s(source), t(target);
  // With source EN and target RU the header lists "$EN = #1" and "$RU = #2 (Default)", then
  // "Default = RU".
  if (!existed || mode != TTranslationOutputMode::Append)
    bytes += "[Languages]\r\n$" + s + " = #1\r\n$" + t + " = #2 (Default)\r\nDefault = " + t +
             "\r\n\r\n";
  // The stable sort keeps the incoming order of sources that differ only in case.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return AnsiCompareText(a.Source, b.Source) < 0;
  });
  for (const auto& e : entries) {
    if (e.Source.empty()) continue;
    bytes += s + ":>" + e.Source + "\r\n" + t + ":>" + e.Target + "\r\n\r\n";
  }
  bytes += "\r\n";
  std::string reason;
  if (!ReplaceFileContents(file, bytes, TReplaceOptions{}, &reason)) {
    if (error) *error = file + ": " + reason;
    return false;
  }
  return true;
}

}  // namespace vb
