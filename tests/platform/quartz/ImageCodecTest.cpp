/*
 * Encodes small pixel buffers to PNG and JPEG, decodes them again and compares the pixels: exactly
 * for PNG, within a few levels for JPEG. For input that must be refused, valid files are cut short
 * or have their header bytes patched, and each must give a null image and one log line, caught by
 * a sink installed just for that decode. CMYK, YCCK and grey files are written with libjpeg
 * directly, which gives the tests control over the stored colour space and the Adobe marker.
 */
#include "objc/Log.h"
#include "quartz/ImageCodec.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

using Pixel = CGImage::Pixel;

// Pixels go in row by row from the top left, without padding. The list may be shorter than width x
// height, which leaves the rest transparent black, but must not be longer, as the loop runs over
// the list and not over the buffer.
objc::Ref<CGImage> imageOf(int width, int height, const std::vector<Pixel>& pixels) {
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        bytes[i * 4 + CGImage::kRed] = pixels[i].red;
        bytes[i * 4 + CGImage::kGreen] = pixels[i].green;
        bytes[i * 4 + CGImage::kBlue] = pixels[i].blue;
        bytes[i * 4 + CGImage::kAlpha] = pixels[i].alpha;
    }
    return CGImage::create(width, height, std::move(bytes), width * 4);
}

// A noisy opaque image, so that JPEG quality makes a difference.
objc::Ref<CGImage> noise(int side) {
    std::vector<Pixel> pixels;
    // The fixed seed gives the same noise in every run, so sizes and cut points taken from the
    // encoded files are repeatable.
    uint32_t state = 12345;
    for (int i = 0; i < side * side; ++i) {
        // Unsigned arithmetic wraps at 32 bits. The first step gives 0xD3DC167E, so the first
        // pixel is red 220, green 22, blue 211. The lowest byte is left out, since the low bits of
        // such a generator repeat after few steps.
        state = state * 1103515245 + 12345;
        pixels.push_back({uint8_t(state >> 16), uint8_t(state >> 8), uint8_t(state >> 24), 255});
    }
    return imageOf(side, side, pixels);
}

// Captures platform log lines for the test's duration.
class LogCapture {
public:
    // The sink holds this object's address, so the capture must stay where it was built until its
    // destructor puts the previous sink back. Nested captures must end in reverse order.
    LogCapture() { previous_ = objc::setLogSink([this](const std::string& line) { lines.push_back(line); }); }
    ~LogCapture() { objc::setLogSink(previous_); }
    std::vector<std::string> lines;

private:
    objc::LogSink previous_;
};

// The checksum PNG puts after each chunk, computed bit by bit without a table.
uint32_t crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The mask is all ones when the low bit is set and zero otherwise, so the polynomial is
        // mixed in only when a one is shifted out.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

void putBigEndian32(uint8_t* at, uint32_t value) {
    at[0] = uint8_t(value >> 24), at[1] = uint8_t(value >> 16), at[2] = uint8_t(value >> 8), at[3] = uint8_t(value);
}

TEST(ImageCodec, PngRoundTripKeepsEveryPixelIncludingPartialAlpha) {
    // The colours are premultiplied, so none exceeds its alpha. PNG stores straight colour: 10 at
    // alpha 40 becomes 63.75, rounded to 64, and comes back as 10.04, which rounds to 10 again.
    auto image = imageOf(3, 2, {{255, 0, 0, 255}, {0, 128, 0, 128}, {10, 20, 30, 40},
                                {0, 0, 0, 0}, {1, 1, 1, 1}, {200, 150, 100, 255}});
    for (auto compression : {quartz::PngCompression::Smallest, quartz::PngCompression::Fast}) {
        auto encoded = quartz::encodePNG(*image, compression);
        ASSERT_TRUE(encoded);
        auto decoded = quartz::decodeImage(*encoded);
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->width(), 3);
        ASSERT_EQ(decoded->height(), 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(decoded->pixel(x, y), image->pixel(x, y)) << x << "," << y;
    }
}

TEST(ImageCodec, JpegRoundTripIsCloseAndQualityTradesSizeForFidelity) {
    // One flat colour leaves no edges to blur, so what error remains comes from colour conversion
    // and rounding.
    std::vector<Pixel> flat(16 * 16, Pixel{200, 30, 60, 255});
    auto encoded = quartz::encodeJPEG(*imageOf(16, 16, flat), 0.9);
    ASSERT_TRUE(encoded);
    auto decoded = quartz::decodeImage(*encoded);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width(), 16);
    Pixel p = decoded->pixel(8, 8);
    EXPECT_NEAR(p.red, 200, 6);
    EXPECT_NEAR(p.green, 30, 6);
    EXPECT_NEAR(p.blue, 60, 6);
    EXPECT_EQ(p.alpha, 255);

    auto busy = noise(32);
    auto smallest = quartz::encodeJPEG(*busy, 0.0), largest = quartz::encodeJPEG(*busy, 1.0);
    ASSERT_TRUE(smallest && largest);
    EXPECT_LT(smallest->size(), largest->size());
}

TEST(ImageCodec, JpegDropsAlphaByCompositingOverBlack) {
    auto encoded = quartz::encodeJPEG(*imageOf(8, 8, std::vector<Pixel>(64, Pixel{0, 0, 0, 0})), 1.0);
    ASSERT_TRUE(encoded);
    Pixel p = quartz::decodeImage(*encoded)->pixel(4, 4);
    // The bound is for the three channels together. Over white, the same transparent pixels would
    // add up to 765.
    EXPECT_LE(p.red + p.green + p.blue, 6);
    EXPECT_EQ(p.alpha, 255);
}

TEST(ImageCodec, BadDataAnswersNullWithALogLineNeverACrash) {
    auto png = *quartz::encodePNG(*noise(8));
    auto jpeg = *quartz::encodeJPEG(*noise(8), 0.8);

    // A PNG declaring 9000 x 9000 pixels, with a correct header checksum so
    // that only the size is wrong: IHDR's data starts at byte 16.
    auto hugePng = png;
    // Width is at byte 16 and height at 20. The checksum at 29 covers the chunk type and its 13
    // data bytes, 17 in all from byte 12, so it must be computed after both sizes are written.
    putBigEndian32(&hugePng[16], 9000);
    putBigEndian32(&hugePng[20], 9000);
    putBigEndian32(&hugePng[29], crc32(&hugePng[12], 17));

    // A JPEG whose frame header declares 9000 x 9000 pixels.
    auto hugeJpeg = jpeg;
    // Starts past the two-byte start marker and looks for a baseline (C0) or progressive (C2)
    // frame header. After the marker come two length bytes and one of precision, so height is at i
    // + 5 and width at i + 7, high byte first: 0x2328 is 9000.
    for (size_t i = 2; i + 8 < hugeJpeg.size(); ++i)
        if (hugeJpeg[i] == 0xFF && (hugeJpeg[i + 1] == 0xC0 || hugeJpeg[i + 1] == 0xC2)) {
            hugeJpeg[i + 5] = 0x23, hugeJpeg[i + 6] = 0x28;  // height 9000
            hugeJpeg[i + 7] = 0x23, hugeJpeg[i + 8] = 0x28;  // width 9000
            break;
        }

    // A JPEG whose frame header declares 8192 x 4097 pixels: within the
    // limit per side, beyond the 32 megapixels in all.
    auto tallJpeg = hugeJpeg;
    // 8192 x 4096 is 33,554,432 pixels, exactly 32 x 1024 x 1024; the one extra row makes it
    // 33,562,624.
    for (size_t i = 2; i + 8 < tallJpeg.size(); ++i)
        if (tallJpeg[i] == 0xFF && (tallJpeg[i + 1] == 0xC0 || tallJpeg[i + 1] == 0xC2)) {
            tallJpeg[i + 5] = 0x10, tallJpeg[i + 6] = 0x01;  // height 4097
            tallJpeg[i + 7] = 0x20, tallJpeg[i + 8] = 0x00;  // width 8192
            break;
        }

    // Cut inside its data and closed with an end-of-image marker, so that
    // libjpeg sees no end of file, only corrupt data.
    auto bigJpeg = *quartz::encodeJPEG(*noise(64), 0.8);
    std::vector<uint8_t> cutJpeg(bigJpeg.begin(), bigJpeg.begin() + static_cast<long>(bigJpeg.size() * 3 / 4));
    cutJpeg.insert(cutJpeg.end(), {0xFF, 0xD9});

    std::string garbage = "this is not an image at all";
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* why = "";
    } cases[] = {
        {"empty", {}},
        {"garbage", std::vector<uint8_t>(garbage.begin(), garbage.end())},
        {"png signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8)},
        {"truncated png", std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
        {"truncated jpeg", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() * 2 / 3))},
        {"huge png", hugePng},
        {"huge jpeg", hugeJpeg, "exceeds the limit"},
        {"jpeg beyond the pixel budget", tallJpeg, "exceeds the limit"},
        {"truncated jpeg ending in a marker", cutJpeg, "Corrupt JPEG data"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so that the count below belongs to this decode alone.
        LogCapture log;
        EXPECT_FALSE(quartz::decodeImage(c.bytes)) << c.name;
        // Stops the test unless there is exactly one line, which also guards the reads of the
        // first line below.
        ASSERT_EQ(log.lines.size(), 1u) << c.name;
        EXPECT_NE(log.lines[0].find("refused"), std::string::npos) << c.name << ": " << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.why), std::string::npos) << c.name << ": " << log.lines[0];
    }
}

// A JPEG of `height` copies of one row, written by libjpeg at quality 100;
// `configure` may change the settings after the defaults.
template <class Configure>
std::vector<uint8_t> uniformJpeg(int width, int height, int components, J_COLOR_SPACE input,
                                 const std::vector<uint8_t>& row, Configure configure) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one itself and hands it to the caller. Pointer and
    // size are final only after jpeg_finish_compress.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = input;
    // The defaults depend on the input colour space, so that must be set before this call, and
    // they overwrite other settings, so `configure` must come after it.
    jpeg_set_defaults(&info);
    configure(info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The cast only satisfies libjpeg's non-const row type. The row must hold width x
        // components bytes; writing it advances next_scanline, which ends the loop.
        JSAMPROW rows[] = {const_cast<uint8_t*>(row.data())};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    jpeg_destroy_compress(&info);
    return bytes;
}

// A 16 x 16 JPEG of one ink colour (straight: 255 is full ink), written
// as the editors do: with an Adobe marker the inks are stored inverted.
std::vector<uint8_t> inkJpeg(std::array<uint8_t, 4> inks, J_COLOR_SPACE stored, bool adobeMarker) {
    std::vector<uint8_t> row;
    for (int x = 0; x < 16; ++x)
        for (uint8_t ink : inks) row.push_back(adobeMarker ? uint8_t(255 - ink) : ink);
    return uniformJpeg(16, 16, 4, JCS_CMYK, row, [&](jpeg_compress_struct& info) {
        // Setting the colour space also resets the Adobe marker flag, so the flag must be assigned
        // afterwards. The input stays CMYK; for YCCK libjpeg converts it.
        jpeg_set_colorspace(&info, stored);
        info.write_Adobe_marker = adobeMarker;
    });
}

TEST(ImageCodec, CmykAndYcckJpegsAreShownInRgb) {
    struct Colour {
        const char* name;
        std::array<uint8_t, 4> inks;
        Pixel rgb;
    };
    // Each expected channel is (255 - ink) x (255 - black) / 255. A quarter of each ink gives 191
    // x 191 / 255 = 143.
    const Colour colours[] = {
        {"cyan", {255, 0, 0, 0}, {0, 255, 255, 255}},
        {"red", {0, 255, 255, 0}, {255, 0, 0, 255}},
        {"half black", {0, 0, 0, 128}, {127, 127, 127, 255}},
        {"a quarter of each", {64, 64, 64, 64}, {143, 143, 143, 255}},
        {"paper", {0, 0, 0, 0}, {255, 255, 255, 255}},
    };
    // The same colours are expected from all three: the marker tells whether the stored inks are
    // inverted, so a decoder that ignored it would show the plain file wrongly.
    const struct {
        const char* name;
        J_COLOR_SPACE stored;
        bool adobeMarker;
    } encodings[] = {{"Adobe CMYK", JCS_CMYK, true}, {"Adobe YCCK", JCS_YCCK, true}, {"plain CMYK", JCS_CMYK, false}};
    for (const auto& encoding : encodings)
        for (const Colour& colour : colours) {
            SCOPED_TRACE(std::string(encoding.name) + ", " + colour.name);
            LogCapture log;
            objc::Ref<CGImage> image = quartz::decodeImage(inkJpeg(colour.inks, encoding.stored, encoding.adobeMarker));
            ASSERT_TRUE(image) << (log.lines.empty() ? "" : log.lines[0]);
            EXPECT_EQ(image->width(), 16);
            Pixel pixel = image->pixel(8, 8);
            EXPECT_NEAR(pixel.red, colour.rgb.red, 3);
            EXPECT_NEAR(pixel.green, colour.rgb.green, 3);
            EXPECT_NEAR(pixel.blue, colour.rgb.blue, 3);
            EXPECT_EQ(pixel.alpha, 255);
        }
}

// A grey JPEG (one component) comes out opaque grey, as colour files do.
TEST(ImageCodec, GreyJpegsAreShownInRgb) {
    // A height of 20 is not a multiple of JPEG's 8-pixel blocks, so the last rows, with the pixel
    // at (23, 19), come from a partly used block.
    std::vector<uint8_t> bytes = uniformJpeg(24, 20, 1, JCS_GRAYSCALE, std::vector<uint8_t>(24, 90), [](jpeg_compress_struct&) {});

    objc::Ref<CGImage> image = quartz::decodeImage(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 24);
    EXPECT_EQ(image->height(), 20);
    for (auto [x, y] : {std::pair{0, 0}, {23, 19}, {12, 10}}) {
        Pixel pixel = image->pixel(x, y);
        EXPECT_NEAR(pixel.red, 90, 1);
        EXPECT_NEAR(pixel.green, 90, 1);
        EXPECT_NEAR(pixel.blue, 90, 1);
        EXPECT_EQ(pixel.alpha, 255);
    }
}

} // namespace
