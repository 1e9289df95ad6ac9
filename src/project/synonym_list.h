// TSynonymList: the synonym store of the project together with its word list
// (lbSynWords) and the synonym memo (edtSynVars) of the "Synonyms" panel, as
// a window-free model. One item per store line: text = the line's first
// field trimmed and in lower case, value = the 0-based store index; items are
// sorted without regard to case, and every operation that reaches the store
// from the list goes through the item's store index, never its position.
// Lookups by text are hashed, so stores of tens of thousands of lines stay
// fast; only Rebuild sorts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/synonym_source.h"
#include "project/synonym_store.h"
#include "project/trimmed_lines.h"
#include "text/notifier.h"

namespace vb {

class TMsgArray;

struct TSynonymItem {
  std::string Text;        // first field, trimmed, lower case
  int32_t StoreIndex = 0;  // the store line it stands for
};

// What "Add synonym" starts from.
struct TAddSynonymRequest {
  std::string SelectedText;            // the article editor's selection
  std::string WordAtCaret;             // the word at the editor's caret
  bool LowerCase = true;               // "Convert synonyms to lowercase when adding to list"
  std::string Prompt = "Add synonym";  // the action's caption
  // The input box (empty title, the prompt, at most `maxLength` characters);
  // nothing when it is cancelled. May be empty: then nothing is asked.
  std::function<std::optional<std::string>(const std::string& prompt, size_t maxLength)> AskWord;
};

class TSynonymList {
 public:
  static constexpr size_t kMaxAskedWordLength = 255;

  TSynonymList() = default;
  TSynonymList(const TSynonymList&) = delete;
  TSynonymList& operator=(const TSynonymList&) = delete;

  // --- The store ---------------------------------------------------------
  TSynonymStore& Store() { return store_; }
  const TSynonymStore& Store() const { return store_; }

  // True while the project file version marker is empty: each rebuild then
  // first turns every "," of every store line into "||". The project keeps
  // this in step with its marker.
  void SetCommasAreSeparators(bool value) { commasAreSeparators_ = value; }

  // --- The word list -----------------------------------------------------
  size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  const TSynonymItem& Item(size_t position) const { return items_[position]; }
  const std::vector<TSynonymItem>& Items() const { return items_; }
  // Position of the first item whose whole text equals `text` without
  // regard to case, or -1.
  int IndexOfText(std::string_view text) const;
  // Appends an item at the end, unsorted (the dictionary search does this
  // for the store lines it creates, so that later lines find them), and
  // returns its position. The selection is kept.
  size_t AppendItem(std::string text, int32_t storeIndex);
  // Whether the store line had the near-match flag at the last rebuild
  // (drawn in red).
  bool IsNearMatch(int32_t storeIndex) const;

  // RebuildSynWordList: applies the comma rule, then makes one item per
  // store line, collects the near-match set and sorts. The selection is
  // cleared; callers select afterwards.
  void Rebuild();

  // --- Selection and the memo -------------------------------------------
  // Position of the selected item, or -1.
  int Selected() const { return selected_; }
  // Selects a position; one outside the list selects nothing.
  void Select(int position);
  // Selects the first item with that text (without regard to case), or
  // nothing; returns the position or -1.
  int SelectText(std::string_view text);
  // The selected item's store index, when an item is selected and its index
  // lies within the store.
  std::optional<size_t> SelectedStoreIndex() const;
  // The selected item's text; empty when nothing is selected.
  std::string SelectedText() const;

  // Clicking a word in the list: fills the memo from the selected entry (its fields
  // after the first, one per line) and enables it; without a valid
  // selection the memo is emptied and left disabled. Then runs the show
  // handler (re-highlighting in a window).
  void Show();
  const std::vector<std::string>& MemoLines() const { return memoLines_; }
  bool MemoEnabled() const { return memoEnabled_; }
  // The editor's keyword lists: "Selected synonym" (the selected item's
  // text, or nothing) and "Synonymies" (every item's text).
  std::optional<std::string> SelectedKeyword() const;
  std::vector<std::string> KeywordTexts() const;

  // --- Commands ----------------------------------------------------------
  // Typing in the synonyms memo: the memo now holds `lines`. While the memo is enabled
  // and a valid entry is selected, the store line becomes the item's text,
  // "||" and the trimmed non-empty memo lines joined by "||"; Modified is
  // set. The word list is not rebuilt. True when the store was written.
  bool EditFromMemo(std::vector<std::string> lines);
  // "Add synonym". True when a store line was added.
  bool AddSynonym(const TAddSynonymRequest& request);
  // "Delete" (menu or key): deletes the selected entry's store line (with its flag),
  // rebuilds, selects the same position or the one before it, shows and
  // sets Modified. True when something was deleted.
  bool DeleteSelected();
  // "Delete all": when the list is not empty and "MsgSure" is answered Yes,
  // empties list and store, shows and sets Modified.
  bool DeleteAll(TMsgArray& messages);
  // What the word list's context menu enables.
  bool CanDelete() const { return selected_ >= 0; }
  bool CanDeleteAll() const { return !items_.empty(); }
  // "Export synonyms to dictionary" once the file name is known: writes the
  // store in the "||" dictionary form, every line followed by CR LF, to the
  // file (replacing it whole). Throws std::runtime_error naming the file and
  // the reason when it cannot be written.
  void ExportDictionary(const std::string& fileName) const;

  // What the template parser reads: the store lines and the items as they
  // stand, and the "Do not use original word" preference.
  TSynonymSource ToSynonymSource(bool notUseOriginalWord = false) const;

  // --- Notifications -----------------------------------------------------
  // Tells the modified listeners that an operation set the project's
  // Modified flag.
  void MarkModified() const;
  // Listeners after each change that sets Modified (the project first, then
  // a window watching the list), and after every Show().
  TNotifier<>& ModifiedListeners() const { return modifiedListeners_; }
  TNotifier<>& ShowListeners() const { return showListeners_; }

 private:
  static std::string Key(std::string_view text);
  void IndexItem(size_t position);

  TSynonymStore store_;
  std::vector<TSynonymItem> items_;
  // Upper-case text -> position of its first item.
  std::unordered_map<std::string, size_t> positionByKey_;
  std::vector<bool> nearMatch_;  // by store index, as of the last rebuild
  bool commasAreSeparators_ = true;
  int selected_ = -1;
  std::vector<std::string> memoLines_;
  bool memoEnabled_ = false;
  mutable TNotifier<> modifiedListeners_;
  mutable TNotifier<> showListeners_;
};

}  // namespace vb
