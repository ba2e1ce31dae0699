/*
 * Checks how a shop's optional primary and sidebar colours become a full palette, when the listed
 * default palette is used instead, and how two palettes blend. The table test turns each palette
 * into six hex texts with names() and compares them in one go. The remaining tests call
 * readableOn() and lerp() directly, to pin down where lightening stops and what a blend gives at
 * its ends.
 */
#include "models/transfer/pos_branding.h"
#include "theme/brand_colors.h"

#include <QTest>

#include "support/test_main.h"

using namespace pos;

namespace {

// The order here is the order of every expected list below. HexRgb leaves out alpha, so a
// difference in transparency alone would not show.
QStringList names(const BrandColors& c)
{
    QStringList out;
    for (const QColor& color : {c.primary, c.onPrimary, c.primaryTint, c.sidebar, c.sidebarText, c.sidebarAccent}) {
        out << color.name(QColor::HexRgb).toUpper();
    }
    return out;
}

// HSL lightness from 0 to 1, the mean of the strongest and weakest channel: #E91E63 gives (233 +
// 30) / 510, about 0.52.
double lightness(const QColor& c)
{
    const double maxC = std::max({c.redF(), c.greenF(), c.blueF()});
    const double minC = std::min({c.redF(), c.greenF(), c.blueF()});
    return (maxC + minC) / 2;
}

} // namespace

class BrandColorsTest : public QObject {
    Q_OBJECT

private slots:
    // An invalid QVariant stands for a colour text the branding does not have.
    void fromBranding_data()
    {
        QTest::addColumn<QVariant>("primary");
        QTest::addColumn<QVariant>("sidebar");
        QTest::addColumn<QStringList>("expected");

        const QStringList defaults{"#2F6FED", "#FFFFFF", "#EAF1FD", "#0B1739", "#A3AFC9", "#2F6FED"};
        // The default palette is used as listed, not derived from its primary.
        const QStringList derivedDefault{"#2F6FED", "#FFFFFF", "#EAF1FD", "#0E1B35", "#A3A8B2", "#467FEF"};

        QTest::newRow("no colours") << QVariant() << QVariant() << defaults;
        QTest::newRow("default primary in lower case") << QVariant("#2f6fed") << QVariant() << defaults;
        // QColor knows "navy" by name, yet the expected sidebar is the one derived from the
        // primary. A sidebar text that is present but unreadable still rules out the listed
        // default palette.
        QTest::newRow("unreadable sidebar is not absent") << QVariant("#2F6FED") << QVariant("navy") << derivedDefault;
        QTest::newRow("primary without hash") << QVariant("2F6FED") << QVariant() << defaults;
        // QColor itself would read three digits, and eight as well, so these rows hold the parser
        // to exactly a hash and six digits.
        QTest::newRow("primary of three digits") << QVariant("#FFF") << QVariant() << defaults;
        QTest::newRow("primary of eight digits") << QVariant("#2F6FEDFF") << QVariant() << defaults;
        QTest::newRow("primary with spaces") << QVariant(" #1B5E20") << QVariant() << defaults;
        // The expected tint is one tenth primary on white: red 27 gives 255 - 22.8, about 232 or
        // E8. The accent is four lightness steps of 0.05 up, from about 0.24 to 0.44.
        QTest::newRow("dark primary: white on it")
            << QVariant("#1B5E20") << QVariant() << QStringList{"#1B5E20", "#FFFFFF", "#E8EFE9", "#142E16", "#A6B0A7", "#32AD3B"};
        QTest::newRow("light primary: dark text on it")
            << QVariant("#FFD54F") << QVariant() << QStringList{"#FFD54F", "#0F172A", "#FFFBED", "#382D0A", "#B4AFA2", "#FFD54F"};
        QTest::newRow("pink, accent lightened twice")
            << QVariant("#E91E63") << QVariant() << QStringList{"#E91E63", "#FFFFFF", "#FDE9EF", "#340E1B", "#B2A3A8", "#EE4C83"};
        QTest::newRow("black on black: ten steps to contrast") << QVariant(
            "#000000") << QVariant("#000000") << QStringList{"#000000", "#FFFFFF", "#E6E6E6", "#000000", "#9E9E9E", "#808080"};
        // Six steps take the lightness from about 0.65 to 0.95, where lightening ends although the
        // contrast with white is still far too low.
        QTest::newRow("light on white stops at 0.95 unreadable") << QVariant(
            "#FFD54F") << QVariant("#ffffff") << QStringList{"#FFD54F", "#0F172A", "#FFFBED", "#FFFFFF", "#FFFFFF", "#FFFAE8"};
        // This blue already has a contrast of about 4.55 with white, just over the 4.5 needed, so
        // no step is taken.
        QTest::newRow("default primary on white keeps the primary") << QVariant(
            "#2F6FED") << QVariant("#FFFFFF") << QStringList{"#2F6FED", "#FFFFFF", "#EAF1FD", "#FFFFFF", "#FFFFFF", "#2F6FED"};
    }
    void fromBranding()
    {
        QFETCH(QVariant, primary);
        QFETCH(QVariant, sidebar);
        QFETCH(QStringList, expected);
        PosBranding branding;
        // An invalid QVariant must leave the field untouched; its toString() would store an empty
        // text, which is not the same as no colour.
        if (primary.isValid()) {
            branding.primaryColor = primary.toString();
        }
        if (sidebar.isValid()) {
            branding.sidebarColor = sidebar.toString();
        }
        const BrandColors colors = BrandColors::from(branding);
        QCOMPARE(names(colors), expected);
        // names() covers six colours as text; this compares the whole object. Rows with a sidebar
        // are left out, since their palette is derived even when the primary is the default one.
        if (expected.first() == "#2F6FED" && !sidebar.isValid()) {
            QCOMPARE(colors, BrandColors::defaults());
        }
    }

    void accentStopsAtFirstReadableStep()
    {
        const QColor sidebar(Qt::black);
        const QColor accent = BrandColors::readableOn(QColor(Qt::black), sidebar);
        QVERIFY(contrastRatio(accent, sidebar) >= 4.5);
        // Hue and saturation can be 0 because black lightens through greys. The accent is near
        // 0.50 with a contrast of about 5.3; one step back, near 0.45, it is about 4.4.
        const QColor stepBefore = QColor::fromHslF(0, 0, float(lightness(accent) - 0.05));
        QVERIFY(contrastRatio(stepBefore, sidebar) < 4.5);

        // Never darker, even when it cannot reach the contrast.
        const QColor light = BrandColors::readableOn(QColor(0xFF, 0xD5, 0x4F), Qt::white);
        QVERIFY(lightness(light) >= 0.95);
        QVERIFY(contrastRatio(light, Qt::white) < 4.5);
    }

    void lerpEnds()
    {
        const BrandColors a = BrandColors::defaults();
        PosBranding green;
        green.primaryColor = QStringLiteral("#1B5E20");
        const BrandColors b = BrandColors::from(green);
        // Compared as hex text, so rounding finer than one 8-bit channel value does not count.
        QCOMPARE(names(a.lerp(b, 0)), names(a));
        QCOMPARE(names(a.lerp(b, 1)), names(b));
        QCOMPARE(a.lerp(std::nullopt, 0.5), a);
    }
};

// QColor is a plain value type, so a QCoreApplication is enough and no display is needed.
POS_TEST_GUILESS_MAIN(BrandColorsTest)
#include "brand_colors_test.moc"
