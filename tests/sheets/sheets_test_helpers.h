#pragma once
// Catalogue files built by the tests, and a main window double for the sheet dialogs.
#include "SheetMainLink.h"
#include "uCommon.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QVector>
#include <map>
#include <memory>
#include <vector>

class TXQDesigner;

// A catalogue file in a folder of its own, open on a connection of its own.
class TTestCatalogue {
public:
    // The shipped schema and rows (with extra SQL run after them).
    static std::unique_ptr<TTestCatalogue> Shipped(const QString &extraSql = QString());
    // Only the given SQL (the test writes its own tables).
    static std::unique_ptr<TTestCatalogue> FromSql(const QString &sql);
    ~TTestCatalogue();
    QSqlDatabase Db() const;
    QString Path() const { return m_path; }
    // One value by SQL.
    QVariant Value(const QString &sql) const;
    void Exec(const QString &sql) const;

private:
    TTestCatalogue() = default;
    bool Build(const QStringList &files, const QString &sql);
    QTemporaryDir m_dir;
    QString m_path, m_name;
};

// Records what the dialogs do to the main window; pages are real designers.
class TSheetLinkDouble : public ISheetMainLink {
public:
    TSheetLinkDouble();
    ~TSheetLinkDouble() override;
    QWidget *Window() override { return nullptr; }
    void SetOldMDB(bool old) override { mbOldMDB = old; }
    void SetNominalLabelSize(const QString &w, const QString &h) override { mstrLblWidth = w; mstrLblHeight = h; }
    QString NominalLabelWidth() const override { return mstrLblWidth; }
    QString NominalLabelHeight() const override { return mstrLblHeight; }
    QString XQImageDir() const override { return imageDir; }
    QString XQDesignDir() const override { return designDir; }
    QString XQDataDir() const override { return dataDir; }
    bool ShowSelectSheet() const override { return mbShowSelectSheet; }
    void SetShowSelectSheet(bool v) override { mbShowSelectSheet = v; }
    bool MergeDataBound() const override { return dataBound; }
    void SetLandscapeEnabled(bool enabled) override { landscapeEnabled = enabled; }
    void SetLandscapeChecked(bool checked) override { landscapeChecked = checked; }
    void SetCreateDataEnabled(bool enabled) override { createDataEnabled = enabled; }
    int CurrentPage() const override { return current; }
    int PagesInUse() const override;
    bool PageInUse(int slot) const override;
    TXQDesigner *Page(int slot) override;
    void ClearPage(int slot) override;
    void SyncThumbnail(int slot) override { log << QStringLiteral("thumb %1").arg(slot); }
    void RestartWithFirstPage() override;
    QString DocumentName() const override { return documentName; }
    void SetDocumentName(const QString &name) override { documentName = name; log << "name " + name; }
    void DispCurrentDesingfile() override { log << QStringLiteral("disp"); }
    void SetFileMenuEnabled() override { log << QStringLiteral("filemenu"); }
    bool DocumentModified() const override;
    bool SaveDocument() override { log << QStringLiteral("save"); return true; }
    // As the window asks: only unsaved work is asked about.
    bool LeaveDocument(const QString &question) override
    {
        if (!DocumentModified())
            return true;
        switch (MsgYesNoCancel(nullptr, question)) {
        case 1: return SaveDocument();
        case 2: return true;
        default: return false;
        }
    }
    void OnlyFileClose() override;
    void RunDataWizard(const QString &fileName) override { log << "wizard " + fileName; }
    void OpenUrl(const QUrl &url) override { urls << url; }

    // Opening a sample: the close command answers closeAnswer; the check
    // passes every file and finds a document in one that starts with "DGF",
    // which the load then opens (the converter names convertTo).
    bool FileCloseCommand() override
    {
        log << QStringLiteral("close command");
        if (closeAnswer)
            documentName.clear();
        return closeAnswer;
    }
    TDesignFileCheck CheckDesignFile(const QString &file) override;
    bool LoadCheckedDesign(TDesignFileCheck &checked) override;
    QString SetNewFileVerAutoSave(const TDesignFileCheck &checked, const QString &kind) override
    {
        log << "convert " + kind + " " + checked.FileName;
        return convertTo;
    }
    void ResetToolsAfterOpen() override { log << QStringLiteral("tools"); }
    void ShowFirstPage() override { log << QStringLiteral("first page"); }
    void SetSampleFlag(bool v) override { Flag_Sample = v; }
    bool closeAnswer = true, Flag_Sample = false;
    QString convertTo;

    void AddPage();
    bool mbOldMDB = false;
    QString mstrLblWidth, mstrLblHeight;
    QString imageDir = QStringLiteral("/nonexistent/Image/");
    QString designDir = QStringLiteral("/home/user/Documents/Lumitra/Plakato8/Design/");
    QString dataDir = QStringLiteral("/home/user/Documents/Lumitra/AppData/Data/");
    bool mbShowSelectSheet = true;
    bool dataBound = false;
    bool landscapeEnabled = true, landscapeChecked = false, createDataEnabled = false;
    int current = 0;
    QString documentName;
    QStringList log;
    QVector<QUrl> urls;
    std::vector<std::unique_ptr<TXQDesigner>> pages;
    std::vector<bool> inUse;
};

// Pixel tests: the colour of a TColor, and a near match.
unsigned int RgbOf(int color);
bool NearRgb(unsigned int a, unsigned int b, int tolerance = 8);
