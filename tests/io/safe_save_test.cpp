// Saving behaves as writing the file would, only without the risk: the
// cases where a temporary file renamed over the target would surprise.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include <fcntl.h>

#include <sys/file.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "io/safe_save.h"
#include "io_fixture.h"
#include "unprivileged.h"
#include "io/document_files.h"

namespace {

// Identifies the file behind a path, following links; 0 stands for a path that stat cannot reach.
// An unchanged number after a save shows that the file was rewritten in place, not replaced by
// another.
ino_t Inode(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Folds success and error text into one string, which a child process can also send back whole and
// which compares directly with strerror.
std::string SaveResult(CQuorvelDoc& doc, const std::string& path)
{
    std::string error;
    return OnSaveDocument(doc, path, error) ? "saved" : error;
}

} // namespace

// Starts each test with two different saved states of one world: old, for files that exist
// beforehand, and now, which is what saving the untouched doc must produce. A test that calls
// NewWorld on doc can no longer compare with now.
class SafeSaveTest : public IoTest {
protected:
    void SetUp() override
    {
        IoTest::SetUp();
        NewWorld(doc, 6);
        Run(doc, 10);
        old = Save(doc, "old.sim");
        Run(doc, 5);
        now = Save(doc, "now.sim");
        // With equal bytes, a save that did nothing could not be told from one that worked.
        ASSERT_NE(old, now);
        // Leaves the folder empty, because tests compare the complete result of Files().
        std::filesystem::remove(Path("old.sim"));
        std::filesystem::remove(Path("now.sim"));
    }

    // A folder the unprivileged child owns, reachable by it.
    std::string ChildFolder()
    {
        // mkdtemp creates the folder with mode 0700, and a child running as another user has to
        // pass through it to reach its own folder.
        chmod(dir.c_str(), 0755);
        const std::string folder = Path("child");
        std::filesystem::create_directory(folder);
        GiveToChild(folder);
        return folder;
    }

    void Place(const std::string& path, const Bytes& bytes, mode_t mode)
    {
        // The mode comes last: when the tests run as an ordinary user, a file already set to 0444
        // could not be opened for writing.
        WriteFileBytes(path, bytes);
        GiveToChild(path);
        chmod(path.c_str(), mode);
    }

    CQuorvelDoc doc;
    Bytes old;
    Bytes now;
};

TEST_F(SafeSaveTest, AReadOnlyFileIsRefusedAsWritingItWouldBe)
{
    // The child may create and rename entries in this folder, so replacing the file by a rename
    // would succeed despite its mode. The refusal has to come from looking at the file's own
    // permissions.
    const std::string folder = ChildFolder();
    const std::string file = folder + "/w.sim";
    Place(file, old, 0444);
    const ChildOutcome outcome = RunUnprivileged([&] { return SaveResult(doc, file); });
    if (!outcome.ran) {
        GTEST_SKIP() << "cannot run as a user without privileges";
    }
    EXPECT_EQ(outcome.text, std::strerror(EACCES));
    EXPECT_EQ(ReadFileBytes(file), old);
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // The mask drops the file type bits from st_mode, leaving only the permission bits to compare.
    EXPECT_EQ(info.st_mode & 07777, 0444u);
    EXPECT_EQ(std::filesystem::directory_iterator(folder)->path().filename(), "w.sim");
}

TEST_F(SafeSaveTest, AWritableFileInAReadOnlyFolderIsWrittenInPlace)
{
    const std::string folder = ChildFolder();
    const std::string file = folder + "/w.sim";
    Place(file, old, 0644);
    // Without write permission on the folder no entry can be created or renamed in it, which
    // leaves rewriting the existing file as the only way to save.
    chmod(folder.c_str(), 0555);
    const ino_t inode = Inode(file);
    const ChildOutcome outcome = RunUnprivileged([&] { return SaveResult(doc, file); });
    // Restored before the skip below can return, since TearDown repairs only the top folder and
    // could not empty this one otherwise.
    chmod(folder.c_str(), 0755);
    if (!outcome.ran) {
        GTEST_SKIP() << "cannot run as a user without privileges";
    }
    EXPECT_EQ(outcome.text, "saved");
    EXPECT_EQ(ReadFileBytes(file), now);
    EXPECT_EQ(Inode(file), inode);
}

TEST_F(SafeSaveTest, ANewFileInAReadOnlyFolderIsRefused)
{
    const std::string folder = ChildFolder();
    chmod(folder.c_str(), 0555);
    // Both calls run inside the child so that they meet the same permissions, and their results
    // share one string because the body returns just one. On Linux the expected text ends in
    // "|13", the value of EACCES.
    const ChildOutcome outcome = RunUnprivileged([&] {
        return SaveResult(doc, folder + "/new.sim") + "|" + std::to_string(CheckSaveTarget(folder + "/new.sim"));
    });
    chmod(folder.c_str(), 0755);
    if (!outcome.ran) {
        GTEST_SKIP() << "cannot run as a user without privileges";
    }
    EXPECT_EQ(outcome.text, std::string(std::strerror(EACCES)) + "|" + std::to_string(EACCES));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// Writing in place happens only once the whole world is known to fit: a
// file that cannot grow to the new size keeps its old bytes.
TEST_F(SafeSaveTest, InPlaceWritingFirstChecksThatTheWorldFits)
{
    WriteFileBytes(Path("a.sim"), Bytes(100, 7));
    // With a second link, a rename over a.sim would part the two names, so this file has to be
    // written in place.
    std::filesystem::create_hard_link(Path("a.sim"), Path("b.sim"));
    NewWorld(doc, 25); // 4404 bytes
    std::string error;
    bool saved = true;
    {
        rlimit saved_limit{};
        getrlimit(RLIMIT_FSIZE, &saved_limit);
        // Exceeding the file size limit raises SIGXFSZ, which by default ends the process.
        // Ignored, it lets the write fail with EFBIG instead.
        void (*handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_limit;
        // Lies between the 100 bytes present and the 4404 needed. Only the soft limit is lowered,
        // so the process can raise it again without privileges.
        limit.rlim_cur = 2000;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        saved = OnSaveDocument(doc, Path("a.sim"), error);
        // The limit holds for the whole test process, so it is put back before anything else is
        // written.
        setrlimit(RLIMIT_FSIZE, &saved_limit);
        std::signal(SIGXFSZ, handler);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(error, std::strerror(EFBIG));
    EXPECT_EQ(ReadFileBytes(Path("b.sim")), Bytes(100, 7));
}

TEST_F(SafeSaveTest, NamesThatFitAreSavedWhateverTheirLength)
{
    const long nameMax = pathconf(dir.c_str(), _PC_NAME_MAX);
    ASSERT_GE(nameMax, 255);
    // A temporary name that simply adds "." and ".quorvel-save" is 14 characters longer, so a
    // 248-character name would need 262, past the usual limit of 255. Saving such names depends on
    // the temporary name being shortened.
    for (std::size_t length : {200u, 248u, 249u, 250u, 254u, 255u}) {
        const std::string name = std::string(length - 4, 'n') + ".sim";
        std::string error;
        ASSERT_TRUE(OnSaveDocument(doc, Path(name), error)) << length << ": " << error;
        EXPECT_EQ(ReadFileBytes(Path(name)), now) << length;
        EXPECT_EQ(Files(), std::vector<std::string>{name}) << length;
        // Each round expects its own file to be alone in the folder.
        std::filesystem::remove(Path(name));
    }
    std::string error;
    EXPECT_FALSE(OnSaveDocument(doc, Path(std::string(256, 'n')), error));
    EXPECT_EQ(error, std::strerror(ENAMETOOLONG));
    EXPECT_EQ(CheckSaveTarget(Path(std::string(256, 'n'))), ENAMETOOLONG);
    EXPECT_TRUE(Files().empty());
}

TEST(TemporaryNameTest, IsHiddenFitsAndTellsLongNamesApart)
{
    EXPECT_EQ(TemporaryName("w.sim", 255), ".w.sim.quorvel-save");
    // Both names have 250 characters and differ only after the first 241. Adding 14 gives 264, and
    // a plain cut to 255 would keep just those 241 common characters, making the two names equal.
    // The shortened form must therefore carry something that still tells them apart.
    const std::string stem(240, 'x');
    const std::string a = TemporaryName(stem + "-first.sim", 255);
    const std::string b = TemporaryName(stem + "-other.sim", 255);
    EXPECT_NE(a, b);
    for (const std::string& name : {a, b, TemporaryName(std::string(255, 'y'), 255)}) {
        EXPECT_LE(name.size(), 255u) << name;
        EXPECT_EQ(name.front(), '.');
        EXPECT_TRUE(name.ends_with(".quorvel-save")) << name;
    }
    // Shortening never cuts a character of several bytes in two.
    std::string wide;
    while (wide.size() < 300) {
        wide += "\xc3\xa9"; // é
    }
    // Going through consecutive limits puts the cut at both odd and even byte positions, so a cut
    // that ignored character borders would show up. The 250-byte input holds 125 whole characters
    // and is too long for any of these limits.
    for (long most = 240; most <= 255; most++) {
        const std::string name = TemporaryName(wide.substr(0, 250), most);
        EXPECT_LE(static_cast<long>(name.size()), most);
        const std::size_t tilde = name.rfind('~');
        ASSERT_NE(tilde, std::string::npos);
        // After the leading dot, the kept bytes run up to the tilde, so their number is tilde - 1.
        // Each character takes two bytes: a tilde at index 201 means 200 bytes, or 100 whole
        // characters, while an odd number means a split one.
        EXPECT_EQ((tilde - 1) % 2, 0u) << most;
    }
}

TEST_F(SafeSaveTest, ADanglingLinkIsWrittenThroughToItsTarget)
{
    std::filesystem::create_directory(Path("sub"));
    // A relative target counts from the folder of the link, not from the working directory:
    // sub/up.sim with "../above.sim" leads to above.sim in the top folder. The last case passes
    // through two links.
    const struct {
        std::string link;
        std::string target; // as the link holds it
        std::string file;   // where the world must land
    } cases[] = {
        {Path("link.sim"), "real.sim", Path("real.sim")},
        {Path("sub/up.sim"), "../above.sim", Path("above.sim")},
        {Path("abs.sim"), Path("sub/absolute.sim"), Path("sub/absolute.sim")},
        {Path("chain.sim"), "link2.sim", Path("chained.sim")},
    };
    std::filesystem::create_symlink("chained.sim", Path("link2.sim"));
    for (const auto& c : cases) {
        std::filesystem::create_symlink(c.target, c.link);
        ASSERT_EQ(CheckSaveTarget(c.link), 0) << c.link;
        // Runs after the check on purpose: checking a dangling link must not create the file it
        // points to.
        ASSERT_FALSE(std::filesystem::exists(c.file)) << c.file;
        EXPECT_EQ(SaveResult(doc, c.link), "saved") << c.link;
        // A rename onto the link's own path would have replaced the link by a plain file.
        EXPECT_TRUE(std::filesystem::is_symlink(c.link)) << c.link;
        EXPECT_EQ(ReadFileBytes(c.file), now) << c.link;
    }
    // A link to a folder that does not exist fails as writing through it would.
    std::filesystem::create_symlink("nofolder/x.sim", Path("nowhere.sim"));
    EXPECT_EQ(SaveResult(doc, Path("nowhere.sim")), std::strerror(ENOENT));
    EXPECT_TRUE(std::filesystem::is_symlink(Path("nowhere.sim")));
}

TEST_F(SafeSaveTest, AHardLinkedFileKeepsItsLinks)
{
    WriteFileBytes(Path("a.sim"), old);
    std::filesystem::create_hard_link(Path("a.sim"), Path("b.sim"));
    EXPECT_EQ(SaveResult(doc, Path("a.sim")), "saved");
    EXPECT_EQ(ReadFileBytes(Path("a.sim")), now);
    EXPECT_EQ(ReadFileBytes(Path("b.sim")), now);
    EXPECT_EQ(Inode(Path("a.sim")), Inode(Path("b.sim")));
    EXPECT_EQ(std::filesystem::hard_link_count(Path("a.sim")), 2u);

    // A shorter world leaves no tail of the longer one.
    NewWorld(doc, 3);
    EXPECT_EQ(SaveResult(doc, Path("b.sim")), "saved");
    // Saved through b.sim but read through a.sim, so the size, 104 + 3 * 172 = 620, also shows
    // that the names still share one file.
    EXPECT_EQ(ReadFileBytes(Path("a.sim")).size(), kFixedPart + 3 * kDefaultRecord);
    EXPECT_EQ(Files(), (std::vector<std::string>{"a.sim", "b.sim"}));
}

// A save killed half-way leaves the old file whole and nothing beside it.
TEST_F(SafeSaveTest, ASaveKilledHalfWayLeavesTheOldFileAlone)
{
    WriteFileBytes(Path("w.sim"), old);
    NewWorld(doc, 25); // 4404 bytes
    const pid_t pid = fork();
    if (pid == 0) {
        // The default action is wanted here: the write that crosses the limit kills the child in
        // the middle of its save.
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 2000;
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        OnSaveDocument(doc, Path("w.sim"), error);
        // Reached only if the save was not killed. _exit keeps the child from returning into the
        // test framework and running TearDown on the parent's folder.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not killed";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(ReadFileBytes(Path("w.sim")), old);
    EXPECT_EQ(Files(), std::vector<std::string>{"w.sim"});

    EXPECT_EQ(SaveResult(doc, Path("w.sim")), "saved");
    EXPECT_EQ(Files(), std::vector<std::string>{"w.sim"});
    EXPECT_EQ(ReadFileBytes(Path("w.sim")).size(), 4404u);
}

// A named temporary left by a killed save (by this version or an older one)
// is removed by a later save once it is a minute old and nobody holds it.
TEST_F(SafeSaveTest, LaterSavesRemoveTheTemporariesOfKilledOnes)
{
    // The legacy name has no tag, and the others carry one as the third argument. Only legacy and
    // stale should go: fresh is too young, held is locked, and other belongs to v.sim.
    const std::string legacy = TemporaryName("w.sim", 255);
    const std::string stale = TemporaryName("w.sim", 255, "00000001abcd");
    const std::string fresh = TemporaryName("w.sim", 255, "00000002abcd");
    const std::string held = TemporaryName("w.sim", 255, "00000003abcd");
    const std::string other = TemporaryName("v.sim", 255, "00000004abcd");
    for (const std::string& name : {legacy, stale, fresh, held, other}) {
        WriteFileBytes(Path(name), old);
        if (name != fresh) {
            // utimes takes the access time and then the modification time; both are set an hour
            // back, well beyond the minute.
            const timeval past[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
            ASSERT_EQ(utimes(Path(name).c_str(), past), 0);
        }
    }
    // A save still under way holds its temporary locked.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        const int fd = open(Path(held).c_str(), O_RDONLY);
        // The lock lasts while the child keeps the descriptor open, so the child pauses until it
        // is killed.
        flock(fd, LOCK_EX);
        const char c = 1;
        (void)!write(ready[1], &c, 1);
        pause();
        _exit(0);
    }
    char c = 0;
    // Blocks until the child has written its byte, which it does after taking the lock. Saving
    // earlier could find the temporary unlocked and remove it.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(SaveResult(doc, Path("w.sim")), "saved");
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    std::vector<std::string> expected = {fresh, held, other, "w.sim"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Files(), expected);
    EXPECT_EQ(ReadFileBytes(Path("w.sim")), now);
}

// Two saves of one file at once, one of them killed at a random moment: the
// file always holds one of the worlds (or the old one) whole, and a save that
// says it saved put its world there.
TEST_F(SafeSaveTest, TwoSavesAtOnceEachPutTheirWorldWhole)
{
    CQuorvelDoc small;
    NewWorld(small, 5);
    CQuorvelDoc large;
    // At 68904 bytes against 964 for the small world, a mixture of the two would match neither
    // expected content.
    NewWorld(large, 400);
    const Bytes smallBytes = Save(small, "small.sim");
    const Bytes largeBytes = Save(large, "large.sim");
    std::filesystem::remove(Path("small.sim"));
    std::filesystem::remove(Path("large.sim"));
    // A fixed seed repeats the same victims and delays on each run, though the scheduling of the
    // processes still varies.
    std::srand(25);
    for (int round = 0; round < 40; round++) {
        WriteFileBytes(Path("w.sim"), old);
        pid_t pids[2];
        CQuorvelDoc* docs[2] = {&small, &large};
        for (int k = 0; k < 2; k++) {
            pids[k] = fork();
            if (pids[k] == 0) {
                std::string error;
                _exit(OnSaveDocument(*docs[k], Path("w.sim"), error) ? 0 : 3);
            }
        }
        const int victim = std::rand() % 2;
        // Waits 0 to 2999 microseconds, so over the rounds the kill can fall before, during or
        // after the victim's save.
        usleep(static_cast<useconds_t>(std::rand() % 3000));
        kill(pids[victim], SIGKILL);
        int status[2];
        for (int k = 0; k < 2; k++) {
            // Children are collected only after the kill. Until then a finished child keeps its
            // process id, so the signal cannot reach an unrelated process.
            ASSERT_EQ(waitpid(pids[k], &status[k], 0), pids[k]);
        }
        const int survivor = 1 - victim;
        ASSERT_TRUE(WIFEXITED(status[survivor])) << round;
        EXPECT_EQ(WEXITSTATUS(status[survivor]), 0) << round;
        const Bytes there = ReadFileBytes(Path("w.sim"));
        const Bytes& survivorBytes = survivor == 0 ? smallBytes : largeBytes;
        const Bytes& victimBytes = victim == 0 ? smallBytes : largeBytes;
        // The victim may have finished before the signal arrived, and then its save must have
        // succeeded as well.
        if (WIFEXITED(status[victim])) {
            EXPECT_EQ(WEXITSTATUS(status[victim]), 0) << round;
        }
        // The survivor's world went in whole; the other's may have come
        // after it, whole too, even from the save that was then killed.
        EXPECT_TRUE(there == survivorBytes || there == victimBytes) << round << " " << there.size();
        // Nothing is left but the file and, rarely, the named temporary of
        // the killed save, caught between naming it and putting it in place.
        for (const std::string& name : Files()) {
            if (name != "w.sim") {
                EXPECT_TRUE(name.starts_with(".w.sim.") && name.ends_with(".quorvel-save")) << name;
                // Cleared so that a leftover of this round is not counted in the next.
                std::filesystem::remove(Path(name));
            }
        }
    }
}

TEST_F(SafeSaveTest, AFolderIsADirectoryHoweverItIsNamed)
{
    std::filesystem::create_directory(Path("folder"));
    std::filesystem::create_directory_symlink("folder", Path("folderlink"));
    // The trailing slash alone makes a path name a folder, so "missing/" gives EISDIR although
    // nothing exists there.
    for (const std::string& path : {Path("folder"), Path("folder/"), Path("folderlink"), Path("missing/"),
                                    std::string("."), std::string("/"), Path("folder") + "//"}) {
        EXPECT_EQ(SaveResult(doc, path), std::strerror(EISDIR)) << path;
        EXPECT_EQ(CheckSaveTarget(path), EISDIR) << path;
    }
    EXPECT_TRUE(std::filesystem::is_empty(Path("folder")));
    EXPECT_EQ(Files(), (std::vector<std::string>{"folder", "folderlink"}));
    // Under a file there is no folder.
    WriteFileBytes(Path("plain"), old);
    // Here the slash follows an existing plain file, so the answer is ENOTDIR rather than EISDIR.
    EXPECT_EQ(SaveResult(doc, Path("plain/")), std::strerror(ENOTDIR));
    EXPECT_EQ(SaveResult(doc, Path("plain/x.sim")), std::strerror(ENOTDIR));
}

TEST_F(SafeSaveTest, CheckingATargetChangesNothing)
{
    WriteFileBytes(Path("there.sim"), old);
    const struct {
        std::string path;
        int error;
    } cases[] = {
        {Path("new.sim"), 0},
        {Path("there.sim"), 0},
        {Path("nofolder/x.sim"), ENOENT},
        {Path("there.sim/x.sim"), ENOTDIR},
        {"", ENOENT},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckSaveTarget(c.path), c.error) << c.path;
    }
    // new.sim passed the check above, yet it must not have been created by it.
    EXPECT_EQ(Files(), std::vector<std::string>{"there.sim"});
    EXPECT_EQ(ReadFileBytes(Path("there.sim")), old);
}

TEST_F(SafeSaveTest, CheckingSeesThePermissionsTheSaveWouldMeet)
{
    const std::string folder = ChildFolder();
    Place(folder + "/locked.sim", old, 0444);
    Place(folder + "/open.sim", old, 0644);
    // Runs the checks as the child's user, for whom 0444 denies writing even as owner. One code
    // per path comes back, "13 0 0" on Linux.
    const ChildOutcome outcome = RunUnprivileged([&] {
        return std::to_string(CheckSaveTarget(folder + "/locked.sim")) + " " +
               std::to_string(CheckSaveTarget(folder + "/open.sim")) + " " +
               std::to_string(CheckSaveTarget(folder + "/new.sim"));
    });
    if (!outcome.ran) {
        GTEST_SKIP() << "cannot run as a user without privileges";
    }
    EXPECT_EQ(outcome.text, std::to_string(EACCES) + " 0 0");
    // Unchanged bytes show that testing for write access did not truncate the file.
    EXPECT_EQ(ReadFileBytes(folder + "/open.sim"), old);
    EXPECT_FALSE(std::filesystem::exists(folder + "/new.sim"));
}
