/*
 * Declares the settings and operations that the barcode classes use for GS1 data. TpsGS1 holds two
 * choices, the FNC1 mode and the notation the text is typed in, and SolveGS1 applies them. The
 * other methods work on the text passed in and keep nothing between calls. Problems come back
 * through the TpsErrRecord argument. Rows of the identifier table are referred to by index, with
 * -1 for none.
 */
#pragma once
// GS1 input preparation: turns a typed GS1 element string into the data
// stream in which variable-length elements end with the group separator, and
// checks application identifiers against the table of known ones.
#include "psBarcodeError.h"

#include <QString>

class TpsBarcodeOwner;

enum TpsFNC1Type { fnc1None, fnc1FirstPosition, fnc1SecondPosition, fnc1GS1 };
enum TpsFNC1InputType { gs1Separators, gs1Percent, gs1Classic, gs1Tilde };
enum TpsAIType {
    aiInteger, aiFloat, aiString, aiDate, aiDateTimeMinutes, aiDateTimeSeconds, aiISO_Country,
    aiISO_CountryMulti, aiISO_Currency
};
enum TpsCheckSum {
    chUndefined, chNone, chGS, chMod10, chMod43, chMod11, chMod11_10, chMod37_2, chReedSolomon, chCRC,
    chGS1_Standard, chGS1_4DigitPrice, chGS1_5DigitPrice
};

// Character 29 is the ASCII group separator.
constexpr QChar psGS1Separator = QChar(29);

// LenMin and LenMax bound the value without its identifier.
struct TpsGS1Item {
    QString AI;
    bool FNC1 = false;
    QString Title;
    QString Description;
    TpsAIType AIType = aiString;
    int LenMin = 0;
    int LenMax = 0;
    TpsCheckSum CheckSum = chNone;
    bool SecUsed = false;
    QString SecTitle;
    QString SecDescription;
    TpsAIType SecAIType = aiString;
    int SecLenMin = 0;
    int SecLenMax = 0;
};

// Fixes the size of the table in psGS1.cpp and the limit in idxOK; change it together with the
// rows.
constexpr int psGS1ItemCount = 115;
const TpsGS1Item &GS1Item(int idx);

class TpsGS1 {
public:
    explicit TpsGS1(TpsBarcodeOwner *owner = nullptr) : FBarcodeComponent(owner) {}

    TpsFNC1Type FNC1Type() const { return FFNC1Type; }
    void SetFNC1Type(TpsFNC1Type v);
    TpsFNC1InputType FNC1InputType() const { return FFNC1Input; }
    void SetFNC1InputType(TpsFNC1InputType v);
    void Assign(const TpsGS1 &source);

    QString SolveGS1(const QString &barcode, TpsErrRecord &err) const;
    QString Prepare(const QString &s, TpsErrRecord &err) const;
    QString PreparePerc(const QString &s, TpsErrRecord &err) const;
    QString PrepareTilde(const QString &s, TpsErrRecord &err) const;
    int Verify(const QString &s, TpsErrRecord &err) const;
    static int LocateAI(const QString &ai);
    // Also rejects the -1 from LocateAI, so its result can be tested directly.
    static bool idxOK(int idx) { return idx >= 0 && idx < psGS1ItemCount; }
    bool VerifyAI(const QString &ai, const QString &value, TpsErrRecord &err) const;
    bool VerifyAI(int aiIdx, const QString &value, TpsErrRecord &err) const;
    // The idx-th (from 0) element of a classic element string; its row or -1.
    int GetElement(const QString &s, int idx, QString &ai, QString &value) const;
    QString GetElementVisual(int idx, const QString &ai, const QString &value, TpsErrRecord &err) const;
    QString GetDescription(const QString &s) const;
    static QString DecodeDateString(const QString &s);
    bool CalcCheckDigit() const { return false; }
    bool IsSpecial() const { return false; }
    QString RemoveCommands(const QString &s) const { return s; }

private:
    // Used for change notifications and never deleted by this class.
    TpsBarcodeOwner *FBarcodeComponent = nullptr;
    TpsFNC1Type FFNC1Type = fnc1None;
    TpsFNC1InputType FFNC1Input = gs1Separators;
};
