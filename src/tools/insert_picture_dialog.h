#pragma once

#include <QDialog>
#include <QImage>
#include <QPointer>

class QLabel;
class QLineEdit;
class RichTextBox;

// "Insert Picture": the "..." button picks a picture file, shown at its own size (clipped) in
// the preview; "Insert Picture" pastes it whole into the document at the caret through the
// clipboard, where it stays. Text typed into the location box is not read.
class InsertPictureDialog : public QDialog
{
    Q_OBJECT
public:
    explicit InsertPictureDialog(RichTextBox *target, QWidget *parent = nullptr);

    void setTarget(RichTextBox *target);

    // The file dialog's filters, PNG among them.
    static QStringList fileFilters();

    // Shows `path` in the preview; false, with the preview as it was, when it is no picture.
    bool loadPicture(const QString &path);
    QImage picture() const { return m_picture; }

    void browse();
    void insertPicture();

private:
    QPointer<RichTextBox> m_target;
    QLineEdit *m_location = nullptr;
    QLabel *m_preview = nullptr;
    QImage m_picture;
    QString m_lastFile;
};
