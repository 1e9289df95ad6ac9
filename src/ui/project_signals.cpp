/*
 * Turns the project's listener callbacks into Qt signals. The constructor registers Heard by
 * token, and the destructor removes it, so the project must outlive this object.
 */
#include "ui/project_signals.h"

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
      // The signal carries the project's modified flag as read at the moment of the change.
      Q_EMIT modifiedChanged(project_.Modified());
      break;
    case TProjectChange::LastProject:
      Q_EMIT lastProjectChanged();
      break;
    case TProjectChange::Content:
      // A new project: everything it holds changed at once.
      Q_EMIT articleChanged();
      Q_EMIT optionsChanged();
      Q_EMIT synonymsChanged();
      Q_EMIT linksChanged();
      break;
  }
}

}  // namespace vb::ui
