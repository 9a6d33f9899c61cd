// What a program started by a test printed, as text.
#pragma once

#include <QByteArray>
#include <QString>

namespace programoutput {

// On Windows the program's lines end with CR LF, as text files there do, and
// are read as LF; a line end without its CR is marked, so that it differs
// from what is expected.
inline QString Printed(const QByteArray& bytes) {
#ifdef Q_OS_WIN
    QByteArray lines;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n') continue;
        if (bytes.at(i) == '\n' && (i == 0 || bytes.at(i - 1) != '\r')) lines += "<LF without CR>";
        lines += bytes.at(i);
    }
    return QString::fromUtf8(lines);
#else
    return QString::fromUtf8(bytes);
#endif
}

}  // namespace programoutput
