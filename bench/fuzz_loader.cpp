// Fuzz target of the picture loader: the input's first byte picks a file
// name suffix (fuzz_seeds.h), the rest is written to that file, and the file
// is loaded as the program loads it: at its own size, into the memory the
// input before let go of, and decoded small. The file's folder is the current
// one, as in the slide show, so that a drawing that got past its screen would
// find the files beside it.

#include "fuzz_seeds.h"
#include "fuzz_support.h"
#include "platform/pictures/picture_loader.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QString Folder()
{
    static QTemporaryDir dir;
    if (!dir.isValid() || !QDir::setCurrent(dir.path()))
        qFatal("no folder for the inputs");
    return dir.path();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::StartApplication("fuzz_loader");
    Folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const QString folder = Folder();
    const QList<QByteArray>& suffixes = fuzzseeds::LoaderSuffixes();
    const QByteArray& suffix = suffixes.at(data[0] % suffixes.size());
    const QString path =
        folder + "/input" + (suffix.isEmpty() ? QString() : '.' + QString::fromLatin1(suffix));
    testfiles::WriteFile(path,
                         QByteArray(reinterpret_cast<const char*>(data) + 1, qsizetype(size) - 1));
    static const platform::PixelBuffers buffers(1);
    platform::PictureReader whole(path);
    whole.setPixelBuffers(&buffers);
    whole.read();
    platform::PictureReader(path).read(QSize(48, 36));
    QFile::remove(path);
    return 0;
}

#ifndef VIEWER_LIBFUZZER
int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    return fuzzsupport::RunWithoutFuzzer(argc, argv, fuzzseeds::LoaderSeeds(), 500);
}
#endif
