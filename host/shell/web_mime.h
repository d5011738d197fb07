// Media types of the front end's files as the app:// scheme serves them.
#pragma once

#include <string>

namespace velto::shell {

std::string web_mime_type(const std::string& file_name);

}  // namespace velto::shell
