#include "tools/calculator.h"

#include "tools/number_text.h"

#include <cmath>

using numbertext::lenientValue;
using numbertext::numberText;

void Calculator::emptyOperands()
{
    m_first.clear();
    m_second.clear();
    m_pending = Operator::None;
}

void Calculator::clear()
{
    emptyOperands();
    m_resultShown = false;
    m_display = QStringLiteral("0");
}

void Calculator::fail()
{
    emptyOperands();
    m_display = QLatin1String(ErrorText);
}

void Calculator::digit(int d)
{
    if (m_resultShown) {
        emptyOperands();
        m_resultShown = false;
    }
    QString &operand = entering();
    // Re-read after every digit: leading zeros go, and so does a point followed only by zeros.
    const auto read = lenientValue(QString(operand + QChar(u'0' + d)));
    if (!read.ok()) {
        fail();
        return;
    }
    operand = numberText(read.value);
    m_display = operand;
}

void Calculator::point()
{
    QString &operand = entering();
    operand += QLatin1Char('.');
    m_display = operand;
}

void Calculator::pi()
{
    QString &operand = entering();
    operand = QStringLiteral("3.141592654");
    m_display = operand;
}

void Calculator::changeSign()
{
    QString &operand = entering();
    const auto read = lenientValue(operand);
    if (!read.ok()) {
        fail();
        return;
    }
    operand = numberText(-read.value);
    m_display = operand;
    m_resultShown = true;
}

bool Calculator::applyPending()
{
    if (m_pending == Operator::None)
        return true;
    const auto a = lenientValue(m_first);
    const auto b = lenientValue(m_second);
    if (!a.ok() || !b.ok())
        return false;
    const double x = a.value;
    const double y = b.value;
    double r = 0;
    switch (m_pending) {
    case Operator::Add:
        r = x + y;
        break;
    case Operator::Subtract:
        r = x - y;
        break;
    case Operator::Multiply:
        r = x * y;
        break;
    case Operator::Divide:
        if (y == 0)
            return false;
        r = x / y;
        break;
    case Operator::Power:
        r = std::pow(x, y);
        break;
    case Operator::None:
        break;
    }
    if (!std::isfinite(r)) // overflow, 0 to a negative power, a fractional power of a negative number
        return false;
    m_first = numberText(r);
    m_second.clear();
    return true;
}

void Calculator::op(Operator o)
{
    if (!applyPending()) {
        fail();
        return;
    }
    m_display = m_first;
    m_pending = o;
    m_resultShown = false;
}

void Calculator::equals()
{
    if (!applyPending()) {
        fail();
        return;
    }
    m_display = m_first;
    m_pending = Operator::None;
    m_resultShown = true;
}

// "Result shown" stays as it was: a point typed next goes to the emptied operand and the
// digit after it still starts a new calculation.
void Calculator::allClear()
{
    emptyOperands();
    m_display = QStringLiteral("0");
}
