/*
 * Builds reproducible code page 932 names for the synthetic world from fixed tables of katakana
 * syllables, surnames, given names, areas, silks and race names. NameMaker takes every random
 * choice from its seeded rng_, so the same seed and the same order of calls give the same names.
 * horse() is the building block: foreignPerson, owner and breeder reuse horse names, and each name
 * horse() returns is recorded in usedHorses_ so that it never returns one twice. person() counts
 * its calls in persons_ to give a 髙 surname to the first call and every tenth after it. The free
 * functions only index the race and local-area tables, wrapping the index.
 */
#include "sample/names.h"

#include "common/cp932.h"

#include <QString>
#include <iterator>
#include <string_view>

namespace rw::sample::detail {
namespace {

// One syllable in three parallel forms; horse() appends all three at once, so the katakana,
// half-width kana and romanised names stay in step.
struct Syllable {
    const char* full;
    const char* half;
    const char* roma;
};

// Katakana syllables with their half-width form and romanisation; "ー"
// lengthens the vowel before it.
constexpr Syllable kSyllables[] = {
    {"ア", "ｱ", "a"},      {"イ", "ｲ", "i"},     {"ウ", "ｳ", "u"},      {"エ", "ｴ", "e"},      {"オ", "ｵ", "o"},
    {"カ", "ｶ", "ka"},     {"キ", "ｷ", "ki"},    {"ク", "ｸ", "ku"},     {"ケ", "ｹ", "ke"},     {"コ", "ｺ", "ko"},
    {"サ", "ｻ", "sa"},     {"シ", "ｼ", "shi"},   {"ス", "ｽ", "su"},     {"セ", "ｾ", "se"},     {"ソ", "ｿ", "so"},
    {"タ", "ﾀ", "ta"},     {"チ", "ﾁ", "chi"},   {"ツ", "ﾂ", "tsu"},    {"テ", "ﾃ", "te"},     {"ト", "ﾄ", "to"},
    {"ナ", "ﾅ", "na"},     {"ニ", "ﾆ", "ni"},    {"ネ", "ﾈ", "ne"},     {"ノ", "ﾉ", "no"},     {"ハ", "ﾊ", "ha"},
    {"ヒ", "ﾋ", "hi"},     {"フ", "ﾌ", "fu"},    {"ヘ", "ﾍ", "he"},     {"ホ", "ﾎ", "ho"},     {"マ", "ﾏ", "ma"},
    {"ミ", "ﾐ", "mi"},     {"ム", "ﾑ", "mu"},    {"メ", "ﾒ", "me"},     {"モ", "ﾓ", "mo"},     {"ヤ", "ﾔ", "ya"},
    {"ユ", "ﾕ", "yu"},     {"ヨ", "ﾖ", "yo"},    {"ラ", "ﾗ", "ra"},     {"リ", "ﾘ", "ri"},     {"ル", "ﾙ", "ru"},
    {"レ", "ﾚ", "re"},     {"ロ", "ﾛ", "ro"},    {"ワ", "ﾜ", "wa"},     {"ガ", "ｶﾞ", "ga"},    {"ギ", "ｷﾞ", "gi"},
    {"グ", "ｸﾞ", "gu"},    {"ゲ", "ｹﾞ", "ge"},   {"ゴ", "ｺﾞ", "go"},    {"ザ", "ｻﾞ", "za"},    {"ジ", "ｼﾞ", "ji"},
    {"ズ", "ｽﾞ", "zu"},    {"ゼ", "ｾﾞ", "ze"},   {"ダ", "ﾀﾞ", "da"},    {"デ", "ﾃﾞ", "de"},    {"ド", "ﾄﾞ", "do"},
    {"バ", "ﾊﾞ", "ba"},    {"ビ", "ﾋﾞ", "bi"},   {"ブ", "ﾌﾞ", "bu"},    {"ベ", "ﾍﾞ", "be"},    {"ボ", "ﾎﾞ", "bo"},
    {"パ", "ﾊﾟ", "pa"},    {"ピ", "ﾋﾟ", "pi"},   {"ポ", "ﾎﾟ", "po"},    {"ヴ", "ｳﾞ", "vu"},    {"ティ", "ﾃｨ", "ti"},
    {"ファ", "ﾌｧ", "fa"},  {"フィ", "ﾌｨ", "fi"}, {"シャ", "ｼｬ", "sha"}, {"ジュ", "ｼﾞｭ", "ju"}, {"チャ", "ﾁｬ", "cha"},
    {"キャ", "ｷｬ", "kya"}, {"ウィ", "ｳｨ", "wi"},
};
// The empty romanisation means a long vowel lengthens the katakana and kana but adds nothing to
// the English name, e.g. "ヒ" then "ー" gives roma "hi".
constexpr Syllable kLong = {"ー", "ｰ", ""};
// Taken only in the same place as kLong in horse(), never as the first syllable or straight after
// another special one.
constexpr Syllable kN = {"ン", "ﾝ", "n"};

// A kanji name with its half-width kana and romaji; person() and breeder() encode the fields they
// need.
struct Kanji {
    const char* kanji;
    const char* kana;
    const char* roma;
};

// Common surnames; the 髙 forms are the code page 932 extension characters.
constexpr Kanji kSurnames[] = {
    {"佐藤", "ｻﾄｳ", "Sato"},       {"鈴木", "ｽｽﾞｷ", "Suzuki"},     {"田中", "ﾀﾅｶ", "Tanaka"},
    {"伊藤", "ｲﾄｳ", "Ito"},        {"渡辺", "ﾜﾀﾅﾍﾞ", "Watanabe"},  {"山本", "ﾔﾏﾓﾄ", "Yamamoto"},
    {"中村", "ﾅｶﾑﾗ", "Nakamura"},  {"小林", "ｺﾊﾞﾔｼ", "Kobayashi"}, {"加藤", "ｶﾄｳ", "Kato"},
    {"吉田", "ﾖｼﾀﾞ", "Yoshida"},   {"山田", "ﾔﾏﾀﾞ", "Yamada"},     {"山口", "ﾔﾏｸﾞﾁ", "Yamaguchi"},
    {"松本", "ﾏﾂﾓﾄ", "Matsumoto"}, {"井上", "ｲﾉｳｴ", "Inoue"},      {"木村", "ｷﾑﾗ", "Kimura"},
    {"林", "ﾊﾔｼ", "Hayashi"},      {"清水", "ｼﾐｽﾞ", "Shimizu"},    {"山崎", "ﾔﾏｻﾞｷ", "Yamazaki"},
    {"森", "ﾓﾘ", "Mori"},          {"池田", "ｲｹﾀﾞ", "Ikeda"},      {"橋本", "ﾊｼﾓﾄ", "Hashimoto"},
    {"阿部", "ｱﾍﾞ", "Abe"},        {"石川", "ｲｼｶﾜ", "Ishikawa"},   {"山下", "ﾔﾏｼﾀ", "Yamashita"},
    {"中島", "ﾅｶｼﾞﾏ", "Nakajima"}, {"石井", "ｲｼｲ", "Ishii"},       {"小川", "ｵｶﾞﾜ", "Ogawa"},
    {"前田", "ﾏｴﾀﾞ", "Maeda"},     {"岡田", "ｵｶﾀﾞ", "Okada"},      {"長谷川", "ﾊｾｶﾞﾜ", "Hasegawa"},
    {"藤田", "ﾌｼﾞﾀ", "Fujita"},    {"後藤", "ｺﾞﾄｳ", "Goto"},       {"近藤", "ｺﾝﾄﾞｳ", "Kondo"},
    {"村上", "ﾑﾗｶﾐ", "Murakami"},  {"遠藤", "ｴﾝﾄﾞｳ", "Endo"},      {"青木", "ｱｵｷ", "Aoki"},
    {"坂本", "ｻｶﾓﾄ", "Sakamoto"},  {"福田", "ﾌｸﾀﾞ", "Fukuda"},     {"太田", "ｵｵﾀ", "Ota"},
    {"西村", "ﾆｼﾑﾗ", "Nishimura"}, {"藤井", "ﾌｼﾞｲ", "Fujii"},      {"金子", "ｶﾈｺ", "Kaneko"},
    {"岡本", "ｵｶﾓﾄ", "Okamoto"},   {"藤原", "ﾌｼﾞﾜﾗ", "Fujiwara"},  {"三浦", "ﾐｳﾗ", "Miura"},
    {"原田", "ﾊﾗﾀﾞ", "Harada"},    {"松田", "ﾏﾂﾀﾞ", "Matsuda"},    {"竹内", "ﾀｹｳﾁ", "Takeuchi"},
    {"小野", "ｵﾉ", "Ono"},         {"田村", "ﾀﾑﾗ", "Tamura"},      {"髙田", "ﾀｶﾀﾞ", "Takada"},
    {"髙橋", "ﾀｶﾊｼ", "Takahashi"}, {"髙野", "ﾀｶﾉ", "Takano"},      {"髙木", "ﾀｶｷﾞ", "Takagi"},
    {"菊池", "ｷｸﾁ", "Kikuchi"},    {"野口", "ﾉｸﾞﾁ", "Noguchi"},    {"大塚", "ｵｵﾂｶ", "Otsuka"},
};

// person() picks kFirstTaka + rng_.below(4), so the four 髙 surnames must stay consecutive at
// indices 50 to 53; inserting or removing a surname before them trips the static_assert below.
constexpr int kFirstTaka = 50;  // the four 髙 surnames
static_assert(std::string_view(kSurnames[kFirstTaka].kanji) == "髙田" &&
              std::string_view(kSurnames[kFirstTaka + 3].kanji) == "髙木");

// Given names for person(false); person(true) uses kGivenFemale instead.
constexpr Kanji kGivenMale[] = {
    {"健太", "ｹﾝﾀ", "Kenta"},     {"翔", "ｼｮｳ", "Sho"},          {"大輝", "ﾀﾞｲｷ", "Daiki"},  {"拓也", "ﾀｸﾔ", "Takuya"},
    {"亮", "ﾘｮｳ", "Ryo"},         {"誠", "ﾏｺﾄ", "Makoto"},       {"隆", "ﾀｶｼ", "Takashi"},   {"浩二", "ｺｳｼﾞ", "Koji"},
    {"裕太", "ﾕｳﾀ", "Yuta"},      {"悠人", "ﾕｳﾄ", "Yuto"},       {"優", "ﾕｳ", "Yu"},         {"勇人", "ﾊﾔﾄ", "Hayato"},
    {"直人", "ﾅｵﾄ", "Naoto"},     {"和也", "ｶｽﾞﾔ", "Kazuya"},    {"聡", "ｻﾄｼ", "Satoshi"},   {"学", "ﾏﾅﾌﾞ", "Manabu"},
    {"光", "ﾋｶﾙ", "Hikaru"},      {"陸", "ﾘｸ", "Riku"},          {"颯", "ﾊﾔﾃ", "Hayate"},    {"蓮", "ﾚﾝ", "Ren"},
    {"康成", "ﾔｽﾅﾘ", "Yasunari"}, {"圭", "ｹｲ", "Kei"},           {"慎吾", "ｼﾝｺﾞ", "Shingo"}, {"雄一", "ﾕｳｲﾁ", "Yuichi"},
    {"秀樹", "ﾋﾃﾞｷ", "Hideki"},   {"正義", "ﾏｻﾖｼ", "Masayoshi"}, {"卓", "ｽｸﾞﾙ", "Suguru"},   {"一馬", "ｶｽﾞﾏ", "Kazuma"},
    {"達也", "ﾀﾂﾔ", "Tatsuya"},   {"英明", "ﾋﾃﾞｱｷ", "Hideaki"},
};

constexpr Kanji kGivenFemale[] = {
    {"奈々", "ﾅﾅ", "Nana"},     {"美咲", "ﾐｻｷ", "Misaki"}, {"莉子", "ﾘｺ", "Riko"},
    {"千尋", "ﾁﾋﾛ", "Chihiro"}, {"愛", "ｱｲ", "Ai"},        {"瑞希", "ﾐｽﾞｷ", "Mizuki"},
};

// Production areas; productionArea() encodes one chosen at random.
constexpr const char* kAreas[] = {"日高町",   "新冠町", "浦河町",   "新ひだか町", "安平町",
                                  "様似町",   "平取町", "むかわ町", "千歳市",     "洞爺湖町",
                                  "えりも町", "青森県", "熊本県",   "鹿児島県",   "茨城県"};

// colours() pairs one colour with one pattern from the next table.
constexpr const char* kColours[] = {"黒", "赤", "青", "緑", "黄", "白", "桃", "紫", "水色", "茶", "橙", "えんじ"};
// The empty first pattern gives a plain colour; each other pattern starts with a full-width comma
// so it reads as a suffix to the colour.
constexpr const char* kPatterns[] = {"",           "，白袖",    "，袖黄一本輪", "，青山形一本輪", "，白星散らし",
                                     "，赤襷",     "，黄縦縞",  "，緑三本輪",   "，白一本輪",     "，赤袖青一本輪",
                                     "，桃二本輪", "，黒鋸歯形"};

// Thirty names, reached only through specialRaceName with a wrapping index.
constexpr const char* kSpecialRaces[] = {
    "師走特別",   "銀嶺ステークス", "葉牡丹賞",       "黒松賞",           "寒椿賞",         "ベゴニア賞",
    "秋明菊賞",   "赤松賞",         "ひいらぎ賞",     "サフラン賞",       "初咲賞",         "若潮特別",
    "房総特別",   "犬吠埼特別",     "大寒桜賞",       "早春ステークス",   "春風ステークス", "新緑賞",
    "青葉賞特別", "夏至ステークス", "白秋ステークス", "紅葉特別",         "ＷＡＳＪ第①戦",  "ＷＡＳＪ第②戦",
    "鳴尾特別",   "江坂特別",       "御影特別",       "逆瀬川ステークス", "西宮ステークス", "妙見山特別",
};

// Eight names, reached through localArea with a wrapping index.
constexpr const char* kLocalAreas[] = {"大井", "船橋", "川崎", "浦和", "園田", "名古屋", "笠松", "門別"};

// Shorthand for encoding the UTF-8 literals of this file as code page 932 bytes.
QByteArray enc(const char* utf8) { return cp932::encode(utf8); }

}  // namespace

// The modulo wraps a non-negative index into the table, e.g. i = 31 gives entry 1 of the 30.
const char* specialRaceName(int i) { return kSpecialRaces[i % int(std::size(kSpecialRaces))]; }
// Lets callers visit each special race name exactly once.
int specialRaceNameCount() { return int(std::size(kSpecialRaces)); }
// Wraps like specialRaceName, e.g. i = 9 gives entry 1 of the 8, "船橋".
const char* localArea(int i) { return kLocalAreas[i % int(std::size(kLocalAreas))]; }
// Lets callers visit each local area exactly once.
int localAreaCount() { return int(std::size(kLocalAreas)); }

// Draws a fresh name on each pass of the outer loop until one is long enough and not used before;
// rejected drafts still consume random numbers.
HorseName NameMaker::horse() {
    for (;;) {
        QString full, half;
        QByteArray roma;
        int chars = 0;
        // The length to aim for, counted in katakana characters. Two-character syllables such as
        // "ティ" can overshoot it by one.
        const int target = rng_.range(3, 8);
        // Starting true keeps "ー" and "ン" out of first place; it also stops one special syllable
        // following another.
        bool lastSpecial = true;  // no "ー" or "ン" first
        while (chars < target) {
            const Syllable* s = &kSyllables[rng_.below(int(std::size(kSyllables)))];
            // From the third character on, about 12% of draws are replaced by "ー" or "ン", with an
            // even split between them.
            if (!lastSpecial && chars >= 2 && rng_.chance(0.12)) s = rng_.chance(0.5) ? &kLong : &kN;
            const QString f = QString::fromUtf8(s->full);
            // Enforces the nine-character limit: with 8 characters, a following "ティ" would make
            // 10, so the name stops at 8 even if the target was not reached.
            if (chars + f.size() > 9) break;
            full += f;
            half += QString::fromUtf8(s->half);
            roma += s->roma;
            chars += int(f.size());
            lastSpecial = (s == &kLong || s == &kN);
        }
        // A draft shorter than two characters is thrown away and the whole name is drawn again.
        if (chars < 2) continue;
        QByteArray name = cp932::encode(full);
        // Uniqueness is checked on the encoded bytes; a duplicate restarts the draw, and the set
        // keeps every name for the life of the NameMaker.
        if (!usedHorses_.insert(name).second) continue;
        // All romanisations in the tables are lower-case ASCII, so shifting the first byte
        // capitalises it, e.g. "sakura" becomes "Sakura".
        if (!roma.isEmpty()) roma[0] = char(roma[0] - 'a' + 'A');
        return HorseName{name, cp932::encode(half), roma};
    }
}

PersonName NameMaker::person(bool female) {
    // Every tenth person bears one of the 髙 names, so that even a small
    // world has them.
    const int n = int(std::size(kSurnames));
    // persons_ advances on every call, male or female, so calls 0, 10, 20 and so on get one of the
    // four 髙 surnames.
    const Kanji& s = persons_++ % 10 == 0 ? kSurnames[kFirstTaka + rng_.below(4)] : kSurnames[rng_.below(n)];
    const Kanji& g = female ? kGivenFemale[rng_.below(int(std::size(kGivenFemale)))]
                            : kGivenMale[rng_.below(int(std::size(kGivenMale)))];
    const QString sur = QString::fromUtf8(s.kanji), giv = QString::fromUtf8(g.kanji);
    PersonName p;
    // The full name uses the ideographic space U+3000 between surname and given name; the kana
    // form uses an ASCII space, and the English form puts the given name first.
    p.full = cp932::encode(sur + QChar(0x3000) + giv);
    p.kana = cp932::encode(QString::fromUtf8(s.kana) + QLatin1Char(' ') + QString::fromUtf8(g.kana));
    p.english = QByteArray(g.roma) + ' ' + QByteArray(s.roma);
    // Surname and given name are joined without a space and cut to four characters, e.g. 長谷川 and
    // 健太 give 長谷川健.
    p.shortName = cp932::encode((sur + giv).left(4));
    return p;
}

PersonName NameMaker::foreignPerson() {
    // Katakana given name and surname, as the data service writes foreign
    // riders.
    HorseName a = horse(), b = horse();
    PersonName p;
    // The given part keeps at most 4 characters and the family part at most 6, joined by a
    // full-width dot.
    p.full = cp932::firstChars(a.name, 4) + cp932::encode(QStringLiteral("．")) + cp932::firstChars(b.name, 6);
    p.kana = cp932::firstChars(a.kana, 6) + '.' + cp932::firstChars(b.kana, 10);
    // left() counts bytes, which equal letters here because the romanisations are ASCII.
    p.english = a.english.left(10) + ' ' + b.english.left(12);
    // A fixed full-width prefix followed by the first two characters of the family part.
    p.shortName = cp932::encode(QStringLiteral("Ｍ．")) + cp932::firstChars(b.name, 2);
    return p;
}

QByteArray NameMaker::owner() {
    // Picks one of four owner forms; three are company forms built on a horse name, and case 2 is
    // a private person.
    switch (rng_.below(4)) {
    case 0: return enc("㈱") + cp932::firstChars(horse().name, 6) + enc("レーシング");
    case 1: return enc("㈲") + cp932::firstChars(horse().name, 5) + enc("ホースクラブ");
    case 2: {
        // About one owner in five of this kind is a woman; the call also advances persons_, so
        // some owners get 髙 surnames.
        PersonName p = person(rng_.chance(0.2));
        return p.full;
    }
    default: return enc("㈱") + cp932::firstChars(horse().name, 6);
    }
}

QByteArray NameMaker::breeder() {
    // The surname is drawn before the switch, so it consumes a random number even when the chosen
    // form does not use it.
    const Kanji& s = kSurnames[rng_.below(int(std::size(kSurnames)))];
    switch (rng_.below(4)) {
    case 0: return enc(s.kanji) + enc("牧場");
    case 1: return enc("㈲") + enc(s.kanji) + enc("ファーム");
    case 2: return cp932::firstChars(horse().name, 6) + enc("ファーム");
    default: return enc("㈱") + cp932::firstChars(horse().name, 5) + enc("スタッド");
    }
}

QByteArray NameMaker::productionArea() { return enc(kAreas[rng_.below(int(std::size(kAreas)))]); }

// Two draws, colour first and then pattern; changing the order changes every later name from this
// NameMaker.
QByteArray NameMaker::colours() {
    return enc(kColours[rng_.below(int(std::size(kColours)))]) + enc(kPatterns[rng_.below(int(std::size(kPatterns)))]);
}

}  // namespace rw::sample::detail
