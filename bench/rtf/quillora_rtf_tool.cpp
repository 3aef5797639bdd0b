// quillora-rtf: reads a document the way the program opens it, and prints its text or saves it
// again the way the program saves it. Used by the interop tests and the benchmarks.
//
//   quillora-rtf --text IN   the plain text of IN on standard output, as UTF-8
//   quillora-rtf IN OUT      IN opened and saved as OUT (RTF)
#include "document/document.h"
#include "editor/document_content.h"
#include "platform/shell_info.h"
#include "rtf/plain_text.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "quillora-rtf: %s\n", qPrintable(message));
    return 1;
}

// Qt's own notices (a missing runtime folder and the like) would break the one-line error rule
// and mix with the output; only fatal ones are shown.
void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "quillora-rtf: %s\n", qPrintable(message));
}

int usage()
{
    std::fprintf(stderr, "usage: quillora-rtf --text IN | quillora-rtf IN OUT\n");
    return 2;
}

// The text needs no widget and no layout: the document is read as opening reads it, with no
// undo history, into a document of its own.
int printText(const QString &in)
{
    QByteArray data;
    QString error;
    if (!ShellInfo::readFile(in, &data, &error))
        return fail(QStringLiteral("cannot read %1: %2").arg(in, error));
    QTextDocument doc;
    doc.setUndoRedoEnabled(false);
    documentcontent::replace(doc, data, QTextCharFormat());
    const QByteArray text = rtf::documentText(doc).toUtf8();
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly) || out.write(text) != text.size())
        return fail(QStringLiteral("cannot write the text"));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(quiet);
    if (argc == 3 && qstrcmp(argv[1], "--text") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return printText(app.arguments().at(2));
    }
    // A command-line tool must run without a display.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2 || args[0] == u"--text")
        return usage();

    const QString in = args[0];
    Document document(1);
    QString error;
    if (!document.load(in, &error))
        return fail(QStringLiteral("cannot read %1: %2").arg(in, error));
    document.setFileFormat(Document::FileFormat::Rtf);
    if (!document.save(args[1], &error))
        return fail(QStringLiteral("cannot write %1: %2").arg(args[1], error));
    return 0;
}
