#pragma once

// Inputs the fuzz targets start from: small valid files of every kind the
// program reads, with a few hostile ones. write_fuzz_seeds writes them out
// as libFuzzer corpora; the targets' own mains mutate them.

#include <QByteArray>
#include <QList>
#include <QString>

namespace fuzzseeds {

// An input of the loader target is one byte that picks the file name's
// suffix from this list, then the file's bytes.
const QList<QByteArray>& LoaderSuffixes();
// The input that loads these bytes under this file name's suffix.
QByteArray LoaderInput(const QString& fileName, const QByteArray& bytes);
QList<QByteArray> LoaderSeeds();

// An input of the name target: the list index (4 bytes, little-endian), a
// byte whose lowest bit makes the texts UTF-16 instead of UTF-8, then the
// pattern text and the file name, separated by a zero byte.
QByteArray NameInput(qint32 listIndex, bool utf16, const QString& pattern, const QString& name);
QList<QByteArray> NameSeeds();

QList<QByteArray> WmfSeeds();
// GIFs: a frame on a larger screen, interlaced and transparent, with its own
// colours, a table that fills and clears, and a vast screen.
QList<QByteArray> GifSeeds();
// WebPs: lossy, lossy with alpha, lossless, with a profile, an animation
// whose first frame lies inside its canvas, and a small frame on a large
// canvas.
QList<QByteArray> WebpSeeds();
// JPEGs of every subsampling and coding, grey, turned, CMYK and cut off.
QList<QByteArray> JpegSeeds();
// PNGs of every colour type and depth Qt's writer makes.
QList<QByteArray> PngSeeds();
// Names with bytes that are and are not UTF-8.
QList<QByteArray> FileNameSeeds();
// Mount tables as the kernel writes them, and one that is not.
QList<QByteArray> MountTableSeeds();
// HEIC and AVIF: turned, with a thumbnail, with a wide-gamut colour
// description, grids larger than their headers say, and files put together
// box by box: turned, mirrored and cropped in any order, of the brand mif2,
// with a thumbnail that shows more than its picture; grids of HEVC and AV1
// tiles of their own, cut off at the edges.
QList<QByteArray> HeifSeeds();
// JPEG XL: turned, large enough to be decoded at a smaller size, with
// premultiplied alpha, and of several layers.
QList<QByteArray> JxlSeeds();
// DNGs: turned with a preview, and without one; a plain TIFF from a maker.
QList<QByteArray> RawSeeds();
// Profiles of both kinds, alone and embedded in each format that carries
// one, and CMYK JPEGs with a printer's profile and without; profiles of
// floating-point pipelines, sound and built to stall a transform.
QList<QByteArray> ColourSeeds();

} // namespace fuzzseeds
