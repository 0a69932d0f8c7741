#include "preview/decode_ahead.h"

#include "platform/files/file_name.h"
#include "platform/files/posix_file.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace preview {

namespace {

using Clock = std::chrono::steady_clock;

// Decode threads of every DecodeAhead of the process.
std::atomic<int> decodeThreads{0};

struct Decoded
{
    platform::LoadResult loaded;
    bool opened = false;
    struct stat status = {};
};

Decoded Read(const QString& fileName, const DecodeTarget& target,
             const platform::PixelBuffers& buffers)
{
    platform::PictureReader reader(fileName);
    reader.setPixelBuffers(&buffers);
    const QSize ownSize = reader.ownSize();
    Decoded decoded;
    decoded.loaded = reader.read(ownSize.isValid() ? DecodeSize(ownSize, target) : QSize());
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
    const ShownSize shown = FitIntoCell(ownPixels, target);
    if (!shown.stretch)
        return {};
    return target.scale.devicePixelsFor({shown.width, shown.height});
}

// The memory of pictures the tiles let go of, and the cores decoding may
// use; shared by the jobs, so that a worker still decoding when its
// DecodeAhead is gone finds them.
struct DecodeAhead::Workers
{
    explicit Workers(int cores) : cores(std::clamp(cores, 1, MaxCores)), freeCores(this->cores) {}

    // Runs the job on a thread of its own once it is its turn and a core is
    // free; the thread is never joined, and keeps the workers alive while it
    // runs.
    static void Start(const std::shared_ptr<Workers>& workers, std::shared_ptr<Job> job);

    // Cores go to the jobs in the order they were asked for, a picture wanted
    // now before those decoded ahead: a later picture decoded first would hold
    // a core while the window waits for an earlier one.
    void enqueue(const Job* job, bool wantedNow)
    {
        const std::lock_guard lock(mutex);
        if (wantedNow)
            queue.push_front(job);
        else
            queue.push_back(job);
    }
    // Waits until the job is first in the queue and a core is free, and takes
    // the core; false when the job left the queue, dropped.
    bool takeCore(const Job* job)
    {
        std::unique_lock lock(mutex);
        coreFreed.wait(lock,
                       [&] { return !queued(job) || (queue.front() == job && freeCores > 0); });
        if (!queued(job))
            return false;
        queue.pop_front();
        --freeCores;
        coreFreed.notify_all(); // the next in the queue may take another core
        return true;
    }
    void leaveQueue(const Job* job)
    {
        const std::lock_guard lock(mutex);
        if (const auto at = std::find(queue.begin(), queue.end(), job); at != queue.end()) {
            queue.erase(at);
            coreFreed.notify_all();
        }
    }
    void releaseCore()
    {
        const std::lock_guard lock(mutex);
        ++freeCores;
        coreFreed.notify_all();
    }
    bool queued(const Job* job) const
    {
        return std::find(queue.begin(), queue.end(), job) != queue.end();
    }

    void waitUntilIdle()
    {
        std::unique_lock lock(mutex);
        idle.wait(lock, [this] { return running == 0; });
    }

    // A single tile's pictures decoded ahead start evenly apart, half a
    // decode when two decode at once, so that they arrive evenly: two
    // started together arrive together, and a held Page Down would show
    // every second picture only for a moment. Claims the start when it is
    // time, else says when it will be.
    bool claimTurn(Clock::time_point* turn)
    {
        const std::lock_guard lock(mutex);
        const Clock::time_point now = Clock::now();
        *turn = lastStart + lastDecode / std::min(cores, maxAhead(DecodeTarget()));
        if (now < *turn)
            return false;
        lastStart = now;
        return true;
    }
    void startsNow()
    {
        const std::lock_guard lock(mutex);
        lastStart = Clock::now();
    }
    // Smoothed over the last few decodes: one slowed by the window's work
    // does not upset the rhythm.
    void decodeTook(Clock::duration time)
    {
        const std::lock_guard lock(mutex);
        lastDecode = lastDecode.count() == 0 ? time : (lastDecode * 3 + time) / 4;
    }

    static constexpr int MaxCores = 64;
    const int cores;
    // At most one block waits.
    const platform::PixelBuffers buffers{1};
    std::mutex mutex;
    std::condition_variable idle;
    int running = 0;
    std::deque<const Job*> queue; // waiting for a core
    int freeCores;
    std::condition_variable coreFreed;
    Clock::time_point lastStart;
    Clock::duration lastDecode{0};
};

struct DecodeAhead::Job
{
    Job(const QString& name, const DecodeTarget& forTarget, bool decodedAhead,
        std::shared_ptr<Workers> workers)
        : fileName(name), target(forTarget), ahead(decodedAhead), workers(std::move(workers))
    {
    }

    // A single tile's picture decoded ahead waits for its turn, unless it is
    // wanted now.
    void waitForTurn()
    {
        if (target.tileCount > 1)
            return;
        Clock::time_point turn;
        while (ahead && !dropped && !workers->claimTurn(&turn)) {
            std::unique_lock lock(mutex);
            if (wanted.wait_until(lock, turn, [this] { return isWanted; }))
                break;
        }
        if (!dropped)
            workers->startsNow();
    }

    void run()
    {
        Decoded result;
        if (!dropped) {
            const Clock::time_point start = Clock::now();
            result = Read(fileName, target, workers->buffers);
            if (target.tileCount == 1)
                workers->decodeTook(Clock::now() - start);
        }
        const std::lock_guard lock(mutex);
        decoded = std::move(result);
        done = true;
        if (wake)
            wake();
    }

    // Nobody wants the picture any more: waiting for a core, the job leaves
    // the queue; decoding, it throws the picture away when done.
    void drop()
    {
        dropped = true;
        workers->leaveQueue(this);
    }

    // Lets events run until the job is done or dropped; false when dropped.
    bool waitWithEventsRunning()
    {
        QAbstractEventDispatcher* const dispatcher = QAbstractEventDispatcher::instance();
        {
            const std::lock_guard lock(mutex);
            wake = [dispatcher] { dispatcher->wakeUp(); };
            isWanted = true;
        }
        wanted.notify_one();
        for (;;) {
            {
                const std::lock_guard lock(mutex);
                if (done || dropped) {
                    wake = nullptr;
                    return done && !dropped;
                }
            }
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }

    const QString fileName;
    const DecodeTarget target;
    const bool ahead; // else the user-interface thread waits for it
    const std::shared_ptr<Workers> workers;
    std::atomic<bool> dropped = false; // nobody wants it any more
    std::mutex mutex;
    std::condition_variable wanted;
    bool isWanted = false;
    std::function<void()> wake; // while the user-interface thread waits for it
    bool done = false;
    Decoded decoded;
};

void DecodeAhead::Workers::Start(const std::shared_ptr<Workers>& workers, std::shared_ptr<Job> job)
{
    {
        const std::lock_guard lock(workers->mutex);
        ++workers->running;
    }
    workers->enqueue(job.get(), !job->ahead);
    ++decodeThreads;
    std::thread([shared = workers, job = std::move(job)]() mutable {
        job->waitForTurn();
        const bool decodes = shared->takeCore(job.get());
        if (decodes)
            job->run();
        job.reset(); // a picture nobody wants is freed before the next decode starts
        if (decodes)
            shared->releaseCore();
        {
            const std::lock_guard lock(shared->mutex);
            if (--shared->running == 0)
                shared->idle.notify_all();
        }
        shared.reset(); // the last use of the heap; then the thread counts as ended
        --decodeThreads;
    }).detach();
}

DecodeAhead::DecodeAhead(int cores) : m_workers(std::make_shared<Workers>(cores)) {}

// Workers still decoding are left to it: they hold what they need.
DecodeAhead::~DecodeAhead()
{
    clear();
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
            (*job)->drop();
            job = m_jobs.erase(job);
        }
    }
    for (const QString& fileName : fileNames) {
        if (m_jobs.size() >= maxAhead(target))
            break;
        if (m_jobs.contains(fileName))
            continue;
        const auto job = std::make_shared<Job>(fileName, target, true, m_workers);
        m_jobs.insert(fileName, job);
        Workers::Start(m_workers, job);
    }
}

std::optional<platform::LoadResult> DecodeAhead::load(const QString& fileName,
                                                      const DecodeTarget& target)
{
    std::shared_ptr<Job> job = m_jobs.value(fileName);
    if (job && job->target == target) {
        if (!job->waitWithEventsRunning())
            return std::nullopt;
        m_jobs.remove(fileName);
        if (StillApplies(job->decoded, fileName))
            return job->decoded.loaded;
    } else if (job) {
        job->drop();
    }
    // Read afresh, on a worker too.
    job = std::make_shared<Job>(fileName, target, false, m_workers);
    m_jobs.insert(fileName, job);
    Workers::Start(m_workers, job);
    if (!job->waitWithEventsRunning())
        return std::nullopt;
    m_jobs.remove(fileName);
    return job->decoded.loaded;
}

void DecodeAhead::clear()
{
    for (const std::shared_ptr<Job>& job : std::as_const(m_jobs)) {
        job->drop();
        const std::lock_guard lock(job->mutex);
        if (job->wake)
            job->wake();
    }
    m_jobs.clear();
    m_workers->buffers.freeSpares();
}

void DecodeAhead::waitUntilIdle()
{
    m_workers->waitUntilIdle();
}

int DecodeAhead::threadsRunning()
{
    return decodeThreads;
}

void DecodeAhead::waitForThreadsToEnd()
{
    const QDeadlineTimer deadline(60000);
    while (decodeThreads > 0 && !deadline.hasExpired())
        QThread::msleep(5);
}

} // namespace preview
