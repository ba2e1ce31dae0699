/*
 * Puts a finished read into words for the log and checks that its text is printable ASCII.
 */
#include "hardware/scanner/scan_read.h"

#include <QList>

namespace pos {

QString scanEndingLabel(ScanEnding ending)
{
    switch (ending) {
    case ScanEnding::enter:
        return QStringLiteral("Enter");
    case ScanEnding::tab:
        return QStringLiteral("Tab");
    case ScanEnding::none:
        // Shares the return below, which also answers for a value outside the enum.
        break;
    }
    return QStringLiteral("nothing");
}

bool ScanRead::plainText() const
{
    // UCS-4 gives whole code points, so a surrogate pair is judged as one character. An empty code
    // passes.
    for (const uint c : code.toUcs4()) {
        if (c < 32 || c > 126) {
            return false;
        }
    }
    return true;
}

QString ScanRead::detail() const
{
    const auto ms = [](std::chrono::microseconds us) { return QString::number(us.count() / 1000); };
    // All values go into one arg() call, so a "%1" inside the scanned code is not taken for a
    // placeholder.
    QString text = QStringLiteral("Code \"%1\" (%2 characters), ended with %3, %4 ms a key on average (slowest %5 ms)")
                       .arg(code, QString::number(code.size()), scanEndingLabel(ending), ms(average), ms(slowest));
    if (capsLock) {
        text += QStringLiteral(", Caps Lock on");
    }
    if (!plainText()) {
        text += QStringLiteral(", characters outside plain English text");
    }
    return text;
}

} // namespace pos
