// The README's embedding host, compiled from the README's own code block, run as a new host
// runs it: on a sample served from 127.0.0.1, to the end. The checks read the PNG it writes.
#include <gtest/gtest.h>

#include "Platform/Media/GstSanitizerSkip.h"
#include "Support/CommandRun.h"
#include "Support/HttpTestServer.h"
#include "Support/SampleMedia.h"

#include <cairo.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

zuvo::test::CommandRun runReadmeHost(const std::string& url, const std::string& png) {
    return zuvo::test::runCommand(std::string(ZUVO_README_HOST) + " " + url + " " + png);
}

/// The pixels of a PNG file, as cairo reads them.
class Png {
public:
    explicit Png(const std::string& path) : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Png() { cairo_surface_destroy(surface_); }
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;

    bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface_); }
    int height() const { return cairo_image_surface_get_height(surface_); }
    /// The brightest and the darkest of the red, green and blue bytes at (x, y).
    std::pair<int, int> brightestAndDarkest(int x, int y) const {
        const auto* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
        const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        return {std::max({r, g, b}), std::min({r, g, b})};
    }
    bool isBlack(int x, int y) const { return brightestAndDarkest(x, y).first <= 8; }
    bool isWhite(int x, int y) const { return brightestAndDarkest(x, y).second > 200; }

    /// The share of pixels in the box that are not the view's black background.
    double pictureShare(int x0, int y0, int x1, int y1) const {
        long picture = 0, all = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2, ++all) picture += !isBlack(x, y);
        return all ? double(picture) / double(all) : 0;
    }
    long whitePixels(int x0, int y0, int x1, int y1) const {
        long white = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) white += isWhite(x, y);
        return white;
    }
    /// The most near-white pixels that one row between y0 and y1 holds.
    long widestWhiteRow(int y0, int y1) const {
        long widest = 0;
        for (int y = y0; y < y1; ++y) widest = std::max(widest, whitePixels(0, y, width(), y + 1));
        return widest;
    }

private:
    cairo_surface_t* surface_;
};

TEST(ReadmeHost, PlaysToTheEndWithTheVideoCoveringTheWindowAndTheSkinDrawnOverIt) {
    ZUVO_SKIP_GSTREAMER_UNDER_TSAN();
    zuvo::test::HttpTestServer server;
    server.serveDirectory("/media", zuvo::test::sampleMediaDir());
    const auto png = std::filesystem::temp_directory_path() / ("zuvo-readme-host-" + std::to_string(getpid()) + ".png");
    const auto run = runReadmeHost(server.url("/media/mp4/fraction.mp4"), png.string());
    ASSERT_EQ(run.status, 0) << run.output;
    Png picture(png.string());
    std::filesystem::remove(png);
    ASSERT_TRUE(picture.ok());
    ASSERT_EQ(picture.width(), 1280);
    ASSERT_EQ(picture.height(), 720);

    // The 16:9 video fills the 16:9 window: no part of it is left to the black background.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_GT(picture.pictureShare(column * 320, row * 240, (column + 1) * 320, (row + 1) * 240), 0.9)
                << "cell " << column << "," << row;
    // The skin's controls at the end: the timeline's white track across the bottom, full at the
    // end, and the replay button's white glyph in the middle.
    EXPECT_GT(picture.widestWhiteRow(540, 720), 1280 * 8 / 10);
    EXPECT_GT(picture.whitePixels(560, 280, 720, 440), 20);
}

}  // namespace
