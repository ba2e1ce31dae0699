/*
 * Pins the receipt preview's geometry through its static size functions and its laid-out height,
 * then renders one receipt into an image and samples pixels to see that the drawing lands where
 * those sizes put it.
 */
#include "widgets/cards/receipt_paper_preview.h"

#include <QImage>
#include <QTest>

#include "support/test_main.h"

using namespace pos;

class ReceiptPaperPreviewTest : public QObject {
    Q_OBJECT

private slots:
    void thePaperIsAsWideAsItsCharacters()
    {
        // Both widths fit 7.2 px a character plus a fixed 24 px: 32 * 7.2 + 24 = 254.4 and 48 *
        // 7.2 + 24 = 369.6.
        QCOMPARE(ReceiptPaperPreview::paperWidth(32), 254.4);
        QCOMPARE(ReceiptPaperPreview::paperWidth(48), 369.6);
    }

    void thePaperShrinksButNeverGrows_data()
    {
        QTest::addColumn<QSizeF>("space");
        QTest::addColumn<double>("scale");
        // The tighter side decides the scale for a 254.4 x 600 paper: 127.2 / 254.4 = 0.5, 150 /
        // 600 = 0.25, and a roomy space is capped at 1.0.
        QTest::newRow("roomy") << QSizeF(800, 900) << 1.0;
        QTest::newRow("narrow") << QSizeF(127.2, 900) << 0.5;
        QTest::newRow("short") << QSizeF(800, 150) << 0.25;
    }
    void thePaperShrinksButNeverGrows()
    {
        QFETCH(QSizeF, space);
        QFETCH(double, scale);
        QCOMPARE(ReceiptPaperPreview::fitScale(QSizeF(254.4, 600), space), scale);
    }

    // Lines of 12 points at 1.25, big ones twice that, the barcode 40 px
    // with 6 px either side, the logo nothing; 14 px of paper above and below.
    void thePaperIsAsTallAsItsItems()
    {
        ReceiptPaperPreview preview;
        preview.setItems(
            {RText{"Anand Stores", RAlign::center, true, true}, RLogo{}, RText{"Tea"}, RRule{u'='}, RBarcode{"T1-000042"}}, 48);
        QCOMPARE(preview.paperHeight(), 28 + 30 + 15 + 15 + 52.0);
    }

    void itDrawsBlackOnWhitePaperWithTheBarcode()
    {
        ReceiptPaperPreview preview;
        preview.setItems({RText{"TOTAL 290.00", RAlign::center, true, true}, RBarcode{"T1-000042"}}, 32);
        preview.resize(preview.sizeHint());
        QImage image(preview.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        preview.render(&image);
        // Bars sit across the middle of the barcode band; the margin stays white.
        const int y = 6 + 14 + 30 + 6 + 20;
        // Row 76 is 6 px outside the paper, its 14 px margin, the 30 px big line, 6 px above the
        // bars and half of their 40 px.
        int dark = 0;
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
        QVERIFY2(dark > 30, qPrintable(QString::number(dark)));
        // Row 11 is 5 px into the 14 px top margin, so no text reaches it.
        QCOMPARE(QColor(image.pixel(image.width() / 2, 6 + 5)), QColor(Qt::white));
    }
};

POS_TEST_MAIN(ReceiptPaperPreviewTest)
#include "receipt_paper_preview_test.moc"
