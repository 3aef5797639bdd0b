/*
 * Keeps a fixed table of document windows indexed by slot, and creates new windows through it.
 * takeSlot hands out slots in rising order from a counter that never goes down. open() therefore
 * scans slots 1 up to that counter and skips entries that QPointer has nulled after their window
 * was deleted. OpenDocWindow first checks the name against the captions of open windows and reads
 * the file. Only then does it take a slot and add the tab, before loading the bytes into the text.
 */
#include "document/doc_windows.h"

#include "document/notepad.h"
#include "editor/rich_text_box.h"
#include "platform/shell_info.h"
#include "shell/mdi_form.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>

Notepad *DocWindows::at(int slot) const
{
    // Slot 0 is outside the range as well, so at(0) gives null rather than the unused first entry.
    if (slot < 1 || slot > MaxSlots)
        return nullptr;
    return m_slots[size_t(slot)];
}

int DocWindows::takeSlot(Notepad *window)
{
    // The counter equals the highest slot taken. Once it reaches 256, no slot is left even if
    // earlier windows have closed.
    if (m_docCount >= MaxSlots)
        return 0;
    ++m_docCount;
    m_slots[size_t(m_docCount)] = window;
    return m_docCount;
}

QList<Notepad *> DocWindows::open() const
{
    QList<Notepad *> out;
    for (int i = 1; i <= m_docCount; ++i)
        if (Notepad *w = m_slots[size_t(i)])
            out << w;
    return out;
}

Notepad *OpenDocWindow(MDIForm1 &main, const QString &name)
{
    DocWindows &reg = main.docWindows();
    QByteArray data;
    if (!name.isEmpty()) {
        for (Notepad *w : reg.open())
            if (w->caption() == name)
                return nullptr; // already open: nothing happens, not even activation
        QString why;
        if (!ShellInfo::readFile(name, &data, &why)) {
            QMessageBox::warning(&main, QStringLiteral("Quillora"),
                                 QStringLiteral("\"%1\" cannot be opened.\n%2").arg(name, why));
            return nullptr;
        }
    }
    // The limit is checked after the file is read, so a full registry still reports a missing file
    // first.
    if (reg.DocCount() >= DocWindows::MaxSlots) {
        QMessageBox::warning(&main, QStringLiteral("Quillora"),
                             QStringLiteral("Too many documents are open."));
        return nullptr;
    }
    // The number passed here equals the slot takeSlot returns next, since both are DocCount() + 1,
    // and the check above makes takeSlot succeed.
    auto *doc = new Notepad(main, reg.DocCount() + 1);
    reg.takeSlot(doc);
    doc->setCaption(name.isEmpty() ? QStringLiteral("Untitled:%1").arg(doc->slot()) : name);
    main.addDocumentTab(doc->caption(), doc->slot());
    if (!name.isEmpty())
        doc->Text1->loadBytes(data);
    doc->setProperty("tag", QString::number(doc->slot()));
    main.showDocument(doc);
    return doc;
}
