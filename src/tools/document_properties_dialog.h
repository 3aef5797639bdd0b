#pragma once

#include <QDialog>

class QLabel;

// Shows the properties of a document's file: name, location, size, the three file times in
// coordinated universal time, the attributes and the icon of the file's type. The file is read
// once, when the dialog is made; `fileName` is the document window's caption (a document never
// saved has none and shows zero bytes and the zero file time).
class DocumentPropertiesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DocumentPropertiesDialog(const QString &fileName, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
};
