/*
 * Implements the modeless Go To dialog. updateGo keeps the number box and GO in step with the
 * chosen option. go asks the provider for the current text control at the moment GO is pressed.
 * For Line, GoToLine::resolve turns the typed number into a character position. Start and End jump
 * to 0 or to the text length. A successful move focuses the text and closes the dialog, which
 * deletes it.
 */
#include "tools/go_to_dialog.h"

#include "editor/rich_text_box.h"
#include "tools/form_layout.h"
#include "tools/go_to_line.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A message box with no icon and the program's name as its title, run modally over the dialog.
void tell(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quillora"), text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

GoToDialog::GoToDialog(TextProvider activeText, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_activeText(std::move(activeText))
{
    setWindowTitle(QStringLiteral("Go To ..."));
    setObjectName(QStringLiteral("GotoForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twipsSize(3090, 1305));

    auto *frame = new QGroupBox(QStringLiteral("Go to"), this);
    frame->setGeometry(twipsRect(120, 120, 1695, 1095));
    m_line = new QRadioButton(QStringLiteral("&Line"), frame);
    m_line->setObjectName(QStringLiteral("GotoLine"));
    m_line->setGeometry(twipsRect(120, 240, 960, 252));
    m_number = new QLineEdit(frame);
    m_number->setObjectName(QStringLiteral("txtGo"));
    m_number->setGeometry(twipsRect(840, 240, 690, 285));
    m_start = new QRadioButton(QStringLiteral("&Start"), frame);
    m_start->setObjectName(QStringLiteral("GotoStart"));
    m_start->setGeometry(twipsRect(120, 720, 720, 252));
    m_end = new QRadioButton(QStringLiteral("End"), frame);
    m_end->setObjectName(QStringLiteral("GoToEnd"));
    m_end->setGeometry(twipsRect(960, 720, 615, 255));

    m_go = new QPushButton(QStringLiteral("&GO"), this);
    m_go->setObjectName(QStringLiteral("cmdGo"));
    m_go->setGeometry(twipsRect(1920, 240, 1095, 375));
    m_go->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setGeometry(twipsRect(1920, 720, 1095, 375));
    // Close is kept from becoming the default, so Enter in the number box presses GO.
    close->setAutoDefault(false);

    m_line->setChecked(true);
    for (QRadioButton *option : {m_line, m_start, m_end})
        connect(option, &QRadioButton::clicked, this, &GoToDialog::updateGo);
    connect(m_number, &QLineEdit::textChanged, this, &GoToDialog::updateGo);
    connect(m_go, &QPushButton::clicked, this, &GoToDialog::go);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // Run once so the opening state already disables GO while Line is chosen and the box is empty.
    updateGo();
}

void GoToDialog::updateGo()
{
    m_number->setEnabled(m_line->isChecked());
    // GO is disabled only when Line is chosen and the box is empty. Start and End always allow it;
    // typing "12" and then clearing it disables GO again.
    m_go->setEnabled(!(m_number->isEnabled() && m_number->text().isEmpty()));
}

void GoToDialog::go()
{
    RichTextBox *text = m_activeText ? m_activeText() : nullptr;
    // The enabled state is checked again because go() is public and can be called directly.
    if (!text || !m_go->isEnabled())
        return;
    if (m_line->isChecked()) {
        // The caret's line is used for index -1, which a typed 0 produces (0 - 1). The lambda asks
        // this same control for each line's start.
        const GoToLine target = GoToLine::resolve(m_number->text(),
                                                  text->lineFromChar(text->selectionStart()),
                                                  [text](int line) { return text->lineIndex(line); });
        switch (target.result) {
        case GoToLine::NotANumber:
            tell(this, QStringLiteral("Please type a number"));
            return;
        case GoToLine::InvalidLine:
            tell(this, QStringLiteral("Invalid line number"));
            return;
        // Failed shows no message and leaves the dialog open.
        case GoToLine::Failed:
            return;
        case GoToLine::Ok:
            text->setSelectionStart(target.position);
            break;
        }
    } else {
        // End places the caret after the last character, at textLength().
        text->setSelectionStart(m_start->isChecked() ? 0 : text->textLength());
    }
    text->activateWindow();
    text->setFocus();
    close();
}

void GoToDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnScreen(this);
}
