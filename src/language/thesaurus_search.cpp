/*
 * Presents a thesaurus data file as dictionary lines, so the dictionary search can use it
 * unchanged. A separator line comes first. Then there is one line per entry that has spinnable
 * synonyms: the word, a tab, and the synonyms joined by "||". Progress is the byte position in the
 * data file.
 */
#include "language/thesaurus_search.h"

#include "language/thesaurus.h"
#include "project/synonym_store.h"

namespace vb {

namespace {

class TThesaurusLines : public TLineSource {
 public:
  // Members are built in declaration order: data_ first, then codec_ from its first line, then
  // entries_ reading on from there.
  explicit TThesaurusLines(const TThesaurusFiles& files)
      : data_(files.Data, "thesaurus"),
        codec_(ReadThesaurusEncoding(data_, files.Data)),
        entries_(data_, codec_) {}

  bool Next(std::string_view& line) override {
    if (!started_) {
      started_ = true;
      // The separator line the dictionary search reads first, matching the tab and "||" used
      // below.
      line = "#Sep=#09;||";
      return true;
    }
    TThesaurusEntry entry;
    while (entries_.Next(entry)) {
      const std::vector<std::string> synonyms = SpinnableSynonyms(entry);
      // A word holding a tab or bar would break the line format.
      if (synonyms.empty() || entry.Word.find_first_of("\t|") != std::string::npos) continue;
      line_ = entry.Word;
      line_ += '\t';
      for (size_t i = 0; i < synonyms.size(); ++i) {
        if (i > 0) line_ += "||";
        line_ += synonyms[i];
      }
      // The view points into line_ and stays valid until the next call.
      line = line_;
      return true;
    }
    return false;
  }
  int64_t Consumed() const override { return data_.Consumed(); }
  int64_t Size() const override { return data_.Size(); }

 private:
  TFileLineReader data_;
  TTextCodec codec_;
  TThesaurusEntryReader entries_;
  bool started_ = false;
  std::string line_;
};

}  // namespace

std::unique_ptr<TLineSource> OpenThesaurusLines(const TThesaurusFiles& files) {
  return std::make_unique<TThesaurusLines>(files);
}

TDictionarySearchRun ReadThesaurus(TSynonymList& list, const TLanguageWordLists& lists,
                                   std::string_view article, const TThesaurusFiles& files,
                                   const TDictionarySearchOptions& options, TProgressSink* progress,
                                   const std::string& status) {
  return ReadDictionaryLines(
      list, lists, article,
      [&files]() -> std::unique_ptr<TLineSource> {
        try {
          return OpenThesaurusLines(files);
        } catch (const ELanguageDataError& e) {
          // Converted so it is kept in the result as a dictionary error; ReadDictionaryLines
          // converts file-read errors itself.
          throw EDictionaryError(e.what());
        }
      },
      options, progress, status);
}

}  // namespace vb
