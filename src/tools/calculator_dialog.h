#pragma once

#include "tools/calculator.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The calculator: a modal dialog whose digit keys and display are drawn in the display font,
// so the digits show as Bengali digits. Only Esc works from the keyboard: it closes.
class CalculatorDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CalculatorDialog(QWidget *parent = nullptr);

    QString displayText() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPushButton *addKey(const QString &name, const QString &caption, int left, int top, const QFont &font);
    void refresh();

    Calculator m_calc;
    QLabel *m_display;
};
