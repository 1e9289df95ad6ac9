/*
 * Runs spell checks on a background thread. Request stores the newest piece in a one-slot mailbox
 * and wakes the thread. The thread takes the piece and the current checker under the mutex, checks
 * without the lock, and passes the result to the callback. A newer request overwrites one not yet
 * taken.
 */
#include "language/spelling_worker.h"

namespace vb {

std::vector<TTextWord> UnknownWords(TSpellChecker& checker, std::string_view text) {
  std::vector<TTextWord> unknown;
  for (const TTextWord& word : TemplateWords(text))
    if (checker.Check(text.substr(word.Start, word.Length)) == TWordCheck::Unknown)
      unknown.push_back(word);
  return unknown;
}

TSpellingWorker::TSpellingWorker(std::shared_ptr<TSpellChecker> checker, TCallback callback)
    : callback_(std::move(callback)), checker_(std::move(checker)) {
  // The thread starts in the constructor's body, after callback_ and checker_ are set.
  thread_ = std::thread([this] { Run(); });
}

TSpellingWorker::~TSpellingWorker() {
  {
    std::lock_guard lock(mutex_);
    // stop_ is tested before pending_, so a piece still waiting at destruction is dropped
    // unchecked.
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void TSpellingWorker::Request(TSpellingPiece piece) {
  {
    std::lock_guard lock(mutex_);
    pending_ = std::move(piece);
  }
  wake_.notify_one();
}

void TSpellingWorker::SetChecker(std::shared_ptr<TSpellChecker> checker) {
  std::lock_guard lock(mutex_);
  checker_ = std::move(checker);
}

void TSpellingWorker::Run() {
  for (;;) {
    TSpellingPiece piece;
    std::shared_ptr<TSpellChecker> checker;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || pending_.has_value(); });
      if (stop_) return;
      piece = std::move(*pending_);
      pending_.reset();
      // Copying the shared pointer keeps this checker alive for the piece even if SetChecker
      // replaces it meanwhile.
      checker = checker_;
    }
    TSpellingResult result;
    result.Generation = piece.Generation;
    result.Base = piece.Base;
    result.Length = piece.Text.size();
    if (checker) result.Unknown = UnknownWords(*checker, piece.Text);
    callback_(std::move(result));
  }
}

}  // namespace vb
