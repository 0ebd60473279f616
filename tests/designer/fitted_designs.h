#pragma once
// Designs an earlier build saved with its texts fitted to their rows (auto
// size on), in a folder of tests/data beside expected-rows.txt, which holds
// for each text the box as that build stored it and the rows it showed.
#include "PathJoin.h"
#include "XQDCustomLabel.h"
#include "XQDesignDocument.h"
#include "XQDesigner.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

// One text of a fixture as the build that saved it stored and showed it.
struct TFittedText {
    QString File;
    int Page = 0;   // from 1
    int Object = 0; // from 1, in the page's order
    QString Kind, Face;
    int Size = 0;
    long double Left = 0, Top = 0, Width = 0, Height = 0;
    QStringList Rows;

    QString Name() const
    {
        return QStringLiteral("%1 page %2 #%3 %4 %5 %6 pt").arg(File).arg(Page).arg(Object).arg(Kind, Face).arg(Size);
    }
};

class TFittedFixture {
public:
    // expected-rows.txt of the folder, as its header says.
    explicit TFittedFixture(const QString &Folder)
        : m_folder(JoinPath(QStringLiteral(PLAKATO_FIXTURES_DIR), Folder))
    {
        QFile f(JoinPath(m_folder, QStringLiteral("expected-rows.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return;
        QTextStream in(&f);
        in.setEncoding(QStringConverter::Utf8);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList c = line.split(QLatin1Char('\t'));
            if (c.size() != 11)
                continue;
            m_texts.push_back({c[0], c[1].toInt(), c[2].toInt(), c[3], c[4], c[5].toInt(), LongDouble(c[6]),
                               LongDouble(c[7]), LongDouble(c[8]), LongDouble(c[9]),
                               c[10].split(QStringLiteral(" ⏎ "))});
            if (!m_files.contains(c[0]))
                m_files << c[0];
        }
    }

    const std::vector<TFittedText> &Texts() const { return m_texts; }
    const QStringList &Files() const { return m_files; }
    QString Path(const QString &File) const { return JoinPath(m_folder, File); }

    // Every design opened in turn; Visit sees each listed text with its page
    // and the object the reader made of it, AfterPage each page after its
    // texts. False (and a failure) when a file does not open or holds other
    // objects than the list says.
    bool ForEachText(const std::function<void(const TFittedText &, TXQDesigner &, TXQCustomLabel &)> &Visit,
                     const std::function<void(const QString &, TXQDesigner &)> &AfterPage = {}) const
    {
        if (m_texts.empty()) {
            ADD_FAILURE() << "no texts in " << m_folder.toStdString() << "/expected-rows.txt";
            return false;
        }
        for (const QString &file : m_files) {
            TXQDesignDocument doc;
            if (!doc.LoadFromLumitraFile(Path(file))) {
                ADD_FAILURE() << file.toStdString() << ": " << doc.LastError().toStdString();
                return false;
            }
            std::map<int, int> listed;
            for (const TFittedText &e : m_texts)
                if (e.File == file)
                    ++listed[e.Page];
            if (doc.PageCount() != static_cast<int>(listed.size())) {
                ADD_FAILURE() << file.toStdString() << ": " << doc.PageCount() << " pages";
                return false;
            }
            for (int p = 0; p < doc.PageCount(); ++p) {
                TXQDesigner &page = *doc.Page(p);
                const QVector<TXQGraphic *> objects = page.Objects();
                if (objects.size() != listed[p + 1]) {
                    ADD_FAILURE() << file.toStdString() << " page " << p + 1 << ": " << objects.size() << " objects";
                    return false;
                }
                for (const TFittedText &e : m_texts) {
                    if (e.File != file || e.Page != p + 1)
                        continue;
                    auto *t = dynamic_cast<TXQCustomLabel *>(objects[e.Object - 1]);
                    if (!t || t->FontName() != e.Face || t->FontSize() != e.Size) {
                        ADD_FAILURE() << e.Name().toStdString() << ": another object";
                        return false;
                    }
                    Visit(e, page, *t);
                }
                if (AfterPage)
                    AfterPage(file, page);
            }
        }
        return true;
    }

    // One line for the texts a property fails for: how many of all, then each.
    std::string Report(const QStringList &Bad) const
    {
        return QStringLiteral("%1 of %2 texts:\n%3")
            .arg(Bad.size())
            .arg(m_texts.size())
            .arg(Bad.join(QLatin1Char('\n')))
            .toStdString();
    }

private:
    static long double LongDouble(const QString &s) { return std::strtold(s.toLatin1().constData(), nullptr); }

    QString m_folder;
    std::vector<TFittedText> m_texts;
    QStringList m_files;
};

// Letters alone: blanks and bars take no ink. A PDF's text may give a word
// space as a control character; that is a blank too.
inline QString FittedLetters(const QString &s)
{
    static const QRegularExpression blanks(QStringLiteral("[\\s|\\x{1}-\\x{1f}]+"));
    return QString(s).remove(blanks);
}

inline QString QuotedRows(const QStringList &rows)
{
    return QLatin1Char('"') + rows.join(QStringLiteral("\" \"")) + QLatin1Char('"');
}
