#pragma once
// The serial-number and date text: a template whose tokens give a running
// number in decimal or hexadecimal, today's date in four forms and the time
// in three. The screen shows it for the start number; every printed label
// gets the number in turn.
#include "XQDCustomLabel.h"
#include "XQDPrintLinks.h"

#include <QDateTime>
#include <functional>
#include <optional>

// English date as "Sun, March 2nd, 2025".
QString EnglishDate(const QDate &Date);
// A serial-number template expanded for number ANo with at least
// NumberWidth digits (at most MaxSerialNumberWidth), the date and time read
// from Clock for each token.
QString TokenizeTemplate(const QString &AText, long long ANo, int NumberWidth,
                         const std::function<QDateTime()> &Clock);
// The same, or nothing when the text would pass Limit characters: the
// expansion ends there.
std::optional<QString> TokenizeTemplateWithin(const QString &AText, long long ANo, int NumberWidth,
                                              const std::function<QDateTime()> &Clock, qsizetype Limit);
// The most digits a serial number is padded to: more than any label can show
// on one line (a 420 mm line holds about 500 digits of a 4-point font).
inline constexpr int MaxSerialNumberWidth = 500;
// The longest template the property dialog's edit holds.
inline constexpr int MaxSerialTemplateLength = 32767;
// The longest caption a serial-number text takes: what the longest template
// gives when every ten characters of it are a "{SERIALNO}" at the widest
// width. A file asking for more would cost its whole length at every check,
// open and print.
inline constexpr qsizetype MaxSerialCaptionLength =
    MaxSerialTemplateLength / 10 * MaxSerialNumberWidth + MaxSerialTemplateLength % 10;

class TXQFxLabel : public TXQCustomLabel, private TXQSerialLink {
public:
    explicit TXQFxLabel(TXQDesignSurface *AOwner);

    int StartNo() const { return FStartNo; }
    void SetStartNo(int v) { FStartNo = v; }
    int EndNo() const { return FEndNo; }
    void SetEndNo(int v) { FEndNo = v; }
    int StepNo() const { return FStepNo; }
    void SetStepNo(int v) { FStepNo = v; }
    QString TokenStr() const { return FTokenStr; }
    void SetTokenStr(const QString &v) { FTokenStr = v; }
    int NumberWidth() const { return FNumberWidth; }
    void SetNumberWidth(int v) { FNumberWidth = v; }
    bool PaddingZero() const { return FPaddingZero; }
    void SetPaddingZero(bool v) { FPaddingZero = v; }
    bool AutoStep() const { return FAutoStep; }
    void SetAutoStep(bool v) override { FAutoStep = v; }
    bool IsLabelRepeat() const { return FFxLabelRepeat; }
    void SetIsLabelRepeat(bool v) { FFxLabelRepeat = v; }
    int FxLabelRepeatNo() const override { return FFxLabelRepeatNo; }
    void SetFxLabelRepeatNo(int v) { FFxLabelRepeatNo = v; }
    long long CurrentNo() const { return FCurrentNo; }

    // Where the date and time come from; the system clock unless replaced.
    std::function<QDateTime()> Clock = [] { return QDateTime::currentDateTime(); };

    // The template expanded for number ANo, date and time read per token.
    QString Tokenize(const QString &AText, long long ANo) const;
    void StartPrint() override;
    // The number counts on past the 32-bit range of the start and the step.
    void StepIt() override;
    // Print runs count the number on from label to label, and give each
    // number FxLabelRepeatNo consecutive labels while the page repeats them.
    TXQSerialLink *SerialLink() override { return this; }
    // The dialog whatever the mode; True on OK.
    bool ShowPropertyEditor(int Mode) override;
    void Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
               long double ClipAdjY) override;

private:
    void InitializeSerial() override {}
    bool RepeatsOnLabels() const override { return true; }

    int FStartNo = 1;
    int FEndNo = 0;
    int FStepNo = 1;
    QString FTokenStr;
    int FNumberWidth = 1;
    bool FPaddingZero = false;
    bool FAutoStep = true;
    bool FFxLabelRepeat = false;
    int FFxLabelRepeatNo = 0;
    long long FCurrentNo = 0;
};
