#pragma once

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

namespace testsupport {

// What the helper saw of the modal box it answered.
struct ModalSeen
{
    bool answered = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString className;
};

// Answers the next modal widget that appears (polling the event loop) by pressing the
// standard button `button` of a QMessageBox, or by calling `action` on any modal widget.
// The returned object records what was shown; keep it alive until the box has been answered.
class ModalAnswer
{
public:
    explicit ModalAnswer(QMessageBox::StandardButton button, int timeoutMs = 10000);
    explicit ModalAnswer(std::function<void(QWidget *)> action, int timeoutMs = 10000);
    ~ModalAnswer();
    const ModalSeen &seen() const { return *m_seen; }
    bool answered() const { return m_seen->answered; }

private:
    void arm(std::function<void(QWidget *)> action, int timeoutMs);
    std::shared_ptr<ModalSeen> m_seen;
    std::shared_ptr<bool> m_alive;
};

} // namespace testsupport
