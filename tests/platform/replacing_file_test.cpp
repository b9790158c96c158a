// Tests of the replacing file every output goes through: the target changes
// only on commit, what is no plain file is refused, and a killed writer's
// temporaries are found by its process id.
#include "platform/base/replacing_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Removes whatever an earlier run left and creates the folder again, so the entry counts taken
// below start from an empty folder.
fs::path fresh_dir(const std::string& name) {
    fs::path dir = test_support::output_path(name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Reads the file as raw bytes, so the comparison sees exactly what was written; a file that cannot
// be opened gives an empty string.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts only the folder's direct entries, so a temporary left beside the target shows up as one
// entry more than expected.
std::size_t entries(const fs::path& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(ReplacingFile, TheTargetChangesOnlyOnCommit) {
    const fs::path dir = fresh_dir("replacing_commit");
    const fs::path target = dir / "picture.gif";
    // The unnamed stream is flushed and closed at the end of this statement, so the target already
    // holds its old bytes when the output is opened.
    std::ofstream(target) << "precious";
    {
        platform::ReplacingFile output;
        ASSERT_TRUE(output.open(target.string()));
        // The bytes go to the temporary, which is why the target still reads as its old contents
        // on the next line.
        std::fputs("new", output.file());
        EXPECT_EQ(contents(target), "precious");
        EXPECT_EQ(fs::path(output.temporary_path()).parent_path(), dir) << "beside it, for an atomic rename";
    }
    // The output went out of scope without a commit; the test expects its temporary to be dropped
    // then, leaving the target as the folder's one entry.
    EXPECT_EQ(contents(target), "precious") << "abandoned when never committed";
    EXPECT_EQ(entries(dir), 1u);

    platform::ReplacingFile output;
    ASSERT_TRUE(output.open(target.string()));
    std::fputs("new", output.file());
    ASSERT_TRUE(output.commit());
    EXPECT_EQ(contents(target), "new");
    // Commit puts the temporary in the target's place, so the folder again holds a single entry.
    EXPECT_EQ(entries(dir), 1u);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::others_read, fs::perms::others_read)
        << "made as any new file is";
}

TEST(ReplacingFile, WhatIsNoPlainFileIsRefusedAndKept) {
    const fs::path dir = fresh_dir("replacing_refused");
    fs::create_directories(dir / "folder");
    fs::create_symlink(dir / "elsewhere", dir / "link");
    // mkfifo returns 0 on success; the FIFO is one of the three kinds of path that must be
    // refused.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    platform::ReplacingFile output;
    std::string why;
    EXPECT_FALSE(output.open((dir / "folder").string(), &why));
    EXPECT_EQ(why, "it is a folder");
    EXPECT_FALSE(output.open((dir / "link").string(), &why));
    EXPECT_EQ(why, "it is a symbolic link");
    EXPECT_FALSE(output.open((dir / "fifo").string(), &why));
    EXPECT_EQ(why, "it is a FIFO");
    // /dev/null is a character device, so it is refused with the device reason.
    EXPECT_FALSE(output.open("/dev/null", &why));
    EXPECT_EQ(why, "it is a device");
    // A path whose parent folder does not exist fails too; this test does not check the reason
    // given.
    EXPECT_FALSE(output.open((dir / "missing" / "a.png").string(), &why));
    // Three entries are the folder, the link and the FIFO: no refused open left a temporary
    // behind, and none of them was replaced.
    EXPECT_EQ(entries(dir), 3u);
    // The link points at a name that does not exist, and it must stay a link rather than being
    // followed or overwritten.
    EXPECT_TRUE(fs::is_symlink(dir / "link"));

    // Something put at the path while the file was written is not replaced.
    ASSERT_TRUE(output.open((dir / "late").string()));
    // The folder appears after the open succeeded, so only the check made at commit can see it.
    fs::create_directories(dir / "late");
    EXPECT_FALSE(output.commit(&why));
    EXPECT_EQ(why, "it is a folder");
    // Four entries are the earlier three plus the late folder: the refused commit removed its
    // temporary.
    EXPECT_EQ(entries(dir), 4u) << "the temporary is gone";
}

TEST(ReplacingFile, AKilledWritersTemporariesAreRemovedByItsProcessIdAlone) {
    const fs::path dir = fresh_dir("replacing_leftovers");
    // The name has the shape dot, target name, ".part-", a process id and a counter; this one
    // carries the test's own process id.
    const std::string mine = ".a.png.part-" + std::to_string(getpid()) + "-3";
    // These carry another process id, a part that is not a number, and no temporary pattern at
    // all, so all three must survive.
    for (const char* name : {".a.png.part-1-3", ".a.png.part-12345678-x", "user.png"}) std::ofstream(dir / name) << "x";
    std::ofstream(dir / mine) << "x";
    // Only names carrying the given process id are removed, leaving the three other files.
    platform::remove_temporaries_of(dir.string(), static_cast<long>(getpid()));
    EXPECT_FALSE(fs::exists(dir / mine));
    EXPECT_EQ(entries(dir), 3u);
}

}  // namespace
