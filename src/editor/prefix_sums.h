#pragma once

#include <cstddef>
#include <vector>

// Running totals over values that change one at a time (a Fenwick tree): changing a value,
// summing a prefix and finding where a total is reached each cost O(log n).
template<typename T>
class PrefixSums
{
public:
    // Builds over `count` values, `value(i)` for i in [0, count).
    template<typename F>
    void assign(size_t count, F value)
    {
        m_tree.assign(count + 1, T());
        for (size_t i = 1; i <= count; ++i) {
            m_tree[i] += value(i - 1);
            const size_t parent = i + lowBit(i);
            if (parent <= count)
                m_tree[parent] += m_tree[i];
        }
    }

    void add(size_t index, T delta)
    {
        for (size_t i = index + 1; i < m_tree.size(); i += lowBit(i))
            m_tree[i] += delta;
    }

    // The sum of values [0, count).
    T prefix(size_t count) const
    {
        T sum = T();
        for (size_t i = count; i > 0; i -= lowBit(i))
            sum += m_tree[i];
        return sum;
    }

    // The largest count with prefix(count) < limit, or <= limit when `orEqual`; `rest` gets
    // limit - prefix(count).
    size_t countBelow(T limit, bool orEqual, T *rest = nullptr) const
    {
        size_t count = 0;
        size_t step = 1;
        while (step * 2 < m_tree.size())
            step *= 2;
        for (; step > 0; step /= 2) {
            const size_t next = count + step;
            if (next < m_tree.size() && (orEqual ? m_tree[next] <= limit : m_tree[next] < limit)) {
                count = next;
                limit -= m_tree[next];
            }
        }
        if (rest)
            *rest = limit;
        return count;
    }

private:
    static size_t lowBit(size_t i) { return i & (~i + 1); }

    std::vector<T> m_tree; // 1-based
};
