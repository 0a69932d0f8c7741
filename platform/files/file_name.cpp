/*
 * Converts file names between bytes and QString and back. AppendFileName decodes well-formed UTF-8
 * sequence by sequence through sequenceLength and maps each byte that starts no sequence to U+DC00
 * plus that byte. FileNameBytes turns those units back into single bytes and re-encodes every
 * other unit with appendUtf8. ShownFileName swaps the escaped units for U+FFFD, for display only.
 */
#include "platform/files/file_name.h"

#include <algorithm>

namespace platform {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;
constexpr char16_t kReplacement = 0xFFFD;

bool isEscapedByte(char16_t unit)
{
    // Only bytes 0x80 to 0xFF are ever escaped, because an ASCII byte always decodes as itself, so
    // just U+DC80 to U+DCFF count as escapes.
    return unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF;
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at bytes[at], or 0 when there
// is none there (overlong forms, surrogates and values past U+10FFFF included).
int sequenceLength(QByteArrayView bytes, qsizetype at, char32_t* value)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    int length = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        *value = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        least = 0x80;
        *value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        least = 0x800;
        *value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        least = 0x10000;
        *value = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the name is not decoded: its lead byte is escaped and the
    // bytes after it are tried one by one.
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[at + i]);
        if (!isContinuation(next))
            return 0;
        *value = (*value << 6) | (next & 0x3F);
    }
    const bool surrogate = *value >= 0xD800 && *value <= 0xDFFF;
    // For example, C0 AF decodes to 0x2F, below the least value 0x80, so this overlong form is
    // rejected; ED A0 80 gives 0xD800, a surrogate.
    if (*value < least || *value > 0x10FFFF || surrogate)
        return 0;
    return length;
}

void appendUtf8(QByteArray& out, char32_t value)
{
    if (value < 0x80) {
        out.append(char(value));
    } else if (value < 0x800) {
        out.append(char(0xC0 | (value >> 6)));
        out.append(char(0x80 | (value & 0x3F)));
    } else if (value < 0x10000) {
        out.append(char(0xE0 | (value >> 12)));
        out.append(char(0x80 | ((value >> 6) & 0x3F)));
        out.append(char(0x80 | (value & 0x3F)));
    } else {
        out.append(char(0xF0 | (value >> 18)));
        out.append(char(0x80 | ((value >> 12) & 0x3F)));
        out.append(char(0x80 | ((value >> 6) & 0x3F)));
        out.append(char(0x80 | (value & 0x3F)));
    }
}

} // namespace

void AppendFileName(QString& text, QByteArrayView bytes)
{
    // Most names are ASCII, which decodes as it is.
    if (std::all_of(bytes.begin(), bytes.end(), [](char byte) { return (byte & 0x80) == 0; })) {
        text.append(QLatin1StringView(bytes));
        return;
    }
    for (qsizetype at = 0; at < bytes.size();) {
        char32_t value = 0;
        const int length = sequenceLength(bytes, at, &value);
        if (length == 0) {
            // A byte such as 0xFF becomes U+DCFF. Decoding resumes at the very next byte, so a bad
            // lead byte never swallows the valid bytes after it.
            text.append(QChar(char16_t(kEscapeBase + static_cast<unsigned char>(bytes[at]))));
            ++at;
            continue;
        }
        // fromUcs4 gives one unit, or a surrogate pair for values past U+FFFF.
        text.append(QStringView(QChar::fromUcs4(value)));
        at += length;
    }
}

QString FileNameFromBytes(QByteArrayView bytes)
{
    QString name;
    // The name needs at most one unit per byte: ASCII and escaped bytes take one unit each, and a
    // longer sequence takes fewer units than it has bytes.
    name.reserve(bytes.size());
    AppendFileName(name, bytes);
    return name;
}

QByteArray FileNameBytes(QStringView name)
{
    QByteArray bytes;
    // One unit encodes to at most three bytes, and a surrogate pair to four.
    bytes.reserve(name.size() * 3);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        // This check comes before the surrogate checks because escapes are themselves low
        // surrogates; U+DCFF goes back to byte 0xFF.
        if (isEscapedByte(unit)) {
            bytes.append(char(unit - kEscapeBase));
        } else if (QChar::isHighSurrogate(unit) && i + 1 < name.size() &&
                   QChar::isLowSurrogate(name[i + 1].unicode())) {
            appendUtf8(bytes, QChar::surrogateToUcs4(unit, name[i + 1].unicode()));
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            appendUtf8(bytes, kReplacement); // a lone surrogate that no folder gave
        } else {
            appendUtf8(bytes, unit);
        }
    }
    return bytes;
}

QString ShownFileName(QStringView name)
{
    QString shown = name.toString();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i].isHighSurrogate() && i + 1 < shown.size() && shown[i + 1].isLowSurrogate())
            ++i; // a character outside the basic plane, not an escaped byte
        else if (isEscapedByte(shown[i].unicode()))
            shown[i] = QChar(kReplacement);
    }
    return shown;
}

} // namespace platform
