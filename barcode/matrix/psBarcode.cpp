#include "psBarcode.h"

#include "FontSubstitution.h"
#include "ModalRunner.h"
#include "psDataMatrix.h"
#include "psQRCode.h"
#include "uCommon.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QSpinBox>
#include <QSvgGenerator>

// ---------------------------------------------------------------- engine

TpsBarcodeComponent::TpsBarcodeComponent()
    : FCaptionUpper(std::make_unique<TpsBarcodeCaption>(this, cpUpper)),
      FCaptionBottom(std::make_unique<TpsBarcodeCaption>(this, cpBottom)),
      FCaptionHuman(std::make_unique<TpsBarcodeCaption>(this, cpHuman)),
      FHorzLines(std::make_unique<TpsHorzLines>([this] { DoUpdate(); })),
      FQuietZone(std::make_unique<TpsQuietZone>(this)), FParams(std::make_unique<TpsParams>(this)),
      FPixels(std::make_unique<TpsMatrix>()), FErrorInfo(std::make_unique<TpsBarcodeError>(this))
{
    FBarCode = QStringLiteral("9771210107001");
}

TpsBarcodeComponent::TpsBarcodeComponent(TNotifyEvent updateCallback) : TpsBarcodeComponent()
{
    FOnUpdateBarcodeParent = std::move(updateCallback);
}

TpsBarcodeComponent::~TpsBarcodeComponent()
{
    // The companions must not call back into a half-destroyed engine.
    FOnUpdateBarcodeParent = nullptr;
    OnUpdate = nullptr;
    ++FUpdateLock;
}

QString TpsBarcodeComponent::About() const
{
    return QStringLiteral("Plakato 8 2D barcode engine: QR Code, Micro QR Code and Data Matrix ECC 200.");
}

void TpsBarcodeComponent::DoUpdate()
{
    if (FUpdateLock > 0)
        return;
    if (OnUpdate)
        OnUpdate();
    if (FOnUpdateBarcodeParent)
        FOnUpdateBarcodeParent();
}

void TpsBarcodeComponent::SetBarCode(const QString &value)
{
    if (value == FBarCode)
        return;
    FBarCode = value;
    BarcodeComplete();
    FCaptionUpper->UpdateCaption();
    DoUpdate();
    if (OnChangeBarCode)
        OnChangeBarCode();
}

void TpsBarcodeComponent::SetBarcodeSymbology(TpsBarcodeSymbology value)
{
    if (value == bcCodablockF || value == bcCode16K || value == FBarcodeSymbology)
        return;
    FBarcodeSymbology = value;
    if (!(FOptions & boNoUpdateAfterSymbologyChange)) {
        TpsBarCodeInfo info;
        pskit::SymbologyInfo(value, FBarCode, info);
        SetBarCode(info.InitValue);
    }
    if (OnChangeTypCode)
        OnChangeTypCode();
    DoUpdate();
}

void TpsBarcodeComponent::SetLinesColor(TColor value)
{
    if (value == FLinesColor)
        return;
    FLinesColor = value;
    DoUpdate();
}

void TpsBarcodeComponent::SetBackgroundColor(TColor value)
{
    if (value == FBackgroundColor)
        return;
    FBackgroundColor = value;
    DoUpdate();
}

void TpsBarcodeComponent::SetAngle(int value)
{
    if (value == FAngle)
        return;
    FAngle = (value / 90) * 90 % 360;
    DoUpdate();
}

void TpsBarcodeComponent::SetOptions(TpsBarcodeOptions value)
{
    if (value == FOptions)
        return;
    FOptions = value;
    DoUpdate();
}

TpsBarCodeInfo TpsBarcodeComponent::GetBarcodeInfo() const
{
    TpsBarCodeInfo info;
    pskit::SymbologyInfo(FBarcodeSymbology, FBarCode, info);
    return info;
}

QString TpsBarcodeComponent::GetSetOfChars() const
{
    // The 2D symbologies take every character; spare the table look-up.
    if (FBarcodeSymbology == bcQRCode || FBarcodeSymbology == bcDataMatrix)
        return QString();
    return GetBarcodeInfo().Chars;
}

QString TpsBarcodeComponent::SolveGS1()
{
    TpsErrRecord err;
    err.Err = erOK;
    const QString r = FParams->GS1().SolveGS1(FBarCode, err);
    if (err.Err != erOK)
        BarcodeRaise(err);
    return r;
}

bool TpsBarcodeComponent::CheckBarCode(const QString &s)
{
    if (s.isEmpty())
        FErrorInfo->Execute(erEmptyCode, -1, QString());
    const QString chars = GetSetOfChars();
    if (!chars.isEmpty())
        for (int i = 0; i < s.size(); ++i)
            if (!chars.contains(s[i]))
                FErrorInfo->Execute(erCharOutOfSet, i + 1, QString(s[i]));
    return true;
}

QString TpsBarcodeComponent::EncodeBarCode(const QString &s)
{
    FBars.clear();
    if (!CheckBarCode(s))
        return QString();
    switch (FBarcodeSymbology) {
    case bcDataMatrix:
        // A failed encoding must never leave the previous symbol to be painted.
        FPixels->InitializeWH(0, 0);
        EncodeDataMatrixSymbol(*this);
        break;
    case bcQRCode:
        FPixels->InitializeWH(0, 0);
        EncodeQRSymbol(*this);
        break;
    case bcNone:
        break;
    default:
        // No encoder of this program serves the other symbologies.
        return QString();
    }
    FBars.append(QString());
    return QString();
}

int TpsBarcodeComponent::MinWidth()
{
    EncodeBarCode(FBarCode);
    if (FBars.isEmpty())
        return 100;
    return FBars.first().size();
}

QRect SymbolRectFor(const QRect &r, int angle)
{
    const pskit::psRect pr = pskit::psRect::FromQRect(r);
    const QPoint c = pskit::RectCenter(pr);
    const int w = pskit::RectWidth(pr), h = pskit::RectHeight(pr);
    const int a = ((angle % 360) + 360) % 360;
    const bool quarter = a == 90 || a == 270;
    const int W = quarter ? h : w, H = quarter ? w : h;
    return QRect(QPoint(c.x() - W / 2, c.y() - H / 2), QPoint(c.x() + W / 2 - 1, c.y() + H / 2 - 1));
}

void TpsBarcodeComponent::PaintGuarded(QPainter &painter, const QRect &r)
{
    if (FBarCode.isEmpty())
        FErrorInfo->Execute(erEmptyCode, -1, QString());
    if (!GetBarcodeInfo().Supported)
        FErrorInfo->Execute(erNotSupported, -1, QString());
    const pskit::psRect pr = pskit::psRect::FromQRect(r);
    const QPoint center = pskit::RectCenter(pr);
    if (!(FOptions & boTransparent)) {
        painter.setBrush(TColorToQColor((FOptions & boReflectanceReversal) ? FLinesColor : FBackgroundColor));
        pskit::RotatedRect(painter, pr, center, true, FAngle);
    }
    QRect symbol = SymbolRectFor(r, FAngle);
    EncodeBarCode(FBarCode);
    if (FBars.isEmpty())
        FErrorInfo->Execute(erErrorInBarCode, -1, QString());
    for (QChar ch : FBars.first()) {
        if (ch != QLatin1Char(' '))
            break;
        symbol.setLeft(symbol.left() + 1);
    }
    FCaptionUpper->PaintCaption(painter, symbol, symbol.width(), center);
    FCaptionBottom->PaintCaption(painter, symbol, symbol.width(), center);
    FQuietZone->Paint(painter, symbol);
    if (FBarcodeSymbology == bcQRCode || FBarcodeSymbology == bcDataMatrix)
        FPixels->Paint(painter, symbol, center, this);
}

void TpsBarcodeComponent::PaintBarCode(QPainter &painter, const QRect &r)
{
    FErrorInfo->Init();
    // The painter comes back as the caller left it on every way out, a raise
    // by the error holder included.
    struct SavedPainter {
        QPainter &p;
        explicit SavedPainter(QPainter &painter) : p(painter)
        {
            p.save();
            p.setRenderHint(QPainter::Antialiasing, false);
        }
        ~SavedPainter() { p.restore(); }
    };
    QString caught;
    try {
        SavedPainter saved(painter);
        PaintGuarded(painter, r);
        return;
    } catch (const psBarcodeException &e) {
        caught = e.Message;
    }
    SavedPainter saved(painter);
    FErrorInfo->HandleException(painter, r, caught);
}

void TpsBarcodeComponent::Assign(const TpsBarcodeComponent &source)
{
    ++FUpdateLock;
    FBackgroundColor = source.FBackgroundColor;
    FOptions = source.FOptions;
    FBarcodeSymbology = source.FBarcodeSymbology;
    FLinesColor = source.FLinesColor;
    FBarCode = source.FBarCode;
    FAngle = source.FAngle;
    FCaptionUpper->Assign(*source.FCaptionUpper);
    FCaptionBottom->Assign(*source.FCaptionBottom);
    FCaptionHuman->Assign(*source.FCaptionHuman);
    FErrorInfo->Assign(*source.FErrorInfo);
    FHorzLines->Assign(*source.FHorzLines);
    FQuietZone->Assign(*source.FQuietZone);
    FParams->Assign(*source.FParams);
    --FUpdateLock;
    DoUpdate();
}

void TpsBarcodeComponent::AssignOnlyBarcode(const TpsBarcodeComponent *source)
{
    if (!source)
        return;
    ++FUpdateLock;
    FBackgroundColor = source->FBackgroundColor;
    FOptions = source->FOptions;
    FBarcodeSymbology = source->FBarcodeSymbology;
    FLinesColor = source->FLinesColor;
    FBarCode = source->FBarCode;
    FAngle = source->FAngle;
    FCaptionUpper->Assign(*source->FCaptionUpper);
    FCaptionBottom->Assign(*source->FCaptionBottom);
    FCaptionHuman->Assign(*source->FCaptionHuman);
    FQuietZone->Assign(*source->FQuietZone);
    FParams->Assign(*source->FParams);
    --FUpdateLock;
    DoUpdate();
}

// ---------------------------------------------------------------- control

namespace {

// The generic editor a double click opens: the settings the program uses.
class TpsBarcodeEditor : public QDialog {
public:
    explicit TpsBarcodeEditor(TpsBarcodeComponent &source, QWidget *parent) : QDialog(parent)
    {
        setObjectName(QStringLiteral("psBarcodeEditor"));
        setWindowTitle(QStringLiteral("2D barcode"));
        auto *form = new QFormLayout(this);
        symbology = new QComboBox(this);
        symbology->setObjectName(QStringLiteral("cbSymbology"));
        symbology->addItem(QStringLiteral("QR Code"), static_cast<int>(bcQRCode));
        symbology->addItem(QStringLiteral("DataMatrix"), static_cast<int>(bcDataMatrix));
        symbology->setCurrentIndex(source.BarcodeSymbology() == bcDataMatrix ? 1 : 0);
        text = new QLineEdit(source.BarCode(), this);
        text->setObjectName(QStringLiteral("edBarCode"));
        angle = new QComboBox(this);
        angle->setObjectName(QStringLiteral("cbAngle"));
        for (int a : {0, 90, 180, 270})
            angle->addItem(QString::number(a), a);
        angle->setCurrentIndex(std::max(0, angle->findData(((source.Angle() % 360) + 360) % 360)));
        form->addRow(QStringLiteral("Symbology"), symbology);
        form->addRow(QStringLiteral("Text"), text);
        form->addRow(QStringLiteral("Angle"), angle);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        form->addRow(buttons);
    }
    QComboBox *symbology;
    QLineEdit *text;
    QComboBox *angle;
};

} // namespace

TpsCustomBarcode::TpsCustomBarcode(QWidget *parent)
    : QWidget(parent), FBarcodeComponent(std::make_unique<TpsBarcodeComponent>())
{
    FBarcodeComponent->OnUpdate = [this] { RefreshBarcode(); };
    setFont(QFont(SubstitutedFamily(QStringLiteral("Arial")), 16));
    const int h = 80;
    int w = 2 * h;
    try {
        w = std::max(w, FBarcodeComponent->MinWidth());
    } catch (const psException &) {
    }
    resize(w, h);
}

TpsCustomBarcode::~TpsCustomBarcode() { FBarcodeComponent->OnUpdate = nullptr; }

void TpsCustomBarcode::SetBarCode(const QString &value)
{
    if (value == FBarcodeComponent->BarCode())
        return;
    FBarcodeComponent->SetBarCode(value);
    if (Options() & boAutoHint)
        setToolTip(GetHint());
    RefreshBarcode();
}

void TpsCustomBarcode::SetBarcodeSymbology(TpsBarcodeSymbology value)
{
    if (value == bcCodablockF || value == bcCode16K) {
        MsgInfo(this, QStringLiteral("Sorry,not supported now."));
        return;
    }
    if (value == FBarcodeComponent->BarcodeSymbology())
        return;
    FBarcodeComponent->SetBarcodeSymbology(value);
    RefreshBarcode();
}

void TpsCustomBarcode::SetLinesColor(TColor value)
{
    if (value == LinesColor())
        return;
    FBarcodeComponent->SetLinesColor(value);
    RefreshBarcode();
}

void TpsCustomBarcode::SetBackgroundColor(TColor value)
{
    if (value == BackgroundColor())
        return;
    FBarcodeComponent->SetBackgroundColor(value);
    RefreshBarcode();
}

void TpsCustomBarcode::SetAngle(int value)
{
    if (value == Angle())
        return;
    FBarcodeComponent->SetAngle(value);
    RefreshBarcode();
}

void TpsCustomBarcode::SetOptions(TpsBarcodeOptions value)
{
    if (value == Options())
        return;
    FBarcodeComponent->SetOptions(value);
    if (Options() & boAutoSize) {
        const int mw = FBarcodeComponent->MinWidth(); // unguarded: errors reach the caller
        if (width() < mw)
            resize(mw, height());
    }
    RefreshBarcode();
}

void TpsCustomBarcode::PaintBarCode(QPainter &painter, const QRect &r)
{
    // The engine turns its own errors into the error graphic.
    FBarcodeComponent->PaintBarCode(painter, r);
}

QImage TpsCustomBarcode::BarcodeToImage()
{
    QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setFont(font());
    PaintBarCode(p, QRect(0, 0, width(), height()));
    return image;
}

QPicture TpsCustomBarcode::BarcodeToPicture()
{
    QPicture picture;
    QPainter p(&picture);
    p.setFont(font());
    PaintBarCode(p, QRect(0, 0, width(), height()));
    p.end();
    picture.setBoundingRect(QRect(0, 0, width(), height()));
    return picture;
}

void TpsCustomBarcode::CopyToClipboard() { QApplication::clipboard()->setImage(BarcodeToImage()); }

void TpsCustomBarcode::CopyToClipboardWMF()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size());
    svg.setViewBox(QRect(QPoint(0, 0), size()));
    {
        QPainter p(&svg);
        p.setFont(font());
        PaintBarCode(p, QRect(0, 0, width(), height()));
    }
    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("image/svg+xml"), buffer.data());
    QApplication::clipboard()->setMimeData(mime);
}

void TpsCustomBarcode::Assign(const TpsCustomBarcode &source)
{
    FBarcodeComponent->Assign(*source.FBarcodeComponent);
    setFont(source.font());
    RefreshBarcode();
}

void TpsCustomBarcode::AssignOnlyBarcode(const TpsCustomBarcode *source)
{
    if (!source)
        return;
    FBarcodeComponent->AssignOnlyBarcode(source->FBarcodeComponent.get());
    setFont(source->font());
    RefreshBarcode();
}

QString TpsCustomBarcode::BarcodeTypeName() const { return pskit::SymbologyEnumName(BarcodeSymbology()); }

QString TpsCustomBarcode::GetHint() const
{
    const TpsBarCodeInfo info = GetBarcodeInfo();
    return QStringLiteral("Symbology  name : %1\r\nEnumerated name : %2\r\nSymbology type  : %3\r\n"
                          "Current value   : %4\r\nCharset         : %5\r\n")
        .arg(info.Name, pskit::SymbologyEnumName(info.SelectedSymbology), pskit::SymbolTypeEnumName(info.SymbolType),
             BarCode(), QString());
}

void TpsCustomBarcode::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font());
    PaintBarCode(p, rect());
}

void TpsCustomBarcode::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!OnDblClick && (Options() & boEnableEditor)) {
        TpsBarcodeEditor editor(*FBarcodeComponent, this);
        if (ModalRunner::Current().RunDialog(editor) == QDialog::Accepted) {
            TpsBarcodeComponent edited;
            edited.Assign(*FBarcodeComponent);
            edited.SetOptions(edited.Options() | boNoUpdateAfterSymbologyChange);
            edited.SetBarcodeSymbology(static_cast<TpsBarcodeSymbology>(editor.symbology->currentData().toInt()));
            edited.SetBarCode(editor.text->text());
            edited.SetAngle(editor.angle->currentData().toInt());
            edited.SetOptions(Options());
            FBarcodeComponent->Assign(edited);
        }
        return;
    }
    if (OnDblClick)
        OnDblClick();
    QWidget::mouseDoubleClickEvent(event);
}

bool TpsCustomBarcode::event(QEvent *event)
{
    if (event->type() == static_cast<QEvent::Type>(psBarcodeRefreshEvent)) {
        update();
        return true;
    }
    return QWidget::event(event);
}
