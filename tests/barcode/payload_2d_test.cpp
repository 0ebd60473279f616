// The payload forms of the 2D barcode object: built from a record's columns,
// and a typed payload split back into the dialog's boxes.
#include <gtest/gtest.h>

#include "XQ2DPayload.h"

namespace {

// Only the columns listed are marked chosen, so a column chosen with an empty value stays distinct
// from one not chosen at all. The cases below depend on that: flSmsText chosen as "" gives
// "SMSTO:010:", while leaving it out gives "SMSTO:010".
TXQ2DRecord Record(std::initializer_list<std::pair<T2DFieldList, const char *>> chosen)
{
    TXQ2DRecord r;
    r.FieldBound = true;
    for (const auto &c : chosen) {
        r.Lists[c.first].Chosen = true;
        r.Lists[c.first].Value = QString::fromUtf8(c.second);
    }
    return r;
}

} // namespace

TEST(Payload2D, FieldForms)
{
    // Rows pin the edge cases as well as the plain forms. On pages 4 and 5 an empty or unchosen
    // column gives one space, but kind 0 on page 5 gives an empty payload even with a value. On
    // page 7 a company without a name is dropped, leaving "MECARD:;", and a chosen empty address
    // still writes "ADR:;".
    const struct {
        int page, kind;
        TXQ2DRecord record;
        const char *payload;
    } cases[] = {
        {4, 0, Record({{flText, "라벨 8"}}), "라벨 8"},
        {4, 0, Record({{flText, ""}}), " "},
        {4, 0, Record({}), " "},
        {5, 1, Record({{flUrlEmail, "abc"}}), "URL:abc"},
        {5, 2, Record({{flUrlEmail, "abc"}}), "mailto:abc"},
        {5, 3, Record({{flUrlEmail, "010"}}), "TEL:010"},
        {5, 1, Record({{flUrlEmail, ""}}), " "},
        {5, 1, Record({}), " "},
        {5, 0, Record({{flUrlEmail, "abc"}}), ""},
        {6, 0, Record({{flSmsNum, "010"}, {flSmsText, ""}}), "SMSTO:010:"},
        {6, 0, Record({{flSmsNum, "010"}}), "SMSTO:010"},
        {6, 0, Record({{flSmsNum, "010"}, {flSmsText, "hi"}}), "SMSTO:010:hi"},
        {7, 0, Record({{flAddName, "Kim"}, {flAddCompany, "Acme"}, {flAddTel1, "12-34"}}),
         "MECARD:N:Kim(Acme);TEL:12-34;;"},
        {7, 0, Record({{flAddCompany, "Acme"}}), "MECARD:;"},
        {7, 0, Record({{flAddName, "Kim"}, {flAddAddr, ""}, {flAddMemo, "x"}}), "MECARD:N:Kim;ADR:;NOTE:x;;"},
        {3, 0, Record({{flText, "x"}}), ""},
    };
    // Several rows share a page and kind, so the failure message adds the expected payload to tell
    // them apart.
    for (const auto &c : cases)
        EXPECT_EQ(FieldPayload(c.page, c.kind, c.record), QString::fromUtf8(c.payload))
            << "page " << c.page << " kind " << c.kind << " " << c.payload;
    // With no field bound the text and URL pages give nothing, SMS its prefix.
    TXQ2DRecord unbound;
    // QString compares null and empty as equal, so these two checks accept either.
    EXPECT_EQ(FieldPayload(4, 0, unbound), QString());
    EXPECT_EQ(FieldPayload(5, 1, unbound), QString());
    EXPECT_EQ(FieldPayload(6, 0, unbound), QStringLiteral("SMSTO:"));
}

// Pages are numbered 0 to 3 here, where FieldPayload takes 4 to 7 for the same forms: the card is
// 3 when split and 7 when built.
TEST(Payload2D, TypedPayloadBackIntoTheBoxes)
{
    EXPECT_EQ(SplitTypedPayload(0, 0, QStringLiteral("plain")).memBarCode, QStringLiteral("plain"));
    EXPECT_EQ(SplitTypedPayload(1, 1, QStringLiteral("URL:abc")).txtQRUrlEmail, QStringLiteral("abc"));
    // The prefix is in capitals although FieldPayload writes "mailto:", so the split must not
    // depend on its case.
    EXPECT_EQ(SplitTypedPayload(1, 2, QStringLiteral("MAILTO:abc")).txtQRUrlEmail, QStringLiteral("abc"));
    EXPECT_EQ(SplitTypedPayload(1, 3, QStringLiteral("TEL:010")).txtQRUrlEmail, QStringLiteral("010"));
    const TXQ2DTypedBoxes sms = SplitTypedPayload(2, 0, QStringLiteral("SMSTO:010:see you"));
    EXPECT_EQ(sms.txtSMS, QStringLiteral("010"));
    EXPECT_EQ(sms.memSMS, QStringLiteral("see you"));
    // Two TEL entries fill the two telephone boxes in the order they come, and the company is
    // taken from the brackets after the name.
    const TXQ2DTypedBoxes card = SplitTypedPayload(
        3, 0, QStringLiteral("MECARD:N:Kim(Acme);ADR:Seoul;TEL:12-34;TEL:56;EMAIL:k@a.kr;URL:a.kr;NOTE:hi;;"));
    EXPECT_EQ(card.txtQRAddName, QStringLiteral("Kim"));
    EXPECT_EQ(card.txtQRAddCompany, QStringLiteral("Acme"));
    EXPECT_EQ(card.txtQRAddAddress, QStringLiteral("Seoul"));
    EXPECT_EQ(card.txtQRAddTel1, QStringLiteral("12-34"));
    EXPECT_EQ(card.txtQRAddTel2, QStringLiteral("56"));
    EXPECT_EQ(card.txtQRAddEmail, QStringLiteral("k@a.kr"));
    EXPECT_EQ(card.txtQRAddURL, QStringLiteral("a.kr"));
    EXPECT_EQ(card.memQRAddNote, QStringLiteral("hi"));
    // Without brackets the whole N value is the name, and a single TEL leaves the second box
    // empty.
    const TXQ2DTypedBoxes nameOnly = SplitTypedPayload(3, 0, QStringLiteral("MECARD:N:Lee;TEL:1;;"));
    EXPECT_EQ(nameOnly.txtQRAddName, QStringLiteral("Lee"));
    EXPECT_TRUE(nameOnly.txtQRAddCompany.isEmpty());
    EXPECT_EQ(nameOnly.txtQRAddTel1, QStringLiteral("1"));
    EXPECT_TRUE(nameOnly.txtQRAddTel2.isEmpty());
    // The field-linked business card splits back into the same parts.
    TXQ2DRecord r;
    r.FieldBound = true;
    for (T2DFieldList l : {flAddName, flAddCompany, flAddTel1}) {
        r.Lists[l].Chosen = true;
        r.Lists[l].Value = l == flAddName ? QStringLiteral("Kim") : l == flAddCompany ? QStringLiteral("Acme")
                                                                                     : QStringLiteral("12-34");
    }
    // FieldPayload gives "MECARD:N:Kim(Acme);TEL:12-34;;" for this record, as in the table above,
    // so changing the card form on one side alone breaks this round trip.
    const TXQ2DTypedBoxes back = SplitTypedPayload(3, 0, FieldPayload(7, 0, r));
    EXPECT_EQ(back.txtQRAddName, QStringLiteral("Kim"));
    EXPECT_EQ(back.txtQRAddCompany, QStringLiteral("Acme"));
    EXPECT_EQ(back.txtQRAddTel1, QStringLiteral("12-34"));
}
