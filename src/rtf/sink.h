#pragma once

#include <QByteArray>
#include <cstring>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

namespace rtf {

// Appends to a byte array through a raw pointer; callers reserve room before each burst.
class Sink
{
public:
    // `room`: what the first burst needs. The bytes taken keep it, so short pieces start small.
    explicit Sink(qsizetype room = 4096) { m_buf.resize(room); }

    void reserve(qsizetype extra)
    {
        if (m_len + extra <= m_buf.size())
            return;
        m_buf.resize(qMax(m_buf.size() * 2, m_len + extra));
    }
    // Fresh memory is written in 2 MB pages where the system allows: a large output then
    // takes a few page faults instead of one each 4 KB.
    void preferLargePages()
    {
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
        constexpr quintptr Large = 2 * 1024 * 1024;
        const quintptr begin = (quintptr(m_buf.data() + m_len) + Large - 1) & ~(Large - 1);
        const quintptr end = quintptr(m_buf.data() + m_buf.size()) & ~(Large - 1);
        if (begin < end)
            madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#endif
    }
    // Unchecked: the caller reserved room.
    void put(char c)
    {
        m_buf.data()[m_len++] = c;
    }
    void put(const char *s, qsizetype n)
    {
        reserve(n);
        std::memcpy(m_buf.data() + m_len, s, size_t(n));
        m_len += n;
    }
    void put(const QByteArray &s)
    {
        put(s.constData(), s.size());
    }
    void put(const char *s)
    {
        put(s, qsizetype(std::strlen(s)));
    }
    void number(int v)
    {
        reserve(12);
        char tmp[12];
        int n = 0;
        unsigned int u = v < 0 ? 0u - unsigned(v) : unsigned(v);
        do {
            tmp[n++] = char('0' + u % 10);
            u /= 10;
        } while (u);
        if (v < 0)
            put('-');
        while (n)
            put(tmp[--n]);
    }
    void word(const char *w, int v)
    {
        put(w);
        number(v);
    }
    qsizetype size() const
    {
        return m_len;
    }
    // For writing reserved room by pointer: where the next byte goes, and where the bytes end.
    char *end()
    {
        return m_buf.data() + m_len;
    }
    void setEnd(const char *p)
    {
        m_len = p - m_buf.constData();
    }
    QByteArray take()
    {
        m_buf.truncate(m_len);
        return std::move(m_buf);
    }

private:
    QByteArray m_buf;
    qsizetype m_len = 0;
};

} // namespace rtf
