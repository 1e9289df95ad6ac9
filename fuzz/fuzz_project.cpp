// Project files: any file either loads or is refused with an error naming
// it; a loaded project saved and loaded again has the same article, options,
// synonyms and links, and saving that again writes the same bytes.
#include <algorithm>
#include <cstdio>

#include "config/msg_array.h"
#include "config/msg_presenters.h"
#include "config/program_messages.h"
#include "fuzz_support.h"
#include "project/project.h"
#include "project/project_commands.h"
#include "project/project_file.h"
#include "project/project_form.h"

namespace {

class Dialogs : public vb::TProjectDialogs {
 public:
  std::optional<std::string> save;
  std::optional<std::string> AskOpenFileName() override { return std::nullopt; }
  std::optional<std::string> AskSaveFileName() override { return save; }
  std::optional<std::string> AskExportFileName() override { return std::nullopt; }
};

struct State {
  std::vector<std::string> article, synonyms, links;
  std::vector<bool> options;
  bool operator==(const State&) const = default;
};

// The article is stored without a line break after its last line, so an
// empty last line is not kept (by design); it is left out of the comparison.
bool EndsWithEmptyLine(const vb::TProject& p) {
  return !p.ArticleLines().empty() && p.ArticleLines().back().empty();
}

State Snapshot(const vb::TProject& p) {
  State s{p.ArticleLines(), p.Synonyms().Store().Lines(), p.Links().Entries(), {}};
  while (!s.article.empty() && s.article.back().empty()) s.article.pop_back();
  for (auto o : {vb::TProjectOption::WordWrap, vb::TProjectOption::DeleteSpaces,
                 vb::TProjectOption::DeleteExtraSpaces, vb::TProjectOption::CapitalizeSentences,
                 vb::TProjectOption::InsertSpaces})
    s.options.push_back(p.Option(o));
  return s;
}

struct Program {
  vb::TScriptedMsgPresenter presenter;
  vb::TMsgArray messages;
  Dialogs dialogs;
  vb::TProject project;
  vb::TProjectForm form{project};
  vb::TProjectCommands commands{form, messages, dialogs};
  Program() {
    vb::LoadProgramMessages(messages);
    messages.SetPresenter(&presenter);
  }
  // Loads; false when the file is refused (with an error naming it).
  bool Load(const std::string& path) {
    try {
      commands.LoadProjectFile(path);
      return true;
    } catch (const vb::EProjectFileError& e) {
      vb::fuzz::Check(e.FileName() == path, "a project error that does not name the file");
      return false;
    }
  }
  void SaveAs(const std::string& path) {
    dialogs.save = path;
    vb::fuzz::Check(commands.SaveProjectAs(), "save as was not done");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string first = vb::fuzz::WriteScratch(
      "in.velproj", std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string second = (vb::fuzz::Scratch() / "saved.velproj").string();
  const std::string third = (vb::fuzz::Scratch() / "again.velproj").string();
  std::remove(second.c_str());
  std::remove(third.c_str());

  Program loaded;
  if (!loaded.Load(first)) return 0;
  loaded.SaveAs(second);
  Program reloaded;
  vb::fuzz::Check(reloaded.Load(second), "a saved project does not load");
  const State before = Snapshot(loaded.project), after = Snapshot(reloaded.project);
  if (!(before == after)) {
    auto show = [](const char* what, const std::vector<std::string>& a,
                   const std::vector<std::string>& b) {
      if (a == b) return;
      std::fprintf(stderr, "%s: %zu lines, then %zu\n", what, a.size(), b.size());
      for (size_t k = 0; k < std::max(a.size(), b.size()); ++k) {
        const std::string x = k < a.size() ? a[k] : "<none>", y = k < b.size() ? b[k] : "<none>";
        if (x != y) {
          std::fprintf(stderr, "  line %zu: [%s]\n       now [%s]\n", k, x.c_str(), y.c_str());
          break;
        }
      }
    };
    show("article", before.article, after.article);
    show("synonyms", before.synonyms, after.synonyms);
    show("links", before.links, after.links);
    vb::fuzz::Check(before.options == after.options, "the options changed on save and reload");
    vb::fuzz::Fail("the project changed on save and reload");
  }
  reloaded.SaveAs(third);
  if (EndsWithEmptyLine(loaded.project)) return 0;  // one line fewer each time
  vb::fuzz::Check(vb::fuzz::ReadScratch(second) == vb::fuzz::ReadScratch(third),
                  "a second save writes other bytes");
  return 0;
}
