#pragma once
// The settings store in place of the registry: key paths and value names stay
// as the program has always used them ("\Software\Lumitra\Plakato8",
// "BaseDirectory"), kept in one ini file per root under the user's config folder.
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

enum class TRootKey { HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT };

class TRegistry {
public:
    explicit TRegistry(TRootKey root = TRootKey::HKEY_CURRENT_USER);
    ~TRegistry();
    TRegistry(const TRegistry &) = delete;
    TRegistry &operator=(const TRegistry &) = delete;

    TRootKey RootKey() const { return m_root; }
    // A leading backslash makes the path absolute; otherwise it is relative to
    // the open key. Returns false when the key is missing and CanCreate is false.
    bool OpenKey(const QString &key, bool CanCreate);
    bool OpenKeyReadOnly(const QString &key);
    void CloseKey();
    bool KeyExists(const QString &key) const;
    QString CurrentPath() const { return m_path; }

    bool ValueExists(const QString &name) const;
    QStringList GetValueNames() const;
    bool DeleteValue(const QString &name);
    bool DeleteKey(const QString &key);

    QString ReadString(const QString &name) const;
    void WriteString(const QString &name, const QString &value);
    // Reads of a missing value or of text that is not a number give the fallback.
    int ReadInteger(const QString &name, int fallback = 0) const;
    void WriteInteger(const QString &name, int value);
    bool ReadBool(const QString &name, bool fallback = false) const;
    void WriteBool(const QString &name, bool value);
    double ReadFloat(const QString &name, double fallback = 0) const;
    void WriteFloat(const QString &name, double value);

    // The ini file that holds a root, for tests and diagnostics.
    static QString StorePath(TRootKey root);

private:
    QString FullName(const QString &name) const;
    static QString Normalise(const QString &key);
    void WriteBack();

    TRootKey m_root;
    std::shared_ptr<QSettings> m_store;
    QString m_path; // "Software/Lumitra/Plakato8", empty when no key is open
    bool m_open = false;
    bool m_readOnly = false;
};

// While a hold lives, the registries its thread opens share one store per
// root, and what they write reaches the file when the last hold ends. A first
// start stores a dozen settings from several places; held, it writes the file
// once, after the window is up, instead of waiting for the disk each time.
// Every registry of the thread reads what the others wrote meanwhile.
class TRegistryWriteHold {
public:
    TRegistryWriteHold();
    ~TRegistryWriteHold();
    TRegistryWriteHold(const TRegistryWriteHold &) = delete;
    TRegistryWriteHold &operator=(const TRegistryWriteHold &) = delete;
};
