#pragma once
// Writing one product of the catalogue back as the catalogue editor saves it:
// the part codes every reader agrees on, the checks that keep labels on their
// sheet, and the product row with all its parts written in one transaction.
#include "XQSheetRecords.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Part shapes offered for a mixed product's part, and the codes stored for
// them: "사각형" 1, "원" 3 (a stored 2 also reads as a rectangle).
QStringList PartShapeItems();
QString PartShapeCode(int item);
int PartShapeItem(const QString &code);
// Part holes: "없슴" 0, "사각형" 1, "원" 3.
QStringList PartHoleItems();
QString PartHoleCode(int item);
int PartHoleItem(const QString &code);

// The editor's values, lengths in millimetres.
struct TProductEdit {
    int LABL_NOXX = 999999; // no product
    QString description;
    QString sheetCode;
    TColor sheetColor = clWhite, labelColor = clWhite;
    long double sheetWidth = 0, sheetHeight = 0;
    int labelType = 1; // 1 rectangle, 2 ellipse, 3 picture
    int rows = 1, cols = 1;
    long double marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    long double distRows = 0, distCols = 0, roundWidth = 0, roundHeight = 0;
    bool externalPicture = false; // IMAG_GUBN 1, else 2
    QString picturePath;
    int holeType = 0; // 0 none, 1 rectangle, 2 ellipse
    long double holeLeft = 0, holeTop = 0, holeWidth = 0, holeHeight = 0;
    // A mixed product: its part lists and the keys of its parts, in part order.
    bool mixed = false;
    TXQMixLBLInfo parts;
    QString mixdNoxx;
};

inline const QString kLabelOffSheet = QStringLiteral("라벨이 용지 밖으로 벗어납니다. 여백과 크기를 확인하세요.");
inline const QString kSaveFailed = QStringLiteral("수정된 내용을 저장중에 에러!!");

// Why the values cannot be saved (kLabelOffSheet, or a text naming the list
// item that is not a number); empty when they can.
QString CheckProductEdit(const TProductEdit &e);

// Writes the product row and, for a mixed product, every part, all or
// nothing; the columns the editor never writes are left alone. False with
// *error set when nothing was written.
bool SaveProductEdit(const QSqlDatabase &db, const TProductEdit &e, QString *error = nullptr);

// The editor's values of product LABL_NOXX read from TA130 (and TA131 for a
// mixed product); false when there is no such row or it cannot be read.
bool LoadProductEdit(const QSqlDatabase &db, int LABL_NOXX, TProductEdit &e);

// What the preview shows for the values.
TXQSheetInfo SheetInfoOfEdit(const TProductEdit &e);

