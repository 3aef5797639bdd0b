#pragma once

#include <QColor>
#include <QFontDialog>

#include <array>

class QComboBox;

// Format > Font: Qt's font dialog with a colour choice among its effects (strikeout, underline,
// colour), where the program's font dialog has always had it.
class FontDialog : public QFontDialog
{
    Q_OBJECT
public:
    struct NamedColour
    {
        const char *name;
        QRgb rgb;
    };
    // The sixteen colours offered, in the order shown.
    static const std::array<NamedColour, 16> &colours();

    FontDialog(const QFont &font, const QColor &colour, QWidget *parent = nullptr);

    QColor colour() const;
    void setColour(const QColor &colour);
    QComboBox *colourBox() const { return m_colours; }

private:
    QComboBox *m_colours;
};
