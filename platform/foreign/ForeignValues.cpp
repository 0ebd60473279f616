/*
 * Turns a foreign table's column descriptions and cell values into what a merge-data file takes:
 * SQL column definitions, a group name and the value stored for each cell. The column side goes
 * from the list of columns to one definition each, with the name and the type worked out
 * separately. The value side starts from the target's type text: text targets are formatted by the
 * source kind, other targets are converted by the target type and the value's own runtime type. A
 * value that will not convert to a number or a truth value is handed back unchanged, so the caller
 * must expect the source type there. Nothing is kept between calls, but the decimal point follows
 * the default QLocale.
 */
#include "ForeignValues.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

bool IsReservedMemberColumn(const QString &name)
{
    return name == QStringLiteral("선택") || name == QStringLiteral("그룹일련번호") ||
           name == QStringLiteral("구성원일련번호");
}

// The comparison is exact, so only a name identical to a reserved one gets the underscore; one
// with an added blank does not collide and passes through.
QString ForeignTargetColumnName(const QString &sourceName)
{
    return IsReservedMemberColumn(sourceName) ? sourceName + QLatin1Char('_') : sourceName;
}

QString ForeignColumnAccessType(const TForeignColumn &column)
{
    switch (column.Kind) {
    case TForeignFieldKind::Text:
        return column.Size > 0 ? QStringLiteral("VARCHAR(%1)").arg(column.Size) : QStringLiteral("VARCHAR");
    case TForeignFieldKind::Memo:
    case TForeignFieldKind::Unknown:
        return QStringLiteral("MEMO");
    case TForeignFieldKind::Integer:
        return QStringLiteral("LONG");
    case TForeignFieldKind::Float:
    case TForeignFieldKind::Decimal:
        return QStringLiteral("DOUBLE");
    case TForeignFieldKind::Currency:
        return QStringLiteral("CURRENCY");
    case TForeignFieldKind::DateTime:
        return QStringLiteral("DATETIME");
    case TForeignFieldKind::Boolean:
        return QStringLiteral("LOGICAL");
    case TForeignFieldKind::Binary:
        return QStringLiteral("BINARY");
    }
    // Reached only by a Kind that matches no case above, which is then treated like Unknown.
    return QStringLiteral("MEMO");
}

QString ForeignColumnsToSQL(const std::vector<TForeignColumn> &columns)
{
    QStringList parts;
    for (const TForeignColumn &c : columns)
        parts << QLatin1Char('[') + ForeignTargetColumnName(c.Name) + QStringLiteral("] ") + ForeignColumnAccessType(c);
    return parts.join(QStringLiteral(", "));
}

QString ForeignGroupName(const QString &table, const QString &extension)
{
    const QString ext = extension.toLower();
    // A sheet name such as "Sheet1$" becomes "Sheet1". The last character is cut without looking
    // at it, so the caller must pass the name with its "$".
    if (ext == QLatin1String("xls") || ext == QLatin1String("xlsx"))
        return table.left(table.size() - 1);
    if (ext == QLatin1String("csv")) {
        const int hash = table.indexOf(QLatin1Char('#'));
        return hash < 0 ? table : table.left(hash);
    }
    return table;
}

// Walks the digits from the most significant, putting the decimal point before the digit at index
// precision - places. For precision 6, places 2 and digits 0,0,1,2,5,0 the point falls at index 4:
// the two zeros are skipped and the result is "12.50". With places 0 that index is never reached
// and no point is written.
QString BcdToText(int precision, bool negative, int places, const QByteArray &digits)
{
    if (precision <= 0 || precision > 64)
        return QString();
    const int integerDigits = precision - places;
    QString out;
    for (int i = 0; i < precision; ++i) {
        // Digits missing at the end of the array count as zeros.
        const int d = i < digits.size() ? digits[i] : 0;
        // When all integer digits were zeros, out is still empty here and a "0" goes before the
        // point, giving "0.50" and not ".50".
        if (i == integerDigits)
            out += (out.isEmpty() ? QStringLiteral("0") : QString()) + QLocale().decimalPoint();
        if (i < integerDigits && out.isEmpty() && d == 0)
            continue; // leading zero of the integer part
        out += QChar(u'0' + d);
    }
    // Only an all-zero number without decimals leaves out empty, since a written point or decimal
    // fills it.
    if (out.isEmpty())
        out = QStringLiteral("0");
    if (negative)
        out.prepend(QLatin1Char('-'));
    return out;
}

// Splits the text into sign, digits and number of decimals and lets BcdToText put it together, so
// both decimal sources look alike. "-0012.50" gives the digits 001250 with 2 places and comes out
// as "-12.50"; ".5" comes out as "0.5".
QString DecimalTextToText(const QString &decimal)
{
    QString t = decimal.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    const int point = t.indexOf(QLatin1Char('.'));
    const QString intPart = point < 0 ? t : t.left(point);
    const QString fracPart = point < 0 ? QString() : t.mid(point + 1);
    QByteArray digits;
    for (const QChar c : intPart + fracPart) {
        // Anything but digits around the first point, such as "1.5E3", returns the text exactly as
        // it came, untrimmed.
        if (!c.isDigit())
            return decimal;
        digits.append(static_cast<char>(c.digitValue()));
    }
    // An empty text has no digits; a precision of at least 1 makes BcdToText write "0" where it
    // would otherwise return an empty text.
    const int precision = std::max(1, static_cast<int>(digits.size()));
    return BcdToText(precision, negative, static_cast<int>(fracPart.size()), digits);
}

namespace {

// Day zero of Access dates: written for a null date in a text column and as the day of a bare time
// in a DATETIME column.
const QDate kNullDate(1899, 12, 30);

QString GeneralNumberText(double v)
{
    // Fifteen digits hide binary rounding: 0.1 + 0.2 becomes "0.3". Very large or small values get
    // an exponent, as in "1e+20".
    QString s = QString::number(v, 'g', 15);
    return s.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

QString DateText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString TimeText(const QTime &t)
{
    return t.toString(QStringLiteral("HH:mm:ss"));
}

QString DateTimeText(const QDateTime &dt)
{
    // Midnight cannot be told from a date without a time, so the time is left out;
    // ConvertForeignValue writes it in full for DATETIME targets.
    if (dt.time() == QTime(0, 0))
        return DateText(dt.date());
    return DateText(dt.date()) + QLatin1Char(' ') + TimeText(dt.time());
}

QString AsText(const QVariant &value, TForeignFieldKind kind)
{
    // An empty cell of a number column is no number: writing "0" would
    // print an amount the user never typed.
    switch (kind) {
    case TForeignFieldKind::Integer:
        if (value.isNull())
            return QStringLiteral("");
        // Spreadsheet-like sources can hold whole numbers as doubles; the fraction is cut toward
        // zero, so -3.7 gives "-3".
        if (value.typeId() == QMetaType::Double)
            return QString::number(static_cast<qint64>(std::trunc(value.toDouble())));
        return value.toString();
    case TForeignFieldKind::Float:
        if (value.isNull())
            return QStringLiteral("");
        // A text found in a float column could convert too, but is kept as written: "007" does not
        // become "7".
        if (value.canConvert<double>() && value.typeId() != QMetaType::QString)
            return GeneralNumberText(value.toDouble());
        return value.toString();
    case TForeignFieldKind::Currency: {
        if (value.isNull())
            return QStringLiteral("");
        bool ok = false;
        const double v = value.toDouble(&ok);
        return ok ? QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLocale().decimalPoint()) : value.toString();
    }
    case TForeignFieldKind::Decimal:
        if (value.isNull())
            return QStringLiteral("");
        return DecimalTextToText(value.toString());
    case TForeignFieldKind::DateTime:
        switch (value.typeId()) {
        case QMetaType::QDate:
            return DateText(value.toDate());
        case QMetaType::QTime:
            return TimeText(value.toTime());
        case QMetaType::QDateTime:
            return DateTimeText(value.toDateTime());
        default:
            // A null without a date or time type lands here and is written as 1899-12-30, unlike
            // the empty text of a null number.
            return value.isNull() ? DateText(kNullDate) : value.toString();
        }
    default:
        return value.isNull() ? QString() : value.toString();
    }
}

// Reduces a type to its bare upper-case name, so "varchar (255)" compares equal to "VARCHAR".
QString BaseType(const QString &targetType)
{
    QString t = targetType.trimmed().toUpper();
    const int paren = t.indexOf(QLatin1Char('('));
    if (paren >= 0)
        t = t.left(paren).trimmed();
    return t;
}

} // namespace

QVariant ConvertForeignValue(const QVariant &value, TForeignFieldKind sourceKind, const QString &targetType)
{
    const QString type = BaseType(targetType);
    const bool isText = type == QLatin1String("VARCHAR") || type == QLatin1String("MEMO") ||
                        type == QLatin1String("TEXT") || type.isEmpty();
    // Text targets come before the null check below because AsText has its own result for null,
    // depending on the kind.
    if (isText) {
        switch (sourceKind) {
        case TForeignFieldKind::Boolean:
        case TForeignFieldKind::Binary:
            return value; // kept as they are, null stays null
        case TForeignFieldKind::Memo:
        case TForeignFieldKind::Text:
        case TForeignFieldKind::Unknown:
            // Raw bytes leave before AsText, whose toString would decode them as UTF-8.
            if (value.typeId() == QMetaType::QByteArray)
                return value;
            return AsText(value, sourceKind);
        default:
            return AsText(value, sourceKind);
        }
    }
    if (value.isNull())
        return QVariant();
    if (type == QLatin1String("LONG") || type == QLatin1String("AUTOINCREMENT")) {
        if (value.typeId() == QMetaType::Double)
            return static_cast<qint64>(std::trunc(value.toDouble()));
        // Access stores true as -1, so a boolean copied into a number column keeps that value.
        if (value.typeId() == QMetaType::Bool)
            return static_cast<qint64>(value.toBool() ? -1 : 0);
        bool ok = false;
        const qint64 v = value.toString().trimmed().toLongLong(&ok);
        // Text that is no whole number, such as "12.5", is passed on as it is and not replaced by
        // 0.
        return ok ? QVariant(v) : value;
    }
    if (type == QLatin1String("DOUBLE") || type == QLatin1String("CURRENCY")) {
        bool ok = false;
        const double v = value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok)
                                                              : value.toDouble(&ok);
        return ok ? QVariant(v) : value;
    }
    if (type == QLatin1String("LOGICAL")) {
        // Words are tried first, then numbers: "2" gives true and "0" false, while any other text
        // comes back unchanged.
        if (value.typeId() == QMetaType::QString) {
            const QString s = value.toString().trimmed().toLower();
            if (s == QLatin1String("true") || s == QLatin1String("yes") || s == QStringLiteral("예") ||
                s == QLatin1String("t") || s == QLatin1String("y"))
                return true;
            if (s == QLatin1String("false") || s == QLatin1String("no") || s == QStringLiteral("아니오") ||
                s == QLatin1String("f") || s == QLatin1String("n"))
                return false;
            bool ok = false;
            const double d = s.toDouble(&ok);
            return ok ? QVariant(d != 0) : value;
        }
        return value.toBool();
    }
    if (type == QLatin1String("DATETIME")) {
        switch (value.typeId()) {
        case QMetaType::QDate:
            return DateText(value.toDate());
        case QMetaType::QTime:
            return DateText(kNullDate) + QLatin1Char(' ') + TimeText(value.toTime());
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            // The time is written even at midnight, as in "2024-05-01 00:00:00", which differs
            // from the text form in AsText.
            return DateText(dt.date()) + QLatin1Char(' ') + TimeText(dt.time());
        }
        default:
            return value;
        }
    }
    return value; // BINARY, OLEOBJECT and anything else
}
