#include "FontSubstitution.h"
#include "interface_fonts.h"

#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QTextLayout>
#include <QImage>
#include <QPainter>

namespace {

// The glyph drawn for one character, as pixels.
QImage Glyph(const QFont &font, const QString &text)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 64, 64), Qt::AlignCenter, text);
    return image;
}

int Ink(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

} // namespace

TEST(FontSubstitution, WindowsFacesResolveToInstalledFaces)
{
    InstallFontSubstitutions();
    struct { const char16_t *face; const char *family; } cases[] = {
        {u"굴림", "NanumBarunGothic"}, {u"굴림체", "Noto Sans Mono CJK KR"}, {u"돋움", "NanumBarunGothic"},
        {u"바탕", "NanumMyeongjo"}, {u"Arial", "Liberation Sans"}, {u"Times New Roman", "Liberation Serif"},
        {u"Courier New", "Liberation Mono"},
    };
    for (const auto &c : cases) {
        const QString face = QString::fromUtf16(c.face);
        EXPECT_EQ(SubstitutedFamily(face), c.family);
        QFont font(face, 12);
        EXPECT_EQ(QFontInfo(font).family(), c.family) << face.toStdString();
    }
    EXPECT_EQ(SubstitutedFamily("Unknown Face"), "Unknown Face");
}

TEST(FontSubstitution, HangulDrawsAsRealGlyphsNotBoxes)
{
    InstallFontSubstitutions();
    for (const char16_t *face : {u"굴림", u"Arial", u"바탕"}) {
        QFont font(QString::fromUtf16(face));
        font.setPixelSize(40);
        const QImage ga = Glyph(font, QString::fromUtf16(u"가"));
        const QImage hih = Glyph(font, QString::fromUtf16(u"힣"));
        const QImage box = Glyph(font, QString(QChar(0xE000))); // private use: no glyph anywhere
        EXPECT_GT(Ink(ga), 40);
        EXPECT_GT(Ink(hih), 40);
        EXPECT_NE(ga, hih);
        EXPECT_NE(ga, box);
    }
}

// Text printed into a PDF in every face the table knows keeps its word
// spaces for pdftotext, so a name can be searched for and copied.
TEST(FontSubstitution, EveryFaceKeepsItsSpacesInAPdf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("faces.pdf"));
    const QStringList faces = SubstitutedFaceNames();
    {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        QPainter p(&writer);
        int y = 100;
        for (const QString &face : faces) {
            for (bool bold : {false, true}) {
                QFont font(SubstitutedFamily(face));
                font.setPointSize(10);
                font.setBold(bold);
                p.setFont(font);
                p.drawText(100, y, QStringLiteral("KIM MINJUN 서울특별시 강남구 테헤란로 152"));
                y += 60;
            }
        }
    }
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QStringList lines = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\n'));
    QStringList kept;
    for (const QString &line : lines)
        if (line.contains(QStringLiteral("KIM MINJUN 서울특별시 강남구 테헤란로 152")))
            kept << line;
    EXPECT_EQ(kept.size(), 2 * faces.size()) << lines.join(QLatin1Char('|')).toStdString();
}

// A caption mixing Hangul, Latin and digits is laid out in one face, the
// desktop's size and boldness kept; a caption split between a Latin face and
// a fallback for its Hangul loads two faces for every size and weight shown.
TEST(FontSubstitution, InterfaceCaptionsTakeOneKoreanFace)
{
    const QFont before = QGuiApplication::font();
    const testsupport::ScopedInterfaceFont scope;
    const QFont ui = QGuiApplication::font();
    const std::string korean = SubstitutedFamily(QStringLiteral("굴림")).toStdString();
    EXPECT_EQ(QFontInfo(ui).family().toStdString(), korean);
    EXPECT_EQ(ui.pointSizeF(), before.pointSizeF());
    EXPECT_EQ(ui.weight(), before.weight());
    // Hinted as the desktop asks: a caption draws the very pixels the face
    // gives at the desktop's hinting.
    EXPECT_EQ(ui.hintingPreference(), before.hintingPreference());
    QFont desktop = before;
    desktop.setFamilies({SubstitutedFamily(QStringLiteral("굴림"))});
    for (const qreal points : {8.0, 9.0, 10.0, 12.0}) {
        auto caption = [points](QFont f) {
            f.setPointSizeF(points);
            QImage img(220, 30, QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            p.setFont(f);
            p.setPen(Qt::black);
            p.drawText(QPoint(2, 22), QString::fromUtf16(u"라벨용지 인쇄 미리보기 Page"));
            return img;
        };
        EXPECT_EQ(caption(ui), caption(desktop)) << points << " pt";
    }
    for (const bool bold : {false, true}) {
        QFont f = ui;
        f.setBold(bold);
        QTextLayout layout(QString::fromUtf16(u"파일(&F) 편집 Build: 8.0.0.1 라벨용지 1 Page"), f);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QStringList faces;
        for (const QGlyphRun &run : layout.glyphRuns())
            if (!faces.contains(run.rawFont().familyName()))
                faces << run.rawFont().familyName();
        EXPECT_EQ(faces.join(QLatin1String(", ")).toStdString(), korean) << bold;
    }
}

// The tests' scope of the program's fonts lays them on as the start does and
// leaves the application's font and every face name's substitutions as it
// found them, also those a case had set on its own: the later cases of the
// process draw as they would alone.
TEST(FontSubstitution, TheInterfaceFontScopePutsEverythingBack)
{
    // Font names are kept in lower case.
    const auto substitutes = [](const char16_t *face) { return QFont::substitutes(QString::fromUtf16(face)).join('|'); };
    // The outer scope keeps what the process had before this case.
    const testsupport::ScopedInterfaceFont process;
    for (const QString &face : SubstitutedFaceNames())
        QFont::removeSubstitutions(face);
    QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("DejaVu Sans")});
    QFont plain = QGuiApplication::font();
    plain.setFamilies({QStringLiteral("DejaVu Sans")});
    QGuiApplication::setFont(plain);
    {
        const testsupport::ScopedInterfaceFont scope;
        EXPECT_EQ(substitutes(u"Arial"), "liberation sans|nanumbarungothic");
        EXPECT_EQ(substitutes(u"굴림"), "nanumbarungothic");
        EXPECT_EQ(QGuiApplication::font().families(), QStringList{QStringLiteral("NanumBarunGothic")});
        EXPECT_EQ(scope.Font(), QGuiApplication::font());
    }
    EXPECT_EQ(substitutes(u"Arial"), "dejavu sans");
    for (const QString &face : SubstitutedFaceNames()) {
        if (face != QLatin1String("Arial")) {
            EXPECT_TRUE(QFont::substitutes(face).isEmpty()) << face.toStdString();
        }
    }
    EXPECT_EQ(QGuiApplication::font(), plain);
}
