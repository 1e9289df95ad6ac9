#include "generation/result_save.h"

namespace vb {

TResultSaveOutcome SaveResultArticles(TGeneratedArticles& articles,
                                      const TResultSaveRequest& request) {
  // The texts are copied under the lock and written outside it.
  std::vector<std::pair<int32_t, std::string>> chosen;
  {
    TGeneratedArticles::TWriteAccess list(articles);
    const auto count = static_cast<int32_t>(list->Count());
    auto take = [&](int32_t position) {
      if (position < 0 || position >= count) return;
      const auto& item = *(*list)[static_cast<size_t>(position)];
      chosen.emplace_back(item.Index, item.Text);
    };
    if (request.Positions.empty())
      for (int32_t i = 0; i < count; ++i) take(i);
    else
      for (int32_t position : request.Positions) take(position);
  }
  TCloneOptions options;
  options.OutputType = ToStored(request.ToFolder ? TOutputType::Files : TOutputType::SingleFile);
  (request.ToFolder ? options.TargetDir : options.TargetFile) = request.Target;
  options.FileExtension = request.FileExtension;
  TResultSaveOutcome outcome;
  for (size_t i = 0; i < chosen.size(); ++i) {
    // The single file is replaced by the first article written: it goes
    // as article 1 does in a run.
    const int32_t number = request.ToFolder ? chosen[i].first : static_cast<int32_t>(i) + 1;
    TWriteFailure failure;
    if (WriteArticle(chosen[i].second, number, options, std::nullopt, &failure)) {
      ++outcome.Written;
    } else if (!failure.Path.empty()) {
      outcome.Failure = failure;
      break;
    }
  }
  return outcome;
}

}  // namespace vb
