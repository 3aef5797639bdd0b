#pragma once

#include <QString>

namespace AppPaths {

// "The program's folder" for its data: $QUILLORA_DATA_DIR when set, else data/ beside the
// executable (build tree; tests look a few levels up), else <prefix>/share/quillora.
// Ends in "/".
QString dataFolder();

// The user's own data files (the word list after "Add to list"): quillora/ in the XDG data
// folder ($XDG_DATA_HOME, else ~/.local/share). Ends in "/".
QString userDataFolder();

} // namespace AppPaths
