// Temporaries are named ".NAME.part-PID-N" beside their target: on the same
// file system, so the rename is atomic, and findable by the process id of a
// writer that was killed.
#include "platform/base/replacing_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// Shared by every open in the process and atomic, so concurrent opens each draw a distinct suffix
// number.
std::atomic<unsigned> next_temporary{0};

// "out/a.png" gives "out", "/a.png" gives "/", and a bare "a.png" gives ".", so the prefix built
// in open always has a folder before its slash.
std::string folder_of(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// For pid 1234 this gives ".part-1234-"; open and remove_temporaries_of both build names from it,
// so they agree on the pattern.
std::string marker_of(long pid) { return ".part-" + std::to_string(pid) + "-"; }

// why may be null when the caller wants no reason.
void set(std::string* why, const std::string& text) {
    if (why) *why = text;
}

}  // namespace

std::string output_refusal(const std::string& target) {
    if (target.empty()) return "no file name";
    if (target.back() == '/') return "it names a folder";
    struct stat info {};
    // lstat reports a symbolic link as itself rather than following it; a missing target is
    // acceptable because the rename creates it, while any other failure gives its strerror text.
    if (lstat(target.c_str(), &info) != 0) return errno == ENOENT ? "" : std::strerror(errno);
    if (S_ISREG(info.st_mode)) return "";
    if (S_ISDIR(info.st_mode)) return "it is a folder";
    if (S_ISLNK(info.st_mode)) return "it is a symbolic link";
    if (S_ISFIFO(info.st_mode)) return "it is a FIFO";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "it is a device";
    return "it is no plain file";
}

bool ReplacingFile::open(const std::string& target, std::string* why) {
    // Any earlier pending temporary is dropped first, so one object holds at most one write in
    // progress.
    abandon();
    std::string refusal = output_refusal(target);
    if (!refusal.empty()) {
        set(why, refusal);
        return false;
    }
    // For target "out/a.png" in process 1234 the prefix is "out/.a.png.part-1234-", and the
    // counter value is appended to it.
    const std::string prefix = folder_of(target) + "/." + name_of(target) + marker_of(static_cast<long>(getpid()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = prefix + std::to_string(next_temporary++);
        // Created new, with the permissions any new file gets here.
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            // O_EXCL makes an existing name fail with EEXIST, which moves on to the next counter
            // value; after 100 such collisions open gives up.
            if (errno == EEXIST) continue;
            set(why, std::strerror(errno));
            return false;
        }
        file_ = fdopen(fd, "wb");
        // The descriptor is closed and the empty temporary removed, so a failed open leaves
        // nothing behind.
        if (!file_) {
            set(why, std::strerror(errno));
            ::close(fd);
            unlink(candidate.c_str());
            return false;
        }
        target_ = target;
        temporary_ = candidate;
        return true;
    }
    set(why, "no free temporary name beside it");
    return false;
}

bool ReplacingFile::commit(std::string* why) {
    if (temporary_.empty()) {
        set(why, "nothing was written");
        return false;
    }
    bool written = true;
    if (file_) {
        // ferror catches earlier failed writes; fclose flushes buffered data and can fail on its
        // own.
        written = std::ferror(file_) == 0;
        if (std::fclose(file_) != 0) written = false;
        file_ = nullptr;
        if (!written) set(why, "a write failed (is the disk full?)");
    }
    // Looked at again: something else may have been put there meanwhile.
    if (written) {
        std::string refusal = output_refusal(target_);
        if (!refusal.empty()) {
            set(why, refusal);
            written = false;
        }
    }
    if (written && std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        set(why, std::strerror(errno));
        written = false;
    }
    if (!written) unlink(temporary_.c_str());
    // The paths are cleared on success and failure alike, so a second commit reports "nothing was
    // written".
    temporary_.clear();
    target_.clear();
    return written;
}

void ReplacingFile::abandon() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
    target_.clear();
}

void remove_temporaries_of(const std::string& folder, long pid) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    const std::string marker = marker_of(pid);
    while (dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        // A cheap first filter, since every temporary name starts with a dot.
        if (name[0] != '.') continue;
        const char* found = std::strstr(name, marker.c_str());
        if (!found) continue;
        // Only what the naming above makes: the marker followed by digits alone.
        const char* digits = found + marker.size();
        // ".a.png.part-1234-7" is removed, while ".a.png.part-1234-" and ".a.png.part-1234-7x" are
        // left alone.
        if (!*digits || std::strspn(digits, "0123456789") != std::strlen(digits)) continue;
        // The name is resolved relative to the directory already open.
        unlinkat(dirfd(dir), name, 0);
    }
    closedir(dir);
}

}  // namespace platform
