#pragma once

#include "platform/pictures/picture_loader.h"
#include "platform/pictures/pixel_buffers.h"
#include "platform/widgets/image_control.h"
#include "preview/fitting.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QThread>
#include <memory>
#include <optional>

namespace preview {

// What a tile of the current grid needs of a picture file: a picture shown
// smaller is decoded at that size, which only its header tells.
struct DecodeTarget
{
    int cellWidth = 0; // twips
    int cellHeight = 0;
    int tileCount = 1;
    bool adapt = false;
    platform::PictureScale scale;

    bool operator==(const DecodeTarget&) const = default;
};

// A picture of this own size fitted into the target's cell.
ShownSize FitIntoCell(QSize ownPixels, const DecodeTarget& target);

// The device pixels a picture of this own size is decoded at for the target;
// invalid for its own size. The zoom window reads a picture decoded smaller
// from its file again.
QSize DecodeSize(QSize ownPixels, const DecodeTarget& target);

// Decodes the files the slide show is about to load on worker threads (as
// many at once as the machine has cores), while the user-interface thread
// places, captions and snapshots the ones before. What it decoded is used
// only for the same file, unchanged on disk, and the same target; everything
// else is read afresh, so a picture shows exactly as a plain load would show
// it, failures included. Workers only read files; they never touch a widget.
// A single tile's pictures decoded ahead start evenly apart over the cores,
// so that stepping through them back to back shows each for as long.
//
// The user-interface thread never decodes and never blocks on a worker: it
// waits for a picture with its events running, and a worker busy in a
// decoder is never waited for, not even by the destructor; what it decodes
// for nobody is freed as it arrives.
class DecodeAhead
{
public:
    // Decodes on this many cores at once.
    explicit DecodeAhead(int cores = QThread::idealThreadCount());
    ~DecodeAhead();
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

    // Decodes these files (names relative to the current folder) for the
    // target, dropping what was decoded or asked for any other file or target.
    // At most maxAhead() pictures are held or being decoded.
    void prefetch(const QStringList& fileNames, const DecodeTarget& target);
    // The picture of this file for the target: the one decoded ahead when it
    // still applies, else one decoded now on a worker. Pending events run
    // while it is on its way; nothing when clear() dropped it meanwhile.
    std::optional<platform::LoadResult> load(const QString& fileName, const DecodeTarget& target);
    // Drops everything; what is being decoded is thrown away when done.
    void clear();
    // Waits until no picture is being decoded.
    void waitUntilIdle();

    // A single tile holds one picture ahead, a grid more: a picture shown at
    // its own size (not fitted into the window) is held whole.
    static int maxAhead(const DecodeTarget& target) { return target.tileCount > 1 ? 3 : 2; }

    // Decode threads still running in the process, their DecodeAhead gone or
    // not. While one runs, the process must not tear down the libraries it
    // decodes with: the program then ends without doing so.
    static int threadsRunning();
    // Waits, at most a minute, until no decode thread runs: for tests and
    // benchmarks, which end the ordinary way.
    static void waitForThreadsToEnd();

private:
    struct Job;
    struct Workers;

    std::shared_ptr<Workers> m_workers; // shared with the jobs, which may outlive this
    QHash<QString, std::shared_ptr<Job>> m_jobs;
    DecodeTarget m_target;
};

} // namespace preview
