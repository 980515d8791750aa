/*
 * Searches the TEKICHU folder for race-day files by trying every candidate day key, from the
 * latest year down to the earliest. For each date it updates the search text on both user
 * interfaces and turns events once on the hit list's. It then checks the 840 course, day and race
 * combinations of that date against the folder listing taken at the start. Hit-table files
 * contribute list items and day-list lines, and readable results files contribute their keys, all
 * in the order the loops reach them.
 */
#include "support/literal_day_scan.h"

#include "common/cp932.h"
#include "common/kestrav_path.h"
#include "common/text_file.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace rwtest {
namespace {

// Formats a number as its last two digits, zero-padded: 7 becomes "107" and then "07".
QString two(int v) { return QString::number(v + 100).right(2); }

}  // namespace

LiteralDayScan literalDayScan(rw::RecordingUi& ui, rw::RecordingUi& hitUi,
                              const std::function<bool(const QByteArray& date)>& tried) {
    LiteralDayScan out;
    const QString folder = rw::GetAppPath() + "TEKICHU/";
    // "Is this file there" from the folder's names, read once: a name not
    // listed cannot be opened, so the loops open exactly the files they did
    // when they tried all 1,562,400 names on disk, at a fraction of the cost.
    const QStringList listed =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // The set is built once from the listing, so each name check is a lookup and not a file-system
    // call.
    const QSet<QString> names(listed.begin(), listed.end());
    for (int y = 2028; y >= 2024; --y)
        for (int m = 12; m >= 1; --m)
            for (int d = 31; d >= 1; --d) {
                const QString text = QString::number(y) + QStringLiteral("年") + two(m) + QStringLiteral("月") +
                                     two(d) + QStringLiteral("日検索中");
                ui.setText("KESF1THISWEEKNZ.Text6", text);
                hitUi.setText("KESF1THISWEEKNZ.Text6", text);
                // Events are turned once per date and only on the hit list's interface, before the
                // tried filter, so every date gets its text and events.
                hitUi.processEvents();
                const QString date = QString::number(y) + two(m) + two(d);
                if (tried && !tried(date.toLatin1())) continue;
                for (int c = 1; c <= 10; ++c)
                    for (int k = 1; k <= 7; ++k)
                        for (int n = 1; n <= 12; ++n) {
                            // A key is the date followed by the course (1 to 10), the day (1 to 7)
                            // and the race (1 to 12), each as two digits. That gives 840 keys per
                            // date.
                            const QString key = date + two(c) + two(k) + two(n);
                            if (names.contains(key + "tekichu.txt")) {
                                QFile day(folder + key + "tekichu.txt");
                                if (day.open(QIODevice::ReadOnly)) {
                                    const QByteArray all = day.readAll();
                                    // A read error drops the file the same way as a failed open.
                                    const bool read = day.error() == QFileDevice::NoError;
                                    day.close();
                                    QList<QByteArray> values = rw::splitValues(all);
                                    QString item;
                                    // The item is the first six values of the file, decoded from
                                    // CP932 and joined with no separator.
                                    for (int i = 0; i < 6 && read; ++i)
                                        if (i < values.size()) item += rw::cp932::decode(values[i]);
                                    // A file whose first value is empty adds neither an item nor a
                                    // day-list line.
                                    if (read && !values.isEmpty() && !values[0].isEmpty()) {
                                        // The key is appended after 18 spaces, so it can be
                                        // recovered from the end of the item.
                                        out.items.append(item + QString(18, u' ') + key);
                                        out.dayList += key.toLatin1() + "\r\n";
                                    }
                                }
                            }
                            if (names.contains(key + "lupRCM.txt")) {
                                QFile lup(folder + key + "lupRCM.txt");
                                if (lup.open(QIODevice::ReadOnly)) {
                                    // The contents are read only to show the file can be read.
                                    // Only the key is kept.
                                    lup.readAll();
                                    if (lup.error() == QFileDevice::NoError) out.lupKeys.append(key.toLatin1());
                                }
                            }
                        }
            }
    return out;
}

}  // namespace rwtest
