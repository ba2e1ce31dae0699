#include "utils/barcode_variants.h"

#include <algorithm>

namespace pos {

namespace {

bool isControl(QChar c) { return c.unicode() <= 0x1F || c.unicode() == 0x7F; }

bool isAsciiLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool allAsciiDigits(const QString& text) { return !text.isEmpty() && std::all_of(text.begin(), text.end(), isAsciiDigit); }

// "]" with a letter and a letter or digit: the identifier some scanners put
// before the data ("]E0" for EAN-13, "]C1" for GS1-128).
bool hasSymbologyPrefix(const QString& text)
{
    return text.size() >= 3 && text[0] == u']' && isAsciiLetter(text[1]) && (isAsciiLetter(text[2]) || isAsciiDigit(text[2]));
}

void addOnce(QStringList& list, const QString& value)
{
    if (!list.contains(value))
        list.append(value);
}

} // namespace

QStringList barcodeVariants(const QString& code)
{
    // Scanners append carriage returns, line feeds and tabs.
    QString text = code;
    text.removeIf(isControl);
    text = text.trimmed();

    QStringList variants;
    if (text.isEmpty())
        return variants;
    variants.append(text.toUpper());

    if (text.size() > 3 && hasSymbologyPrefix(text)) {
        text = text.mid(3);
        addOnce(variants, text.toUpper());
    }

    if (allAsciiDigits(text)) {
        if (text.size() == 12)
            addOnce(variants, u'0' + text); // UPC-A stored as its EAN-13 form
        else if (text.size() == 13 && text.startsWith(u'0'))
            addOnce(variants, text.mid(1)); // EAN-13 of a UPC-A code
    }
    return variants;
}

bool sameBarcode(const QString& storedCode, const QString& scannedCode)
{
    return barcodeVariants(scannedCode).contains(storedCode.trimmed().toUpper());
}

} // namespace pos
