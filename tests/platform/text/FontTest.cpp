#include "objc/Log.h"
#include "text/Font.h"
#include "text/FontRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace {

// Only the registry tests read files from here; the others ask for fonts by weight or name.
const std::filesystem::path kFonts = "/usr/share/fonts/truetype/dejavu";

std::vector<uint8_t> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Font files store numbers with the highest byte first: 00 01 00 00 reads as 65536. The casts come
// before the shifts because a byte of 128 or more, shifted by 24 as a signed int, would not fit.
// The caller must make sure that four bytes exist from the given position.
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v >> 24), b[at + 1] = uint8_t(v >> 16), b[at + 2] = uint8_t(v >> 8), b[at + 3] = uint8_t(v);
}

// A font collection of two faces: a 'ttcf' header, then each font file with
// its table offsets moved to where the font now starts.
std::filesystem::path makeCollection(const std::filesystem::path& a, const std::filesystem::path& b) {
    // The header takes 20 bytes: tag, version and face count at 4 bytes each, then one 4-byte
    // offset for each of the two faces.
    std::vector<uint8_t> out(20, 0);
    out[0] = 't', out[1] = 't', out[2] = 'c', out[3] = 'f';
    put32(out, 4, 0x00010000);
    put32(out, 8, 2);
    for (int i = 0; i < 2; ++i) {
        std::vector<uint8_t> font = readFile(i == 0 ? a : b);
        while (out.size() % 4) out.push_back(0);
        // Taken after the padding and before the font is appended, so it is exactly where this
        // font will start, on a multiple of 4.
        uint32_t base = static_cast<uint32_t>(out.size());
        put32(out, 12 + 4 * i, base);
        // Bytes 4 and 5 of a font file hold its number of tables.
        int tables = font[4] << 8 | font[5];
        // Table records start at byte 12 and take 16 bytes each, with the offset 8 bytes in, so
        // the second record's offset is at byte 36. In a collection these offsets count from the
        // start of the whole file; left unmoved, the second face would find the first face's
        // bytes.
        for (int t = 0; t < tables; ++t) put32(font, 12 + 16 * t + 8, be32(font, 12 + 16 * t + 8) + base);
        out.insert(out.end(), font.begin(), font.end());
    }
    auto file = std::filesystem::temp_directory_path() / ("qv-two-faces-" + std::to_string(getpid()) + ".ttc");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a caller can open it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), static_cast<long>(out.size()));
    return file;
}

TEST(Font, SystemWeightsMapToTheNearestInstalledFace) {
    const struct {
        double weight;
        const char* postScriptName;
    } cases[] = {
        {-0.8, "DejaVuSans-ExtraLight"}, {-0.6, "DejaVuSans-ExtraLight"}, {-0.4, "DejaVuSans-ExtraLight"},
        {0.0, "DejaVuSans"},             {0.23, "DejaVuSans"},            {0.3, "DejaVuSans-Bold"},
        {0.4, "DejaVuSans-Bold"},        {0.62, "DejaVuSans-Bold"},
    };
    for (const auto& c : cases) {
        // The cases put the change from regular to bold between 0.23 and 0.3; installing a face of
        // a weight in between could change these answers.
        text::Font font = text::Font::system(17, c.weight);
        EXPECT_EQ(font.postScriptName(), c.postScriptName) << c.weight;
        EXPECT_EQ(font.familyName(), "DejaVu Sans");
        EXPECT_EQ(font.pointSize(), 17);
    }
}

TEST(Font, MetricsHaveThePlatformSignsAndScaleWithTheSize) {
    text::Font small = text::Font::system(10, 0), large = small.withSize(20);
    EXPECT_GT(small.ascender(), 0);
    EXPECT_LT(small.descender(), 0);
    EXPECT_GT(small.capHeight(), 0);
    EXPECT_LT(small.capHeight(), small.ascender());
    // The descender is negative, so subtracting it adds its depth: an ascender of 9, a descender
    // of -2 and no leading would give 11.
    EXPECT_DOUBLE_EQ(small.lineHeight(), small.ascender() - small.descender() + small.leading());
    EXPECT_DOUBLE_EQ(large.descender(), 2 * small.descender());
    EXPECT_DOUBLE_EQ(large.capHeight(), 2 * small.capHeight());
}

TEST(Font, ByNameMatchesExactlyAndNeverAcceptsASubstitute) {
    auto bold = text::Font::named("DejaVuSans-Bold", 12);  // PostScript name
    ASSERT_TRUE(bold);
    EXPECT_EQ(bold->familyName(), "DejaVu Sans");
    auto serif = text::Font::named("DejaVu Serif", 12);  // family: its regular face
    ASSERT_TRUE(serif);
    EXPECT_EQ(serif->postScriptName(), "DejaVuSerif");
    EXPECT_FALSE(text::Font::named("NoSuchFont-Regular", 12));
    EXPECT_FALSE(text::Font::named("dejavusans", 12));  // fontconfig would match this loosely
    EXPECT_FALSE(text::Font::named("", 12));
}

TEST(FontRegistry, AFileOfTwoFacesAnswersBothPostScriptNames) {
    auto collection = makeCollection(kFonts / "DejaVuSans.ttf", kFonts / "DejaVuSans-Bold.ttf");
    auto names = text::registerFontFile(collection);
    ASSERT_TRUE(names);
    // The names come in the order of the faces in the collection, so swapping the two files above
    // would swap them here.
    EXPECT_EQ(*names, (std::vector<std::string>{"DejaVuSans", "DejaVuSans-Bold"}));
    EXPECT_EQ(text::postScriptNamesInFile(kFonts / "DejaVuSerif.ttf"), (std::vector<std::string>{"DejaVuSerif"}));
    std::filesystem::remove(collection);
}

// A copy of a font whose names say `to` where they said `from` (as many
// letters), in the ASCII and the UTF-16 records of its name table.
std::filesystem::path renamedFont(const std::filesystem::path& font, const std::string& from, const std::string& to) {
    std::vector<uint8_t> bytes = readFile(font);
    auto replaceAll = [&](const std::string& a, const std::string& b) {
        for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), a.begin(), a.end())) != bytes.end();)
            at = std::copy(b.begin(), b.end(), at);
    };
    auto utf16 = [](const std::string& ascii) {
        std::string wide;
        for (char c : ascii) wide += {'\0', c};
        return wide;
    };
    replaceAll(from, to);
    replaceAll(utf16(from), utf16(to));
    auto file = std::filesystem::temp_directory_path() / ("qv-renamed-" + std::to_string(getpid()) + ".ttf");
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    return file;
}

TEST(FontRegistry, ANameAskedForBeforeItsFontIsRegisteredIsFoundAfter) {
    // A family no earlier run of this process registered (fonts stay
    // registered for the process), as long as the name it replaces.
    static int run = 0;
    int two = ++run % 100;
    std::string family = "QuorvelT" + std::string{char('0' + two / 10), char('0' + two % 10)};
    std::string bold = family + "-Bold";
    auto file = renamedFont(kFonts / "DejaVuSans-Bold.ttf", "DejaVuSans", family);
    EXPECT_FALSE(text::Font::named(bold, 12));
    ASSERT_EQ(text::registerFontFile(file), (std::vector<std::string>{bold}));
    auto found = text::Font::named(bold, 12);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->face().file, file);
    std::filesystem::remove(file);
}

// What a font setting can be given: each installed family once, in order,
// and a family registered at run time as soon as it is registered.
TEST(FontRegistry, InstalledFamiliesListEveryFamilyOnceRegisteredOnesIncluded) {
    // A family of its own on each run (as many letters as "DejaVu Serif"),
    // since a registered font stays for the process.
    static int run = 10;
    const std::string family = "QuorvelSer" + std::to_string(run++);
    auto file = renamedFont(kFonts / "DejaVuSerif.ttf", "DejaVu Serif", family);
    auto has = [](const std::vector<std::string>& families, const std::string& name) {
        return std::find(families.begin(), families.end(), name) != families.end();
    };
    std::vector<std::string> before = text::installedFontFamilies();
    EXPECT_TRUE(std::is_sorted(before.begin(), before.end()));
    EXPECT_EQ(std::adjacent_find(before.begin(), before.end()), before.end());
    EXPECT_TRUE(has(before, "DejaVu Sans")) << "the system family, with several faces, listed once";
    EXPECT_FALSE(has(before, family));
    ASSERT_TRUE(text::registerFontFile(file));
    EXPECT_TRUE(has(text::installedFontFamilies(), family));
    std::filesystem::remove(file);
}

TEST(FontRegistry, ANonFontFileIsRefusedWithALogLine) {
    auto file = std::filesystem::temp_directory_path() / ("qv-not-a-font-" + std::to_string(getpid()) + ".ttf");
    std::ofstream(file) << "plain text";
    std::vector<std::string> lines;
    auto previous = objc::setLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_FALSE(text::registerFontFile(file));
    objc::setLogSink(previous);
    // Exactly one line is expected, so a refusal that is silent or reported twice fails as well.
    EXPECT_EQ(lines.size(), 1u);
    std::filesystem::remove(file);
}

} // namespace

// The installed faces of a family, by the start of its name: DejaVu Sans
// and DejaVu Serif both, every file a font, and no file of another family.
TEST(FontRegistry, InstalledFilesAreThoseOfTheFamiliesNamed) {
    std::vector<std::filesystem::path> dejavu = text::installedFontFiles("DejaVu");
    ASSERT_FALSE(dejavu.empty()) << "fonts-dejavu-core is installed";
    auto named = [&](std::string_view start) {
        return std::any_of(dejavu.begin(), dejavu.end(),
                           [&](const auto& file) { return file.filename().string().rfind(start, 0) == 0; });
    };
    EXPECT_TRUE(named("DejaVuSans"));
    EXPECT_TRUE(named("DejaVuSerif"));
    for (const auto& file : dejavu) EXPECT_TRUE(text::postScriptNamesInFile(file)) << file;
    std::vector<std::filesystem::path> sans = text::installedFontFiles("DejaVu Sans");
    EXPECT_LT(sans.size(), dejavu.size());
    for (const auto& file : sans) EXPECT_NE(std::find(dejavu.begin(), dejavu.end(), file), dejavu.end()) << file;
    EXPECT_TRUE(text::installedFontFiles("No Such Family").empty());
}
