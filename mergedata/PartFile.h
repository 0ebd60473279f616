#pragma once
// A file written beside its target under a hidden temporary name, which
// takes the target's name in one step once it is complete; removed when it
// is not handed over. A failed write so leaves no half file behind and an
// existing target as it was.
#include "PathJoin.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QUuid>

#include <cstdio>

class TPartFile {
public:
    explicit TPartFile(const QString &target)
    {
        const QFileInfo fi(target);
        m_path = JoinPath(fi.absolutePath(), QLatin1Char('.') + fi.fileName() + QStringLiteral(".part-")
                                                 + QUuid::createUuid().toString(QUuid::Id128).left(12));
    }
    ~TPartFile()
    {
        if (!m_kept)
            QFile::remove(m_path);
    }
    TPartFile(const TPartFile &) = delete;
    TPartFile &operator=(const TPartFile &) = delete;
    const QString &Path() const { return m_path; }
    // Takes the target's name, replacing a file of that name.
    bool MoveTo(const QString &target)
    {
        if (std::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(target).constData()) != 0)
            return false;
        m_kept = true;
        return true;
    }

private:
    QString m_path;
    bool m_kept = false;
};
