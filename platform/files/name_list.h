#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

namespace platform {

// File names kept one after the other in a single buffer: a folder of a
// million files costs its names' characters, an offset and a position
// each, not a string object per name. Sorting orders the positions and
// moves no name.
class NameList
{
public:
    void append(QStringView name);
    // Appends names read from the file system (platform/file_name): bytes
    // holds them end to end, each ending where ends says. A folder's names
    // are gathered so while it is read; when all are ASCII, as most are,
    // they become text in one step.
    void appendFileNames(QByteArrayView bytes, const std::vector<qsizetype>& ends);

    qsizetype size() const { return qsizetype(m_starts.size()) - 1; }
    bool isEmpty() const { return size() == 0; }
    // The name at position index in the list's order. Valid until the list changes.
    QStringView at(qsizetype index) const
    {
        return stored(m_order.empty() ? index : qsizetype(m_order[std::size_t(index)]));
    }

    // Sorts by name, ignoring case: names compare by their case-folded forms,
    // code unit by code unit, the shorter first; names equal but for case
    // keep a fixed order among themselves (by their code units).
    void sortByName();

    // The positions, ascending, of the names that wanted accepts. The names
    // are visited in the order they are kept, one after the other, which in
    // a large sorted list is much faster than in the list's order; in a
    // large list, half of them on a second thread, so wanted must be safe to
    // call from two threads at once.
    std::vector<quint32> positionsWhere(const std::function<bool(QStringView)>& wanted) const;

private:
    QStringView stored(qsizetype i) const
    {
        const auto at = std::size_t(i);
        return QStringView(m_text).sliced(m_starts[at], m_starts[at + 1] - m_starts[at]);
    }
    void ended(qsizetype end); // the name appended last ends at end

    QString m_text;                     // the names, end to end, as appended
    std::vector<qsizetype> m_starts{0}; // where each name begins; the last entry ends the text
    std::vector<quint32> m_order;       // once sorted: the kept index at each position
    bool m_ascii = true;                // no name holds more than ASCII
};

} // namespace platform
