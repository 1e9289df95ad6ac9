// TMsgArrayNode: the message catalogue as the interface translator sees it,
// a component named "MsgArray1" with the text properties
// "AgainCheckCaption", "ErrorCaption", "InformationCaption",
// "QuestionCaption", "WarningCaption" and the string list "MessagesText"
// (one message text a line, line breaks kept as "%0D%0A"). Refers to the
// catalogue, which must outlive it. User-interface thread.
#pragma once

#include "config/msg_array.h"
#include "config/translation_node.h"

namespace vb {

class TMsgArrayNode : public TTranslationNode {
 public:
  explicit TMsgArrayNode(TMsgArray& catalogue) : catalogue_(catalogue) {}

  std::string Name() const override { return "MsgArray1"; }
  std::optional<std::string> Text(std::string_view property) const override;
  void SetText(std::string_view property, const std::string& value) override;
  std::optional<std::vector<std::string>> Lines(std::string_view property) const override;
  void SetLines(std::string_view property, const std::vector<std::string>& lines) override;
  void ForEachChild(const std::function<void(TTranslationNode&)>&) override {}

 private:
  TMsgArray& catalogue_;
};

}  // namespace vb
