// Writes the seed corpora of the fuzz targets: write_fuzz_seeds FOLDER
// [PICTURES...] makes a folder of seeds for each target, named after it. The files of each PICTURES folder (made by any generator
// of test pictures) become loader seeds under their own names' suffixes.

#include "fuzz_seeds.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

namespace {

// Creates the folder and its parents, then writes each seed to a file of its own, overwriting
// files of the same name; the first file that cannot be opened, or that is written short, stops it
// with false.
bool WriteAll(const QString& folder, const QList<QByteArray>& seeds)
{
    if (!QDir().mkpath(folder))
        return false;
    for (qsizetype i = 0; i < seeds.size(); ++i) {
        // Zero-padded to four digits, so seed 7 becomes seed-0007 and the names sort in seed order
        // up to 9999.
        QFile file(QStringLiteral("%1/seed-%2").arg(folder).arg(i, 4, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(seeds.at(i)) != seeds.at(i).size())
            return false;
    }
    return true;
}

// Takes each plain file in the folder, hidden ones included but not subfolders, and wraps it as a
// loader input whose first byte picks the file's own suffix; unreadable files are skipped, and a
// missing folder gives no seeds.
QList<QByteArray> PictureSeeds(const QString& folder)
{
    QList<QByteArray> seeds;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly))
            seeds.append(fuzzseeds::LoaderInput(info.fileName(), file.readAll()));
    }
    return seeds;
}

} // namespace

int main(int argc, char** argv)
{
    // Set before the application is made, so the tool runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Exit code 2 means wrong use, and 1 means writing failed.
    if (argc < 2) {
        std::fprintf(stderr, "usage: write_fuzz_seeds FOLDER [PICTURES...]\n");
        return 2;
    }
    const QString root = QFile::decodeName(argv[1]);
    QList<QByteArray> loader = fuzzseeds::LoaderSeeds();
    for (int i = 2; i < argc; ++i)
        loader += PictureSeeds(QFile::decodeName(argv[i]));
    // The && chain stops at the first folder that fails, so the targets after it get no seeds.
    const bool written = WriteAll(root + "/fuzz_loader", loader) &&
                         WriteAll(root + "/fuzz_names", fuzzseeds::NameSeeds()) &&
                         WriteAll(root + "/fuzz_wmf", fuzzseeds::WmfSeeds()) &&
                         WriteAll(root + "/fuzz_gif", fuzzseeds::GifSeeds()) &&
                         WriteAll(root + "/fuzz_png", fuzzseeds::PngSeeds()) &&
                         WriteAll(root + "/fuzz_jpeg", fuzzseeds::JpegSeeds()) &&
                         WriteAll(root + "/fuzz_file_name", fuzzseeds::FileNameSeeds()) &&
                         WriteAll(root + "/fuzz_mount_table", fuzzseeds::MountTableSeeds()) &&
                         WriteAll(root + "/fuzz_heif", fuzzseeds::HeifSeeds()) &&
                         WriteAll(root + "/fuzz_jxl", fuzzseeds::JxlSeeds()) &&
                         WriteAll(root + "/fuzz_webp", fuzzseeds::WebpSeeds()) &&
                         WriteAll(root + "/fuzz_raw", fuzzseeds::RawSeeds()) &&
                         WriteAll(root + "/fuzz_colour", fuzzseeds::ColourSeeds());
    if (!written) {
        std::fprintf(stderr, "cannot write the seeds into %s\n", argv[1]);
        return 1;
    }
    // Only the loader count is reported, since only it varies with the PICTURES folders.
    std::printf("%lld loader seeds written into %s\n", qlonglong(loader.size()), argv[1]);
    return 0;
}
