// The thesaurus in the article editor's context menu: for the word under
// the mouse, or the selected phrase, a "Synonyms" submenu shows the
// thesaurus's meanings and terms; "Spin with ..." turns the word into a
// choice block "{Garden|Yard}" (the synonyms take the word's letter case)
// as one step of the undo history, or, when the writer prefers, adds a
// synonym store line through the window. GUI thread only.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "language/thesaurus.h"

class QMenu;
class QsciScintilla;

namespace vb::ui {

class ThesaurusMenu : public QObject {
  Q_OBJECT
 public:
  explicit ThesaurusMenu(QsciScintilla& editor, QObject* parent = nullptr);

  // Null: no thesaurus for the language; the menu offers nothing.
  void SetThesaurus(std::shared_ptr<const TThesaurus> thesaurus);
  const std::shared_ptr<const TThesaurus>& Thesaurus() const { return thesaurus_; }
  // Spin into store lines (through the store sink) instead of blocks.
  void SetSpinToStore(bool on) { toStore_ = on; }
  bool SpinToStore() const { return toStore_; }
  // Receives the word and the synonyms chosen (Windows-1251).
  using TStoreSink = std::function<void(const std::string&, const std::vector<std::string>&)>;
  void SetStoreSink(TStoreSink sink) { storeSink_ = std::move(sink); }

  // The selection when `position` is inside it, else the word there: byte
  // range and its Windows-1251 text; false when there is none.
  bool TargetAt(long position, long& start, long& end, std::string& text) const;
  // Adds the "Synonyms" submenu for the target at `position` to the top of
  // `menu`; false when the thesaurus does not know it.
  bool FillMenu(QMenu& menu, long position);
  // Spins the text between two byte positions with these synonyms.
  void Spin(long start, long end, const std::string& word,
            const std::vector<std::string>& synonyms);

 private:
  QsciScintilla& editor_;
  std::shared_ptr<const TThesaurus> thesaurus_;
  bool toStore_ = false;
  TStoreSink storeSink_;
};

}  // namespace vb::ui
