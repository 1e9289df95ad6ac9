// velbrook-make-project: writes a reference project for whole-program runs
// of velbrook-cli, generated or around an article read from a file (as is,
// Windows-1251, no synonyms or links yet).
//   velbrook-make-project BYTES SEED OUT.velproj
//   velbrook-make-project --article ARTICLE.txt OUT.velproj
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "config/msg_array.h"
#include "config/program_messages.h"
#include "project/project.h"
#include "project/project_commands.h"
#include "project/project_form.h"
#include "support/template_generator.h"
#include "text/strings.h"

namespace {

// Answers the save question with the output path from the command line and declines opening and
// exporting, so SaveProjectAs writes there without asking.
class NamedSave : public vb::TProjectDialogs {
 public:
  explicit NamedSave(std::string name) : name_(std::move(name)) {}
  std::optional<std::string> AskOpenFileName() override { return std::nullopt; }
  std::optional<std::string> AskSaveFileName() override { return name_; }
  std::optional<std::string> AskExportFileName() override { return std::nullopt; }

 private:
  std::string name_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr,
                 "usage: velbrook-make-project BYTES SEED OUT.velproj\n"
                 "       velbrook-make-project --article ARTICLE.txt OUT.velproj\n");
    return 2;
  }
  // With "--article", argv[2] is the article and argv[3] the output; otherwise argv[1] and argv[2]
  // are size and seed.
  const bool fromFile = std::string(argv[1]) == "--article";
  vb::bench::GeneratedTemplate generated;
  if (fromFile) {
    std::ifstream in(argv[2], std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // An unreadable or empty article ends with exit code 1 before any project is built.
    if (!in || text.str().empty()) {
      std::fprintf(stderr, "velbrook-make-project: %s: cannot read the article\n", argv[2]);
      return 1;
    }
    generated.Text = text.str();
  } else {
    // Text that is not a number parses as 0 rather than failing.
    const auto bytes = static_cast<size_t>(std::strtoull(argv[1], nullptr, 10));
    const auto seed = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
    generated = vb::bench::GenerateTemplate(bytes, seed);
  }

  vb::TProject project;
  vb::TSimpleApplication app;
  // The form is tied to the application and made its main form before the commands are built on
  // it.
  vb::TProjectForm form(project, "frmMain", &app);
  app.SetMainForm(&form);
  vb::TMsgArray messages;
  vb::LoadProgramMessages(messages);
  NamedSave dialogs(argv[3]);
  vb::TProjectCommands commands(form, messages, dialogs);
  // A read article leaves SynonymLines empty, so its synonym store stays empty.
  project.SetArticleLines(vb::SplitLines(generated.Text));
  project.Synonyms().Store().SetLines(generated.SynonymLines);
  // Only generated projects get the two example links.
  if (!fromFile)
    project.Links().SetEntries(
        {"https://example.com/a.html [garden,tools]", "https://example.com/b.html [water]"});
  try {
    // Exceptions from saving are reported and give exit code 1.
    commands.SaveProjectAs();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velbrook-make-project: %s\n", e.what());
    return 1;
  }
  return 0;
}
