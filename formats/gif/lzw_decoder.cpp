/*
 * Decodes GIF LZW codes, taken least significant bit first from the frame's length-prefixed
 * sub-blocks, into colour indices. read() hands out the reversed string the last code left on a
 * stack and decodes a new code only when the stack is empty, so a call may stop mid-string and the
 * next resumes there.
 */
#include "formats/gif/lzw_decoder.h"

#include <QIODevice>
#include <cstring>

namespace platform::gif {

LzwDecoder::LzwDecoder(QIODevice& device, int minimumCodeSize)
    : m_device(device), m_minimumCodeSize(minimumCodeSize),
      m_ended(minimumCodeSize < 1 || minimumCodeSize > 8),
      m_clear(m_ended ? 0 : 1 << minimumCodeSize), m_end(m_clear + 1)
{
    if (m_ended)
        return;
    for (int code = 0; code < m_clear; ++code) {
        m_suffix[std::size_t(code)] = uchar(code);
        m_first[std::size_t(code)] = uchar(code);
    }
    reset();
}

void LzwDecoder::reset()
{
    // A size of 2 gives 3-bit codes, clear 4, end 5 and first free code 6.
    m_codeBits = m_minimumCodeSize + 1;
    m_available = m_clear + 2;
    m_previous = -1;
}

// The next code of the data, or -1 when the sub-blocks have ended.
int LzwDecoder::nextCode()
{
    // Bytes enter above the bits held; fewer than 12 remain when one is added, so at most 19 bits
    // are held.
    while (m_bitCount < m_codeBits) {
        if (m_blockAt == m_blockSize) {
            char size = 0;
            if (!m_device.getChar(&size) || size == 0)
                return -1;
            m_blockSize = int(m_device.read(reinterpret_cast<char*>(m_block.data()), quint8(size)));
            m_blockAt = 0;
            if (m_blockSize <= 0)
                return -1;
        }
        m_bits |= quint32(m_block[std::size_t(m_blockAt++)]) << m_bitCount;
        m_bitCount += 8;
    }
    const int code = int(m_bits & ((1u << m_codeBits) - 1));
    m_bits >>= m_codeBits;
    m_bitCount -= m_codeBits;
    return code;
}

void LzwDecoder::pushString(int code)
{
    // Each entry's prefix is a lower code, so the walk ends at a root.
    while (code >= m_clear) {
        m_stack[std::size_t(m_stackSize++)] = m_suffix[std::size_t(code)];
        code = m_prefix[std::size_t(code)];
    }
    m_stack[std::size_t(m_stackSize++)] = uchar(code);
}

int LzwDecoder::read(uchar* out, int count)
{
    int done = 0;
    while (done < count) {
        if (m_stackSize > 0) {
            const int taken = qMin(m_stackSize, count - done);
            for (int i = 0; i < taken; ++i)
                out[done + i] = m_stack[std::size_t(--m_stackSize)];
            done += taken;
            continue;
        }
        if (m_ended)
            break;
        const int code = nextCode();
        if (code == m_clear) {
            reset();
            m_ended = ++m_clearsInARow > MaxClearsInARow;
            continue;
        }
        m_clearsInARow = 0;
        if (code < 0 || code == m_end) {
            m_ended = true;
            continue;
        }
        if (m_previous < 0) {
            // The first code after a clear names a single index.
            if (code > m_clear) {
                m_ended = true;
                continue;
            }
            m_stack[std::size_t(m_stackSize++)] = uchar(code);
            m_previous = code;
            continue;
        }
        // code == m_available passes: it is the one code used as it is made.
        if (code > m_available) {
            m_ended = true; // a code the table cannot hold
            continue;
        }
        // A code not in the table yet is the previous string and its own
        // first index.
        const bool known = code < m_available;
        const uchar first = m_first[std::size_t(known ? code : m_previous)];
        // At 4096 codes the table stays as it is and codes stay 12 bits wide.
        if (m_available < MaxCodes) {
            m_prefix[std::size_t(m_available)] = quint16(m_previous);
            m_suffix[std::size_t(m_available)] = first;
            m_first[std::size_t(m_available)] = m_first[std::size_t(m_previous)];
            ++m_available;
            // With 3-bit codes, m_available reaching 8 makes codes 4 bits wide.
            if (m_available == (1 << m_codeBits) && m_codeBits < MaxCodeBits)
                ++m_codeBits;
        }
        pushString(code);
        m_previous = code;
    }
    // Fewer than count only once m_ended is set and the stack is empty.
    return done;
}

} // namespace platform::gif
