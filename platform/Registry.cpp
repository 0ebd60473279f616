#include "Registry.h"

#include "PathJoin.h"

#include <QDir>
#include <QEvent>
#include <QStandardPaths>
#include <map>

namespace {

// Sub-keys live as groups; a key with no values yet is marked by this entry.
const QString kKeyMarker = QStringLiteral(".key");

// A store writes itself out when the event loop turns; while held, it waits.
class TUpdateHold : public QObject {
protected:
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::UpdateRequest; }
};

// A held store is one object per thread: the stores of one file share their
// unwritten values, but each new one writes them out as it opens.
struct THeldStores {
    int holds = 0;
    std::unique_ptr<TUpdateHold> updates; // while holds > 0
    std::map<QString, std::shared_ptr<QSettings>> stores; // by file
};
thread_local THeldStores heldStores;

std::shared_ptr<QSettings> OpenStore(const QString &path)
{
    if (heldStores.holds == 0)
        return std::make_shared<QSettings>(path, QSettings::IniFormat);
    std::shared_ptr<QSettings> &store = heldStores.stores[path];
    if (!store) {
        store = std::make_shared<QSettings>(path, QSettings::IniFormat);
        store->installEventFilter(heldStores.updates.get());
    }
    return store;
}

} // namespace

TRegistryWriteHold::TRegistryWriteHold()
{
    if (heldStores.holds++ == 0)
        heldStores.updates = std::make_unique<TUpdateHold>();
}

TRegistryWriteHold::~TRegistryWriteHold()
{
    if (--heldStores.holds > 0)
        return;
    for (auto &entry : heldStores.stores) {
        entry.second->removeEventFilter(heldStores.updates.get());
        entry.second->sync();
    }
    heldStores.stores.clear();
    heldStores.updates.reset();
}

QString TRegistry::StorePath(TRootKey root)
{
    const QString base = JoinPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                                  QStringLiteral("Lumitra"));
    switch (root) {
    case TRootKey::HKEY_LOCAL_MACHINE: return JoinPath(base, QStringLiteral("machine.ini"));
    case TRootKey::HKEY_CLASSES_ROOT: return JoinPath(base, QStringLiteral("classes.ini"));
    case TRootKey::HKEY_CURRENT_USER: break;
    }
    return JoinPath(base, QStringLiteral("user.ini"));
}

TRegistry::TRegistry(TRootKey root) : m_root(root), m_store(OpenStore(StorePath(root)))
{
}

TRegistry::~TRegistry()
{
    WriteBack();
}

void TRegistry::WriteBack()
{
    for (const auto &entry : heldStores.stores)
        if (entry.second == m_store)
            return; // the hold writes it
    m_store->sync();
}

QString TRegistry::Normalise(const QString &key)
{
    QString k = key;
    k.replace('\\', '/');
    const QStringList parts = k.split('/', Qt::SkipEmptyParts);
    return parts.join('/');
}

bool TRegistry::KeyExists(const QString &key) const
{
    const QString path = key.startsWith('\\') || key.startsWith('/') || m_path.isEmpty()
                             ? Normalise(key) : m_path + "/" + Normalise(key);
    if (path.isEmpty())
        return true;
    const QString prefix = path + "/";
    // A key the program made carries its marker: found without listing the
    // whole store, which every setting read at start would otherwise do.
    if (m_store->contains(prefix + kKeyMarker))
        return true;
    const QStringList all = m_store->allKeys();
    for (const QString &k : all)
        if (k.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    return false;
}

bool TRegistry::OpenKey(const QString &key, bool CanCreate)
{
    const QString path = key.startsWith('\\') || key.startsWith('/') || m_path.isEmpty()
                             ? Normalise(key) : m_path + "/" + Normalise(key);
    if (!KeyExists("\\" + path)) {
        if (!CanCreate)
            return false;
        // Written out with the rest when the registry closes; until then
        // every registry of this process on the same store sees it.
        m_store->setValue(path + "/" + kKeyMarker, 1);
    }
    m_path = path;
    m_open = true;
    m_readOnly = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const QString &key)
{
    if (!OpenKey(key, false))
        return false;
    m_readOnly = true;
    return true;
}

void TRegistry::CloseKey()
{
    WriteBack();
    m_path.clear();
    m_open = false;
    m_readOnly = false;
}

QString TRegistry::FullName(const QString &name) const
{
    // Value names may carry characters that ini keys treat specially.
    QString n = name;
    n.replace('/', QStringLiteral("%2F")).replace('\\', QStringLiteral("%5C"));
    return m_path.isEmpty() ? n : m_path + "/" + n;
}

bool TRegistry::ValueExists(const QString &name) const
{
    return m_open && m_store->contains(FullName(name));
}

QStringList TRegistry::GetValueNames() const
{
    QStringList names;
    if (!m_open)
        return names;
    m_store->beginGroup(m_path);
    for (QString k : m_store->childKeys()) {
        if (k == kKeyMarker)
            continue;
        names << k.replace(QStringLiteral("%2F"), "/").replace(QStringLiteral("%5C"), "\\");
    }
    m_store->endGroup();
    return names;
}

bool TRegistry::DeleteValue(const QString &name)
{
    if (!m_open || m_readOnly || !ValueExists(name))
        return false;
    m_store->remove(FullName(name));
    WriteBack();
    return true;
}

bool TRegistry::DeleteKey(const QString &key)
{
    const QString path = key.startsWith('\\') || key.startsWith('/') || m_path.isEmpty()
                             ? Normalise(key) : m_path + "/" + Normalise(key);
    if (!KeyExists("\\" + path))
        return false;
    m_store->remove(path);
    WriteBack();
    return true;
}

QString TRegistry::ReadString(const QString &name) const
{
    if (!m_open)
        return {};
    return m_store->value(FullName(name)).toString();
}

void TRegistry::WriteString(const QString &name, const QString &value)
{
    if (!m_open || m_readOnly)
        return;
    const QString key = FullName(name);
    // A value written back as it stands leaves the store alone: the program
    // writes its settings back at every start, and each rewrite of the file
    // waits for the disk.
    const QVariant stored = m_store->value(key);
    if (stored.typeId() == QMetaType::QString && stored.toString() == value)
        return;
    m_store->setValue(key, value);
}

int TRegistry::ReadInteger(const QString &name, int fallback) const
{
    if (!ValueExists(name))
        return fallback;
    bool ok = false;
    const int v = m_store->value(FullName(name)).toString().trimmed().toInt(&ok);
    return ok ? v : fallback;
}

void TRegistry::WriteInteger(const QString &name, int value)
{
    WriteString(name, QString::number(value));
}

bool TRegistry::ReadBool(const QString &name, bool fallback) const
{
    if (!ValueExists(name))
        return fallback;
    const QString v = m_store->value(FullName(name)).toString().trimmed();
    if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n != 0 : fallback;
}

void TRegistry::WriteBool(const QString &name, bool value)
{
    WriteString(name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TRegistry::ReadFloat(const QString &name, double fallback) const
{
    if (!ValueExists(name))
        return fallback;
    bool ok = false;
    const double v = m_store->value(FullName(name)).toString().trimmed().toDouble(&ok);
    return ok ? v : fallback;
}

void TRegistry::WriteFloat(const QString &name, double value)
{
    WriteString(name, QString::number(value, 'g', 17));
}
