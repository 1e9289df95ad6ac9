/*
 * Relays each project change kind to one Qt signal. The constructor registers Heard as a listener
 * and keeps its token, and the destructor hands the token back so the project stops calling into a
 * destroyed object.
 */
#include "ui/platform/project_signals.h"

namespace vb::ui {

ProjectSignals::ProjectSignals(TProject& project, QObject* parent)
    : QObject(parent), project_(project) {
  token_ = project_.AddListener([this](TProjectChange change) { Heard(change); });
}

ProjectSignals::~ProjectSignals() { project_.RemoveListener(token_); }

void ProjectSignals::Heard(TProjectChange change) {
  switch (change) {
    case TProjectChange::Article:
      Q_EMIT articleChanged();
      break;
    case TProjectChange::Options:
      Q_EMIT optionsChanged();
      break;
    case TProjectChange::Synonyms:
      Q_EMIT synonymsChanged();
      break;
    case TProjectChange::Links:
      Q_EMIT linksChanged();
      break;
    case TProjectChange::Modified:
      // Only Modified carries a value, read from the project when the notification arrives.
      Q_EMIT modifiedChanged(project_.Modified());
      break;
    case TProjectChange::LastProject:
      Q_EMIT lastProjectChanged();
      break;
    case TProjectChange::RecentProjects:
      Q_EMIT recentProjectsChanged();
      break;
    case TProjectChange::Content:
      Q_EMIT contentReplaced();
      break;
  }
}

}  // namespace vb::ui
