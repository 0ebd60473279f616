#pragma once
// A design's own text must draw alike whatever font the window's captions
// take: a painter lends a font every property it leaves unset from the
// interface's font.
#include "FontSubstitution.h"

#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <utility>
#include <vector>

namespace testsupport {

// The program's fonts as its start lays them on before the first window: the
// Windows face names drawn with the faces installed here, and the interface's
// Korean face. Afterwards the application's font and every face name's
// substitutions are as they were, so the later cases of the process draw as
// they would alone.
class ScopedInterfaceFont {
public:
    ScopedInterfaceFont()
    {
        // Laid on as at the start, where no face name has any: the table's
        // entries are added to what a name already has.
        for (const QString &face : SubstitutedFaceNames()) {
            m_substitutes.insert(face, QFont::substitutes(face));
            QFont::removeSubstitutions(face);
        }
        InstallFontSubstitutions();
        ApplyInterfaceFont();
        m_interface = QGuiApplication::font();
    }
    ~ScopedInterfaceFont()
    {
        QGuiApplication::setFont(m_font);
        for (auto it = m_substitutes.cbegin(); it != m_substitutes.cend(); ++it) {
            QFont::removeSubstitutions(it.key());
            QFont::insertSubstitutions(it.key(), it.value());
        }
    }
    ScopedInterfaceFont(const ScopedInterfaceFont &) = delete;
    ScopedInterfaceFont &operator=(const ScopedInterfaceFont &) = delete;

    // The interface's font, as laid.
    const QFont &Font() const { return m_interface; }

private:
    QFont m_font = QGuiApplication::font();
    QHash<QString, QStringList> m_substitutes;
    QFont m_interface;
};

// What draw() gives with the application's own font first, then with an
// interface font of another face asking for no, full and vertical hinting in
// turn. The application's font is put back afterwards.
template <typename Draw>
auto UnderInterfaceFonts(Draw draw) -> std::vector<decltype(draw())>
{
    const QFont before = QGuiApplication::font();
    std::vector<decltype(draw())> results;
    results.push_back(draw());
    QFont ui = before;
    ui.setFamilies({QStringLiteral("NanumBarunGothic")});
    for (const auto hinting : {QFont::PreferNoHinting, QFont::PreferFullHinting, QFont::PreferVerticalHinting}) {
        ui.setHintingPreference(hinting);
        QGuiApplication::setFont(ui);
        results.push_back(draw());
    }
    QGuiApplication::setFont(before);
    return results;
}

} // namespace testsupport
