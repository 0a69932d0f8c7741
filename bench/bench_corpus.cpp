// Writes the pictures bench/run measures on, the same on every run, into
// three folders of the folder given:
//   photos/   64 JPEGs of 6000 x 4000 pixels, quality 90, as a camera writes them
//   screens/  64 JPEGs of 1920 x 1080 pixels, quality 90
//   png/      16 PNGs of 4000 x 3000 pixels
// Pictures are made on two threads, one per core.
//
//   bench_corpus DIR

#include "bench_process.h"
#include "photo_like.h"

#include <QDir>
#include <QImageWriter>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

struct Picture
{
    QString path;
    QSize size;
    quint32 seed;
    int quality; // for a PNG, lower is faster to write, at the same pixels
};

struct Set
{
    const char* folder;
    const char* suffix;
    QSize size;
    int count;
    int quality;
};

constexpr Set kSets[] = {{"photos", "jpg", QSize(6000, 4000), 64, 90},
                         {"screens", "jpg", QSize(1920, 1080), 64, 90},
                         {"png", "png", QSize(4000, 3000), 16, 80}};

std::vector<Picture> Plan(const QString& root)
{
    std::vector<Picture> pictures;
    quint32 seed = 0;
    for (const Set& set : kSets) {
        const QDir folder(QDir(root).filePath(QLatin1String(set.folder)));
        if (!QDir().mkpath(folder.path()))
            qFatal("cannot create %s", qPrintable(folder.path()));
        for (int i = 0; i < set.count; ++i)
            pictures.push_back({folder.filePath(QStringLiteral("picture%1.%2")
                                                    .arg(i, 2, 10, QLatin1Char('0'))
                                                    .arg(QLatin1String(set.suffix))),
                                set.size, ++seed, set.quality});
    }
    return pictures;
}

void Write(const Picture& picture)
{
    QImageWriter writer(picture.path);
    writer.setQuality(picture.quality);
    if (!writer.write(bench::PhotoLikePicture(picture.size, picture.seed)))
        qFatal("cannot write %s: %s", qPrintable(picture.path), qPrintable(writer.errorString()));
}

} // namespace

int main(int argc, char* argv[])
{
    return bench::Main(argc, argv, [](const QStringList& arguments) {
        if (arguments.size() != 2) {
            std::fprintf(stderr, "usage: bench_corpus DIR\n");
            return 2;
        }
        const std::vector<Picture> pictures = Plan(arguments[1]);
        std::atomic<size_t> next = 0;
        const auto work = [&] {
            for (size_t i = next++; i < pictures.size(); i = next++)
                Write(pictures[i]);
        };
        std::thread helper(work);
        work();
        helper.join();
        return 0;
    });
}
