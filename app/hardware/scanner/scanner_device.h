#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace pos {

// One keyboard-class device found on the till.
struct ScannerDevice {
    // "win:" vendor ":" product, lower-case hexadecimal, e.g. win:0c2e:0b61.
    QString id;
    QString name;
    // "USB" or "Bluetooth".
    QString connection;
    bool isScanner = false;

    bool operator==(const ScannerDevice&) const = default;
};

// USB vendor ids of scanner makers.
const std::vector<quint32>& scannerVendorIds();
// Words in a device name that give a scanner away, lower case.
const QStringList& scannerNameKeywords();

// A scanner maker's vendor id, or a scanner word in the name.
bool looksLikeScanner(const QString& name, quint32 vendorId);

} // namespace pos
