// The windows on a light and on a dark desktop: the window follows the palette, and every
// colour the program chooses itself stands out from what it is drawn on (texts 4.5:1, lines
// and bars 3:1), the banner's labels measured against the banner's own pixels.
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "clickablelabel.h"
#include "mainwindow.h"
#include "settingsdialog.h"
#include "statusdelegate.h"
#include "uitesthelpers.h"
#include "windowcolours.h"

namespace {

// A dark palette as dark desktop themes give it.
QPalette DarkPalette()
{
    QPalette dark;
    const QColor window(0x35, 0x35, 0x35), base(0x24, 0x24, 0x24), text(0xee, 0xee, 0xee);
    for (auto [role, colour] : std::initializer_list<std::pair<QPalette::ColorRole, QColor>>{
             {QPalette::Window, window},
             {QPalette::WindowText, text},
             {QPalette::Base, base},
             {QPalette::AlternateBase, QColor(0x2d, 0x2d, 0x2d)},
             {QPalette::Text, text},
             {QPalette::Button, window},
             {QPalette::ButtonText, text},
             {QPalette::Light, QColor(0x50, 0x50, 0x50)},
             {QPalette::Midlight, QColor(0x45, 0x45, 0x45)},
             {QPalette::Mid, QColor(0x2a, 0x2a, 0x2a)},
             {QPalette::Dark, QColor(0x1e, 0x1e, 0x1e)},
             {QPalette::Shadow, Qt::black},
             {QPalette::Highlight, QColor(0x2a, 0x82, 0xda)},
             {QPalette::HighlightedText, Qt::white},
             {QPalette::PlaceholderText, QColor(0x8a, 0x8a, 0x8a)},
             {QPalette::ToolTipBase, window},
             {QPalette::ToolTipText, text},
             {QPalette::Link, QColor(0x6a, 0xa8, 0xf0)}})
        dark.setColor(role, colour);
    return dark;
}

// The lowest contrast of `colour` against the pixels of `image` inside `area`.
double WorstContrast(const QColor& colour, const QImage& image, const QRect& area)
{
    // Starting at 21, the top of the contrast scale, lets any pixel lower it; an area wholly
    // outside the image leaves 21, which passes every threshold.
    double worst = 21;
    // Clipping to the image keeps pixelColor inside it, so a label that reaches past the banner's
    // edge is measured only where the banner has pixels.
    const QRect inside = area & image.rect();
    // QRect's bottom() and right() are inclusive, hence the <= bounds.
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            worst = std::min(worst, ContrastRatio(colour, image.pixelColor(x, y)));
    }
    return worst;
}

// The parameter picks the desktop: true runs the dark palette below, false Fusion's standard light
// one.
class WindowColoursTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        recorders = UiTest::FreshProgramState();
        // Palette and style are kept so TearDown can put them back for the tests that follow.
        savedPalette = QApplication::palette();
        savedStyle = QApplication::style()->name();
        // The style is set before the palette, so that standardPalette() below is Fusion's own
        // light palette.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(GetParam() ? DarkPalette()
                                            : QApplication::style()->standardPalette());
        // The dialogs are built only after the palette is set, so they start with it.
        settings = std::make_unique<SettingsDialog>();
        form = std::make_unique<MainWindow>();
        form->setSettingsDialog(settings.get());
    }
    void TearDown() override
    {
        // The window is destroyed before the settings dialog, because it was handed a raw pointer
        // to that dialog.
        form.reset();
        settings.reset();
        QApplication::setStyle(QStyleFactory::create(savedStyle));
        QApplication::setPalette(savedPalette);
        UiTest::RestoreProgramState();
    }
    std::shared_ptr<UiTest::Recorders> recorders;
    QPalette savedPalette;
    QString savedStyle;
    std::unique_ptr<SettingsDialog> settings;
    std::unique_ptr<MainWindow> form;
};

TEST_P(WindowColoursTest, TheWindowFollowsThePaletteAndEveryColourStandsOut)
{
    const bool dark = GetParam();
    const QPalette& face = form->palette();
    // A window colour with lightness under one half counts as dark, and that must match the
    // parameter.
    EXPECT_EQ(face.color(QPalette::Window).lightnessF() < 0.5, dark)
        << "the window is as dark as the desktop";
    EXPECT_EQ(settings->palette().color(QPalette::Window).lightnessF() < 0.5, dark);

    // Texts on the window's face and on the settings page.
    for (QLabel* label : {form->Label2, form->Label3})
        EXPECT_GE(ContrastRatio(label->palette().color(QPalette::WindowText),
                                face.color(QPalette::Window)),
                  4.5)
            << qPrintable(label->objectName());
    // Every check box on the settings page, whatever their number, is held to the text threshold.
    for (QCheckBox* box : settings->findChildren<QCheckBox*>())
        EXPECT_GE(ContrastRatio(box->palette().color(QPalette::WindowText),
                                settings->palette().color(QPalette::Window)),
                  4.5)
            << qPrintable(box->objectName());
    EXPECT_GE(ContrastRatio(settings->btnOK->palette().color(QPalette::ButtonText),
                            settings->btnOK->palette().color(QPalette::Button)),
              4.5);

    // The list: its grid, the progress bar behind a converting row's status and the text on
    // it, the hint of an empty list.
    const QPalette& list = form->Lv->palette();
    // Lines and the bar need 3:1 against the list's base, texts 4.5:1.
    const QColor base = list.color(QPalette::Base);
    EXPECT_GE(ContrastRatio(GridLineColour(list), base), 3.0);
    EXPECT_GE(ContrastRatio(ProgressBarColour(list), base), 3.0);
    EXPECT_GE(ContrastRatio(list.color(QPalette::Text), ProgressWashColour(list)), 4.5);
    // The wash only has to be seen apart from the base; 1.2 is a visibility floor, not a text
    // threshold.
    EXPECT_GT(ContrastRatio(ProgressWashColour(list), base), 1.2) << "the wash shows";
    EXPECT_GE(ContrastRatio(HintTextColour(list), base), 4.5);

    // The banner's labels against the banner's pixels under them.
    form->show();
    // The banner is read only after show(), once its pixmap has been drawn; a null image stops the
    // test here.
    const QImage banner = form->Image1->pixmap().toImage();
    ASSERT_FALSE(banner.isNull()) << "the banner was not drawn (Qt's SVG plugin?)";
    const qreal ratio = form->Image1->pixmap().devicePixelRatio();
    for (QLabel* label : {form->Label4, static_cast<QLabel*>(form->Label1)}) {
        // The text's box in banner coordinates: the label's position minus the banner's, both
        // taken in their parent, sized to the drawn text rather than to the label.
        const QRect text(label->pos() - form->Image1->pos(),
                         QSize(label->fontMetrics().horizontalAdvance(label->text()),
                               label->fontMetrics().height()));
        // Logical pixels to pixmap pixels: at ratio 2, a box at (10,4) of 50x16 becomes (20,8) of
        // 100x32.
        const QRect pixels(text.topLeft() * ratio, text.size() * ratio);
        EXPECT_GE(WorstContrast(label->palette().color(QPalette::WindowText), banner, pixels), 4.5)
            << qPrintable(label->objectName());
    }
}

// What the list draws for a row being converted: the wash behind the text and the bar along
// the cell's foot, in their colours.
TEST_P(WindowColoursTest, TheProgressBarIsDrawnInItsColour)
{
    // A one-byte file is enough for addFiles to make a row.
    const QString folder = TestSupport::NewFolder(QStringLiteral("videos"));
    QFile video(folder + QStringLiteral("/clip.mkv"));
    ASSERT_TRUE(video.open(QIODevice::WriteOnly));
    video.write("x");
    video.close();
    form->addFiles({video.fileName()});
    form->show();
    QTreeWidgetItem* row = form->Lv->topLevelItem(0);
    // Full progress makes the bar run the whole cell, so both sample points near its right end
    // fall on it.
    row->setData(2, StatusDelegate::ProgressRole, 1.0);
    // Without selection or current item, no highlight is painted over the wash and the bar.
    form->Lv->clearSelection();
    form->Lv->setCurrentItem(nullptr);
    // The status cell: the row's rect cut to column 2's header section; the height of 10000 covers
    // any row.
    const QRect cell = form->Lv->visualItemRect(row).intersected(QRect(
        form->Lv->header()->sectionPosition(2), 0, form->Lv->header()->sectionSize(2), 10000));
    const QImage image = form->Lv->viewport()->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    // The wash is sampled 4 pixels below the cell's top, the bar 3 above its foot, both 6 pixels
    // in from the right.
    const QPoint wash(cell.right() - 6, cell.top() + 4);
    const QPoint bar(cell.right() - 6, cell.bottom() - 3);
    // Comparing name() strings compares only the #rrggbb colour, not alpha.
    EXPECT_EQ(image.pixelColor(wash * ratio).name(),
              ProgressWashColour(form->Lv->palette()).name());
    EXPECT_EQ(image.pixelColor(bar * ratio).name(), ProgressBarColour(form->Lv->palette()).name());
}

// Each test runs twice, with instance names ending in Light or Dark.
INSTANTIATE_TEST_SUITE_P(LightAndDark, WindowColoursTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Dark" : "Light");
                         });

}  // namespace
