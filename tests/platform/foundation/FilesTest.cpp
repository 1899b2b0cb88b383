/*
 * Checks file access through device paths, which are resolved below a root folder. Before each
 * test the fixture builds a temporary root with two sample files and makes it the process-wide
 * device root; afterwards it sets the root back to "/". The tests mix device paths with host paths
 * under the same root, so what was planted or written on one side can be checked from the other.
 */
#include "foundation/Foundation.h"
#include "sim/root/DeviceLayout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using objc::Ref;
using objc::send;

class FilesTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(root / "Library/MobileSubstrate/DynamicLibraries");
        std::ofstream(root / "Library/MobileSubstrate/DynamicLibraries/ColorFlow3.dylib") << "x";
        std::ofstream(root / "Library/MobileSubstrate/DynamicLibraries/Alpha.dylib") << "x";
        foundation::setDeviceRoot(root);
    }
    // The device root setting outlives the fixture, so it must not go on naming this test's
    // temporary folder.
    void TearDown() override {
        foundation::setDeviceRoot("/");
    }
    sim::root::TemporaryRoot temporaryRoot;
    // Initialised from temporaryRoot, so it must stay declared after it.
    std::filesystem::path root = temporaryRoot.path();
    NSFileManager* files = NSFileManager::defaultManager();
};

TEST_F(FilesTest, DevicePathsNeverClimbAboveTheRoot) {
    struct Case {
        const char* devicePath;
        const char* inside;
    };
    // A ".." at the top has nowhere to go and is dropped: "/Library/../../../etc" climbs to the
    // root, stays there for the other two and ends at "etc". A path without a leading slash also
    // starts at the root.
    const Case cases[] = {
        {"/Library/x.plist", "Library/x.plist"},
        {"/../../etc/passwd", "etc/passwd"},
        {"/Library/../../../etc", "etc"},
        {"Library/./a/../b", "Library/b"},
        {"/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.devicePath);
        // For "/" the right side is root / "", which ends in a separator. Path comparison tells
        // that from the root without one, so the resolved path must end in a separator too.
        EXPECT_EQ(foundation::resolveDevicePath(c.devicePath), root / c.inside);
    }
}

TEST_F(FilesTest, ExistenceAndSortedListings) {
    const char* library = "/Library/MobileSubstrate/DynamicLibraries/ColorFlow3.dylib";
    EXPECT_TRUE(send(files, sdk::fileExistsAtPath, NSString::from(library).get()));
    EXPECT_FALSE(send(files, sdk::fileExistsAtPath, NSString::from("/Library/Nope").get()));
    EXPECT_FALSE(send(files, sdk::fileExistsAtPath, nullptr));
    bool isDirectory = false;
    EXPECT_TRUE(send(files, sdk::fileExistsAtPathIsDirectory, NSString::from("/Library").get(), &isDirectory));
    EXPECT_TRUE(isDirectory);

    Ref<NSArray> names = send(files, sdk::contentsOfDirectoryAtPathError,
                              NSString::from("/Library/MobileSubstrate/DynamicLibraries").get(), nullptr);
    // Alpha was created after ColorFlow3, so a listing in order of creation would fail here.
    EXPECT_EQ(stringText(send(names, sdk::componentsJoinedByString, NSString::from(" ").get())),
              "Alpha.dylib ColorFlow3.dylib");
    Ref<NSArray> below = send(files, sdk::subpathsOfDirectoryAtPathError, NSString::from("/Library").get(), nullptr);
    // Entries of every level count: MobileSubstrate, DynamicLibraries and the two files in it.
    EXPECT_EQ(send(below, sdk::count), 4u);

    Ref<NSError> error;
    // On failure the result is nil and the error is stored through the pointer; the listings above
    // show that null may be passed there.
    EXPECT_EQ(send(files, sdk::contentsOfDirectoryAtPathError, NSString::from("/Missing").get(), &error), nullptr);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), 260);
}

TEST_F(FilesTest, DataAndStringsWriteAndReadBack) {
    // The zero byte would cut the data short if it were handled as a C string anywhere on the way.
    std::vector<uint8_t> bytes{0xFF, 0xD8, 0x00, 0x01};
    EXPECT_TRUE(send(NSData::with(bytes), sdk::writeToFileAtomically, NSString::from("/art.jpg").get(), true));
    Ref<NSData> read = send(NSData::staticClass(), sdk::dataWithContentsOfFile, NSString::from("/art.jpg").get());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->bytes(), bytes);
    EXPECT_EQ(send(NSData::staticClass(), sdk::dataWithContentsOfFile, NSString::from("/Library").get()), nullptr);
    // Writing does not create missing parent folders.
    EXPECT_FALSE(send(NSString::from("x"), sdk::writeToFileAtomically, NSString::from("/no/such/folder/x").get(), true));
}

TEST_F(FilesTest, ABundleIsAnExistingFolderAndKeepsItsPathWithoutTheTrailingSlash) {
    auto bundleAt = [](const char* path) { return send(NSBundle::staticClass(), sdk::bundleWithPath, NSString::from(path).get()); };
    Ref<NSBundle> bundle = bundleAt("/Library/MobileSubstrate/DynamicLibraries/");
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(stringText(send(bundle, sdk::bundlePath).get()), "/Library/MobileSubstrate/DynamicLibraries");
    // A file, a missing folder and an empty path name no bundle.
    for (const char* path : {"/Library/MobileSubstrate/DynamicLibraries/Alpha.dylib", "/Applications/Music.app/", ""})
        EXPECT_EQ(bundleAt(path), nullptr) << path;
    EXPECT_EQ(send(NSBundle::staticClass(), sdk::bundleWithPath, static_cast<NSString*>(nullptr)), nullptr);
}

// Links planted in the device root by someone else: the writer must not
// write through them, outside the root or anywhere else.
TEST_F(FilesTest, WritesNeverFollowAPlantedLink) {
    namespace fs = std::filesystem;
    // A sibling of the root rather than a folder below it, so the test removes it itself at the
    // end.
    fs::path outside = root.string() + "-outside";
    fs::create_directories(outside);
    std::ofstream(outside / "victim") << "untouched";
    fs::create_directories(root / "Library/Preferences");
    // Escape leads out of the root and Inside stays within it, so writes through the first must be
    // refused and through the second go ahead.
    fs::create_directory_symlink(outside, root / "Library/Escape");
    fs::create_directory_symlink(root / "Library/Preferences", root / "Library/Inside");
    // The name the writer once used for its temporary file.
    fs::create_symlink(outside / "victim", root / ("Library/Preferences/a.plist.tmp-" + std::to_string(::getpid())));
    fs::create_symlink(outside / "victim", root / "Library/Preferences/b.plist");

    struct Case {
        const char* devicePath;
        bool written;
        const char* lands;  // where the bytes are, as a regular file
    };
    // A link as the last part of the path is replaced by the new file, while a linked folder on
    // the way is followed only if it leads to a place inside the root.
    const Case cases[] = {
        {"/Library/Preferences/a.plist", true, "Library/Preferences/a.plist"},
        {"/Library/Preferences/b.plist", true, "Library/Preferences/b.plist"},  // replaces the link
        {"/Library/Escape/victim", false, nullptr},
        {"/Library/Escape/new", false, nullptr},
        {"/Library/Inside/c.plist", true, "Library/Preferences/c.plist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.devicePath);
        EXPECT_EQ(foundation::writeDeviceFile(c.devicePath, "written"), c.written);
        if (c.lands) {
            // symlink_status looks at the entry itself, so a link to a file with the right
            // contents would not pass.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(root / c.lands)));
            std::ifstream in(root / c.lands);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "written");
        }
    }
    std::ifstream victim(outside / "victim");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "untouched");
    EXPECT_FALSE(fs::exists(outside / "new"));
    // Beside the three files only the planted link: no temporary file is left.
    auto entries = std::distance(fs::directory_iterator(root / "Library/Preferences"), fs::directory_iterator());
    EXPECT_EQ(entries, 4);
    fs::remove_all(outside);
}

// What a writer killed mid-write leaves: its temporary file. The next
// write of that target removes those of its own that are old regular
// files, and nothing else of the folder.
TEST_F(FilesTest, AWriteRemovesTheStaleTemporaryFilesOfItsTarget) {
    namespace fs = std::filesystem;
    fs::path folder = root / "Library/Preferences";
    fs::create_directories(folder);
    fs::path outside = root.string() + "-outside";
    fs::create_directories(outside);
    std::ofstream(outside / "victim") << "untouched";
    const long now = long(::time(nullptr));
    // Ages by the file's own modification time, in seconds before now.
    auto plant = [&](const std::string& name, long age) {
        // The stream is a temporary and closes at the end of this statement; a flush after the
        // next call would overwrite the modification time set there.
        std::ofstream(folder / name) << "half a file";
        timespec times[2] = {{now - age, 0}, {now - age, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (folder / name).c_str(), times, 0), 0);
    };
    struct Case {
        const char* name;
        long age;
        bool removed;
    };
    // A name qualifies when the target's name is followed by ".tmp-" and exactly ten lowercase
    // letters or digits, and the file is over a minute old. The 50-second row leaves nearly ten
    // seconds for the test to reach the write before the file would count as old; the 61-second
    // row can only get older.
    const Case cases[] = {
        {"a.plist.tmp-0123456789", 61, true},
        {"a.plist.tmp-abcdefghij", 3600 * 24 * 30, true},
        // A writer at work now, or not quite a minute ago.
        {"a.plist.tmp-klmnopqrst", 0, false},
        {"a.plist.tmp-uvwxyz0123", 50, false},
        // Names the writer never makes.
        {"a.plist.tmp-ABCDEFGHIJ", 3600, false},
        {"a.plist.tmp-012345678", 3600, false},
        {"a.plist.tmp-0123456789a", 3600, false},
        {"a.plist.tmp-01234.6789", 3600, false},
        {"xa.plist.tmp-0123456789", 3600, false},
        {"a.plist.tmp-0123456789.keep", 3600, false},
        // Another file's temporaries wait for that file's next write.
        {"b.plist.tmp-0123456789", 3600, false},
    };
    for (const Case& c : cases) plant(c.name, c.age);
    // Of the writer's pattern but not a regular file: a link (old itself,
    // to an old file outside) and a folder.
    fs::create_symlink(outside / "victim", folder / "a.plist.tmp-link000000");
    timespec old[2] = {{now - 3600, 0}, {now - 3600, 0}};
    // The link's target is made old as well, so the link cannot be spared merely because its age
    // was read through it.
    ASSERT_EQ(::utimensat(AT_FDCWD, (outside / "victim").c_str(), old, 0), 0);
    // Without AT_SYMLINK_NOFOLLOW this would set the time of the victim and leave the link itself
    // new.
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder / "a.plist.tmp-link000000").c_str(), old, AT_SYMLINK_NOFOLLOW), 0);
    // "folder0000" is ten lowercase letters and digits, so name and age both fit and only the kind
    // of entry keeps it.
    fs::create_directory(folder / "a.plist.tmp-folder0000");
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder / "a.plist.tmp-folder0000").c_str(), old, 0), 0);

    ASSERT_TRUE(foundation::writeDeviceFile("/Library/Preferences/a.plist", "written"));
    for (const Case& c : cases) EXPECT_EQ(fs::exists(folder / c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_symlink(folder / "a.plist.tmp-link000000"));
    EXPECT_TRUE(fs::is_directory(folder / "a.plist.tmp-folder0000"));
    std::ifstream victim(outside / "victim");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "untouched");
    std::ifstream written(folder / "a.plist");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "written");
    fs::remove_all(outside);
}

} // namespace
