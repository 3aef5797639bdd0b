/*
 * Numbers windows from 1 upward and files each in the array slot of its number; open() walks slots
 * 1 to the last number given and skips those whose window has been destroyed.
 */
#include "shell/window_registry.h"

#include "document/document_window.h"

int WindowRegistry::add(DocumentWindow *window)
{
    if (isFull())
        return 0;
    ++m_last;
    m_windows[size_t(m_last)] = window;
    return m_last;
}

DocumentWindow *WindowRegistry::at(int number) const
{
    if (number < 1 || number > MaxWindows)
        return nullptr;
    return m_windows[size_t(number)];
}

QList<DocumentWindow *> WindowRegistry::open() const
{
    QList<DocumentWindow *> out;
    for (int i = 1; i <= m_last; ++i)
        if (DocumentWindow *w = m_windows[size_t(i)])
            out << w;
    return out;
}
