#pragma once

#include <QList>
#include <QPointer>
#include <array>

class DocumentWindow;

// The document windows of this run of the program, by number: each new window takes the next
// number, 1 to 256, and a number (so an "Untitled:" number) is never given out twice, even after
// its window has closed.
class WindowRegistry
{
public:
    static constexpr int MaxWindows = 256;

    bool isFull() const { return m_last >= MaxWindows; }
    // The number the next window takes.
    int nextNumber() const { return m_last + 1; }
    // Takes the next number for `window`; 0 when all numbers are used.
    int add(DocumentWindow *window);
    DocumentWindow *at(int number) const;
    // The open windows, by number.
    QList<DocumentWindow *> open() const;

private:
    std::array<QPointer<DocumentWindow>, MaxWindows + 1> m_windows; // [0] is never used
    int m_last = 0;
};
