// ProjectSignals: a project's change notifications as Qt signals, so the
// window's views connect to the project as they connect to each other, once,
// and refresh themselves. It listens for its whole life; the project must
// outlive it. GUI thread only.
#pragma once

#include <QObject>

#include "project/project.h"

namespace vb::ui {

class ProjectSignals : public QObject {
  Q_OBJECT
 public:
  explicit ProjectSignals(TProject& project, QObject* parent = nullptr);
  ~ProjectSignals() override;

 Q_SIGNALS:
  // The project set the article (a load, an import, a new project); edits
  // in the editor that lends it are not reported back.
  void articleChanged();
  void optionsChanged();
  void synonymsChanged();
  void linksChanged();
  void modifiedChanged(bool modified);
  void lastProjectChanged();
  void recentProjectsChanged();
  // Another project (or a new one) is shown as a whole: each view shows it
  // anew and drops what it kept of the one before (a check's outcome, a map,
  // a preview).
  void contentReplaced();

 private:
  void Heard(TProjectChange change);

  TProject& project_;
  TListenerToken token_;
};

}  // namespace vb::ui
