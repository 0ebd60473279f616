#pragma once
// The faces and texts of the ink table: the interface's Korean faces, two
// Latin ones, a Nanum and a Noto face and one without Korean letters; Latin,
// Korean, digits, a word longer than most boxes, tabs, and blanks at both
// ends.
#include <QString>

namespace testsupport {

inline const char *const kInkFaces[] = {"바탕",       "굴림", "돋움", "Arial", "NanumGothic", "Noto Sans CJK KR",
                                        "Liberation Sans"};

inline const QString kInkTexts[] = {
    QStringLiteral("Jump over the lazy dog WWW"),
    QStringLiteral("서울특별시 강남구 테헤란로 152 귀하"),
    QStringLiteral("0123456789 0123456789"),
    QStringLiteral("Donaudampfschifffahrtsgesellschaft"),
    QStringLiteral("No.\t0001\tMM 라벨"),
    QStringLiteral("  앞뒤 blanks  "),
};

} // namespace testsupport
