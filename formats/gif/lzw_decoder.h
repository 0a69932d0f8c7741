#pragma once

#include <QtGlobal>
#include <array>

class QIODevice;

namespace platform::gif {

// Decodes a frame's LZW-compressed colour indices as they are read from the
// device's data sub-blocks. Every string is at most the table's size long,
// the table never grows past 4096 codes, and a code the table does not hold
// yet, the end of the data or a run of clear codes ends the decoding, so the
// work is bounded by the pixels asked for.
class LzwDecoder
{
public:
    // minimumCodeSize: 1 to 8 (indices of a table of up to 256 colours), as
    // the frame's data begins; anything else decodes nothing.
    LzwDecoder(QIODevice& device, int minimumCodeSize);

    // Decodes up to count indices into out; returns how many it decoded,
    // fewer only when the data has ended.
    int read(uchar* out, int count);

private:
    static constexpr int MaxCodes = 4096;
    static constexpr int MaxCodeBits = 12;
    // Clear codes in a row that are taken as the data's end: one would do,
    // and nothing but noise repeats them.
    static constexpr int MaxClearsInARow = 8;

    int nextCode();
    void reset();
    // Pushes the string of code onto the stack, last index first.
    void pushString(int code);

    QIODevice& m_device;
    const int m_minimumCodeSize;
    bool m_ended; // before the codes below, which are only made for a valid size
    const int m_clear;
    const int m_end;

    // Bits of the current sub-block, read one sub-block at a time.
    std::array<uchar, 255> m_block{};
    int m_blockSize = 0;
    int m_blockAt = 0;
    quint32 m_bits = 0;
    int m_bitCount = 0;

    // The table: each code's string is its prefix code's string and a suffix.
    std::array<quint16, MaxCodes> m_prefix{};
    std::array<uchar, MaxCodes> m_suffix{};
    std::array<uchar, MaxCodes> m_first{}; // each string's first index
    int m_codeBits = 0;
    int m_available = 0; // the next code the table gives out
    int m_previous = -1; // the code before, or -1 right after a clear
    int m_clearsInARow = 0;

    // What the last code decoded and read() has not handed out yet.
    std::array<uchar, MaxCodes> m_stack{};
    int m_stackSize = 0;
};

} // namespace platform::gif
