#pragma once

#include <QDateTime>
#include <QDialog>
#include <QPointer>

class QListWidget;
class RichTextBox;

// "Insert Date - Time": the moment of opening in fifteen forms. OK or a double click types the
// chosen form over the document's selection and closes; Cancel or Esc closes without typing.
class DateTimeDialog : public QDialog
{
    Q_OBJECT
public:
    // `now` is the moment listed; the current time unless a caller fixes it.
    explicit DateTimeDialog(RichTextBox *target, QWidget *parent = nullptr,
                            const QDateTime &now = QDateTime::currentDateTime());

    // The document the chosen form goes into (a modeless dialog follows the active one).
    void setTarget(RichTextBox *target);

    void accept() override;

private:
    QPointer<RichTextBox> m_target;
    QListWidget *m_list = nullptr;
};
