// quillora-bench-find FILE [RUNS]: find and replace in a large document, against plain
// references measured in the same run.
//
//   Find Next from the start to the only match at the end (a word put after the last
//   paragraph) against QString::indexOf over the same characters in one string, median of RUNS;
//   Replace All of the word nearest to 100 000 occurrences against opening FILE into a document
//   window until it is shown, median of RUNS (each Replace All on a freshly opened document).

#include "document/document_window.h"
#include "editor/rich_text_box.h"
#include "editor/text_mirror.h"
#include "find/document_search.h"
#include "find/find_dialog.h"
#include "fonts/display_font.h"
#include "platform/settings_store.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextCursor>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString EndWord = QStringLiteral("Quilloraendmarkword");

struct Opened
{
    QTemporaryDir dir;
    SettingsStore settings{dir.filePath(QStringLiteral("q.conf"))};
    MainWindow main{settings};
    DocumentWindow *doc = nullptr;
    double ms = 0;

    explicit Opened(const QString &file)
    {
        main.resize(1100, 760);
        main.show();
        QElapsedTimer t;
        t.start();
        doc = main.openDocument(file);
        if (!doc)
            return;
        QCoreApplication::processEvents();
        doc->textBox()->viewport()->repaint();
        ms = t.nsecsElapsed() / 1e6;
    }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template<typename F>
double timeMs(F f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    DisplayFont::install();
    if (argc < 2) {
        std::fprintf(stderr, "usage: quillora-bench-find FILE [RUNS]\n");
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;

    // --- Find Next against indexOf
    Opened w(file);
    if (!w.doc)
        return 1;
    RichTextBox *box = w.doc->textBox();
    QTextCursor end(box->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral(" ") + EndWord);
    const QString whole = box->textMirror().toString();
    FindDialog dialog([box] { return box; });
    dialog.findField()->setText(EndWord);
    std::vector<double> indexOf, engine, findNext;
    qsizetype expected = -1;
    for (int i = 0; i < runs; ++i) {
        qsizetype at = -1;
        indexOf.push_back(timeMs([&] { at = whole.indexOf(EndWord); }));
        expected = at;
        engine.push_back(timeMs([&] {
            at = textsearch::findForward(MirrorHaystack(box->textMirror()), EndWord, 0, whole.size(), {});
        }));
        if (at != expected)
            return 3;
        box->setTextCursor(QTextCursor(box->document()));
        findNext.push_back(timeMs([&] { dialog.findNext(); }));
        if (box->textCursor().selectionStart() != expected)
            return 4;
    }
    std::printf("document: %lld characters; the word at %lld\n", (long long)whole.size(),
                (long long)expected);
    std::printf("QString::indexOf over the whole text: %.2f ms\n", median(indexOf));
    std::printf("search over the control's chunks:     %.2f ms (%.2fx)\n", median(engine),
                median(engine) / median(indexOf));
    std::printf("Find Next (search, select, scroll):   %.2f ms (%.2fx)\n", median(findNext),
                median(findNext) / median(indexOf));

    // --- Replace All against opening
    QString needle;
    qsizetype bestCount = 0;
    // No whole word of the generator's vocabulary comes near 100 000 in 10 MB (the most frequent
    // about 36 000): pieces of words that do are candidates too.
    for (const char *candidate :
         {"amar", "sonar", "bangla", "the", "of", "and", "river", "school", "book", "ami", "as", "ma", "d"}) {
        const QString c = QString::fromLatin1(candidate);
        const qsizetype n = qsizetype(textsearch::findAll(MirrorHaystack(box->textMirror()), c, {}).size());
        if (std::abs(n - 100000) < std::abs(bestCount - 100000)) {
            needle = c;
            bestCount = n;
        }
    }
    std::vector<double> open, replace;
    int count = 0;
    for (int i = 0; i < runs; ++i) {
        Opened fresh(file);
        open.push_back(fresh.ms);
        RichTextBox *text = fresh.doc->textBox();
        replace.push_back(timeMs([&] {
            count = documentsearch::replaceAllInBox(*text, needle, needle.toUpper(), {});
            QCoreApplication::processEvents();
            text->viewport()->repaint();
        }));
    }
    std::printf("open into a document window until shown: %.1f ms\n", median(open));
    std::printf("Replace All of \"%s\", %d occurrences, until shown: %.1f ms (%.2fx opening)\n",
                qPrintable(needle), count, median(replace), median(replace) / median(open));
    return 0;
}
