#pragma once

#include <QColor>
#include <QDialog>
#include <QList>
#include <QPointer>

class QFrame;
class RichTextBox;

// "Choose Color": 48 swatches; a click colours the document's selection and closes. "&Other
// Color" closes the palette and offers Qt's colour dialog, starting from the colour last chosen
// there; cancelling that dialog leaves the selection as it was.
class ColourPaletteDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ColourPaletteDialog(RichTextBox *target, QWidget *parent = nullptr);

    void setTarget(RichTextBox *target);
    // The colour the colour dialog starts from; black until one was chosen there.
    void setRememberedColour(const QColor &colour) { m_remembered = colour; }

    void chooseSwatch(int index);
    void chooseOtherColour();

signals:
    // A colour was accepted in the colour dialog: the caller remembers it for next time.
    void otherColourChosen(const QColor &colour);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyAndClose(const QColor &colour);

    QPointer<RichTextBox> m_target;
    QList<QFrame *> m_swatches;
    QColor m_remembered = Qt::black;
};
