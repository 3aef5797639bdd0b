// Moving among document windows and laying them out: arrangement, window states, the Window
// menu's list of windows and duplicating a document.
#include "document/doc_windows.h"
#include "document/notepad.h"
#include "editor/rich_text_box.h"
#include "platform/shell_info.h"
#include "shell/mdi_form.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryFile>

namespace {

QList<QMdiSubWindow *> arrangeable(QMdiArea *area)
{
    QList<QMdiSubWindow *> out;
    for (QMdiSubWindow *w : area->subWindowList(QMdiArea::CreationOrder))
        if (w->isVisible() && !w->isMinimized())
            out << w;
    return out;
}

} // namespace

void MDIForm1::ArrangeDocWindows(int code)
{
    const QRect area = m_mdi->viewport()->rect();
    switch (code) {
    case 0:
        for (QMdiSubWindow *w : arrangeable(m_mdi))
            if (w->isMaximized())
                w->showNormal();
        m_mdi->cascadeSubWindows();
        break;
    case 1:
    case 2: {
        // Tiled horizontally the windows stand one above the other, each as wide as the area;
        // vertically they stand side by side, each as high as the area.
        const QList<QMdiSubWindow *> windows = arrangeable(m_mdi);
        const int n = int(windows.size());
        for (int i = 0; i < n; ++i) {
            QMdiSubWindow *w = windows.at(i);
            if (w->isMaximized())
                w->showNormal();
            if (code == 1) {
                const int top = area.height() * i / n;
                w->setGeometry(0, top, area.width(), area.height() * (i + 1) / n - top);
            } else {
                const int left = area.width() * i / n;
                w->setGeometry(left, 0, area.width() * (i + 1) / n - left, area.height());
            }
        }
        break;
    }
    case 3: {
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
    default:
        break;
    }
}

void MDIForm1::SetAllWindowStates(int state)
{
    auto apply = [state](QWidget *w) {
        switch (state) {
        case 0: w->showNormal(); break;
        case 1: w->showMinimized(); break;
        case 2: w->showMaximized(); break;
        default: break;
        }
    };
    // Minimizing the active maximized window activates the next one, which the area would
    // maximize: not while every state is being set.
    const bool keep = m_mdi->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    m_mdi->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    for (QMdiSubWindow *w : m_mdi->subWindowList(QMdiArea::CreationOrder))
        apply(w);
    m_mdi->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, keep);
    // Tool windows of the program count too; the main window keeps its state.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && !w->isModal() && w->isWindow()
            && !(w->windowFlags() & (Qt::Popup | Qt::ToolTip)) && w->property("quilloraForm").toBool())
            apply(w);
}

void MDIForm1::fillWindowList(QMenu *windowMenu)
{
    for (QAction *a : windowMenu->actions())
        if (a->property("windowList").toBool())
            delete a;
    const QList<Notepad *> docs = m_docWindows.open();
    if (docs.isEmpty())
        return;
    QAction *sep = windowMenu->addSeparator();
    sep->setProperty("windowList", true);
    Notepad *active = activeDocument();
    int number = 0;
    for (Notepad *doc : docs) {
        ++number;
        QAction *a = windowMenu->addAction(QStringLiteral("&%1 %2").arg(number).arg(doc->caption()));
        a->setProperty("windowList", true);
        a->setCheckable(true);
        a->setChecked(doc == active);
        QPointer<Notepad> target(doc);
        connect(a, &QAction::triggered, this, [this, target] {
            if (target && target->subWindow()) {
                m_mdi->setActiveSubWindow(target->subWindow());
                target->Text1->setFocus();
            }
        });
    }
}

Notepad *MDIForm1::DuplicateTXT()
{
    Notepad *source = activeDocument();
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
        ok = source->Text1->SaveFile(temp.fileName(), &why, RichTextBox::FileFormat::PlainText)
             && ShellInfo::readFile(temp.fileName(), &text, &why);
    }
    if (!ok) {
        QMessageBox::warning(this, QStringLiteral("Quillora"),
                             QStringLiteral("The window could not be duplicated: its temporary file could not be written or read.\n%1").arg(why));
        return nullptr;
    }
    Notepad *copy = OpenDocWindow(*this, QString());
    if (copy)
        copy->Text1->setText(QString::fromUtf8(text));
    return copy;
}
