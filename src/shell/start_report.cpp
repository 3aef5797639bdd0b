#include "shell/start_report.h"

#include "document/document_window.h"
#include "editor/rich_text_box.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>

namespace {

// A dialog's words as they stand on it: a message box's text, or every label of another dialog.
QString wordsOf(const QDialog *dialog)
{
    if (const auto *box = qobject_cast<const QMessageBox *>(dialog)) {
        QString text = box->text();
        if (!box->informativeText().isEmpty())
            text += QLatin1Char('\n') + box->informativeText();
        return text;
    }
    QStringList texts;
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        if (!label->text().isEmpty() && label->isVisibleTo(dialog))
            texts << label->text();
    return texts.join(QLatin1Char('\n'));
}

} // namespace

StartReport::StartReport()
{
    qApp->installEventFilter(this);
}

bool StartReport::requested()
{
    return qEnvironmentVariableIntValue("QUILLORA_START_REPORT") == 1;
}

bool StartReport::eventFilter(QObject *watched, QEvent *event)
{
    auto *dialog = event->type() == QEvent::Show ? qobject_cast<QDialog *>(watched) : nullptr;
    if (!dialog || !dialog->isModal())
        return false;
    m_dialogs.append(QJsonObject{{QStringLiteral("title"), dialog->windowTitle()},
                                 {QStringLiteral("text"), wordsOf(dialog)}});
    // Once it shows and waits: closed as its close button would, which the program's boxes take
    // as the answer that loses nothing. A box that cannot be closed so is rejected.
    QTimer::singleShot(0, dialog, [dialog] {
        if (!dialog->close())
            dialog->reject();
    });
    return false;
}

QByteArray StartReport::describe(const MainWindow &main) const
{
    QJsonArray windows;
    for (const DocumentWindow *window : main.windows().open())
        windows.append(QJsonObject{{QStringLiteral("caption"), window->subWindow()->windowTitle()},
                                   {QStringLiteral("text"), window->textBox()->toPlainText()}});
    // The window the frame shows as current, also while one of the program's dialogs is active.
    const QMdiSubWindow *current = main.mdiArea()->currentSubWindow();
    const QJsonObject report{{QStringLiteral("dialogs"), m_dialogs},
                             {QStringLiteral("windows"), windows},
                             {QStringLiteral("active"), current ? current->windowTitle() : QString()},
                             {QStringLiteral("title"), main.windowTitle()}};
    return QJsonDocument(report).toJson(QJsonDocument::Compact) + '\n';
}
