/*
 * Checks the sizes, colours and texts of small display widgets: card headers, avatars, pills, a
 * dashed box and a card. Some tests read properties, others draw the widget into a transparent
 * image and look at single pixels. The brand tests first compare with the default colours, then
 * apply a pink theme to the window and expect its existing children to follow.
 */
#include "models/payment_method.h"
#include "models/transfer/pos_branding.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/cards/app_card.h"
#include "widgets/cards/card_header.h"
#include "widgets/controls/dashed_box.h"
#include "widgets/controls/initials_avatar.h"
#include "widgets/controls/payment_pill.h"
#include "widgets/controls/tinted_pill.h"
#include "widgets/controls/view_all_link.h"

#include <QImage>
#include <QLabel>
#include <QTest>

#include "support/test_main.h"

using namespace pos;

// The table of paymentPills has a column of this type, and Qt Test carries such values through the
// meta-type system.
Q_DECLARE_METATYPE(pos::PaymentMethod)

namespace {

// Gives 0xE9, 0x1E, 0x63 as the primary colour, far enough from the default to show that a theme
// was applied.
BrandColors pinkBrand()
{
    PosBranding branding;
    branding.primaryColor = QStringLiteral("#E91E63");
    return BrandColors::from(branding);
}

// What the widget paints itself, over nothing.
QImage shapeOf(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, which would fill the corners and hide
    // whether they are clear.
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

} // namespace

class SmallComponentsTest : public QObject {
    Q_OBJECT

private slots:
    void cardHeaderParts()
    {
        CardHeader bare(appIcon(AppIcon::receipt), QStringLiteral("Recent Sales"));
        QVERIFY(bare.findChild<QLabel*>(QStringLiteral("cardHeaderTitle")));
        QVERIFY(!bare.findChild<QLabel*>(QStringLiteral("cardHeaderSubtitle")));

        // A long title wraps beside a trailing widget that keeps its size.
        auto* trailing = new ViewAllLink(QStringLiteral("View All"));
        // At a width of 260 this title can't fit on one line beside the link, so the header has to
        // choose which of the two gives way.
        CardHeader full(appIcon(AppIcon::receipt), QStringLiteral("Sales of the whole week by every cashier of this branch"),
            QStringLiteral("Last 7 days"), trailing);
        full.resize(260, 120);
        full.show();
        QVERIFY(QTest::qWaitForWindowExposed(&full, pos::test::kWaitMs));
        auto* title = full.findChild<QLabel*>(QStringLiteral("cardHeaderTitle"));
        QVERIFY(title->wordWrap());
        // Taller than one line of its font, so the text really wrapped.
        QVERIFY(title->height() > title->fontMetrics().height());
        QCOMPARE(trailing->width(), trailing->sizeHint().width());
        QVERIFY(trailing->geometry().left() >= title->geometry().right());
    }

    void cardHeaderIconFollowsTheBrandUnlessGivenAColour()
    {
        QWidget window;
        auto* branded
            = new CardHeader(appIcon(AppIcon::cart), QStringLiteral("Cart"), std::nullopt, nullptr, std::nullopt, &window);
        // Same header but with a colour of its own, which the theme must leave alone.
        auto* fixed = new CardHeader(
            appIcon(AppIcon::cart), QStringLiteral("Cart"), std::nullopt, nullptr, QColor(0x10, 0xB9, 0x81), &window);
        window.show();
        QCOMPARE(branded->iconColor(), BrandColors::defaults().primary);
        AppTheme::build(pinkBrand()).apply(&window);
        QCOMPARE(branded->iconColor(), QColor(0xE9, 0x1E, 0x63));
        QCOMPARE(fixed->iconColor(), QColor(0x10, 0xB9, 0x81));
    }

    void avatarGeometry()
    {
        // For a side of 40 the font is 0.34 of it, 13.6, and the corner radius 0.22 of it, 8.8.
        QCOMPARE(InitialsAvatar::fontSizeFor(40), 13.6);
        QCOMPARE(InitialsAvatar::cornerRadiusFor(40), 8.8);
        QCOMPARE(InitialsAvatar::backgroundAlpha, 0.14);

        // An empty text still shows the tinted shape, with nothing on it.
        InitialsAvatar empty(QString(), 40, true, QColor(0xEF, 0x44, 0x44));
        QCOMPARE(empty.size(), QSize(40, 40));
        const QImage image = shapeOf(empty);
        const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
        // 0.14 * 255 = 35.7, rounded to an alpha of 36.
        QCOMPARE(middle.alpha(), qRound(0.14 * 255));
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0); // round: the corner is clear
    }

    void paymentPills_data()
    {
        QTest::addColumn<PaymentMethod>("method");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("color");
        QTest::newRow("cash") << PaymentMethod::cash << "Cash" << QColor(0x2F, 0x6F, 0xED);
        QTest::newRow("card as cash, not the chart's colour") << PaymentMethod::card << "Card" << QColor(0x2F, 0x6F, 0xED);
        QTest::newRow("upi") << PaymentMethod::upi << "UPI" << QColor(0x10, 0xB9, 0x81);
        QTest::newRow("split in violet") << PaymentMethod::split << "Split Payment" << QColor(0x8B, 0x5C, 0xF6);
        QTest::newRow("other") << PaymentMethod::other << "Other" << QColor(0x64, 0x74, 0x8B);
    }
    void paymentPills()
    {
        QFETCH(PaymentMethod, method);
        PaymentPill pill(method);
        // The full text is compared, so a pill shortened for lack of room would not change the
        // result.
        QTEST(pill.fullText(), "label");
        QTEST(pill.color(), "color");
    }

    void longPillTextEndsInAnEllipsis()
    {
        TintedPill pill(QStringLiteral("Waiting for the supplier to confirm"), QColor(0xF9, 0x73, 0x16));
        // The cap is far below what the sentence needs, so text() must return a shortened form.
        pill.setMaximumWidth(90);
        pill.resize(90, pill.sizeHint().height());
        pill.show();
        QVERIFY(pill.isElided());
        QVERIFY(pill.text().endsWith(QStringLiteral("…")));
        // The text is cut, not wrapped onto a second line.
        QVERIFY(!pill.text().contains(QLatin1Char('\n')));
    }

    void dashedBoxTakesItsHeightAndBrand()
    {
        QWidget window;
        auto* box = new DashedBox(new QLabel(QStringLiteral("No sales yet")), 120, &window);
        window.resize(400, 200);
        window.show();
        // The height given to the box wins over the 200 of the window.
        QCOMPARE(box->height(), 120);
        QCOMPARE(box->outlineColor(), BrandColors::defaults().primary);
        AppTheme::build(pinkBrand()).apply(&window);
        QCOMPARE(box->outlineColor(), QColor(0xE9, 0x1E, 0x63));
    }

    void cardPaintsItsFillInsideTheInsets()
    {
        auto* child = new QLabel(QStringLiteral("x"));
        AppCard card(child, {20, 20, 20, 20}, QColor(0xF5, 0xF7, 0xFB), QColor(0xE5, 0xE9, 0xF0));
        card.resize(200, 100);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card, pos::test::kWaitMs));
        // The inset of 20 starts inside a border of 1, which puts the child at 21. Both sides
        // together take 42 from the width of 200 and leave 158.
        QCOMPARE(child->geometry().topLeft(), QPoint(21, 21));
        QCOMPARE(card.contentWidth(), 158);
        const QImage image = shapeOf(card);
        // The child ends above y = 79, and the border is at the very bottom, so this point shows
        // the fill alone.
        QCOMPARE(image.pixelColor(100, 95), QColor(0xF5, 0xF7, 0xFB));
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0); // rounded corner
    }
};

POS_TEST_MAIN(SmallComponentsTest)
#include "small_components_test.moc"
