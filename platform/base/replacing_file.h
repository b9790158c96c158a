// Every file the system writes for a user (PNG frames, the GIF, a program's
// last picture) goes through this: written beside its target under a name of
// its own and renamed into place only once complete, so a failed or
// interrupted write leaves whatever was there before exactly as it was.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// Why target cannot be an output, in a few words ("it is a folder"), or
// empty when it can: what exists there must be a plain file, never a link,
// folder, device or FIFO, which a rename would replace.
std::string output_refusal(const std::string& target);

class ReplacingFile {
public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile() { abandon(); }

    // Creates the temporary file beside target; false with a reason in why.
    bool open(const std::string& target, std::string* why = nullptr);
    std::FILE* file() const { return file_; }
    const std::string& temporary_path() const { return temporary_; }
    // Closes the temporary and renames it onto the target; false, with the
    // temporary removed and the target untouched, when anything failed.
    bool commit(std::string* why = nullptr);
    // Closes and removes the temporary; the target is untouched.
    void abandon();

private:
    std::string target_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
};

// Removes the temporaries that process `pid` left in folder, should it have
// been killed while writing.
void remove_temporaries_of(const std::string& folder, long pid);

}  // namespace platform
