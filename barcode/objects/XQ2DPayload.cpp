/*
 * Turns the chosen columns of a record into the text a 2D symbol encodes, and cuts typed text of
 * the same forms back into boxes. The two functions share no state, and their page numbers differ:
 * 4 to 7 for linked content, 0 to 3 for typed. Splitting drops prefixes by length without
 * comparing them, so page and kind must match the payload.
 */
#include "XQ2DPayload.h"

QString FieldPayload(int page, int kind, const TXQ2DRecord &r)
{
    const auto &L = r.Lists;
    switch (page) {
    case 4: {
        if (!r.FieldBound)
            return QString();
        const QString s = L[flText].Value;
        // A bound link with no column chosen, or with an empty value, gives one blank, which keeps
        // it distinct from the empty text of an unbound link.
        return L[flText].Chosen && !s.isEmpty() ? s : QStringLiteral(" ");
    }
    case 5: {
        if (!r.FieldBound)
            return QString();
        const auto &c = L[flUrlEmail];
        if (!c.Chosen || c.Value.isEmpty())
            return QStringLiteral(" ");
        switch (kind) {
        case 1: return QStringLiteral("URL:") + c.Value;
        case 2: return QStringLiteral("mailto:") + c.Value;
        case 3: return QStringLiteral("TEL:") + c.Value;
        default: return QString();
        }
    }
    case 6: {
        QString s = QStringLiteral("SMSTO:");
        if (!r.FieldBound)
            return s;
        if (L[flSmsNum].Chosen && !L[flSmsNum].Value.isEmpty())
            s += L[flSmsNum].Value;
        // A chosen text column adds its colon even when its value is empty: 123 and Hi give
        // SMSTO:123:Hi, 123 and nothing give SMSTO:123: instead.
        if (L[flSmsText].Chosen)
            s += QLatin1Char(':') + L[flSmsText].Value;
        return s;
    }
    case 7: {
        QString s = QStringLiteral("MECARD:");
        auto part = [&](T2DFieldList list, const char *key) {
            if (L[list].Chosen)
                s += QLatin1String(key) + L[list].Value + QLatin1Char(';');
        };
        part(flAddName, "N:");
        // The company stands in parentheses after the name, before its ";".
        if (L[flAddName].Chosen && L[flAddCompany].Chosen) {
            // Reopens the name entry by dropping its semicolon, so N:Kim; becomes N:Kim(Acme);
            // here. A company without a chosen name is left out.
            s.chop(1);
            s += QLatin1Char('(') + L[flAddCompany].Value + QStringLiteral(");");
        }
        part(flAddAddr, "ADR:");
        part(flAddTel1, "TEL:");
        part(flAddTel2, "TEL:");
        part(flAddEmail, "EMAIL:");
        part(flAddUrl, "URL:");
        part(flAddMemo, "NOTE:");
        return s + QLatin1Char(';');
    }
    default:
        return QString();
    }
}

TXQ2DTypedBoxes SplitTypedPayload(int page, int kind, const QString &payload)
{
    TXQ2DTypedBoxes b;
    QString s = payload;
    switch (page) {
    case 0:
        b.memBarCode = s;
        break;
    case 1:
        if (kind == 1 || kind == 3)
            b.txtQRUrlEmail = s.mid(4);
        else if (kind == 2)
            b.txtQRUrlEmail = s.mid(7);
        break;
    case 2: {
        s.remove(0, 6);
        // Only the first colon separates number from message, so later colons stay in the message.
        const int colon = s.indexOf(QLatin1Char(':'));
        b.txtSMS = colon < 0 ? s : s.left(colon);
        b.memSMS = colon < 0 ? QString() : s.mid(colon + 1);
        break;
    }
    case 3: {
        s.remove(0, 7);
        // Takes the text up to the next ";" and removes it with its ";".
        auto take = [&s] {
            const int semi = s.indexOf(QLatin1Char(';'));
            const QString v = semi < 0 ? s : s.left(semi);
            s.remove(0, semi < 0 ? s.size() : semi + 1);
            return v;
        };
        if (s.contains(QLatin1String("N:"))) {
            s.remove(0, 2);
            const QString name = take();
            const int open = name.indexOf(QLatin1Char('('));
            if (open >= 0) {
                b.txtQRAddName = name.left(open);
                const int close = name.indexOf(QLatin1Char(')'), open);
                // For Kim(Acme) open is 3 and close is 8, so four characters are taken; with no
                // closing parenthesis, -1 takes the rest.
                b.txtQRAddCompany = name.mid(open + 1, close < 0 ? -1 : close - open - 1);
            } else {
                b.txtQRAddName = name;
            }
        }
        const struct {
            const char *key;
            QString TXQ2DTypedBoxes::*box;
        } keys[] = {{"ADR:", &TXQ2DTypedBoxes::txtQRAddAddress}, {"TEL:", &TXQ2DTypedBoxes::txtQRAddTel1},
                    {"TEL:", &TXQ2DTypedBoxes::txtQRAddTel2},    {"EMAIL:", &TXQ2DTypedBoxes::txtQRAddEmail},
                    {"URL:", &TXQ2DTypedBoxes::txtQRAddURL},     {"NOTE:", &TXQ2DTypedBoxes::memQRAddNote}};
        // A key that is found is cut from the front by its length, so the table must keep the
        // order of the payload's entries. The first TEL: entry is used up by txtQRAddTel1, which
        // leaves the second for txtQRAddTel2.
        for (const auto &k : keys) {
            const QLatin1String key(k.key);
            if (!s.contains(key))
                continue;
            s.remove(0, key.size());
            b.*k.box = take();
        }
        break;
    }
    default:
        break;
    }
    return b;
}
