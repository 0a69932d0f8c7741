#include "preview/decode_ahead.h"

#include "platform/files/file_name.h"
#include "platform/files/posix_file.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace preview {

namespace {

struct Decoded
{
    platform::LoadResult loaded;
    bool opened = false;
    struct stat status = {};
};

// A single tile holds the whole picture and shows it scaled to its cell: the
// scaled copy is made beside the decoding, not when the tile is painted.
void AddShownCopy(platform::Picture& picture, const DecodeTarget& target)
{
    if (target.tileCount > 1)
        return;
    const ShownSize shown = FitIntoCell(picture.ownSize(), target);
    const QSize pixels = target.scale.devicePixelsFor({shown.width, shown.height});
    if (shown.stretch && pixels != picture.image().size())
        picture.setShownCopy(
            picture.image().scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

Decoded Read(const QString& fileName, const DecodeTarget& target,
             const platform::PixelBuffers& buffers)
{
    platform::PictureReader reader(fileName);
    reader.setPixelBuffers(&buffers);
    const QSize ownSize = reader.ownSize();
    Decoded decoded;
    decoded.loaded = reader.read(ownSize.isValid() ? DecodeSize(ownSize, target) : QSize());
    if (decoded.loaded.ok())
        AddShownCopy(decoded.loaded.picture, target);
    decoded.opened = reader.opened();
    decoded.status = reader.fileStatus();
    return decoded;
}

// The file is the one that was read, as it was read.
bool StillApplies(const Decoded& decoded, const QString& fileName)
{
    struct stat now;
    return decoded.opened && ::stat(platform::FileNameBytes(fileName).constData(), &now) == 0 &&
           platform::Unchanged(decoded.status, now);
}

} // namespace

ShownSize FitIntoCell(QSize ownPixels, const DecodeTarget& target)
{
    return FitPicture(ownPixels.width() * target.scale.twipsPerPixelX,
                      ownPixels.height() * target.scale.twipsPerPixelY, target.cellWidth,
                      target.cellHeight, target.tileCount, target.adapt);
}

QSize DecodeSize(QSize ownPixels, const DecodeTarget& target)
{
    if (target.tileCount <= 1)
        return {};
    const ShownSize shown = FitIntoCell(ownPixels, target);
    if (!shown.stretch)
        return {};
    return target.scale.devicePixelsFor({shown.width, shown.height});
}

struct DecodeAhead::Job
{
    Job(const QString& name, const DecodeTarget& forTarget, const platform::PixelBuffers& buffers)
        : fileName(name), target(forTarget), buffers(buffers)
    {
    }

    void run()
    {
        Decoded result;
        if (!dropped)
            result = Read(fileName, target, buffers);
        const std::lock_guard lock(mutex);
        decoded = std::move(result);
        done = true;
        finished.notify_all();
    }

    const Decoded& wait()
    {
        std::unique_lock lock(mutex);
        finished.wait(lock, [this] { return done; });
        return decoded;
    }

    const QString fileName;
    const DecodeTarget target;
    const platform::PixelBuffers& buffers;
    std::atomic<bool> dropped = false; // nobody wants it any more
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    Decoded decoded;
};

DecodeAhead::DecodeAhead()
{
    m_workers.setMaxThreadCount(QThread::idealThreadCount());
}

DecodeAhead::~DecodeAhead()
{
    clear();
    waitUntilIdle();
}

void DecodeAhead::prefetch(const QStringList& fileNames, const DecodeTarget& target)
{
    if (!(target == m_target)) {
        clear();
        m_target = target;
    }
    for (auto job = m_jobs.begin(); job != m_jobs.end();) {
        if (fileNames.contains(job.key())) {
            ++job;
        } else {
            (*job)->dropped = true;
            job = m_jobs.erase(job);
        }
    }
    for (const QString& fileName : fileNames) {
        if (m_jobs.size() >= maxAhead(target))
            break;
        if (m_jobs.contains(fileName))
            continue;
        const auto job = std::make_shared<Job>(fileName, target, m_buffers);
        m_jobs.insert(fileName, job);
        m_workers.start([job] { job->run(); });
    }
}

platform::LoadResult DecodeAhead::load(const QString& fileName, const DecodeTarget& target)
{
    const auto ahead = m_jobs.find(fileName);
    if (ahead != m_jobs.end() && (*ahead)->target == target) {
        const std::shared_ptr<Job> job = *ahead;
        m_jobs.erase(ahead);
        const Decoded& decoded = job->wait();
        if (StillApplies(decoded, fileName))
            return decoded.loaded;
    }
    return Read(fileName, target, m_buffers).loaded;
}

void DecodeAhead::clear()
{
    for (const std::shared_ptr<Job>& job : std::as_const(m_jobs))
        job->dropped = true;
    m_jobs.clear();
    m_buffers.freeSpares();
}

void DecodeAhead::waitUntilIdle()
{
    m_workers.waitForDone();
}

} // namespace preview
