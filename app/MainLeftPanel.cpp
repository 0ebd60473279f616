// The function panel at the page's side: its three sections (label
// sheet, object settings and alignment, colours) that open, close and
// stack, its lock, and the colour panel.
#include "frm_Main.h"

#include "MainIcons.h"
#include "PlainColours.h"
#include "uCommon.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The colour panel: the hues left to right across the whole panel, where a
// click picks the colour under the pointer.
class TSpectrumFrame : public QFrame {
public:
    using QFrame::QFrame;

protected:
    // The inner block ends the first painter before QFrame::paintEvent opens its own, because a
    // widget takes only one active painter at a time. The frame is drawn second so that the
    // gradient, which fills the whole rect, does not cover it.
    void paintEvent(QPaintEvent *event) override
    {
        {
            QPainter p(this);
            QLinearGradient hues(0, 0, width(), 0);
            const QColor stops[] = {Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue, Qt::magenta, Qt::red};
            // Positions pair with stops by index, so both arrays and the count of 7 in the loop
            // must change together. Red stands at both 0 and 1, which closes the hue circle at the
            // right edge.
            const qreal at[] = {0, 0.17, 0.33, 0.5, 0.67, 0.83, 1};
            for (int i = 0; i < 7; ++i)
                hues.setColorAt(at[i], stops[i]);
            p.fillRect(rect(), hues);
        }
        QFrame::paintEvent(event);
    }
};

// One row per section, indexed by the Section value in the constructor, OpenHeight and SetOpen.
// The rows must therefore keep the order of that enum.
struct TSectionDef {
    const char *name;
    const char16_t *caption;
    int openHeight;
};
const TSectionDef kSections[3] = {
    {"pnLM11", u"라벨용지", 450},
    {"pnLM22", u"개체설정 및 정렬", 355},
    {"pnLM33", u"색상", 280},
};
// Also the dividing line for IsOpen: a section counts as open only above 30, so every open height
// must be larger than this.
constexpr int kClosedHeight = 30;

} // namespace

// Builds the strip, the scroll area and the three sections, then opens them all. The widgets are
// parented to the panel or its children, so Qt deletes them with it. The arrange buttons take
// their actions from commands.
TLeftFunctionPanel::TLeftFunctionPanel(Tfrm_Main *owner, TCommandList &commands) : QFrame(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("pnLeft1"));
    setFixedWidth(220);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    img6 = new QLabel(this);
    img6->setObjectName(QStringLiteral("img6"));
    img6->setFixedHeight(16);
    // eventFilter compares this with 1 on a click: while it is 1 the click calls
    // SetPanelSide(false), with another value SetPanelSide(true).
    img6->setProperty("Tag", 1);
    SetPlainColours(img6, QColor(0x5a, 0x6b, 0x82));
    img6->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the strip and the section headers report their clicks
    // through eventFilter.
    img6->installEventFilter(this);
    outer->addWidget(img6);

    scrLeft1 = new QScrollArea(this);
    scrLeft1->setObjectName(QStringLiteral("scrLeft1"));
    // The content follows the width of the viewport, and the vertical bar comes when the fixed
    // section heights exceed its height. With all three open at their defaults that is 450 + 355 +
    // 280 = 1085 pixels.
    scrLeft1->setWidgetResizable(true);
    scrLeft1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scrLeft1, 1);
    auto *content = new QWidget;
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // The stretch must stay the last item: it takes the spare height, so closed sections gather at
    // the top. Sections are inserted at indexes 0 to 2, here and in Restack, which keeps them
    // before it.
    stack->addStretch(1);
    scrLeft1->setWidget(content);

    for (int i = 0; i < 3; ++i) {
        auto *section = new QFrame(content);
        section->setObjectName(QString::fromLatin1(kSections[i].name));
        section->setFrameShape(QFrame::StyledPanel);
        auto *v = new QVBoxLayout(section);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(2);
        auto *header = new QLabel(QString::fromUtf16(kSections[i].caption), section);
        header->setObjectName(QStringLiteral("img_") + section->objectName());
        header->setFixedHeight(kClosedHeight);
        header->setIndent(8);
        header->setProperty("picture", "img_leftPrvOn");
        SetPlainColours(header, QColor(0xdf, 0xe5, 0xee));
        QFont bold = header->font();
        bold.setBold(true);
        header->setFont(bold);
        header->setCursor(Qt::PointingHandCursor);
        header->installEventFilter(this);
        v->addWidget(header);
        auto *body = new QWidget(section);
        // SetOpen finds the body by this exact name, so the suffix must be the same in both
        // places. With another name the section would still shrink, but its body would never be
        // hidden.
        body->setObjectName(section->objectName() + QStringLiteral("_Body"));
        body->setEnabled(false); // the section's commands arrive with their pages and objects
        v->addWidget(body, 1);
        m_sections[i] = section;
        m_headers[i] = header;
        stack->insertWidget(i, section);

        if (i == LabelSheet) {
            auto *g = new QVBoxLayout(body);
            g->setContentsMargins(4, 4, 4, 4);
            pgPrvSheet = new QTabWidget(body);
            pgPrvSheet->setObjectName(QStringLiteral("pgPrvSheet"));
            pgPrvSheet->setTabPosition(QTabWidget::South);
            pnPreImg = new QLabel(QString::fromUtf16(u"용지를 선택하세요"), body);
            pnPreImg->setObjectName(QStringLiteral("pnPreImg"));
            pnPreImg->setAlignment(Qt::AlignCenter);
            pnPreImg->setMinimumHeight(256);
            SetPlainColours(pnPreImg, Qt::white, QColor(0x80, 0x80, 0x80));
            g->addWidget(pnPreImg, 1);
            g->addWidget(pgPrvSheet);
            pgPrvSheet->hide();
            // Adding and deleting share a row; the two paste commands have
            // long captions and take a row each, so every caption shows whole.
            auto *buttons = new QGridLayout;
            buttons->setSpacing(2);
            // The last number is the column span: {1, 0, 2} fills row 1 across both columns, while
            // {0, 1, 1} takes only the right half of row 0.
            const struct {
                const char *name;
                const char16_t *hint;
                int row, column, columns;
            } pageButtons[] = {{"vgmgImage2", u"페이지 추가", 0, 0, 1},
                               {"vgmgImage3", u"페이지 삭제", 0, 1, 1},
                               {"vgmgImage4", u"현재 페이지에 전체 붙여넣기", 1, 0, 2},
                               {"vgmgImage5", u"전체 페이지에 붙여넣기", 2, 0, 2}};
            for (const auto &pb : pageButtons) {
                auto *b = new QToolButton(body);
                b->setObjectName(QString::fromLatin1(pb.name));
                b->setToolTip(QString::fromUtf16(pb.hint));
                b->setStatusTip(QString::fromUtf16(pb.hint));
                b->setText(QString::fromUtf16(pb.hint));
                // The icon is looked up by object name, so the name has to be set before this.
                b->setIcon(CommandIcon(b->objectName()));
                b->setIconSize(QSize(20, 20));
                b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
                b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
                // Disabled in its own right, not only through the body: enabling the body alone
                // leaves the button disabled until it is enabled itself.
                b->setEnabled(false);
                buttons->addWidget(b, pb.row, pb.column, 1, pb.columns);
            }
            g->addLayout(buttons);
        } else if (i == ObjectSettings) {
            auto *g = new QVBoxLayout(body);
            g->setContentsMargins(4, 4, 4, 4);
            // Each entry holds the address of a member pointer, so the loop both creates the box
            // and stores it in the panel's field.
            const struct {
                QLineEdit **box;
                const char *name;
                const char16_t *caption;
            } boxes[] = {{&seLeft, "seLeft", u"X :"},
                         {&seTop, "seTop", u"Y :"},
                         {&seWidth, "seWidth", u"너비 :"},
                         {&seHeight, "seHeight", u"높이 :"}};
            for (const auto &b : boxes) {
                auto *row = new QHBoxLayout;
                auto *label = new QLabel(QString::fromUtf16(b.caption), body);
                label->setFixedWidth(48);
                *b.box = new QLineEdit(QStringLiteral("0"), body);
                (*b.box)->setObjectName(QString::fromLatin1(b.name));
                (*b.box)->setEnabled(false);
                row->addWidget(label);
                row->addWidget(*b.box, 1);
                g->addLayout(row);
            }
            // These strings are the keys into commands and, but for the lock, the buttons' object
            // names, so their uneven capitals must stay. The nullptr leaves the last cell of the
            // grid empty.
            const char *const arrangeRows[][4] = {
                {"tbBringToFront", "tbSendToBack", "tbObjBind", "tbObjRelease"},
                {"tbObjHorzLeft", "tbObjHorzCenter", "tbObjHorzRight", "tbObjHorzEqual"},
                {"tBObjVertTop", "tBObjVertCenter", "tBObjVertBottom", "tBObjVertEqual"},
                {"tbObjAdjustCenter", "tbObjSameLabel", "ObjLockCmd", nullptr},
            };
            auto *arrange = new QGridLayout;
            arrange->setSpacing(2);
            for (int rowIndex = 0; rowIndex < 4; ++rowIndex) {
                for (int column = 0; column < 4; ++column) {
                    const char *n = arrangeRows[rowIndex][column];
                    if (!n)
                        continue;
                    auto *b = new QToolButton(body);
                    // The button mirrors its action's text, icon, tip and enabled state, so an
                    // icon given to the action below appears here too.
                    b->setDefaultAction(commands[n]);
                    // The comparison is by text, not by pointer. Only the lock button is named
                    // differently from its command.
                    b->setObjectName(n == QLatin1String("ObjLockCmd") ? QStringLiteral("tbObjLock")
                                                                       : QString::fromLatin1(n));
                    // Fifteen commands in a narrow panel: pictures, with the
                    // whole caption as the tip.
                    if (commands[n]->icon().isNull())
                        commands[n]->setIcon(CommandIcon(QString::fromLatin1(n)));
                    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
                    b->setIconSize(QSize(24, 24));
                    b->setAutoRaise(true);
                    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
                    arrange->addWidget(b, rowIndex, column);
                }
            }
            g->addLayout(arrange);
            g->addStretch(1);
        } else {
            auto *g = new QVBoxLayout(body);
            g->setContentsMargins(4, 4, 4, 4);
            auto *modes = new QHBoxLayout;
            // The radio buttons share one parent and so exclude each other: checking radFont in
            // FontColourButton clears the other three.
            const struct {
                QRadioButton **button;
                const char *name;
                const char16_t *caption;
            } radios[] = {{&radTran, "radTran", u"투명배경"},
                          {&radLine, "radLine", u"선"},
                          {&radFill, "radFill", u"채우기"},
                          {&radFont, "radFont", u"글꼴"}};
            for (const auto &r : radios) {
                *r.button = new QRadioButton(QString::fromUtf16(r.caption), body);
                (*r.button)->setObjectName(QString::fromLatin1(r.name));
                (*r.button)->setEnabled(false);
                modes->addWidget(*r.button);
            }
            g->addLayout(modes);
            pnColorSelect = new TSpectrumFrame(body);
            pnColorSelect->setObjectName(QStringLiteral("pnColorSelect"));
            pnColorSelect->setFrameShape(QFrame::Box);
            pnColorSelect->setMinimumHeight(180);
            g->addWidget(pnColorSelect, 1);
        }
    }
    // Until SetOpen has run, a section has no fixed height and its header no arrow, and IsOpen
    // could not tell its state.
    for (int i = 0; i < 3; ++i)
        SetOpen(static_cast<Section>(i), true);
}

// The default only: SetLock opens the label sheet at 430 instead of the 450 given here.
int TLeftFunctionPanel::OpenHeight(Section s)
{
    return kSections[s].openHeight;
}

// There is no separate flag. setFixedHeight also sets the minimum height, so the state is right at
// once, even before a layout: 355 reads as open, 30 as closed.
bool TLeftFunctionPanel::IsOpen(Section s) const
{
    return m_sections[s]->minimumHeight() > kClosedHeight;
}

// The height last set by SetOpen, not the one laid out, so it holds before the window is shown.
int TLeftFunctionPanel::SectionHeight(Section s) const
{
    return m_sections[s]->minimumHeight();
}

// The sections from top to bottom, as Restack places them.
QList<TLeftFunctionPanel::Section> TLeftFunctionPanel::Order() const
{
    return m_order;
}

// An openHeight of 0 or less means the section's default. Only the height, the body and the header
// change; order, widths and scroll position are left to the caller.
void TLeftFunctionPanel::SetOpen(Section s, bool open, int openHeight)
{
    m_sections[s]->setFixedHeight(open ? (openHeight > 0 ? openHeight : OpenHeight(s)) : kClosedHeight);
    // A closed section shows its title strip only.
    // Shown only when it was hidden: showing a widget lays it out at once,
    // which before the window is shown is work thrown away.
    if (QWidget *body = m_sections[s]->findChild<QWidget *>(m_sections[s]->objectName() + QStringLiteral("_Body")))
        if (body->isVisibleTo(m_sections[s]) != open)
            body->setVisible(open);
    m_headers[s]->setProperty("picture", open ? "img_leftPrvOn" : "img_leftPrvOff");
    // The caption is rebuilt from the table each time, so arrows do not pile up over repeated
    // toggles.
    m_headers[s]->setText((open ? QStringLiteral("▼ ") : QStringLiteral("▶ ")) +
                          QString::fromUtf16(kSections[s].caption));
}

// Puts the frames in the order of m_order, which must name each section once. From sheet,
// settings, colour to the order sheet, colour, settings: pass 0 puts the sheet back at 0, pass 1
// lifts colour to 1, and settings ends at 2. removeWidget only takes a frame out of the layout; it
// is not deleted.
void TLeftFunctionPanel::Restack()
{
    auto *stack = static_cast<QVBoxLayout *>(scrLeft1->widget()->layout());
    for (int i = 0; i < m_order.size(); ++i) {
        stack->removeWidget(m_sections[m_order[i]]);
        stack->insertWidget(i, m_sections[m_order[i]]);
    }
}

// Removing before appending keeps one entry per section: sheet, settings, colour with the sheet
// moved becomes settings, colour, sheet.
void TLeftFunctionPanel::MoveLast(Section s)
{
    m_order.removeAll(s);
    m_order << s;
    Restack();
}

// Call it after SetOpen, since it reads the new state of the clicked section. Opened with the
// scroll bar shown, both lower headers narrow to 204, 16 less than the panel; closed without the
// bar, they return to 220. The two mixed cases leave the widths as they are.
void TLeftFunctionPanel::UpdateHeaderWidths(Section clicked)
{
    if (clicked == LabelSheet)
        return;
    const bool scrollShown = scrLeft1->verticalScrollBar()->isVisible();
    for (Section s : {ObjectSettings, Colour}) {
        if (IsOpen(clicked) && scrollShown) {
            m_headers[s]->setFixedWidth(204);
        } else if (!IsOpen(clicked) && !scrollShown) {
            m_headers[s]->setFixedWidth(220);
            // Colour gets 225 only when it was itself clicked; a click on the settings header
            // gives both sections 220.
            m_sections[s]->setFixedWidth(s == Colour && clicked == Colour ? 225 : 220);
        }
    }
}

// Returns true when the caller must stop, having told the user and closed the section. With no
// PageUsesData callback set, nothing is refused.
bool TLeftFunctionPanel::LabelSheetRefused()
{
    if (!PageUsesData || !PageUsesData())
        return false;
    MsgInfo(m_owner, QString::fromUtf16(u"데이터베이스가 연결된 상태에서는 사용할 수 없는 메뉴입니다."));
    SetOpen(LabelSheet, false);
    return true;
}

void TLeftFunctionPanel::HeaderClicked(Section s)
{
    if (s == LabelSheet && LabelSheetRefused())
        return;
    // Read before the loop below, which closes the clicked section as well; read afterwards, it
    // would be true for each section.
    const bool opening = !IsOpen(s);
    if (opening && mbFuncLock) {
        for (int i = 0; i < 3; ++i)
            SetOpen(static_cast<Section>(i), false);
        // Under the lock at most one section stays open through header clicks, and the one just
        // opened goes to the bottom of the stack. Closing one leaves the order alone.
        MoveLast(s);
    }
    SetOpen(s, opening);
    UpdateHeaderWidths(s);
    if (s == Colour)
        scrLeft1->verticalScrollBar()->setValue(422);
}

// Leaves the label sheet, the order and the lock as they are.
void TLeftFunctionPanel::CollapseLowerSections()
{
    SetOpen(ObjectSettings, false);
    SetOpen(Colour, false);
}

// Locking closes everything but keeps the order. Unlocking restores the default order with the
// label sheet open, unless the page uses data.
void TLeftFunctionPanel::SetLock(bool on)
{
    mbFuncLock = on;
    if (on) {
        for (int i = 0; i < 3; ++i)
            SetOpen(static_cast<Section>(i), false);
        return;
    }
    // The same condition as in LabelSheetRefused, but without its message; order and the lower
    // sections stay as they were.
    if (PageUsesData && PageUsesData()) {
        SetOpen(LabelSheet, false);
        return;
    }
    for (int i = 0; i < 3; ++i)
        SetOpen(static_cast<Section>(i), false);
    m_order = {LabelSheet, ObjectSettings, Colour};
    Restack();
    SetOpen(LabelSheet, true, 430);
}

// Under the lock this always ends with the colour section open, last in the stack and the font
// choice checked, even if it was open already. Without the lock it is a plain toggle.
void TLeftFunctionPanel::FontColourButton()
{
    if (mbFuncLock) {
        for (int i = 0; i < 3; ++i)
            SetOpen(static_cast<Section>(i), false);
        MoveLast(Colour);
        SetOpen(Colour, true);
        radFont->setChecked(true);
        radFont->setFocus();
    } else {
        SetOpen(Colour, !IsOpen(Colour));
        UpdateHeaderWidths(Colour);
    }
    // A scroll bar clamps the value to its range, so a shorter content just scrolls to its end.
    scrLeft1->verticalScrollBar()->setValue(422);
    // Reached as closed only through the unlocked toggle. The widths are set here directly because
    // UpdateHeaderWidths changes nothing when the section closes while the scroll bar is still
    // visible.
    if (!IsOpen(Colour)) {
        m_headers[Colour]->setFixedWidth(220);
        m_sections[Colour]->setFixedWidth(225);
    }
}

// Acts on the release of the left button over the strip or a header and consumes it by returning
// true; everything else goes on to QFrame. The type is tested first because the cast to
// QMouseEvent is valid only for mouse events.
bool TLeftFunctionPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QFrame::eventFilter(watched, event);
    if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
        return QFrame::eventFilter(watched, event);
    if (watched == img6) {
        m_owner->SetPanelSide(img6->property("Tag").toInt() != 1);
        return true;
    }
    for (int i = 0; i < 3; ++i)
        if (watched == m_headers[i]) {
            HeaderClicked(static_cast<Section>(i));
            return true;
        }
    return QFrame::eventFilter(watched, event);
}
