#pragma once

#include <QString>

namespace pos {

// Which printer a byte transport serves, so its sentences name it.
enum class PrinterKind { label, receipt };

// "label" or "receipt", as in "The receipt printer at ...".
inline QString printerKindWord(PrinterKind kind)
{
    return kind == PrinterKind::receipt ? QStringLiteral("receipt") : QStringLiteral("label");
}

} // namespace pos
