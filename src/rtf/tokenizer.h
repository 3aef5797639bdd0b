#pragma once

#include "codepage/hex_digit.h"

#include <QByteArray>
#include <string_view>

namespace rtf {

// One lexical piece of an RTF stream. Views point into the tokenizer's input and stay valid
// as long as that input does.
struct Token
{
    enum Type { End, GroupStart, GroupEnd, Word, Symbol, Hex, Text };
    Type type = End;
    std::string_view word; // Word: the control word's letters
    int param = 0; // Word: the numeric parameter (clamped to int), 0 when absent
    bool hasParam = false;
    char symbol = 0; // Symbol: the character after the backslash
    unsigned char hex = 0; // Hex: the byte of \'hh
    std::string_view text; // Text: a run of plain bytes without \ { } CR LF
};

// Splits RTF bytes into tokens without allocating. Line breaks in the stream carry no meaning
// and are dropped; `\` followed by a line break is a paragraph mark, as the format says.
class Tokenizer
{
public:
    explicit Tokenizer(std::string_view data) : m_data(data) { }

    Token next();
    // Takes a directly following `\'hh` (line breaks before it are dropped, as everywhere)
    // into `byte`. Text in a legacy font is long runs of these, read in one loop this way.
    bool nextHex(unsigned char &byte)
    {
        size_t p = m_pos;
        const size_t n = m_data.size();
        while (p < n && (m_data[p] == '\r' || m_data[p] == '\n'))
            ++p;
        if (p + 3 >= n || m_data[p] != '\\' || m_data[p + 1] != '\'')
            return false;
        const int hi = hexDigit(m_data[p + 2]);
        const int lo = hexDigit(m_data[p + 3]);
        if (hi < 0 || lo < 0)
            return false;
        byte = static_cast<unsigned char>(hi << 4 | lo);
        m_pos = p + 4;
        return true;
    }
    // The `\binN` payload that follows the current position, cut at the end of the input.
    std::string_view binary(qint64 length);
    size_t position() const { return m_pos; }

private:
    std::string_view m_data;
    size_t m_pos = 0;
};

} // namespace rtf
