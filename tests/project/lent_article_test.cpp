// The article lent to a view: after an edit there, every read of the
// project takes the view's text; a load, an edit through the project or a
// new project drops the pending edit; ending the loan keeps what was typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/project.h"

namespace vb {
namespace {

using Lines = std::vector<std::string>;

struct LentProject {
  TProject project;
  Lines view{"typed"};
  int pulls = 0;
  LentProject() {
    project.SetArticleLines({"loaded"});
    project.LendArticle([this] {
      ++pulls;
      return view;
    });
  }
};

TEST(LentArticle, ReadsSeeTheEditOnceAndOnlyAfterAnEdit) {
  LentProject p;
  EXPECT_EQ(p.project.ArticleLines(), Lines{"loaded"});
  EXPECT_EQ(p.pulls, 0);
  EXPECT_FALSE(p.project.Modified());

  p.project.ArticleEdited();
  p.view = {"typed", "more"};
  EXPECT_TRUE(p.project.Modified());
  EXPECT_EQ(p.project.ArticleText(), "typed\r\nmore");
  EXPECT_EQ(p.project.ArticleLines(), (Lines{"typed", "more"}));
  EXPECT_EQ(p.pulls, 1);  // taken once per edit, not on every read
}

TEST(LentArticle, LinesSetByTheProjectReplaceAPendingEdit) {
  struct Case {
    const char* name;
    void (*replace)(TProject&);
    Lines expected;
  };
  const Case cases[] = {
      {"load", [](TProject& p) { p.SetArticleLines({"file"}); }, {"file"}},
      {"edit", [](TProject& p) { p.EditArticleText("import"); }, {"import"}},
      {"new project", [](TProject& p) { p.ClearContent(); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LentProject p;
    p.project.ArticleEdited();
    c.replace(p.project);
    EXPECT_EQ(p.project.ArticleLines(), c.expected);
    EXPECT_EQ(p.pulls, 0);
  }
}

TEST(LentArticle, EndingTheLoanKeepsThePendingEdit) {
  LentProject p;
  p.project.ArticleEdited();
  p.project.LendArticle({});
  p.view = {"changed after the view went"};
  EXPECT_EQ(p.project.ArticleLines(), Lines{"typed"});
  // Without a source an edit mark only sets Modified.
  p.project.SetModified(false);
  p.project.ArticleEdited();
  EXPECT_TRUE(p.project.Modified());
  EXPECT_EQ(p.project.ArticleLines(), Lines{"typed"});
}

}  // namespace
}  // namespace vb
