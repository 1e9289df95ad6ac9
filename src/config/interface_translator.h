// TInterfaceTranslator: the interface translator. Owns the dictionary read
// from the language file, the modes its directives set and the texts
// collected for translators; translates a window given as a tree of
// TTranslationNode, by the marks and property names the windows agree on.
// The dictionary is dropped 20 s after the last translation: the window
// that owns the translator calls ReleaseIfDue from a timer. The collected
// texts are written once, by Finish or at destruction. One thread (the
// user-interface thread); no locking.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "config/translation_file.h"
#include "config/translation_node.h"

namespace vb {

// Marks on components (their Tag and help context).
constexpr int kTagNeverTranslate = 9999;
constexpr int kTagChildrenOnly = 9998;

class TInterfaceTranslator {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kReleaseDelay{20000};

  TInterfaceTranslator();
  ~TInterfaceTranslator();
  TInterfaceTranslator(const TInterfaceTranslator&) = delete;
  TInterfaceTranslator& operator=(const TInterfaceTranslator&) = delete;

  // "app.lng" until set.
  const std::string& LanguageFile() const { return languageFile_; }
  void SetLanguageFile(std::string file) { languageFile_ = std::move(file); }

  // The property names translated on every component, in order: initially
  // "CAPTION", "HINT", "TEXT", "TITLE", "CAPTIONS".
  // Appends the program's further names: "Columns", "Panels", the five
  // caption names of the message catalogue, "MessagesText", "Strings",
  // "Items".
  void AddProgramProperties();

  // Translates `form` (its own properties unless it is marked 9998, then
  // everything it owns) from `source` into `target`. An empty target means
  // no translation. While a collecting mode is on, nothing changes and the
  // texts are collected instead.
  void TranslateForm(std::string_view target, TTranslationNode& form,
                     std::string_view source = "EN", Clock::time_point now = Clock::now());

  // A text a window builds at run time (a question with a file name filled
  // in afterwards): translated from `source` into `target` like a property,
  // the dictionary read when needed. The text itself for an empty target or
  // while collecting (such texts are not collected).
  std::string TranslateText(std::string_view target, std::string_view text,
                            std::string_view source = "EN", Clock::time_point now = Clock::now());

  struct Lookup {
    std::string Text;
    bool Found = false;
  };
  // One text through the loaded dictionary: looked up trimmed and encoded;
  // a found translation replaces the whole text. Line-break codes in the
  // translation are decoded only when the text itself has line breaks.
  Lookup Translate(std::string_view text) const;

  // The release timer: due 20 s after the last translation.
  std::optional<Clock::time_point> ReleaseTime() const { return releaseAt_; }
  bool ReleaseDue(Clock::time_point now) const { return releaseAt_ && now >= *releaseAt_; }
  void ReleaseIfDue(Clock::time_point now) {
    if (ReleaseDue(now)) Release();
  }
  // Drops the dictionary; the next translation reads the file again.
  void Release();

  // Entries of the loaded dictionary; -1 when the file could not be read.
  int EntryCount() const { return entryCount_; }
  bool Loaded() const { return loaded_; }
  // How often the language file was read (for tests and diagnostics).
  int FileReads() const { return fileReads_; }

  TTranslationCollecting Collecting() const { return collecting_; }
  void SetCollecting(TTranslationCollecting mode) { collecting_ = mode; }

  // What would be written now: collected texts with the translation known
  // for them (for unused entries and "all"), unsorted.
  std::vector<TTranslationDictionary::Entry> Collected() const;
  // Where the collected texts go; empty: the name the output mode gives
  // beside the language file. A file set here is rewritten.
  void SetCollectedFile(std::string file) { collectedFile_ = std::move(file); }
  // Writes the collected texts when a collecting mode is on and there is
  // something to write; later calls (and destruction) write nothing. False,
  // with `error` ("file: reason"), when the file cannot be written or is
  // the language file in use (which is then left as it is).
  bool Finish(std::string* error = nullptr);
  // The file Finish wrote, or empty.
  const std::string& WrittenFile() const { return writtenFile_; }

 private:
  void Load();
  void TranslateProperties(TTranslationNode& node);
  void WalkChildren(TTranslationNode& container);
  void TranslateListProperty(TTranslationNode& node, const std::string& property);
  // The text that `property` of `node` gets: translated, or (collecting)
  // recorded and kept.
  std::string Pass(const TTranslationNode& node, std::string_view property,
                   const std::string& text);
  void Collect(const TTranslationNode& node, std::string_view property, const std::string& text,
               bool found);

  std::string languageFile_ = "app.lng";
  std::vector<std::string> properties_;
  TTranslationDictionary dictionary_;
  bool loaded_ = false;
  std::string dictionaryKey_;
  int entryCount_ = 0;
  int fileReads_ = 0;
  TTranslationOutputMode outputMode_ = TTranslationOutputMode::NewFile;
  TTranslationCollecting collecting_ = TTranslationCollecting::Off;
  std::string lastTarget_, lastSource_;
  const std::string currentLanguage_;  // stays empty: forms are switched one at a time
  std::optional<Clock::time_point> releaseAt_;

  // Collected texts: in order of collection, with a key set against repeats.
  std::vector<TTranslationDictionary::Entry> collected_;
  std::unordered_set<std::string> collectedKeys_;
  // Unused entries: seeded from the dictionary when it is first read.
  std::unordered_map<std::string, TTranslationDictionary::Entry> unused_;
  bool unusedSeeded_ = false;
  std::string collectedFile_;
  std::string writtenFile_;
  bool finished_ = false;
};

}  // namespace vb
