/*
 * Answers the next modal widget by polling QApplication::activeModalWidget() every 20 ms from the
 * event loop. Once one is visible, it records its class, title and message-box text into a shared
 * ModalSeen and then runs the action. The state is shared so that queued polls can outlive the
 * ModalAnswer; the destructor's flag stops them acting afterwards.
 */
#include "modal_answer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace testsupport {

ModalAnswer::ModalAnswer(QMessageBox::StandardButton button, int timeoutMs)
{
    arm(
        [button](QWidget *w) {
            // A missing button, or a widget that is not a QMessageBox, falls through to reject, so
            // the test never hangs on the box.
            if (auto box = qobject_cast<QMessageBox *>(w)) {
                if (QAbstractButton *b = box->button(button)) {
                    b->click();
                    return;
                }
            }
            if (auto dlg = qobject_cast<QDialog *>(w))
                dlg->reject();
        },
        timeoutMs);
}

ModalAnswer::ModalAnswer(std::function<void(QWidget *)> action, int timeoutMs)
{
    arm(std::move(action), timeoutMs);
}

ModalAnswer::~ModalAnswer()
{
    *m_alive = false;
}

void ModalAnswer::arm(std::function<void(QWidget *)> action, int timeoutMs)
{
    m_seen = std::make_shared<ModalSeen>();
    m_alive = std::make_shared<bool>(true);
    auto seen = m_seen;
    auto alive = m_alive;
    // With the default 10000 ms, this allows 500 polls of 20 ms each.
    auto left = std::make_shared<int>(timeoutMs / 20);
    // Held by pointer so the lambda can queue its own copy again.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [=]() {
        if (!*alive || seen->answered)
            return;
        QWidget *w = QApplication::activeModalWidget();
        if (w && w->isVisible()) {
            seen->answered = true;
            seen->className = QString::fromLatin1(w->metaObject()->className());
            seen->title = w->windowTitle();
            if (auto box = qobject_cast<QMessageBox *>(w)) {
                seen->text = box->text();
                seen->icon = box->icon();
            }
            action(w);
            return;
        }
        if ((*left)-- > 0)
            QTimer::singleShot(20, *poll);
    };
    // Zero delay means the first poll runs once the event loop turns, which is typically inside
    // the modal's own exec.
    QTimer::singleShot(0, *poll);
}

} // namespace testsupport
