// Several views watching one project: every listener hears each change, the
// project keeps its own handlers of the lists, and a removed listener hears
// nothing more.
#include <gtest/gtest.h>

#include <vector>

#include "project/project.h"

namespace vb {
namespace {

using C = TProjectChange;

// The listener captures this, so a Recorder must stay where it was built; the token is kept for
// RemoveListener.
struct Recorder {
  std::vector<C> heard;
  TListenerToken token = 0;
  explicit Recorder(TProject& p) {
    token = p.AddListener([this](C c) { heard.push_back(c); });
  }
};

TEST(ProjectListeners, EditsAndTheModifiedFlagReachEveryListener) {
  TProject project;
  Recorder a(project), b(project);
  project.EditArticleText("one");
  project.EditArticleText("two");  // Modified is already set: heard once
  EXPECT_EQ(a.heard, (std::vector<C>{C::Article, C::Modified, C::Article}));
  EXPECT_EQ(b.heard, a.heard);

  // The second call changes nothing and is not heard, which leaves 4 entries.
  project.SetModified(false);
  project.SetModified(false);
  EXPECT_EQ(a.heard.back(), C::Modified);
  EXPECT_EQ(a.heard.size(), 4u);

  // An option toggle is heard as Options followed by Modified, since the flag was cleared just
  // before.
  project.ToggleOption(TProjectOption::DeleteSpaces);
  EXPECT_EQ(a.heard, (std::vector<C>{C::Article, C::Modified, C::Article, C::Modified, C::Options,
                                     C::Modified}));

  ASSERT_TRUE(project.RemoveListener(b.token));
  project.SetLastProject("/p/x.velproj");
  EXPECT_EQ(a.heard.back(), C::LastProject);
  EXPECT_EQ(b.heard.size(), 6u);  // nothing after its removal
}

// A view's listener on the link list is added beside the project's own handler; MoveUp must reach
// both exactly once.
TEST(ProjectListeners, ListCommandsNotifyWithoutReplacingTheProjectsHandler) {
  TProject project;
  Recorder watcher(project);
  int linkViews = 0;
  const TListenerToken view = project.Links().ModifiedListeners().AddListener([&] { ++linkViews; });
  project.Links().SetEntries({"http://a [x]", "http://b [y]"});
  project.Links().Select(1);
  ASSERT_TRUE(project.Links().MoveUp());
  EXPECT_TRUE(project.Modified());  // the project's own handler still runs
  EXPECT_EQ(linkViews, 1);
  EXPECT_EQ(watcher.heard, (std::vector<C>{C::Links, C::Modified}));

  project.SetModified(false);
  // Once the view is removed, a synonym delete no longer reaches linkViews, while the project
  // still hears Synonyms and then Modified.
  project.Links().ModifiedListeners().RemoveListener(view);
  project.Synonyms().Store().SetLines({"word||other"});
  project.Synonyms().Rebuild();
  project.Synonyms().Select(0);
  ASSERT_TRUE(project.Synonyms().DeleteSelected());
  EXPECT_TRUE(project.Modified());
  EXPECT_EQ(linkViews, 1);
  EXPECT_EQ(watcher.heard.back(), C::Modified);
  EXPECT_EQ(watcher.heard[watcher.heard.size() - 2], C::Synonyms);
}

// These loading calls each notify, yet none sets Modified, so Modified never appears in the
// sequence.
TEST(ProjectListeners, ALoadIsHeardButDoesNotSetModified) {
  TProject project;
  Recorder watcher(project);
  project.SetArticleLines({"loaded"});
  project.SetOption(TProjectOption::WordWrap, false);
  project.ClearContent();
  project.ContentReplaced();
  EXPECT_FALSE(project.Modified());
  EXPECT_EQ(watcher.heard,
            (std::vector<C>{C::Article, C::Options, C::Article, C::Options, C::Content}));
}

}  // namespace
}  // namespace vb
