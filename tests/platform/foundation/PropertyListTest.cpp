/*
 * Checks that property lists survive a write and a read in both formats, and that unreadable input
 * and unsupported values are refused with one log line. Each test runs below its own temporary
 * device root, with the log sink redirected into a vector so that messages can be counted and
 * searched. Both the root and the sink are process-wide, so tear-down restores them before the
 * fixture goes away.
 */
#include "foundation/Foundation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using objc::Ref;
using objc::send;

class PropertyListTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qvplistXXXXXX";
        root = mkdtemp(pattern);
        foundation::setDeviceRoot(root);
        std::filesystem::create_directories(root / "Library/Preferences");
        // The sink captures this, so the previous one has to be back in place before the fixture
        // is destroyed.
        previousSink = objc::setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        objc::setLogSink(previousSink);
        foundation::setDeviceRoot("/");
        std::filesystem::remove_all(root);
    }
    // Goes round the serializer so that malformed content can be put on disk, in binary mode to
    // keep the bytes as given. The folder must already exist, since opening the stream does not
    // create it.
    void writeRaw(const std::string& devicePath, const std::string& bytes) {
        std::ofstream(foundation::resolveDevicePath(devicePath), std::ios::binary) << bytes;
    }
    // Builds a new dictionary on each call, so a comparison with it has to succeed by content and
    // not by identity. It mixes booleans, numbers, text outside ASCII, raw bytes, a date and
    // nested containers.
    Ref<NSDictionary> sample() {
        std::vector<uint8_t> bytes{0, 1, 2, 255};
        return NSDictionary::with({
            {"LockScreenEnabled", NSNumber::withBool(true)},
            {"kQVLTimeFontSize3", NSNumber::withDouble(62.5)},
            {"count", NSNumber::withInt(-3)},
            {"name", NSString::from("Quorvel ✓")},
            {"blob", NSData::with(bytes)},
            {"when", NSDate::withTimeIntervalSince1970(foundation::kDefaultVirtualStartSince1970)},
            {"list", NSArray::with({NSString::from("a"), NSDictionary::with({{"nested", NSNumber::withInt(1)}})})},
        });
    }

    std::filesystem::path root;
    std::vector<std::string> log;
    objc::LogSink previousSink;
};

TEST_F(PropertyListTest, RoundTripsInBothFormats) {
    for (auto format : {foundation::PropertyListFormat::Xml, foundation::PropertyListFormat::Binary}) {
        SCOPED_TRACE(format == foundation::PropertyListFormat::Xml ? "xml" : "binary");
        const char* path = "/Library/Preferences/com.halvane.quorvel.plist";
        ASSERT_TRUE(foundation::writePropertyListFile(sample(), path, format));
        Ref<NSDictionary> read = send(NSDictionary::staticClass(), msg::dictionaryWithContentsOfFile, NSString::from(path).get());
        ASSERT_TRUE(read);
        EXPECT_TRUE(send(read, msg::isEqual, sample().get())) << foundation::describe(read);
        // Kinds survive, so typed reads answer as they did before writing.
        EXPECT_TRUE(foundation::boolOf(read->get("LockScreenEnabled")));
        // Equality alone would not prove this, because numbers of different kinds can compare
        // equal, as an integer 1 and a double 1.0 do.
        EXPECT_EQ(read->getAs<NSNumber>("count")->kind(), NSNumber::Kind::Integer);
        EXPECT_EQ(foundation::intOf(read->get("count")), -3);
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(PropertyListTest, BadFilesAreRejectedWithALogLineAndNoDictionary) {
    // Valid output in both formats, cut short below to make the truncated cases.
    auto good = foundation::serializePropertyList(sample(), foundation::PropertyListFormat::Binary);
    auto goodXml = foundation::serializePropertyList(sample(), foundation::PropertyListFormat::Xml);
    ASSERT_TRUE(good && goodXml);
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Half of a binary list lacks the trailer at its end that a reader needs to find the objects.
    // Dropping 30 bytes from the XML takes away the closing plist tag. The last case is well
    // formed, but it holds an array where a dictionary was asked for, and that is rejected like
    // the damaged ones.
    const Case cases[] = {
        {"empty", ""},
        {"garbage", "not a property list at all"},
        {"truncated binary", std::string(good->begin(), good->begin() + long(good->size() / 2))},
        {"binary header only", "bplist00"},
        {"truncated xml", std::string(goodXml->begin(), goodXml->begin() + long(goodXml->size() - 30))},
        {"unbalanced xml", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><string>x</dict></plist>"},
        {"array at the top", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared on each pass so that the count below belongs to this case alone.
        log.clear();
        writeRaw("/Library/Preferences/bad.plist", c.bytes);
        Ref<NSDictionary> read = send(NSDictionary::staticClass(), msg::dictionaryWithContentsOfFile,
                                      NSString::from("/Library/Preferences/bad.plist").get());
        EXPECT_EQ(read, nullptr);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("bad.plist"), std::string::npos) << log[0];
    }
    log.clear();
    // A file that does not exist also gives null and one log line, here with the wording for a
    // failed read.
    EXPECT_EQ(foundation::readPropertyListFile<NSDictionary>("/Library/Preferences/missing.plist"), nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("cannot read"), std::string::npos);
}

TEST_F(PropertyListTest, ValuesAPropertyListCannotHoldAreRefusedOnWrite) {
    // A boxed rectangle is a valid dictionary value in memory but has no property list form.
    auto withValue = NSDictionary::with({{"frame", NSValue::with(CGRectMake(0, 0, 1, 1))}});
    EXPECT_FALSE(foundation::writePropertyListFile(withValue, "/Library/Preferences/x.plist", foundation::PropertyListFormat::Xml));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("NSValue"), std::string::npos);
    // The refusal must leave nothing behind, not even an empty or partial file.
    EXPECT_FALSE(send(NSFileManager::defaultManager(), msg::fileExistsAtPath, NSString::from("/Library/Preferences/x.plist").get()));
}

} // namespace
