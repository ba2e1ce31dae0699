#pragma once

#include "platform/print_service.h"

#include <QString>

namespace pos {

// The print service over CUPS: the printer list and the default from Qt's
// CUPS support, PDF jobs through libcups (CUPS renders PDF itself).
class CupsPrintService final : public PrintService {
public:
    // An empty server means the one the user's CUPS settings name; the list
    // always comes from that one.
    explicit CupsPrintService(QString server = {}, int port = 0);

    bool canListPrinters() const override { return true; }
    std::vector<PrinterDevice> listPrinters() const override;
    bool printPdf(const PrinterDevice& printer, const QByteArray& pdf, const QString& jobName, QSizeF pageSizeMm) const override;

private:
    QString m_server;
    int m_port;
};

} // namespace pos
