// Real conversions of the picture shapes that phones, cameras and discs produce, of
// interlaced and of HDR video: each source is looked at with ffprobe, converted through the
// real encoder front and FFmpeg with the arguments built for it, and the output is compared
// with the source fitted into the frame (SSIM), the deinterlaced source or the tone-mapped
// source.
#include "shapetesting.h"

namespace {

using namespace ShapeTesting;

const Case kCases[] = {
    {"Wide_1080", "wide.mkv", MakeWide, Preset1080, Check::Shape, kVideoAudio},
    {"Wide_1024", "wide.mkv", MakeWide, Preset1024, Check::Shape, kVideoAudio},
    {"FourThree_1080", "fourthree.mkv", MakeFourThree, Preset1080, Check::Shape, kVideoAudio},
    {"FourThree_1024", "fourthree.mkv", MakeFourThree, Preset1024, Check::Shape, kVideoAudio},
    {"Scope_1080", "scope.mkv", MakeScope, Preset1080, Check::Shape, kVideoAudio},
    {"Scope_1024", "scope.mkv", MakeScope, Preset1024, Check::Shape, kVideoAudio},
    {"WidePixels_1080", "dvd.mpg", MakeWidePixels, Preset1080, Check::Shape, kVideoAudio},
    {"WidePixels_1024", "dvd.mpg", MakeWidePixels, Preset1024, Check::Shape, kVideoAudio},
    {"Phone_1080", "phone.mp4", MakePhoneClip, Preset1080, Check::Shape, kVideoAudio, true, ".upright.mkv"},
    {"Phone_1024", "phone.mp4", MakePhoneClip, Preset1024, Check::Shape, kVideoAudio, true, ".upright.mkv"},
    {"Interlaced", "camcorder.mpg", MakeInterlaced, Preset1080, Check::Interlaced, kVideoOnly},
    {"Pq", "pq.mkv", MakePq, Preset1024, Check::ToneMapped, kVideoOnly},
    {"Hlg", "hlg.mkv", MakeHlg, Preset1024, Check::ToneMapped, kVideoOnly},
};

class ShapeConversion : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() { SetAppFolder(BuildBinFolder()); }
    static void TearDownTestSuite() { SetAppFolder(QString()); }
};

TEST_P(ShapeConversion, ConvertsInItsTrueShape)
{
    CheckConversion(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Sources, ShapeConversion, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// The measure itself: the old way (stretched to the frame, declared 4:3) scores far below
// the bound the conversions must clear, so a stretched picture cannot pass.
TEST(ShapeMeasure, AStretchedPictureScoresFarBelowTheBound)
{
    const QString folder = NewFolder(QStringLiteral("measure"));
    const QString source = folder + QStringLiteral("/wide.mkv");
    MakeWide(source);
    const QString stretched = folder + QStringLiteral("/stretched.mkv");
    RunFfmpeg(QStringList{"-i", source, "-vf", "scale=1024:768", "-aspect", "4:3"} + kQuickH264 + QStringList{stretched});
    EXPECT_LT(Ssim(stretched, source, Fitted(1024, 768)), 0.85);
}

} // namespace
