#include "platform/files/name_list.h"

#include "platform/files/file_name.h"

#include <algorithm>
#include <cstddef>

namespace platform {

namespace {

bool IsAscii(QStringView name)
{
    return std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// A unit of a name's sort text: capitals made small, which is all that case
// folding does to ASCII and nothing to text already folded.
inline quint64 SortUnit(QStringView text, qsizetype at)
{
    if (at >= text.size())
        return 0; // no name holds U+0000, so a name that ends sorts first
    const char16_t c = text.data()[at].unicode();
    return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c;
}

// Six units of a name's sort text from some depth on, packed so that
// comparing the numbers compares the units: the sort compares these keys,
// kept beside the indices, instead of reaching into the names each time.
// Sixteen bytes, as fresh memory costs as much as the sorting.
struct KeyedName
{
    static constexpr qsizetype Units = 6;

    quint64 high = 0;
    quint32 low = 0;
    quint32 index = 0;

    void setKey(QStringView text, qsizetype depth)
    {
        high = 0;
        for (qsizetype i = 0; i < 4; ++i)
            high = high << 16 | SortUnit(text, depth + i);
        low = quint32(SortUnit(text, depth + 4) << 16 | SortUnit(text, depth + 5));
    }
    bool sameKey(const KeyedName& other) const { return high == other.high && low == other.low; }
    // Whether the name goes on past the units of its key.
    bool goesOn() const { return (low & 0xFFFF) != 0; }
};

bool ByKey(const KeyedName& a, const KeyedName& b)
{
    return a.high != b.high ? a.high < b.high : a.low < b.low;
}

} // namespace

void NameList::append(QStringView name)
{
    m_text.append(name);
    appended();
}

void NameList::appendFileName(QByteArrayView bytes)
{
    AppendFileName(m_text, bytes);
    appended();
}

void NameList::appended()
{
    m_starts.push_back(m_text.size());
    if (!m_order.empty())
        m_order.push_back(quint32(size() - 1)); // last, until sorted again
}

void NameList::sortByName()
{
    // Each name other than ASCII is folded once; an ASCII name is its own
    // sort text, folded unit by unit as keys are taken.
    NameList folded; // when any name is not ASCII: empty where the name is ASCII
    if (!IsAscii(m_text)) {
        for (qsizetype i = 0; i < size(); ++i) {
            const QStringView name = stored(i);
            folded.append(IsAscii(name) ? QStringView()
                                        : QStringView(name.toString().toCaseFolded()));
        }
    }
    const auto sortText = [&](quint32 i) {
        const QStringView foldedName = folded.isEmpty() ? QStringView() : folded.stored(i);
        return foldedName.isEmpty() ? stored(i) : foldedName;
    };

    std::vector<KeyedName> keyed(static_cast<std::size_t>(size()));
    for (std::size_t i = 0; i < keyed.size(); ++i)
        keyed[i].index = quint32(i);
    // Runs of names that share their first units, each sorted by the next
    // few: names with a long common beginning ("IMG_2024...") are told
    // apart a few runs down. A run is deeper than the one it came from by a
    // key's units at least, so no more runs stack up than the longest name
    // allows.
    struct Run
    {
        std::size_t begin;
        std::size_t end;
        qsizetype depth;
    };
    std::vector<Run> runs{{0, keyed.size(), 0}};
    while (!runs.empty()) {
        const Run run = runs.back();
        runs.pop_back();
        if (run.end - run.begin < 2)
            continue;
        const auto first = keyed.begin() + std::ptrdiff_t(run.begin);
        const auto last = keyed.begin() + std::ptrdiff_t(run.end);
        qsizetype depth = run.depth;
        if (run.begin == 0 && run.end == keyed.size()) {
            // Units that all names share tell none apart: the keys start
            // after them. Only here, where the names are read in the order
            // they lie in memory.
            const QStringView model = sortText(first->index);
            depth = model.size();
            for (auto name = first + 1; name != last && depth > 0; ++name) {
                const QStringView text = sortText(name->index);
                qsizetype i = 0;
                while (i < depth && SortUnit(text, i) == SortUnit(model, i))
                    ++i;
                depth = i;
            }
        }
        for (auto name = first; name != last; ++name)
            name->setKey(sortText(name->index), depth);
        std::sort(first, last, ByKey);
        for (auto group = first; group != last;) {
            const auto groupEnd = std::find_if_not(
                group, last, [&](const KeyedName& name) { return name.sameKey(*group); });
            if (groupEnd - group > 1) {
                if (group->goesOn()) {
                    runs.push_back({std::size_t(group - keyed.begin()),
                                    std::size_t(groupEnd - keyed.begin()),
                                    depth + KeyedName::Units});
                } else {
                    // Equal but for case.
                    std::sort(group, groupEnd, [&](const KeyedName& a, const KeyedName& b) {
                        return stored(a.index) < stored(b.index);
                    });
                }
            }
            group = groupEnd;
        }
    }

    m_order.resize(keyed.size());
    for (std::size_t i = 0; i < keyed.size(); ++i)
        m_order[i] = keyed[i].index;
}

std::vector<quint32> NameList::positionsWhere(const std::function<bool(QStringView)>& wanted) const
{
    std::vector<bool> accepted(static_cast<std::size_t>(size()));
    std::size_t count = 0;
    for (qsizetype i = 0; i < size(); ++i) {
        const bool accept = wanted(stored(i));
        accepted[std::size_t(i)] = accept;
        count += accept;
    }
    std::vector<quint32> positions;
    positions.reserve(count);
    for (qsizetype position = 0; position < size(); ++position) {
        const std::size_t kept =
            m_order.empty() ? std::size_t(position) : m_order[std::size_t(position)];
        if (accepted[kept])
            positions.push_back(quint32(position));
    }
    return positions;
}

} // namespace platform
