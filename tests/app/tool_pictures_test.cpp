#include "FontSubstitution.h"
#include "MainIcons.h"
#include "MainToolBand.h"
#include "MainShell.h"
#include "PrerenderedPictures.h"
#include "ToolPictures.h"
#include "app_test_helpers.h"
#include "frm_Main.h"
#include "interface_fonts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QToolBar>
#include <QToolButton>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace tool_pictures_test {

namespace {

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

QImage Render(const QIcon &icon, QIcon::Mode mode, int side = 24)
{
    return icon.pixmap(QSize(side, side), mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

int InkedPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 40;
    return n;
}

QList<QToolBar *> Bars(Tfrm_Main &w)
{
    return {w.vgpnlBasic, w.vgpnlFontTool, w.vgpnlImageTool, w.vgpnlDataTool};
}

// The buttons a user sees in the band, in order.
QList<QWidget *> BandButtons(Tfrm_Main &w)
{
    QList<QWidget *> buttons;
    for (QToolBar *bar : Bars(w))
        for (QAction *a : bar->actions())
            if (!a->isSeparator())
                if (QWidget *b = bar->widgetForAction(a))
                    buttons << b;
    return buttons;
}

// A stand-in for a tool bar: a widget that asks for a given size.
class THintedWidget : public QWidget {
public:
    THintedWidget(QSize hint, QWidget *parent) : QWidget(parent), m_hint(hint) {}
    QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

// A disabled button's picture, from the picture as drawn: grey, at two
// fifths of its opacity.
QImage Faded(QImage image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = qUnpremultiply(image.pixel(x, y));
            const int grey = qGray(c);
            image.setPixel(x, y, qPremultiply(qRgba(grey, grey, grey, qAlpha(c) * 2 / 5)));
        }
    return image;
}

std::string Where(const QString &name, int side)
{
    return name.toStdString() + " at " + std::to_string(side);
}

class ToolPicturesTest : public ::testing::Test {
protected:
    ScopedTestHome home;
};

} // namespace

TEST_F(ToolPicturesTest, EveryPictureDrawsSomethingOfItsOwnAndFadesWhenDisabled)
{
    const QStringList names = CommandIconNames();
    ASSERT_FALSE(names.isEmpty());
    EXPECT_TRUE(CommandIcon(QStringLiteral("NoSuchCmd")).isNull());
    QHash<QByteArray, QString> seen;
    for (const QString &name : names) {
        const QIcon icon = CommandIcon(name);
        ASSERT_FALSE(icon.isNull()) << name.toStdString();
        const QImage normal = Render(icon, QIcon::Normal);
        ASSERT_EQ(normal.size(), QSize(24, 24)) << name.toStdString();
        // Enough ink to be seen, and not a filled square either.
        const int inked = InkedPixels(normal);
        EXPECT_GT(inked, 24) << name.toStdString();
        EXPECT_LT(inked, 24 * 24) << name.toStdString();
        // Two commands never share one picture.
        const QByteArray bytes(reinterpret_cast<const char *>(normal.constBits()), int(normal.sizeInBytes()));
        EXPECT_FALSE(seen.contains(bytes)) << name.toStdString() << " looks like " << seen.value(bytes).toStdString();
        seen.insert(bytes, name);
        // Disabled: grey and fainter than the enabled picture, same shape.
        const QImage disabled = Render(icon, QIcon::Disabled);
        int alphaNormal = 0, alphaDisabled = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const QRgb d = disabled.pixel(x, y);
                if (qAlpha(d) > 40) {
                    EXPECT_LE(std::abs(qRed(d) - qBlue(d)) + std::abs(qGreen(d) - qBlue(d)), 2)
                        << name.toStdString() << " at " << x << "," << y;
                }
                alphaNormal += qAlpha(normal.pixel(x, y));
                alphaDisabled += qAlpha(d);
            }
        EXPECT_LT(alphaDisabled, alphaNormal * 6 / 10) << name.toStdString();
        EXPECT_GT(alphaDisabled, 0) << name.toStdString();
        // Drawn, not scaled up: a larger size is as sharp and fills its square alike.
        const QImage large = Render(icon, QIcon::Normal, 48);
        ASSERT_EQ(large.size(), QSize(48, 48)) << name.toStdString();
        EXPECT_NEAR(InkedPixels(large) / 4.0, inked, inked * 0.35 + 8) << name.toStdString();
    }
}

TEST_F(ToolPicturesTest, RenderedSidesShowTheBuildsPixelsExactlyAsDrawingWould)
{
    const testsupport::ScopedInterfaceFont font;
    const QStringList names = CommandIconNames();
    ASSERT_EQ(names, ToolPictureNames());
    QSet<int> places;
    for (const QString &name : names) {
        const int index = PrerenderedIndex(name);
        ASSERT_GE(index, 0) << name.toStdString();
        places.insert(index);
        const QIcon icon = CommandIcon(name);
        for (const int side : kPrerenderedSides) {
            const QImage drawn = DrawToolPicture(name, side);
            ASSERT_EQ(drawn.size(), QSize(side, side)) << Where(name, side);
            const QImage normal = icon.pixmap(QSize(side, side), QIcon::Normal).toImage();
            EXPECT_EQ(normal, drawn) << Where(name, side);
            // Shown from where the build left the pixels, with no copy made.
            EXPECT_EQ(normal.constBits(), PrerenderedPicture(index, side).constBits()) << Where(name, side);
            const QImage disabled = icon.pixmap(QSize(side, side), QIcon::Disabled).toImage();
            EXPECT_EQ(disabled, Faded(drawn)) << Where(name, side);
            // A disabled button's picture, too, is where the build left it.
            EXPECT_EQ(disabled.constBits(), PrerenderedPicture(index, side, true).constBits()) << Where(name, side);
        }
    }
    EXPECT_EQ(places.size(), names.size());
    for (const char *none : {"", "AAA", "NoSuchCmd", "vgmgImage6", "zzz"})
        EXPECT_EQ(PrerenderedIndex(QString::fromLatin1(none)), -1) << none;
    EXPECT_TRUE(PrerenderedPicture(-1, 24).isNull());
    EXPECT_TRUE(PrerenderedPicture(names.size(), 24).isNull());
    EXPECT_TRUE(PrerenderedPicture(0, 22).isNull());
    EXPECT_TRUE(PrerenderedPicture(-1, 24, true).isNull());
    EXPECT_TRUE(PrerenderedPicture(0, 22, true).isNull());
}

// The build's pixels were drawn in the interface's face and serve that face
// alone: under another face, as after an update of the face, every picture
// is drawn again in the face the application draws in.
TEST_F(ToolPicturesTest, RenderedPixelsServeTheFaceTheyWereDrawnInAlone)
{
    const testsupport::ScopedInterfaceFont font;
    const QString face = ToolPictureFace(QGuiApplication::font());
    ASSERT_TRUE(face.startsWith(SubstitutedFamily(QStringLiteral("굴림")) + QLatin1Char('/'))) << face.toStdString();
    EXPECT_EQ(PrerenderedFace(), face);
    EXPECT_TRUE(PrerenderedForApplicationFont());
    QFont other = QGuiApplication::font();
    other.setFamilies({QStringLiteral("DejaVu Sans")});
    QGuiApplication::setFont(other);
    ASSERT_NE(ToolPictureFace(other), face);
    EXPECT_FALSE(PrerenderedForApplicationFont());
    int lettered = 0;
    for (const QString &name : CommandIconNames()) {
        const QIcon icon = CommandIcon(name);
        for (const int side : kPrerenderedSides) {
            const QImage drawn = DrawToolPicture(name, side);
            const QImage shown = icon.pixmap(QSize(side, side), QIcon::Normal).toImage();
            EXPECT_EQ(shown, drawn) << Where(name, side);
            EXPECT_NE(shown.constBits(), PrerenderedPicture(PrerenderedIndex(name), side).constBits()) << Where(name, side);
            lettered += side == 24 && drawn != PrerenderedPicture(PrerenderedIndex(name), side);
        }
    }
    // Pictures with letters differ from the build's in another face.
    EXPECT_GT(lettered, 0);
    QGuiApplication::setFont(font.Font());
    EXPECT_TRUE(PrerenderedForApplicationFont());
}

TEST_F(ToolPicturesTest, ButtonsPaintRenderedAndDrawnSidesAlikeAtAnyScale)
{
    const testsupport::ScopedInterfaceFont font;
    // Logical side and scale: 24 device pixels are rendered ahead, 22 and 32
    // are drawn when asked.
    const struct {
        int side;
        qreal scale;
    } cases[] = {{18, 1}, {24, 1}, {22, 1}, {32, 1}, {12, 2}, {11, 2}, {16, 1.5}};
    for (const auto &c : cases) {
        const int pixels = qRound(c.side * c.scale);
        for (const QString &name : CommandIconNames()) {
            QImage target(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
            target.fill(Qt::transparent);
            target.setDevicePixelRatio(c.scale);
            {
                QPainter p(&target);
                CommandIcon(name).paint(&p, QRect(0, 0, c.side, c.side));
            }
            target.setDevicePixelRatio(1);
            const QImage drawn = DrawToolPicture(name, pixels);
            EXPECT_EQ(target, drawn) << Where(name, c.side) << " scale " << c.scale;
        }
    }
}

TEST_F(ToolPicturesTest, BandPaletteAndPanelButtonsShowPicturesWithTheirWholeCaptionsAsTips)
{
    Tfrm_Main w;
    int bandButtons = 0;
    for (QToolBar *bar : Bars(w))
        for (QAction *a : bar->actions()) {
            if (a->isSeparator() || !bar->widgetForAction(a) || a->objectName().isEmpty())
                continue;
            auto *b = qobject_cast<QToolButton *>(bar->widgetForAction(a));
            if (!b || b->defaultAction() != a)
                continue; // the font-name face button carries the face, not a command
            ++bandButtons;
            EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
            EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
            // The whole hint, not the first letters of the caption.
            EXPECT_GE(a->toolTip().size(), 2) << a->objectName().toStdString();
            EXPECT_EQ(a->statusTip(), a->toolTip()) << a->objectName().toStdString();
        }
    EXPECT_EQ(bandButtons, 12 + 13 + 11 + 8);
    EXPECT_EQ(w.Action("FileSampleDesignCmd")->toolTip(), QString::fromUtf16(u"샘플 디자인"));
    EXPECT_EQ(w.Action("vgbtmpbtnLineGapReduce")->toolTip(), QString::fromUtf16(u"행 간격 확대"));

    const QStringList hints = PaletteButtonHints();
    for (int i = 0; i < kPaletteButtonCount; ++i) {
        QToolButton *b = w.pnl_ToolPa->Button(i);
        EXPECT_FALSE(b->icon().isNull()) << i;
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly) << i;
        EXPECT_EQ(b->toolTip(), hints[i]) << i;
        EXPECT_EQ(b->statusTip(), hints[i]) << i;
        EXPECT_EQ(b->accessibleName(), hints[i]) << i;
    }
    // The arrangement grid of the function panel.
    for (const char *n : {"tbBringToFront", "tbSendToBack", "tbObjBind", "tbObjRelease", "tbObjHorzLeft",
                          "tbObjHorzCenter", "tbObjHorzRight", "tbObjHorzEqual", "tBObjVertTop", "tBObjVertCenter",
                          "tBObjVertBottom", "tBObjVertEqual", "tbObjAdjustCenter", "tbObjSameLabel", "tbObjLock"}) {
        auto *b = w.pnLeft1->findChild<QToolButton *>(QString::fromLatin1(n));
        ASSERT_NE(b, nullptr) << n;
        EXPECT_FALSE(b->icon().isNull()) << n;
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly) << n;
        EXPECT_FALSE(b->toolTip().isEmpty()) << n;
    }
    EXPECT_EQ(w.pnLeft1->findChild<QToolButton *>("tbObjSameLabel")->toolTip(),
              QString::fromUtf16(u"개체를 라벨 크기에 맞춤"));
}

TEST_F(ToolPicturesTest, BandRowsFillFromTheLeftAndWrapWhereTheWindowIsTooNarrow)
{
    QWidget host;
    auto *band = new TToolBandLayout(&host);
    const int widths[] = {300, 500, 260, 200};
    QList<QWidget *> bars;
    for (int width : widths) {
        auto *bar = new THintedWidget(QSize(width, 24), &host);
        band->addWidget(bar);
        bars << bar;
    }
    host.show();
    const auto place = [&](int width) {
        band->setGeometry(QRect(0, 0, width, band->heightForWidth(width)));
        QList<QPoint> r;
        for (QWidget *b : bars)
            r << (b->isVisible() ? b->pos() : QPoint(-1, -1));
        return r;
    };
    const struct {
        int width;
        QList<QPoint> expected;
        int height;
    } cases[] = {
        {1280, {{0, 0}, {300, 0}, {800, 0}, {1060, 0}}, 24},
        {1260, {{0, 0}, {300, 0}, {800, 0}, {1060, 0}}, 24}, // exactly full
        {1259, {{0, 0}, {300, 0}, {800, 0}, {0, 24}}, 48},
        {1024, {{0, 0}, {300, 0}, {0, 24}, {260, 24}}, 48},
        {700, {{0, 0}, {0, 24}, {0, 48}, {260, 48}}, 72},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(band->heightForWidth(c.width), c.height) << c.width;
        EXPECT_EQ(place(c.width), c.expected) << c.width;
    }
    // A hidden bar leaves no gap; the one-row hint counts the shown bars.
    bars[1]->hide();
    EXPECT_EQ(place(1024), (QList<QPoint>{{0, 0}, {-1, -1}, {300, 0}, {560, 0}}));
    EXPECT_EQ(band->heightForWidth(1024), 24);
    EXPECT_EQ(band->sizeHint(), QSize(760, 24));
    // A bar wider than the band keeps the band's width, down to its minimum.
    bars[1]->show();
    EXPECT_EQ(place(400).at(1), QPoint(0, 24));
    EXPECT_EQ(bars[1]->width(), 400);
    bars[1]->setMinimumWidth(450);
    place(400);
    EXPECT_EQ(bars[1]->width(), 450);
}

TEST_F(ToolPicturesTest, NothingIsCutOffOrOverlaps)
{
    Tfrm_Main w;
    w.resize(1280, 800); // as wide as the test screen allows
    w.show();
    Settle();
    // The four bars fit side by side on a 1280-pixel screen.
    int oneRow = 0;
    for (QToolBar *bar : Bars(w))
        oneRow += bar->sizeHint().width();
    EXPECT_LE(oneRow, 1280 - 16);
    const QList<QWidget *> buttons = BandButtons(w);
    ASSERT_GE(buttons.size(), 44);
    QList<QRect> rects;
    for (QWidget *b : buttons) {
        // Shown in full inside the window: none folded behind an extension arrow.
        EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
        const QRect r(b->mapTo(&w, QPoint(0, 0)), b->size());
        EXPECT_GE(r.left(), 0) << b->objectName().toStdString();
        EXPECT_LE(r.right(), w.width() - 1) << b->objectName().toStdString();
        for (const QRect &other : rects)
            EXPECT_FALSE(r.intersects(other)) << b->objectName().toStdString();
        rects << r;
    }
    for (QToolBar *bar : Bars(w))
        for (QToolButton *ext : bar->findChildren<QToolButton *>("qt_toolbar_ext_button"))
            EXPECT_FALSE(ext->isVisible()) << bar->objectName().toStdString();
    // The band ends above the pages, the palette and the function panel.
    int bandBottom = 0;
    for (QToolBar *bar : Bars(w))
        bandBottom = qMax(bandBottom, bar->mapTo(&w, QPoint(0, bar->height())).y());
    EXPECT_LE(bandBottom, w.pnl_ToolPa->mapTo(&w, QPoint(0, 0)).y());
    EXPECT_LE(bandBottom, w.pnLeft1->mapTo(&w, QPoint(0, 0)).y());

    // The page buttons show their captions whole inside the panel.
    for (const char *n : {"vgmgImage2", "vgmgImage3", "vgmgImage4", "vgmgImage5"}) {
        auto *b = w.pnLeft1->findChild<QToolButton *>(QString::fromLatin1(n));
        ASSERT_NE(b, nullptr) << n;
        EXPECT_EQ(b->text(), b->toolTip()) << n;
        EXPECT_TRUE(b->isVisible()) << n;
        EXPECT_GE(b->width(), b->sizeHint().width()) << n;
        EXPECT_FALSE(b->icon().isNull()) << n;
        EXPECT_LE(b->mapTo(w.pnLeft1, QPoint(b->width(), 0)).x(), w.pnLeft1->width()) << n;
    }
    for (int i = 0; i < kPaletteButtonCount; ++i) {
        QToolButton *b = w.pnl_ToolPa->Button(i);
        EXPECT_LE(b->x() + b->width(), w.pnl_ToolPa->width()) << i;
    }
}

}  // namespace tool_pictures_test
