#pragma once

#include "rtf/rtf.h"

#include <QByteArray>

class QTextCharFormat;
class QTextDocument;

namespace documentcontent {

// Replaces everything in `doc` with the document `data` holds (RTF, else plain text; only plain
// text when `plainText`) as one change of the text; text that brings no format of its own takes
// `format`. Returns what the file held that the document cannot.
rtf::LostContent replace(QTextDocument &doc, const QByteArray &data, const QTextCharFormat &format,
                         bool plainText = false);

} // namespace documentcontent
