#pragma once

#include <QString>

namespace AppPaths {

// "The program's folder" for its data: $QUILLORA_DATA_DIR when set, else data/ beside the
// executable (build tree; tests look a few levels up), else <prefix>/share/quillora.
// Ends in "/".
QString dataFolder();

} // namespace AppPaths
