// Files the page hands out as downloads (an exported project, a screenshot)
// are saved where the user chooses in a native save dialog.
#pragma once

#include <QString>

class QWebEngineProfile;

namespace velto::shell {

// Downloads land in `staging_folder` first; once complete, a save dialog asks
// where the file goes and it is moved there (or deleted when cancelled).
void save_downloads_where_the_user_chooses(QWebEngineProfile& profile, const QString& staging_folder);

}  // namespace velto::shell
