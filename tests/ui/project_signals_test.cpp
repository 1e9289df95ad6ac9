// The project's notifications reach the window's views as Qt signals: each
// change once, a replaced project as one signal of its own, the Modified
// flag with its value; nothing once the adapter is gone.
#include "ui/platform/project_signals.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

namespace vb::ui {
namespace {

TEST(ProjectSignals, EachChangeOfTheProjectIsOneSignal) {
  TProject project;
  auto adapter = std::make_unique<ProjectSignals>(project);
  QSignalSpy article(adapter.get(), &ProjectSignals::articleChanged);
  QSignalSpy options(adapter.get(), &ProjectSignals::optionsChanged);
  QSignalSpy synonyms(adapter.get(), &ProjectSignals::synonymsChanged);
  QSignalSpy links(adapter.get(), &ProjectSignals::linksChanged);
  QSignalSpy modified(adapter.get(), &ProjectSignals::modifiedChanged);
  QSignalSpy replaced(adapter.get(), &ProjectSignals::contentReplaced);
  QSignalSpy recent(adapter.get(), &ProjectSignals::recentProjectsChanged);

  project.EditArticleText("text");
  EXPECT_EQ(article.count(), 1);
  ASSERT_EQ(modified.count(), 1);
  EXPECT_TRUE(modified.takeFirst().at(0).toBool());
  project.SetModified(false);
  ASSERT_EQ(modified.count(), 1);
  EXPECT_FALSE(modified.takeFirst().at(0).toBool());

  project.ToggleOption(TProjectOption::DeleteSpaces);
  EXPECT_EQ(options.count(), 1);
  EXPECT_EQ(synonyms.count(), 0);
  EXPECT_EQ(links.count(), 0);

  project.ClearContent();  // a new project: the article and options at once
  EXPECT_EQ(article.count(), 2);
  EXPECT_EQ(options.count(), 2);
  EXPECT_EQ(replaced.count(), 0);
  project.ContentReplaced();  // and every view once it is complete
  EXPECT_EQ(replaced.count(), 1);
  EXPECT_EQ(synonyms.count(), 0);
  EXPECT_EQ(links.count(), 0);

  project.RecentProjects().Add("/tmp/a.velproj");
  project.RecentProjects().Remove("/tmp/a.velproj");
  EXPECT_EQ(recent.count(), 2);

  adapter.reset();
  project.EditArticleText("after");  // heard by no one, and no crash
  EXPECT_EQ(project.ArticleText(), "after");
}

}  // namespace
}  // namespace vb::ui
