#pragma once
// A design's own text must draw alike whatever font the window's captions
// take: a painter lends a font every property it leaves unset from the
// interface's font.
#include <QFont>
#include <QGuiApplication>
#include <utility>
#include <vector>

namespace testsupport {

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
