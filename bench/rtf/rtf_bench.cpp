// RTF read and write speed: rtf-bench [FILE.rtf] [RUNS=5]
// Without a file it reads the generated 10 MB document. Reports the median of RUNS runs, in
// processor time of the reading thread.
#include "document_generator.h"
#include "rtf/output.h"
#include "rtf/reader.h"
#include "rtf/rtf.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Processor time of this thread: the machine is shared, and time spent waiting for a core is
// not the reader's.
class CpuTimer
{
public:
    void start() { m_start = now(); }
    void restart() { start(); }
    qint64 nsecsElapsed() const { return now() - m_start; }

private:
    static qint64 now()
    {
        timespec ts;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }
    qint64 m_start = 0;
};

double mb(qsizetype bytes)
{
    return bytes / (1024.0 * 1024.0);
}

// Takes the reader's output and drops it: the cost of tokenizing and reading alone.
class NullOutput final : public rtf::Output
{
public:
    void text(const QString &text, const rtf::CharProps &) override
    {
        characters += text.size();
        ++runs;
    }
    void paragraph(const rtf::ParaProps &) override
    {
        ++characters;
        ++paragraphs;
    }
    void picture(const QImage &, QSizeF, const QString &) override { ++characters; }
    void finish(const rtf::ParaProps &) override { }
    qsizetype characters = 0;
    qsizetype runs = 0;
    qsizetype paragraphs = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QByteArray input;
    if (argc > 1 && QByteArray(argv[1]) != "-") {
        QFile f(QString::fromLocal8Bit(argv[1]));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "rtf-bench: cannot read %s\n", argv[1]);
            return 1;
        }
        input = f.readAll();
    } else {
        input = rtfbench::makeDocument(10 * 1024 * 1024);
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    std::vector<double> readSeconds, writeSeconds, parseSeconds;
    qsizetype written = 0, runCount = 0, paragraphCount = 0;
    int characters = 0;
    for (int i = 0; i < runs; ++i) {
        // As the editor opens a file: its document keeps no undo history of its own (the
        // document window does). The editor lays the text out lazily, as it is shown; that is
        // not reading and is left out unless RTF_BENCH_LAYOUT is set.
        {
            NullOutput null;
            CpuTimer t;
            t.start();
            rtf::parse(std::string_view(input.constData(), size_t(input.size())), null);
            parseSeconds.push_back(t.nsecsElapsed() / 1e9);
            runCount = null.runs;
            paragraphCount = null.paragraphs;
        }
        auto doc = std::make_unique<QTextDocument>();
        doc->setUndoRedoEnabled(false);
        if (qEnvironmentVariableIsSet("RTF_BENCH_LAYOUT"))
            doc->documentLayout();
        QTextCursor cursor(doc.get());
        CpuTimer t;
        t.start();
        rtf::read(input, cursor);
        readSeconds.push_back(t.nsecsElapsed() / 1e9);
        characters = doc->characterCount();

        if (qEnvironmentVariableIsSet("RTF_BENCH_READ_ONLY"))
            continue; // for profiling the reader alone
        t.restart();
        const QByteArray out = rtf::write(*doc);
        writeSeconds.push_back(t.nsecsElapsed() / 1e9);
        written = out.size();
    }
    const double r = median(readSeconds), w = writeSeconds.empty() ? 0 : median(writeSeconds);
    std::printf("input %.1f MB: %d characters, %lld paragraphs, %lld runs of one format; %d runs\n",
                mb(input.size()), characters, qlonglong(paragraphCount), qlonglong(runCount), runs);
    const double p = median(parseSeconds);
    std::printf("read  %.3f s  %.1f MB/s\n", r, mb(input.size()) / r);
    std::printf("  of which tokenizing and reading (no document) %.3f s  %.1f MB/s\n", p,
                mb(input.size()) / p);
    std::printf("write %.3f s  %.1f MB/s (%.1f MB written)\n", w, mb(written) / w, mb(written));
    return 0;
}
