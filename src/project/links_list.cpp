/*
 * Runs the links list's commands on the entries and the selection and keeps the address field and
 * anchors memo in step through Show. Most commands select, Show, then MarkModified, so the view is
 * refreshed before the modified listeners hear of the change.
 */
#include "project/links_list.h"

#include <utility>

#include "config/msg_array.h"
#include "text/cp1251.h"
#include "text/strings.h"

namespace vb {

void TLinksList::SetEntries(std::vector<std::string> entries) {
  entries_ = std::move(entries);
  selected_ = -1;
}

int TLinksList::IndexOfText(std::string_view text) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (AnsiSameText(entries_[i], text)) return static_cast<int>(i);
  return -1;
}

void TLinksList::Select(int position) {
  // Any position out of range, such as -1 or Count(), leaves selected_ at -1, which keeps the
  // later entries_[selected_] reads in range.
  selected_ = position >= 0 && static_cast<size_t>(position) < entries_.size() ? position : -1;
}

void TLinksList::Show() {
  // Filling the fields while the memo is disabled is never taken for an edit.
  memoEnabled_ = false;
  if (selected_ < 0) {
    memoLines_.clear();
    addressEnabled_ = false;
  } else {
    const std::string& entry = entries_[static_cast<size_t>(selected_)];
    addressEnabled_ = true;
    addressText_ = ParseLinkEntry(entry).Address;
    // Commas become CR LF so SplitLines gives one memo line per anchor; "x,y" shows as the lines x
    // and y.
    memoLines_ = SplitLines(ReplaceAllExact(LinkEntryAnchorsText(entry), ",", "\r\n"));
  }
  memoEnabled_ = true;
  showListeners_.Notify();
}

bool TLinksList::AddLinkWithAnchor(std::string_view selectedText, bool linksPageActive) {
  const std::string anchor = AnsiLowerCase(Trim(selectedText));
  if (anchor.empty() && !linksPageActive) return false;
  // With an empty selection the entry is " []", an empty address and no anchors.
  entries_.push_back(" [" + anchor + "]");
  Select(static_cast<int>(entries_.size()) - 1);
  Show();
  MarkModified();
  return true;
}

bool TLinksList::EditFields(std::string address, std::vector<std::string> memoLines) {
  addressText_ = std::move(address);
  memoLines_ = std::move(memoLines);
  // The fields keep the typed text even when no entry is written, for example while Show has the
  // memo disabled.
  if (!memoEnabled_ || selected_ < 0) return false;
  entries_[static_cast<size_t>(selected_)] = MakeLinkEntry(addressText_, memoLines_);
  return true;
}

bool TLinksList::MoveUp() {
  if (!CanMoveUp()) return false;
  const auto position = static_cast<size_t>(selected_);
  std::swap(entries_[position], entries_[position - 1]);
  Select(selected_ - 1);
  Show();
  MarkModified();
  return true;
}

bool TLinksList::MoveDown() {
  if (!CanMoveDown()) return false;
  const auto position = static_cast<size_t>(selected_);
  std::swap(entries_[position], entries_[position + 1]);
  Select(selected_ + 1);
  Show();
  MarkModified();
  return true;
}

bool TLinksList::DeleteSelected() {
  if (selected_ < 0) return false;
  int position = selected_;
  entries_.erase(entries_.begin() + position);
  // Deleting the last entry moves the selection to the new last one. Deleting the only entry
  // leaves -1, and Select then selects nothing.
  if (static_cast<size_t>(position) >= entries_.size())
    position = static_cast<int>(entries_.size()) - 1;
  Select(position);
  Show();
  MarkModified();
  return true;
}

bool TLinksList::DeleteByBackspace() {
  if (selected_ < 0) return false;
  entries_.erase(entries_.begin() + selected_);
  selected_ = -1;
  MarkModified();
  return true;
}

bool TLinksList::DeleteAll(TMsgArray& messages) {
  if (entries_.empty()) return false;
  // Any answer other than Yes leaves the list untouched.
  if (messages.ShowMsg("MsgSure") != TModalResult::Yes) return false;
  entries_.clear();
  selected_ = -1;
  Show();
  MarkModified();
  return true;
}

void TLinksList::MarkModified() const { modifiedListeners_.Notify(); }

}  // namespace vb
