#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pos::test {

// ESC/POS bytes as readable lines, so a failed comparison shows what would
// print. A printed line reads "<align><bold><size>|text": align L, C or R;
// bold B or .; size . for normal, 2 for double width and height, else hex.
// Commands read "init", "codepage n", "font n", "cut m n", "pulse m t1 t2",
// "barcode128 module=w height=h hri=p data=..." and "raster WxH" followed by
// one row per dot row ("#" black, "." white). Anything else is "?? 0xNN".
inline QStringList escposLines(const QByteArray& bytes)
{
    QStringList out;
    int align = 0;
    int bold = 0;
    int size = 0;
    int barcodeHeight = -1;
    int barcodeModule = -1;
    int hri = -1;
    QString pending;
    const auto at = [&](qsizetype i) { return i < bytes.size() ? int(uchar(bytes[i])) : -1; };
    const auto flushPending = [&] {
        if (!pending.isEmpty()) {
            out << QStringLiteral("(no line feed)|") + pending;
            pending.clear();
        }
    };
    qsizetype i = 0;
    while (i < bytes.size()) {
        const int b = at(i);
        if (b == 0x0A) {
            const QString sizeText = size == 0 ? QStringLiteral(".")
                : size == 0x11                 ? QStringLiteral("2")
                                               : QString::number(size, 16);
            out << QString(QLatin1Char("LCR?"[qBound(0, align, 3)])) + (bold ? u'B' : u'.') + sizeText + u'|' + pending;
            pending.clear();
            i += 1;
        } else if (b == 0x1B && at(i + 1) == '@') {
            flushPending();
            out << QStringLiteral("init");
            i += 2;
        } else if (b == 0x1B && at(i + 1) == 't') {
            flushPending();
            out << QStringLiteral("codepage %1").arg(at(i + 2));
            i += 3;
        } else if (b == 0x1B && at(i + 1) == 'M') {
            flushPending();
            out << QStringLiteral("font %1").arg(at(i + 2));
            i += 3;
        } else if (b == 0x1B && at(i + 1) == 'a') {
            align = at(i + 2);
            i += 3;
        } else if (b == 0x1B && at(i + 1) == 'E') {
            bold = at(i + 2);
            i += 3;
        } else if (b == 0x1D && at(i + 1) == '!') {
            size = at(i + 2);
            i += 3;
        } else if (b == 0x1B && at(i + 1) == 'p') {
            flushPending();
            out << QStringLiteral("pulse %1 %2 %3").arg(at(i + 2)).arg(at(i + 3)).arg(at(i + 4));
            i += 5;
        } else if (b == 0x1D && at(i + 1) == 'V') {
            flushPending();
            out << QStringLiteral("cut %1 %2").arg(at(i + 2)).arg(at(i + 3));
            i += 4;
        } else if (b == 0x1D && at(i + 1) == 'h') {
            barcodeHeight = at(i + 2);
            i += 3;
        } else if (b == 0x1D && at(i + 1) == 'w') {
            barcodeModule = at(i + 2);
            i += 3;
        } else if (b == 0x1D && at(i + 1) == 'H') {
            hri = at(i + 2);
            i += 3;
        } else if (b == 0x1D && at(i + 1) == 'k' && at(i + 2) == 73) {
            flushPending();
            const int n = qMax(0, at(i + 3));
            out << QStringLiteral("barcode128 module=%1 height=%2 hri=%3 data=%4")
                       .arg(barcodeModule)
                       .arg(barcodeHeight)
                       .arg(hri)
                       .arg(QString::fromLatin1(bytes.mid(i + 4, n)));
            i += 4 + n;
        } else if (b == 0x1D && at(i + 1) == 'v' && at(i + 2) == '0') {
            flushPending();
            const int xBytes = at(i + 4) + 256 * at(i + 5);
            const int rows = at(i + 6) + 256 * at(i + 7);
            out << QStringLiteral("raster %1x%2 m=%3").arg(xBytes * 8).arg(rows).arg(at(i + 3));
            i += 8;
            for (int y = 0; y < rows; ++y) {
                QString row;
                for (int x = 0; x < xBytes * 8; ++x)
                    row += (at(i + y * xBytes + x / 8) & (0x80 >> (x % 8))) ? u'#' : u'.';
                out << row;
            }
            i += qsizetype(xBytes) * rows;
        } else if (b >= 32 && b <= 126) {
            pending += QChar(b);
            i += 1;
        } else {
            flushPending();
            out << QStringLiteral("?? 0x%1").arg(b, 2, 16, QLatin1Char('0'));
            i += 1;
        }
    }
    flushPending();
    return out;
}

// What a scanner reads from each Code 128 barcode of the bytes (GS k 73):
// the data after its code-set commands, read as the printer reads them. In
// that data "{" starts a command ("{A", "{B", "{C" code sets, "{S" shift,
// "{1".."{4" function codes) and "{{" is the character "{". A function
// code reads "<FNCn>", an unknown command "<{x>", a lone "{" at the end
// "<{>"; code set C gives its digit pairs.
inline QStringList escposBarcodes(const QByteArray& bytes)
{
    QStringList out;
    const auto at = [&](qsizetype i) { return i < bytes.size() ? int(uchar(bytes[i])) : -1; };
    for (qsizetype i = 0; i + 3 < bytes.size(); ++i) {
        if (!(at(i) == 0x1D && at(i + 1) == 'k' && at(i + 2) == 73))
            continue;
        const QByteArray data = bytes.mid(i + 4, at(i + 3));
        QString read;
        char set = 0;
        for (qsizetype j = 0; j < data.size(); ++j) {
            const char c = data[j];
            if (c == '{') {
                const char next = j + 1 < data.size() ? data[j + 1] : '\0';
                ++j;
                if (next == '{')
                    read += u'{';
                else if (next == 'A' || next == 'B' || next == 'C')
                    set = next;
                else if (next >= '1' && next <= '4')
                    read += QStringLiteral("<FNC%1>").arg(QChar::fromLatin1(next));
                else if (next == '\0')
                    read += QStringLiteral("<{>");
                else
                    read += QStringLiteral("<{") + QChar::fromLatin1(next) + u'>';
            } else if (set == 'C') {
                read += QStringLiteral("%1").arg(int(uchar(c)), 2, 10, QLatin1Char('0'));
            } else {
                read += QChar::fromLatin1(c);
            }
        }
        out << read;
        i += 3 + data.size();
    }
    return out;
}

} // namespace pos::test
