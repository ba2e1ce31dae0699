/*
 * Writes label jobs as printer command text in TSPL, ZPL or EZPL. A job is split into rows of
 * labels side by side; for each label, faceOf cleans the texts for the language and Dots turns
 * face coordinates into printer dots, and the language's writer then places title, name, barcode
 * and price. labelCommands picks the writer and converts its text to Latin-1 bytes. The language
 * test sends one numbered label per language through the same path, and languageOfTestNumber maps
 * the number back.
 */
#include "hardware/printer/label_commands.h"

#include "hardware/printer/label_layout.h"
#include "hardware/printer/receipt_pdf.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace pos {

namespace {

constexpr int kMaxDot = 65536;

int rounded(double v) { return int(std::round(v)); }

// The label face in one printer's dots: the 8-per-millimetre face scaled
// to the printer, shifted by the setup's offsets.
struct Dots {
    // Any dpi other than 300 is treated as 8 dots per millimetre. The initialisers run in the
    // order the members are declared, so dotsPerMm must stay ahead of pitch and the shifts, which
    // use it.
    Dots(const LabelSize& size, const LabelPrinterSetup& setup, bool hasPrice) :
        scale(setup.dpi == 300 ? 1.5 : 1.0),
        dotsPerMm(setup.dpi == 300 ? 12 : 8),
        layout(size, hasPrice),
        pitch((size.widthMm + size.acrossGapMm) * dotsPerMm),
        shiftX(rounded(setup.shiftXMm * dotsPerMm)),
        shiftY(rounded(setup.shiftYMm * dotsPerMm))
    {
    }

    double scale;
    int dotsPerMm;
    LabelLayout layout;
    // Distance between the left edges of neighbouring labels, kept fractional so that rounding
    // happens once per position and does not add up across the row.
    double pitch;
    int shiftX;
    int shiftY;

    int d(double v) const { return rounded(v * scale); }
    // Label start, scaled face offset and shift are added, then held at zero or above so a
    // negative shift gives no negative coordinate. At 300 dpi with a pitch of 636 and a shift of
    // 6, face position 12 on the second label is 636 + 18 + 6 = 660.
    int x(int index, double v) const { return std::clamp(rounded(index * pitch) + d(v) + shiftX, 0, kMaxDot); }
    int y(double v) const { return std::clamp(d(v) + shiftY, 0, kMaxDot); }
    // Never left of 6 face dots from the label's edge.
    int centred(int index, int center, int width) const { return x(index, 0) + std::clamp(d(center) - width / 2, d(6), kMaxDot); }
    // Bars need whole dots per module. The 2 dots of the base face become exactly 3 at 1.5 times
    // the scale, so the barcode grows in step with the rest of the face.
    int moduleWidth() const { return scale == 1.5 ? 3 : 2; }
    int barcodeLeft(int index, const QString& value) const
    {
        // The width is worked out from the module count, since the barcode commands take a left
        // edge: 123 modules of 2 dots are 246 wide, so a centre at 200 starts the bars at 77. The
        // value must be the cleaned one that is printed, or the count may not match.
        return x(index, 0) + std::clamp(d(layout.centerX()) - code128Modules(value) * moduleWidth() / 2, d(6), kMaxDot);
    }
    int barcodeTop() const { return std::clamp(d(56) + shiftY, 0, kMaxDot); }
    int barcodeHeight() const { return rounded(layout.barcodeHeight * scale); }
};

// The texts of one label, prepared for a language.
struct Face {
    QString title;
    QString name;
    QString barcode;
    // Empty when the line has no price. Its presence also selects the layout, as the writers pass
    // it to Dots.
    std::optional<QString> price;
};

// The barcode is cleaned once here, and the writers use that one string for both the bars and the
// text under them, so the two agree.
Face faceOf(const LabelJob& job, const LabelLine& line, LabelLanguage language)
{
    Face f;
    f.title = labelCommandText(job.title, language);
    f.name = labelCommandText(line.shortName(job.size), language);
    f.barcode = labelCommandText(line.barcode, language);
    if (const auto price = line.priceText()) {
        f.price = labelCommandText(*price, language);
    }
    return f;
}

// The last line is ended too, so its command is complete and the next job's first command starts
// on a line of its own.
QString crlf(QStringList lines)
{
    QString out;
    for (const QString& l : lines) {
        out += l + QStringLiteral("\r\n");
    }
    return out;
}

// An empty result leaves the printer's own setting in force. The TSPL and EZPL writers test for it
// so that no blank line is sent; ZPL can append it as it is.
QString tsplMedia(LabelMedia m)
{
    switch (m) {
    case LabelMedia::ribbon:
        return QStringLiteral("SET RIBBON ON");
    case LabelMedia::thermal:
        return QStringLiteral("SET RIBBON OFF");
    case LabelMedia::printer:
        break;
    }
    return {};
}

QString zplMedia(LabelMedia m)
{
    switch (m) {
    case LabelMedia::ribbon:
        return QStringLiteral("^MTT");
    case LabelMedia::thermal:
        return QStringLiteral("^MTD");
    case LabelMedia::printer:
        break;
    }
    return {};
}

QString ezplMedia(LabelMedia m)
{
    switch (m) {
    case LabelMedia::ribbon:
        return QStringLiteral("^AT");
    case LabelMedia::thermal:
        return QStringLiteral("^AD");
    case LabelMedia::printer:
        break;
    }
    return {};
}

int tsplCharWidth(int font)
{
    // Dots per character of the built-in fonts, with a filler at 0 so the font number is the
    // index. These fonts have a fixed dot size, so the widths hold at either resolution.
    static constexpr int widths[] = {0, 8, 12, 16, 24, 32};
    return widths[std::clamp(font, 1, 5)];
}

QString n(qint64 v) { return QString::number(v); }

} // namespace

QString labelCommandText(const QString& text, LabelLanguage language)
{
    QString out = pdfSafe(text);
    // A line break inside a name would end a command early in the line-based languages, so control
    // characters become spaces. The replacements here and below swap one character for another and
    // leave the length as it was.
    for (QChar& c : out) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            c = u' ';
        }
    }
    switch (language) {
    case LabelLanguage::tspl:
        // A double quote would close the quoted text field of the command.
        out.replace(u'"', u'\'');
        break;
    case LabelLanguage::zpl:
        // These two characters start ZPL commands, even in the middle of field data.
        out.replace(u'^', u' ').replace(u'~', u' ');
        break;
    case LabelLanguage::ezpl:
        // Line breaks are already spaces above.
        break;
    }
    return out;
}

// Media, size, gap and darkness are sent once ahead of the rows and stay in force for them. Each
// row then clears the image buffer, draws its labels and prints; without CLS the previous row
// would show through.
QString tspl(const LabelJob& job, const LabelPrinterSetup& setup)
{
    const bool hi = setup.dpi == 300;
    QStringList lines;
    if (const QString media = tsplMedia(setup.media); !media.isEmpty()) {
        lines << media;
    }
    lines << QStringLiteral("SIZE ") + labelMmText(job.size.rowWidthMm()) + QStringLiteral(" mm,")
            + labelMmText(job.size.heightMm) + QStringLiteral(" mm");
    lines << QStringLiteral("GAP ") + n(setup.gapMm) + QStringLiteral(" mm,0 mm");
    lines << QStringLiteral("DIRECTION 1,0") << QStringLiteral("REFERENCE 0,0")
          << QStringLiteral("DENSITY ") + n(std::clamp(setup.darkness, 0, 15)) << QStringLiteral("SPEED 4")
          << QStringLiteral("CODEPAGE 1252");
    for (const LabelRow& row : job.rows()) {
        lines << QStringLiteral("CLS");
        for (int index = 0; index < row.labels.size(); ++index) {
            const LabelLine& line = row.labels[index];
            const Face face = faceOf(job, line, LabelLanguage::tspl);
            // Built anew for each label, because labels in one row may differ in having a price
            // and so in their layout.
            const Dots dots(job.size, setup, face.price.has_value());
            const auto text = [&](const QString& t, int faceY, int font, int center) {
                const int x = dots.centred(index, center, int(t.size()) * tsplCharWidth(font));
                // The values go in through a single arg call, so a "%1" within a product name is
                // printed and not taken for a placeholder. The other writers also insert their
                // text in the last arg call.
                lines << QStringLiteral("TEXT %1,%2,\"%3\",0,1,1,\"%4\"").arg(n(x), n(dots.y(faceY)), n(font), t);
            };
            const int centerX = dots.layout.centerX();
            text(face.title, 10, hi ? 2 : 1, centerX);
            text(face.name, 30, hi ? 3 : 2, centerX);
            const int m = dots.moduleWidth();
            lines << QStringLiteral("BARCODE %1,%2,\"128\",%3,0,0,%4,%4,\"%5\"")
                         .arg(n(dots.barcodeLeft(index, face.barcode)), n(dots.barcodeTop()), n(dots.barcodeHeight()), n(m),
                             face.barcode);
            text(face.barcode, dots.layout.barcodeTextY, hi ? 2 : 1, centerX);
            if (face.price) {
                // A price beside the barcode gets a larger font than one in the column, and 300
                // dpi moves up one more to make up for the smaller dots. The highest result is 5,
                // the last font tsplCharWidth knows.
                const int font = (dots.layout.priceBeside ? 4 : 3) + (hi ? 1 : 0);
                text(*face.price, dots.layout.priceY, font, dots.layout.priceCenterX());
            }
        }
        lines << QStringLiteral("PRINT 1,") + n(row.count);
    }
    return crlf(lines);
}

QString zpl(const LabelJob& job, const LabelPrinterSetup& setup)
{
    // Darkness 0 to 15 is doubled to the 0 to 30 of ~SD, which takes two digits: 4 is sent as 08.
    // It stands before the first ^XA, while the other settings are repeated in each row's format.
    QString out
        = QStringLiteral("~SD") + QStringLiteral("%1").arg(std::clamp(setup.darkness * 2, 0, 30), 2, 10, QLatin1Char('0'));
    const int dotsPerMm = setup.dpi == 300 ? 12 : 8;
    const int rowWidth = rounded(job.size.rowWidthMm() * dotsPerMm);
    const int labelHeight = rounded(job.size.heightMm * dotsPerMm);
    for (const LabelRow& row : job.rows()) {
        out += QStringLiteral("^XA^CI0^PW") + n(rowWidth) + QStringLiteral("^LL") + n(labelHeight) + QStringLiteral("^LH0,0^PR4")
            + zplMedia(setup.media);
        for (int index = 0; index < row.labels.size(); ++index) {
            const LabelLine& line = row.labels[index];
            const Face face = faceOf(job, line, LabelLanguage::zpl);
            const Dots dots(job.size, setup, face.price.has_value());
            // The field block centres each text in its box.
            const auto text = [&](const QString& t, int faceY, int height, int width, int left, int boxWidth) {
                // The left edge arrives in printer dots, already scaled and shifted by Dots::x, so
                // it must not be scaled again; the other measures are face dots and are scaled
                // here.
                out += QStringLiteral("^FO%1,%2^A0N,%3,%4^FB%5,1,0,C^FD%6^FS")
                           .arg(n(left), n(dots.y(faceY)), n(dots.d(height)), n(dots.d(width)), n(dots.d(boxWidth)), t);
            };
            const int left = dots.x(index, 12);
            const int usable = dots.layout.usableWidth;
            text(face.title, 10, 16, 14, left, usable);
            text(face.name, 30, 20, 18, left, usable);
            out += QStringLiteral("^FO%1,%2^BY%3^BCN,%4,N,N,N,A^FD%5^FS")
                       .arg(n(dots.barcodeLeft(index, face.barcode)), n(dots.barcodeTop()), n(dots.moduleWidth()),
                           n(dots.barcodeHeight()), face.barcode);
            text(face.barcode, dots.layout.barcodeTextY, 16, 14, left, usable);
            if (face.price) {
                if (dots.layout.priceBeside) {
                    // The box ends 12 face dots from the right edge: on a face 400 wide it runs
                    // from 148 to 388.
                    text(*face.price, dots.layout.priceY, 40, 34, dots.x(index, dots.layout.widthDots - 252), 240);
                } else {
                    text(*face.price, dots.layout.priceY, 28, 24, left, usable);
                }
            }
        }
        out += QStringLiteral("^PQ") + n(row.count) + QStringLiteral("^XZ\n");
    }
    return out;
}

// Settings are repeated for each row because the copy count is one of them and must precede ^L,
// which opens the label that E closes and prints. A job without rows gives an empty string.
QString ezpl(const LabelJob& job, const LabelPrinterSetup& setup)
{
    const int dpi = setup.dpi == 300 ? 300 : 203;
    QStringList lines;
    for (const LabelRow& row : job.rows()) {
        lines << QStringLiteral("^Q") + labelMmText(job.size.heightMm) + QLatin1Char(',') + n(setup.gapMm)
              << QStringLiteral("^W") + labelMmText(job.size.rowWidthMm())
              << QStringLiteral("^H") + n(std::clamp(rounded(setup.darkness * 19 / 15.0), 0, 19))
              << QStringLiteral("^P") + n(row.count) << QStringLiteral("^S3") << QStringLiteral("^C1") << QStringLiteral("^R0");
        if (const QString media = ezplMedia(setup.media); !media.isEmpty()) {
            lines << media;
        }
        lines << QStringLiteral("^L");
        for (int index = 0; index < row.labels.size(); ++index) {
            const LabelLine& line = row.labels[index];
            const Face face = faceOf(job, line, LabelLanguage::ezpl);
            const Dots dots(job.size, setup, face.price.has_value());
            const auto text = [&](const QString& t, int faceY, QChar font, int points, int center) {
                // Text is placed by its left edge, so its width has to be estimated from the font
                // height in dots: 6 points at 300 dpi are 300 * 6 / 72 = 25 dots.
                const int x = dots.centred(index, center, ezplTextWidth(t, dpi * points / 72.0));
                lines << QStringLiteral("A%1,%2,%3,1,1,0,0,%4").arg(font).arg(n(x), n(dots.y(faceY)), t);
            };
            const int centerX = dots.layout.centerX();
            text(face.title, 10, u'A', 6, centerX);
            text(face.name, 30, u'B', 8, centerX);
            const int m = dots.moduleWidth();
            lines << QStringLiteral("BQ,%1,%2,%3,%4,%5,0,0,%6")
                         .arg(n(dots.barcodeLeft(index, face.barcode)), n(dots.barcodeTop()), n(m), n(2 * m),
                             n(dots.barcodeHeight()), face.barcode);
            text(face.barcode, dots.layout.barcodeTextY, u'A', 6, centerX);
            if (face.price) {
                if (dots.layout.priceBeside) {
                    text(*face.price, dots.layout.priceY, u'F', 18, dots.layout.priceCenterX());
                } else {
                    text(*face.price, dots.layout.priceY, u'E', 14, dots.layout.priceCenterX());
                }
            }
        }
        lines << QStringLiteral("E");
    }
    return crlf(lines);
}

QByteArray labelCommands(const LabelJob& job, const LabelPrinterSetup& setup)
{
    switch (setup.language) {
    case LabelLanguage::zpl:
        return zpl(job, setup).toLatin1();
    case LabelLanguage::ezpl:
        return ezpl(job, setup).toLatin1();
    case LabelLanguage::tspl:
        break;
    }
    return tspl(job, setup).toLatin1();
}

QByteArray calibrateCommands(const LabelPrinterSetup& setup)
{
    switch (setup.language) {
    case LabelLanguage::zpl:
        return QByteArrayLiteral("~JC\n");
    case LabelLanguage::ezpl:
        return QByteArrayLiteral("~S,SENSOR\r\n");
    case LabelLanguage::tspl:
        break;
    }
    return QByteArrayLiteral("GAPDETECT\r\n");
}

QByteArray languageTestCommands(const LabelPrinterSetup& setup, const QString& title)
{
    // This order fixes the printed numbers and must match languageOfTestNumber, or the number read
    // off the label would select the wrong language.
    static constexpr LabelLanguage order[] = {LabelLanguage::tspl, LabelLanguage::ezpl, LabelLanguage::zpl};
    QByteArray out;
    for (int i = 0; i < 3; ++i) {
        const QString number = QString::number(i + 1);
        LabelJob job;
        job.title = title;
        job.size = setup.labelSize;
        job.lines = {LabelLine{QStringLiteral("Language test number ") + number, QStringLiteral("TORV0000000") + number, 1, {}}};
        // Only the language is changed on the copy, so the test label is printed with the
        // configured resolution, media, darkness and shifts.
        LabelPrinterSetup as = setup;
        as.language = order[i];
        out += labelCommands(job, as);
    }
    return out;
}

std::optional<LabelLanguage> languageOfTestNumber(int number)
{
    switch (number) {
    case 1:
        return LabelLanguage::tspl;
    case 2:
        return LabelLanguage::ezpl;
    case 3:
        return LabelLanguage::zpl;
    default:
        return std::nullopt;
    }
}

// Adds an average width per character as a share of the height. Characters that upper-casing
// leaves alone, digits and punctuation included, count as capitals. "Tea" at 25 dots is (0.62 +
// 0.47 + 0.47) * 25 = 39. Going by code points counts a surrogate pair once.
int ezplTextWidth(const QString& text, double heightDots)
{
    double sum = 0;
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        if (c == U' ') {
            sum += 0.33;
        } else if (one.toUpper() == one) {
            sum += 0.62;
        } else {
            sum += 0.47;
        }
    }
    return rounded(sum * heightDots);
}

} // namespace pos
