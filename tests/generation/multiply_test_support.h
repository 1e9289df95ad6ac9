// Helpers of the multiply-run tests: a request with quiet defaults (program
// window, no clean-up, empty prefix and suffix, so that a kept article is the
// raw assembled text), and a run that returns the kept records.
#pragma once

#include <string>
#include <vector>

#include "config/msg_array.h"
#include "config/program_messages.h"
#include "generation/multiply_run.h"

namespace vb::test {

inline TMultiplyRequest QuietRequest(std::string templateText,
                                     int32_t mode = ToStored(TGenerationMode::Random)) {
  TMultiplyRequest request;
  request.TemplateText = std::move(templateText);
  request.Mode = mode;
  TCloneOptions& o = request.Options;
  o.OutputType = ToStored(TOutputType::ProgramWindow);
  o.ArticlePrefix.clear();
  o.ArticleSuffix.clear();
  o.Cleanup = {false, false, false, false};
  o.Compare = false;
  return request;
}

struct TRunOutput {
  TMultiplyResult Result;
  std::vector<TVariantItem> Articles;  // copies of the kept records, in list order
};

inline TRunOutput RunMultiply(const TMultiplyRequest& request, TMultiplyRunOptions options = {},
                              TProgressSink* progress = nullptr) {
  static const TMsgArray messages = [] {
    TMsgArray m;
    LoadProgramMessages(m);
    return m;
  }();
  TGeneratedArticles generated;
  TRunOutput out;
  out.Result = TMultiplyRun(generated, messages, progress, options).Execute(request);
  TGeneratedArticles::TReadAccess list(generated);
  for (const TVariantItem* item : *list) out.Articles.push_back(*item);
  return out;
}

inline std::vector<std::string> Texts(const std::vector<TVariantItem>& articles) {
  std::vector<std::string> texts;
  for (const auto& a : articles) texts.push_back(a.Text);
  return texts;
}

}  // namespace vb::test
