// TLinksList: the project's links (lbLinks, unsorted, in the user's order)
// with the "Links" page's address field (edtLink) and anchors memo
// (edtLinkAnchors), as a window-free model. The fields always show the
// selected entry; editing them rewrites it. Which commands set the
// project's Modified flag is fixed per command below.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "project/link_entry.h"
#include "text/notifier.h"

namespace vb {

class TMsgArray;

class TLinksList {
 public:
  TLinksList() = default;
  TLinksList(const TLinksList&) = delete;
  TLinksList& operator=(const TLinksList&) = delete;

  // --- The entries -------------------------------------------------------
  const std::vector<std::string>& Entries() const { return entries_; }
  size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  const std::string& Entry(size_t position) const { return entries_[position]; }
  // Replaces every entry (a project load); nothing is selected afterwards.
  void SetEntries(std::vector<std::string> entries);
  // Appends an entry without selecting it or setting Modified (imports).
  void Append(std::string entry) { entries_.push_back(std::move(entry)); }
  // Position of the first entry equal to `text` without regard to case, or -1.
  int IndexOfText(std::string_view text) const;

  // --- Selection and the fields -----------------------------------------
  int Selected() const { return selected_; }
  // Selects a position; one outside the list selects nothing.
  void Select(int position);
  // Clicking the list: with a selection the address field is enabled and shows
  // the address, the memo the anchors one per line; without one the memo
  // is emptied and the address field disabled (its text stays).
  void Show();
  const std::string& AddressText() const { return addressText_; }
  bool AddressEnabled() const { return addressEnabled_; }
  const std::vector<std::string>& MemoLines() const { return memoLines_; }
  bool MemoEnabled() const { return memoEnabled_; }

  // --- Commands ----------------------------------------------------------
  // "Add link with anchor": appends " [" + selection trimmed in lower case + "]",
  // selects and shows it and sets Modified. With an empty selection this
  // happens only while the "Links" page is active. True when added: the
  // caller then makes the "Links" page (index 1) active and puts the focus
  // into the address field.
  bool AddLinkWithAnchor(std::string_view selectedText, bool linksPageActive);
  // Typing in the address field or the anchors memo: while the
  // memo is enabled and an entry is selected, the entry becomes the address
  // (untrimmed), " [", the anchor lines joined by "," and "]". Modified is
  // not set. True when the entry was written.
  bool EditFields(std::string address, std::vector<std::string> memoLines);
  bool SetAddressText(std::string address) { return EditFields(std::move(address), memoLines_); }
  bool SetMemoLines(std::vector<std::string> lines) {
    return EditFields(addressText_, std::move(lines));
  }
  // Swap with the neighbour, keep it selected, show, set Modified.
  bool MoveUp();
  bool MoveDown();
  // "Delete" (menu or key): deletes the selected entry, selects the same position or
  // the one before it, shows, sets Modified.
  bool DeleteSelected();
  // Backspace in the list: deletes the selected entry and sets Modified; no
  // selection afterwards, the fields not refreshed.
  bool DeleteByBackspace();
  // "Delete all": when the list is not empty and "MsgSure" is answered
  // Yes, empties it, shows and sets Modified.
  bool DeleteAll(TMsgArray& messages);
  // What the list's context menu enables.
  bool CanMoveUp() const { return selected_ > 0; }
  bool CanMoveDown() const {
    return selected_ >= 0 && static_cast<size_t>(selected_) + 1 < entries_.size();
  }
  bool CanDelete() const { return selected_ >= 0; }
  bool CanDeleteAll() const { return !entries_.empty(); }

  // --- Notifications -----------------------------------------------------
  // Tells the modified listeners that an operation set the project's
  // Modified flag (an import appends entries and tells it once).
  void MarkModified() const;
  // Listeners after each change that sets Modified (the project first), and
  // after every Show().
  TNotifier<>& ModifiedListeners() const { return modifiedListeners_; }
  TNotifier<>& ShowListeners() const { return showListeners_; }

 private:
  std::vector<std::string> entries_;
  int selected_ = -1;
  std::string addressText_;
  bool addressEnabled_ = false;
  std::vector<std::string> memoLines_;
  bool memoEnabled_ = false;
  mutable TNotifier<> modifiedListeners_;
  mutable TNotifier<> showListeners_;
};

}  // namespace vb
