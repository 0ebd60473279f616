#pragma once
// Small builders the data manager's pages share: controls named as the form
// names them, captions, radio pairs and the field-type names.
#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>

namespace dmui {

// The pages' own height above the member grids; the import page's preview
// grid grows past it.
constexpr int PageHeight = 300;

template <class W>
W *Named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

inline QPushButton *Button(QWidget *parent, const char *name, const QString &text)
{
    return Named(new QPushButton(text, parent), name);
}

// Two exclusive radio buttons, the first checked.
inline void RadioPair(QWidget *parent, QRadioButton *&first, const char *firstName, const QString &firstText,
               QRadioButton *&second, const char *secondName, const QString &secondText)
{
    first = Named(new QRadioButton(firstText, parent), firstName);
    second = Named(new QRadioButton(secondText, parent), secondName);
    auto *group = new QButtonGroup(parent);
    group->addButton(first);
    group->addButton(second);
    first->setChecked(true);
}

inline QStringList FieldTypeNames()
{
    return {QStringLiteral("문자열"), QStringLiteral("정수"), QStringLiteral("실수"), QStringLiteral("통화"),
            QStringLiteral("날짜/시간"), QStringLiteral("메모"), QStringLiteral("예/아니오")};
}

inline QLabel *Caption(QWidget *parent, const QString &text)
{
    return new QLabel(text, parent);
}

} // namespace dmui
