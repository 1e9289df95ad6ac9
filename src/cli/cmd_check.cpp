// velbrook-cli check: what the parser makes of a template and how many
// articles each multiply type can produce.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "app/json_text.h"
#include "app/language_tools.h"
#include "app/template_input.h"
#include "cli/command.h"
#include "cli/console_progress.h"
#include "cli/io.h"
#include "cli/session.h"
#include "engine/parser_sentences.h"
#include "engine/template_report.h"

namespace vb::cli {
namespace {

std::string PlaceText(const TSpellingIssue& issue) {
  std::string place = issue.StoreLine > 0
                          ? "synonyms line " + std::to_string(issue.StoreLine) + ", "
                          : std::string();
  return place + "line " + std::to_string(issue.Line) + ", column " + std::to_string(issue.Column);
}

std::string SpellingText(const std::string& source, const TSpellChecker& checker,
                         const TSpellingReport& report) {
  std::string out = "Template: " + source + "\n";
  out += "Dictionary: " + checker.Files().Code + " (" + checker.Files().Words + ")\n";
  for (const TSpellingIssue& issue : report.Issues) {
    out += PlaceText(issue) + ": " + issue.Word;
    // A word that is too long is printed without its suggestions, even when it has some.
    if (issue.TooLong) {
      out += " (too long for the dictionary to check)";
    } else if (!issue.Suggestions.empty()) {
      std::string list;
      for (const std::string& s : issue.Suggestions) list += (list.empty() ? "" : ", ") + s;
      out += " (" + list + ")";
    }
    out += "\n";
  }
  out += std::to_string(report.Issues.size()) + " unknown of " +
         std::to_string(report.WordsChecked) + " words checked.\n";
  // These words are only counted; they are not among the Issues printed above.
  if (report.WithoutSuggestions > 0)
    out += std::to_string(report.WithoutSuggestions) +
           " more distinct unknown words are listed without suggestions.\n";
  if (report.Cancelled) out += "Interrupted: the list is incomplete.\n";
  return out;
}

std::string SpellingJson(const std::string& source, const TSpellChecker& checker,
                         const TSpellingReport& report) {
  std::string out = "{\n  \"template\": " + JsonString(source) + ",\n";
  out += "  \"dictionary\": " + JsonText(checker.Files().Code) + ",\n";
  out += "  \"words_checked\": " + std::to_string(report.WordsChecked) + ",\n";
  out += "  \"interrupted\": " + std::string(report.Cancelled ? "true" : "false") + ",\n";
  out += "  \"unknown\": [";
  for (size_t i = 0; i < report.Issues.size(); ++i) {
    const TSpellingIssue& issue = report.Issues[i];
    // The first entry goes on a new line; each later one is preceded by a comma.
    out += i ? ",\n    " : "\n    ";
    out += "{\"where\": " + std::string(issue.StoreLine > 0 ? "\"synonyms\"" : "\"template\"");
    if (issue.StoreLine > 0) out += ", \"store_line\": " + std::to_string(issue.StoreLine);
    out += ", \"line\": " + std::to_string(issue.Line) +
           ", \"column\": " + std::to_string(issue.Column) + ", \"word\": " + JsonText(issue.Word);
    if (issue.TooLong) out += ", \"too_long\": true";
    out += ", \"suggestions\": [";
    for (size_t k = 0; k < issue.Suggestions.size(); ++k)
      out += (k ? ", " : "") + JsonText(issue.Suggestions[k]);
    out += "]}";
  }
  // An empty list closes as "[]" on the same line.
  out += report.Issues.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

// --spelling: the unknown words of the template and its synonym store.
int RunSpellingCheck(const TArgs& args, TSession& session, const std::string& source,
                     const TTemplateInput& input, Encoding enc) {
  // Index 1 is "json"; a missing --format means text, and any other value throws EUsageError.
  const bool json = args.Choice("format", {"text", "json"}).value_or(0) == 1;
  std::string language = args.ValueOr("lang", "");
  // When the value is not a dictionary code, it is loaded as an article language, and the
  // dictionary is chosen by that language's caption.
  if (language.empty() || DictionaryCodesFor(language).empty()) {
    // An article language's caption or file: its caption names the dictionary.
    session.UseLanguage(language);
    language = ArticleLanguageCaption(session.App());
  }
  std::string missing;
  std::unique_ptr<TSpellChecker> checker;
  try {
    // A null checker leaves the reason in `missing`, and that reason becomes the error.
    checker = SpellCheckerFor(language, missing);
  } catch (const ELanguageDataError& e) {
    throw ECliError(e.what());
  }
  if (!checker) throw ECliError(missing);
  // The progress line is turned off by --quiet and for JSON output.
  TConsoleProgress progress(args.Has("quiet") || json);
  const TSpellingReport report =
      CheckTemplateSpelling(*checker, input.Text, input.Synonyms.StoreLines, {}, &progress);
  progress.Finish();
  if (json) {
    const std::string text = SpellingJson(source, *checker, report);
    // The JSON is written as raw bytes, without going through WriteOut and the chosen encoding.
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  } else {
    WriteOut(SpellingText(source, *checker, report), enc);
  }
  // Unknown words still exit 0; only a cancelled check exits with the interrupted code.
  return report.Cancelled ? ExitCode(TCommandEnd::Interrupted) : 0;
}

int RunCheck(const TArgs& args) {
  const std::string& source = args.OnlyPositional("TEMPLATE_FILE or PROJECT.velproj");
  const Encoding enc = args.TextEncoding();
  TSession session;
  TTemplateInput input = LoadTemplateInput(session.App(), source, args.Value("synonyms"),
                                           args.Has("no-original"), enc);
  if (args.Has("spelling")) return RunSpellingCheck(args, session, source, input, enc);
  // This runs only when --spelling was not given, so --format on its own is a usage error.
  if (args.Has("format")) throw EUsageError("--format goes with --spelling");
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
    // BlocksByKind is indexed by the kind's enum value.
    const int64_t count = report.BlocksByKind[static_cast<size_t>(listed.Kind)];
    // Kinds with no blocks are left out; for example 3 choice and 2 synonym blocks give "(3
    // choice, 2 synonym)".
    if (count == 0) continue;
    parts += (parts.empty() ? "" : ", ") + std::to_string(count) + " " + listed.Name;
  }
  // When every listed kind is zero, no parentheses follow the total.
  if (!parts.empty()) out += " (" + parts + ")";
  out += "\nMovable blocks: " + std::to_string(report.MovableBlocks) + "\n";
  out += "Articles each multiply type can produce:\n";
  out += "  sequential: " + report.SequentialArticles.Text() + "\n";
  out += "  parallel:   " + report.ParallelArticles.Text() + "\n";
  out += "  random:     " + report.RandomArticles.Text() + " distinct combinations\n";
  if (auto lang = args.Value("lang")) {
    // A language is loaded only when --lang is given, and its list sizes are added to the report.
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
  // The report goes out in the encoding chosen by --utf8 and --lossy.
  WriteOut(out, enc);
  return 0;
}

}  // namespace

// The numbers in the specs are how many arguments follow each option: 1 for synonyms, lang and
// format, and 0 for the flags.
TCommand CheckCommand() {
  return {"check",
          "report the blocks of a template and how many articles it can give",
          "Usage: velbrook-cli check TEMPLATE_FILE|PROJECT.velproj [OPTIONS]\n\n"
          "Reports the parsed blocks by kind, how many articles each multiply type can\n"
          "produce, brackets that pair with nothing and pick lists that give nothing,\n"
          "by line and column, and synonym store words that would be taken out of a\n"
          "pick list's separator or count or out of a forum tag.\n\n"
          "With --spelling it lists instead every word of the template (each variant of\n"
          "each block) and of its synonym store that the spelling dictionary of the\n"
          "article language does not know, by line and column, with up to three\n"
          "suggestions; unknown words are not errors (the exit code is 0).\n\n"
          "Options:\n"
          "  --synonyms FILE      synonym store: one 'phrase||synonym||synonym' a line\n"
          "                       (replaces a project's own synonyms)\n"
          "  --no-original        do not use the original word as one of its synonyms\n"
          "  --lang NAME|FILE     also load an article language and report its word lists;\n"
          "                       with --spelling, the language or dictionary to check\n"
          "                       against (English, Russian, en_GB, ...)\n"
          "  --spelling           list the words the spelling dictionary does not know\n"
          "  --format text|json   how --spelling prints its list (default text)\n"
          "  --quiet              no progress line\n"
          "  --utf8               read and write UTF-8 instead of Windows-1251\n"
          "  --lossy              with --utf8: put '?' for bytes that are not UTF-8 and\n"
          "                       characters Windows-1251 lacks instead of refusing\n",
          {{"synonyms", 1},
           {"no-original", 0},
           {"lang", 1},
           {"utf8", 0},
           {"lossy", 0},
           {"spelling", 0},
           {"format", 1},
           {"quiet", 0}},
          RunCheck};
}

}  // namespace vb::cli
