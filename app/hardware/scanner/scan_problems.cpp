/*
 * Judges one test scan by separate checks, so a single scan can yield several problems or an empty
 * list. The facts come from the ScanRead; only the first check uses the product instead. The order
 * of the checks is the order of the result, so moving one changes what the cashier is told first.
 */
#include "hardware/scanner/scan_problems.h"

#include <algorithm>

namespace pos {

std::vector<ScanProblem> scanProblems(const ScanRead& read, const std::optional<QString>& product)
{
    std::vector<ScanProblem> out;
    if (!product) {
        out.push_back({QStringLiteral("No product on this till has this code"),
            QStringLiteral("Scan one of the shop's own labels or a product the shop sells. If it is one, it may not have "
                           "reached this till yet: open Sync. If the code above looks different from the one printed "
                           "under the barcode, see the other checks.")});
    }
    // Tab and a pause both land here. For a pause the label is "nothing", so the title says that
    // the scanner ends each code with nothing.
    if (read.ending != ScanEnding::enter) {
        out.push_back({QStringLiteral("The scanner ends each code with %1, not Enter").arg(scanEndingLabel(read.ending)),
            QStringLiteral("Scans still work on the bill, but not in search boxes. In the scanner's manual, scan the "
                           "setting barcode for an \"Enter\" (or \"CR\") suffix.")});
    }
    const bool smallLetters = std::any_of(read.code.begin(), read.code.end(),
        [](QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z'); });
    // Needs both signs: a code of digits alone raises no problem with Caps Lock on, as it holds no
    // small letter.
    if (read.capsLock && smallLetters) {
        out.push_back({QStringLiteral("Caps Lock is on, so letters come out small"),
            QStringLiteral("Press Caps Lock once to turn it off. The till still finds the product, but other programs may "
                           "not.")});
    }
    if (!read.plainText()) {
        out.push_back({QStringLiteral("Some characters look wrong"),
            QStringLiteral("The computer's keyboard language is probably not English (US). Set it to English (US) in the "
                           "computer's settings, or set the scanner to the same keyboard language in its manual.")});
    }
    // Cut to whole milliseconds: 50999 us gives 50 and passes, 51000 us gives 51 and is reported.
    // A read from ScanBurstDetector cannot exceed 80, because a longer gap starts a new burst.
    const qint64 slowestMs = read.slowest.count() / 1000;
    if (slowestMs > 50) {
        out.push_back({QStringLiteral("This scanner types slowly (up to %1 ms a key)").arg(slowestMs),
            QStringLiteral("It works. If some scans are missed, set the scanner to its fastest keyboard speed in its "
                           "manual, or keep it closer if it is wireless.")});
    }
    return out;
}

} // namespace pos
