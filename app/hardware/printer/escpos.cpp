/*
 * Turns laid-out receipt items into one ESC/POS byte stream. One copy is built from reset to cut
 * and then appended as often as needed, after an optional drawer pulse. Text passes through an
 * ASCII filter before it joins the stream, so a control character in a receipt cannot act as a
 * printer command.
 */
#include "hardware/printer/escpos.h"

#include "features/receipts/receipt_text.h"

namespace pos {

namespace {

constexpr char ESC = 0x1B;
constexpr char GS = 0x1D;
constexpr char LF = 0x0A;

// Dots per character of the standard font (font A); 32 fit on 58 mm paper
// and 48 on 80 mm.
constexpr int kFontADots = 12;
constexpr int kMaxBarcodeBytes = 40;
constexpr int kBarcodeHeightDots = 60;
constexpr int kMaxCopies = 3;

void bytes(QByteArray& out, std::initializer_list<int> values)
{
    for (const int v : values)
        out.append(char(v));
}

// Sends alignment, bold and size together, because the printer keeps each setting until it is
// changed and a big line would otherwise enlarge the next one. 0x11 doubles both width and height.
void textStyle(QByteArray& out, RAlign align, bool bold, bool big)
{
    bytes(out, {ESC, 'a', qMin(int(align), 2)});
    bytes(out, {ESC, 'E', bold ? 1 : 0});
    bytes(out, {GS, '!', big ? 0x11 : 0x00});
}

void logoBytes(QByteArray& out, const MonoImage& logo)
{
    const int xBytes = logo.bytesPerRow();
    bytes(out, {ESC, 'a', 1});
    // Width in bytes and height in dots go low byte first: 48 bytes by 300 rows is sent as 48, 0,
    // 44, 1. The printer then takes exactly that many data bytes, so logo.bytes must hold width
    // times height.
    bytes(out, {GS, 'v', '0', 0, xBytes & 0xFF, (xBytes >> 8) & 0xFF, logo.height & 0xFF, (logo.height >> 8) & 0xFF});
    out.append(logo.bytes);
    out.append(LF);
}

// Empty or overlong data prints no barcode. On 384 dots, 14 bytes need 22 * 14 + 70 = 378 and get
// 2-dot modules; 15 bytes need 400 and get 1-dot modules.
void barcodeBytes(QByteArray& out, const QString& data, int paperDots)
{
    const QByteArray code = escposText(data);
    if (code.isEmpty() || code.size() > kMaxBarcodeBytes)
        return;
    // A Code 128 symbol in code set B at 2 dots per module is
    // 22 × (bytes + 3) + 4 dots wide; narrower modules when that does not fit.
    const int moduleWidth = 22 * code.size() + 70 <= paperDots ? 2 : 1;
    bytes(out, {ESC, 'a', 1});
    bytes(out, {GS, 'h', kBarcodeHeightDots});
    bytes(out, {GS, 'w', moduleWidth});
    bytes(out, {GS, 'H', 0});
    // "{" starts a code-set or function command in this data; "{{" is the
    // character itself.
    QByteArray escaped = code;
    escaped.replace('{', QByteArrayLiteral("{{"));
    // The length counts the escaped data plus the two bytes of "{B", so it must be taken after
    // escaping. At most 2 * 40 + 2 = 82, it fits in one byte.
    bytes(out, {GS, 'k', 73, int(escaped.size()) + 2, '{', 'B'});
    out.append(escaped);
    out.append(LF);
}

QByteArray copyBytes(const QList<RItem>& items, int paperDots, const std::optional<MonoImage>& logo, int charsPerLine)
{
    QByteArray out;
    bytes(out, {ESC, '@'});
    bytes(out, {ESC, 't', 0});
    // On 384 dots, 32 characters need exactly 384 and keep the standard font, while 42 need 504
    // and select the small one.
    if (charsPerLine * kFontADots > paperDots)
        bytes(out, {ESC, 'M', 1});
    for (const RItem& item : items) {
        if (const auto* text = std::get_if<RText>(&item)) {
            textStyle(out, text->align, text->bold, text->big);
            out.append(escposText(text->text));
            out.append(LF);
        } else if (const auto* rule = std::get_if<RRule>(&item)) {
            textStyle(out, RAlign::left, false, false);
            out.append(escposText(QString(qMax(0, charsPerLine), rule->character)));
            out.append(LF);
        } else if (std::holds_alternative<RLogo>(item)) {
            if (logo)
                logoBytes(out, *logo);
        } else if (const auto* barcode = std::get_if<RBarcode>(&item)) {
            barcodeBytes(out, barcode->data, paperDots);
        }
    }
    bytes(out, {ESC, 'E', 0});
    bytes(out, {GS, '!', 0});
    bytes(out, {GS, 'V', 66, 4});
    return out;
}

} // namespace

QByteArray escposReceipt(
    const QList<RItem>& items, int copies, int paperDots, const std::optional<MonoImage>& logo, bool openDrawer, int charsPerLine)
{
    QByteArray job;
    if (openDrawer)
        job.append(escposDrawerKick());
    const QByteArray copy = copyBytes(items, paperDots, logo, charsPerLine);
    for (int i = 0; i < qBound(1, copies, kMaxCopies); ++i)
        job.append(copy);
    return job;
}

QByteArray escposText(const QString& text)
{
    // The layout measured its lines with the same rupee sign.
    QString plain = receiptPrintedText(text);
    // These replacements must precede the ASCII filter below, which would turn the characters into
    // "?".
    plain.replace(QChar(0x2018), u'\'');
    plain.replace(QChar(0x2019), u'\'');
    plain.replace(QChar(0x201C), u'"');
    plain.replace(QChar(0x201D), u'"');
    plain.replace(QChar(0x2013), u'-');
    plain.replace(QChar(0x2014), u'-');
    plain.replace(QChar(0x00D7), u'x');

    QByteArray out;
    out.reserve(plain.size());
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const char16_t c = plain.at(i).unicode();
        // A surrogate pair is one character and so one "?".
        if (QChar::isHighSurrogate(c) && i + 1 < plain.size() && plain.at(i + 1).isLowSurrogate())
            ++i;
        out.append(c >= 32 && c <= 126 ? char(c) : '?');
    }
    return out;
}

QByteArray escposDrawerKick()
{
    QByteArray out;
    bytes(out, {ESC, 'p', 0, 25, 250});
    bytes(out, {ESC, 'p', 1, 25, 250});
    return out;
}

} // namespace pos
