#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/window/letterbox.h"
#include "platform/window/sharp_scaler.h"
#include "platform/window/tone_synth.h"

namespace {

std::vector<int16_t> render(ToneSynth& synth, int count) {
    std::vector<int16_t> out(count, 12345);
    renderTones(synth, out.data(), count);
    return out;
}

ToneSynth makeSynth() {
    ToneSynth synth;
    synth.sampleRate = 44100;
    synth.amplitude = 0.2;
    return synth;
}

TEST(ToneSynth, TonesPlayOneAfterAnotherForTheirLengthThenSilence) {
    ToneSynth synth = makeSynth();
    queueTone(synth, 441, 0.1);   // 4410 samples, 100 samples a period
    queueTone(synth, 882, 0.05);  // 2205 samples
    std::vector<int16_t> out = render(synth, 8000);
    const int peak = static_cast<int>(std::lround(0.2 * 32767));
    // Mid-tone the square wave sits at full amplitude, +peak then -peak.
    EXPECT_EQ(out[1000 + 25], peak);
    EXPECT_EQ(out[1000 + 75], -peak);
    EXPECT_EQ(out[4410 + 1000 + 12], peak);  // second tone: 50 samples a period
    EXPECT_EQ(out[4410 + 1000 + 37], -peak);
    for (int k = 4410 + 2205; k < 8000; ++k) ASSERT_EQ(out[k], 0) << k;
    EXPECT_FALSE(tonesPending(synth));
}

// The device may rest only once the last tone has been followed by the
// silence that pushes its end through to the sound card; a new tone starts
// the count again.
TEST(ToneSynth, DrainsOnlyAfterSilenceHasFollowedTheLastTone) {
    ToneSynth synth = makeSynth();
    const int64_t silence = 2205;
    queueTone(synth, 441, 0.01);  // 441 samples
    EXPECT_EQ(samplesUntilDrained(synth, silence), 441 + silence);
    render(synth, 400);
    EXPECT_EQ(samplesUntilDrained(synth, silence), 41 + silence);
    render(synth, 41 + 1000);
    EXPECT_FALSE(tonesPending(synth));
    EXPECT_EQ(samplesUntilDrained(synth, silence), silence - 1000);
    queueTone(synth, 441, 0.01);
    EXPECT_EQ(samplesUntilDrained(synth, silence), 441 + silence);
    render(synth, 441 + 2205);
    EXPECT_EQ(samplesUntilDrained(synth, silence), 0);
    render(synth, 512);
    EXPECT_EQ(samplesUntilDrained(synth, silence), 0);
}

TEST(ToneSynth, EdgesFadeSoNothingClicks) {
    ToneSynth synth = makeSynth();
    queueTone(synth, 441, 0.1);
    queueTone(synth, 300, 0.1);
    std::vector<int16_t> out = render(synth, 9000);
    const int peak = static_cast<int>(std::lround(0.2 * 32767));
    const int fade = static_cast<int>(std::lround(kToneFadeSeconds * 44100));
    // The first and last samples of each tone are near silence, and the gain
    // climbs over the fade, never jumping to full at once.
    for (int edge : {0, 4409, 4410, 8819}) EXPECT_LE(std::abs(out[edge]), peak / 20) << edge;
    for (int k = 0; k < fade / 2; ++k) EXPECT_LT(std::abs(out[k]), peak * 3 / 5) << k;
    for (int k = 0; k < fade - 1; ++k) EXPECT_LE(std::abs(out[k]), std::abs(out[k + 1]) + 1) << k;
}

TEST(ToneSynth, VeryShortTonesStillFadeInAndOut) {
    ToneSynth synth = makeSynth();
    queueTone(synth, 1000, 0.001);  // 44 samples, shorter than two fades
    std::vector<int16_t> out = render(synth, 44);
    int loudest = 0;
    for (int16_t s : out) loudest = std::max(loudest, std::abs(int{s}));
    EXPECT_GT(loudest, 0);
    EXPECT_LE(std::abs(out.front()), loudest / 10);
    EXPECT_LE(std::abs(out.back()), loudest / 10);
}

TEST(ToneSynth, InaudibleFrequenciesRestForTheirLength) {
    ToneSynth synth = makeSynth();
    queueTone(synth, 0, 0.01);       // a rest
    queueTone(synth, 30000, 0.01);   // above what the output can carry
    queueTone(synth, 441, 0.01);
    std::vector<int16_t> out = render(synth, 1323);
    for (int k = 0; k < 882; ++k) ASSERT_EQ(out[k], 0) << k;
    EXPECT_NE(out[882 + 100], 0);
}

TEST(ToneSynth, HighTonesAreSmoothedAcrossTheirEdges) {
    // At 3000 Hz the wave's edges fall inside samples: those get in-between
    // values instead of a hard step, and nothing goes beyond the peak.
    ToneSynth synth = makeSynth();
    queueTone(synth, 3000, 0.1);
    std::vector<int16_t> out = render(synth, 4410);
    const int peak = static_cast<int>(std::lround(0.2 * 32767));
    int between = 0;
    for (int k = 500; k < 4000; ++k) {
        ASSERT_LE(std::abs(out[k]), peak);
        if (std::abs(out[k]) < peak - 1) ++between;
    }
    EXPECT_GT(between, 0);
}

struct LetterboxCase {
    int outW, outH;
    PixelRect expected;
};

TEST(Letterbox, PictureIsTheLargestCentredFourByThree) {
    const LetterboxCase cases[] = {
        {960, 720, {0, 0, 960, 720}},
        {1280, 1024, {0, 32, 1280, 960}},  // 5:4: bars top and bottom
        {1920, 1080, {240, 0, 1440, 1080}},  // 16:9: bars left and right
        {1200, 500, {266, 0, 667, 500}},
        {500, 800, {0, 212, 500, 375}},
        {641, 481, {0, 0, 641, 481}},
        {1, 1, {0, 0, 1, 1}},
        {0, 500, {0, 0, 0, 0}},
    };
    for (const LetterboxCase& c : cases) {
        PixelRect r = letterboxRect(c.outW, c.outH);
        EXPECT_EQ(r.x, c.expected.x) << c.outW << "x" << c.outH;
        EXPECT_EQ(r.y, c.expected.y) << c.outW << "x" << c.outH;
        EXPECT_EQ(r.w, c.expected.w) << c.outW << "x" << c.outH;
        EXPECT_EQ(r.h, c.expected.h) << c.outW << "x" << c.outH;
    }
}

TEST(Letterbox, EachPixelIsAboutOneAndAThirdTimesAsTallAsWide) {
    PixelRect r = letterboxRect(1600, 1200);
    double pixelAspect = (static_cast<double>(r.h) / 350) / (static_cast<double>(r.w) / 640);
    EXPECT_NEAR(pixelAspect, 1.3714, 0.001);
}

TEST(Letterbox, PrescaleLeavesLittleToStretch) {
    EXPECT_EQ(prescaleFactor(960, 640), 2);   // 1.5: blown up to 2, scaled down the rest
    EXPECT_EQ(prescaleFactor(933, 640), 2);
    EXPECT_EQ(prescaleFactor(1280, 640), 2);
    EXPECT_EQ(prescaleFactor(1281, 640), 2);  // stretched by a hair
    EXPECT_EQ(prescaleFactor(1537, 640), 3);  // a fifth and more: blown up to 3
    EXPECT_EQ(prescaleFactor(720, 350), 2);   // 2.06: stretched by 3 %
    EXPECT_EQ(prescaleFactor(1080, 350), 3);
    EXPECT_EQ(prescaleFactor(700, 640), 1);
    EXPECT_EQ(prescaleFactor(300, 640), 1);   // smaller than the game: never below 1
}

TEST(SharpScaler, WholeNumberScalesCopyPixelsWithoutBlending) {
    std::vector<ScaleTap> taps = sharpBilinearTaps(1280, 640);
    for (int o = 0; o < 1280; ++o) {
        EXPECT_EQ(taps[o].a, o / 2) << o;
        EXPECT_EQ(taps[o].weightB, 0) << o;
    }
}

TEST(SharpScaler, GamePixelsKeepWindowPixelsOfTheirOwnAndBlendOnlyWithTheirNeighbour) {
    // From one and a half times up every game pixel has a window pixel in its
    // own colour; just below, where a pixel spans less, most do.
    struct ScaleCase {
        int out, source, ownPercent;
    };
    for (ScaleCase c : {ScaleCase{960, 640, 100}, ScaleCase{720, 350, 100}, ScaleCase{1080, 350, 100},
                        ScaleCase{2160, 350, 100}, ScaleCase{933, 640, 70}}) {
        std::vector<ScaleTap> taps = sharpBilinearTaps(c.out, c.source);
        std::vector<bool> own(c.source, false);
        int blended = 0;
        for (const ScaleTap& tap : taps) {
            ASSERT_TRUE(tap.b == tap.a || tap.b == tap.a + 1) << c.out << ": " << tap.a << " " << tap.b;
            if (tap.weightB == 0) {
                own[tap.a] = true;
            } else {
                ++blended;
            }
        }
        int owning = 0;
        for (bool o : own) owning += o;
        EXPECT_GE(owning * 100, c.ownPercent * c.source) << c.out << " from " << c.source;
        // Crisp: at most two window pixels at each game pixel edge are blends,
        // where a plain bilinear stretch would blend nearly every one.
        EXPECT_LE(blended, 2 * (c.source - 1)) << c.out;
        EXPECT_LT(blended, c.out / 2) << c.out;
        EXPECT_EQ(taps.front().a, 0);
        EXPECT_EQ(taps.back().b, c.source - 1);
    }
}

TEST(SharpScaler, BlendsRunFromOneColourToTheOther) {
    EXPECT_EQ(blendRgb(0x123456, 0xABCDEF, 0), 0x123456u);
    EXPECT_EQ(blendRgb(0x123456, 0xABCDEF, 256), 0xABCDEFu);
    EXPECT_EQ(blendRgb(0x000000, 0xFFFFFF, 128), 0x808080u);
    EXPECT_EQ(blendRgb(0xFF0000, 0x0000FF, 64), 0xBF0040u);
}

// The window shown by repainting only what reads a changed part of the
// screen must equal the window painted whole.
TEST(SharpScaler, RepaintingTheChangedPartEqualsPaintingEverything) {
    for (auto [width, height] : {std::pair{960, 720}, std::pair{1200, 700}, std::pair{800, 1000}, std::pair{500, 375}}) {
        ScalePlan plan = planScaling(width, height);
        Canvas canvas;
        for (int a = 0; a < 16; ++a) canvas.palette[a] = static_cast<uint8_t>(a * 4 + 1);
        for (size_t i = 0; i < canvas.pixels.size(); ++i) canvas.pixels[i] = static_cast<uint8_t>((i * 7 + i / 640) % 16);
        std::vector<uint32_t> partly(static_cast<size_t>(width) * height, 0), whole = partly;
        const PixelRect everything{0, 0, plan.box.w, plan.box.h};
        paintBoxPart(plan, canvas, everything, partly.data(), width);
        // A block of the game's screen changes, touching the screen's right edge.
        for (int y = 100; y <= 140; ++y)
            for (int x = 600; x < 640; ++x) canvas.pixels[static_cast<size_t>(y) * 640 + x] = 15;
        PixelRect part = boxPartReading(plan, 600, 100, 639, 140);
        ASSERT_GT(part.w, 0);
        paintBoxPart(plan, canvas, part, partly.data(), width);
        paintBoxPart(plan, canvas, everything, whole.data(), width);
        EXPECT_TRUE(partly == whole) << width << " x " << height;
        // Nothing outside the 4:3 box is painted.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                bool inside = x >= plan.box.x && x < plan.box.x + plan.box.w && y >= plan.box.y &&
                              y < plan.box.y + plan.box.h;
                if (!inside) {
                    ASSERT_EQ(whole[static_cast<size_t>(y) * width + x], 0u) << x << "," << y;
                }
            }
    }
}

}  // namespace
