// velbrook-cli synonymize and import: commands that change a project file
// and save it.
#include <string>

#include "app/language_tools.h"
#include "app/project_updates.h"
#include "cli/command.h"
#include "cli/console_progress.h"
#include "cli/io.h"
#include "cli/session.h"

namespace vb::cli {
namespace {

// Fills the project's synonym store from a dictionary file or the thesaurus, and saves only when
// the store changed, interrupted or not. Returns 130 after Ctrl+C and 0 otherwise.
int RunSynonymize(const TArgs& args) {
  const std::string& file = args.OnlyPositional("PROJECT.velproj");
  auto dict = args.Value("dict");
  const bool thesaurus = args.Has("thesaurus");
  // Both checks run before the project is loaded, so a usage error never touches the file.
  if (dict && thesaurus) throw EUsageError("give --dict FILE or --thesaurus, not both");
  if (!dict && !thesaurus) throw EUsageError("--dict FILE or --thesaurus is required");
  TSession session;
  session.LoadProject(file);
  // Without --lang an empty string is passed on, and the session picks the language.
  const TLanguageWordLists& lists = session.UseLanguage(args.ValueOr("lang", ""));
  TDictionarySearchOptions options;
  // Without --only-new the options keep their default search kind.
  if (args.Has("only-new")) options.Kind = TDictionarySearchKind::WithoutSynonyms;
  // Constructing the sink installs the Ctrl+C handler, so from here an interrupt sets the cancel
  // flag instead of ending the process.
  TConsoleProgress progress(args.Has("quiet"));
  // The caption comes from the app state the chosen language set up. It selects the thesaurus and
  // appears in the report.
  const std::string language = ArticleLanguageCaption(session.App());
  const TSynonymizeSummary summary =
      thesaurus
          ? SynonymizeProjectFromThesaurus(session.Project(), lists, language, options, &progress)
          : SynonymizeProject(session.Project(), lists, *dict, options, &progress);
  // The status line on standard error is erased before the report goes to standard output, so a
  // terminal does not show the two mixed.
  progress.Finish();
  // When nothing changed the file is left byte for byte as it was.
  if (summary.Changed) session.SaveProject();
  const TDictionarySearchStats& stats = summary.Stats;
  std::string out =
      (thesaurus ? "Thesaurus: " + language + " (" + std::to_string(stats.LinesRead) + " entries)\n"
                 : "Dictionary: " + *dict + " (" + std::to_string(stats.LinesRead) + " lines)\n");
  // For example, 120 lines before and 150 after, with 30 new, 5 extended and 2 marked, print as
  // 'Store lines: 120 -> 150 (30 new, 5 extended, 2 marked as near matches to check)'.
  out += "Store lines: " + std::to_string(summary.LinesBefore) + " -> " +
         std::to_string(summary.LinesAfter) + " (" + std::to_string(stats.EntriesAdded) + " new, " +
         std::to_string(stats.EntriesExtended) + " extended, " + std::to_string(stats.Marked) +
         " marked as near matches to check)\n";
  if (stats.Cancelled) out += "Interrupted: what was found so far is kept.\n";
  out +=
      summary.Changed ? "Saved " + file + "\n" : "Nothing changed; " + file + " left as it was.\n";
  WriteOut(out, Encoding::Cp1251);
  return ExitCode(stats.Cancelled ? TCommandEnd::Interrupted : TCommandEnd::Done);
}

// Merges synonyms or links from the --from project into the loaded one and saves only when that
// changed it. Once parsing succeeds it returns 0.
int RunImport(const TArgs& args) {
  const std::string& file = args.OnlyPositional("PROJECT.velproj");
  auto from = args.Value("from");
  if (!from) throw EUsageError("--from OTHER.velproj is required");
  // Each flag adds 1, so the sum is the number of kinds given. Zero, or two or more, is a usage
  // error.
  const int kinds = args.Has("synonyms") + args.Has("synonyms-for-words") + args.Has("links");
  if (kinds != 1)
    throw EUsageError("give exactly one of --synonyms, --synonyms-for-words, --links");
  TSession session;
  session.LoadProject(file);
  // The other project's path reaches the import routines through the dialogs' open name, as a
  // chosen file would. It has to be set before either import runs.
  session.Dialogs().OpenName = *from;
  std::string what;
  TImportSummary summary;
  if (args.Has("links")) {
    summary = ImportLinksFromProject(session.App());
    what = "links";
  } else {
    const bool existing = args.Has("synonyms-for-words");
    // Only the word-restricted import loads a language; for the other kinds --lang is ignored.
    if (existing) session.UseLanguage(args.ValueOr("lang", ""));
    summary = ImportSynonymsFromProject(
        session.App(), existing ? TSynonymImport::ExistingWords : TSynonymImport::AllSynonyms);
    what = "synonym lines";
  }
  const TImportResult& result = summary.Result;
  const bool changed = summary.Changed;
  if (changed) session.SaveProject();
  std::string out =
      "Imported from " + *from + ": " + std::to_string(result.Added) + " " + what + " added";
  // The extended count is printed for synonym lines only.
  if (what != "links") out += ", " + std::to_string(result.Extended) + " extended";
  out += "\n";
  out += changed ? "Saved " + file + "\n" : "Nothing changed; " + file + " left as it was.\n";
  WriteOut(out, Encoding::Cp1251);
  return 0;
}

}  // namespace

// Each option is listed with the number of values it takes: 1 for --dict and --lang, 0 for the
// flags.
TCommand SynonymizeCommand() {
  return {"synonymize",
          "fill a project's synonyms from a dictionary file",
          "Usage: velbrook-cli synonymize PROJECT.velproj --dict FILE|--thesaurus [OPTIONS]\n\n"
          "Reads the dictionary line by line and adds, for every word or phrase of the\n"
          "article that the dictionary knows, its synonyms to the project's store; then\n"
          "saves the project. Entries found only through pseudo-lemmatised words are\n"
          "near matches, to be checked. Dictionary lines: 'word<TAB>syn,syn', 'word||syn||syn'\n"
          "or 'word|syn|syn'; an optional first line '#Sep=W;S' names the separators.\n"
          "With --thesaurus the system thesaurus of the article language is read instead\n"
          "(the packages mythes-en-us and mythes-ru bring them); its synonyms go through\n"
          "the same rules, without antonyms and broader or related terms.\n"
          "Ctrl+C stops the search and keeps what was found.\n\n"
          "Options:\n"
          "  --dict FILE          the dictionary (Windows-1251 text)\n"
          "  --thesaurus          the installed thesaurus of the article language\n"
          "  --only-new           only words and phrases that have no synonyms yet\n"
          "  --lang NAME|FILE     article language (a shipped language's name or a\n"
          "                       .lngopt file; default: the first shipped one)\n"
          "  --quiet              no progress line\n",
          {{"dict", 1}, {"thesaurus", 0}, {"only-new", 0}, {"lang", 1}, {"quiet", 0}},
          RunSynonymize};
}

// RunImport enforces that exactly one of the three value-less kind flags is given.
TCommand ImportCommand() {
  return {"import",
          "take synonyms or links over from another project",
          "Usage: velbrook-cli import PROJECT.velproj --from OTHER.velproj WHAT [OPTIONS]\n\n"
          "Merges part of another project into this one and saves it. WHAT is one of:\n"
          "  --synonyms             every synonym line of the other project\n"
          "  --synonyms-for-words   only lines whose word or phrase occurs in this article\n"
          "  --links                the links this project does not have yet\n\n"
          "Options:\n"
          "  --from OTHER.velproj   the project to take them from (required)\n"
          "  --lang NAME|FILE       article language for --synonyms-for-words\n",
          {{"from", 1}, {"synonyms", 0}, {"synonyms-for-words", 0}, {"links", 0}, {"lang", 1}},
          RunImport};
}

}  // namespace vb::cli
