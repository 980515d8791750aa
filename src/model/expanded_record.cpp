/*
 * Builds a horse's expanded record file path and the wording of the skip log's entries for a horse
 * list value. The path is made only from a registration number that has passed the check. A value
 * that is not a registration number is logged once, under its HorseWhat wording, and reported as
 * false.
 */
#include "model/expanded_record.h"

#include "common/errors.h"
#include "common/kestrav_path.h"
#include "common/paths.h"

namespace rw::model {

QString ExpandedRecordFile(QByteArrayView registrationNumber) {
    return AppFile(
        inFolder(kExFolder, checkedRegistrationNumber(registrationNumber) + QString::fromUtf16(kExFileEnding)));
}

std::string HorseWhat(QByteArrayView value, std::string_view doing) {
    std::string what = "馬 " + printable(value) + " の";
    what += doing;
    return what;
}

bool NamesHorseFiles(SkipLog& log, std::string_view doing, QByteArrayView value) {
    if (isRegistrationNumber(value)) return true;
    // The log entry's subject is the HorseWhat wording, so a rejected value is shown together with
    // what was to be done with it. The failure's cause is the shared not-a-registration-number
    // cause.
    log.record(HorseWhat(value, doing), StepFailure("not a ten-digit registration number; no file is named by it",
                                                    kNotARegistrationNumberCause));
    return false;
}

}  // namespace rw::model
