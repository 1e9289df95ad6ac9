/*
 * Finds the language option files in the program's data folders, turns them into menu items and
 * loads one of them into word lists. DataFoldersFor gives the folders, ListLanguageFiles reads
 * each file's caption, and SetMenuItems picks an item and hands it to LoadLanguage. LoadLanguage
 * and LoadFile point the binder at a file and let it fill the four raw string properties
 * registered in the constructor. RebuildLists then replaces lists_ with a new shared object, so a
 * holder of an earlier pointer keeps the lists it had.
 */
#include "config/language_options.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include <unistd.h>

#include "config/ini_file.h"
#include "config/msg_array.h"
#include "text/cp1251.h"
#include "text/files.h"
#include "text/strings.h"

#ifndef VELBROOK_DATA_INSTALL_DIR
// Used only when the build does not define the install folder.
#define VELBROOK_DATA_INSTALL_DIR "/usr/local/share/velbrook"
#endif

namespace vb {

namespace {

constexpr const char* kLanguageSection = "LanguageSpecific.Common";
constexpr const char* kLanguageExtension = ".lngopt";

bool HasLanguageExtension(const std::string& name) {
  // The name must be longer than the extension, so a file called just ".lngopt" is not taken,
  // while "de.LNGOPT" is, since the compare ignores case.
  const size_t n = std::char_traits<char>::length(kLanguageExtension);
  return name.size() > n &&
         AnsiSameText(std::string_view(name).substr(name.size() - n), kLanguageExtension);
}

// Files of one folder with the language extension, by name.
std::vector<std::filesystem::path> LanguageFilesOf(const std::string& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // The error_code forms never throw: a missing or unreadable folder gives no files, and an error
  // during the walk stops it with the files found so far.
  std::filesystem::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& path = it->path();
    if (HasLanguageExtension(path.filename().string()) && IsExistingFile(path.string()))
      files.push_back(path);
  }
  // Case-insensitive order, with a byte compare to break ties so names that differ only in case
  // still get a fixed order: "DE.lngopt" comes before "de.lngopt" because 'D' is below 'd'.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    const std::string an = a.filename().string(), bn = b.filename().string();
    const int c = AnsiCompareText(an, bn);
    return c != 0 ? c < 0 : an < bn;
  });
  return files;
}

// Sorts ascending without regard to case (equal texts keep their order).
void SortWithoutCase(std::vector<std::string>& list) {
  std::stable_sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) {
    return AnsiCompareText(a, b) < 0;
  });
}

}  // namespace

std::string DecodeHashEscapes(std::string_view text) {
  return DecodeHexEscapes(text, {'#', true, false});
}

void SplitCommaList(std::string_view text, std::vector<std::string>& list) {
  // Example: " a, ,b " gives {"a", "b"}; an empty text leaves the list empty.
  list.clear();
  for (const std::string& part : SplitByString(text, ",")) {
    std::string trimmed = Trim(part);
    if (!trimmed.empty()) list.push_back(std::move(trimmed));
  }
}

std::string ProfileValue(std::string_view raw) {
  // Example: '  "English" ' gives English; '"x'' keeps its marks because they differ, and a lone
  // '"' stays, since two characters are needed.
  std::string value = Trim(raw);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return value;
}

std::string ExecutableFolder() {
  std::error_code ec;
  // When the link cannot be read the result is empty, and DataFoldersFor then skips both folders
  // derived from it.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  return exe.parent_path().string();
}

std::vector<std::string> DataFoldersFor(const std::string& executableFolder,
                                        const std::string& installFolder) {
  namespace fs = std::filesystem;
  std::vector<std::string> folders;
  // Normalises each folder and drops a trailing slash (but keeps "/"), so "/opt/x/bin/" and
  // "/opt/x/lib/../bin" both become "/opt/x/bin". A folder matching an earlier one by text or by
  // fs::equivalent is skipped; equivalent reports false when a path cannot be checked, so such
  // folders are compared by text only.
  auto add = [&folders](const fs::path& folder) {
    if (folder.empty()) return;
    std::string normal = folder.lexically_normal().string();
    if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    std::error_code ec;
    for (const std::string& known : folders) {
      if (known == normal || fs::equivalent(known, normal, ec)) return;
    }
    folders.push_back(normal);
  };
  add(executableFolder);
  // Example: "/opt/x/bin" adds "/opt/x/share/velbrook" once normalised.
  if (!executableFolder.empty()) add(fs::path(executableFolder) / ".." / "share" / "velbrook");
  add(installFolder);
  return folders;
}

std::vector<std::string> ProgramDataFolders() {
  return DataFoldersFor(ExecutableFolder(), VELBROOK_DATA_INSTALL_DIR);
}

std::vector<TLanguageMenuItem> ListLanguageFiles(const std::vector<std::string>& folders) {
  std::vector<TLanguageMenuItem> items;
  for (const std::string& folder : folders) {
    // Only items from earlier folders count for shadowing, so equal captions within one folder all
    // stay while a later folder cannot repeat a caption.
    const size_t earlier = items.size();
    for (const std::filesystem::path& path : LanguageFilesOf(folder)) {
      TIniFile ini(path.string());
      if (!ini.ReadError().empty()) continue;  // cannot be opened: skipped silently
      TLanguageMenuItem item;
      const std::optional<std::string> caption = ini.ReadValue(kLanguageSection, "Language");
      // Without a Language value the file name, extension included, is the caption.
      item.Caption = caption ? ProfileValue(*caption) : path.filename().string();
      item.Hint = path.string();
      const bool shadowed =
          std::any_of(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(earlier),
                      [&](const TLanguageMenuItem& e) { return e.Caption == item.Caption; });
      if (!shadowed) items.push_back(std::move(item));
    }
  }
  return items;
}

// Registers the four raw strings as properties and names them to the binder; lists_ starts as an
// empty object so WordLists never returns null.
TLanguageOptions::TLanguageOptions(std::string name, TSimpleComponent* owner)
    : TSimpleComponent(std::move(name), owner),
      wregLang_("WregLang", this),
      lists_(std::make_shared<const TLanguageWordLists>()) {
  AddString("StopSymbols", &stopSymbols_);
  AddString("StopWords", &stopWords_);
  AddString("AdjectiveEnding", &adjectiveEnding_);
  AddString("NounEnding", &nounEnding_);
  wregLang_.SetINIFileSectionPrefix("LanguageSpecific");
  wregLang_.SetComponents({"StopSymbols,StopSymbols", "StopWords,StopWords",
                           "AdjectiveEnding,AdjectiveEnding", "NounEnding,NounEnding"});
  // Language options live only in their files: a file that vanishes
  // between the check and the load must not fall back to the registry.
  wregLang_.SetRegistryRoot(TRegistryRoot::rrNone);
  wregLang_.SetSecondRegistryRoot(TRegistryRoot::rrNone);
}

bool TLanguageOptions::BuildMenu(const std::vector<std::string>& folders,
                                 std::string_view storedLanguage, TMsgArray* messages) {
  return SetMenuItems(ListLanguageFiles(folders), storedLanguage, messages);
}

bool TLanguageOptions::SetMenuItems(std::vector<TLanguageMenuItem> items,
                                    std::string_view storedLanguage, TMsgArray* messages) {
  items_ = std::move(items);
  // taken ends as the last item whose caption matches, since later matches overwrite it; every
  // item is unchecked first so at most that one is checked before the load.
  int taken = -1;
  for (size_t i = 0; i < items_.size(); ++i) {
    items_[i].Checked = false;
    if (items_[i].Caption == storedLanguage) taken = static_cast<int>(i);
  }
  if (taken >= 0) items_[static_cast<size_t>(taken)].Checked = true;
  // With no match the first item is taken; LoadLanguage checks it then.
  if (taken < 0 && !items_.empty()) taken = 0;
  if (taken < 0) {
    if (messages) messages->ShowMsg("MsgNoLang");
    return false;
  }
  // LoadLanguage's result is not passed on: true means an item was taken, not that its file
  // loaded.
  LoadLanguage(static_cast<size_t>(taken));
  return true;
}

int TLanguageOptions::CheckedIndex() const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].Checked) return static_cast<int>(i);
  return -1;
}

bool TLanguageOptions::LoadLanguage(size_t index) {
  // Tested before anything changes, so a vanished file leaves the menu, caption and lists as they
  // were.
  if (index >= items_.size() || !IsExistingFile(items_[index].Hint)) return false;
  for (size_t i = 0; i < items_.size(); ++i) items_[i].Checked = i == index;
  languageCaption_ = items_[index].Caption;
  wregLang_.SetINIFile(items_[index].Hint);
  // The binder fills the raw strings of this component; keys the file lacks keep the values of the
  // previous load.
  wregLang_.LoadProperties(this);
  RebuildLists();
  return true;
}

bool TLanguageOptions::LoadFile(const std::string& fileName) {
  if (!IsExistingFile(fileName)) return false;
  // Anything else (an empty or unrelated file) would give empty word lists.
  if (!TIniFile(fileName).SectionExists(kLanguageSection)) return false;
  // Unlike LoadLanguage, this leaves the menu and the chosen caption untouched.
  wregLang_.SetINIFile(fileName);
  wregLang_.LoadProperties(this);
  RebuildLists();
  return true;
}

void TLanguageOptions::RebuildLists() {
  // The stop symbols are decoded from the raw value each time, so a value
  // kept from an earlier language is never decoded twice.
  std::vector<std::string> stopWords, adjectives, nouns;
  // Lowercased before splitting; nouns and adjectives are sorted, stop words keep file order.
  // Example: NounEnding "Ing, ed" gives {"ed", "ing"}.
  SplitCommaList(AnsiLowerCase(stopWords_), stopWords);
  SplitCommaList(AnsiLowerCase(adjectiveEnding_), adjectives);
  SplitCommaList(AnsiLowerCase(nounEnding_), nouns);
  SortWithoutCase(nouns);
  SortWithoutCase(adjectives);
  // A new object each time instead of a change to the old one, so lists already handed to worker
  // threads never change under them.
  lists_ = std::make_shared<const TLanguageWordLists>(DecodeHashEscapes(stopSymbols_),
                                                      std::move(stopWords), std::move(adjectives),
                                                      std::move(nouns));
}

}  // namespace vb
