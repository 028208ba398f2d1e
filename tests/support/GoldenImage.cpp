/*
 * Compares a drawn frame with a stored PNG and reports where and how far the two part.
 * MatchesGolden builds the path from TAL_GOLDEN_DIR and the name, then either stores the frame
 * there and succeeds without comparing, or loads the golden, passes both pictures to ImagesMatch
 * and saves the frame when they do not match. Reading uses libpng's simplified API, while writing
 * goes through WritePng, which returns the finished file as bytes. The top byte of a pixel counts
 * for nothing in comparing, printing or saving.
 */
#include "support/GoldenImage.h"

#include "support/ImageWriters.h"
#include "support/ProcessFolders.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace tal::test {
namespace {

int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// The largest of the three differences, not their sum: 0x102030 against 0x122530 differs by 2, 5
// and 0 and gives 5, so a tolerance of 5 accepts it.
int LargestChannelDifference(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift : {16, 8, 0}) most = std::max(most, std::abs(Channel(a, shift) - Channel(b, shift)));
    return most;
}

// The mask keeps the text at six digits, which with the terminator fits the buffer; a set top byte
// would otherwise make eight.
std::string Hex6(uint32_t pixel) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", pixel & 0xFFFFFF);
    return text;
}

}  // namespace

// out is assigned only after the whole file has decoded, so on failure it keeps what it held and
// error names the path with libpng's message.
bool LoadPng(const std::string& path, RgbImage& out, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = path + ": " + image.message;
        return false;
    }
    // Must be set before PNG_IMAGE_SIZE, which works out the buffer from the format, and before
    // the finishing read, which converts to it: three bytes a pixel without row padding.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = uint32_t{rgb[i * 3]} << 16 | uint32_t{rgb[i * 3 + 1]} << 8 | rgb[i * 3 + 2];
    return true;
}

bool SavePng(const std::string& path, const RgbImage& image, std::string& error) {
    PngImage png;
    png.width = image.width;
    png.height = image.height;
    png.colorType = PNG_COLOR_TYPE_RGB;
    png.rows.reserve(image.pixels.size() * 3);
    for (uint32_t pixel : image.pixels) {
        png.rows.push_back(static_cast<uint8_t>(pixel >> 16));
        png.rows.push_back(static_cast<uint8_t>(pixel >> 8));
        png.rows.push_back(static_cast<uint8_t>(pixel));
    }
    const std::vector<uint8_t> bytes = WritePng(png);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One check serves for opening and writing: a stream that failed to open stays failed and the
    // write does nothing.
    if (!file) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

::testing::AssertionResult ImagesMatch(const RgbImage& actual, const RgbImage& expected, int tolerance,
                                       size_t maxDiffering) {
    if (actual.width != expected.width || actual.height != expected.height)
        return ::testing::AssertionFailure() << "size " << actual.width << " x " << actual.height << ", expected "
                                             << expected.width << " x " << expected.height;
    size_t differing = 0;
    int largest = 0;
    // The box starts inside out, so the first differing pixel sets all four sides: at (5, 9) it
    // becomes x 5..5, y 9..9.
    int left = actual.width, top = actual.height, right = -1, bottom = -1;
    std::ostringstream first;
    // A plain walk over the pixels, the equal ones skipped at once: most of
    // a frame matches, and this runs on every golden frame of every test.
    const uint32_t* actualRow = actual.pixels.data();
    const uint32_t* expectedRow = expected.pixels.data();
    for (int y = 0; y < actual.height; ++y, actualRow += actual.width, expectedRow += expected.width) {
        for (int x = 0; x < actual.width; ++x) {
            const uint32_t a = actualRow[x], e = expectedRow[x];
            if (((a ^ e) & 0xFFFFFF) == 0) continue;
            const int difference = LargestChannelDifference(a, e);
            if (difference <= tolerance) continue;
            // Only the first eight are listed, in row order, so a wholly wrong frame still gives a
            // readable message; the counts and the box go on covering the rest.
            if (differing < 8) first << "\n  (" << x << ", " << y << ") " << Hex6(a) << ", expected " << Hex6(e);
            ++differing;
            largest = std::max(largest, difference);
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    }
    if (differing <= maxDiffering) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ by more than " << tolerance
                                         << " a channel (" << maxDiffering << " allowed), within x " << left << ".."
                                         << right << ", y " << top << ".." << bottom << "; largest difference "
                                         << largest << "; first:" << first.str();
}

::testing::AssertionResult MatchesGolden(const RgbImage& actual, const std::string& name, int tolerance,
                                         size_t maxDiffering) {
    const std::string golden = std::string(TAL_GOLDEN_DIR) + "/" + name + ".png";
    std::string error;
    const char* update = std::getenv("TAL_UPDATE_GOLDEN");
    // Only the exact value 1 rewrites the golden; unset, empty or other values go on to the
    // comparison.
    if (update && std::strcmp(update, "1") == 0) {
        if (!SavePng(golden, actual, error)) return ::testing::AssertionFailure() << error;
        std::fprintf(stderr, "wrote %s\n", golden.c_str());
        return ::testing::AssertionSuccess();
    }
    RgbImage expected;
    if (!LoadPng(golden, expected, error))
        return ::testing::AssertionFailure() << error << " (TAL_UPDATE_GOLDEN=1 writes it)";
    ::testing::AssertionResult result = ImagesMatch(actual, expected, tolerance, maxDiffering);
    if (!result) {
        // In the folder the program was started in: the test's own folders are gone when it ends.
        const std::string written = StartFolder() + "/" + name + ".actual.png";
        // A failure to save adds nothing to the result, so the mismatch itself is still what the
        // test reports.
        if (SavePng(written, actual, error)) result << "\n  the frame drawn is in " << written;
    }
    return result;
}

}  // namespace tal::test
