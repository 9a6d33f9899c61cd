// Writes the manual page from its template: the kinds of report that
// --report writes (report/ReportTypes.h) in place of @REPORT_TYPES@, so that
// the page names what the program knows.
//   manual_page TEMPLATE OUTPUT

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>

#include "report/ReportTypes.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: manual_page TEMPLATE OUTPUT\n", stderr);
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
        return 1;
    }
    QString types;
    for (const report::ReportType& type : report::ReportTypes()) {
        types += QStringLiteral(".TP\n.B ") + type.ending.toString() + u'\n' + type.manualName.toString() + u'\n';
    }
    types.chop(1);
    QByteArray page = in.readAll();
    if (!page.contains("@REPORT_TYPES@")) {
        std::fprintf(stderr, "%s: no @REPORT_TYPES@\n", argv[1]);
        return 1;
    }
    page.replace("@REPORT_TYPES@", types.toUtf8());
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(page) != page.size()) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
