#pragma once

#include <QPointer>
#include <QPushButton>

class QMenuBar;

// The small " -" button at the right end of the main window's menu bar (a window manager draws
// the title bar, so no program can own a place in it). It is the bar's right corner widget;
// while a maximized document window puts its own buttons in that corner, it stands just left
// of them.
class TitleBarButton : public QPushButton
{
    Q_OBJECT
public:
    explicit TitleBarButton(QWidget *parent = nullptr);

    void install(QMenuBar *bar);
    // Takes the button off the bar; it is hidden until installed again.
    void remove();
    QMenuBar *menuBar() const { return m_bar; }
    // The bar gives its corner widget the room of its size hint.
    QSize sizeHint() const override { return {17, 14}; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QPointer<QMenuBar> m_bar;
    bool m_placing = false;
};
