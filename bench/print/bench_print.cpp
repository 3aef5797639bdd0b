// quillora-bench-print [PAGES] [RUNS]: the print preview's work on a long document.
// quillora-bench-print show setup|preview SECONDS: shows the page setup dialog, or the preview
// of a few pages at 50%, for SECONDS (for screenshots under a virtual display; needs a printer).
//
// A document of about PAGES pages (default 200) of 12 point text, laid out into the preview's
// picture of an A4 printable area with 25 mm margins: count the pages, then show the last page,
// then the middle one. Two ways:
//   remembered  what the preview does: counting remembers where each page starts, so showing a
//               page is one page layout;
//   from page 1 laying out every page from the first up to the one shown, at every page change.
// Prints the page layouts done and the time of each step (median of RUNS runs, default 3).

#include "editor/rich_text_box.h"
#include "platform/printer.h"
#include "print/page_settings.h"
#include "print/page_setup_dialog.h"
#include "print/preview_pages.h"
#include "print/print_preview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

// The printable area of A4 on the test printer (3.53 mm edges): 202.94 x 289.94 mm, as pixels.
const QSize Picture(767, 1096);

QString makeText(int lines)
{
    static const char *const Words[] = {"amar",       "sonar",    "bangla", "ami",   "tomay",
                                        "bhalobashi", "chirodin", "tomar",  "akash", "batas",
                                        "prane",      "bajay",    "banshi"};
    QRandomGenerator rng(42);
    QStringList paragraphs;
    for (int i = 0; i < lines; ++i) {
        QStringList w;
        for (int k = rng.bounded(3, 9); k > 0; --k)
            w << QString::fromLatin1(Words[rng.bounded(int(std::size(Words)))]);
        paragraphs << w.join(QLatin1Char(' '));
    }
    return paragraphs.join(QStringLiteral("\r\n"));
}

struct Step
{
    int layouts = 0;
    double ms = 0;
};

// The old way: every page change lays out the pages before the one shown again.
Step showFromFirstPage(const RichTextBox &box, const PageSettings &s, int page)
{
    QElapsedTimer t;
    t.start();
    QImage picture = PreviewPages::blankPicture(Picture);
    RichTextBox::PageRange r;
    r.target = &picture;
    r.left = s.leftMargin * 57;
    r.top = s.topMargin * 57;
    r.right = Picture.width() * 15 - s.rightMargin * 57;
    r.bottom = Picture.height() * 15 - s.bottomMargin * 57;
    Step step;
    for (int n = 1;; ++n) {
        picture.fill(Qt::white);
        QPainter painter(&picture);
        r.painter = &painter;
        const int next = box.formatRange(r);
        ++step.layouts;
        if (next >= box.textLength() || n == page)
            break;
        r.start = next;
    }
    step.ms = t.nsecsElapsed() / 1e6;
    return step;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int show(const QString &what, int seconds)
{
    Printer printer;
    PageSettings settings;
    QTimer::singleShot(seconds * 1000, qApp, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            w->close();
    });
    if (what == QLatin1String("setup")) {
        settings.pageHeader = QStringLiteral("^N - ^D");
        PageSetupDialog::open(printer, settings, nullptr);
        return 0;
    }
    RichTextBox document, scratch;
    document.setCrlfText(makeText(140));
    PrintPreviewDialog dialog({&document, &scratch, QStringLiteral("/home/rina/Letter.rtf"), {}}, printer,
                              settings);
    dialog.load();
    dialog.findChild<QPushButton *>(QStringLiteral("cmdZoomIn"))->click(); // 25% to 50%
    dialog.exec();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc > 3 && QLatin1String(argv[1]) == QLatin1String("show"))
        return show(QString::fromLatin1(argv[2]), atoi(argv[3]));
    const int pages = argc > 1 ? std::max(2, atoi(argv[1])) : 200;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;

    RichTextBox box;
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("DejaVu Sans")});
    f.setFontPointSize(12);
    box.setDefaultCharFormat(f);
    box.setCrlfText(makeText(pages * 48));
    PageSettings settings;

    std::vector<double> count, last, middle, oldLast, oldMiddle;
    int pageCount = 0, countLayouts = 0, lastLayouts = 0, middleLayouts = 0;
    Step oldLastStep, oldMiddleStep;
    for (int run = 0; run < runs; ++run) {
        PreviewPages preview(box, settings, Picture);
        QElapsedTimer t;
        t.start();
        pageCount = preview.count();
        count.push_back(t.nsecsElapsed() / 1e6);
        countLayouts = preview.layouts();
        t.restart();
        preview.draw(pageCount);
        last.push_back(t.nsecsElapsed() / 1e6);
        lastLayouts = preview.layouts() - countLayouts;
        t.restart();
        preview.draw(pageCount / 2);
        middle.push_back(t.nsecsElapsed() / 1e6);
        middleLayouts = preview.layouts() - countLayouts - lastLayouts;

        oldLastStep = showFromFirstPage(box, settings, pageCount);
        oldLast.push_back(oldLastStep.ms);
        oldMiddleStep = showFromFirstPage(box, settings, pageCount / 2);
        oldMiddle.push_back(oldMiddleStep.ms);
    }

    std::printf("document: %d characters, %d pages; median of %d runs\n", box.textLength(), pageCount, runs);
    std::printf("%-28s %12s %10s %12s %10s\n", "step", "remembered", "", "from page 1", "");
    std::printf("%-28s %12s %10s %12s %10s\n", "", "layouts", "ms", "layouts", "ms");
    std::printf("%-28s %12d %10.1f %12d %10.1f\n", "count the pages", countLayouts, median(count),
                countLayouts, median(count));
    std::printf("%-28s %12d %10.1f %12d %10.1f\n",
                QStringLiteral("show page %1").arg(pageCount).toLatin1().constData(), lastLayouts,
                median(last), oldLastStep.layouts, median(oldLast));
    std::printf("%-28s %12d %10.1f %12d %10.1f\n",
                QStringLiteral("then page %1").arg(pageCount / 2).toLatin1().constData(), middleLayouts,
                median(middle), oldMiddleStep.layouts, median(oldMiddle));
    return 0;
}
