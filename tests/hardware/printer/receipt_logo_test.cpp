/*
 * Checks the way from a shop's logo to printer dots: RGBA pixels become one bit each, the size is
 * fitted to the paper, and the result is sent as an ESC/POS raster or loaded from a file. The
 * early tests pin down the bit packing and the scaling with hand-worked numbers, and the later
 * ones run whole images through the same rules. An image that cannot be used gives no logo instead
 * of an error.
 */
#include "hardware/printer/escpos.h"
#include "hardware/printer/receipt_logo.h"
#include "support/await.h"
#include "support/escpos_text.h"
#include "support/test_main.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace pos;

namespace {

// Lays the pixels out as consecutive R, G, B, A bytes, row after row without padding, the order
// monoFromRgba is given them in.
QByteArray rgba(std::initializer_list<std::array<int, 4>> pixels)
{
    QByteArray out;
    for (const auto& p : pixels) {
        for (const int v : p)
            out.append(char(v));
    }
    return out;
}

constexpr std::array<int, 4> kBlack{0, 0, 0, 255};
constexpr std::array<int, 4> kWhite{255, 255, 255, 255};

} // namespace

class ReceiptLogoTest : public QObject {
    Q_OBJECT

private slots:
    void monoBits()
    {
        // 9 dots wide: two bytes a row, the leftmost dot the top bit.
        const QByteArray pixels = rgba({
            kBlack,
            kWhite,
            kWhite,
            kWhite,
            kWhite,
            kWhite,
            kWhite,
            kBlack,
            kBlack, // row 0
            kWhite,
            {0, 0, 0, 128},
            {0, 0, 0, 127},
            {128, 128, 128, 255},
            {127, 127, 127, 255}, // row 1 ...
            {0, 0, 255, 255},
            {255, 0, 0, 255},
            {0, 255, 0, 255},
            kWhite,
        });
        // Row 0 is dots 0, 7 and 8: 10000001 gives 81, and the ninth dot is the top bit of the
        // next byte, 80. Row 1 sets dots 1, 4, 5 and 6: 01001110 gives 4e, and its ninth dot is
        // white, 00. The seven unused bits of each row stay zero.
        const MonoImage image = monoFromRgba(pixels, 9, 2);
        QCOMPARE(image.width, 9);
        QCOMPARE(image.height, 2);
        // Row 1: alpha 128 black, alpha 127 white; luma 128 white, 127
        // black; pure blue and red are dark, pure green is light.
        QCOMPARE(image.bytes.toHex(' '), QByteArray("81 80 4e 00"));
    }

    void monoShortBuffer()
    {
        // Missing pixels stay white rather than being read past the end.
        const MonoImage image = monoFromRgba(rgba({kBlack}), 8, 2);
        // Four bytes are given where 8 by 2 pixels need 64. The output still has its full two
        // rows, with the one known dot as the top bit.
        QCOMPARE(image.bytes.toHex(' '), QByteArray("80 00"));
    }

    void rasterSize_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<int>("maxWidth");
        QTest::addColumn<QSize>("raster");
        // 1000 shrinks to 288, so the height is 400 × 0.288 = 115.2, rounded to 115.
        QTest::newRow("wide logo on 80 mm") << QSize(1000, 400) << 288 << QSize(288, 115);
        // The row cap decides here, not the width: 160 / 800 = 0.2, and 200 × 0.2 = 40.
        QTest::newRow("tall logo capped at 160 rows") << QSize(200, 800) << 288 << QSize(40, 160);
        // The scale never goes above 1, but the width is padded to whole bytes: 100 becomes 104,
        // the next multiple of 8.
        QTest::newRow("small logo not enlarged") << QSize(100, 50) << 288 << QSize(104, 50);
        QTest::newRow("58 mm") << QSize(600, 300) << 192 << QSize(192, 96);
        // Halving gives 2 by 0.5. The height rounds up to 1, and the padding to a whole byte takes
        // the width to 8, beyond the given maximum of 2.
        QTest::newRow("half rounds up") << QSize(4, 1) << 2 << QSize(8, 1);
        // A height of 0.288 rounds to no rows. The answer is a default QSize, which is -1 by -1,
        // not 0 by 0.
        QTest::newRow("nothing left") << QSize(1000, 1) << 288 << QSize();
        QTest::newRow("empty image") << QSize(0, 10) << 288 << QSize();
    }
    void rasterSize()
    {
        QFETCH(QSize, image);
        QFETCH(int, maxWidth);
        QFETCH(QSize, raster);
        QCOMPARE(receiptLogoRaster(image, maxWidth), raster);
    }

    void imageToPrinterDots()
    {
        QImage image(8, 2, QImage::Format_ARGB32);
        image.fill(Qt::white);
        image.setPixelColor(0, 0, Qt::black);
        image.setPixelColor(6, 0, Qt::black);
        image.setPixelColor(7, 1, Qt::black);
        image.setPixelColor(1, 1, QColor(0, 0, 0, 0)); // transparent prints white
        const auto logo = receiptLogoFromImage(image, 288);
        QVERIFY(logo);
        // Row 0 has dots 0 and 6, 10000010 or 82. Row 1 has dot 7, 01, as the transparent pixel
        // leaves no dot although its colour is black.
        QCOMPARE(*logo, (MonoImage{8, 2, QByteArray::fromHex("82 01")}));
        const QStringList lines = pos::test::escposLines(escposReceipt({RLogo{}}, 1, kDots80mm, logo, false, 48));
        QCOMPARE(lines.mid(2, 4),
            (QStringList{QStringLiteral("raster 8x2 m=0"), QStringLiteral("#.....#."), QStringLiteral(".......#"),
                QStringLiteral("C..|")}));

        QCOMPARE(receiptLogoFromImage(QImage(), 288), std::nullopt);
    }

    void loadFromFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString png = dir.filePath(QStringLiteral("logo.png"));
        QImage image(1000, 400, QImage::Format_RGB32);
        image.fill(Qt::black);
        QVERIFY(image.save(png));
        const auto logo = pos::test::await(loadReceiptLogo(png, 288));
        QVERIFY(logo);
        QCOMPARE(logo->width, 288);
        QCOMPARE(logo->height, 115);
        // 288 dots are 36 bytes a row, and a fully black image sets every bit of the 115 rows.
        QCOMPARE(logo->bytes, QByteArray(36 * 115, char(0xFF)));

        const QString text = dir.filePath(QStringLiteral("logo.txt"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not an image");
        file.close();
        QCOMPARE(pos::test::await(loadReceiptLogo(text, 288)), std::nullopt);
        QCOMPARE(pos::test::await(loadReceiptLogo(dir.filePath(QStringLiteral("missing.png")), 288)), std::nullopt);
    }
};

POS_TEST_GUILESS_MAIN(ReceiptLogoTest)
#include "receipt_logo_test.moc"
