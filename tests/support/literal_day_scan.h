#pragma once
// The race-day scan and the hit list's day search as their loops stand:
// every one of the 1,562,400 candidate names tried in turn, newest date
// first. The plain reference the folder-listing finder is held against.
#include "support/recording_ui.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <functional>

namespace rwtest {

struct LiteralDayScan {
    QStringList items;          // List1
    QByteArray dayList;         // "TEKICHU\RACEIDYMDLKN.txt"
    QList<QByteArray> lupKeys;  // the DayKeys whose "lupRCM.txt" opened, in the loops' order
};

// Runs both loops over "TEKICHU" of the current application folder,
// writing the search texts into `ui` (the hit list's loop also turns events
// once per date, into `hitUi`). Names are tried on the dates (YYYYMMDD)
// `tried` accepts, every date when it is empty; the texts and events are
// those of every date.
LiteralDayScan literalDayScan(rw::RecordingUi& ui, rw::RecordingUi& hitUi,
                              const std::function<bool(const QByteArray& date)>& tried = {});

}  // namespace rwtest
