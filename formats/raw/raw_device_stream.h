#pragma once

#include <QtGlobal>
#include <libraw/libraw_datastream.h>

class QIODevice;

namespace platform::raw {

// Lets LibRaw read a random-access QIODevice in place, so that telling a raw
// file by its content, reading its size and taking its embedded preview read
// only the bytes they need, not the whole file.
class RawDeviceStream : public LibRaw_abstract_datastream
{
public:
    explicit RawDeviceStream(QIODevice* device);

    int valid() override;
    int read(void* buffer, size_t size, size_t count) override;
    int seek(INT64 offset, int whence) override;
    INT64 tell() override;
    INT64 size() override;
    int get_char() override;
    char* gets(char* line, int size) override;
    int scanf_one(const char* format, void* value) override;
    int eof() override;
    void* make_jas_stream() override;

private:
    QIODevice* m_device;
    qint64 m_start; // the file's first byte on the device
};

} // namespace platform::raw
