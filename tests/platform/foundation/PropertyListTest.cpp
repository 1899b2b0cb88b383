#include "foundation/Foundation.h"
#include "foundation/XmlPropertyListShape.h"
#include "sim/root/DeviceLayout.h"

#include <gtest/gtest.h>

#include <plist/plist.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>

namespace {

using objc::Ref;
using objc::send;

class PropertyListTest : public testing::Test {
protected:
    void SetUp() override {
        foundation::setDeviceRoot(root);
        std::filesystem::create_directories(root / "Library/Preferences");
        previousSink = objc::setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        objc::setLogSink(previousSink);
        foundation::setDeviceRoot("/");
    }
    void writeRaw(const std::string& devicePath, const std::string& bytes) {
        std::ofstream(foundation::resolveDevicePath(devicePath), std::ios::binary) << bytes;
    }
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

    sim::root::TemporaryRoot temporaryRoot;
    std::filesystem::path root = temporaryRoot.path();
    std::vector<std::string> log;
    objc::LogSink previousSink;
};

TEST_F(PropertyListTest, RoundTripsInBothFormats) {
    for (auto format : {foundation::PropertyListFormat::Xml, foundation::PropertyListFormat::Binary}) {
        SCOPED_TRACE(format == foundation::PropertyListFormat::Xml ? "xml" : "binary");
        const char* path = "/Library/Preferences/com.halvane.quorvel.plist";
        ASSERT_TRUE(foundation::writePropertyListFile(sample(), path, format));
        Ref<NSDictionary> read = send(NSDictionary::staticClass(), sdk::dictionaryWithContentsOfFile, NSString::from(path).get());
        ASSERT_TRUE(read);
        EXPECT_TRUE(send(read, sdk::isEqual, sample().get())) << foundation::describe(read);
        // Kinds survive, so typed reads answer as they did before writing.
        EXPECT_TRUE(foundation::boolOf(read->get("LockScreenEnabled")));
        EXPECT_EQ(read->getAs<NSNumber>("count")->kind(), NSNumber::Kind::Integer);
        EXPECT_EQ(foundation::intOf(read->get("count")), -3);
    }
    EXPECT_TRUE(log.empty());
}

// A binary property list of one dictionary entry: the key object and the
// value object as their bytes (marker first).
std::string binaryEntry(const std::string& key, const std::string& value) {
    std::string bytes = "bplist00";
    std::vector<size_t> offsets;
    for (const std::string& object : {std::string("\xD1\x01\x02", 3), key, value}) {
        offsets.push_back(bytes.size());
        bytes += object;
    }
    size_t table = bytes.size();
    for (size_t offset : offsets) bytes.push_back(char(offset));
    bytes += std::string(6, '\0') + "\x01\x01";  // offset and reference widths
    auto bigEndian = [&](uint64_t value) {
        for (int i = 7; i >= 0; --i) bytes.push_back(char(value >> (8 * i)));
    };
    bigEndian(3);
    bigEndian(0);
    bigEndian(table);
    return bytes;
}

TEST_F(PropertyListTest, BadFilesAreRejectedWithALogLineAndNoDictionary) {
    auto good = foundation::serializePropertyList(sample(), foundation::PropertyListFormat::Binary);
    auto goodXml = foundation::serializePropertyList(sample(), foundation::PropertyListFormat::Xml);
    ASSERT_TRUE(good && goodXml);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"garbage", "not a property list at all"},
        {"truncated binary", std::string(good->begin(), good->begin() + long(good->size() / 2))},
        {"binary header only", "bplist00"},
        {"truncated xml", std::string(goodXml->begin(), goodXml->begin() + long(goodXml->size() - 30))},
        {"unbalanced xml", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><string>x</dict></plist>"},
        {"array at the top", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>"},
        // libplist keeps a NUL inside a key or string and then stops the
        // process reading it back; XML has no NUL at all.
        {"a NUL in an XML string",
         std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><string>x\0y</string></dict></plist>", 95)},
        {"a NUL in an XML key", std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a\0b</key><true/></dict></plist>", 84)},
        {"U+0000 in a binary UTF-16 string", binaryEntry("\x51k", std::string("\x62\x00\xE9\x00\x00", 5))},
        {"U+0000 in a binary UTF-16 key", binaryEntry(std::string("\x62\x00\xE9\x00\x00", 5), "\x09")},
        {"a NUL in a binary ASCII string", binaryEntry("\x51k", std::string("\x52\x00x", 3))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        writeRaw("/Library/Preferences/bad.plist", c.bytes);
        Ref<NSDictionary> read = send(NSDictionary::staticClass(), sdk::dictionaryWithContentsOfFile,
                                      NSString::from("/Library/Preferences/bad.plist").get());
        EXPECT_EQ(read, nullptr);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("bad.plist"), std::string::npos) << log[0];
    }
    log.clear();
    EXPECT_EQ(foundation::readPropertyListFile<NSDictionary>("/Library/Preferences/missing.plist"), nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("cannot read"), std::string::npos);
}

// A binary property list whose object i is an array of the objects
// `arrays[i]`, object 0 at the top.
using Arrays = std::vector<std::vector<uint32_t>>;
std::vector<uint8_t> binaryArrays(const Arrays& arrays) {
    std::vector<uint8_t> bytes{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    auto bigEndian = [&](uint64_t value, int width) {
        for (int i = width - 1; i >= 0; --i) bytes.push_back(uint8_t(value >> (8 * i)));
    };
    std::vector<uint64_t> offsets;
    for (const auto& items : arrays) {
        offsets.push_back(bytes.size());
        bytes.push_back(uint8_t(0xA0 | items.size()));
        for (uint32_t item : items) bigEndian(item, 4);
    }
    uint64_t table = bytes.size();
    for (uint64_t offset : offsets) bigEndian(offset, 4);
    bytes.insert(bytes.end(), 6, 0);
    bytes.push_back(4);  // offset width
    bytes.push_back(4);  // reference width
    bigEndian(arrays.size(), 8);
    bigEndian(0, 8);
    bigEndian(table, 8);
    return bytes;
}

// `levels` arrays, each holding the next `width` times over.
Arrays nested(uint32_t levels, size_t width = 1) {
    Arrays arrays;
    for (uint32_t i = 0; i + 1 < levels; ++i) arrays.push_back(std::vector<uint32_t>(width, i + 1));
    arrays.push_back({});
    return arrays;
}

TEST_F(PropertyListTest, BinaryShapesAreMeasuredBeforeTheParserRecursesIntoThem) {
    // Nested as deep as the reader allows, or sharing objects within the
    // budget of values, the file reads.
    for (const Arrays& fine : {nested(513), nested(16, 2)}) {
        EXPECT_TRUE(objc::dynamic_ref_cast<NSArray>(foundation::parsePropertyList(binaryArrays(fine), "fine")));
        EXPECT_TRUE(log.empty()) << log[0];
    }

    struct Case {
        const char* what;
        Arrays arrays;
        const char* why;
    };
    const Case cases[] = {
        {"one level too deep", nested(514), "nesting deeper"},
        // Deep enough to overflow the stack of a recursive parser.
        {"a hundred thousand levels", nested(100000), "nesting deeper"},
        // Each level holds the next twice: 2^60 values once copied, from a
        // file of a few hundred bytes.
        {"shared objects", nested(60, 2), "more than 1048576 values"},
        {"an array holding itself", {{0}}, "cycle"},
        {"a loop further down", {{1}, {2}, {1}}, "cycle"},
        {"a reference past the table", {{7}}, "outside the object table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        EXPECT_EQ(foundation::parsePropertyList(binaryArrays(c.arrays), "nested.plist"), nullptr);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("nested.plist is refused"), std::string::npos) << log[0];
        EXPECT_NE(log[0].find(c.why), std::string::npos) << log[0];
    }
}

std::string repeated(const std::string& unit, size_t times) {
    std::string text;
    text.reserve(unit.size() * times);
    for (size_t i = 0; i < times; ++i) text += unit;
    return text;
}

// An XML property list of `levels` arrays, each holding the next, with
// `inside` in the innermost one.
std::string xmlArrays(size_t levels, const std::string& inside = "") {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + repeated("<array>", levels) + inside +
           repeated("</array>", levels) + "</plist>";
}

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST_F(PropertyListTest, XmlNestingIsMeasuredBeforeTheParserSeesTheText) {
    // Markup that opens nothing by the reader's rules: written empty, or
    // inside a comment, a processing instruction, the document type or a
    // string's CDATA section. None of it may count as a level.
    const std::string manyOpens = repeated("<array>", 2000);
    struct Fine {
        const char* what;
        std::string text;
    };
    const Fine fines[] = {
        {"as deep as binary allows", xmlArrays(513)},
        {"as deep, with a value innermost", xmlArrays(512, "<string>x</string>")},
        {"empty arrays side by side", xmlArrays(1, repeated("<array/><dict/><array />", 2000))},
        {"opens inside a comment", xmlArrays(3, "<!--" + manyOpens + "-->")},
        {"opens inside a processing instruction", "<?pi " + manyOpens + "?>" + xmlArrays(3)},
        {"opens inside the document type", "<!DOCTYPE plist [" + manyOpens + "]>" + xmlArrays(3)},
        {"opens inside a string's CDATA", xmlArrays(3, "<string><![CDATA[" + manyOpens + "]]></string>")},
        {"a key's text with a comment", "<plist><dict><key>k<!--" + manyOpens + "--></key><array/></dict></plist>"},
    };
    for (const Fine& c : fines) {
        SCOPED_TRACE(c.what);
        log.clear();
        EXPECT_TRUE(foundation::parsePropertyList(bytesOf(c.text), "fine.plist"));
        EXPECT_TRUE(log.empty()) << log[0];
    }

    // Closes where the reader sees none, which a scan that ended those
    // parts too early would take for levels closed.
    const std::string closes = repeated("</array>", 400);
    struct Deep {
        const char* what;
        std::string text;
    };
    const Deep deeps[] = {
        {"one level too deep", xmlArrays(514)},
        {"a value one level too deep", xmlArrays(513, "<true/>")},
        {"an empty array one level too deep", xmlArrays(513, "<array/>")},
        // The file that stopped every reader: the opens are never closed.
        {"two hundred thousand open arrays",
         "<?xml version=\"1.0\"?><plist><dict><key>kQVLEnabled</key>" + repeated("<array>", 220000)},
        {"dictionaries", "<plist>" + repeated("<dict><key>k</key>", 600) + "</plist>"},
        // The reader adds what follows an empty array at the top to it.
        {"arrays after an empty one at the top", "<plist><array/>" + repeated("<array>", 513) + "</plist>"},
        {"closes quoted in a processing instruction",
         "<plist>" + repeated("<array>", 400) + "<?pi \"?>" + closes + "\"?>" + repeated("<array>", 400)},
        {"closes quoted in the document type",
         repeated("<array>", 400) + "<!DOCTYPE plist \">" + closes + "\">" + repeated("<array>", 400)},
        {"closes in a string's CDATA",
         repeated("<array>", 400) + "<string><![CDATA[" + closes + "]]></string>" + repeated("<array>", 400)},
        {"closes in a string's comment",
         repeated("<array>", 400) + "<string>a<!--" + closes + "-->b</string>" + repeated("<array>", 400)},
        {"closes in a quoted attribute", repeated("<array>", 400) + "<array x=\"" + closes + "\">" + repeated("<array>", 400)},
    };
    for (const Deep& c : deeps) {
        SCOPED_TRACE(c.what);
        log.clear();
        EXPECT_EQ(foundation::parsePropertyList(bytesOf(c.text), "deep.plist"), nullptr);
        ASSERT_EQ(log.size(), 1u);
        // The line a binary file of that depth gets.
        EXPECT_EQ(log[0], "property list: deep.plist is refused: nesting deeper than 512");
    }
}

// How many levels below the top libplist built; small trees only.
int treeDepth(plist_t node) {
    int deepest = 0;
    if (plist_get_node_type(node) == PLIST_ARRAY)
        for (uint32_t i = 0; i < plist_array_get_size(node); ++i)
            deepest = std::max(deepest, 1 + treeDepth(plist_array_get_item(node, i)));
    if (plist_get_node_type(node) == PLIST_DICT) {
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        for (plist_t value = nullptr;; ) {
            char* key = nullptr;
            plist_dict_next_item(node, iter, &key, &value);
            std::free(key);
            if (!value) break;
            deepest = std::max(deepest, 1 + treeDepth(value));
        }
        std::free(iter);
    }
    return deepest;
}

// Text made of the pieces the scan treats apart (quotes, the ends of
// comments, CDATA and processing instructions, empty and attributed
// tags), thrown together at random: whatever the scan lets through at a
// limit, the tree libplist builds from it is no deeper.
TEST_F(PropertyListTest, XmlScanNeverMeasuresLessThanTheReaderBuilds) {
    const std::vector<std::string> pieces = {
        "<array>", "</array>", "<dict>", "</dict>", "<key>k</key>", "<string>", "</string>", "<![CDATA[", "]]>",
        "<!--", "-->", "<?", "?>", "\"", "<!DOCTYPE ", "[", "]>", ">", "<", "/", " ", "\n", "x", "<array/>",
        "<array />", "<dict/>", "<true/>", "<plist>", "</plist>", "<integer>1</integer>", "</array >",
        "<array x=\"/\">", "<array x=\">\">", "<string x=\"\">", "</string\t>", "<!---->", "<?\"?>\"?>",
    };
    std::mt19937 random(20270103);
    int parsed = 0;
    for (int round = 0; round < 100000; ++round) {
        std::string text;
        for (size_t n = random() % 48; n > 0; --n) text += pieces[random() % pieces.size()];
        for (int limit = 0; limit < 3; ++limit) {
            if (text.size() < 8 || foundation::xmlPropertyListRefusal(text, limit)) continue;
            plist_t root = nullptr;
            plist_from_xml(text.data(), uint32_t(text.size()), &root);
            if (!root) continue;
            ++parsed;
            int depth = treeDepth(root);
            plist_free(root);
            ASSERT_LE(depth, limit) << text;
        }
    }
    // Enough of the soup parses for the comparison to mean something.
    EXPECT_GT(parsed, 10000);
}

TEST_F(PropertyListTest, ValuesAPropertyListCannotHoldAreRefusedOnWrite) {
    auto withValue = NSDictionary::with({{"frame", NSValue::with(CGRectMake(0, 0, 1, 1))}});
    EXPECT_FALSE(foundation::writePropertyListFile(withValue, "/Library/Preferences/x.plist", foundation::PropertyListFormat::Xml));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("NSValue"), std::string::npos);
    EXPECT_FALSE(send(NSFileManager::defaultManager(), sdk::fileExistsAtPath, NSString::from("/Library/Preferences/x.plist").get()));
}

// A writer that must not wait: while another holder (here another open of
// the lock file, as another process's would be) has the lock, the try
// reads and writes nothing; once it lets go the same try goes through.
TEST_F(PropertyListTest, ATryingWriterNeverWaitsAndWritesNothingWhileTheLockIsHeld) {
    const std::string path = "/Library/Preferences/held.plist";
    ASSERT_TRUE(foundation::writePropertyListFile(NSDictionary::with({{"kept", NSNumber::withInt(1)}}).get(), path,
                                                  foundation::PropertyListFormat::Xml));
    std::optional<std::vector<uint8_t>> before = foundation::readDeviceFile(path);
    int changes = 0;
    auto change = [&](NSMutableDictionary& settings) {
        ++changes;
        settings.set("added", NSNumber::withInt(2));
    };
    {
        foundation::DeviceFileLock other(path);
        ASSERT_TRUE(other.held());
        foundation::DeviceFileLock second(path, foundation::LockWait::Try);
        EXPECT_FALSE(second.held());
        EXPECT_TRUE(second.busy());
        EXPECT_EQ(foundation::updateDictionaryFile(path, foundation::PropertyListFormat::Xml, change, foundation::LockWait::Try),
                  foundation::DictionaryUpdate::Busy);
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(foundation::readDeviceFile(path), before);
    }
    EXPECT_EQ(foundation::updateDictionaryFile(path, foundation::PropertyListFormat::Xml, change, foundation::LockWait::Try),
              foundation::DictionaryUpdate::Done);
    Ref<NSDictionary> after = foundation::readPropertyListFile<NSDictionary>(path);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->entries().size(), 2u);
    // A lock file that cannot be made is a failure, not a busy lock.
    EXPECT_EQ(foundation::updateDictionaryFile("/no/such/folder/x.plist", foundation::PropertyListFormat::Xml, change, foundation::LockWait::Try),
              foundation::DictionaryUpdate::Failed);
}

} // namespace
