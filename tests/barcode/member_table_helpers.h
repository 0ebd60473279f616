#pragma once
// A page's merge data as the main window binds it (TXQDesigner::SetDataSource):
// two members with a code, a postal code and a name, open or closed, and a
// current member that moves as a print run or the member list moves it.
#include "XQDataSet.h"
#include "XQDesigner.h"

#include <QBuffer>

#include <QStringList>
#include <QVector>
#include <algorithm>

class MemberTable : public TXQDataSet {
public:
    QStringList Columns{QStringLiteral("코드"), QStringLiteral("우편"), QStringLiteral("이름")};
    QVector<QStringList> Rows{{QStringLiteral("ROW-ONE"), QStringLiteral("06236"), QStringLiteral("Kim")},
                              {QStringLiteral("ROW-TWO"), QStringLiteral("13487"), QStringLiteral("Lee")}};
    int Current = 0;
    bool Open = true;

    bool Active() const override { return Open; }
    bool IsOpen() const override { return Open; }
    QStringList FieldNames() const override { return Columns; }
    QString DisplayText(const QString &name) const override
    {
        const int i = Columns.indexOf(name);
        return Open && i >= 0 ? Rows[Current].value(i) : QString();
    }
    int RecordCount() const override { return Open ? Rows.size() : 0; }
    bool FirstFieldNull() const override { return !Open; }
    int RecNo() const override { return Current; }
    void SetRecNo(int v) override
    {
        Current = std::clamp(v, 0, static_cast<int>(Rows.size()) - 1);
        emit DataChange();
    }
    void DisableControls() override {}
    void EnableControls() override {}
};

// Every object of the page as the design-file writer writes it.
inline QByteArray ObjectBytes(TXQDesigner &page)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    page.SaveAllObjectToStream(b);
    return b.data();
}
