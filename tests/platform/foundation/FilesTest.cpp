#include "foundation/Foundation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using objc::Ref;
using objc::send;

class FilesTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qvfilesXXXXXX";
        root = mkdtemp(pattern);
        std::filesystem::create_directories(root / "Library/MobileSubstrate/DynamicLibraries");
        std::ofstream(root / "Library/MobileSubstrate/DynamicLibraries/ColorFlow3.dylib") << "x";
        std::ofstream(root / "Library/MobileSubstrate/DynamicLibraries/Alpha.dylib") << "x";
        foundation::setDeviceRoot(root);
    }
    void TearDown() override {
        foundation::setDeviceRoot("/");
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
    NSFileManager* files = NSFileManager::defaultManager();
};

TEST_F(FilesTest, DevicePathsNeverClimbAboveTheRoot) {
    struct Case {
        const char* devicePath;
        const char* inside;
    };
    const Case cases[] = {
        {"/Library/x.plist", "Library/x.plist"},
        {"/../../etc/passwd", "etc/passwd"},
        {"/Library/../../../etc", "etc"},
        {"Library/./a/../b", "Library/b"},
        {"/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.devicePath);
        EXPECT_EQ(foundation::resolveDevicePath(c.devicePath), root / c.inside);
    }
}

TEST_F(FilesTest, ExistenceAndSortedListings) {
    const char* library = "/Library/MobileSubstrate/DynamicLibraries/ColorFlow3.dylib";
    EXPECT_TRUE(send(files, msg::fileExistsAtPath, NSString::from(library).get()));
    EXPECT_FALSE(send(files, msg::fileExistsAtPath, NSString::from("/Library/Nope").get()));
    EXPECT_FALSE(send(files, msg::fileExistsAtPath, nullptr));
    bool isDirectory = false;
    EXPECT_TRUE(send(files, msg::fileExistsAtPathIsDirectory, NSString::from("/Library").get(), &isDirectory));
    EXPECT_TRUE(isDirectory);

    Ref<NSArray> names = send(files, msg::contentsOfDirectoryAtPathError,
                              NSString::from("/Library/MobileSubstrate/DynamicLibraries").get(), nullptr);
    EXPECT_EQ(stringText(send(names, msg::componentsJoinedByString, NSString::from(" ").get())),
              "Alpha.dylib ColorFlow3.dylib");
    Ref<NSArray> below = send(files, msg::subpathsOfDirectoryAtPathError, NSString::from("/Library").get(), nullptr);
    EXPECT_EQ(send(below, msg::count), 4u);

    Ref<NSError> error;
    EXPECT_EQ(send(files, msg::contentsOfDirectoryAtPathError, NSString::from("/Missing").get(), &error), nullptr);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), 260);
}

TEST_F(FilesTest, DataAndStringsWriteAndReadBack) {
    std::vector<uint8_t> bytes{0xFF, 0xD8, 0x00, 0x01};
    EXPECT_TRUE(send(NSData::with(bytes), msg::writeToFileAtomically, NSString::from("/art.jpg").get(), true));
    Ref<NSData> read = send(NSData::staticClass(), msg::dataWithContentsOfFile, NSString::from("/art.jpg").get());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->bytes(), bytes);
    EXPECT_EQ(send(NSData::staticClass(), msg::dataWithContentsOfFile, NSString::from("/Library").get()), nullptr);
    EXPECT_FALSE(send(NSString::from("x"), msg::writeToFileAtomically, NSString::from("/no/such/folder/x").get(), true));
}

TEST_F(FilesTest, ABundleIsAnExistingFolderAndKeepsItsPathWithoutTheTrailingSlash) {
    auto bundleAt = [](const char* path) { return send(NSBundle::staticClass(), msg::bundleWithPath, NSString::from(path).get()); };
    Ref<NSBundle> bundle = bundleAt("/Library/MobileSubstrate/DynamicLibraries/");
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(stringText(send(bundle, msg::bundlePath).get()), "/Library/MobileSubstrate/DynamicLibraries");
    // A file, a missing folder and an empty path name no bundle.
    for (const char* path : {"/Library/MobileSubstrate/DynamicLibraries/Alpha.dylib", "/Applications/Music.app/", ""})
        EXPECT_EQ(bundleAt(path), nullptr) << path;
    EXPECT_EQ(send(NSBundle::staticClass(), msg::bundleWithPath, static_cast<NSString*>(nullptr)), nullptr);
}

} // namespace
