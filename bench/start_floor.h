// The fair floor of the program's start (start_bench, scripts/start-timing):
// a plain QMainWindow that shows at its first paint what the program's main
// window shows at its own, built the plain way with Qt alone. A menu bar with
// the program's eight menus and their items, four tool bars of its tool
// pictures with the font name and size boxes, the function panel with its
// open label-sheet section and two closed ones, the drawing palette, a page
// with its two rulers and its tab, and the status strip with its arrows,
// links and build text, all in the interface's font. The pictures are the
// pixels the program's build rendered (PrerenderedPictureData.h), taken as a
// plain program takes its icons; without them the floor refuses to start,
// so it never draws less than the program.
#pragma once
#include "PrerenderedPictureData.h"
#include "PrerenderedPictures.h" // kPrerenderedSides

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace startfloor {

// The build's renderings of a picture at a side, as drawn and as a disabled
// button shows it, as an icon.
inline QIcon Picture(const char *name, int side)
{
    int sideIndex = 0;
    while (sideIndex < 4 && kPrerenderedSides[sideIndex] != side)
        ++sideIndex;
    for (int i = 0; sideIndex < 4 && i < kPrerenderedCount; ++i)
        if (qstrcmp(kPrerenderedNames[i], name) == 0) {
            QIcon icon;
            for (const auto &[pixels, mode] : {std::pair{&kPrerenderedPixels[0], QIcon::Normal},
                                               std::pair{&kPrerenderedFadedPixels[0], QIcon::Disabled}}) {
                const auto *bits = reinterpret_cast<const uchar *>(pixels[sideIndex] + i * side * side);
                icon.addPixmap(QPixmap::fromImage(QImage(bits, side, side, side * 4,
                                                         QImage::Format_ARGB32_Premultiplied)),
                               mode);
            }
            return icon;
        }
    std::fprintf(stderr, "start_floor_window: no picture %s at %d\n", name, side);
    std::exit(1);
}

inline void Fill(QWidget *w, const QColor &background, const QColor &text)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, text);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

inline QToolButton *Button(QWidget *parent, const char *picture, int side)
{
    auto *b = new QToolButton(parent);
    b->setIcon(Picture(picture, side));
    b->setIconSize(QSize(side, side));
    b->setAutoRaise(true);
    return b;
}

// The page: a grey desk under a top and a left ruler in millimetres, a tick
// each two millimetres and a long one with a red number each centimetre.
class Page : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        constexpr int ruler = 20;
        const double pxPerMm = logicalDpiX() / 25.4;
        p.fillRect(rect(), QColor(0xcc, 0xcc, 0xcc));
        const QColor band(0xdd, 0xe4, 0xec);
        p.fillRect(QRect(0, 0, width(), ruler), band);
        p.fillRect(QRect(0, 0, ruler, height()), band);
        QFont small = font();
        small.setPointSize(8);
        p.setFont(small);
        const QPen tick(QColor(0x57, 0x5b, 0x5c));
        for (int mm = 0; ruler + mm * pxPerMm < width(); mm += 2) {
            const int x = ruler + qRound(mm * pxPerMm);
            p.setPen(tick);
            p.drawLine(x, mm % 10 == 0 ? 5 : 12, x, ruler - 1);
            if (mm % 10 == 0) {
                p.setPen(Qt::red);
                p.drawText(QRect(x + 2, 2, 30, ruler), Qt::AlignLeft | Qt::AlignTop, QString::number(mm / 10));
            }
        }
        for (int mm = 0; ruler + mm * pxPerMm < height(); mm += 2) {
            const int y = ruler + qRound(mm * pxPerMm);
            p.setPen(tick);
            p.drawLine(mm % 10 == 0 ? 5 : 12, y, ruler - 1, y);
            if (mm % 10 == 0) {
                p.setPen(Qt::red);
                p.drawText(QRect(0, y + 2, ruler, 30), Qt::AlignLeft | Qt::AlignTop, QString::number(mm / 10));
            }
        }
    }
};

struct MenuDef {
    const char16_t *title;
    std::initializer_list<const char *> items; // "" a separator
};

inline void BuildMenus(QMainWindow &w)
{
    const MenuDef menus[] = {
        {u"파일(&F) ",
         {"새 파일", "열기", "최근 작업파일", "닫기", "", "저장", "다른 이름으로 저장", "", "용지 변경", "용지 방향", "",
          "파일에서 클립", "클립을 파일로", "", "샘플 디자인", "", "인쇄 미리보기", "인쇄", "", "환경설정", "", "끝내기"}},
        {u"편집(&E)",
         {"실행 취소", "", "잘라내기", "복사", "붙여넣기", "삭제", "", "모두 선택", "", "속성", "특수문자", "",
          "맨 앞으로", "맨 뒤로", "그룹", "그룹 해제", "", "가운데로", "라벨에 맞춤", "개체 정렬", "왼쪽", "가운데",
          "오른쪽", "같은 간격", "", "위", "가운데", "아래", "같은 간격", "", "잠금"}},
        {u"보기(&V)",
         {"기본도구", "서식도구", "이미지도구", "데이터도구", "", "왼쪽 도구", "고정", "", "데이터 단위", "눈금자", "",
          "확대", "축소", "실제 크기"}},
        {u"삽입(&I)",
         {"개체선택", "", "문자열", "확장 문자열", "사용자 정의 문자열", "세로 문자열", "여러 줄", "필드", "", "바코드",
          "2차원 바코드", "우편번호 바코드", "", "선", "화살표", "사각형", "둥근 사각형", "원", "그라데이션", "표", "",
          "워드아트", "클립아트", "이미지", "MP3", "폴더 목록"}},
        {u"서식(&O)",
         {"굵게", "기울임", "밑줄", "외곽선", "", "왼쪽", "가운데", "오른쪽", "", "위", "가운데", "아래", "",
          "줄 간격 줄임", "줄 간격 늘림"}},
        {u"이미지(&M) ", {"이미지 편집", "", "90도", "-90도", "좌우 반전", "상하 반전", "", "파일로 저장"}},
        {u"데이터(&D)",
         {"데이터 관리", "현재 데이터", "닫기", "다른 이름으로", "", "검색", "우편번호", "", "처음", "이전", "다음",
          "마지막"}},
        {u"도움말(&H)", {"도움말", "동영상", "", "구입처", "홈페이지", "원격지원", "", "정보"}},
    };
    for (const MenuDef &m : menus) {
        QMenu *menu = w.menuBar()->addMenu(QString::fromUtf16(m.title));
        for (const char *item : m.items) {
            if (*item)
                menu->addAction(QString::fromUtf8(item));
            else
                menu->addSeparator();
        }
    }
}

inline void BuildToolBars(QMainWindow &w)
{
    const std::initializer_list<const char *> bars[] = {
        {"FileNewCmd", "FileOpenCmd", "FileRecentCmd", "FileSaveCmd", "", "FilePrnRange", "FilePrnPreviewCmd",
         "FileSampleDesignCmd", "", "FileSheetChangeCmd", "FileSheetScapeCmd", "", "ViewZinCmd", "ViewZoutCmd",
         "ViewZrealCmd"},
        {"vgbtmpbtnBold", "vgbtmpbtnItalic", "vgbtmpbtnUnderLine", "vgbtmpbtnOutLine", "vgbtmpbtnFontColor", "",
         "FontHArLeftCmd", "FontHArCenterCmd", "FontHArRightCmd", "FontVArTopCmd", "FontVArCenterCmd",
         "FontVArBottomCmd", "", "vgbtmpbtnLineGapReduce", "vgbtmpbtnLineGapIncrese"},
        {"EditCancelCmd", "EditCutCmd", "EditCopyCmd", "EditPasteCmd", "EditDeleteCmd", "EditPropertyCmd", "",
         "ImageEditCmd", "Image90CWCmd", "mnuS_ImgUC", "ImageHFlipCmd", "ImageVFlipCmd"},
        {"DataCreateOpenCmd", "DataCurrentCmd", "", "DataFirstCmd", "DataPreCmd", "DataSearchCmd", "DataNextCmd",
         "DataLastCmd", "", "DataSearchPostNoCmd"},
    };
    int index = 0;
    for (const auto &names : bars) {
        auto *bar = w.addToolBar(QString::number(index));
        bar->setMovable(false);
        bar->setIconSize(QSize(18, 18));
        if (index == 1) {
            auto *face = new QComboBox(bar);
            face->addItem(QString::fromUtf16(u"굴림"));
            face->setMinimumWidth(110);
            face->setEnabled(false);
            bar->addWidget(face);
            auto *size = new QComboBox(bar);
            size->setEditable(true);
            for (const char *s : {"4", "5", "6", "7", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24",
                                  "26", "28", "36", "48", "72"})
                size->addItem(QString::fromLatin1(s));
            size->setCurrentText(QStringLiteral("10"));
            size->setEnabled(false);
            bar->addWidget(size);
        }
        for (const char *n : names) {
            if (!*n) {
                bar->addSeparator();
                continue;
            }
            QAction *a = bar->addAction(Picture(n, 18), QString::fromLatin1(n));
            // The program opens with no document: most commands rest disabled.
            a->setEnabled(index == 0 && qstrncmp(n, "File", 4) == 0);
        }
        ++index;
    }
}

inline QWidget *BuildPanel()
{
    auto *panel = new QFrame;
    panel->setFixedWidth(220);
    auto *outer = new QVBoxLayout(panel);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *strip = new QLabel;
    strip->setFixedHeight(16);
    Fill(strip, QColor(0x5a, 0x6b, 0x82), Qt::black);
    outer->addWidget(strip);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto *content = new QWidget;
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    const char16_t *captions[] = {u"▼ 라벨용지", u"▶ 개체설정 및 정렬", u"▶ 색상"};
    for (int i = 0; i < 3; ++i) {
        auto *header = new QLabel(QString::fromUtf16(captions[i]));
        header->setFixedHeight(30);
        header->setIndent(8);
        Fill(header, QColor(0xdf, 0xe5, 0xee), Qt::black);
        QFont bold = header->font();
        bold.setBold(true);
        header->setFont(bold);
        stack->addWidget(header);
        if (i != 0)
            continue;
        auto *hint = new QLabel(QString::fromUtf16(u"용지를 선택하세요"));
        hint->setAlignment(Qt::AlignCenter);
        hint->setMinimumHeight(256);
        Fill(hint, Qt::white, QColor(0x80, 0x80, 0x80));
        stack->addWidget(hint);
        auto *grid = new QGridLayout;
        const struct {
            const char *picture;
            const char16_t *caption;
            int row, column, columns;
        } buttons[] = {{"vgmgImage2", u"페이지 추가", 0, 0, 1},
                       {"vgmgImage3", u"페이지 삭제", 0, 1, 1},
                       {"vgmgImage4", u"현재 페이지에 전체 붙여넣기", 1, 0, 2},
                       {"vgmgImage5", u"전체 페이지에 붙여넣기", 2, 0, 2}};
        for (const auto &b : buttons) {
            QToolButton *button = Button(content, b.picture, 20);
            button->setText(QString::fromUtf16(b.caption));
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            grid->addWidget(button, b.row, b.column, 1, b.columns);
        }
        stack->addLayout(grid);
    }
    stack->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    return panel;
}

inline QWidget *BuildPalette()
{
    auto *palette = new QFrame;
    palette->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(palette);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    for (const char *n : {"XQNoSelectCmd", "XQDataCmd", "XQLabelCmd", "XQFxLabelCmd", "XqRichLabelcmd",
                          "XQ2DBarCodeCmd", "XQBarcodeCmd", "XQZipBarcodeCmd", "PaletteLines", "PaletteShapes",
                          "XQTableCmd", "XQGradRectCmd", "XQWordartCmd", "XQClipArtCmd", "XQImageCmd",
                          "XQReadMP3Cmd"}) {
        QToolButton *b = Button(palette, n, 24);
        b->setFixedSize(32, 31);
        // The pointer and the two buttons that open the shape menus are on
        // without a document.
        b->setEnabled(qstrcmp(n, "XQNoSelectCmd") == 0 || qstrncmp(n, "Palette", 7) == 0);
        column->addWidget(b);
    }
    column->addStretch(1);
    return palette;
}

inline QWidget *BuildStatus()
{
    auto *strip = new QFrame;
    strip->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 1, 4, 1);
    row->addWidget(new QLabel(QStringLiteral("◀")));
    row->addWidget(new QLabel(QStringLiteral("▶")));
    row->addStretch(1);
    for (const char16_t *link : {u"루미트라홈페이지", u"제품구입처", u"동영상", u"도움말"}) {
        auto *b = new QToolButton;
        b->setText(QString::fromUtf16(link));
        b->setAutoRaise(true);
        row->addWidget(b);
    }
    row->addWidget(new QLabel(QStringLiteral("Build: 8.0.0.1   ")));
    return strip;
}

// Whether the build rendered the pictures the floor shows.
inline bool HasPictures()
{
    return kPrerenderedCount > 0 && *kPrerenderedFace;
}

inline void ApplyFont()
{
    // The interface font the program sets: its substitute for 굴림.
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("NanumBarunGothic")});
    QApplication::setFont(font);
}

// The window as the floor shows it, before it is shown.
inline void Build(QMainWindow &window)
{
    window.setWindowTitle(QStringLiteral("Lumitra Plakato 8"));
    BuildMenus(window);
    BuildToolBars(window);
    auto *client = new QWidget;
    auto *column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(BuildPanel());
    row->addWidget(BuildPalette());
    auto *pages = new QTabWidget;
    pages->setTabPosition(QTabWidget::South);
    pages->setDocumentMode(true);
    pages->addTab(new Page, QStringLiteral("1 Page"));
    row->addWidget(pages, 1);
    column->addLayout(row, 1);
    column->addWidget(BuildStatus());
    window.setCentralWidget(client);
    window.statusBar()->hide();
}

} // namespace startfloor
