/*
 * Gives the translator the catalogue's do-not-ask check box caption, its four title captions and
 * its message texts as named properties. Each getter and setter passes straight through to the
 * TMsgArray it refers to. Property names are matched with AnsiSameText; a name that matches none
 * reads as std::nullopt and is ignored when written.
 */
#include "config/msg_array_node.h"

#include "text/cp1251.h"

namespace vb {

std::optional<std::string> TMsgArrayNode::Text(std::string_view property) const {
  if (AnsiSameText(property, "AgainCheckCaption")) return catalogue_.AgainCheckCaption();
  if (AnsiSameText(property, "ErrorCaption")) return catalogue_.ErrorCaption();
  if (AnsiSameText(property, "InformationCaption")) return catalogue_.InformationCaption();
  if (AnsiSameText(property, "QuestionCaption")) return catalogue_.QuestionCaption();
  if (AnsiSameText(property, "WarningCaption")) return catalogue_.WarningCaption();
  // Callers get nullopt rather than an empty string for a property this node does not have.
  return std::nullopt;
}

void TMsgArrayNode::SetText(std::string_view property, const std::string& value) {
  if (AnsiSameText(property, "AgainCheckCaption"))
    catalogue_.SetAgainCheckCaption(value);
  else if (AnsiSameText(property, "ErrorCaption"))
    catalogue_.SetErrorCaption(value);
  else if (AnsiSameText(property, "InformationCaption"))
    catalogue_.SetInformationCaption(value);
  else if (AnsiSameText(property, "QuestionCaption"))
    catalogue_.SetQuestionCaption(value);
  else if (AnsiSameText(property, "WarningCaption"))
    catalogue_.SetWarningCaption(value);
}

std::optional<std::vector<std::string>> TMsgArrayNode::Lines(std::string_view property) const {
  if (AnsiSameText(property, "MessagesText")) return catalogue_.MessagesText();
  return std::nullopt;
}

void TMsgArrayNode::SetLines(std::string_view property, const std::vector<std::string>& lines) {
  // Goes through SetMessagesText, which rewrites the text field of each entry; entries past the
  // end of lines keep their text.
  if (AnsiSameText(property, "MessagesText")) catalogue_.SetMessagesText(lines);
}

}  // namespace vb
