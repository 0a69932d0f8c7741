/*
 * Lets a reader that expects a file-like stream read from a QIODevice, counting every position
 * from where the device stood when the stream was made, so data starting part-way into the device
 * reads as if it began at zero.
 */
#include "formats/raw/raw_device_stream.h"

#include <QIODevice>
#include <cstdio>

namespace platform::raw {

namespace {

// The longest token a number read by scanf_one can take.
constexpr int MaxTokenBytes = 24;

} // namespace

RawDeviceStream::RawDeviceStream(QIODevice* device)
    : m_device(device), m_start(device != nullptr ? device->pos() : 0)
{
}

int RawDeviceStream::valid()
{
    // Seeking and size need a random-access device, so sequential ones are refused.
    return m_device != nullptr && m_device->isReadable() && !m_device->isSequential();
}

int RawDeviceStream::read(void* buffer, size_t size, size_t count)
{
    if (size == 0 || count == 0)
        return 0;
    const qint64 wanted = qint64(qMin<size_t>(size * count, size_t(INT32_MAX)));
    const qint64 got = m_device->read(static_cast<char*>(buffer), wanted);
    // Whole items are counted and a partial one is dropped: 10 bytes read at size 4 return 2.
    return got <= 0 ? 0 : int(size_t(got) / size);
}

int RawDeviceStream::seek(INT64 offset, int whence)
{
    qint64 target = 0;
    switch (whence) {
    case SEEK_SET:
        target = offset;
        break;
    case SEEK_CUR:
        target = tell() + offset;
        break;
    case SEEK_END:
        target = size() + offset;
        break;
    default:
        return -1;
    }
    // Targets before the start or past the end are clamped to them rather than failing.
    target = qBound<qint64>(0, target, size());
    return m_device->seek(m_start + target) ? 0 : -1;
}

INT64 RawDeviceStream::tell()
{
    return m_device->pos() - m_start;
}

INT64 RawDeviceStream::size()
{
    return m_device->size() - m_start;
}

int RawDeviceStream::get_char()
{
    char c = 0;
    return m_device->getChar(&c) ? int(static_cast<unsigned char>(c)) : -1;
}

char* RawDeviceStream::gets(char* line, int size)
{
    if (size <= 1)
        return nullptr;
    return m_device->readLine(line, size) > 0 ? line : nullptr;
}

// Reads one number like fscanf and moves past its token.
int RawDeviceStream::scanf_one(const char* format, void* value)
{
    char token[MaxTokenBytes + 1] = {};
    const qint64 got = m_device->peek(token, MaxTokenBytes);
    if (got <= 0)
        return 0;
    const int scanned = std::sscanf(token, format, value);
    if (scanned > 0) {
        // Reading 123 from "123 45" skips three bytes; the first byte is always skipped, then up
        // to the first space, tab, newline or end of what was peeked.
        qint64 length = 1;
        while (length < got && token[length] != 0 && token[length] != ' ' &&
               token[length] != '\t' && token[length] != '\n')
            ++length;
        m_device->skip(length);
    }
    return scanned;
}

int RawDeviceStream::eof()
{
    return m_device->atEnd();
}

void* RawDeviceStream::make_jas_stream()
{
    return nullptr; // JPEG 2000 raws are not read
}

} // namespace platform::raw
