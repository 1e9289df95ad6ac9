/*
 * Keeps a word list, sorted without regard to case, in step with the synonym store, and drives the
 * panel's memo from the selected item. Rebuild makes one item per store line, a hash from
 * upper-case key to first position, and the near-match flags by store index. AppendItem extends
 * the items and the hash without sorting. Commands reach the store only through an item's
 * StoreIndex. When line indices shift, as on add or delete, they rebuild and then call Show and
 * MarkModified so listeners see the new state.
 */
#include "project/synonym_list.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "config/atomic_file.h"
#include "config/msg_array.h"
#include "text/cp1251.h"
#include "text/strings.h"

namespace vb {

namespace {

// The first field of a store line: the text before the first "||".
std::string_view FirstField(std::string_view line) {
  // When there is no separator, find gives npos and substr(0, npos) returns the whole line.
  return line.substr(0, line.find(kSynonymSeparator));
}

}  // namespace

// Upper case per byte: equal keys are exactly the texts AnsiSameText finds
// equal, and byte order of the keys is the order of AnsiCompareText.
std::string TSynonymList::Key(std::string_view text) { return AnsiUpperCase(text); }

void TSynonymList::IndexItem(size_t position) {
  // try_emplace leaves an existing key alone, so the map keeps pointing at the first item with
  // that key; a later duplicate is stored but never found by text.
  positionByKey_.try_emplace(Key(items_[position].Text), position);
}

int TSynonymList::IndexOfText(std::string_view text) const {
  auto found = positionByKey_.find(Key(text));
  return found == positionByKey_.end() ? -1 : static_cast<int>(found->second);
}

// The item goes in after the sorted ones and stays out of order until the next Rebuild; text
// lookups still find it because they go through the hash.
size_t TSynonymList::AppendItem(std::string text, int32_t storeIndex) {
  items_.push_back(TSynonymItem{std::move(text), storeIndex});
  IndexItem(items_.size() - 1);
  return items_.size() - 1;
}

// A store line appended after the last rebuild has an index beyond nearMatch_ and reads as false
// here.
bool TSynonymList::IsNearMatch(int32_t storeIndex) const {
  return storeIndex >= 0 && static_cast<size_t>(storeIndex) < nearMatch_.size() &&
         nearMatch_[static_cast<size_t>(storeIndex)];
}

void TSynonymList::Rebuild() {
  // The commas are replaced before the texts are read, so a line "Cat,kitten" becomes
  // "Cat||kitten" and gives the item text "cat".
  if (commasAreSeparators_) store_.ReplaceCommas();
  const size_t count = store_.Count();
  nearMatch_.assign(count, false);
  std::vector<std::string> texts(count), keys(count);
  for (size_t i = 0; i < count; ++i) {
    nearMatch_[i] = store_.NearMatch(i);
    texts[i] = AnsiLowerCase(Trim(FirstField(store_.Line(i))));
    keys[i] = Key(texts[i]);
  }
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });

  items_.clear();
  items_.reserve(count);
  positionByKey_.clear();
  positionByKey_.reserve(count);
  for (size_t i : order) {
    items_.push_back(TSynonymItem{std::move(texts[i]), static_cast<int32_t>(i)});
    // In sorted order the first key seen is also the lowest position, which keeps the same rule as
    // IndexItem.
    positionByKey_.try_emplace(std::move(keys[i]), items_.size() - 1);
  }
  // Every position may have moved, so the old selection no longer means the same item.
  selected_ = -1;
}

void TSynonymList::Select(int position) {
  selected_ = position >= 0 && static_cast<size_t>(position) < items_.size() ? position : -1;
}

int TSynonymList::SelectText(std::string_view text) {
  Select(IndexOfText(text));
  return selected_;
}

std::optional<size_t> TSynonymList::SelectedStoreIndex() const {
  if (selected_ < 0) return std::nullopt;
  const int32_t index = items_[static_cast<size_t>(selected_)].StoreIndex;
  // The check guards against a store changed through Store() without a rebuild, which can leave
  // item indices past the end.
  if (index < 0 || static_cast<size_t>(index) >= store_.Count()) return std::nullopt;
  return static_cast<size_t>(index);
}

std::string TSynonymList::SelectedText() const {
  return selected_ < 0 ? std::string() : items_[static_cast<size_t>(selected_)].Text;
}

void TSynonymList::Show() {
  // Filling the memo while it is disabled is never taken for an edit.
  memoEnabled_ = false;
  memoLines_.clear();
  if (auto index = SelectedStoreIndex()) {
    // Each field becomes one memo line; for "cat||kitten||puss" the memo holds "kitten" and "puss"
    // once the first line is dropped.
    memoLines_ = SplitLines(ReplaceAllExact(store_.Line(*index), kSynonymSeparator, "\r\n"));
    if (!memoLines_.empty()) memoLines_.erase(memoLines_.begin());  // the phrase itself
    memoEnabled_ = true;
  }
  showListeners_.Notify();
}

std::optional<std::string> TSynonymList::SelectedKeyword() const {
  if (!SelectedStoreIndex()) return std::nullopt;
  return SelectedText();
}

std::vector<std::string> TSynonymList::KeywordTexts() const {
  std::vector<std::string> texts;
  texts.reserve(items_.size());
  for (const TSynonymItem& item : items_) texts.push_back(item.Text);
  return texts;
}

bool TSynonymList::EditFromMemo(std::vector<std::string> lines) {
  // The memo lines are taken even when nothing is written, so MemoLines always shows what was
  // typed last.
  memoLines_ = std::move(lines);
  const auto index = SelectedStoreIndex();
  if (!memoEnabled_ || !index) return false;
  std::string line = SelectedText();
  line += kSynonymSeparator;
  // For the item "cat" and memo lines " kitten ", "" and "puss", the store line becomes
  // "cat||kitten||puss"; an empty memo leaves "cat||".
  line += JoinTrimmedLines(memoLines_, kSynonymSeparator);
  store_.SetLine(*index, std::move(line));
  MarkModified();
  return true;
}

bool TSynonymList::AddSynonym(const TAddSynonymRequest& request) {
  std::string text = request.SelectedText;
  // With LowerCase off the selection is used untrimmed. The word at the caret and the asked word
  // are never lowered or trimmed.
  if (request.LowerCase) text = AnsiLowerCase(Trim(text));
  if (text.empty()) text = request.WordAtCaret;
  if (text.empty()) {
    if (!request.AskWord) return false;
    std::optional<std::string> asked = request.AskWord(request.Prompt, kMaxAskedWordLength);
    if (!asked || asked->empty()) return false;
    // The answer is cut to 255 bytes even when the box returns more.
    text = asked->substr(0, kMaxAskedWordLength);
  }
  bool added = false;
  if (IndexOfText(text) < 0) {
    // The new line lists the phrase as its own first synonym, e.g. "dog||dog". The rebuild
    // re-sorts, which is why the selection is looked up by text below.
    store_.Append(text + std::string(kSynonymSeparator) + text);
    Rebuild();
    added = true;
  }
  // The list shows the trimmed lower-case phrase: a text that differs from
  // it selects nothing.
  SelectText(text);
  Show();
  if (added) MarkModified();
  return added;
}

bool TSynonymList::DeleteSelected() {
  const auto index = SelectedStoreIndex();
  if (!index) return false;
  // The position is kept from before the rebuild. Deleting the last of five items, at position 4,
  // leaves four items and selects position 3. Deleting the only item gives -1, which Select turns
  // into no selection.
  int position = selected_;
  store_.Delete(*index);
  Rebuild();
  if (static_cast<size_t>(position) >= items_.size())
    position = static_cast<int>(items_.size()) - 1;
  Select(position);
  Show();
  MarkModified();
  return true;
}

bool TSynonymList::DeleteAll(TMsgArray& messages) {
  if (items_.empty()) return false;
  // The list is emptied directly without a Rebuild, since there are no lines left to index.
  if (messages.ShowMsg("MsgSure") != TModalResult::Yes) return false;
  items_.clear();
  positionByKey_.clear();
  nearMatch_.clear();
  store_.Clear();
  selected_ = -1;
  Show();
  MarkModified();
  return true;
}

void TSynonymList::ExportDictionary(const std::string& fileName) const {
  std::string error;
  // The writer's error text is passed on as the exception message.
  if (!WriteFileAtomically(fileName, store_.Text(), false, &error)) throw std::runtime_error(error);
}

TSynonymSource TSynonymList::ToSynonymSource(bool notUseOriginalWord) const {
  TSynonymSource source;
  // The items go out as they stand, including any appended by AppendItem after the last sort.
  source.StoreLines = store_.Lines();
  source.NotUseOriginalWord = notUseOriginalWord;
  source.Words.reserve(items_.size());
  for (const TSynonymItem& item : items_)
    source.Words.push_back(TSynonymWord{item.Text, item.StoreIndex});
  return source;
}

// The method is const with a mutable notifier, so const members such as ExportDictionary's callers
// can report a change.
void TSynonymList::MarkModified() const { modifiedListeners_.Notify(); }

}  // namespace vb
