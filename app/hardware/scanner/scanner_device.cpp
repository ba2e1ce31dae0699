/*
 * Guesses whether a keyboard-class device is a barcode scanner by comparing it with two fixed
 * tables, vendor ids first and then words in the name. A hit in either is enough.
 */
#include "hardware/scanner/scanner_device.h"

#include <algorithm>

namespace pos {

const std::vector<quint32>& scannerVendorIds()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<quint32> ids{0x0C2E, 0x0536, 0x05E0, 0x05F9, 0x080C, 0x065A, 0x1EAB};
    return ids;
}

const QStringList& scannerNameKeywords()
{
    // Entries must be lower case, because looksLikeScanner lowers the device name but not these
    // words.
    static const QStringList words{
        QStringLiteral("scan"),
        QStringLiteral("barcode"),
        QStringLiteral("bar code"),
        QStringLiteral("hid kbw"),
        QStringLiteral("honeywell"),
        QStringLiteral("metrologic"),
        QStringLiteral("hand held products"),
        QStringLiteral("symbol"),
        QStringLiteral("zebra"),
        QStringLiteral("datalogic"),
        QStringLiteral("newland"),
        QStringLiteral("opticon"),
        QStringLiteral("zebex"),
        QStringLiteral("netum"),
        QStringLiteral("inateck"),
        QStringLiteral("rugtek"),
        QStringLiteral("tvs-e"),
        QStringLiteral("posiflex"),
        QStringLiteral("hidkbw"),
    };
    return words;
}

bool looksLikeScanner(const QString& name, quint32 vendorId)
{
    const auto& ids = scannerVendorIds();
    if (std::find(ids.begin(), ids.end(), vendorId) != ids.end()) {
        return true;
    }
    const QString lower = name.toLower();
    // A word matches anywhere in the name: "USB Scanner" becomes "usb scanner" and hits "scan". A
    // short new word would therefore catch many unrelated devices.
    return std::any_of(scannerNameKeywords().begin(), scannerNameKeywords().end(),
        [&lower](const QString& word) { return lower.contains(word); });
}

} // namespace pos
