/*
 * Writes and reads code-page-932 text files. CsvValue items are laid into one line by
 * appendCsvLine and csvLine. TextOut opens a regular file for output or appending and passes every
 * write to AppendOrRestore, and printLine adds kLineEnd. The append helpers each open, write once
 * and close. Reading either splits a whole file with splitValues or goes through LineReader, which
 * reads 1 MiB chunks and carries its position and a pending LF after a CR from one next() call to
 * the next.
 */
#include "common/text_file.h"

#include "common/cp932.h"
#include "common/errors.h"
#include "common/file_ops.h"

#include <cerrno>

#include <unistd.h>

namespace rw {

// textOf encodes a QString to code page 932, while text() takes bytes that are already encoded.
CsvValue CsvValue::textOf(const QString& s) { return CsvValue(Kind::Text, cp932::encode(s)); }

void CsvValue::appendTo(QByteArray& out) const {
    switch (kind_) {
    case Kind::Text:
        out += '"';
        out += bytes_;
        out += '"';
        return;
    case Kind::Number: out += bytes_; return;
    // A None item adds nothing, so text "A", none and number 5 give "A",,5.
    case Kind::None: return;
    }
}

void appendCsvLine(QByteArray& out, const QList<CsvValue>& values) {
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        values[i].appendTo(out);
    }
}

QByteArray csvLine(const QList<CsvValue>& values) {
    QByteArray out;
    appendCsvLine(out, values);
    return out;
}

QByteArray csvLine(std::initializer_list<CsvValue> values) { return csvLine(QList<CsvValue>(values)); }

void TextOut::open(const QString& path, Mode mode) {
    // Closing first drops any file and path a reused TextOut still holds.
    close();
    // Each line goes to the system as it is written: a program ended at once
    // loses nothing already written.
    file_ = OpenRegularFile(path, mode == Mode::Output ? FileAccess::Write : FileAccess::Append);
    path_ = path;
}

void TextOut::close() {
    file_.close();
    path_.clear();
}

void TextOut::writeRaw(QByteArrayView bytes) {
    // Writing before open() or after close() is an internal failure, not a file error.
    if (!isOpen()) fail("text file not open", kInternalCause, "開いていないファイル");
    AppendOrRestore(file_, path_, bytes);
}

void TextOut::printLine(QByteArrayView cp932) {
    QByteArray line = cp932.toByteArray();
    line += kLineEnd;
    writeRaw(line);
}

void TextOut::writeValues(const QList<CsvValue>& values) { printLine(csvLine(values)); }
void TextOut::writeValues(std::initializer_list<CsvValue> values) { printLine(csvLine(values)); }

void emptyTextFile(const QString& path) {
    // In a journalled run (its guard set) the file is replaced, so that its
    // old bytes can still come back.
    if (WritesGuarded()) {
        RequireRegularFile(path);
        ReplaceFile(path, {});
        return;
    }
    // Output mode empties the file, and the temporary is closed at once.
    TextOut(path, TextOut::Mode::Output).close();
}

void appendLine(const QString& path, QByteArrayView cp932) {
    // Each call opens and closes the file; many lines are better written through one TextOut.
    TextOut out(path, TextOut::Mode::Append);
    out.printLine(cp932);
}

void appendBytes(const QString& path, QByteArrayView bytes) {
    TextOut out(path, TextOut::Mode::Append);
    out.writeRaw(bytes);
}

void appendValues(const QString& path, std::initializer_list<CsvValue> values) {
    TextOut out(path, TextOut::Mode::Append);
    out.writeValues(values);
}

namespace {
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
}  // namespace

// Example: "A", B ,CR LF"C" gives A, B, an empty value and C. Quoted values keep their inner
// blanks, unquoted ones lose the blanks at both ends, and empty lines give nothing.
QList<QByteArray> splitValues(QByteArrayView s) {
    QList<QByteArray> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        // Leading blanks and line ends separate nothing.
        while (i < n && (s[i] == ' ' || s[i] == '\t' || isLineEnd(s[i]))) ++i;
        if (i >= n) break;
        QByteArray value;
        if (s[i] == '"') {
            qsizetype close = s.indexOf('"', i + 1);
            // A quote never closed takes the rest of the input as its value.
            if (close < 0) close = n;
            value = s.sliced(i + 1, close - i - 1).toByteArray();
            i = close + 1;
            while (i < n && s[i] != ',' && !isLineEnd(s[i])) ++i;  // rest up to the separator
        } else {
            qsizetype j = i;
            while (j < n && s[j] != ',' && !isLineEnd(s[j])) ++j;
            qsizetype e = j;
            while (e > i && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
            value = s.sliced(i, e - i).toByteArray();
            i = j;
        }
        out.append(value);
        if (i < n && s[i] == ',') {
            ++i;
            // A comma right before a line end or the end leaves an empty value.
            qsizetype k = i;
            while (k < n && (s[k] == ' ' || s[k] == '\t')) ++k;
            if (k >= n || isLineEnd(s[k])) out.append(QByteArray());
        }
    }
    return out;
}

QList<QByteArray> readValues(const QString& path) {
    QByteArray all;
    ReadWholeFile(path, all);
    return splitValues(all);
}

QList<QByteArray> readLines(const QString& path) {
    QList<QByteArray> out;
    LineReader reader(path);
    if (!reader.open()) {
        // A missing file gives an empty list; any other open failure throws.
        if (reader.missing()) return out;
        reader.fail("open");
    }
    for (QByteArray line; reader.next(line);) out.append(line);
    return out;
}

bool LineReader::open() {
    file_ = TryOpenRegularFile(path_, FileAccess::Read, nullptr, &error_, &notRegular_);
    return file_.isOpen();
}

// ENOTDIR also counts as missing: a part of the path is not a folder, so nothing stands there.
bool LineReader::missing() const { return !file_.isOpen() && (error_ == ENOENT || error_ == ENOTDIR); }

void LineReader::fail(std::string_view action) const {
    // fail() never returns, so the second call is reached only for a file that is not a
    // non-regular one.
    if (notRegular_) failFileError(action, path_, kNotRegularFile);
    failFileError(action, path_, error_);
}

bool LineReader::next(QByteArray& line) {
    line.clear();
    for (;;) {
        if (pos_ >= chunk_.size()) {
            chunk_.resize(1 << 20);
            ssize_t n;
            do {
                // A file that never opened reads as an immediate end.
                n = file_.isOpen() ? ::read(file_.get(), chunk_.data(), size_t(chunk_.size())) : 0;
            } while (n < 0 && errno == EINTR);
            if (n < 0) {
                error_ = errno;
                chunk_.clear();
                fail("read");
            }
            chunk_.resize(qsizetype(n));
            pos_ = 0;
            // At the end of the file, a partial last line is returned once, and the next call
            // returns false.
            if (chunk_.isEmpty()) return !line.isEmpty();  // a last line without its end
        }
        const char* d = chunk_.constData();
        qsizetype j = pos_;
        const qsizetype n = chunk_.size();
        // A CR seen as the previous line's end swallows one LF that follows, even across a chunk
        // refill, so "a" CR LF "b" gives "a" then "b".
        if (skipLf_) {
            skipLf_ = false;
            if (d[j] == '\n') {
                pos_ = ++j;
                continue;
            }
        }
        while (j < n && d[j] != '\r' && d[j] != '\n') ++j;
        // A line longer than a chunk builds up across refills, because line is cleared only on
        // entry.
        line.append(d + pos_, j - pos_);
        if (j < n) {
            skipLf_ = d[j] == '\r';
            pos_ = j + 1;
            return true;
        }
        // The chunk is used up, so the next turn of the loop refills it.
        pos_ = j;
    }
}

}  // namespace rw
