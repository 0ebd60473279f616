#pragma once
// The main program's settings under ProgramRegKey: the values read at start
// (each default written when missing), the view switches written back at
// close, and the list of recent design files in the section "DesignFiles".
#include "Colors.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class TRegistry;

enum class TSettingKind { String, Boolean, Integer, Float };

// One value of the start-up table, in reading order, with its default as it
// is written for a fresh user.
struct TSettingDefault {
    QString name;
    TSettingKind kind;
    QVariant value;
};

// What the defaults depend on: the machine, the user and this build.
struct TSettingsEnvironment {
    QString programDir;   // folder of the running executable, ending "/"
    QString documentsDir; // the user's documents folder, ending "/"
    QString buildText;    // the program file's version text
    int mnPGUpdate = 1;   // 2 when the version ini says "OK"
};

// The values the main window keeps in memory after reading.
struct TMainSettings {
    bool DriveNameChk = false;
    // View switches, in reading order.
    bool ShowBasicToolbar = true, ShowFontToolbar = true, ShowLeftToolbar = true, ShowStatusline = true,
         ShowRuler = true, ShowDataWindow = true, ShowEditWindow = true, ShowImageWindow = true,
         ShowLeftWindow = true, ShowTipWindow = true, ShowMOVNoticeWindow = true;
    bool mbShowSelectSheet = false;
    QString XQActivePrinter, XQPrinter1, XQPrinter2;
    long double XQPrinter1_LeftMargin = 0, XQPrinter1_TopMargin = 0;
    long double XQPrinter2_LeftMargin = 0, XQPrinter2_TopMargin = 0;
    bool ClippingEnabled = false, ClippingInner = false, ClippingOuter = false;
    bool ClippingScreenEnabled = true;
    int ImagePrintMode = 1;
    long double LabelOutlineWidth = 0.1L;
    TColor LabelOutlineColor = 0xC0C0C0;
    int MaxUndoLevel = 100;
    int mnMaxImageUndoLevel = 50;
    bool ShowTextBorder = true;
    TColor TextBorderColor = 0xB3B3B3;
    int TextBorderLength = 4;
    QString mstrDefaultSheetComp, mstrDefaultSheetType, mstrDefaultSheetCode;
    QString XQAddressDir, XQAddressDir2, XQDataDir, XQDataDir2, XQDesignDir, XQDesignDir2;
    QString XQ7Dir, XQHelpDir, XQTempDir, XQImageDir, XQTemplateDir;
    QString XQBaseDir; // set only by the path repair; the caller fills it before
    // The offsets page 0 receives: slot 1 when ActivePrinter is exactly
    // "Printer1", else slot 2.
    long double Page0LeftMargin() const;
    long double Page0TopMargin() const;
};

// The key of every setting and its section of recent design files.
extern const QString kDesignFilesSection;
// The marker of the documents folder at the start of a stored default path.
extern const QString kDocumentsMarker; // "내 문서/"

// The start-up table for an environment, in reading order (DriveNameChk is
// not in it: it is never written at start).
std::vector<TSettingDefault> StartupSettingDefaults(const TSettingsEnvironment &env);

// The settings reader: for each value of the table, writes the default when
// the value is missing (or stored as something that is not its kind) and
// reads it. Runs the path repair while DriveNameChk is off. Does nothing
// when the key cannot be opened.
void ReadProgramSettings(TRegistry &reg, const TSettingsEnvironment &env, TMainSettings &s);

// The view switches written back when the main window closes.
struct TCloseViewState {
    bool ShowBasicToolbar = true, ShowFontToolbar = true, ShowStatusline = true, ShowRuler = true,
         ShowDataWindow = true, ShowEditWindow = true, ShowImageWindow = true, ShowLeftWindow = true,
         ShowTipWindow = true, ShowSelectSheetWindow = true, ShowMOVNoticeWindow = true;
};
void WriteCloseSettings(TRegistry &reg, const TCloseViewState &v);

// Collapses every doubled separator of a stored folder once and trims blanks;
// false when the value holds no doubled separator.
bool RepairDoubledSeparator(const QString &value, QString &repaired);

// The path repair on the open settings key: every stored folder holding a
// doubled separator is collapsed, written back and put into its fields.
// True when any value needed it.
bool RepairStoredFolders(TRegistry &reg, TMainSettings &s);

// A stored default path with the documents marker (in either spelling) turned
// into the documents folder; other paths unchanged.
QString ResolveDocumentsMarker(const QString &stored, const QString &documentsDir);

// The recent design files: one list of at most 15 behind the file menu and
// both recent-file managers.
class TRecentDesignFiles {
public:
    static constexpr int kCapacity = 15;
    const QStringList &Items() const { return m_items; }
    bool IsEmpty() const { return m_items.isEmpty(); }
    // Puts a file first; an entry already in the list moves up.
    void Add(const QString &fileName);
    void Remove(const QString &fileName);
    // True when there was anything to clear.
    bool Clear();
    void Load(TRegistry &reg, const QString &key);
    void Save(TRegistry &reg, const QString &key) const;

private:
    QStringList m_items;
};

// "Plakato_Ver.ini" [DGNF_ENV] PG_UPDATE: 2 when it reads "OK" trimmed, else 1.
int ReadPGUpdate(const QString &iniPath);
