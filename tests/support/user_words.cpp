/*
 * Splits the UTF-8 text into runs of ASCII word characters, trims full stops and dashes from their
 * ends, and keeps each run that holds a lower-case letter, is not a path and is not one of the
 * JV-Link names. The runs that pass are returned once each, in the order they first appear.
 */
#include "support/user_words.h"

#include <QString>

namespace rwtest {
namespace {

// Names of JV-Link and its data that the system's own boxes show.
bool isSystemName(const QString& word) {
    static const QStringList kNames = {
        QStringLiteral("JVInit"),   QStringLiteral("JVOpen"),   QStringLiteral("JVRead"),
        QStringLiteral("JVClose"),  QStringLiteral("JVStatus"), QStringLiteral("JVFiledelete"),
        QStringLiteral("JVRTOpen"), QStringLiteral("JV-Link"),  QStringLiteral("JV-Data"),
    };
    return kNames.contains(word);
}

// Any non-ASCII character, Japanese included, ends a word, so only ASCII runs are judged. '.',
// '/', '\' and '-' join a run so that a file name or path stays whole and can be passed over
// below.
bool isWordChar(QChar c) {
    return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.') ||
                                  c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('-'));
}

}  // namespace

QStringList ForeignWords(const QByteArray& text) {
    const QString s = QString::fromUtf8(text);
    QStringList foreign;
    for (qsizetype i = 0; i < s.size();) {
        if (!isWordChar(s[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < s.size() && isWordChar(s[end])) ++end;
        QString word = s.mid(i, end - i);
        i = end;
        // A sentence's full stop or a dash around a word is not part of it.
        while (word.endsWith(QLatin1Char('.')) || word.endsWith(QLatin1Char('-'))) word.chop(1);
        while (word.startsWith(QLatin1Char('-'))) word.remove(0, 1);
        // A run with no lower-case letter, such as a key "0B12" or a code "RA", counts as the
        // user's and is skipped.
        bool lower = false;
        for (QChar c : word) lower = lower || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
        if (!lower) continue;
        if (word.contains(QLatin1Char('.')) || word.contains(QLatin1Char('/')) || word.contains(QLatin1Char('\\')))
            continue;
        if (isSystemName(word)) continue;
        // A repeated word is listed only once.
        if (!foreign.contains(word)) foreign.append(word);
    }
    return foreign;
}

}  // namespace rwtest
