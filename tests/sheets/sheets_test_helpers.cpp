#include "sheets_test_helpers.h"

#include "Colors.h"
#include "XQDesigner.h"

#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

std::unique_ptr<TTestCatalogue> TTestCatalogue::Shipped(const QString &extraSql)
{
    std::unique_ptr<TTestCatalogue> c(new TTestCatalogue);
    const QString src = QStringLiteral(PLAKATO_SOURCE_DIR "/catalogue/");
    if (!c->Build({src + "schema.sql", src + "seed.sql"}, extraSql))
        return nullptr;
    return c;
}

std::unique_ptr<TTestCatalogue> TTestCatalogue::FromSql(const QString &sql)
{
    std::unique_ptr<TTestCatalogue> c(new TTestCatalogue);
    if (!c->Build({}, sql))
        return nullptr;
    return c;
}

// Files run in list order and the extra SQL last, so it can build on the tables and rows they
// made. With -bail, sqlite3 stops at the first error and exits non-zero, which fails the test here
// with its error output.
bool TTestCatalogue::Build(const QStringList &files, const QString &sql)
{
    m_path = m_dir.filePath(QStringLiteral("Lumitra.mdb"));
    // Everything through the input: sqlite3 ignores its input once given commands.
    QString script;
    for (const QString &f : files)
        script += QStringLiteral(".read ") + f + QLatin1Char('\n');
    script += sql + QLatin1Char('\n');
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), m_path});
    p.waitForStarted();
    p.write(script.toUtf8());
    // End of input is what makes sqlite3 exit; without it the wait below would run to its 30
    // seconds.
    p.closeWriteChannel();
    p.waitForFinished(30000);
    if (p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().constData();
        return false;
    }
    // A fresh name for each catalogue lets several be open at once without replacing each other's
    // connection.
    m_name = QStringLiteral("testcat-") + QUuid::createUuid().toString(QUuid::Id128);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(m_path);
    return db.open();
}

TTestCatalogue::~TTestCatalogue()
{
    // The name is still empty when the script failed, as no connection was added then. The
    // temporary handle is gone before removeDatabase runs, which Qt requires.
    if (!m_name.isEmpty()) {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
}

QSqlDatabase TTestCatalogue::Db() const
{
    return QSqlDatabase::database(m_name, false);
}

QVariant TTestCatalogue::Value(const QString &sql) const
{
    QSqlQuery q(Db());
    // A query that yields no row fails the test too, and the caller gets an invalid QVariant.
    if (!q.exec(sql) || !q.next()) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return {};
    }
    return q.value(0);
}

void TTestCatalogue::Exec(const QString &sql) const
{
    QSqlQuery q(Db());
    if (!q.exec(sql))
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

// ---------------------------------------------------------------- link double

TSheetLinkDouble::TSheetLinkDouble() = default;
TSheetLinkDouble::~TSheetLinkDouble() = default;

void TSheetLinkDouble::AddPage()
{
    auto d = std::make_unique<TXQDesigner>();
    d->resize(1200, 1300);
    d->show(); // lays the viewport out, so pages render at their size
    pages.push_back(std::move(d));
    inUse.push_back(true);
}

int TSheetLinkDouble::PagesInUse() const
{
    int n = 0;
    for (bool u : inUse)
        n += u ? 1 : 0;
    return n;
}

bool TSheetLinkDouble::PageInUse(int slot) const
{
    return slot >= 0 && slot < int(inUse.size()) && inUse[slot];
}

TXQDesigner *TSheetLinkDouble::Page(int slot)
{
    return slot >= 0 && slot < int(pages.size()) ? pages[slot].get() : nullptr;
}

void TSheetLinkDouble::ClearPage(int slot)
{
    log << QStringLiteral("clear %1").arg(slot);
    if (TXQDesigner *d = Page(slot)) {
        d->DeleteAll();
        d->Sheet().SetVisible(false);
        // Comes last so the emptied page doesn't count as unsaved work in DocumentModified.
        d->SetModified(false);
    }
}

void TSheetLinkDouble::RestartWithFirstPage()
{
    log << QStringLiteral("restart");
    pages.clear();
    inUse.clear();
    AddPage();
    current = 0;
}

bool TSheetLinkDouble::DocumentModified() const
{
    for (size_t i = 0; i < pages.size(); ++i)
        if (inUse[i] && pages[i]->Modified())
            return true;
    return false;
}

TDesignFileCheck TSheetLinkDouble::CheckDesignFile(const QString &file)
{
    TDesignFileCheck passed;
    passed.Ok = true;
    passed.FileName = file;
    QFile f(file);
    // Needs all three bytes: a missing or shorter file still passes the check, but not as a
    // container.
    passed.AsContainer = f.open(QIODevice::ReadOnly) && f.read(3).startsWith("DGF");
    return passed;
}

bool TSheetLinkDouble::LoadCheckedDesign(TDesignFileCheck &checked)
{
    log << "load " + checked.FileName;
    documentName = checked.AsContainer ? checked.FileName : QString();
    return checked.AsContainer;
}

void TSheetLinkDouble::OnlyFileClose()
{
    log << QStringLiteral("close");
    documentName.clear();
}

unsigned int RgbOf(int color)
{
    return TColorToQColor(static_cast<TColor>(color)).rgb();
}

bool NearRgb(unsigned int a, unsigned int b, int tolerance)
{
    // Each channel is compared alone and the limit is inclusive: with tolerance 8, red 100 matches
    // 108 but not 109. Alpha is ignored.
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}
