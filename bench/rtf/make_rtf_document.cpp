// Writes the benchmark document: make-rtf-document OUT [MEGABYTES=10]
#include "document_generator.h"

#include <QFile>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: make-rtf-document OUT [MEGABYTES]\n");
        return 2;
    }
    const double mb = argc > 2 ? std::atof(argv[2]) : 10.0;
    const QByteArray doc = rtfbench::makeDocument(qsizetype(mb * 1024 * 1024));
    QFile f(QString::fromLocal8Bit(argv[1]));
    if (!f.open(QIODevice::WriteOnly) || f.write(doc) != doc.size()) {
        std::fprintf(stderr, "make-rtf-document: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
