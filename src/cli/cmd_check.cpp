// velbrook-cli check: what the parser makes of a template and how many
// articles each multiply type can produce.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/template_input.h"
#include "cli/command.h"
#include "cli/io.h"
#include "cli/session.h"
#include "engine/parser_sentences.h"
#include "engine/template_report.h"

namespace vb::cli {
namespace {

int RunCheck(const Args& args) {
  const std::string& source = args.OnlyPositional("TEMPLATE_FILE or PROJECT.velproj");
  const Encoding enc = args.TextEncoding();
  Session session;
  TTemplateInput input = LoadTemplateInput(session.App(), source, args.Value("synonyms"),
                                           args.Has("no-original"), enc);
  TTemplateReport report = AnalyzeTemplate(input.Text, input.Synonyms);

  // Kinds in the order they are listed, with the names they are listed by.
  static const struct {
    TSentenceKind Kind;
    const char* Name;
  } kKindsListed[] = {
      {TSentenceKind::Choice, "choice"},       {TSentenceKind::PickList, "pick list"},
      {TSentenceKind::Shuffle, "shuffle"},     {TSentenceKind::Synonym, "synonym"},
      {TSentenceKind::Unchanged, "unchanged"}, {TSentenceKind::None, "empty pick list"},
  };
  // The file name is the system's bytes; the report below is the core's text.
  WriteSystemText("Template: " + source + "\n");
  std::string out = "Blocks: " + std::to_string(report.TotalBlocks());
  std::string parts;
  for (const auto& listed : kKindsListed) {
    const int64_t count = report.BlocksByKind[static_cast<size_t>(listed.Kind)];
    if (count == 0) continue;
    parts += (parts.empty() ? "" : ", ") + std::to_string(count) + " " + listed.Name;
  }
  if (!parts.empty()) out += " (" + parts + ")";
  out += "\nMovable blocks: " + std::to_string(report.MovableBlocks) + "\n";
  out += "Articles each multiply type can produce:\n";
  out += "  sequential: " + report.SequentialArticles.Text() + "\n";
  out += "  parallel:   " + report.ParallelArticles.Text() + "\n";
  out += "  random:     " + report.RandomArticles.Text() + " distinct combinations\n";
  if (auto lang = args.Value("lang")) {
    const TLanguageWordLists& lists = session.UseLanguage(*lang);
    out += "Language: " + std::to_string(lists.StopSymbols().size()) + " stop symbols, " +
           std::to_string(lists.StopWords().size()) + " stop words, " +
           std::to_string(lists.AdjectiveEndings().size()) + " adjective and " +
           std::to_string(lists.NounEndings().size()) + " noun endings\n";
  }
  if (report.Warnings.empty()) {
    out += "No unmatched brackets.\n";
  } else {
    out += "Warnings:\n";
    for (const auto& w : report.Warnings) out += "  " + w.Text() + "\n";
  }
  for (const TTextPlace& place : report.EmptyPickLists)
    out += "Empty pick list (gives nothing): line " + std::to_string(place.Line) + ", column " +
           std::to_string(place.Column) + "\n";
  // A store line added by hand may hit markup; that is the user's choice,
  // named here so that a broken pick list is not a surprise.
  for (const TMarkupHit& hit : report.MarkupHits) out += "Markup hit: " + hit.Text() + "\n";
  WriteOut(out, enc);
  return 0;
}

}  // namespace

Command CheckCommand() {
  return {"check",
          "report the blocks of a template and how many articles it can give",
          "Usage: velbrook-cli check TEMPLATE_FILE|PROJECT.velproj [OPTIONS]\n\n"
          "Reports the parsed blocks by kind, how many articles each multiply type can\n"
          "produce, brackets that pair with nothing and pick lists that give nothing,\n"
          "by line and column, and synonym store words that would be taken out of a\n"
          "pick list's separator or count or out of a forum tag.\n\n"
          "Options:\n"
          "  --synonyms FILE      synonym store: one 'phrase||synonym||synonym' a line\n"
          "                       (replaces a project's own synonyms)\n"
          "  --no-original        do not use the original word as one of its synonyms\n"
          "  --lang NAME|FILE     also load an article language and report its word lists\n"
          "  --utf8               read and write UTF-8 instead of Windows-1251\n"
          "  --lossy              with --utf8: put '?' for bytes that are not UTF-8 and\n"
          "                       characters Windows-1251 lacks instead of refusing\n",
          {{"synonyms", 1}, {"no-original", 0}, {"lang", 1}, {"utf8", 0}, {"lossy", 0}},
          RunCheck};
}

}  // namespace vb::cli
