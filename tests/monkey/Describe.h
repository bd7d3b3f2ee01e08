/*
 * Builds the one-line texts that failure reports print: Versus sets the actual value beside the
 * expected one, and Shown renders each. The template Versus needs a Shown overload for its type,
 * while two QStrings go to the plain function, which is preferred over the template.
 */
#pragma once

// Texts for failure reports: long texts cut short, control characters made visible, and where
// two long texts first differ.

#include <QString>
#include <QStringList>

#include <algorithm>

namespace monkey {

inline QString Shown(const QString &text) {
    // The cut comes before the escaping: of 100 characters the first 60 are kept, followed by the
    // full count.
    QString s =
        text.size() > 80 ? text.left(60) + QStringLiteral("…(%1 chars)").arg(text.size()) : text;
    s.replace(u'\t', QStringLiteral("\\t"));
    s.replace(u'\n', QStringLiteral("\\n"));
    s.replace(u'\r', QStringLiteral("\\r"));
    return u'"' + s + u'"';
}

inline QString Shown(const QStringList &list) {
    QStringList parts;
    for (qsizetype i = 0; i < std::min<qsizetype>(list.size(), 12); ++i)
        parts << Shown(list[i]);
    // A list of 30 shows 12 entries, then the total.
    if (list.size() > 12)
        parts << QStringLiteral("… %1 in all").arg(list.size());
    return u'[' + parts.join(u',') + u']';
}

inline QString Shown(int value) {
    return QString::number(value);
}

inline QString Shown(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Two texts side by side; for long ones, the code units around the first difference.
inline QString Versus(const QString &actual, const QString &expected) {
    if (actual.size() <= 80 && expected.size() <= 80)
        return QStringLiteral("got %1, expected %2").arg(Shown(actual), Shown(expected));
    // If one text begins with the other, this stops at the shorter one's length.
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    // A difference at 100 shows units 90 to 109; one at 4 shows 0 to 19.
    const auto around = [at](const QString &s) {
        QString part;
        for (const QChar c : s.mid(std::max<qsizetype>(at - 10, 0), 20))
            part += QStringLiteral("U+%1 ").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        return part;
    };
    return QStringLiteral("got %1 chars, expected %2, first difference at %3: got [%4], "
                          "expected [%5]")
        .arg(actual.size())
        .arg(expected.size())
        .arg(at)
        .arg(around(actual), around(expected));
}

template <typename T> QString Versus(const T &actual, const T &expected) {
    return QStringLiteral("got ") + Shown(actual) + QStringLiteral(", expected ") + Shown(expected);
}

} // namespace monkey
