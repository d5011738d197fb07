// Files the page hands out as downloads (an exported project, a screenshot)
// are saved where the user chooses in a native save dialog.
#pragma once

class QWebEngineProfile;

namespace velto::shell {

void save_downloads_where_the_user_chooses(QWebEngineProfile& profile);

}  // namespace velto::shell
