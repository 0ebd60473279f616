#pragma once
// The payload texts of a 2D barcode object: the QR content forms built from
// the columns of the current record (text, URL, e-mail, phone, SMS, business
// card), and a typed payload split back into the dialog's boxes.
#include <QString>
#include <array>

// The field lists of the 2D dialog, in the order the object keeps their indexes.
enum T2DFieldList {
    flText, flUrlEmail, flSmsNum, flSmsText, flAddName, flAddCompany, flAddAddr, flAddTel1, flAddTel2,
    flAddEmail, flAddUrl, flAddMemo, fl2DFieldListCount
};

// The record as the lists see it: whether the data link has a bound field,
// and per list whether a column is chosen and that column's value.
struct TXQ2DRecord {
    struct Choice {
        bool Chosen = false;
        QString Value;
    };
    bool FieldBound = false;
    std::array<Choice, fl2DFieldListCount> Lists;
};

// The field-linked payload of a dialog page (4 text, 5 URL/e-mail/phone by
// kind 1-3, 6 SMS, 7 business card; any other page gives an empty text).
QString FieldPayload(int page, int kind, const TXQ2DRecord &record);

// The typed boxes of the 2D dialog.
struct TXQ2DTypedBoxes {
    QString memBarCode, txtQRUrlEmail, txtSMS, memSMS;
    QString txtQRAddName, txtQRAddCompany, txtQRAddAddress, txtQRAddTel1, txtQRAddTel2, txtQRAddEmail,
        txtQRAddURL, memQRAddNote;
};

// A typed payload split back into the boxes of its page (0 text, 1 URL/e-mail/
// phone by kind 1-3, 2 SMS, 3 business card).
TXQ2DTypedBoxes SplitTypedPayload(int page, int kind, const QString &payload);
