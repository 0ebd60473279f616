#include "XQSerialNumberEdit.h"

#include <QRegularExpressionValidator>

namespace {

// Eighteen digits: every such number is exact in a 64-bit integer and in the
// 80-bit number the object keeps.
constexpr long double kLargestExact = 999999999999999999.0L;

} // namespace

TXQSerialNumberEdit::TXQSerialNumberEdit(QWidget *parent) : QLineEdit(parent)
{
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,18}")), this));
    setText(QStringLiteral("0"));
    FShown = text();
}

void TXQSerialNumberEdit::setValue(long double v)
{
    FValue = v;
    const QString whole = v >= -kLargestExact && v <= kLargestExact
                              ? QString::number(static_cast<long long>(v))
                              : QString::number(static_cast<double>(v), 'f', 0);
    // Set before the text, so that whoever hears of the change reads v.
    FShown = whole;
    setText(whole);
}

long double TXQSerialNumberEdit::value() const
{
    if (text() == FShown)
        return FValue;
    return static_cast<long double>(text().toLongLong());
}
