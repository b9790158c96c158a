// A replay's pictures written on a thread of their own (PNG files and the
// GIF, in the order they were taken), so encoding one frame overlaps the
// turns that lead to the next.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/bitmap.h"
#include "toolkit/gif_writer.h"

namespace kavro {

class PictureWriter {
public:
    // An empty path or directory: no GIF, no PNG files.
    PictureWriter(std::string gif_path, std::string out_dir, int gif_centiseconds);
    PictureWriter(const PictureWriter&) = delete;
    PictureWriter& operator=(const PictureWriter&) = delete;
    ~PictureWriter();

    // Called on the writer's thread with each frame whose PNG file is in
    // place; set before the first submit.
    void set_png_observer(std::function<void(std::int64_t frame)> observer) { png_observer_ = std::move(observer); }
    // Waits while a few pictures are still waiting, so memory stays bounded.
    void submit(std::int64_t frame, platform::Bitmap picture);
    // An output failed; the pictures after it are not written.
    bool failed() const;
    // Every picture submitted is written. Safe to ask from a signal handler.
    bool idle() const { return unwritten_.load() == 0; }

    struct Result {
        std::vector<std::int64_t> png_frames;  // written, in order
        std::string failed_path;               // the first output that failed and why, or empty
    };
    // Writes what is waiting and closes the GIF; idempotent.
    Result finish();

private:
    struct Job {
        std::int64_t frame;
        platform::Bitmap picture;
    };
    void run();
    void write(const Job& job);

    const std::string gif_path_;
    const std::string out_dir_;
    const int gif_centiseconds_;
    GifWriter gif_;
    std::function<void(std::int64_t)> png_observer_;
    Result result_;  // the worker's, until it is joined

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> waiting_;
    std::atomic<int> unwritten_{0};
    bool stopping_ = false;
    bool failed_ = false;
    bool finished_ = false;
    std::thread worker_;
};

}  // namespace kavro
