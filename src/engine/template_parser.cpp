/*
 * Holds the forum tag-name table and runs the parser's stages in a fixed order over one text, all
 * drawing ids from one allocator.
 */
#include "engine/template_parser.h"

#include "engine/parser_stages.h"

namespace vb {

const std::array<std::string_view, 29> BbcodeTagNames = {
    "*",      "a",   "align", "b",       "bbcode", "caption", "center", "code",  "color", "cut",
    "email",  "i",   "img",   "justify", "left",   "list",    "nobb",   "quote", "right", "s",
    "strike", "sub", "sup",   "table",   "td",     "th",      "tr",     "u",     "url"};

bool IsBbcodeTagName(std::string_view word) {
  for (std::string_view name : BbcodeTagNames)
    if (name == word) return true;
  return false;
}

TSentenceList ParseTemplate(std::string& text, const TSynonymSource& synonyms) {
  TSentenceList result;
  // The allocator is built from the text before any stage rewrites it.
  parser_stages::TIdAllocator ids(text);
  parser_stages::ExtractUnchangedBlocks(text, result, ids);
  parser_stages::ExtractSynonymPoints(text, result, ids, synonyms);
  // Spin blocks run last, so they can adopt as children the top-level blocks whose placeholders
  // earlier stages left inside their content.
  parser_stages::ExtractSpinBlocks(text, result, ids);
  return result;
}

TParsedTemplate ParseTemplateCopy(std::string_view text, const TSynonymSource& synonyms) {
  TParsedTemplate parsed;
  // The parse rewrites this copy, leaving the caller's text untouched.
  parsed.TemplateText = std::string(text);
  parsed.Blocks = ParseTemplate(parsed.TemplateText, synonyms);
  return parsed;
}

}  // namespace vb
