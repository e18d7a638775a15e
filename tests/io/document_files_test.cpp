// Open and Save around the file format: what a failure leaves behind.
#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "glidon/human_glidon.h"
#include "io_fixture.h"
#include "unprivileged.h"
#include "io/archive_error.h"
#include "io/document_files.h"

namespace {

// The state of a world that a failed operation must not change.
struct WorldSnapshot {
    // Addresses rather than values: they show that the same member objects are still in place.
    std::vector<CAnimat*> members;
    std::vector<double> energies;
    std::int32_t cycle;
    bool modified;
    std::string path;
    std::int16_t humanOn;
    // The defaulted comparison covers every field, so a field added here is compared without
    // further code.
    friend bool operator==(const WorldSnapshot&, const WorldSnapshot&) = default;
};

WorldSnapshot Snapshot(const CQuorvelDoc& doc)
{
    WorldSnapshot s{{}, {}, doc.m_cycle, doc.IsModified(), doc.GetPathName(), doc.m_humanOn};
    for (int i = 0; i < doc.m_count; i++) {
        s.members.push_back(doc.m_animats[i].get());
        s.energies.push_back(doc.m_animats[i]->m_energy);
    }
    return s;
}

// Lowers the largest file this process may write, as a full disk would
// stop it, and restores the limit afterwards.
class FileSizeLimit {
public:
    // The limit holds for the whole process, test output to a file included, so an object of this
    // class should live only around the call under test.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // By default SIGXFSZ ends the process; once it is ignored, the write that passes the limit
        // fails with EFBIG instead.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Only the soft limit is lowered, because a process may raise that again up to the hard
        // limit without privileges.
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // The limit goes back before the signal handler does, so the default action is never in force
    // under the low limit.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool Active() const { return m_active; }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_active = false;
};

} // namespace

class DocumentFilesTest : public IoTest {
protected:
    // Every test starts with six members and a modified world. The assertion gives meaning to
    // later checks that the flag was cleared or kept.
    void SetUp() override
    {
        IoTest::SetUp();
        NewWorld(doc, 6);
        Run(doc, 10);
        ASSERT_TRUE(doc.IsModified());
    }
    CQuorvelDoc doc;
};

TEST_F(DocumentFilesTest, ASavedWorldIsNoLongerModifiedAndKnowsItsFile)
{
    std::string error;
    ASSERT_TRUE(OnSaveDocument(doc, Path("w.sim"), error)) << error;
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), Path("w.sim"));
    // The listing also shows that no temporary file stayed beside the saved one.
    EXPECT_EQ(Files(), std::vector<std::string>{"w.sim"});
}

TEST_F(DocumentFilesTest, AnOpenedWorldIsNotModifiedAndKnowsItsFile)
{
    const Bytes b = Save(doc, "w.sim");
    CQuorvelDoc other;
    NewWorld(other, 3);
    // The flag and the three members differ from what the file should give, so the checks below
    // cannot pass by leftover state.
    other.SetModifiedFlag();
    std::string error;
    ASSERT_TRUE(OnOpenDocument(other, Path("w.sim"), error)) << error;
    EXPECT_FALSE(other.IsModified());
    EXPECT_EQ(other.GetPathName(), Path("w.sim"));
    EXPECT_EQ(other.m_count, 6);
}

TEST_F(DocumentFilesTest, AFileThatCannotBeOpenedLeavesTheWorldUntouched)
{
    // The human glidon is switched on so that a load which had already begun to empty the world
    // would show in the snapshot.
    doc.m_human = std::make_unique<CHumanGlidon>(&doc.m_glidonParams, doc.m_random, doc.m_nextId);
    doc.m_humanOn = 1;
    doc.SetPathName("before.sim");
    std::filesystem::create_directory(Path("folder"));
    // On Linux a folder can be opened for reading and only the read fails, with EISDIR. That
    // failure has to be noticed before the world is emptied, as it is for a missing file.
    const struct {
        std::string path;
        int error;
    } cases[] = {{Path("missing.sim"), ENOENT}, {Path("folder"), EISDIR}, {Path("nofolder/x.sim"), ENOENT}};
    for (const auto& c : cases) {
        const WorldSnapshot before = Snapshot(doc);
        std::string error;
        EXPECT_FALSE(OnOpenDocument(doc, c.path, error)) << c.path;
        EXPECT_EQ(error, std::strerror(c.error)) << c.path;
        EXPECT_EQ(Snapshot(doc), before) << c.path;
    }
}

TEST_F(DocumentFilesTest, AFailedLoadLeavesAnEmptyModifiedWorldWithItsOldPath)
{
    doc.SetPathName("before.sim");
    std::string error;
    // Here the file does open, so the old world is gone before the failure. The first two bytes
    // make a node count of 0x0201, or 513, which is out of range, and the third cannot fill the
    // next value.
    EXPECT_FALSE(Load(doc, Bytes{1, 2, 3}, error));
    EXPECT_EQ(error, "Unexpected file format.");
    ExpectEmpty(doc);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), "before.sim");
}

TEST_F(DocumentFilesTest, SavingIntoAMissingFolderFailsAndChangesNothing)
{
    doc.SetPathName("before.sim");
    const WorldSnapshot before = Snapshot(doc);
    std::string error;
    EXPECT_FALSE(OnSaveDocument(doc, Path("nofolder/w.sim"), error));
    EXPECT_EQ(error, std::strerror(ENOENT));
    EXPECT_EQ(Snapshot(doc), before);
}

// A folder that takes no new file refuses a new world; an existing file
// there is written in place (see the careful-save tests).
TEST_F(DocumentFilesTest, SavingANewFileIntoAFolderWithoutWritePermissionFails)
{
    // The other user must be able to pass through the test's own folder to reach the locked one.
    chmod(dir.c_str(), 0755);
    std::filesystem::create_directory(Path("locked"));
    GiveToChild(Path("locked"));
    chmod(Path("locked").c_str(), 0555);
    Run(doc, 5);
    const WorldSnapshot before = Snapshot(doc);
    // Permission bits do not stop a privileged user, so the save has to run without privileges.
    const ChildOutcome outcome = RunUnprivileged([&] {
        std::string error;
        const bool saved = OnSaveDocument(doc, Path("locked/w.sim"), error);
        // The result comes back as one text. It equals the system's message only if the save was
        // refused and the world stayed the same.
        return (saved ? "saved" : error) + (Snapshot(doc) == before ? "" : " and the world changed");
    });
    // Write permission returns before the skip below can leave the test.
    chmod(Path("locked").c_str(), 0755);
    if (!outcome.ran) {
        GTEST_SKIP() << "cannot run as a user without privileges";
    }
    EXPECT_EQ(outcome.text, std::strerror(EACCES));
    EXPECT_TRUE(std::filesystem::is_empty(Path("locked")));
}

TEST_F(DocumentFilesTest, AWriteFailurePartWayLeavesTheOldFileAndTheWorld)
{
    // Six members make 104 + 6 * 172 = 1136 bytes, the content that must survive the failed save.
    const Bytes old = Save(doc, "w.sim");
    NewWorld(doc, 25); // 4404 bytes: more than the limit below
    Run(doc, 3);
    const WorldSnapshot before = Snapshot(doc);
    std::string error;
    bool saved = true;
    {
        // The first 2000 of the 4404 bytes can be written, so the failure comes in the middle of
        // the save. The block lifts the limit again before the checks run.
        FileSizeLimit limit(2000);
        ASSERT_TRUE(limit.Active());
        saved = OnSaveDocument(doc, Path("w.sim"), error);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(error, std::strerror(EFBIG));
    EXPECT_EQ(Snapshot(doc), before);
    EXPECT_EQ(ReadFileBytes(Path("w.sim")), old);
    EXPECT_EQ(Files(), std::vector<std::string>{"w.sim"}); // no temporary left
}

TEST_F(DocumentFilesTest, AFullDeviceReportsItsErrorAndStaysADevice)
{
    // /dev/full can be opened for writing, but writes to it fail with ENOSPC.
    struct stat info {};
    if (stat("/dev/full", &info) != 0 || !S_ISCHR(info.st_mode)) {
        GTEST_SKIP() << "no /dev/full here";
    }
    const WorldSnapshot before = Snapshot(doc);
    std::string error;
    EXPECT_FALSE(OnSaveDocument(doc, "/dev/full", error));
    EXPECT_EQ(error, std::strerror(ENOSPC));
    EXPECT_EQ(Snapshot(doc), before);
    // A save that renamed a temporary over its target would turn the device into a plain file or
    // remove it.
    ASSERT_EQ(stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

TEST_F(DocumentFilesTest, SavingOverAFolderFailsAndLeavesNoTemporary)
{
    std::filesystem::create_directory(Path("folder"));
    const WorldSnapshot before = Snapshot(doc);
    std::string error;
    EXPECT_FALSE(OnSaveDocument(doc, Path("folder"), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Snapshot(doc), before);
    EXPECT_EQ(Files(), std::vector<std::string>{"folder"});
}

TEST_F(DocumentFilesTest, SavingThroughALinkReplacesTheFileAndKeepsTheLink)
{
    const Bytes old = Save(doc, "real.sim");
    // The link's target is relative to the folder the link is in, not to the working directory.
    std::filesystem::create_symlink("real.sim", Path("link.sim"));
    Run(doc, 5);
    std::string error;
    ASSERT_TRUE(OnSaveDocument(doc, Path("link.sim"), error)) << error;
    // Renaming onto the link's own path would replace the link, so the save has to follow it to
    // the real file.
    EXPECT_TRUE(std::filesystem::is_symlink(Path("link.sim")));
    const Bytes now = ReadFileBytes(Path("real.sim"));
    EXPECT_NE(now, old);
    EXPECT_EQ(now.size(), old.size());
    // The document keeps the name it was given, not the one the link leads to.
    EXPECT_EQ(doc.GetPathName(), Path("link.sim"));
}

TEST_F(DocumentFilesTest, ASavedFileKeepsThePermissionsOfTheOneItReplaces)
{
    Save(doc, "w.sim");
    // 0640 differs from the 0644 of a new file under the usual mask, so it cannot come out right
    // by chance.
    chmod(Path("w.sim").c_str(), 0640);
    Save(doc, "w.sim");
    struct stat info {};
    ASSERT_EQ(stat(Path("w.sim").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // The mask is fixed at 022 so that a new file gets 0666 less 022, or 0644, whatever the
    // caller's mask; it is put back at once.
    const mode_t mask = umask(022);
    Save(doc, "new.sim");
    umask(mask);
    ASSERT_EQ(stat(Path("new.sim").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

// Open and Save say what failed, so that a caller picks its wording without
// reading the message: a file that holds no world, or a file the system
// refused, with the system's number and message.
TEST_F(DocumentFilesTest, AFailureSaysWhatFailedWithTheSystemsMessage)
{
    CQuorvelDoc doc;
    NewWorld(doc, 3);
    DocumentError error;
    ASSERT_TRUE(OnSaveDocument(doc, Path("whole.sim"), error));
    EXPECT_EQ(error.what, DocumentError::What::kNone);

    WriteFileBytes(Path("short.sim"), Bytes{1, 2, 3});
    // The same error object serves each call, so every failure must overwrite what the one before
    // it left.
    EXPECT_FALSE(OnOpenDocument(doc, Path("short.sim"), error));
    EXPECT_EQ(error.what, DocumentError::What::kNotAWorld);
    EXPECT_EQ(error.message, "Unexpected file format.");

    EXPECT_FALSE(OnOpenDocument(doc, Path("missing.sim"), error));
    EXPECT_EQ(error.what, DocumentError::What::kSystem);
    EXPECT_EQ(error.code, ENOENT);
    EXPECT_EQ(error.message, SystemMessage(ENOENT));

    EXPECT_FALSE(OnSaveDocument(doc, dir, error)); // a folder
    EXPECT_EQ(error.what, DocumentError::What::kSystem);
    EXPECT_EQ(error.code, EISDIR);
    EXPECT_EQ(error.message, SystemMessage(EISDIR));

    // The message-only form gives the same text.
    std::string text;
    EXPECT_FALSE(OnOpenDocument(doc, Path("short.sim"), text));
    EXPECT_EQ(text, "Unexpected file format.");
}

TEST_F(DocumentFilesTest, AWholeLargeWorldIsRefusedWhereLargeWorldsAreNotAllowed)
{
    // A world of 1001 members opens where large worlds are allowed; where
    // they are not, it is refused as too large (not as no world), and the
    // world is left empty. Cut short, it is no world either way.
    CQuorvelDoc large;
    // The permission belongs to one document and is given before the members are made.
    large.AllowLargeWorlds(true);
    NewWorld(large, 1001);
    ASSERT_EQ(large.m_count, 1001);
    const Bytes b = Save(large, "large.sim");

    CQuorvelDoc allowed;
    allowed.AllowLargeWorlds(true);
    DocumentError error;
    ASSERT_TRUE(OnOpenDocument(allowed, Path("large.sim"), error)) << error.message;
    EXPECT_EQ(allowed.m_count, 1001);

    ASSERT_FALSE(OnOpenDocument(doc, Path("large.sim"), error));
    EXPECT_EQ(error.what, DocumentError::What::kTooLarge);
    // For a world that is too large, the code holds the member count, not a system error number.
    EXPECT_EQ(error.code, 1001);
    EXPECT_NE(error.message.find("1001 members"), std::string::npos) << error.message;
    EXPECT_EQ(doc.m_count, 0);

    // One missing byte breaks the last record. That must win over the size: even a document that
    // refuses large worlds reports a broken file as no world.
    const Bytes cut(b.begin(), b.end() - 1);
    std::string text;
    EXPECT_FALSE(Load(doc, cut, text));
    EXPECT_EQ(text, kUnexpectedFileFormat);
    EXPECT_FALSE(Load(allowed, cut, text));
    EXPECT_EQ(text, kUnexpectedFileFormat);
}
