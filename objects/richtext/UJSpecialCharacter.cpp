/*
 * Shows grids of symbols and adds the chosen ones to a design object or collects them for the
 * clipboard. The SymbolSet functions return strings, MakeGrid spreads each over cells of one
 * character, and selecting a cell copies it to pSample. The button, a double click and Enter all
 * lead to btnInputClick, which takes the symbol from pSample, passes it to AppendSymbolToObject if
 * that mode is chosen, and adds it to SelChar. ShowSpeicalFontInput sets the object for each run;
 * without one, symbols are just collected.
 */
#include "UJSpecialCharacter.h"

#include "ModalRunner.h"
#include "RtfReader.h"
#include "RtfWriter.h"
#include "XQDData.h"
#include "XQDFxLabel.h"
#include "XQDRichLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// Written as code points rather than literal text: several are compatibility
// characters (the ohm and angstrom signs, compatibility ideographs) that an
// editor or tool normalising the source would silently turn into others.
const char16_t kDo[] =
    u"\u2606\u2605\u2661\u25C7\u2664\u2667\u203B\u2234\u2235\u260F\u260E\u2299"
    u"\u25CE\u261E\u261C\u25B7\u25C1\u25B6\u25C0\u25B3\u25BD\u25B2\u25BC\u25CB"
    u"\u25CF"
    u"\u25A8\u25A7\u25A4\u25A5\u25A3\u25A6\u25A9\u25C8\u25A3\u25D0\u25D1\u25A1"
    u"\u25A0\u2592\u300E\u300F\u3010\u3011\u3013\u3014\u3015\u223C\u2665\u25C6"
    u"\u2663\u2660\u2668"
    u"\uFFE3\uFF3F\u2502\u250C\u2500\u2510\u2514\u2518\u251C\u2524\u2534\u252C"
    u"\u253C\u2501\u2503\u250F\u2513\u2517\u251B\u2523\u252B"
    u"\u253B\u2533\u254B\u250D\u2511\u2515\u2519\u251D\u2525\u2537\u252F\u253F"
    u"\u250E\u2512\u2516\u251A\u2520\u2528\u2538\u2530\u2542"
    u"\u251E\u251F\u2521\u2522\u2526\u2527\u2529\u252A\u252D\u252E\u2531\u2532"
    u"\u2535\u2536\u2539\u253A\u253D\u253E\u2540\u2541\u2543\u2544\u2545\u2546"
    u"\u2547\u2548\u2549\u254A"
    ;
// The order here is the order of the cells. A repeated character, such as U+00D8, gets a cell each
// time, since cells are filled by position and read back by their own text.
const char16_t kKi[] =
    u"\u321C\u327F\u24D2\u2640\u2642\u33C2\u33D8\u2103\u2109\u2113\u2116\u2121"
    u"\u2122\u2126\u212B\u00D0\u00D8\u00DE\u00DF\u00E6\u00F0\u00FE\u2153\u2154"
    u"\u00BC\u00BD\u00BE\u215B\u215C\u215D\u215E\u02D0\u03A3\u0424\u02D8\u042C"
    u"\u042F\u0431"
    u"\u2020\u2021\u2191\u2193\u2196\u2197\u2198\u2199\u21D2\u21D4\u2194\u2195"
    u"\u2190\u2192\u226A\u226B\uFFE0\uFFE1\u00A4\uFFE5\u00A7\u00AA\u00B1\u03BC"
    u"\u2160\u2161\u2162\u2163\u2164\u2165\u2166\u2167\u2168\u2169\u2170\u2171"
    u"\u2172\u2173\u2174\u2175\u2176\u2177\u2178\u2179\uFF5E\u02C7\u02D8\u02DD"
    u"\u02DA\u02D9\u00B6"
    u"\u00D8\u00F8\u0111\u00F0\u0127\u0166\u00DE\u0152\u0126\u0133\u0142"
    u"\u0391\u0392\u0393\u0394\u0395\u0396\u0397\u0398\u0399\u039A\u039B\u039C"
    u"\u039D\u039E\u039F\u03A0\u03A1\u03A3\u03A4\u03A5\u03A6\u03A7\u03A8\u03A9"
    u"\u03B1\u03B2\u03B3\u03B4\u03B5\u03B6\u03B7\u03B8\u03B9\u03BA\u03BB\u03BC"
    u"\u03BD\u03BE\u03BF\u03C0\u03C1\u03C3\u03C4\u03C5\u03C6\u03C7\u03C8\u03C9"
    ;
// These 171 characters nearly fill the 176 cells (22 by 8) of their grid. More than five additions
// need another row in the constructor, because MakeGrid does not grow the grid.
const char16_t kSu[] =
    u"\u03C0\u03B1\u00DF\u0393\u2200\u2202\u2203\u2207\u2208\u220B\u220F\u2211"
    u"\u221A\u221D\u221E\u2220\u2225\u2227\u2228\u2229\u222A\u222B\u222C\u222E"
    u"\u2234\u2235\u223D\u2252\uFF0B\u2015\u00B1\u00D7\u00F7\u2260\u2261\u2264"
    u"\u2265\u226A\u226B\u2282\u2283\u2286\u2287\u2299\u22A5"
    u"\u2153\u2154\u00BC\u00BD\u00BE\u215B\u215C\u215D\u215E\u2081\u2082\u2083"
    u"\u2084\u00B9\u00B2\u00B3\u2074\u207F\u00D8\u00F8\u2030\u00A7\u00AA\u03BC"
    u"\u00BF\u00A1\u2669\u266A\u266C\u266D\u65E5\u6708\u706B\u6C34\u6728\uF90A"
    u"\u571F\u5E74\u33C7"
    u"\u3388\u3389\u3380\u3382\u3381\u3383\u3384\u338A\u338B\u338C\u338D\u338E"
    u"\u338F\u3390\u3391\u3392\u3393\u3394\u3395\u3396\u3397\u3398\u3399\u339A"
    u"\u339B\u339C\u339D\u339E\u339F\u33A0\u33A1\u33A2\u33A3\u33A4\u33A5\u33A6"
    u"\u33A7\u33A8\u33A9\u33AA\u33AB\u33AC\u33AD\u33AE\u33AF\u33B0\u33B1\u33B2"
    u"\u33B3\u33B4\u33B5\u33B6\u33B7\u33B8\u33B9\u33BA\u33BB\u33BC\u33BD"
    u"\u33BE\u33BF\u33C0\u33C1\u33C3\u33C4\u33C5\u33C6\u33C7\u33C8\u33C9\u33CA"
    u"\u33CF\u33D0\u33D3\u33D6\u33DB\u33DC\u33DD\u0111\u00F0\u0127\u0166\u00DE"
    u"\u0152\u0126\u0133\u0142"
    ;
// The groups follow each other without padding, so one can begin in the middle of a row: the first
// has 15 characters, and the second starts in column 15 of the same row.
const char16_t kWon[] =
    u"\u2460\u2461\u2462\u2463\u2464\u2465\u2466\u2467\u2468\u2469\u246A\u246B"
    u"\u246C\u246D\u246E"
    u"\u2474\u2475\u2476\u2477\u2478\u2479\u247A\u247B\u247C\u247D\u247E\u247F"
    u"\u2480\u2481\u2482"
    u"\u3260\u3261\u3262\u3263\u3264\u3265\u3266\u3267\u3268\u3269\u326A\u326B"
    u"\u326C\u326D\u326E\u326F\u3270\u3271\u3272\u3273\u3274\u3275\u3276\u3277"
    u"\u3278\u3279\u327A\u327B"
    u"\u24D0\u24D1\u24D2\u24D3\u24D4\u24D5\u24D6\u24D7\u24D8\u24D9\u24DA\u24DB"
    u"\u24DC\u24DD\u24DE\u24DF\u24E0\u24E1\u24E2\u24E3\u24E4\u24E5\u24E6\u24E7"
    u"\u24E8\u24E9"
    u"\u3200\u3201\u3202\u3203\u3204\u3205\u3206\u3207\u3208\u3209\u320A\u320B"
    u"\u320C\u320D\u320E\u320F\u3210\u3211\u3212\u3213\u3214\u3215\u3216\u3217"
    u"\u3218\u3219\u321A\u321B"
    u"\u249C\u249D\u249E\u249F\u24A0\u24A1\u24A2\u24A3\u24A4\u24A5\u24A6\u24A7"
    u"\u24A8\u24A9\u24AA\u24AB\u24AC\u24AD\u24AE\u24AF\u24B0\u24B1\u24B2\u24B3"
    u"\u24B4\u24B5"
    ;

// Every character from first to last, both included.
void AppendRange(QString &s, char16_t first, char16_t last)
{
    // last must be below 0xFFFF, or c would wrap to 0 and the loop would not end. A last smaller
    // than first adds nothing.
    for (char16_t c = first; c <= last; ++c)
        s += QChar(c);
}

const QString kHintEnter = QStringLiteral("  추가하고 싶은 문자를 더블클릭하거나 Enter키를 치세요.  ");
const QString kHintDouble = QStringLiteral("  추가하고 싶은 문자를 더블클릭하세요  ");

} // namespace

// The array's closing zero ends the string, so a table must not contain a zero itself. Each entry
// is one UTF-16 unit, which lets MakeGrid cut the string unit by unit.
QString SymbolSetDo() { return QString::fromUtf16(kDo); }
QString SymbolSetKi() { return QString::fromUtf16(kKi); }
QString SymbolSetSu() { return QString::fromUtf16(kSu); }
QString SymbolSetWon() { return QString::fromUtf16(kWon); }

// Ordered to suit a grid of 21 columns. Hiragana gives 83 characters and the extra one makes 84,
// exactly four rows, so the katakana range starts in column 0. Its 84 characters fill four more
// rows, and the Russian capitals start at index 168, again in column 0.
QString SymbolSetJPRuss()
{
    QString s;
    AppendRange(s, 0x3041, 0x3093); // hiragana
    s += QChar(0x30A1);             // a second small katakana A leads the katakana rows
    AppendRange(s, 0x30A1, 0x30F4); // katakana
    AppendRange(s, 0x0410, 0x0415); // А..Е, Ё, Ж..Я
    // Ё lies outside the main run of Cyrillic code points, so the range is split to put it in its
    // alphabetical place after Е. The small letters are split in the same way.
    s += QChar(0x0401);
    AppendRange(s, 0x0416, 0x042F);
    AppendRange(s, 0x0430, 0x0435); // а..е, ё, ж..я
    s += QChar(0x0451);
    AppendRange(s, 0x0436, 0x044F);
    return s;
}

QString SymbolSetChina1()
{
    QString s;
    // 0xF900 to 0xFA0B are 268 characters, which take 13 rows of 21 and leave five cells empty.
    AppendRange(s, 0xF900, 0xFA0B);
    return s;
}

// Adds text at the end of a caption by loading it into a temporary document and writing that back.
// The result is RTF even when the caption was plain text.
QString AppendToRichText(const QString &rtf, const QString &text)
{
    // Twips as document units: lengths come back exactly as they were.
    constexpr qreal kTwipsPerInch = 1440;
    // The default font matches the one TfrmCharacterEdit sets, and a plain caption takes it
    // throughout.
    QTextDocument doc;
    QFont typing(QStringLiteral("굴림"));
    typing.setPointSize(10);
    doc.setDefaultFont(typing);
    if (IsRtfText(rtf))
        RtfToDocument(rtf, doc, kTwipsPerInch);
    else
        doc.setPlainText(rtf);
    QTextCursor cursor(&doc);
    // Text inserted at the end takes the format of the character before it, so the symbol
    // continues the caption's last style.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    return QString::fromLatin1(DocumentToRtf(doc, kTwipsPerInch));
}

// Returns whether the object took the symbol. The order of the tests matters: TXQCustomLabel comes
// last, so an object that is also one of the earlier types follows that type's rule. A null obj
// fails every cast and gives false.
bool AppendSymbolToObject(TXQGraphic *obj, const QString &symbol)
{
    if (auto *rich = dynamic_cast<TXQRichLabel *>(obj)) {
        // After the document's closing brace the symbol would be lost.
        rich->SetCaption(AppendToRichText(rich->Caption(), symbol));
        return true;
    }
    if (auto *serial = dynamic_cast<TXQFxLabel *>(obj)) {
        // The caption is made from the template at every change of number.
        serial->SetTokenStr(serial->TokenStr() + symbol);
        serial->SetCaption(serial->Tokenize(serial->TokenStr(), serial->StartNo()));
        return true;
    }
    if (dynamic_cast<TXQData *>(obj))
        return false; // the next record would replace it
    if (auto *text = dynamic_cast<TXQCustomLabel *>(obj)) {
        text->SetCaption(text->Caption() + symbol);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- the window

TfrmJSpecialCharacter::TfrmJSpecialCharacter(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    // The symbol strings are made before the grids, since they supply the cells and, for the last
    // two tabs, the number of rows.
    setObjectName(QStringLiteral("frmJSpecialCharacter"));
    setWindowTitle(QStringLiteral("특수문자"));
    setFixedSize(472, 278);
    mstrDo = SymbolSetDo();
    mstrKi = SymbolSetKi();
    mstrSu = SymbolSetSu();
    mstrWon = SymbolSetWon();
    mstrJPRuss = SymbolSetJPRuss();
    mstrChina1 = SymbolSetChina1();

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setUsesScrollButtons(true);
    PageControl1->tabBar()->setExpanding(false);
    // Adding 20 rounds the division up, so a partly filled last row is counted: 234 characters
    // give 254 / 21 = 12 rows.
    const int rowsJP = (mstrJPRuss.size() + 20) / 21;
    const int rowsChina = (mstrChina1.size() + 20) / 21;
    // The first four grids have a fixed 22 by 8 cells and no scroll bars. The last two get as many
    // rows as their strings need and scroll vertically.
    SgFontDo = MakeGrid("SgFontDo", mstrDo, 22, 8, false, kHintEnter);
    SgFontKi = MakeGrid("SgFontKi", mstrKi, 22, 8, false, kHintDouble);
    SgFontSu = MakeGrid("SgFontSu", mstrSu, 22, 8, false, kHintDouble);
    SgFontWon = MakeGrid("SgFontWon", mstrWon, 22, 8, false, kHintDouble);
    SgFontHira = MakeGrid("SgFontHira", mstrJPRuss, 21, rowsJP, true, kHintDouble);
    SgFontChina1 = MakeGrid("SgFontChina1", mstrChina1, 21, rowsChina, true, kHintDouble);
    const QString tabs[] = {QStringLiteral("도형"), QStringLiteral("화살표"), QStringLiteral("수학 및 기타"),
                            QStringLiteral("괄호 및 원 문자"), QStringLiteral("일어/러시아"),
                            QStringLiteral("한중일 호환용 한자")};
    // Titles are matched to grids by position, so tabs must keep the order of Grids() and have one
    // title for each grid.
    int i = 0;
    for (QTableWidget *grid : Grids())
        PageControl1->addTab(grid, tabs[i++]);
    PageControl1->setCurrentIndex(0);

    // The sample starts with the first symbol of the first grid, so btnInputClick has something to
    // enter before a cell is selected.
    pSample = new QLabel(QStringLiteral("☆"), this);
    pSample->setObjectName(QStringLiteral("pSample"));
    pSample->setFrameShape(QFrame::Panel);
    pSample->setFrameShadow(QFrame::Sunken);
    pSample->setAlignment(Qt::AlignCenter);
    pSample->setFixedSize(56, 56);
    QFont big = pSample->font();
    big.setPointSize(26);
    pSample->setFont(big);
    Label1 = new QLabel(QStringLiteral("입력된 문자 :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    SelChar = new QLineEdit(this);
    SelChar->setObjectName(QStringLiteral("SelChar"));
    SelChar->setReadOnly(true);
    auto *group = new QGroupBox(QStringLiteral("적용"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    radObj = new QRadioButton(QStringLiteral("현재 선택된 개체에 적용하기"), group);
    radObj->setObjectName(QStringLiteral("radObj"));
    radObj->setChecked(true);
    radClipboard = new QRadioButton(QStringLiteral("클립 보드로 저장"), group);
    radClipboard->setObjectName(QStringLiteral("radClipboard"));
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(6, 2, 6, 2);
    groupLayout->addWidget(radObj);
    groupLayout->addWidget(radClipboard);
    btnInput = new QPushButton(QStringLiteral("입력"), this);
    btnInput->setObjectName(QStringLiteral("btnInput"));
    // Keeps QDialog from pressing this button on Enter by itself. Enter in a grid is handled by
    // eventFilter.
    btnInput->setAutoDefault(false);
    SpeedButton1 = new QPushButton(QStringLiteral("닫기"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoDefault(false);

    auto *entered = new QHBoxLayout;
    entered->addWidget(Label1);
    entered->addWidget(SelChar, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnInput);
    buttons->addWidget(SpeedButton1);
    auto *right = new QVBoxLayout;
    right->addLayout(entered);
    right->addWidget(group);
    right->addLayout(buttons);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(pSample);
    bottom->addLayout(right, 1);
    auto *all = new QVBoxLayout(this);
    all->setContentsMargins(4, 4, 4, 4);
    all->addWidget(PageControl1, 1);
    all->addLayout(bottom);

    connect(btnInput, &QPushButton::clicked, this, [this] { btnInputClick(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
}

// Makes a grid with one symbol in each cell, filled row by row. The caller must give enough rows,
// since symbols beyond the last one get no cell. The grid starts as a child of the window and
// moves into the tab widget when it is added there.
QTableWidget *TfrmJSpecialCharacter::MakeGrid(const char *name, const QString &symbols, int columns, int rows,
                                              bool scrolls, const QString &hint)
{
    auto *grid = new QTableWidget(rows, columns, this);
    grid->setObjectName(QString::fromLatin1(name));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // The hidden headers still rule the cell size. Their minimum is set as well, because a style's
    // own minimum can be larger than 16 pixels.
    grid->horizontalHeader()->setMinimumSectionSize(16);
    grid->verticalHeader()->setMinimumSectionSize(16);
    grid->horizontalHeader()->setDefaultSectionSize(16);
    grid->verticalHeader()->setDefaultSectionSize(16);
    grid->setShowGrid(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    grid->viewport()->setCursor(Qt::PointingHandCursor);
    grid->setToolTip(hint);
    for (int i = 0; i < symbols.size(); ++i) {
        auto *item = new QTableWidgetItem(symbols.mid(i, 1));
        item->setTextAlignment(Qt::AlignCenter);
        // In a grid of 22 columns, index 25 goes to row 1, column 3. The table owns the item from
        // here on.
        grid->setItem(i / columns, i % columns, item);
    }
    // Connected after the cells are filled. The signal follows the mouse and the arrow keys alike,
    // so the sample keeps up with both.
    connect(grid, &QTableWidget::currentCellChanged, this,
            [this, grid](int row, int column) { GridSelectCell(grid, row, column); });
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this] { btnInputClick(); });
    // Key presses go to the grid that has the focus, so the window must watch each grid to get
    // Enter and Escape before it.
    grid->installEventFilter(this);
    return grid;
}

QList<QTableWidget *> TfrmJSpecialCharacter::Grids() const
{
    return {SgFontDo, SgFontKi, SgFontSu, SgFontWon, SgFontHira, SgFontChina1};
}

// Runs the window for one object and returns the dialog's result. The pointers are kept and not
// owned, so the object must outlive the run. objSelect may be null.
int TfrmJSpecialCharacter::ShowSpeicalFontInput(TXQDesignSurface *Designer, TXQGraphic *objSelect)
{
    CurrDesigner = Designer;
    objCurrSelect = objSelect;
    return ModalRunner::Current().RunDialog(*this);
}

void TfrmJSpecialCharacter::GridSelectCell(QTableWidget *grid, int row, int column)
{
    // Cells after the last symbol have no item, and the sample then keeps its former symbol.
    if (const QTableWidgetItem *item = grid->item(row, column))
        pSample->setText(item->text());
}

void TfrmJSpecialCharacter::btnInputClick()
{
    const QString symbol = pSample->text();
    // The object is changed at once, with each symbol entered, and not when the window closes.
    if (radObj->isChecked() && objCurrSelect)
        AppendSymbolToObject(objCurrSelect, symbol);
    // SelChar collects the symbols in both modes, so a later switch to the clipboard also includes
    // those already put into the object.
    SelChar->setText(SelChar->text() + symbol);
}

void TfrmJSpecialCharacter::SpeedButton1Click()
{
    // The clipboard is written here, once, with the whole collected text. Leaving with Escape goes
    // through reject() and copies nothing.
    if (radClipboard->isChecked())
        QApplication::clipboard()->setText(SelChar->text());
    accept();
}

bool TfrmJSpecialCharacter::eventFilter(QObject *watched, QEvent *event)
{
    // The window sees the grids' keys first: Enter enters the symbol.
    if (event->type() == QEvent::KeyPress) {
        // The cast is valid because the event type was checked first. The main Enter key and the
        // one on the number pad have different codes, so both are tested.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnInputClick();
            // Returning true ends the event here, so neither the grid nor the dialog handles the
            // same key again.
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    // Other keys pass on to the grid, where the arrow keys move the current cell and so change the
    // sample.
    return QDialog::eventFilter(watched, event);
}
