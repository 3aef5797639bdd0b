#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;
class RichTextBox;

// Moves the caret of a document to a line, its start or its end. Modeless: GO acts on the text
// control that `activeText` gives at the moment it is pressed (none: GO does nothing). The
// dialog closes itself after a successful GO and is deleted when closed.
class GoToDialog : public QDialog
{
    Q_OBJECT
public:
    using TextProvider = std::function<RichTextBox *()>;
    explicit GoToDialog(TextProvider activeText, QWidget *parent = nullptr);

    void go();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateGo();

    TextProvider m_activeText;
    QRadioButton *m_line;
    QRadioButton *m_start;
    QRadioButton *m_end;
    QLineEdit *m_number;
    QPushButton *m_go;
};
