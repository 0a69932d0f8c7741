#include "platform/files/name_list.h"

#include "platform/files/file_name.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <thread>
#include <utility>

namespace platform {

namespace {

bool IsAscii(QStringView name)
{
    return std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool IsAscii(QByteArrayView bytes)
{
    // No early exit: the whole buffer is read, which the compiler does many
    // bytes at a time.
    unsigned char any = 0;
    for (const char byte : bytes)
        any |= static_cast<unsigned char>(byte);
    return any < 0x80;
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

// An object, not a function, so that the sorts inline it.
constexpr auto ByKey = [](const KeyedName& a, const KeyedName& b) {
    return a.high != b.high ? a.high < b.high : a.low < b.low;
};

using Names = std::vector<KeyedName>::iterator;

// Sorts names by key as std::sort with ByKey does, but a byte of the keys
// at a time from the last, each pass a count and a move of every name:
// for a long run, under half std::sort's time. Bytes that all keys share
// cost no move.
void SortByKeyBytes(Names first, Names last)
{
    constexpr int KeyBytes = 12;
    const auto byteOf = [](const KeyedName& name, int at) {
        return at < 4 ? (name.low >> (8 * at)) & 0xFF : (name.high >> (8 * (at - 4))) & 0xFF;
    };
    std::vector<std::array<std::size_t, 256>> counts(KeyBytes);
    for (Names name = first; name != last; ++name) {
        for (int at = 0; at < KeyBytes; ++at)
            ++counts[std::size_t(at)][byteOf(*name, at)];
    }
    const auto count = std::size_t(last - first);
    std::vector<KeyedName> spare(count);
    KeyedName* from = &*first;
    KeyedName* to = spare.data();
    for (int at = 0; at < KeyBytes; ++at) {
        std::array<std::size_t, 256>& place = counts[std::size_t(at)];
        if (std::find(place.begin(), place.end(), count) != place.end())
            continue; // every key holds the same byte here
        std::size_t sum = 0;
        for (std::size_t& slot : place)
            sum += std::exchange(slot, sum);
        for (std::size_t i = 0; i < count; ++i)
            to[place[byteOf(from[i], at)]++] = from[i];
        std::swap(from, to);
    }
    if (from != &*first)
        std::copy(from, from + count, first);
}

// Lists this long are sorted and sifted on two threads; a sort cuts them
// where a sample of this many names says the middle is.
constexpr std::size_t TwoThreadsFrom = 65536;
constexpr std::size_t SampleSize = 1024;

void SortByKey(Names first, Names last)
{
    // Below this, std::sort is as fast and needs no second buffer.
    constexpr std::ptrdiff_t ByBytesFrom = 4096;
    if (last - first >= ByBytesFrom)
        SortByKeyBytes(first, last);
    else
        std::sort(first, last, ByKey);
}

} // namespace

void NameList::append(QStringView name)
{
    m_text.append(name);
    m_ascii = m_ascii && IsAscii(name);
    ended(m_text.size());
}

void NameList::appendFileNames(QByteArrayView bytes, const std::vector<qsizetype>& ends)
{
    const qsizetype base = m_text.size();
    if (IsAscii(bytes)) {
        m_text.append(QLatin1StringView(bytes));
        m_starts.reserve(m_starts.size() + ends.size());
        for (const qsizetype end : ends)
            ended(base + end);
        return;
    }
    m_ascii = false;
    qsizetype begin = 0;
    for (const qsizetype end : ends) {
        AppendFileName(m_text, bytes.sliced(begin, end - begin));
        ended(m_text.size());
        begin = end;
    }
}

void NameList::ended(qsizetype end)
{
    m_starts.push_back(end);
    if (!m_order.empty())
        m_order.push_back(quint32(size() - 1)); // last, until sorted again
}

void NameList::sortByName()
{
    // Each name other than ASCII is folded once; an ASCII name is its own
    // sort text, folded unit by unit as keys are taken.
    NameList folded; // when any name is not ASCII: empty where the name is ASCII
    if (!m_ascii) {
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
    // Units that all names share tell none apart: the keys start after them.
    // Found here, where the names are read in the order they lie in memory.
    const QStringView model = keyed.empty() ? QStringView() : sortText(0);
    qsizetype depth = model.size();
    for (std::size_t i = 1; i < keyed.size() && depth > 0; ++i) {
        const QStringView text = sortText(quint32(i));
        qsizetype unit = 0;
        while (unit < depth && SortUnit(text, unit) == SortUnit(model, unit))
            ++unit;
        depth = unit;
    }

    // Runs of names that share their first units, each sorted by the next
    // few: names with a long common beginning ("IMG_2024...") are told
    // apart a few runs down. A run is deeper than the one it came from by a
    // key's units, so no more runs stack up than the longest name allows.
    struct Run
    {
        Names first;
        Names last;
        qsizetype depth; // of the keys the run's names hold
    };
    const auto setKeys = [&](Names first, Names last) {
        for (Names name = first; name != last; ++name)
            name->setKey(sortText(name->index), depth);
    };
    const auto sortRuns = [&](Names first, Names last) {
        std::vector<Run> runs{{first, last, depth}};
        while (!runs.empty()) {
            const Run run = runs.back();
            runs.pop_back();
            SortByKey(run.first, run.last);
            for (Names group = run.first; group != run.last;) {
                const Names groupEnd = std::find_if_not(
                    group, run.last, [&](const KeyedName& name) { return name.sameKey(*group); });
                if (groupEnd - group > 1) {
                    if (group->goesOn()) {
                        const qsizetype deeper = run.depth + KeyedName::Units;
                        for (Names name = group; name != groupEnd; ++name)
                            name->setKey(sortText(name->index), deeper);
                        runs.push_back({group, groupEnd, deeper});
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
    };
    if (keyed.size() < TwoThreadsFrom) {
        setKeys(keyed.begin(), keyed.end());
        sortRuns(keyed.begin(), keyed.end());
    } else {
        // A large list takes its keys on two threads, is cut in two at the
        // middle name of a sample, and each part is sorted on a thread of
        // its own. Names of one key all fall into one part.
        const Names half = keyed.begin() + std::ptrdiff_t(keyed.size() / 2);
        {
            const std::jthread second([&] { setKeys(half, keyed.end()); });
            setKeys(keyed.begin(), half);
        }
        std::vector<KeyedName> sample;
        for (std::size_t i = 0; i < keyed.size(); i += keyed.size() / SampleSize)
            sample.push_back(keyed[i]);
        const auto middleOfSample = sample.begin() + std::ptrdiff_t(sample.size() / 2);
        std::nth_element(sample.begin(), middleOfSample, sample.end(), ByKey);
        const Names middle = std::partition(keyed.begin(), keyed.end(), [&](const KeyedName& name) {
            return ByKey(name, *middleOfSample);
        });
        const std::jthread second([&] { sortRuns(middle, keyed.end()); });
        sortRuns(keyed.begin(), middle);
    }

    m_order.resize(keyed.size());
    for (std::size_t i = 0; i < keyed.size(); ++i)
        m_order[i] = keyed[i].index;
}

std::vector<quint32> NameList::positionsWhere(const std::function<bool(QStringView)>& wanted) const
{
    // Bytes, not bits, so that two threads may each mark their half.
    std::vector<unsigned char> accepted(static_cast<std::size_t>(size()));
    const auto mark = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            accepted[std::size_t(i)] = wanted(stored(i));
    };
    if (std::size_t(size()) < TwoThreadsFrom) {
        mark(0, size());
    } else {
        const std::jthread second(mark, size() / 2, size());
        mark(0, size() / 2);
    }
    std::vector<quint32> positions;
    positions.reserve(std::size_t(std::count(accepted.begin(), accepted.end(), 1)));
    for (qsizetype position = 0; position < size(); ++position) {
        const std::size_t kept =
            m_order.empty() ? std::size_t(position) : m_order[std::size_t(position)];
        if (accepted[kept])
            positions.push_back(quint32(position));
    }
    return positions;
}

} // namespace platform
