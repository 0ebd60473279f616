#pragma once
// The box for the serial numbers of a 1D barcode. The object keeps them as
// 80-bit numbers, and an EAN serial has thirteen digits: a spin box stops at
// nine, one of doubles rounds past fifteen. This box holds whole numbers of up
// to eighteen digits with a sign, every digit exact.
#include <QLineEdit>

class TXQSerialNumberEdit : public QLineEdit {
public:
    explicit TXQSerialNumberEdit(QWidget *parent = nullptr);
    // Shows the whole part of v; value() gives v back exactly, fraction and
    // all, for as long as the shown text is not changed.
    void setValue(long double v);
    // The typed number; 0 for an empty box or a lone sign.
    long double value() const;

private:
    long double FValue = 0;
    QString FShown;
};
