// libFuzzer entry for the RTF reader: every input is read into a fresh document, then the
// document is written back out so the writer sees whatever the reader built.
#include "rtf/rtf.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
QGuiApplication *app = nullptr;

// Qt warns about every broken picture; the fuzzer feeds thousands of them.
void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Fonts and image plugins want an application object; one offscreen is enough.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    static int qtArgc = 1;
    static char name[] = "rtf_reader_fuzzer";
    static char *qtArgv[] = {name, nullptr};
    app = new QGuiApplication(qtArgc, qtArgv);
    (void)argc;
    (void)argv;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument doc;
    QTextCursor cursor(&doc);
    rtf::read(bytes, cursor);
    const QByteArray out = rtf::write(doc);
    if (out.isEmpty())
        std::abort(); // the writer always produces at least the header
    return 0;
}
