// Writing PNG frames and the GIF on a worker thread, in the order they were asked for.
#include "toolkit/picture_writer.h"

#include <cstdio>
#include <filesystem>
#include <utility>

#include "platform/drawing/png.h"

namespace kavro {
namespace {

// Enough to keep the worker busy through a burst of frames.
constexpr std::size_t MAX_WAITING = 4;

}  // namespace

// The worker thread starts here and runs run(). worker_ is the last member declared, so every
// member it uses is already built by then.
PictureWriter::PictureWriter(std::string gif_path, std::string out_dir, int gif_centiseconds)
    : gif_path_(std::move(gif_path)),
      out_dir_(std::move(out_dir)),
      gif_centiseconds_(gif_centiseconds),
      worker_([this] { run(); }) {}

PictureWriter::~PictureWriter() { finish(); }

void PictureWriter::submit(std::int64_t frame, platform::Bitmap picture) {
    std::unique_lock lock(mutex_);
    // Blocks while MAX_WAITING (4) jobs are queued. run() notifies each time it takes a job, which
    // wakes this wait.
    changed_.wait(lock, [this] { return waiting_.size() < MAX_WAITING; });
    waiting_.push_back(Job{frame, std::move(picture)});
    ++unwritten_;
    changed_.notify_all();
}

bool PictureWriter::failed() const {
    std::lock_guard lock(mutex_);
    return failed_;
}

void PictureWriter::run() {
    for (;;) {
        std::unique_lock lock(mutex_);
        // Woken by submit or finish. It returns only once stopping_ is set and the queue is empty,
        // so finish lets every queued job through first.
        changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) return;
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        // Read under the lock. After a failure the remaining jobs are dropped unwritten but still
        // counted down, so idle() can become true.
        const bool skip = failed_;
        changed_.notify_all();
        lock.unlock();
        if (!skip) write(job);
        // Counted down only after the write, so idle() stays false while a picture is being
        // encoded.
        --unwritten_;
    }
}

void PictureWriter::write(const Job& job) {
    std::string failed_path;
    std::string why;
    if (!gif_path_.empty()) {
        // The GIF is opened with the first frame's size, and that frame and every later one are
        // added to it.
        if (gif_.frames() == 0 && !gif_.open(gif_path_, job.picture.width, job.picture.height, gif_centiseconds_, &why))
            failed_path = gif_path_ + ": " + why;
        else if (!gif_.add_frame(job.picture))
            failed_path = gif_path_;
    }
    // A PNG failure is recorded only when the GIF has not already failed for this job, so the
    // first failing output is the one kept.
    if (!out_dir_.empty()) {
        char name[32];
        // Frame 7 becomes frame-000007.png.
        std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(job.frame));
        const std::string path = (std::filesystem::path(out_dir_) / name).string();
        if (platform::write_png(path.c_str(), job.picture, {}, &why)) {
            result_.png_frames.push_back(job.frame);
            if (png_observer_) png_observer_(job.frame);
        } else if (failed_path.empty())
            failed_path = path + ": " + why;
    }
    if (failed_path.empty()) return;
    // result_ is written without the lock because only the worker touches it until finish joins
    // the thread.
    result_.failed_path = failed_path;
    std::lock_guard lock(mutex_);
    failed_ = true;
}

PictureWriter::Result PictureWriter::finish() {
    if (finished_) return result_;
    finished_ = true;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        changed_.notify_all();
    }
    worker_.join();
    std::string why;
    if (result_.failed_path.empty()) {
        // The GIF is closed only when no output has failed, so an earlier failure stays the one
        // reported.
        if (!gif_.close(&why)) result_.failed_path = gif_path_ + ": " + why;
    }
    return result_;
}

}  // namespace kavro
