// Language options: the "*.lngopt" files of the program's folders, the
// article-language menu built from them, and the loading of one file through
// the language binder into the word lists that similarity and the dictionary
// search work from. A missing key keeps the previous language's value.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/property_host_simple.h"
#include "config/wreg.h"
#include "similarity/language_lists.h"

namespace vb {

class TMsgArray;

// "##" becomes "#"; "#" and two hexadecimal digits (either case) become the
// byte they give; every other character, a lone "#" included, is copied.
std::string DecodeHashEscapes(std::string_view text);

// Empties `list`, then fills it with the parts of `text` between commas,
// each trimmed, empty parts left out, in text order.
void SplitCommaList(std::string_view text, std::vector<std::string>& list);

// A value as the platform's profile functions return it: leading and
// trailing blanks dropped, then one pair of enclosing quotation marks
// (double or single) removed.
std::string ProfileValue(std::string_view raw);

// The folder of the running executable (from /proc/self/exe), or empty when
// it cannot be found.
std::string ExecutableFolder();

// Where the data files of a program in `executableFolder` are looked for, in
// order: that folder, "../share/velbrook" beside it (an installation under
// any prefix, moved or unpacked anywhere), then `installFolder` (the one the
// build was configured for). Empty entries are left out and a folder is
// listed once, however it is spelled.
std::vector<std::string> DataFoldersFor(const std::string& executableFolder,
                                        const std::string& installFolder);

// DataFoldersFor the running executable and the configured install folder.
std::vector<std::string> ProgramDataFolders();

// One item of the "&Article language" menu.
struct TLanguageMenuItem {
  std::string Caption;  // the file's "Language" value, or its file name
  std::string Hint;     // the file's full path
  bool Checked = false;
};

// The "*.lngopt" files of the folders (extension matched without regard to
// case), in folder order and by file name within a folder. A file that cannot
// be read is left out, and so is a file whose caption an earlier folder
// already gave; within one folder equal captions all stay.
std::vector<TLanguageMenuItem> ListLanguageFiles(const std::vector<std::string>& folders);

// Stands in for the main window's part in language options: the four
// published raw values the binder fills ("StopSymbols", "StopWords",
// "AdjectiveEnding", "NounEnding"), the language binder `WregLang`, the menu
// items, the chosen caption and the word lists built from the values.
class TLanguageOptions : public TSimpleComponent {
 public:
  explicit TLanguageOptions(std::string name = "frmMain", TSimpleComponent* owner = nullptr);

  // Raw values as the binder left them (percent escapes decoded; the hash
  // escapes of StopSymbols are not).
  const std::string& StopSymbols() const { return stopSymbols_; }
  const std::string& StopWords() const { return stopWords_; }
  const std::string& AdjectiveEnding() const { return adjectiveEnding_; }
  const std::string& NounEnding() const { return nounEnding_; }

  // Builds the menu from the folders and takes an item: the last whose
  // caption equals `storedLanguage`, else the first. The taken item is
  // loaded. With no item at all, "MsgNoLang" is shown through `messages`
  // (when given), the lists stay as they are and false is returned.
  bool BuildMenu(const std::vector<std::string>& folders, std::string_view storedLanguage,
                 TMsgArray* messages);
  // Replaces the menu with these items and takes one by the same rules.
  bool SetMenuItems(std::vector<TLanguageMenuItem> items, std::string_view storedLanguage,
                    TMsgArray* messages);
  const std::vector<TLanguageMenuItem>& Items() const { return items_; }
  // Position of the checked item, or -1.
  int CheckedIndex() const;

  // A click on menu item `index`: nothing happens (false) when there is no
  // such item or its file no longer exists; otherwise the item is checked,
  // its caption becomes the chosen language and its file is loaded.
  bool LoadLanguage(size_t index);
  // Loads a language file directly, outside the menu. False when the file
  // does not exist or has no [LanguageSpecific.Common] section.
  bool LoadFile(const std::string& fileName);

  // The chosen language's caption (kept with the application settings as
  // "Language"); empty until one is chosen.
  const std::string& LanguageCaption() const { return languageCaption_; }

  // The word lists built by the last load; empty lists before the first.
  // The object is immutable and may be handed to worker threads.
  std::shared_ptr<const TLanguageWordLists> WordLists() const { return lists_; }

  TWreg& WregLang() { return wregLang_; }

 private:
  void RebuildLists();

  std::string stopSymbols_, stopWords_, adjectiveEnding_, nounEnding_;
  TWreg wregLang_;
  std::vector<TLanguageMenuItem> items_;
  std::string languageCaption_;
  std::shared_ptr<const TLanguageWordLists> lists_;
};

}  // namespace vb
