// The effects plug-ins register, called as a page transition calls them.

#include "tests/engine/PlugInFixture.h"

#include <array>

namespace tomelet {
namespace {

using PlugInEffectsTest = testing::PlugInFixture;

constexpr int Side = 4;

// A square picture of one colour, or a target that records what is presented.
struct Picture {
    explicit Picture(std::uint32_t colour) { pixels.fill(colour); }
    TomeletImage image() const { return {Side, Side, Side * 4, pixels.data()}; }
    std::array<std::uint32_t, Side * Side> pixels{};
};

struct RecordingTarget {
    RecordingTarget() {
        pixels.fill(0);
        target = {Side, Side, Side * 4, pixels.data(), present, this};
    }
    static void present(TomeletTarget* target, std::int32_t left, std::int32_t top,
                        std::int32_t right, std::int32_t bottom) {
        auto* self = static_cast<RecordingTarget*>(target->context);
        self->presented.push_back({left, top, right, bottom});
    }
    std::array<std::uint32_t, Side * Side> pixels{};
    std::vector<std::array<std::int32_t, 4>> presented;
    TomeletTarget target{};
};

TEST_F(PlugInEffectsTest, EffectsAreListedWithTheirPlugIns) {
    start();
    ASSERT_EQ(load("Probe"), PlugInLoadCode::Loaded);
    ASSERT_EQ(load("PlainEffect"), PlugInLoadCode::Loaded);
    const std::vector<PlugIns::Effect> effects = plugIns->effects();
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0].name, "ProbeWipe");
    EXPECT_EQ(effects[0].id, 7u);
    EXPECT_EQ(effects[0].plugIn, "Probe");
    EXPECT_EQ(effects[1].name, "Fill");
    EXPECT_EQ(effects[1].id, 3u);
    EXPECT_EQ(effects[1].plugIn, "Plain");
}

TEST_F(PlugInEffectsTest, RenderEffectExReceivesBothImagesTheRectangleAndThePageStep) {
    start();
    ASSERT_EQ(load("Probe"), PlugInLoadCode::Loaded);
    const Picture oldPage(0xFF111111), newPage(0xFF222222);
    const TomeletImage oldImage = oldPage.image(), newImage = newPage.image();
    RecordingTarget target;
    PlugIns::EffectDrawing drawing{&oldImage, &newImage, &target.target, 1, 0, 3, 4, -2, "slow"};
    EXPECT_TRUE(plugIns->RenderEffect("probewipe", drawing));
    run("ProbeLastEffect \"[Effect]\"");
    EXPECT_EQ(value("Effect"), "7 old 4x4 new 4x4 target 4x4 1,0,3,4 step -2 slow");
    using Rectangle = std::array<std::int32_t, 4>;
    EXPECT_EQ(target.presented, (std::vector<Rectangle>{{1, 0, 3, 2}, {1, 2, 3, 4}}));
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            EXPECT_EQ(target.pixels[std::size_t(y * Side + x)], x >= 1 && x < 3 ? 0xFF222222u : 0u)
                << x << "," << y;
}

TEST_F(PlugInEffectsTest, RenderEffectServesWhenRenderEffectExIsAbsent) {
    start();
    ASSERT_EQ(load("PlainEffect"), PlugInLoadCode::Loaded);
    const Picture newPage(0xFF222222);
    const TomeletImage newImage = newPage.image();
    struct Case {
        const char* effect;
        const char* parameter;
        bool rendered;
    };
    const Case cases[] = {{"Fill", "", true}, {"fill", "refuse", false}, {"Unknown", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect + std::string(" ") + c.parameter);
        RecordingTarget target;
        PlugIns::EffectDrawing drawing{nullptr, &newImage, &target.target, 0, 0, Side,
                                       Side,    0,         c.parameter};
        EXPECT_EQ(plugIns->RenderEffect(c.effect, drawing), c.rendered);
        EXPECT_EQ(target.pixels[0], c.rendered ? 0xFF000003u : 0u);
        EXPECT_EQ(target.presented.size(), c.rendered ? 1u : 0u);
    }
}

} // namespace
} // namespace tomelet
