#pragma once

#include <QtGlobal>

#ifdef Q_OS_WIN

#include "platform/print_spooler.h"

namespace pos {

// Raw jobs through the Windows print spooler (winspool).
class WindowsSpooler final : public PrintSpooler {
public:
    QString systemName() const override { return QStringLiteral("Windows"); }
    bool exists(const QString& queue) const override;
    void send(const QString& queue, const QByteArray& bytes) const override;
};

} // namespace pos

#endif
