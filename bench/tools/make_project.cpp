// velbrook-make-project: writes a generated reference project for
// whole-program runs of velbrook-cli.
//   velbrook-make-project BYTES SEED OUT.velproj
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/msg_array.h"
#include "project/project.h"
#include "project/project_commands.h"
#include "project/project_form.h"
#include "support/template_generator.h"
#include "text/strings.h"

namespace {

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
    std::fprintf(stderr, "usage: velbrook-make-project BYTES SEED OUT.velproj\n");
    return 2;
  }
  const auto bytes = static_cast<size_t>(std::strtoull(argv[1], nullptr, 10));
  const auto seed = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
  vb::bench::GeneratedTemplate generated = vb::bench::GenerateTemplate(bytes, seed);

  vb::TProject project;
  vb::TSimpleApplication app;
  vb::TProjectForm form(project, "frmMain", &app);
  app.SetMainForm(&form);
  vb::TMsgArray messages;
  vb::LoadProgramMessages(messages);
  NamedSave dialogs(argv[3]);
  vb::TProjectCommands commands(form, messages, dialogs);
  project.SetArticleLines(vb::SplitLines(generated.Text));
  project.Synonyms().Store().SetLines(generated.SynonymLines);
  project.Links().SetEntries({"https://example.com/a.html [garden,tools]",
                              "https://example.com/b.html [water]"});
  try {
    commands.SaveProjectAs();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velbrook-make-project: %s\n", e.what());
    return 1;
  }
  return 0;
}
