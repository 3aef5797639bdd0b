// Moving among document windows and laying them out: arrangement, window states, the Window
// menu's list of windows, duplicating a document, staying on top.
#include "document/document.h"
#include "document/document_window.h"
#include "editor/rich_text_box.h"
#include "platform/shell_info.h"
#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryFile>
#include <QWindow>

namespace {

QList<QMdiSubWindow *> arrangeable(QMdiArea *area)
{
    QList<QMdiSubWindow *> out;
    for (QMdiSubWindow *w : area->subWindowList(QMdiArea::CreationOrder))
        if (w->isVisible() && !w->isMinimized())
            out << w;
    return out;
}

// A document window keeps its own size apart from the sizes arranging gives it: cascading and
// restoring give that size back. "arrangedSize" is the size tiling, cascading or fitting last
// gave the window; while it still has that size, its own size is the one remembered.
constexpr const char *OwnSize = "ownSize";
constexpr const char *ArrangedSize = "arrangedSize";

QSize ownSize(const QMdiSubWindow *w)
{
    const QSize remembered = w->property(OwnSize).toSize();
    if (remembered.isValid() && w->size() == w->property(ArrangedSize).toSize())
        return remembered;
    return w->size();
}

// Gives `w` the geometry `r` as an arrangement, keeping its own size to come back to.
void arrange(QMdiSubWindow *w, const QRect &r)
{
    w->setProperty(OwnSize, ownSize(w));
    w->setGeometry(r);
    w->setProperty(ArrangedSize, w->size());
}

// The largest part of `size` that fits in `area` from `at`, but never below what the window
// needs to be a window.
QSize fitted(const QMdiSubWindow *w, QSize size, const QPoint &at, const QSize &area)
{
    return size.boundedTo(area - QSize(at.x(), at.y())).expandedTo(w->minimumSizeHint());
}

} // namespace

void MainWindow::giveOwnSize(QMdiSubWindow *sub)
{
    // A document window never made smaller shows its whole text area and keyboard.
    sub->resize(sub->sizeHint());
    sub->setProperty(OwnSize, sub->size());
    connect(sub, &QMdiSubWindow::windowStateChanged, this,
            [this, sub](Qt::WindowStates before, Qt::WindowStates now) {
                const Qt::WindowStates big = Qt::WindowMaximized | Qt::WindowMinimized;
                if ((before & big) && !(now & big))
                    fitIntoArea(sub);
            });
}

void MainWindow::fitIntoArea(QMdiSubWindow *w)
{
    // A restored window lies inside the area, so its scroll bars can be reached.
    const QSize area = m_mdi->viewport()->size();
    if (area.isEmpty() || QRect(QPoint(), area).contains(w->geometry()))
        return;
    const QSize size = fitted(w, ownSize(w), QPoint(), area);
    const QPoint at(std::clamp(w->x(), 0, std::max(0, area.width() - size.width())),
                    std::clamp(w->y(), 0, std::max(0, area.height() - size.height())));
    arrange(w, QRect(at, size));
}

void MainWindow::arrangeWindows(Arrangement arrangement)
{
    const QRect area = m_mdi->viewport()->rect();
    switch (arrangement) {
    case Arrangement::Cascade: {
        // Each window with its own size, as far as the area allows, one title bar further
        // down and right than the one before; the active window comes last, on top.
        QList<QMdiSubWindow *> windows = arrangeable(m_mdi);
        if (windows.isEmpty())
            break;
        if (QMdiSubWindow *active = m_mdi->activeSubWindow(); windows.removeOne(active))
            windows.append(active);
        for (QMdiSubWindow *w : windows)
            if (w->isMaximized())
                w->showNormal();
        QStyleOptionTitleBar option;
        option.initFrom(windows.first());
        const int step = std::max(
            8, windows.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, windows.first()));
        const QSize least = windows.first()->minimumSizeHint();
        int k = 0;
        for (QMdiSubWindow *w : windows) {
            QPoint at(k * step, k * step);
            if (k > 0 && (at.x() + least.width() > area.width() || at.y() + least.height() > area.height())) {
                k = 0;
                at = QPoint();
            }
            arrange(w, QRect(at, fitted(w, ownSize(w), at, area.size())));
            w->raise();
            ++k;
        }
        break;
    }
    case Arrangement::TileHorizontally:
    case Arrangement::TileVertically: {
        // Tiled horizontally the windows stand one above the other, each as wide as the area;
        // vertically they stand side by side, each as high as the area.
        const QList<QMdiSubWindow *> windows = arrangeable(m_mdi);
        const int n = int(windows.size());
        for (int i = 0; i < n; ++i) {
            QMdiSubWindow *w = windows.at(i);
            if (w->isMaximized())
                w->showNormal();
            if (arrangement == Arrangement::TileHorizontally) {
                const int top = area.height() * i / n;
                arrange(w, QRect(0, top, area.width(), area.height() * (i + 1) / n - top));
            } else {
                const int left = area.width() * i / n;
                arrange(w, QRect(left, 0, area.width() * (i + 1) / n - left, area.height()));
            }
        }
        break;
    }
    case Arrangement::ArrangeIcons: {
        // Minimized windows in a row along the bottom, wrapping upwards.
        int x = 0;
        int y = area.bottom();
        for (QMdiSubWindow *w : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
            if (!w->isMinimized())
                continue;
            const QSize s = w->size();
            if (x > 0 && x + s.width() > area.width()) {
                x = 0;
                y -= s.height();
            }
            w->move(x, y - s.height() + 1);
            x += s.width();
        }
        break;
    }
    }
}

void MainWindow::setAllWindowStates(Qt::WindowState state)
{
    auto apply = [state](QWidget *w) {
        if (state == Qt::WindowMinimized)
            w->showMinimized();
        else if (state == Qt::WindowMaximized)
            w->showMaximized();
        else
            w->showNormal();
    };
    // Minimizing the active maximized window activates the next one, which the area would
    // maximize: not while every state is being set.
    const bool keep = m_mdi->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    m_mdi->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    for (QMdiSubWindow *w : m_mdi->subWindowList(QMdiArea::CreationOrder))
        apply(w);
    m_mdi->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, keep);
    // The program's open tool windows count too; the main window keeps its state.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && !w->isModal() && !(w->windowFlags() & (Qt::Popup | Qt::ToolTip)))
            apply(w);
}

void MainWindow::fillWindowList(QMenu *windowMenu)
{
    for (QAction *a : windowMenu->actions())
        if (a->property("windowList").toBool())
            delete a;
    const QList<DocumentWindow *> open = m_windows.open();
    if (open.isEmpty())
        return;
    QAction *sep = windowMenu->addSeparator();
    sep->setProperty("windowList", true);
    DocumentWindow *active = activeDocumentWindow();
    int number = 0;
    for (DocumentWindow *window : open) {
        ++number;
        QAction *a = windowMenu->addAction(
            QStringLiteral("&%1 %2").arg(number).arg(window->document()->caption()));
        a->setProperty("windowList", true);
        a->setCheckable(true);
        a->setChecked(window == active);
        QPointer<DocumentWindow> target(window);
        connect(a, &QAction::triggered, this, [this, target] {
            if (target && target->subWindow()) {
                m_mdi->setActiveSubWindow(target->subWindow());
                target->textBox()->setFocus();
            }
        });
    }
}

DocumentWindow *MainWindow::duplicateActiveDocument()
{
    DocumentWindow *source = activeDocumentWindow();
    if (!source)
        return nullptr;
    // The text goes through a private file with a name of its own for this call (never a fixed
    // name in the shared temporary folder); it is removed with the object. Written and read
    // back before the new window exists, so a failure leaves no half-made window.
    QTemporaryFile temp(ShellInfo::tempFolder() + QStringLiteral("quillora-duplicate-XXXXXX.txt"));
    QString why;
    QByteArray text;
    bool ok = temp.open();
    if (!ok) {
        why = temp.errorString();
    } else {
        temp.close();
        ok = ShellInfo::writeFile(temp.fileName(), source->textBox()->crlfText().toUtf8(), &why)
             && ShellInfo::readFile(temp.fileName(), &text, &why);
    }
    if (!ok) {
        QMessageBox::warning(
            this, QStringLiteral("Quillora"),
            QStringLiteral(
                "The window could not be duplicated: its temporary file could not be written or read.\n%1")
                .arg(why));
        return nullptr;
    }
    DocumentWindow *copy = newDocument();
    if (copy)
        copy->textBox()->setCrlfText(QString::fromUtf8(text));
    return copy;
}

void MainWindow::setStayOnTop(bool on)
{
    Qt::WindowFlags flags = windowFlags();
    if (flags.testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    QWindow *handle = windowHandle();
    if (handle && isVisible()) {
        // A QWidget flag change hides and recreates the window; telling the live window
        // instead leaves its place, size, activation and the document windows alone.
        overrideWindowFlags(flags);
        handle->setFlags(flags);
    } else {
        setWindowFlags(flags);
    }
}
