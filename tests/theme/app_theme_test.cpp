#include "models/transfer/pos_branding.h"
#include "theme/app_theme.h"
#include "theme/brand_x.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "support/test_main.h"

using namespace pos;

namespace {

BrandColors greenBrand()
{
    PosBranding branding;
    branding.primaryColor = QStringLiteral("#1B5E20");
    return BrandColors::from(branding);
}

} // namespace

class AppThemeTest : public QObject {
    Q_OBJECT

private slots:
    // A name or a server's message that looks like HTML is shown as those
    // characters once the theme is on the application; a label that asked
    // for markup keeps it, and a label made after the theme is covered too.
    void labelsShowTextAsItIs()
    {
        QWidget before;
        auto* name = new QLabel(QStringLiteral("<b>Ravi</b> & Sons"), &before);
        // The default brand: the tests after this one start from it.
        AppTheme::build(BrandColors::defaults()).apply(*qApp);
        AppTheme::build(BrandColors::defaults()).apply(*qApp); // twice: one filter
        QWidget after;
        auto* note = new QLabel(&after);
        note->setText(QStringLiteral("<img src=x>Call <i>now</i>"));
        auto* marked = new QLabel(QStringLiteral("Name<span> *</span>"), &after);
        marked->setTextFormat(Qt::RichText);
        before.show();
        after.show();
        QCOMPARE(name->textFormat(), Qt::PlainText);
        QCOMPARE(note->textFormat(), Qt::PlainText);
        QCOMPARE(marked->textFormat(), Qt::RichText);
        note->setText(QStringLiteral("<h1>Later</h1>"));
        QCOMPARE(note->textFormat(), Qt::PlainText);
        // Drawn as plain text, the markup takes room as characters do.
        QVERIFY(name->sizeHint().width() > QFontMetrics(name->font()).horizontalAdvance(QStringLiteral("Ravi & Sons")));
    }

    void themeCarriesTheBrand()
    {
        const BrandColors green = greenBrand();
        const AppTheme theme = AppTheme::build(green);
        QCOMPARE(theme.brand, green);
        QCOMPARE(theme.palette.color(QPalette::Window), QColor(0xF5, 0xF7, 0xFB));
        QCOMPARE(theme.palette.color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(theme.palette.color(QPalette::Highlight), green.primary);
        QCOMPARE(theme.palette.color(QPalette::HighlightedText), green.onPrimary);
        QVERIFY(theme.styleSheet.contains(QStringLiteral("#1b5e20")));
        QVERIFY(!theme.styleSheet.contains(QLatin1Char('%')));
    }

    // A component finds the colours of the window it stands in, and hears
    // when they change or when it moves into a window with other colours.
    void componentsFollowTheBrandOfTheirWindow()
    {
        QWidget plain;
        auto* child = new QLabel(&plain);
        QCOMPARE(BrandX::brand(child), BrandColors::defaults());

        QList<QColor> seen;
        followBrand(child, [&seen](const BrandColors& c) { seen << c.primary; });
        plain.show();
        QCOMPARE(seen, QList<QColor>{BrandColors::defaults().primary});

        AppTheme::build(greenBrand()).apply(&plain);
        QCOMPARE(BrandX::brand(child), greenBrand());
        QCOMPARE(seen.last(), greenBrand().primary);

        QWidget other;
        PosBranding pink;
        pink.primaryColor = QStringLiteral("#E91E63");
        AppTheme::build(BrandColors::from(pink)).apply(&other);
        child->setParent(&other);
        QCOMPARE(seen.last(), QColor(0xE9, 0x1E, 0x63));

        // The application's theme serves windows that carry none.
        QWidget bare;
        QCOMPARE(BrandX::brand(&bare), BrandColors::defaults());
        AppTheme::build(greenBrand()).apply(*qApp);
        QCOMPARE(BrandX::brand(&bare), greenBrand());
        QCOMPARE(BrandX::brand(child), BrandColors::from(pink));
    }
};

POS_TEST_MAIN(AppThemeTest)
#include "app_theme_test.moc"
