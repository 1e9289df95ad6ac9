// The project's notifications reach the window's views as Qt signals: each
// change once, a new project as a change of everything, the Modified flag
// with its value; nothing once the adapter is gone.
#include "ui/project_signals.h"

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

  project.ClearContent();  // a new project
  EXPECT_EQ(article.count(), 2);
  EXPECT_EQ(options.count(), 2);
  EXPECT_EQ(synonyms.count(), 1);
  EXPECT_EQ(links.count(), 1);

  adapter.reset();
  project.EditArticleText("after");  // heard by no one, and no crash
  EXPECT_EQ(project.ArticleText(), "after");
}

}  // namespace
}  // namespace vb::ui
