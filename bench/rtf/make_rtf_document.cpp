// Writes the benchmark document: make-rtf-document [--paragraphs] OUT [MEGABYTES=10]
// --paragraphs: the shape of documents typed in the program (many short paragraphs).
#include "document_generator.h"

#include <QFile>
#include <cstdio>

int main(int argc, char *argv[])
{
    const bool paragraphs = argc > 1 && QByteArray(argv[1]) == "--paragraphs";
    if (paragraphs) {
        --argc;
        ++argv;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: make-rtf-document [--paragraphs] OUT [MEGABYTES]\n");
        return 2;
    }
    const double mb = argc > 2 ? std::atof(argv[2]) : 10.0;
    const qsizetype bytes = qsizetype(mb * 1024 * 1024);
    const QByteArray doc = paragraphs ? rtfbench::makeParagraphDocument(bytes)
                                      : rtfbench::makeDocument(bytes);
    QFile f(QString::fromLocal8Bit(argv[1]));
    if (!f.open(QIODevice::WriteOnly) || f.write(doc) != doc.size()) {
        std::fprintf(stderr, "make-rtf-document: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
