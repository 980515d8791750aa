/*
 * Fills RunState's PublishingStrings from the current race's key and bets; the web, print and
 * WordPress writers read these strings. It also offers helpers that turn them into bet cells and
 * per-runner texts. SetPublishingStrings must run before PairCell, TrioCell or any page that reads
 * the Pub fields. SetRowTexts and SetRowFrameClass overwrite the shared Row fields for one runner,
 * so each row must be written before the next call.
 */
#include "publish/publishing_strings.h"

#include "common/numbers.h"
#include "jvdata/combination.h"
#include "publish/export_text.h"
#include "reports/combination_texts.h"

#include <QDate>

namespace rw::publish {
QByteArray WeekdayText(int year, int month, int day) {
    const QDate d(year, month, day);
    if (!d.isValid())
        fail("race date " + std::to_string(year) + "/" + std::to_string(month) + "/" + std::to_string(day) +
                 " is no calendar date",
             "暦にない日付です",
             "開催年月日 " + std::to_string(year) + "/" + std::to_string(month) + "/" + std::to_string(day));
    // QDate::dayOfWeek gives 1 for Monday to 7 for Sunday, so dayOfWeek - 1 indexes this table; an
    // invalid date has already failed above.
    static const char8_t* const names[] = {u8"月", u8"火", u8"水", u8"木", u8"金", u8"土", u8"日"};
    return sj(names[d.dayOfWeek() - 1]);
}

void SetPublishingStrings(prediction::RunState& s) {
    const RaceKey k = RaceKeyOf(s);
    auto& p = s.PublishingStrings;
    p.PubRaceNo = DisplayForm(k.raceNo);
    p.PubMeetingDay = DisplayForm(k.day);
    const int raceNo = Int16Number(k.raceNo, "レース番号");
    // Only the current race's slot of the twelve is green, so a race number outside 1..12 leaves
    // all twelve blue.
    for (int n = 1; n <= 12; ++n) p.RaceLinkClass[size_t(n - 1)] = n == raceNo ? "bgnabygreen" : "bgnabyblue";
    p.PubMonth = DisplayForm(k.month());
    p.PubDay = DisplayForm(k.dayOfMonth());
    p.PubWeekday =
        WeekdayText(Int16Number(k.year, "開催年"), Int16Number(p.PubMonth, "開催月"), Int16Number(p.PubDay, "開催日"));
    for (int i = 1; i <= 6; ++i) {
        QByteArray first, second;
        // Slots past PairCount are set empty instead of skipped, so a race with fewer pairs clears
        // what an earlier race left, and PairCell then drops them.
        if (i <= s.PairCount) {
            const QByteArray& pair = checkedAt(s.PairBets, i);
            first = DisplayForm(jv::HorseOfCombination(QByteArrayView(pair), 0));
            second = DisplayForm(jv::HorseOfCombination(QByteArrayView(pair), 1));
        }
        p.PubPairHorses[size_t(2 * i - 2)] = first;
        p.PubPairHorses[size_t(2 * i - 1)] = second;
    }
    for (int i = 1; i <= 7; ++i) {
        // The race's own trios only: entries past TrioCount or emptied by the
        // race card belong to no bet of this race.
        const QByteArray& trio = s.SLineTrios[size_t(i - 1)];
        const QByteArray text =
            i <= s.TrioCount && !trio.trimmed().isEmpty() ? reports::FormatSanrenpuku(trio) : QByteArray();
        for (int j = 0; j < 3; ++j)
            p.PubTrioHorses[size_t(3 * i - 3 + j)] = text.isEmpty() ? QByteArray() : DisplayForm(text.mid(3 * j, 2));
    }
}

QByteArray PairCell(const prediction::RunState& s, const QByteArray& separator) {
    const auto& h = s.PublishingStrings.PubPairHorses;
    QByteArray out;
    // Walks the slots two at a time and skips pairs whose first horse is empty; e.g. slots
    // 3,7,5,9,"","" give "3-7", the separator, then "5-9".
    for (size_t i = 0; i < h.size(); i += 2) {
        if (h[i].isEmpty()) continue;
        if (!out.isEmpty()) out += separator;
        out += h[i] + '-' + h[i + 1];
    }
    return out;
}

QByteArray TrioCell(const prediction::RunState& s, const QByteArray& separator) {
    const auto& h = s.PublishingStrings.PubTrioHorses;
    QByteArray out;
    for (size_t i = 0; i < h.size(); i += 3) {
        if (h[i].isEmpty()) continue;
        if (!out.isEmpty()) out += separator;
        out += h[i] + '-' + h[i + 1] + '-' + h[i + 2];
    }
    return out;
}

void SetRowTexts(prediction::RunState& s, int h) {
    auto& p = s.PublishingStrings;
    const QByteArray& frame = checkedAt(s.FrameNo, h);
    // A space as second character marks a one-digit frame, so "1 " gives "1"; otherwise up to two
    // characters are kept. Likewise a rank " 3" gives "3", while "12" stays "12".
    p.RowFrameText =
        frame.size() >= 2 && frame[1] == ' ' ? frame.first(1) : frame.first(qMin<qsizetype>(2, frame.size()));
    const QByteArray& rank = checkedAt(s.PredRank, h);
    p.RowRankText = !rank.isEmpty() && rank[0] == ' ' ? rank.mid(1, 1) : rank.first(qMin<qsizetype>(2, rank.size()));
    p.RowAgeText = DisplayForm(checkedAt(s.HorseAge, h));
}

void SetRowFrameClass(prediction::RunState& s, int h) {
    static const char* const classes[] = {"bgwhite",  "bgblack2", "bgred",    "bgblue",
                                          "bgyellow", "bggreen",  "bgorange", "bgpink"};
    const int frame = Int16Number(checkedAt(s.FrameNo, h), "枠番");
    auto& p = s.PublishingStrings;
    const bool known = frame >= 1 && frame <= 8;
    p.RowFrameClass = known ? classes[frame - 1] : "";
    // Frames 2, 3, 4 and 6 (the black, red, blue and green classes) get a white font tag; a frame
    // outside 1..8 gets neither class nor tag.
    p.RowFontTag = known && (frame == 2 || frame == 3 || frame == 4 || frame == 6) ? "<font color=\"#ffffff\">" : "";
}

}  // namespace rw::publish
