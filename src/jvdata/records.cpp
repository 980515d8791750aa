/*
 * Turns raw JV-Data records into Parsed values and rebuilds fixed-width images from them. Parsing
 * only keeps the bytes up to the kind's layout length; items are cut from those bytes by Field
 * positions on demand. toFixed places each item at its image position, using flatItems, a table
 * built once from the layouts. ToFixed dispatches by kind for the imaged kinds, and kindOf picks a
 * kind by a record's two-byte code.
 */
#include "jvdata/records.h"

#include "common/fixed_text.h"

#include <array>
#include <cstring>

namespace rw::jv {

// Each kind's rows, repeats and sub-items are expanded into one list of Fields in record order,
// with running published and image positions from 1. For example, a sub of width 9 followed by one
// of width 2 gets positions 1 and 10, and the next starts at 12.
const std::vector<Field>& flatItems(Kind k) {
    // The table is a function-local static, so it is built on the first call only. Every Kind
    // value must index within its ten slots.
    static const std::array<std::vector<Field>, 10> all = [] {
        std::array<std::vector<Field>, 10> out;
        for (Kind kind : kAllKinds) {
            auto& v = out[size_t(kind)];
            int pos = 1, ipos = 1;
            for (const Row& r : layout(kind).rows)
                for (int e = 0; e < r.count; ++e)
                    for (int s = 0; s < r.nsubs(); ++s) {
                        const Sub& sub = r.subs[size_t(s)];
                        for (int c = 0; c < sub.count; ++c) {
                            v.push_back(Field{pos, sub.width, ipos, sub.imgWidth()});
                            pos += sub.width;
                            ipos += sub.imgWidth();
                        }
                    }
        }
        return out;
    }();
    return all[size_t(k)];
}

template <Kind K>
QByteArrayView Parsed<K>::item(Field f) const {
    return member(bytes, f);
}

// These explicit instantiations let item stay defined here while callers use any of the ten kinds.
template struct Parsed<Kind::RA>;
template struct Parsed<Kind::SE>;
template struct Parsed<Kind::HR>;
template struct Parsed<Kind::UM>;
template struct Parsed<Kind::KS>;
template struct Parsed<Kind::O1>;
template struct Parsed<Kind::O2>;
template struct Parsed<Kind::O4>;
template struct Parsed<Kind::O5>;
template struct Parsed<Kind::O6>;

namespace {

template <Kind K>
void parse(QByteArrayView record, Parsed<K>& out) {
    // One pass: the record is held once and every item is cut from it by
    // position on demand.
    out.bytes = record.first(std::min<qsizetype>(record.size(), layout(K).length)).toByteArray();
}

template <Kind K>
QByteArray toFixed(const Parsed<K>& rec) {
    const Layout& L = layout(K);
    // Blanks fill every byte that no item writes.
    QByteArray image(L.imageLength, ' ');
    // Here one copy of the held bytes is enough, and it fits because bytes never exceed the layout
    // length, which equals the image length.
    if (L.imageLength == L.length) {
        // Image fields equal the published ones: each item lands where it
        // was, and items cut short by the record's end are blank-padded.
        std::memcpy(image.data(), rec.bytes.constData(), size_t(rec.bytes.size()));
        return image;
    }
    for (const Field& f : flatItems(K)) {
        QByteArrayView v = rec.item(f);
        if (v.isEmpty()) continue;  // beyond the record's end (no data at all): the blanks stay
        // Each item is cut to its image width, so a 10-byte item with image width 9 keeps its
        // first 9 bytes; a short item leaves its tail blank.
        std::memcpy(image.data() + f.imagePos - 1, v.data(), size_t(std::min<qsizetype>(v.size(), f.imageWidth)));
    }
    return image;
}

}  // namespace

void ParseRA(QByteArrayView r, ParsedRA& o) { parse(r, o); }
void ParseSE(QByteArrayView r, ParsedSE& o) { parse(r, o); }
void ParseHR(QByteArrayView r, ParsedHR& o) { parse(r, o); }
void ParseUM(QByteArrayView r, ParsedUM& o) { parse(r, o); }
void ParseKS(QByteArrayView r, ParsedKS& o) { parse(r, o); }
void ParseO1(QByteArrayView r, ParsedO1& o) { parse(r, o); }
void ParseO2(QByteArrayView r, ParsedO2& o) { parse(r, o); }
void ParseO4(QByteArrayView r, ParsedO4& o) { parse(r, o); }
void ParseO5(QByteArrayView r, ParsedO5& o) { parse(r, o); }
void ParseO6(QByteArrayView r, ParsedO6& o) { parse(r, o); }

QByteArray ToFixedRA(const ParsedRA& r) { return toFixed(r); }
QByteArray ToFixedSE(const ParsedSE& r) { return toFixed(r); }
QByteArray ToFixedHR(const ParsedHR& r) { return toFixed(r); }
QByteArray ToFixedUM(const ParsedUM& r) { return toFixed(r); }
QByteArray ToFixedKS(const ParsedKS& r) { return toFixed(r); }

QByteArray ToFixed(Kind kind, QByteArrayView record) {
    switch (kind) {
    case Kind::RA: {
        ParsedRA p;
        ParseRA(record, p);
        return ToFixedRA(p);
    }
    case Kind::SE: {
        ParsedSE p;
        ParseSE(record, p);
        return ToFixedSE(p);
    }
    case Kind::HR: {
        ParsedHR p;
        ParseHR(record, p);
        return ToFixedHR(p);
    }
    case Kind::UM: {
        ParsedUM p;
        ParseUM(record, p);
        return ToFixedUM(p);
    }
    case Kind::KS: {
        ParsedKS p;
        ParseKS(record, p);
        return ToFixedKS(p);
    }
    // The odds kinds and anything else fall here and give an empty image.
    default: return {};
    }
}

std::optional<Kind> kindOf(QByteArrayView record) {
    // A record shorter than two bytes cannot hold a code.
    if (record.size() < 2) return std::nullopt;
    // Kinds are tried in kAllKinds order, and the first whose layout code equals the first two
    // bytes is returned.
    for (Kind k : kAllKinds)
        if (record.first(2) == QByteArrayView(layout(k).code)) return k;
    return std::nullopt;
}

}  // namespace rw::jv
