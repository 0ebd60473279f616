#pragma once
// The sheet catalogue as the selection dialog browses it: makers, their
// product types and the products of a type, each level filtered by the one
// above and keeping a current row; the current product turned into a sheet
// description; the parts of a mixed product; positioning by names; and the
// product-code search with its one-time repair of old catalogue rows.
// No widgets: the dialog and the tests drive it alike.
#include "XQSheetRecords.h"

#include <QHash>
#include <functional>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// ---- codes of the catalogue, mapped one by one (the enums order differently)
TXQHoleStyle HoleStyleFromCode(const QVariant &code);
TXQSheetStyle LabelStyleFromCode(const QVariant &code);
QString LabelGubunFromCode(const QVariant &code);

// A number as an item of a mixed-label list: shortest general form of at most
// 15 significant digits, "." whatever the locale ("105.5", "10").
QString ListNumber(double value);

// A nominal size text that is a number, else empty.
QString NominalSizeText(const QVariant &value);

// The empty A4 sheet the preview shows when there is no product.
TXQSheetInfo CleanSheetInfo();

// What loading one product row gives.
struct TCatalogueProduct {
    TXQSheetInfo info;
    bool oldCatalogue = false; // TA130 has no LABL_WITH (mbOldMDB)
    QString lblWidth, lblHeight; // nominal size texts (mstrLblWidth/Height)
    QString imageFile;           // the picture file a picture product names
};

// A TA130 row as a sheet description. imageDir ends with a separator; mix
// holds the part lists of a mixed product (ignored for an ordinary one).
// hasNominalColumns tells whether the catalogue carries LABL_WITH/LABL_HIGH.
TCatalogueProduct ProductFromRow(const QSqlRecord &row, const QString &imageDir, bool hasNominalColumns,
                                 const TXQMixLBLInfo &mix);

// The part lists of a mixed product from its TA131 rows in part order, with
// the "/"-list of their keys.
TXQMixLBLInfo MixInfoFromRows(const QVector<QSqlRecord> &rows, QString *mixdNoxx);

// One row of the product-code finder.
struct TFoundCode {
    int LABL_NOXX = 0;
    int TYPE_NOXX = 0;
    QString LABL_NAME;
    QString LABL_DESC;
    int C_LABL_NUMS = 0; // labels across × down
};

class TSheetCatalogue {
public:
    // Works on an open catalogue; a closed database leaves every list empty.
    explicit TSheetCatalogue(const QSqlDatabase &db = QSqlDatabase());

    bool Connected() const;
    QSqlDatabase Database() const { return m_db; }
    // Reads the paper sizes and the makers and puts every level on its first row.
    // Throws EDataError when the catalogue cannot be read.
    void Open();

    // ---- the three lists, each with its current row (-1: empty list)
    const QVector<QSqlRecord> &Makers() const { return m_makers; }
    const QVector<QSqlRecord> &Types() const { return m_types; }
    const QVector<QSqlRecord> &Products() const { return m_products; }
    int MakerRow() const { return m_maker; }
    int TypeRow() const { return m_type; }
    int ProductRow() const { return m_product; }
    // Moving a level refilters the levels below it onto their first rows.
    void SetMakerRow(int row);
    void SetTypeRow(int row);
    void SetProductRow(int row);
    // The row of the maker list whose COMP_NAME is name (-1: none); with
    // partial, the first whose name starts with it.
    int FindMaker(const QString &name, bool partial) const;

    QString CompName() const;
    QString TypeName() const;
    QString LablName() const;
    bool HasProduct() const { return m_product >= 0; }

    // The current product as loaded; a clean sheet when there is none.
    const TCatalogueProduct &Current() const { return m_current; }
    // Called after the current product changed (also to none).
    std::function<void()> ProductChanged;

    QString ImageDir; // XQImageDir, ending with a separator

    // Exact, case-sensitive positioning; a level that misses returns to the
    // row it had and answers false.
    bool LocateSheet(const QString &lbComp, const QString &lbType, const QString &lbCode);

    // The TA131 part lists of product nIdx, in part (key) order; sets MixdNoxx.
    TXQMixLBLInfo SetMixLBLInfoFromDB(int nIdx, int nMixLBL);
    QString mstrMixdNoxx;

    // Code and description of every product carrying this code (qTA130Dsp).
    QVector<QPair<QString, QString>> DescRows(const QString &code) const;
    // "mm" or "Inch" for a paper code.
    QString DisplayUnit(const QString &sheetCode) const;

    // ---- product-code finder
    // Products whose code matches the LIKE pattern, in code order.
    QVector<TFoundCode> FindCodes(const QString &pattern) const;
    // The maker of a product type; -1 when the type is unknown.
    int MakerOfType(int typeNoxx) const;
    // The one-time repair of four products that old catalogues list with two
    // labels down: when any of them still has LABL_COLS 2, each gets one label
    // across and 10, 12, 12 and 4 down. Answers the number of rows written.
    static int FixOldCatalogueRows(const QSqlDatabase &db, const QStringList &codes);

private:
    void FilterTypes();
    void FilterProducts();
    void LoadSheetFromCatalogue();
    QVector<QSqlRecord> Select(const QString &sql, const QVariantList &binds = {}) const;

    QSqlDatabase m_db;
    QHash<QString, QString> m_units; // SHET_CODE -> DISP_UNIT
    bool m_hasNominal = false;
    QVector<QSqlRecord> m_makers, m_types, m_products;
    int m_maker = -1, m_type = -1, m_product = -1;
    TCatalogueProduct m_current;
};

// The product codes of the one-time repair, from the settings (empty by default).
QStringList CatalogueFixupCodes();
