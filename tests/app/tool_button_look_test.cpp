// The main window draws its tool buttons with its own style. The look it
// must give is written here once more as a style sheet, and Qt's style sheet
// engine draws the reference: every tool button of the window and of the
// dialogs it owns, at rest, under the mouse, held down and checked, must come
// out in the same place, at the same size and with the same pixels.
#include "FlatToolButtonStyle.h"
#include "ModalRunner.h"
#include "UEditImage.h"
#include "UFxLabelInfo.h"
#include "XQShapeInfoDialog.h"
#include "app_test_helpers.h"
#include "frmEnvironment.h"
#include "frm_Main.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QToolButton>

#include <map>
#include <memory>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace tool_button_look_test {

namespace {

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

QString ReferenceSheet()
{
    QString sheet = QStringLiteral("QToolBar{spacing:0px;} QToolButton{padding:0px;border:1px solid transparent;}");
    for (const char *style : {"tbBold1Style1", "tbFontColor1Style1", "vgbtmpbtnBitmapButton2Style1"})
        sheet += QStringLiteral("QToolButton[restingStyle=\"%1\"]{background:#f3f5f9;}").arg(QLatin1String(style));
    sheet += QStringLiteral("QToolButton:hover{border:1px solid #7a8fb0;background:#dbe6f6;}");
    return sheet;
}

struct Shot {
    QRect geometry;
    QImage image;
};
using Shots = std::map<QString, Shot>;

// The main window whole, and each visible tool button of each window in each
// state: in the main window with its place, in a dialog with its size. (The
// sheet also nudged other widgets of the dialogs by a pixel, spin boxes and
// framed labels, which the dialogs now draw as every other dialog does.)
Shots Take(QWidget *main, const std::vector<QWidget *> &dialogs)
{
    Shots shots;
    shots[QStringLiteral("window")] = {main->geometry(), main->grab().toImage()};
    std::vector<QWidget *> windows = {main};
    windows.insert(windows.end(), dialogs.begin(), dialogs.end());
    int n = 0;
    for (QWidget *window : windows) {
        const QString w = window->objectName() + QString::number(n++);
        int i = 0;
        for (QToolButton *b : window->findChildren<QToolButton *>()) {
            if (!b->isVisible() || (window == main && b->window() != main))
                continue;
            const QString key = w + QLatin1Char('/') + b->objectName() + QLatin1Char('#') + QString::number(i++);
            const QRect g(window == main ? b->mapTo(window, QPoint(0, 0)) : QPoint(0, 0), b->size());
            shots[key + "/rest"] = {g, b->grab().toImage()};
            b->setAttribute(Qt::WA_UnderMouse, true);
            shots[key + "/hover"] = {g, b->grab().toImage()};
            b->setDown(true);
            shots[key + "/hover-down"] = {g, b->grab().toImage()};
            b->setAttribute(Qt::WA_UnderMouse, false);
            shots[key + "/down"] = {g, b->grab().toImage()};
            b->setDown(false);
            if (b->isCheckable()) {
                const bool was = b->isChecked();
                const QSignalBlocker quiet(b);
                b->setChecked(!was);
                shots[key + "/toggled"] = {g, b->grab().toImage()};
                b->setChecked(was);
            }
        }
    }
    return shots;
}

void ExpectSame(const Shots &flat, const Shots &reference)
{
    ASSERT_EQ(flat.size(), reference.size());
    for (const auto &[key, shot] : reference) {
        const auto it = flat.find(key);
        ASSERT_NE(it, flat.end()) << key.toStdString();
        EXPECT_EQ(it->second.geometry, shot.geometry) << key.toStdString();
        EXPECT_TRUE(it->second.image.convertToFormat(QImage::Format_RGB32) ==
                    shot.image.convertToFormat(QImage::Format_RGB32))
            << key.toStdString();
    }
}

class ToolButtonLook : public ::testing::Test {
protected:
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
};

} // namespace

TEST_F(ToolButtonLook, WindowAndItsDialogsDrawAsTheSheetDoes)
{
    Tfrm_Main w;
    w.resize(1280, 800);
    w.show();
    QTemporaryDir temp;
    TfrmEnvironment environment(w, false);
    TfrmShapeInfo shape(&w);
    TfrmFxLabelInfo label(&w);
    TfrmEditImage image(temp.path(), &w);
    const std::vector<QWidget *> dialogs = {&environment, &shape, &label, &image};
    for (QWidget *d : dialogs)
        d->show();
    Settle();
    const Shots flat = Take(&w, dialogs);
    EXPECT_GT(flat.size(), 200u);

    TFlatToolButtonStyle::SetFlat(&w, false);
    w.setStyleSheet(ReferenceSheet());
    Settle();
    const Shots reference = Take(&w, dialogs);
    ExpectSame(flat, reference);
}

// Windows the main window does not own keep the desktop's tool buttons.
TEST_F(ToolButtonLook, ButtonsOutsideTheWindowKeepTheDesktopLook)
{
    Tfrm_Main w;
    QWidget owned(&w, Qt::Window);
    QWidget loose;
    QToolButton *inside = nullptr;
    QToolButton *outside = nullptr;
    for (QWidget *parent : {&owned, &loose}) {
        auto *b = new QToolButton(parent);
        b->setText(QStringLiteral("가"));
        b->setProperty("restingStyle", QStringLiteral("tbBold1Style1"));
        b->resize(b->sizeHint());
        (parent == &owned ? inside : outside) = b;
    }
    EXPECT_EQ(inside->grab().toImage().pixelColor(2, 2).name(), QStringLiteral("#f3f5f9"));
    EXPECT_NE(outside->grab().toImage().pixelColor(2, 2).name(), QStringLiteral("#f3f5f9"));
    EXPECT_NE(inside->sizeHint(), outside->sizeHint());
}

// The look is laid over the style the program runs in, as chosen by the user.
TEST_F(ToolButtonLook, TheUsersStyleStaysUnderneath)
{
    const QString before = QApplication::style()->name();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    {
        Tfrm_Main w;
        auto *style = dynamic_cast<QProxyStyle *>(QApplication::style());
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->baseStyle()->name(), QStringLiteral("windows"));
    }
    QApplication::setStyle(QStyleFactory::create(before));
}

// The overflow arrows, kept once for every bar and read at their first
// drawing, are the ones the style under the look draws, in either direction
// of writing, also when drawn after the look's style was replaced.
TEST_F(ToolButtonLook, OverflowArrowsAreTheStylesOwn)
{
    const auto painted = [](const QIcon &icon) {
        QImage image(24, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        icon.paint(&painter, image.rect());
        return image;
    };
    QIcon late;
    QImage lateOwn;
    {
        Tfrm_Main w;
        auto *style = dynamic_cast<QProxyStyle *>(QApplication::style());
        ASSERT_NE(style, nullptr);
        std::unique_ptr<QStyle> plain(QStyleFactory::create(style->baseStyle()->name()));
        for (const auto pixmap : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton})
            for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft, Qt::LeftToRight}) {
                QStyleOption option;
                option.direction = direction;
                const QIcon kept = style->standardIcon(pixmap, &option);
                const QIcon own = plain->standardIcon(pixmap, &option);
                const QImage keptImage = kept.pixmap(QSize(16, 16)).toImage();
                EXPECT_FALSE(kept.isNull());
                EXPECT_FALSE(keptImage.isNull());
                EXPECT_TRUE(keptImage == own.pixmap(QSize(16, 16)).toImage()) << int(pixmap) << " " << int(direction);
                EXPECT_TRUE(painted(kept) == painted(own)) << int(pixmap) << " " << int(direction);
            }
        // A new look's style hands out an arrow not yet drawn, and goes.
        const QString base = style->baseStyle()->name();
        auto *fresh = new TFlatToolButtonStyle(QStyleFactory::create(base));
        QApplication::setStyle(fresh);
        QStyleOption rtl;
        rtl.direction = Qt::RightToLeft;
        late = fresh->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton, &rtl);
        lateOwn = painted(plain->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton, &rtl));
        QApplication::setStyle(QStyleFactory::create(base));
    }
    EXPECT_TRUE(painted(late) == lateOwn);
}

}  // namespace tool_button_look_test
