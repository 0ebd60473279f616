/*
 * Shows the label catalogue as maker, type and product lists with a preview, and hands the chosen
 * product to the caller or to a design page. A selection in a list moves m_catalogue, whose
 * ProductChanged callback then refreshes lists, preview and info line, so the catalogue holds the
 * position and the widgets follow it. ShownProduct builds the record to hand over from the
 * preview's sheet and the catalogue's names. ShowModal, done and CloseRules share mbShown, which
 * tells whether the closing steps are still due, while mbFstShow decides whether OK also builds a
 * new design.
 */
#include "frm_SelectSheet.h"
#include "frm_ModifySheet.h"
#include "PathJoin.h"

#include "DataConnection.h"
#include "DgnPrimitives.h"
#include "FindCode.h"
#include "FileChooser.h"
#include "ModalRunner.h"
#include "Numbers.h"
#include "Registry.h"
#include "frm_SampleDesign.h"
#include "XQDesigner.h"
#include "XQSheet.h"
#include "uCommon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>

// Null while no dialog is registered; ChooseSheetProduct then answers mrCancel. The destructor
// resets it if it points to the dialog being destroyed.
Tfrm_SelectSheet *frm_SelectSheet = nullptr;

// ---------------------------------------------------------------- helpers

QString SampleCategoryPrefix(const QString &typeName)
{
    // The keys contain no blanks, so a type name must have its blanks removed before the lookup. A
    // type not listed gives an empty prefix.
    static const QHash<QString, QString> prefixes = {
        {QStringLiteral("주소용라벨"), QStringLiteral("addr_")},
        {QStringLiteral("분류표기용라벨"), QStringLiteral("cate_")},
        {QStringLiteral("물류관리용라벨"), QStringLiteral("distri_")},
        {QStringLiteral("화일인덱스용라벨"), QStringLiteral("filei_")},
        {QStringLiteral("바코드용라벨"), QStringLiteral("barcode_")},
        {QStringLiteral("레이저광택라벨"), QStringLiteral("laser_")},
        {QStringLiteral("A6라벨"), QStringLiteral("a6_")},
        {QStringLiteral("CD라벨"), QStringLiteral("cd_")},
        {QStringLiteral("미디어용라벨"), QStringLiteral("media_")},
        {QStringLiteral("캐릭터라벨"), QStringLiteral("chara_")},
        {QStringLiteral("메모리라벨"), QStringLiteral("mbinder_")},
        {QStringLiteral("컬러라벨"), QStringLiteral("color_")},
        {QStringLiteral("형광라벨"), QStringLiteral("fluo_")},
        {QStringLiteral("스페셜라벨"), QStringLiteral("sp_")},
        {QStringLiteral("투명/반투명라벨"), QStringLiteral("trans_")},
        {QStringLiteral("명함용지"), QStringLiteral("bcard_")},
        {QStringLiteral("포토스티커용지"), QStringLiteral("photos_")},
        {QStringLiteral("스페셜잉크젯용지"), QStringLiteral("spink_")},
        {QStringLiteral("이름표뱃지"), QStringLiteral("namet_")},
        {QStringLiteral("인덱스라벨"), QStringLiteral("index_")},
    };
    return prefixes.value(typeName);
}

QString FormatSheetNumber(long double value, int decimals)
{
    long double scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // Half away from zero on the last decimal, as the number format rounds.
    const bool negative = value < 0;
    const auto units = static_cast<unsigned long long>(Trunc((negative ? -value : value) * scale + 0.5L));
    const auto step = static_cast<unsigned long long>(scale);
    QString text = InsertThousandsSeparators(QString::number(units / step));
    // The padding keeps leading zeros of the fraction: 5.03 is 503 units with two decimals, and
    // the remainder 3 must read "03".
    if (decimals > 0)
        text += QLatin1Char('.') + QString::number(units % step).rightJustified(decimals, QLatin1Char('0'));
    // A value rounded to zero loses its sign: -0.04 with one decimal reads "0.0".
    return negative && units != 0 ? QLatin1Char('-') + text : text;
}

// Builds the text of the status bar. It is empty when ShownLabelSize finds no size to show.
QString FormatSheetInfoLine(const TSheetInfoLine &in)
{
    long double w = 0, h = 0;
    if (!ShownLabelSize(in.nominalWidth, in.nominalHeight, in.labelWidth, in.labelHeight, w, h))
        return {};
    // Sizes come in millimetres and are divided only for inches: a 210 mm wide sheet reads 8.3.
    // Sheet sizes get one decimal, label sizes two.
    const long double div = in.unit == QLatin1String("Inch") ? MmPerInch : 1;
    return QStringLiteral("%1 (%2 [%3 x %4 %5], Size: %6 x %7 %5, %8: %9)")
        .arg(in.description, in.sheetCode, FormatSheetNumber(in.sheetWidth / div, 1),
             FormatSheetNumber(in.sheetHeight / div, 1), in.unit, FormatSheetNumber(w / div, 2),
             FormatSheetNumber(h / div, 2), in.gubun)
        .arg(in.labels);
}

// Keeps the ASCII digits only, so "AB-3108" and "3108" lead to the same search. Digits of other
// scripts are dropped, which QChar::isDigit would accept.
QString CodeDigitsOnly(const QString &text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits;
}

QUrl SheetWebUrl(const QString &host, const QString &path, const QString &code)
{
    const QString h = host.trimmed();
    if (h.isEmpty())
        return {};
    // The setting may be a bare host name; without a scheme QUrl would take it for a relative
    // path.
    QUrl url(h.contains(QLatin1String("://")) ? h : QStringLiteral("http://") + h);
    url.setPath(path);
    // Null and empty differ here: a null code means a page without a query, an empty one still
    // sends "s_name=". A code "A&B" is sent as "A%26B".
    if (!code.isNull()) {
        // The code is a value, never a part of the query's syntax.
        url.setQuery(QStringLiteral("s_name=") + QString::fromLatin1(QUrl::toPercentEncoding(code)),
                     QUrl::StrictMode);
    }
    return url;
}

namespace {

// Writes the fallback when the value does not exist yet, so the setting can be found and edited in
// the registry afterwards.
QString ReadSetting(TRegistry &reg, const QString &name, const QString &fallback)
{
    if (!reg.ValueExists(name))
        reg.WriteString(name, fallback);
    return reg.ReadString(name);
}

QTableWidget *MakeGrid(QWidget *parent, const char *name, const QStringList &titles)
{
    auto *g = new QTableWidget(0, int(titles.size()), parent);
    g->setObjectName(QLatin1String(name));
    g->setHorizontalHeaderLabels(titles);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(19);
    g->horizontalHeader()->setStretchLastSection(true);
    g->horizontalHeader()->setHighlightSections(false);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return g;
}

// Replaces the rows of a one-column list. Row changes make the grid emit currentCellChanged, so
// SyncLists calls this with m_syncing set.
void FillColumn(QTableWidget *g, const QVector<QSqlRecord> &rows, const QString &column, int current)
{
    g->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i)
        g->setItem(i, 0, new QTableWidgetItem(rows[i].value(column).toString()));
    // A negative row means the catalogue has no position in this list, and no row is selected.
    if (current >= 0) {
        g->setCurrentCell(current, 0);
        g->selectRow(current);
    }
}

} // namespace

// ---------------------------------------------------------------- creation

Tfrm_SelectSheet::Tfrm_SelectSheet(const QSqlDatabase &db, ISheetMainLink *link, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), MainLink(link),
      m_catalogue(db), m_db(db)
{
    setObjectName(QStringLiteral("frm_SelectSheet"));
    setWindowTitle(QStringLiteral("제품선택"));
    setFixedSize(648, 387);
    // The outside actions are held as callables, so they can be replaced after construction.
    InternetAvailable = [] { return IsInternetAvailable(); };
    LabelEditor = RunCatalogueEditor;
    SampleDesignBrowser = RunSampleDesign;

    TRegistry reg;
    if (reg.OpenKey(ProgramRegKey, true)) {
        WebHost = ReadSetting(reg, QStringLiteral("WebHost"), QString()).trimmed();
        ShopHost = ReadSetting(reg, QStringLiteral("ShopHost"), QString()).trimmed();
        AccessCode = ReadSetting(reg, QStringLiteral("LabelEditAccessCode"), QStringLiteral("quixbel"));
    } else {
        AccessCode = QStringLiteral("quixbel");
    }
    FixupCodes = CatalogueFixupCodes();

    // The settings must be read before this, because BuildControls enables the web buttons
    // according to WebHost and ShopHost.
    BuildControls();
    mbShown = false;
    if (!m_catalogue.Connected())
        return;
    if (link) {
        mnCurrCnt = link->CurrentPage();
        m_catalogue.ImageDir = link->XQImageDir();
    }
    mbFstShow = false;
    // Set only after the controls exist, because the callback writes to them, and before Open, so
    // that positions taken while opening reach the lists.
    m_catalogue.ProductChanged = [this] { ProductChanged(); };
    // A catalogue that cannot be read leaves the lists as far as they came.
    try {
        m_catalogue.Open();
        int maker = m_catalogue.FindMaker(QStringLiteral("Lumitra"), false);
        if (maker < 0)
            maker = m_catalogue.FindMaker(QStringLiteral("Lumi"), true);
        if (maker > 0)
            m_catalogue.SetMakerRow(maker);
    } catch (const EDataError &) {
    }
}

// Runs catalogue work from a signal handler. A data error is shown and ends there, since
// exceptions must not travel through Qt's event loop; other exceptions are not caught.
bool Tfrm_SelectSheet::Guarded(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const EDataError &e) {
        MsgError(this, e.Message);
        return false;
    }
}

Tfrm_SelectSheet::~Tfrm_SelectSheet()
{
    // The callback captures this and uses the controls, so it is cut off before the members are
    // torn down.
    m_catalogue.ProductChanged = nullptr;
    if (frm_SelectSheet == this)
        frm_SelectSheet = nullptr;
}

void Tfrm_SelectSheet::BuildControls()
{
    auto label = [](QWidget *parent, const QString &text, int x, int y, int w = 120) {
        auto *l = new QLabel(text, parent);
        l->setGeometry(x, y, w, 16);
        return l;
    };
    GroupBox1 = new QGroupBox(QStringLiteral("제품정보"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 4, 632, 302);
    GroupBox1->installEventFilter(this);

    label(GroupBox1, QStringLiteral("제품 구분"), 12, 22);
    cmbDBLComp = new QComboBox(GroupBox1);
    cmbDBLComp->setObjectName(QStringLiteral("cmbDBLComp"));
    cmbDBLComp->setGeometry(12, 40, 176, 24);
    cmbDBLComp->setMaxVisibleItems(8);
    dgTypeName = MakeGrid(GroupBox1, "dgTypeName", {QStringLiteral("제품유형")});
    dgTypeName->setGeometry(12, 70, 176, 222);

    label(GroupBox1, QStringLiteral("제품 코드"), 196, 22);
    dgLablName = MakeGrid(GroupBox1, "dgLablName", {QStringLiteral("제품코드")});
    dgLablName->setGeometry(196, 40, 118, 252);
    dgLablName->installEventFilter(this);

    label(GroupBox1, QStringLiteral("미리보기"), 322, 22);
    SheetPreview = new TXQPvSheet(GroupBox1);
    SheetPreview->setObjectName(QStringLiteral("SheetPreview"));
    SheetPreview->setGeometry(322, 40, 160, 206);
    // The preview starts with an empty sheet, since the constructor returns early when the
    // catalogue is not connected.
    SheetPreview->SetSheetInfo(CleanSheetInfo());
    lblCnt = new QLabel(GroupBox1);
    lblCnt->setObjectName(QStringLiteral("lblCnt"));
    lblCnt->setGeometry(322, 130, 160, 24);
    lblCnt->setAlignment(Qt::AlignCenter);
    QFont big = lblCnt->font();
    big.setPointSize(14);
    big.setBold(true);
    lblCnt->setFont(big);
    lblCnt->setStyleSheet(QStringLiteral("color: #1060c0; background: transparent;"));
    // The count lies on top of the preview, so mouse events must pass through to the widget below.
    lblCnt->setAttribute(Qt::WA_TransparentForMouseEvents);
    lbNotFound = new QLabel(QStringLiteral("이미지 파일 못 찾음."), GroupBox1);
    lbNotFound->setObjectName(QStringLiteral("lbNotFound"));
    lbNotFound->setGeometry(326, 180, 152, 16);
    lbNotFound->hide();
    lbImage = new QLabel(GroupBox1);
    lbImage->setObjectName(QStringLiteral("lbImage"));
    lbImage->setGeometry(326, 198, 152, 16);
    lbImage->hide();
    lblLabelInform = new QLabel(GroupBox1);
    lblLabelInform->setObjectName(QStringLiteral("lblLabelInform"));
    lblLabelInform->hide();

    dgLablDesc = MakeGrid(GroupBox1, "dgLablDesc", {QStringLiteral("제품코드"), QStringLiteral("제품설명")});
    dgLablDesc->setGeometry(322, 252, 302, 40);
    dgLablDesc->setSelectionMode(QAbstractItemView::NoSelection);
    dgLablDesc->setFocusPolicy(Qt::NoFocus);
    dgLablDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dgLablDesc->horizontalHeader()->hide();
    dgLablDesc->setColumnWidth(0, 70);

    label(GroupBox1, QStringLiteral("용지구분"), 492, 22);
    cbLandScape = new QCheckBox(QStringLiteral("가로용지"), GroupBox1);
    cbLandScape->setObjectName(QStringLiteral("cbLandScape"));
    cbLandScape->setGeometry(492, 40, 130, 22);
    label(GroupBox1, QStringLiteral("제품 코드로 찾기"), 492, 72, 132);
    txtCode = new QLineEdit(GroupBox1);
    txtCode->setObjectName(QStringLiteral("txtCode"));
    txtCode->setMaxLength(8);
    txtCode->setGeometry(492, 90, 80, 24);
    txtCode->installEventFilter(this);
    btnCodeSearch = new QPushButton(QStringLiteral("찾기"), GroupBox1);
    btnCodeSearch->setObjectName(QStringLiteral("btnCodeSearch"));
    btnCodeSearch->setGeometry(576, 90, 48, 24);

    auto button = [](QWidget *parent, const char *name, const QString &text, const QRect &r) {
        auto *b = new QPushButton(text, parent);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(r);
        // An auto-default button would react to Enter in the dialog, while the event filter gives
        // Enter its own meaning in the search field and the product list.
        b->setAutoDefault(false);
        return b;
    };
    btnCodeSearch->setAutoDefault(false);
    btnDataWizard = button(GroupBox1, "btnDataWizard", QStringLiteral("자료마법사"), QRect(492, 120, 132, 24));
    btnSimpleDesign = button(GroupBox1, "btnSimpleDesign", QStringLiteral("샘플디자인"), QRect(492, 145, 132, 24));
    btnMoveHelp = button(GroupBox1, "btnMoveHelp", QStringLiteral("동영상 도움말"), QRect(492, 170, 132, 24));
    btnBuyLabel = button(GroupBox1, "btnBuyLabel", QStringLiteral("라벨구매"), QRect(492, 195, 132, 24));
    // Five buttons share the column above the product line, which they must not cover.
    btnDataLinkWizard =
        button(GroupBox1, "btnDataLinkWizard", QStringLiteral("자료연동 마법사"), QRect(492, 220, 132, 24));

    auto panel = [this](const char *name, const QString &text, const QRect &r) {
        auto *p = new QLabel(text, this);
        p->setObjectName(QLatin1String(name));
        p->setGeometry(r);
        p->setAlignment(Qt::AlignCenter);
        p->setFrameShape(QFrame::StyledPanel);
        p->setCursor(Qt::PointingHandCursor);
        p->installEventFilter(this);
        return p;
    };
    jvpnl1 = panel("jvpnl1", QStringLiteral("라벨 구매 ▶"), QRect(8, 312, 120, 44));
    jvpnl2 = panel("jvpnl2", QStringLiteral("제품 검색 ▶"), QRect(134, 312, 120, 44));

    chk_ShowSelectSheet = new QCheckBox(QStringLiteral("프로그램 실행 시  항상 보이기"), this);
    chk_ShowSelectSheet->setObjectName(QStringLiteral("chk_ShowSelectSheet"));
    chk_ShowSelectSheet->setGeometry(262, 316, 192, 22);
    // Done before the toggled signal is connected below, so this initial tick is not written to
    // the main window's setting.
    chk_ShowSelectSheet->setChecked(true);
    btnLabelEdit = button(this, "btnLabelEdit", QStringLiteral("라벨편집"), QRect(262, 338, 90, 24));
    btnLabelEdit->hide();
    btnOK = button(this, "btnOK", QStringLiteral("확인"), QRect(456, 322, 88, 32));
    btn5 = button(this, "btn5", QStringLiteral("취소"), QRect(552, 322, 88, 32));

    sBar = new QStatusBar(this);
    sBar->setObjectName(QStringLiteral("sBar"));
    sBar->setSizeGripEnabled(false);
    sBar->setGeometry(0, 365, 648, 22);

    // In the three list handlers m_syncing keeps SyncLists from feeding its own changes back into
    // the catalogue, and a negative row comes from a list being emptied.
    connect(cmbDBLComp, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int row) {
        if (!m_syncing && row >= 0)
            Guarded([&] { m_catalogue.SetMakerRow(row); });
    });
    connect(dgTypeName, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!m_syncing && row >= 0 && row != m_catalogue.TypeRow())
            Guarded([&] { m_catalogue.SetTypeRow(row); });
    });
    connect(dgLablName, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!m_syncing && row >= 0 && row != m_catalogue.ProductRow())
            Guarded([&] { m_catalogue.SetProductRow(row); });
    });
    connect(dgLablName, &QTableWidget::cellDoubleClicked, this, [this] { btnOKClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btn5, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(btnCodeSearch, &QPushButton::clicked, this, [this] { Guarded([this] { btnCodeSearchClick(); }); });
    connect(btnDataWizard, &QPushButton::clicked, this, [this] { btnDataWizardClick(); });
    connect(btnSimpleDesign, &QPushButton::clicked, this, [this] { btnSimpleDesignClick(); });
    // The answer is taken before the wizard starts, as it runs while this dialog is still open. If
    // the wizard finishes with OK, the dialog closes as cancelled, so ChooseSheetProduct does not
    // hand the product out again.
    connect(btnDataLinkWizard, &QPushButton::clicked, this, [this] {
        TakeAnswer();
        if (DataLinkWizard && DataLinkWizard(*this) == mrOk)
            done(mrCancel);
    });
    connect(btnLabelEdit, &QPushButton::clicked, this, [this] { Guarded([this] { btnLabelEditClick(); }); });
    connect(btnMoveHelp, &QPushButton::clicked, this, [this] { OpenWebPage(btnMoveHelp); });
    connect(btnBuyLabel, &QPushButton::clicked, this, [this] { OpenWebPage(btnBuyLabel); });
    connect(chk_ShowSelectSheet, &QCheckBox::toggled, this, [this](bool on) {
        if (MainLink)
            MainLink->SetShowSelectSheet(on);
    });

    // A web button without its host says which setting names it.
    const QString noWeb = QStringLiteral("웹 사이트 주소가 설정되지 않았습니다 (설정 \"WebHost\").");
    const QString noShop = QStringLiteral("웹 쇼핑몰 주소가 설정되지 않았습니다 (설정 \"ShopHost\").");
    btnMoveHelp->setEnabled(!WebHost.isEmpty());
    jvpnl2->setEnabled(!WebHost.isEmpty());
    btnBuyLabel->setEnabled(!ShopHost.isEmpty());
    jvpnl1->setEnabled(!ShopHost.isEmpty());
    if (WebHost.isEmpty()) {
        btnMoveHelp->setToolTip(noWeb);
        jvpnl2->setToolTip(noWeb);
    }
    if (ShopHost.isEmpty()) {
        btnBuyLabel->setToolTip(noShop);
        jvpnl1->setToolTip(noShop);
    }
}

// ---------------------------------------------------------------- the product shown

void Tfrm_SelectSheet::SyncLists()
{
    // Filling the lists emits the same signals as a user's click. Without the flag the handlers
    // would move the catalogue, and its callback would lead back here in the middle of the
    // filling.
    m_syncing = true;
    if (cmbDBLComp->count() != m_catalogue.Makers().size()) {
        cmbDBLComp->clear();
        for (const QSqlRecord &r : m_catalogue.Makers())
            cmbDBLComp->addItem(r.value(1).toString());
    }
    cmbDBLComp->setCurrentIndex(m_catalogue.MakerRow());
    FillColumn(dgTypeName, m_catalogue.Types(), QStringLiteral("TYPE_NAME"), m_catalogue.TypeRow());
    FillColumn(dgLablName, m_catalogue.Products(), QStringLiteral("LABL_NAME"), m_catalogue.ProductRow());
    m_syncing = false;
}

// Called by the catalogue whenever its position changes, including to no product. The lists are
// synced first; preview, main window, info line and description then follow from the current
// product.
void Tfrm_SelectSheet::ProductChanged()
{
    const TCatalogueProduct &p = m_catalogue.Current();
    SyncLists();

    SheetPreview->SetRealUpdate(false);
    lbImage->hide();
    lbNotFound->hide();
    SheetPreview->SetSheetInfo(p.info);
    QImage picture;
    if (!p.imageFile.isEmpty()) {
        if (QFileInfo::exists(p.imageFile)) {
            // Read as every sheet picture is: a FIFO or a device of that name
            // is refused, never waited on. The user picking products here is
            // told once why a picture is not shown; a product positioned
            // for a design being opened is the page's to tell of.
            QString why;
            picture = LoadSheetPicture(p.imageFile, isVisible() ? &why : nullptr, this);
            if (!why.isEmpty())
                MsgWarning(this, why);
        } else {
            // The catalogue names a picture that is not on disk: its file name is shown under the
            // notice, and the preview gets an empty image.
            lbImage->setText(QFileInfo(p.imageFile).fileName());
            lbImage->show();
            lbNotFound->show();
        }
    }
    SheetPreview->SetPicture(picture);
    SheetPreview->SetRealUpdate(true);
    // Without a product the texts are emptied and the main window is not touched, so it keeps the
    // nominal size of the last product.
    if (!m_catalogue.HasProduct()) {
        sBar->showMessage(QString());
        lblLabelInform->clear();
        lblCnt->clear();
        dgLablDesc->setRowCount(0);
        return;
    }
    // Must come before the info line is built, because with a main window the nominal size is read
    // back from it below.
    if (MainLink) {
        MainLink->SetNominalLabelSize(p.lblWidth, p.lblHeight);
        MainLink->SetOldMDB(p.oldCatalogue);
    }

    const TXQSheetInfo &s = SheetPreview->SheetInfo();
    TSheetInfoLine line;
    line.description = s.LabelDescription;
    line.sheetCode = s.SheetCode;
    line.unit = m_catalogue.DisplayUnit(s.SheetCode);
    line.gubun = s.LabelGubun;
    line.sheetWidth = s.SheetWidth;
    line.sheetHeight = s.SheetHeight;
    line.nominalWidth = MainLink ? MainLink->NominalLabelWidth() : p.lblWidth;
    line.nominalHeight = MainLink ? MainLink->NominalLabelHeight() : p.lblHeight;
    line.labelWidth = SheetPreview->LabelWidth();
    line.labelHeight = SheetPreview->LabelHeight();
    line.labels = s.LabelRows * s.LabelCols;
    const QString info = FormatSheetInfoLine(line);
    sBar->showMessage(info);
    lblLabelInform->setText(info);

    const int64_t count = s.LabelCount();
    // No number is shown for image sheets or when the count is below one.
    lblCnt->setText(s.LabelStyle == stImage || count < 1 ? QString() : QString::number(count));

    const auto rows = m_catalogue.DescRows(m_catalogue.LablName());
    dgLablDesc->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        dgLablDesc->setItem(i, 0, new QTableWidgetItem(rows[i].first));
        dgLablDesc->setItem(i, 1, new QTableWidgetItem(rows[i].second));
    }
    // Only the box is disabled for a mixed product; a tick stays in it, which is why
    // ShownLandscape checks the product as well.
    cbLandScape->setEnabled(s.MixLBLCnt <= 0);
}

// ---------------------------------------------------------------- hand-over

bool Tfrm_SelectSheet::ShownLandscape() const
{
    // A mixed product offers no landscape choice: a tick the box kept from an
    // ordinary product would lay out a turned page whose turn no command can
    // take back, as the landscape command is off for it too.
    return cbLandScape->isChecked() && SheetPreview->SheetInfo().MixLBLCnt <= 0;
}

// Combines the sheet as the preview holds it with the names at the catalogue's position. Empty
// when no product is current, which SetSheetToDesign takes as an order to remove the page's sheet.
std::optional<TSheetRecord> Tfrm_SelectSheet::ShownProduct() const
{
    if (!m_catalogue.HasProduct())
        return std::nullopt;
    TSheetRecord product;
    product.SheetInfo = SheetPreview->SheetInfo();
    product.CompName = m_catalogue.CompName();
    product.TypeName = m_catalogue.TypeName();
    product.CodeName = m_catalogue.LablName();
    product.PrinterOrientation = ShownLandscape() ? 1 : 0;
    return product;
}

void Tfrm_SelectSheet::SetSheetToDesign(TXQDesigner *Designer)
{
    if (!Designer)
        return;
    // For an ordinary product leftover mixed-label data is cleared in the preview too, because
    // ShownProduct copies the sheet from there.
    if (m_catalogue.HasProduct() && SheetPreview->SheetInfo().MixLBLCnt < 1) {
        TXQSheetInfo shown = SheetPreview->SheetInfo();
        shown.MixLBLCnt = 0;
        shown.MixLBLInfo = TXQMixLBLInfo();
        SheetPreview->SetSheetInfo(shown);
    }
    SetSheetToDesign(Designer, ShownProduct());
}

// Puts a given product on a page, always starting with mixed label 1. An empty product removes the
// sheet, while one that fails SheetGeometryFault leaves page and commands untouched. The caller's
// record is not changed, as the mixed data is cleared in a copy.
void Tfrm_SelectSheet::SetSheetToDesign(TXQDesigner *Designer, const std::optional<TSheetRecord> &Product)
{
    if (!Designer)
        return;
    if (!Product) {
        Designer->RemoveSheet();
        return;
    }
    const bool mixed = Product->SheetInfo.MixLBLCnt >= 1;
    TSheetRecord product = *Product;
    if (!mixed) {
        product.SheetInfo.MixLBLCnt = 0;
        product.SheetInfo.MixLBLInfo = TXQMixLBLInfo();
    }
    // A product whose labels do not fit its sheet never reaches a page (OK
    // refuses it); the page keeps what it had.
    if (!SheetGeometryFault(product.SheetInfo).isEmpty())
        return;
    Designer->PutSheet(product, 1);
    cbLandScape->setEnabled(!mixed);
    if (!MainLink)
        return;
    // A mixed product has no landscape turn, so the main window's command is switched together
    // with the check box.
    MainLink->SetLandscapeEnabled(!mixed);
    // The command shows the turn of the page shown, which is the one given
    // the product unless that is a page of a wizard's own.
    if (MainLink->Page(MainLink->CurrentPage()) == Designer)
        MainLink->SetLandscapeChecked(Designer->PrinterOrientation() == 1);
}

bool Tfrm_SelectSheet::SetSheetToDesign(TXQDesigner *Designer, const QString &lbComp, const QString &lbType,
                                        const QString &lbCode)
{
    if (!Designer)
        return false;
    // The search moves the catalogue itself, so after a hit the dialog's lists and preview stand
    // on the product found. Unlike the overload above, a missing or unfit product here removes the
    // sheet and answers false.
    std::optional<TSheetRecord> found;
    if (LocateSheet(lbComp, lbType, lbCode))
        found = ShownProduct();
    // A product whose labels do not fit its sheet is as good as none.
    if (found && !SheetGeometryFault(found->SheetInfo).isEmpty())
        found.reset();
    if (!found) {
        Designer->RemoveSheet();
        return false;
    }
    // A product found by its names keeps the page's own turn.
    TSheetRecord product = *found;
    // The turn comes from the page and not from the check box, which may reflect a different
    // choice. A mixed product is always put upright.
    product.PrinterOrientation = product.SheetInfo.MixLBLCnt > 0 ? 0 : static_cast<uint8_t>(Designer->PrinterOrientation());
    Designer->PutSheet(product, Designer->MixLblNo());
    return true;
}

bool Tfrm_SelectSheet::LocateSheet(const QString &lbComp, const QString &lbType, const QString &lbCode)
{
    return m_catalogue.LocateSheet(lbComp, lbType, lbCode);
}

TXQMixLBLInfo Tfrm_SelectSheet::SetMixLBLInfoFromDB(int nIdx, int nMixLBL)
{
    return m_catalogue.SetMixLBLInfoFromDB(nIdx, nMixLBL);
}

// ---------------------------------------------------------------- showing and closing

int Tfrm_SelectSheet::ShowModal()
{
    dgLablName->setFocus();
    if (MainLink)
        chk_ShowSelectSheet->setChecked(MainLink->ShowSelectSheet());
    // Tells done and the code after RunDialog that the closing steps are due; CloseRules resets
    // it, so they run once for each showing.
    mbShown = true;
    // An answer of an earlier showing must not be taken for this one's.
    m_answer.reset();
    // 가로용지 is part of the answer: left with 취소, the box shows again what
    // it showed, and the next New or product change does not take it.
    const bool landscape = cbLandScape->isChecked();
    const int r = ModalRunner::Current().RunDialog(*this);
    // Still set only if the runner returned without passing through done. The same steps are then
    // made up for here, in the same order.
    if (mbShown) { // answered without closing the window
        if (r == mrOk)
            TakeAnswer();
        CloseRules();
    }
    // QDialog reports a plain rejection as 0; callers test for mrCancel, so both are brought to
    // one value.
    const int answer = r == QDialog::Rejected ? int(mrCancel) : r;
    if (answer == mrCancel)
        cbLandScape->setChecked(landscape);
    return answer;
}

// Queued, so the dialog opens only after the caller has returned to the event loop. If this object
// is destroyed before that, the call is dropped.
void Tfrm_SelectSheet::PostShowSelectSheet()
{
    QMetaObject::invokeMethod(this, [this] { WMShowSelectSheet(); }, Qt::QueuedConnection);
}

void Tfrm_SelectSheet::WMShowSelectSheet()
{
    // A main window closed before the posted request came has nothing to prepare.
    if (MainLink && MainLink->Window() && !MainLink->Window()->isVisible())
        return;
    // Makes btnOKClick set up a new design itself. CloseRules resets it, so it holds for this
    // showing only.
    mbFstShow = true;
    ShowModal();
    if (!MainLink)
        return;
    TXQDesigner *page = MainLink->Page(MainLink->CurrentPage());
    // Data creation needs a visible, unmixed sheet on the current page and no more than one page
    // in use. A missing page counts as not ready.
    MainLink->SetCreateDataEnabled(page && page->Sheet().Visible() && page->SheetInfo().MixLBLCnt <= 0 &&
                                   MainLink->PagesInUse() <= 1);
}

// Steps due after every showing, whatever the answer: the "always show" choice goes to the main
// window even on cancel, and both showing flags are reset.
void Tfrm_SelectSheet::CloseRules()
{
    if (MainLink)
        MainLink->SetShowSelectSheet(chk_ShowSelectSheet->isChecked());
    mbFstShow = false;
    mbShown = false;
}

void Tfrm_SelectSheet::done(int r)
{
    // Has to come before CloseRules, which clears mbShown. With any other result nothing is taken
    // here.
    if (r == mrOk && mbShown)
        TakeAnswer();
    CloseRules();
    QDialog::done(r);
}

void Tfrm_SelectSheet::closeEvent(QCloseEvent *event)
{
    // Closed while answered through the seam (not on screen) it still cancels.
    if (!isVisible()) {
        done(mrCancel);
        event->accept();
        return;
    }
    // For a visible dialog the base class calls reject, which ends in done(mrCancel) as well.
    QDialog::closeEvent(event);
}

// Escape arrives here; going through done with mrCancel gives it the same result and closing steps
// as the cancel button.
void Tfrm_SelectSheet::reject()
{
    done(mrCancel);
}

// ---------------------------------------------------------------- buttons

QString SheetProductPastBoundText()
{
    return QStringLiteral("용지와 라벨의 크기가 맞지 않아 이 제품을 사용할 수 없습니다.");
}

// Checks the product and then either just answers with it or, on the showing requested by
// WMShowSelectSheet, also makes a new design of it. Both refusals come first and leave the dialog
// open: a mixed product while merge data is bound, and a product whose labels do not fit its
// sheet.
void Tfrm_SelectSheet::btnOKClick()
{
    if (MainLink && MainLink->MergeDataBound() && SheetPreview->SheetInfo().MixLBLCnt > 0) {
        MsgInfo(this, QStringLiteral("데이터베이스가 연결된 상태에서는 복합칼선 제품을 사용할 수 없습니다."));
        return;
    }
    if (m_catalogue.HasProduct() && !SheetGeometryFault(SheetPreview->SheetInfo()).isEmpty()) {
        MsgWarning(this, SheetProductPastBoundText());
        return;
    }
    // On an ordinary showing the caller uses the answer; no page is changed here.
    if (!mbFstShow) {
        done(mrOk);
        return;
    }
    TXQDesigner *page = MainLink ? MainLink->Page(mnCurrCnt) : nullptr;
    if (!page)
        return;
    page->SetDesignType(dtDGF);
    // The old content goes before the new sheet is put on. With no current product the page ends
    // up without a sheet.
    MainLink->ClearPage(mnCurrCnt);
    SetSheetToDesign(page);
    // A new design: the page as made is what later edits are compared with.
    page->SetModified(false);
    MainLink->SetDocumentName(NewDesignFileName(MainLink->XQDesignDir()));
    MainLink->DispCurrentDesingfile();
    MainLink->SyncThumbnail(mnCurrCnt);
    MainLink->SetFileMenuEnabled();
    done(mrOk);
}

// Finds products by the digits typed and moves the three lists to the one picked. Catalogue errors
// are not caught here; both callers wrap the call in Guarded.
void Tfrm_SelectSheet::btnCodeSearchClick()
{
    const QString raw = txtCode->text();
    if (raw.size() < 3) {
        MsgWarning(this, QStringLiteral("정상적인 제품코드가 아닙니다.  다시 입력하세요."));
        txtCode->setFocus();
        txtCode->selectAll();
        return;
    }
    const QString digits = CodeDigitsOnly(raw.trimmed());
    TfrmFindCode finder(this, m_db, FixupCodes);
    // The digits match anywhere in the code: "AB-3108" typed becomes the pattern "%3108%".
    finder.p_labl_name = QLatin1Char('%') + digits + QLatin1Char('%');
    finder.Open();
    if (finder.RecordCount() == 0) {
        MsgWarning(this, QStringLiteral("존재하지 않는 제품코드입니다.  다시 입력하세요."));
        txtCode->setFocus();
        txtCode->selectAll();
        return;
    }
    // Leaving the result list without a choice returns to the search text, selected so that it can
    // be overtyped.
    if (ModalRunner::Current().RunDialog(finder) != mrOk || !finder.Current()) {
        txtCode->setFocus();
        txtCode->selectAll();
        return;
    }
    const TFoundCode chosen = *finder.Current();
    const int comp = finder.CompOfType(chosen.TYPE_NOXX);
    // Looks a row up by its key, because the finder answers with keys while the catalogue is
    // positioned by row; -1 if the list does not hold it.
    auto rowOf = [](const QVector<QSqlRecord> &rows, const QString &column, int key) {
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].value(column).toInt() == key)
                return i;
        return -1;
    };
    // The order is fixed: types are read after the maker is set and products after the type, as
    // each list belongs to the row chosen above it. If one level is not found, the lists stay
    // where the search got to.
    const int maker = rowOf(m_catalogue.Makers(), QStringLiteral("COMP_NOXX"), comp);
    if (maker >= 0) {
        m_catalogue.SetMakerRow(maker);
        const int type = rowOf(m_catalogue.Types(), QStringLiteral("TYPE_NOXX"), chosen.TYPE_NOXX);
        if (type >= 0) {
            m_catalogue.SetTypeRow(type);
            const int product = rowOf(m_catalogue.Products(), QStringLiteral("LABL_NOXX"), chosen.LABL_NOXX);
            if (product >= 0)
                m_catalogue.SetProductRow(product);
        }
    }
    dgLablName->setFocus();
}

// Starts a new design from a data file: choose the file, settle unsaved work, empty the page, put
// the shown product on it, run the wizard. Nothing is changed until the user has chosen a file and
// LeaveDocument has agreed.
void Tfrm_SelectSheet::btnDataWizardClick()
{
    if (!MainLink)
        return;
    // The data folder, not wherever the program was started from.
    const QString fileName = ChooseExistingFile(this, QString(), MainLink->XQDataDir(),
                                                QStringLiteral("All Support Files (*.xls *.xlsx *.mdb *.accdb)"));
    if (fileName.isEmpty())
        return;
    // Every page in use counts: unsaved work on any of them would be lost.
    if (!MainLink->LeaveDocument(
            QStringLiteral("작업중이던 디자인파일이 변경된 후 저장되지 않았습니다.\n먼저 저장하시겠습니까?")))
        return;
    MainLink->ClearPage(mnCurrCnt);
    if (!MainLink->DocumentName().isEmpty())
        MainLink->OnlyFileClose();
    // Closing the document can leave no page in use. The first page is then set up again and
    // pending events are run before the product is put on; the page is looked up by number
    // afterwards, not held across this.
    if (!MainLink->PageInUse(MainLink->CurrentPage())) {
        MainLink->RestartWithFirstPage();
        QApplication::processEvents();
    }
    // The wizard takes the product shown as the dialog's answer.
    TakeAnswer();
    SetSheetToDesign(MainLink->Page(mnCurrCnt));
    MainLink->SyncThumbnail(mnCurrCnt);
    MainLink->RunDataWizard(fileName);
    // The product is already on the page, so the dialog closes as cancelled and no caller places
    // it a second time.
    done(mrCancel);
}

// Opens the sample browser for the current product. The browser reads the three GetCode fields
// from this dialog, so they are cleared first and hold nothing old when the check below ends the
// call.
void Tfrm_SelectSheet::btnSimpleDesignClick()
{
    GetCode_1.clear();
    GetCode_2.clear();
    GetCode_3.clear();
    // An unset check counts as offline.
    if (!InternetAvailable || !InternetAvailable()) {
        ShowMessageBox(this, QStringLiteral("인터넷 연결 후 사용해주세요."), QStringLiteral("확인"), TMsgButtons::OK,
                       TMsgIcon::None);
        return;
    }
    // Blanks are removed because the keys in SampleCategoryPrefix have none; a type without an
    // entry leaves GetCode_1 empty.
    GetCode_2 = m_catalogue.TypeName().remove(QLatin1Char(' '));
    GetCode_1 = SampleCategoryPrefix(GetCode_2);
    GetCode_3 = m_catalogue.LablName();
    if (!SampleDesignBrowser)
        return;
    // 1 means a sample was applied and closes this dialog with mrNo, so that its own product is
    // not placed over the sample. 2 means the browser was closed without applying and cancels this
    // dialog too. Any other value, such as 0, leaves it open.
    const int nack = SampleDesignBrowser(*this);
    if (nack == 1)
        done(mrNo);
    else if (nack == 2)
        done(mrCancel);
}

// Runs the catalogue editor and then reloads the catalogue. The editor is optional, but the reload
// happens either way; errors from it are shown by the Guarded call at the button.
void Tfrm_SelectSheet::btnLabelEditClick()
{
    if (LabelEditor)
        LabelEditor(*this);
    // The editor may have changed every list: show them anew on the product
    // it left current, or as near to it as still exists.
    const QString comp = m_catalogue.CompName(), type = m_catalogue.TypeName(), code = m_catalogue.LablName();
    // The three names are copied before this, because opening again gives up the position they are
    // read from.
    m_catalogue.Open();
    if (!m_catalogue.LocateSheet(comp, type, code)) {
        const int maker = m_catalogue.FindMaker(comp, false);
        if (maker > 0)
            m_catalogue.SetMakerRow(maker);
    }
}

// Picks the page by the control that was clicked; the purchase button and the left panel share
// one. The help page gets a null code and therefore no query, the others carry the current
// product's code. Without a main window nothing can be opened.
void Tfrm_SelectSheet::OpenWebPage(QObject *sender)
{
    if (!MainLink)
        return;
    const QString code = m_catalogue.LablName();
    QUrl url;
    if (sender == btnMoveHelp)
        url = SheetWebUrl(WebHost, QStringLiteral("/edu/edu_mov.html"), QString());
    else if (sender == btnBuyLabel || sender == jvpnl1)
        url = SheetWebUrl(ShopHost, QStringLiteral("/product/search.html"), code);
    else if (sender == jvpnl2)
        url = SheetWebUrl(WebHost, QStringLiteral("/product/product_search.html"), code);
    // An empty host setting or an unknown sender leaves the address empty, and nothing is opened.
    if (url.isValid() && !url.isEmpty())
        MainLink->OpenUrl(url);
}

// The search field doubles as the entry for the access code: when its text matches, a double click
// on the background shows the hidden catalogue editor button, and another hides it.
void Tfrm_SelectSheet::BackgroundDblClick()
{
    if (txtCode->text() == AccessCode)
        btnLabelEdit->setVisible(!btnLabelEdit->isVisible());
}

// Covers the dialog's own area; double clicks inside the group box are handled in eventFilter.
void Tfrm_SelectSheet::mouseDoubleClickEvent(QMouseEvent *event)
{
    BackgroundDblClick();
    QDialog::mouseDoubleClickEvent(event);
}

// Handles the input that has no signal of its own here: Enter in two controls, double clicks on
// the group box, and clicks on the two label panels, which are plain QLabels.
bool Tfrm_SelectSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && watched == txtCode) {
            Guarded([this] { btnCodeSearchClick(); });
            // Consumed, so that Enter does not also reach the dialog's own key handling.
            return true;
        }
        if (enter && watched == dgLablName) {
            btnOKClick();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == GroupBox1) {
        BackgroundDblClick();
        // Must be consumed: passed on to the dialog, the same double click would reach
        // mouseDoubleClickEvent and toggle the button straight back.
        return true;
    } else if (event->type() == QEvent::MouseButtonRelease && (watched == jvpnl1 || watched == jvpnl2)) {
        // An event filter sees mouse events before a disabled widget discards them, so a panel
        // without its host has to be excluded here.
        if (static_cast<QWidget *>(watched)->isEnabled())
            OpenWebPage(watched);
    }
    return QDialog::eventFilter(watched, event);
}

// Shows the registered dialog and returns the sheet chosen. The optional result receives the
// closing code, which tells a cancel from an applied sample (mrNo), as both return no sheet.
std::optional<TXQSheetInfo> ChooseSheetProduct(int *result)
{
    if (!frm_SelectSheet) {
        if (result)
            *result = mrCancel;
        return std::nullopt;
    }
    const int r = frm_SelectSheet->ShowModal();
    if (result)
        *result = r;
    // The answer counts only with mrOk: the wizard buttons also take one and then close the dialog
    // with mrCancel.
    if (r != mrOk || !frm_SelectSheet->Answer())
        return std::nullopt;
    // Only the sheet data is passed on; the product's names and its orientation remain available
    // through Answer.
    return frm_SelectSheet->Answer()->SheetInfo;
}
