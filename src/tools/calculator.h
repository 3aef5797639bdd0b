#pragma once

#include <QString>

// The calculator's rules without a window: operands held as text and re-read on every use,
// operators applied strictly left to right, "-E-" on every error.
class Calculator
{
public:
    enum class Operator { None, Add, Subtract, Multiply, Divide, Power };

    Calculator() { clear(); }

    // Back to the opening state: display "0", nothing entered.
    void clear();

    void digit(int d);
    void point();
    void pi();
    void changeSign();
    void op(Operator o);
    void equals();
    void allClear();

    QString display() const { return m_display; }

    static constexpr const char *ErrorText = "-E-";

private:
    QString &entering() { return m_pending == Operator::None ? m_first : m_second; }
    void emptyOperands();
    bool applyPending();
    void fail();

    QString m_first;
    QString m_second;
    Operator m_pending = Operator::None;
    bool m_resultShown = false;
    QString m_display;
};
