#include "rtf/tokenizer.h"

#include <array>
#include <climits>

namespace rtf {
namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Bytes that end a run of plain text.
constexpr std::array<bool, 256> TextStops = [] {
    std::array<bool, 256> t{};
    t['\\'] = t['{'] = t['}'] = t['\r'] = t['\n'] = true;
    return t;
}();

// Longer control words than this do not exist; a run of letters beyond it is split up rather
// than read as one huge name.
constexpr size_t MaxWordLength = 32;
// Parameters have at most 10 digits; the rest of a longer digit run is consumed and ignored.
constexpr int MaxParamDigits = 10;

} // namespace

Token Tokenizer::next()
{
    Token t;
    const size_t n = m_data.size();
    while (m_pos < n) {
        const char c = m_data[m_pos];
        switch (c) {
        case '{':
            ++m_pos;
            t.type = Token::GroupStart;
            return t;
        case '}':
            ++m_pos;
            t.type = Token::GroupEnd;
            return t;
        case '\r':
        case '\n':
            ++m_pos;
            continue;
        case '\\': {
            ++m_pos;
            if (m_pos >= n)
                return t; // a lone backslash at the end
            const char d = m_data[m_pos];
            if (isLetter(d)) {
                const size_t start = m_pos;
                while (m_pos < n && isLetter(m_data[m_pos]) && m_pos - start < MaxWordLength)
                    ++m_pos;
                t.type = Token::Word;
                t.word = m_data.substr(start, m_pos - start);
                bool negative = false;
                if (m_pos + 1 < n && m_data[m_pos] == '-' && isDigit(m_data[m_pos + 1])) {
                    negative = true;
                    ++m_pos;
                }
                if (m_pos < n && isDigit(m_data[m_pos])) {
                    qint64 value = 0;
                    int digits = 0;
                    while (m_pos < n && isDigit(m_data[m_pos])) {
                        if (digits++ < MaxParamDigits)
                            value = value * 10 + (m_data[m_pos] - '0');
                        ++m_pos;
                    }
                    if (negative)
                        value = -value;
                    t.param = int(qBound(qint64(INT_MIN), value, qint64(INT_MAX)));
                    t.hasParam = true;
                }
                if (m_pos < n && m_data[m_pos] == ' ')
                    ++m_pos;
                return t;
            }
            ++m_pos;
            if (d == '\'') {
                // Take the hex digits that are there; a broken escape yields what it has.
                int value = 0, digits = 0;
                while (digits < 2 && m_pos < n && hexDigit(m_data[m_pos]) >= 0) {
                    value = value * 16 + hexDigit(m_data[m_pos++]);
                    ++digits;
                }
                if (digits == 0)
                    continue;
                t.type = Token::Hex;
                t.hex = static_cast<unsigned char>(value);
                return t;
            }
            t.type = Token::Symbol;
            t.symbol = (d == '\r' || d == '\n') ? '\n' : d;
            return t;
        }
        default: {
            const size_t start = m_pos;
            while (m_pos < n && !TextStops[static_cast<unsigned char>(m_data[m_pos])])
                ++m_pos;
            t.type = Token::Text;
            t.text = m_data.substr(start, m_pos - start);
            return t;
        }
        }
    }
    return t;
}

std::string_view Tokenizer::binary(qint64 length)
{
    if (length <= 0)
        return {};
    const size_t available = m_data.size() - m_pos;
    const size_t take = size_t(length) < available ? size_t(length) : available;
    std::string_view out = m_data.substr(m_pos, take);
    m_pos += take;
    return out;
}

} // namespace rtf
