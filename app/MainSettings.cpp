/*
 * Loads the program's settings from the registry at start, stores the view switches at close and
 * keeps the list of recent design files. One table of names, kinds and defaults drives the load: a
 * value that is missing or does not read as its kind is replaced in the registry first, then
 * everything is read back and copied into TMainSettings. Folder paths with doubled slashes are
 * mended last, in the registry and in the fields together, through the key the load has opened.
 * The recent files live in a section of their own, which is rewritten whole at each save.
 */
#include "MainSettings.h"

#include "PathJoin.h"
#include "Registry.h"

#include <QHash>
#include <QSettings>

const QString kDesignFilesSection = QStringLiteral("DesignFiles");
const QString kDocumentsMarker = QString::fromUtf16(u"내 문서/");

namespace {

// The same marker with a backslash, so that paths stored with Windows separators resolve as well.
const QString kWindowsDocumentsMarker = QString::fromUtf16(u"내 문서\\");

// An empty sub names the base folder itself. The subs passed in this file end in a slash, as the
// base does.
QString DefaultFolder(const TSettingsEnvironment &env, const QString &sub)
{
    return JoinPath(env.documentsDir, QStringLiteral("Lumitra/Plakato8/") + sub);
}

// True when the stored value is present and reads as its kind; a value that
// does not parse the same whatever the fallback is stored as something else.
bool HoldsKind(const TRegistry &reg, const QString &name, TSettingKind kind)
{
    if (!reg.ValueExists(name))
        return false;
    // Each value is read twice with different fallbacks. An integer stored as 5 gives 5 and 5 and
    // passes; text that is no number gives the fallbacks 0 and 1, which differ, so it fails. A
    // string has nothing to parse, so being present is enough.
    switch (kind) {
    case TSettingKind::String: return true;
    case TSettingKind::Boolean: return reg.ReadBool(name, false) == reg.ReadBool(name, true);
    case TSettingKind::Integer: return reg.ReadInteger(name, 0) == reg.ReadInteger(name, 1);
    case TSettingKind::Float: return reg.ReadFloat(name, 0) == reg.ReadFloat(name, 1);
    }
    return false;
}

void WriteValue(TRegistry &reg, const QString &name, TSettingKind kind, const QVariant &value)
{
    switch (kind) {
    case TSettingKind::String: reg.WriteString(name, value.toString()); break;
    case TSettingKind::Boolean: reg.WriteBool(name, value.toBool()); break;
    case TSettingKind::Integer: reg.WriteInteger(name, value.toInt()); break;
    case TSettingKind::Float: reg.WriteFloat(name, value.toDouble()); break;
    }
}

// Reads without a fallback of its own: ReadProgramSettings has already written a default where the
// value was missing or unreadable.
QVariant ReadValue(const TRegistry &reg, const QString &name, TSettingKind kind)
{
    switch (kind) {
    case TSettingKind::String: return reg.ReadString(name);
    case TSettingKind::Boolean: return reg.ReadBool(name);
    case TSettingKind::Integer: return reg.ReadInteger(name);
    case TSettingKind::Float: return reg.ReadFloat(name);
    }
    return {};
}

} // namespace

long double TMainSettings::Page0LeftMargin() const
{
    // Only the exact text "Printer1" picks the first printer; an empty name or another spelling,
    // even in letter case, falls to the second. Page0TopMargin must keep the same test, or the two
    // margins could come from different printers.
    return XQActivePrinter == QLatin1String("Printer1") ? XQPrinter1_LeftMargin : XQPrinter2_LeftMargin;
}

long double TMainSettings::Page0TopMargin() const
{
    return XQActivePrinter == QLatin1String("Printer1") ? XQPrinter1_TopMargin : XQPrinter2_TopMargin;
}

// The names are both the registry value names and the keys ReadProgramSettings looks up
// afterwards. If one is changed only here, that lookup finds an empty variant, which reads as 0,
// false or empty text. 7Dir must stay ahead of BaseDirectory, whose default is taken from the 7Dir
// value already read.
std::vector<TSettingDefault> StartupSettingDefaults(const TSettingsEnvironment &env)
{
    using K = TSettingKind;
    // These three defaults are stored with the marker in front instead of the real documents path,
    // so they need ResolveDocumentsMarker before they can serve as folders.
    const QString docs = kDocumentsMarker + QStringLiteral("Lumitra/AppData/");
    return {
        {"InstallBuild", K::String, env.buildText},
        {"HomePath", K::String, env.programDir},
        {"ShowBasicToolbar", K::Boolean, true},
        {"ShowFontToolbar", K::Boolean, true},
        {"ShowLeftToolbar", K::Boolean, true},
        {"ShowStatusline", K::Boolean, true},
        {"ShowRuler", K::Boolean, true},
        {"ShowDataWindow", K::Boolean, true},
        {"ShowEditWindow", K::Boolean, true},
        {"ShowImageWindow", K::Boolean, true},
        {"ShowLeftWindow", K::Boolean, true},
        {"ShowTipWindow", K::Boolean, true},
        {"ShowMOVNoticeWindow", K::Boolean, true},
        {"ShowSelectSheetWindow", K::Boolean, true},
        {"ActivePrinter", K::String, QStringLiteral("Printer1")},
        {"Printer1", K::String, QStringLiteral("Printer 1")},
        {"Printer1_LeftMargin", K::Float, 0.0},
        {"Printer1_TopMargin", K::Float, 0.0},
        {"Printer2", K::String, QStringLiteral("Printer 2")},
        {"Printer2_LeftMargin", K::Float, 0.0},
        {"Printer2_TopMargin", K::Float, 0.0},
        {"ShowWizard", K::Boolean, true},
        {"ClippingEnabled", K::Boolean, false},
        {"ClippingInner", K::Boolean, false},
        {"ClippingOuter", K::Boolean, false},
        {"ClippingScreenEnabled", K::Boolean, true},
        {"ImagePrintMode", K::Integer, 1},
        {"LabelOutline_Width", K::Float, 0.1},
        {"LabelOutline_Color", K::Integer, 0xC0C0C0},
        {"MaxUndoLevel", K::Integer, 100},
        {"MaxImageUndoLevel", K::Integer, 50},
        {"ShowTextBorder", K::Boolean, true},
        {"TextBorderColor", K::Integer, 0xB3B3B3},
        {"TextBorderLength", K::Integer, 4},
        {"DefaultSheetComp", K::String, QString()},
        {"DefaultSheetType", K::String, QString()},
        {"DefaultSheetCode", K::String, QString()},
        {"KTInformInterval", K::Integer, 1},
        {"KTInformLastDate", K::Float, 0.0},
        {"DefaultAddressPath", K::String, docs + QStringLiteral("Address")},
        {"DefaultDataPath", K::String, docs + QStringLiteral("Data")},
        {"DefaultDesignPath", K::String, docs + QStringLiteral("Design")},
        {"FirstExecute", K::Integer, 1},
        {"FirstPrint", K::Integer, 1},
        {"PGUpdate", K::Integer, env.mnPGUpdate},
        {"7Dir", K::String, DefaultFolder(env, QString())},
        {"7HelpDir", K::String, DefaultFolder(env, QStringLiteral("Help/"))},
        {"7TempDir", K::String, DefaultFolder(env, QStringLiteral("Temp/"))},
        {"7ImageDir", K::String, DefaultFolder(env, QStringLiteral("Image/"))},
        {"7TemplateDir", K::String, DefaultFolder(env, QStringLiteral("Template/"))},
        {"BaseDirectory", K::String, DefaultFolder(env, QString())},
        {"D7PGAutoUpdate", K::Boolean, true},
    };
}

// Sets repaired only when it returns true. "C:/Data//Old/" becomes "C:/Data/Old/". Outer blanks
// are trimmed only along with such a repair, so a value with blanks but no doubled slash is left
// as it is.
bool RepairDoubledSeparator(const QString &value, QString &repaired)
{
    const QString doubled = QStringLiteral("//");
    if (!value.contains(doubled))
        return false;
    QString v = value;
    v.replace(doubled, QStringLiteral("/"));
    repaired = v.trimmed();
    return true;
}

QString ResolveDocumentsMarker(const QString &stored, const QString &documentsDir)
{
    // The stored text must begin with the marker. With the marker followed by "Data\Old", the rest
    // is cut off behind it, turned into "Data/Old" and joined to documentsDir. Text without a
    // marker comes back unchanged, backslashes included.
    for (const QString &marker : {kDocumentsMarker, kWindowsDocumentsMarker})
        if (stored.startsWith(marker))
            return JoinPath(documentsDir, QString(stored).mid(marker.size()).replace('\\', '/'));
    return stored;
}

void ReadProgramSettings(TRegistry &reg, const TSettingsEnvironment &env, TMainSettings &s)
{
    // If the key does not open, s keeps whatever values it had before the call.
    if (!reg.OpenKey(QStringLiteral("\\Software\\Lumitra\\Plakato8"), true))
        return;

    // Read ahead of the loop, which needs it for HomePath. It is not in the table, so no default
    // is written for it; missing or unreadable counts as false.
    s.DriveNameChk = HoldsKind(reg, "DriveNameChk", TSettingKind::Boolean) && reg.ReadBool("DriveNameChk");

    QHash<QString, QVariant> v;
    for (const TSettingDefault &d : StartupSettingDefaults(env)) {
        QVariant def = d.value;
        if (d.name == QLatin1String("BaseDirectory"))
            def = v.value("7Dir"); // the data folder as read, not as defaulted
        const bool present = HoldsKind(reg, d.name, d.kind);
        // HomePath is overwritten with the current program folder at each start unless
        // DriveNameChk is set; the other values are written only when absent or of the wrong kind.
        if (!present || (d.name == QLatin1String("HomePath") && !s.DriveNameChk))
            WriteValue(reg, d.name, d.kind, def);
        // Read back after a possible write, so v holds what the registry now returns, whether the
        // value is old or has just been set.
        v.insert(d.name, ReadValue(reg, d.name, d.kind));
    }

    s.ShowBasicToolbar = v["ShowBasicToolbar"].toBool();
    s.ShowFontToolbar = v["ShowFontToolbar"].toBool();
    s.ShowLeftToolbar = v["ShowLeftToolbar"].toBool();
    s.ShowStatusline = v["ShowStatusline"].toBool();
    s.ShowRuler = v["ShowRuler"].toBool();
    s.ShowDataWindow = v["ShowDataWindow"].toBool();
    s.ShowEditWindow = v["ShowEditWindow"].toBool();
    s.ShowImageWindow = v["ShowImageWindow"].toBool();
    s.ShowLeftWindow = v["ShowLeftWindow"].toBool();
    s.ShowTipWindow = v["ShowTipWindow"].toBool();
    s.ShowMOVNoticeWindow = v["ShowMOVNoticeWindow"].toBool();
    s.mbShowSelectSheet = v["ShowSelectSheetWindow"].toBool();
    s.XQActivePrinter = v["ActivePrinter"].toString();
    s.XQPrinter1 = v["Printer1"].toString();
    s.XQPrinter1_LeftMargin = v["Printer1_LeftMargin"].toDouble();
    s.XQPrinter1_TopMargin = v["Printer1_TopMargin"].toDouble();
    s.XQPrinter2 = v["Printer2"].toString();
    s.XQPrinter2_LeftMargin = v["Printer2_LeftMargin"].toDouble();
    s.XQPrinter2_TopMargin = v["Printer2_TopMargin"].toDouble();
    s.ClippingEnabled = v["ClippingEnabled"].toBool();
    s.ClippingInner = v["ClippingInner"].toBool();
    s.ClippingOuter = v["ClippingOuter"].toBool();
    s.ClippingScreenEnabled = v["ClippingScreenEnabled"].toBool();
    s.ImagePrintMode = v["ImagePrintMode"].toInt();
    s.LabelOutlineWidth = v["LabelOutline_Width"].toDouble();
    s.LabelOutlineColor = v["LabelOutline_Color"].toInt();
    s.MaxUndoLevel = v["MaxUndoLevel"].toInt();
    s.mnMaxImageUndoLevel = v["MaxImageUndoLevel"].toInt();
    s.ShowTextBorder = v["ShowTextBorder"].toBool();
    s.TextBorderColor = v["TextBorderColor"].toInt();
    s.TextBorderLength = v["TextBorderLength"].toInt();
    s.mstrDefaultSheetComp = v["DefaultSheetComp"].toString();
    s.mstrDefaultSheetType = v["DefaultSheetType"].toString();
    s.mstrDefaultSheetCode = v["DefaultSheetCode"].toString();
    // A default sheet needs all three names.
    if (s.mstrDefaultSheetComp.isEmpty() || s.mstrDefaultSheetType.isEmpty() || s.mstrDefaultSheetCode.isEmpty()) {
        // A partial set, such as a company and a type without a code, is dropped from the fields
        // only; the registry keeps its values.
        s.mstrDefaultSheetComp.clear();
        s.mstrDefaultSheetType.clear();
        s.mstrDefaultSheetCode.clear();
    }
    // Both fields of each pair start out equal. They are copied as stored, so a documents marker
    // is still in front here.
    s.XQAddressDir = s.XQAddressDir2 = v["DefaultAddressPath"].toString();
    s.XQDataDir = s.XQDataDir2 = v["DefaultDataPath"].toString();
    s.XQDesignDir = s.XQDesignDir2 = v["DefaultDesignPath"].toString();
    s.XQ7Dir = v["7Dir"].toString();
    s.XQHelpDir = v["7HelpDir"].toString();
    s.XQTempDir = v["7TempDir"].toString();
    s.XQImageDir = v["7ImageDir"].toString();
    s.XQTemplateDir = v["7TemplateDir"].toString();

    // Runs after the fields are filled, since it overwrites them with the mended paths; earlier,
    // the assignments above would put the old text back.
    if (!s.DriveNameChk)
        RepairStoredFolders(reg, s);
}

// reg must already be open at the settings key. Returns true when at least one value was mended.
bool RepairStoredFolders(TRegistry &reg, TMainSettings &s)
{
    struct Repair {
        const char *name;
        std::vector<QString *> fields;
    };
    // Pairs each stored folder with the fields that carry it, so both change together. HomePath
    // has no field here and is mended in the registry alone.
    const Repair repairs[] = {
        {"7Dir", {&s.XQ7Dir}},
        {"7HelpDir", {&s.XQHelpDir}},
        {"7ImageDir", {&s.XQImageDir}},
        {"7TempDir", {&s.XQTempDir}},
        {"7TemplateDir", {&s.XQTemplateDir}},
        {"BaseDirectory", {&s.XQBaseDir}},
        {"DefaultAddressPath", {&s.XQAddressDir, &s.XQAddressDir2}},
        {"DefaultDataPath", {&s.XQDataDir, &s.XQDataDir2}},
        {"DefaultDesignPath", {&s.XQDesignDir, &s.XQDesignDir2}},
        {"HomePath", {}},
    };
    bool any = false;
    for (const Repair &r : repairs) {
        if (!reg.ValueExists(r.name))
            continue;
        QString fixed;
        if (!RepairDoubledSeparator(reg.ReadString(r.name), fixed))
            continue;
        any = true;
        reg.WriteString(r.name, fixed);
        // Reached only for a mended value; the fields of the others keep what they had.
        for (QString *f : r.fields)
            *f = fixed;
    }
    return any;
}

void WriteCloseSettings(TRegistry &reg, const TCloseViewState &v)
{
    if (!reg.OpenKey(QStringLiteral("\\Software\\Lumitra\\Plakato8"), true))
        return;
    reg.WriteBool("ShowBasicToolbar", v.ShowBasicToolbar);
    reg.WriteBool("ShowFontToolbar", v.ShowFontToolbar);
    reg.WriteBool("ShowStatusline", v.ShowStatusline);
    reg.WriteBool("ShowRuler", v.ShowRuler);
    reg.WriteBool("ShowDataWindow", v.ShowDataWindow);
    reg.WriteBool("ShowEditWindow", v.ShowEditWindow);
    reg.WriteBool("ShowImageWindow", v.ShowImageWindow);
    reg.WriteBool("ShowLeftWindow", v.ShowLeftWindow);
    reg.WriteBool("ShowTipWindow", v.ShowTipWindow);
    reg.WriteBool("ShowSelectSheetWindow", v.ShowSelectSheetWindow);
    reg.WriteBool("ShowMOVNoticeWindow", v.ShowMOVNoticeWindow);
    // The startup table writes 1 only when this value is missing or no integer, so the 2 stays
    // through later starts.
    reg.WriteInteger("FirstExecute", 2);
    reg.CloseKey();
}

void TRecentDesignFiles::Add(const QString &fileName)
{
    // Removing first moves a known file to the front without doubling it: A, B, C with C added
    // becomes C, A, B. Names match by exact text, letter case included.
    m_items.removeAll(fileName);
    m_items.prepend(fileName);
    // The newest stands first, so what falls off the end is the file added longest ago.
    while (m_items.size() > kCapacity)
        m_items.removeLast();
}

void TRecentDesignFiles::Remove(const QString &fileName)
{
    m_items.removeAll(fileName);
}

// The result tells whether there was anything to clear.
bool TRecentDesignFiles::Clear()
{
    if (m_items.isEmpty())
        return false;
    m_items.clear();
    return true;
}

void TRecentDesignFiles::Load(TRegistry &reg, const QString &key)
{
    // Emptied before the key is opened, so a section that does not open leaves an empty list
    // rather than the former one.
    m_items.clear();
    if (!reg.OpenKey(key + "\\" + kDesignFilesSection, false))
        return;
    for (int i = 0; i < kCapacity; ++i) {
        const QString name = QStringLiteral("Item_%1").arg(i);
        // Save numbers the items without gaps, so the first missing one ends the list: with
        // Item_0, Item_1 and Item_3 stored, only the first two are read.
        if (!reg.ValueExists(name))
            break;
        const QString file = reg.ReadString(name);
        // An empty entry is skipped without ending the loop, and of two equal entries the one
        // nearer the front stays.
        if (!file.isEmpty() && !m_items.contains(file))
            m_items << file;
    }
    reg.CloseKey();
}

void TRecentDesignFiles::Save(TRegistry &reg, const QString &key) const
{
    if (!reg.OpenKey(key + "\\" + kDesignFilesSection, true))
        return;
    // Old items go first, or a shorter list would leave its former tail behind: with five stored
    // and three left, Item_3 and Item_4 would return at the next Load. This deletes every value in
    // the section, so nothing else may be kept there.
    for (const QString &name : reg.GetValueNames())
        reg.DeleteValue(name);
    for (int i = 0; i < m_items.size(); ++i)
        reg.WriteString(QStringLiteral("Item_%1").arg(i), m_items[i]);
    reg.CloseKey();
}

int ReadPGUpdate(const QString &iniPath)
{
    if (iniPath.isEmpty())
        return 1;
    QSettings ini(iniPath, QSettings::IniFormat);
    // Gives 2 only for "OK" in capitals, with blanks around it allowed. A missing file or entry
    // reads as empty text and gives 1, the same as an empty path.
    return ini.value(QStringLiteral("DGNF_ENV/PG_UPDATE")).toString().trimmed() == QLatin1String("OK") ? 2 : 1;
}
