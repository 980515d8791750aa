/*
 * Reads a surface's factor model from its value files in one of two ways: category counts,
 * category codes, agari, pace and soha weights, and sample counts. LoadFactorModel reads strictly
 * through ValueFile, where a missing file, a short file or a bad value throws ModelLoadFailure.
 * LoadFactorModel catches that failure and returns it, and whatever was read stays in the model.
 * ReadFactorModelForViewing reads tolerantly through TolerantValues, where a missing or bad value
 * reads as empty or 0. Each file's faults are grouped by kind and logged when its reader goes out
 * of scope. In both, the counts file is read first and sizes every per-item vector, whose index 0
 * is unused.
 */
#include "model/factor_model.h"

#include "common/errors.h"
#include "common/kestrav_path.h"
#include "common/numbers.h"
#include "common/skip.h"
#include "common/system_text.h"
#include "common/text_file.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <limits>

namespace rw::model {

namespace {

template <class T>
T at(const std::vector<T>& v, int j) {
    return j >= 0 && j < int(v.size()) ? v[size_t(j)] : T{};
}

// The user's words for the model's failures.
QString said(const char* utf8) { return QString::fromUtf8(utf8); }
// `n` counts from 1, as the user reads positions.
QString valuePlace(qsizetype n) { return QString::fromUtf8("%1 番目の値").arg(n); }

// One model file read value by value; every failure names the file.
class ValueFile {
public:
    // All values are read at construction. The existence check comes first so that an absent file
    // is reported as missing rather than as a read error. Since stop throws, no half-made reader
    // survives.
    explicit ValueFile(const QString& systemName) : name_(systemName) {
        const QString path = AppFile(systemName);
        if (!QFile::exists(path)) stop(QStringLiteral("missing"), said("ファイルがありません"));
        // A file that cannot be opened or read (a folder in its place, no
        // permission) stops the load like a missing one.
        try {
            values_ = readValues(path);
        } catch (const std::exception& e) {
            stop(QString::fromStdString(e.what()), QString::fromStdString(SayFailure(e).cause));
        }
    }

    QByteArray text() {
        // A file of 12 values asked for a 13th stops with the place "13 番目の値".
        if (next_ >= values_.size())
            stop(QStringLiteral("ends after %1 values").arg(values_.size()), said("値が途中で終わっています"),
                 valuePlace(values_.size() + 1));
        return values_[next_++];
    }
    double number() {
        const QByteArray t = text();
        const auto v = parseStrict(t);
        // text() has already advanced next_, so next_ is the 1-based position of the value just
        // read: 1 for the first value.
        if (!v) stop(QStringLiteral("value %1 is not a number").arg(next_), said(kNotANumberCause), valuePlace(next_));
        return *v;
    }
    std::int64_t whole(std::int64_t lo, std::int64_t hi) {
        const double v = number();
        // Fraction is checked before range, so 2.5 fails as not whole even when it lies in range.
        // Past both checks, the conversion to int64 is exact.
        if (v != std::floor(v))
            stop(QStringLiteral("value %1 is not a whole number").arg(next_), said(kNotAWholeNumberCause),
                 valuePlace(next_));
        if (v < double(lo) || v > double(hi))
            stop(QStringLiteral("value %1 lies outside %2 to %3").arg(next_).arg(lo).arg(hi),
                 QString::fromUtf8("値が %1～%2 の範囲の外です").arg(lo).arg(hi), valuePlace(next_));
        return std::int64_t(v);
    }
    float single() {
        const double d = number();
        const float f = float(d);
        // A value that does not fit a Single is caught only after narrowing, by its result being
        // infinite or NaN.
        if (!std::isfinite(f))
            stop(QStringLiteral("value %1 overflows a Single").arg(next_), said(kBeyondSingleCause), valuePlace(next_));
        return f;
    }

    // Stop is caught in LoadFactorModel, which turns it into the returned failure. The file's name
    // travels with every failure.
    [[noreturn]] void stop(const QString& reason, const QString& cause, const QString& place = {}) const {
        throw ModelLoadFailure{name_, reason, cause, place};
    }

private:
    QString name_;
    QList<QByteArray> values_;
    qsizetype next_ = 0;
};

// The inner scope closes the counts file before the codes file is opened. Codes are read as one
// stream: item i takes the next CategoryCount[i] values after the codes of the items before it.
void readCountsAndCodes(const ModelFileNames& f, FactorModel& m) {
    {
        ValueFile counts(f.totalData);
        for (int i = 1; i <= kItemCount; ++i) m.CategoryCount[size_t(i)] = int(counts.whole(0, kMaxCategories));
    }
    ValueFile codes(f.codes);
    for (int i = 1; i <= kItemCount; ++i) {
        const int n = m.CategoryCount[size_t(i)];
        auto& c = m.CategoryCode[size_t(i)];
        // Sized n + 1 so that categories index from 1. A count of 0 leaves one empty entry.
        c.assign(size_t(n) + 1, QByteArray());
        for (int j = 1; j <= n; ++j) c[size_t(j)] = codes.text();
    }
}

void readWeightsAndSamples(const ModelFileNames& f, FactorModel& m) {
    {
        // Opened together and read in step, as the system reads them: a short
        // pace file stops the load with the agari value of that category read.
        ValueFile agari(f.agari), pace(f.pace), soha(f.soha);
        // Every item's weight vectors are sized before any weight is read. A short file then stops
        // the load with all items sized, and the unread weights left at 0.
        for (int i = 1; i <= kItemCount; ++i) {
            const size_t n = size_t(m.CategoryCount[size_t(i)]) + 1;
            m.AgariWeight[size_t(i)].assign(n, 0.0f);
            m.PaceWeight[size_t(i)].assign(n, 0.0f);
            m.SohaWeight[size_t(i)].assign(n, 0.0f);
        }
        for (int i = 1; i <= kItemCount; ++i)
            for (int j = 1; j <= m.CategoryCount[size_t(i)]; ++j) {
                m.AgariWeight[size_t(i)][size_t(j)] = agari.single();
                m.PaceWeight[size_t(i)][size_t(j)] = pace.single();
                m.SohaWeight[size_t(i)][size_t(j)] = soha.single();
            }
    }
    // The sample counts file is opened only after the three weight files have closed. A weight
    // failure therefore stops the load before this file is checked.
    ValueFile samples(f.sampleCounts);
    for (int i = 1; i <= kItemCount; ++i) {
        auto& s = m.SampleCount[size_t(i)];
        s.assign(size_t(m.CategoryCount[size_t(i)]) + 1, 0);
        for (int j = 1; j <= m.CategoryCount[size_t(i)]; ++j)
            s[size_t(j)] = std::int32_t(
                samples.whole(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    }
}

// A kind of fault of the tolerant reading: in the developer's words and in
// the user's.
struct FaultKind {
    QString text;
    QString cause;
};

// One model file of the tolerant reading: its values, the next one's place,
// and its faults counted by kind (each reported once, with its first place
// and its number, so that a hostile file writes a line, not a flood).
class TolerantValues {
public:
    // A missing or unreadable file throws nothing. It records why in absent_, and every later read
    // of it counts as a missing value.
    TolerantValues(const QString& systemName, SkipLog& log) : name_(systemName), log_(log) {
        const QString path = AppFile(systemName);
        if (!QFile::exists(path)) {
            absent_ = {QStringLiteral("missing"), said("ファイルがありません")};
            return;
        }
        try {
            values_ = readValues(path);
        } catch (const std::exception& e) {
            absent_ = {QStringLiteral("unreadable (%1)").arg(QString::fromStdString(e.what())),
                       QString::fromStdString(SayFailure(e).cause)};
        }
    }
    TolerantValues(const TolerantValues&) = delete;
    TolerantValues& operator=(const TolerantValues&) = delete;
    // Faults are reported when the reader is destroyed, after all its reads. For an absent file,
    // one entry is written, with the number of values shown empty if any were asked for. For
    // example, 45 reads give "missing: its 45 values shown empty or 0". Its missing-value faults
    // are not listed separately.
    ~TolerantValues() {
        if (!absent_.text.isEmpty()) {
            if (next_ == 0) {
                log_.record(name_.toStdString(), StepFailure(absent_.text.toStdString(), absent_.cause.toStdString()));
            } else {
                log_.record(
                    name_.toStdString(),
                    StepFailure(
                        QStringLiteral("%1: its %2 values shown empty or 0").arg(absent_.text).arg(next_).toStdString(),
                        (absent_.cause + said("（値を空または 0 として表示します）")).toStdString(),
                        QString::fromUtf8("値 %1 個").arg(next_).toStdString()));
            }
            return;
        }
        for (const Fault& f : faults_)
            log_.record(
                name_.toStdString(),
                StepFailure(QStringLiteral("%1 from value %2 on, %3 in all")
                                .arg(f.kind.text)
                                .arg(f.first)
                                .arg(f.count)
                                .toStdString(),
                            f.kind.cause.toStdString(),
                            QString::fromUtf8("%1 番目の値から %2 個").arg(f.first).arg(f.count).toStdString()));
    }

    qsizetype remaining() const { return next_ < values_.size() ? values_.size() - next_ : 0; }

    // The next value; past the end nothing, counted as missing.
    QByteArray text() {
        // Advanced even past the end, so that a missing value still takes a place. Readers read in
        // step therefore stay aligned, and a fault's place counts from 1.
        ++next_;
        if (next_ > values_.size()) {
            fault({QStringLiteral("value missing (the file ends after %1 values)").arg(values_.size()),
                   said("値が足りません（ファイルが途中で終わっています）")});
            return {};
        }
        return values_[next_ - 1];
    }
    // The next value as a number; nullopt (and a fault) when it is missing
    // or not a number.
    std::optional<double> number() {
        const qsizetype before = values_.size();
        const QByteArray t = text();
        // A missing value was already counted by text(). Returning here keeps it from also
        // counting as not a number.
        if (next_ > before) return std::nullopt;
        const auto v = parseStrict(t);
        if (!v)
            fault(
                {QStringLiteral("not a number, read as 0"), said("数として読めない値があります（0 として読みます）")});
        return v;
    }
    std::int64_t whole(std::int64_t lo, std::int64_t hi, const FaultKind& kind) {
        const auto v = number();
        if (!v) return 0;
        // The caller's kind names the range, so each caller gets its own fault line; failures of
        // fraction and of range fall under one kind.
        if (*v != std::floor(*v) || *v < double(lo) || *v > double(hi)) {
            fault(kind);
            return 0;
        }
        return std::int64_t(*v);
    }
    float single() {
        const auto v = number();
        if (!v) return 0.0f;
        const float f = float(*v);
        if (!std::isfinite(f)) {
            fault({QStringLiteral("beyond a Single, read as 0"),
                   said("単精度の数の範囲を超える値があります（0 として読みます）")});
            return 0.0f;
        }
        return f;
    }

    // Faults are merged by text, keeping the place of the first occurrence. Values 5, 9 and 12
    // that are not numbers make one line: "from value 5 on, 3 in all".
    void fault(const FaultKind& kind) {
        for (Fault& f : faults_)
            if (f.kind.text == kind.text) {
                ++f.count;
                return;
            }
        faults_.push_back({kind, next_, 1});
    }

private:
    struct Fault {
        FaultKind kind;
        qsizetype first;
        qsizetype count;
    };
    QString name_;
    SkipLog& log_;
    FaultKind absent_;  // why the file gave no values: "missing", "unreadable (…)"
    QList<QByteArray> values_;
    qsizetype next_ = 0;  // values taken so far, missing ones included
    std::vector<Fault> faults_;
};

void readCountsForViewing(const QString& file, FactorModel& m, SkipLog& log) {
    TolerantValues counts(file, log);
    for (int i = 1; i <= kItemCount; ++i) {
        const auto v = counts.number();
        int n = 0;
        // A count above kMaxCategories is clamped to it, with a fault. A negative or fractional
        // count, such as 7.5, reads as 0. A missing value reads as 0 with only the missing-value
        // fault.
        if (v && *v == std::floor(*v) && *v >= 0) {
            n = *v > kMaxCategories ? kMaxCategories : int(*v);
            if (*v > kMaxCategories)
                counts.fault({QStringLiteral("a count above %1, read as %1").arg(kMaxCategories),
                              QString::fromUtf8("%1 を超える数があります（%1 として読みます）").arg(kMaxCategories)});
        } else if (v) {
            counts.fault(
                {QStringLiteral("a count that is not a whole number from 0 to %1, read as 0").arg(kMaxCategories),
                 QString::fromUtf8("0～%1 の整数ではない数があります（0 として読みます）").arg(kMaxCategories)});
        }
        m.CategoryCount[size_t(i)] = n;
    }
}

}  // namespace

// An item or category out of range gives an empty view instead of failing. Item 0 and category 0
// are accepted and give what those slots hold.
QByteArrayView FactorModel::code(int item, int category) const {
    if (item < 0 || item > kItemCount) return {};
    const auto& v = CategoryCode[size_t(item)];
    return category >= 0 && category < int(v.size()) ? QByteArrayView(v[size_t(category)]) : QByteArrayView();
}
void FactorModel::clear() { *this = FactorModel{}; }

std::string ModelReadingWhat(Surface s) { return SurfaceName(s).toStdString() + "の予想因子ウエイトの読み込み"; }

StepFailure ModelLoadFailure::failure() const {
    std::string item = file.toStdString();
    if (!place.isEmpty()) item += " " + place.toStdString();
    return StepFailure(text().toStdString(), "予想因子ウエイトのファイルを読めません: " + cause.toStdString(), item);
}

// Any other parts value reads only counts and codes. On a failure, the model keeps what was
// assigned before it.
std::optional<ModelLoadFailure> LoadFactorModel(Surface s, FactorModel& model, ModelParts parts) {
    const ModelFileNames f = ModelFiles(s);
    try {
        readCountsAndCodes(f, model);
        if (parts == ModelParts::Whole) readWeightsAndSamples(f, model);
    } catch (const ModelLoadFailure& failure) {
        return failure;
    }
    return std::nullopt;
}

void ReadFactorModelForViewing(Surface s, FactorModel& model, SkipLog& log) {
    // Cleared first so that no vector from an earlier read outlives a file that now gives fewer
    // values.
    model.clear();
    const ModelFileNames f = ModelFiles(s);
    readCountsForViewing(f.totalData, model, log);
    // The five in step: code, sample count, agari, pace, soha (the jump
    // model's soha file read three times, each from its start).
    TolerantValues codes(f.codes, log), samples(f.sampleCounts, log), agari(f.agari, log), pace(f.pace, log),
        soha(f.soha, log);
    const FaultKind sampleKind{QStringLiteral("a sample count that is not a 32-bit whole number, read as 0"),
                               said("32 ビットの整数ではないサンプル数があります（0 として読みます）")};
    for (int i = 1; i <= kItemCount; ++i) {
        int n = model.CategoryCount[size_t(i)];
        // The count is cut to the most values any of the five files still holds. With a count of
        // 12 and at most 8 values left, 8 categories are shown, and the shorter files give missing
        // faults for those 8. Every later item then finds no values left in any file and is cut to
        // 0.
        const qsizetype held =
            std::max({codes.remaining(), samples.remaining(), agari.remaining(), pace.remaining(), soha.remaining()});
        if (n > held) {
            log.record(
                f.totalData.toStdString(),
                StepFailure(QStringLiteral("item %1 counts %2 categories, its files hold %3 more "
                                           "values: %3 shown")
                                .arg(i)
                                .arg(n)
                                .arg(held)
                                .toStdString(),
                            "項目のカテゴリ数がファイルの値の数より多いため、値のある分だけ表示します",
                            QString::fromUtf8("項目 %1: %2 個のうち %3 個").arg(i).arg(n).arg(held).toStdString()));
            n = int(held);
            model.CategoryCount[size_t(i)] = n;
        }
        // As in the strict reading, index 0 stays unused and empty or 0.
        const size_t size = size_t(n) + 1;
        model.CategoryCode[size_t(i)].assign(size, QByteArray());
        model.SampleCount[size_t(i)].assign(size, 0);
        model.AgariWeight[size_t(i)].assign(size, 0.0f);
        model.PaceWeight[size_t(i)].assign(size, 0.0f);
        model.SohaWeight[size_t(i)].assign(size, 0.0f);
        for (int j = 1; j <= n; ++j) {
            model.CategoryCode[size_t(i)][size_t(j)] = codes.text();
            model.SampleCount[size_t(i)][size_t(j)] = std::int32_t(samples.whole(
                std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), sampleKind));
            model.AgariWeight[size_t(i)][size_t(j)] = agari.single();
            model.PaceWeight[size_t(i)][size_t(j)] = pace.single();
            model.SohaWeight[size_t(i)][size_t(j)] = soha.single();
        }
    }
}

}  // namespace rw::model
