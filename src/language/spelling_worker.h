// Checks pieces of text on a thread of its own, for an editor that must not
// wait: the owner hands over the text it shows (a copy) and later receives
// where the unknown words are in it. A newer request replaces one not yet
// started, so a fast typist never queues work. Request and SetChecker may
// be called from any thread; results arrive on the worker's thread through
// the callback, which must only hand them on. Destruction waits for the
// piece being checked and calls no callback after it returns.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "language/spell_checker.h"
#include "language/template_spelling.h"

namespace vb {

struct TSpellingPiece {
  uint64_t Generation = 0;  // the owner's count of its text's versions
  size_t Base = 0;          // where the piece starts in the owner's text
  std::string Text;         // Windows-1251
};

struct TSpellingResult {
  uint64_t Generation = 0;
  size_t Base = 0;
  size_t Length = 0;               // of the piece checked
  std::vector<TTextWord> Unknown;  // offsets within the piece
};

class TSpellingWorker {
 public:
  using TCallback = std::function<void(TSpellingResult)>;

  TSpellingWorker(std::shared_ptr<TSpellChecker> checker, TCallback callback);
  ~TSpellingWorker();
  TSpellingWorker(const TSpellingWorker&) = delete;
  TSpellingWorker& operator=(const TSpellingWorker&) = delete;

  void Request(TSpellingPiece piece);
  // Null: results with no unknown words until a checker is set again.
  void SetChecker(std::shared_ptr<TSpellChecker> checker);

 private:
  void Run();

  TCallback callback_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::shared_ptr<TSpellChecker> checker_;
  std::optional<TSpellingPiece> pending_;
  bool stop_ = false;
  std::thread thread_;
};

// The unknown words of a piece, as the worker finds them.
std::vector<TTextWord> UnknownWords(TSpellChecker& checker, std::string_view text);

}  // namespace vb
