// The windows on a high-density screen (QT_SCALE_FACTOR=2, which CTest sets for this
// program): the pictures are drawn from their SVG at the screen's pixel ratio rather than
// scaled up, the icons come at twice their size, and no text is cut.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "clickablelabel.h"
#include "uitesthelpers.h"
#include "windowlook.h"
#include "windowtexts.h"

namespace {

class HighDensityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        recorders = UiTest::FreshProgramState();
        videos = TestSupport::NewFolder(QStringLiteral("videos"));
    }
    void TearDown() override { UiTest::RestoreProgramState(); }
    std::shared_ptr<UiTest::Recorders> recorders;
    QString videos;
};

TEST_F(HighDensityTest, PicturesAreSharpAndNoTextIsCut)
{
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "run with QT_SCALE_FACTOR=2 (CTest sets it)";
    const UiTest::ShownWindows shown(videos);
    MainWindow& form = *shown.form;
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return form.isVisible(); }, 5000));

    const QPixmap window = form.grab();
    EXPECT_EQ(window.devicePixelRatio(), 2.0);
    EXPECT_EQ(window.size(), form.size() * 2);
    for (QLabel* picture : {form.Image1, form.Image3, static_cast<QLabel*>(form.Image2)}) {
        const QPixmap pixmap = picture->pixmap();
        ASSERT_FALSE(pixmap.isNull()) << qPrintable(picture->objectName());
        EXPECT_EQ(pixmap.devicePixelRatio(), 2.0) << qPrintable(picture->objectName());
        EXPECT_EQ(pixmap.size(), picture->size() * 2)
            << qPrintable(picture->objectName()) << ": drawn at the screen's pixels";
    }
    // The banner on screen is the banner drawn at twice the size, pixel for pixel: not a
    // picture of half the pixels stretched (which would blur its edges).
    const QImage onScreen = window.toImage();
    const QImage sharp =
        ArtworkPixmap(QStringLiteral("banner"), form.Image1->size(), 2.0).toImage();
    int differing = 0;
    for (int y = 0; y < 40; y += 3) {    // above the labels drawn over it
        for (int x = 420; x < 560; ++x)  // the slanted edge between the dark and the light field
            differing += onScreen.pixelColor(x, y).rgb() != sharp.pixelColor(x, y).rgb();
    }
    EXPECT_EQ(differing, 0);

    // Icons: the program's and a row's, each with pixels for the ratio.
    const struct {
        const char* what;
        QIcon icon;
    } icons[] = {{"the program's", ProgramIcon()}, {"a row's", form.Lv->topLevelItem(0)->icon(0)}};
    for (const auto& [what, icon] : icons) {
        const QPixmap pixmap = icon.pixmap(QSize(16, 16), 2.0);
        EXPECT_EQ(pixmap.devicePixelRatio(), 2.0) << what;
        EXPECT_EQ(pixmap.size(), QSize(32, 32)) << what;
    }

    QStringList cut;
    for (const UiTest::Room& room : UiTest::Rooms(shown)) {
        if (room.needed > room.available)
            cut << QStringLiteral("%1: \"%2\" needs %3, has %4")
                       .arg(room.where, UiTest::Readable(room.text))
                       .arg(room.needed)
                       .arg(room.available);
    }
    EXPECT_TRUE(cut.isEmpty()) << qPrintable(cut.join(QStringLiteral("\n")));
}

}  // namespace
