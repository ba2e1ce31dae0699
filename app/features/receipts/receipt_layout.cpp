/*
 * Lays a bill out as a flat list of roll items, from the shop block down to the optional barcode.
 * receiptLayout() first converts the bill's texts to their printed form, then passes one Lines
 * collector through the block functions, which append to it in call order, so moving a call moves
 * that part of the paper. Whether the seller has a GSTIN is worked out once and decides the title,
 * the rates and the tax lines. No amounts are recalculated except the CGST and SGST split.
 */
#include "features/receipts/receipt_layout.h"

#include "features/receipts/receipt_formats.h"
#include "features/receipts/receipt_text.h"

namespace pos {

namespace {

// Below this many characters the item table drops its Qty and Rate columns.
constexpr int kWideFrom = 40;
// Qty, Rate and Amount columns of the wide item table.
constexpr int kQtyWidth = 5;
constexpr int kRateWidth = 11;
constexpr int kAmountWidth = 12;
// Adds up to 28, which leaves 14 characters for the item name at width 42 and 20 at width 48.
constexpr int kFiguresWidth = kQtyWidth + kRateWidth + kAmountWidth;
constexpr int kGstRateWidth = 7;

// White space alone counts as absent, so a blank footer does not leave a lone rule on the paper.
bool present(const std::optional<QString>& text) { return text && !text->trimmed().isEmpty(); }

// Collects the items and knows the paper width. text() appends a line as given, so its callers
// must have measured it; the other text helpers fit theirs to the width through wrapText() or
// leftRight().
class Lines {
public:
    explicit Lines(int width) : m_width(width) { }

    QList<RItem> items;

    void text(const QString& text, RAlign align = RAlign::left, bool bold = false, bool big = false)
    {
        items.append(RText{text, align, bold, big});
    }
    void rule(QChar c) { items.append(RRule{c}); }
    // Blank text adds no line at all, because wrapText() returns an empty list for it.
    void wrapped(const QString& text, RAlign align, bool bold)
    {
        for (const QString& line : wrapText(text, m_width))
            this->text(line, align, bold);
    }
    void plain(const QString& text) { wrapped(text, RAlign::left, false); }
    void bold(const QString& text) { wrapped(text, RAlign::left, true); }
    void centred(const QString& text, bool bold = false) { wrapped(text, RAlign::center, bold); }
    void pair(const QString& left, const QString& right, bool bold = false)
    {
        // When the two sides do not fit together this gives several items, and bold then applies
        // to each of them.
        for (const QString& line : leftRight(left, right, m_width))
            text(line, RAlign::left, bold);
    }
    // An indented line keeps its spacing when it fits; wrapping would
    // squeeze the runs of spaces.
    void indented(const QString& text)
    {
        // A line feed also forces wrapping, since one text item must stay one printed line. The
        // wrapped form loses its indent.
        if (text.size() <= m_width && !text.contains(u'\n'))
            this->text(text);
        else
            plain(text);
    }

private:
    int m_width;
};

void shopBlock(Lines& out, const ReceiptSeller& seller, int w)
{
    // Big characters take two columns each, so at width 42 a name of 21 characters still prints
    // big; one of 22 is wrapped in normal bold instead.
    if (seller.name.size() > w / 2)
        out.centred(seller.name, true);
    else
        out.text(seller.name, RAlign::center, true, true);
    // A branch named exactly like the shop is not printed a second time.
    if (seller.branchName && *seller.branchName != seller.name)
        out.centred(*seller.branchName);
    for (const QString& line : seller.addressLines)
        out.centred(line);
    QStringList contact;
    if (seller.phone)
        contact << QStringLiteral("Ph: ") + *seller.phone;
    if (seller.email)
        contact << *seller.email;
    const QString contactLine = contact.join(QStringLiteral("  "));
    if (!contactLine.isEmpty())
        out.centred(contactLine);
    if (seller.gstin)
        out.centred(QStringLiteral("GSTIN: ") + *seller.gstin, true);
    if (present(seller.receiptHeader))
        out.centred(*seller.receiptHeader);
}

void buyerBlock(Lines& out, const ReceiptDoc& doc)
{
    // Without a GSTIN or an amount on account the buyer gets one short line, or none when both
    // name and phone are missing. Either of the two brings the full "Bill to" block.
    if (!doc.buyerGstin && doc.onAccountMinor < 1) {
        QStringList parts;
        for (const auto& part : {doc.buyerName, doc.buyerPhone}) {
            if (part && !part->isEmpty())
                parts << *part;
        }
        if (!parts.isEmpty())
            out.plain(QStringLiteral("Customer: ") + parts.join(QStringLiteral(", ")));
        return;
    }
    out.bold(QStringLiteral("Bill to: ") + doc.buyerName.value_or(QString()));
    // Reached without a GSTIN only for a sale on account, where the buyer is stated as
    // unregistered.
    out.plain(QStringLiteral("GSTIN: ") + doc.buyerGstin.value_or(QStringLiteral("Unregistered")));
    if (doc.customerPoRef)
        out.plain(QStringLiteral("Your order: ") + *doc.customerPoRef);
}

// Prints the heading and then each line in one of two shapes: a table with four columns on wide
// paper, or the name with quantity and price beneath it on narrow paper. The detail line below is
// common to both.
void itemLines(Lines& out, const ReceiptDoc& doc, bool registered, int w)
{
    const bool wide = w >= kWideFrom;
    if (wide) {
        out.text(QStringLiteral("Item").leftJustified(w - kFiguresWidth) + QStringLiteral("Qty").rightJustified(kQtyWidth)
                + QStringLiteral("Rate").rightJustified(kRateWidth) + QStringLiteral("Amount").rightJustified(kAmountWidth),
            RAlign::left, true);
    } else {
        out.pair(QStringLiteral("Item"), QStringLiteral("Amount"), true);
    }
    out.rule(u'-');

    for (const ReceiptLine& line : doc.lines) {
        if (wide) {
            // rightJustified() pads but does not cut, so a figure wider than its column makes the
            // line longer instead of losing digits.
            const QString figures = QString::number(line.quantity).rightJustified(kQtyWidth)
                + receiptMoney(line.unitPriceMinor).rightJustified(kRateWidth)
                + receiptMoney(line.amountMinor).rightJustified(kAmountWidth);
            // One column stays free so that the name cannot touch the figures: at width 42 a name
            // of up to 13 characters shares their line, and a longer one is printed above them.
            if (line.name.size() <= w - kFiguresWidth - 1) {
                out.text(line.name.leftJustified(w - kFiguresWidth) + figures);
            } else {
                out.plain(line.name);
                out.text(figures.rightJustified(w));
            }
        } else {
            out.plain(line.name);
            out.pair(
                QStringLiteral("  ") + QString::number(line.quantity) + QStringLiteral(" x ") + receiptMoney(line.unitPriceMinor),
                receiptMoney(line.amountMinor));
        }

        QStringList detail;
        if (line.hsn && !line.hsn->isEmpty())
            detail << QStringLiteral("HSN ") + *line.hsn;
        // A seller without a GSTIN prints no GST rate on its items.
        if (registered)
            detail << QStringLiteral("GST ") + receiptRate(line.rateBps);
        if (line.discountMinor > 0)
            detail << QStringLiteral("Less ") + receiptMoney(line.discountMinor);
        if (!detail.isEmpty())
            out.indented(QStringLiteral("  ") + detail.join(QStringLiteral("  ")));
    }
}

// A registered seller shows the taxable value and the GST heads; an unregistered one shows at most
// a subtotal and a plain "Tax" line. Without tax neither prints anything here.
void taxLines(Lines& out, const ReceiptDoc& doc, bool registered)
{
    if (registered && doc.taxMinor >= 1) {
        out.pair(QStringLiteral("Taxable value"), receiptMoney(doc.taxableMinor));
        // A rate is named beside the tax only when the whole bill has one. With several rates the
        // suffix stays empty and gstTable() lists them.
        const std::optional<int> singleRate = doc.taxRows.size() == 1 ? std::optional(doc.taxRows.front().rateBps) : std::nullopt;
        if (doc.interState) {
            const QString suffix = singleRate ? QStringLiteral(" @") + receiptRate(*singleRate) : QString();
            out.pair(QStringLiteral("IGST") + suffix, receiptMoney(doc.taxMinor));
        } else {
            const QString suffix = singleRate ? QStringLiteral(" @") + receiptHalfRate(*singleRate) : QString();
            // Rounded down, so an odd paisa goes to SGST.
            const qint64 cgst = doc.taxMinor / 2;
            out.pair(QStringLiteral("CGST") + suffix, receiptMoney(cgst));
            // SGST is the remainder, not a second half, so both heads add up to the stored tax:
            // 101 paise give 50 and 51.
            out.pair(QStringLiteral("SGST") + suffix, receiptMoney(doc.taxMinor - cgst));
        }
    } else if (!registered && doc.taxMinor > 0) {
        // When prices include tax, the taxable value is not printed for an unregistered seller.
        if (!doc.pricesIncludeTax)
            out.pair(QStringLiteral("Subtotal"), receiptMoney(doc.taxableMinor));
        out.pair(QStringLiteral("Tax"), receiptMoney(doc.taxMinor));
    }
}

void gstTable(Lines& out, const ReceiptDoc& doc, int w)
{
    // Integer division may leave the last column unused: at width 42 each figure column gets 17,
    // which with the 7 for the rate makes 41.
    const int d = (w - kGstRateWidth) / 2;
    out.rule(u'-');
    out.text(QStringLiteral("GST%").leftJustified(kGstRateWidth) + QStringLiteral("Taxable").rightJustified(d)
            + QStringLiteral("Tax").rightJustified(d),
        RAlign::left, true);
    for (const TaxRow& row : doc.taxRows) {
        out.text(receiptRate(row.rateBps).leftJustified(kGstRateWidth) + receiptMoney(row.taxableMinor).rightJustified(d)
            + receiptMoney(row.taxMinor).rightJustified(d));
    }
}

std::optional<QString> printed(const std::optional<QString>& text)
{
    return text ? std::optional<QString>(receiptPrintedText(*text)) : std::nullopt;
}

// The bill's own texts as the printer will write them, so every width below
// is counted in printed characters: a rupee sign in an item name takes three.
ReceiptDoc printedForm(ReceiptDoc doc)
{
    // The bill came in by value, so these changes stay in the copy and the caller's document keeps
    // its rupee signs.
    ReceiptSeller& s = doc.seller;
    s.name = receiptPrintedText(s.name);
    s.branchName = printed(s.branchName);
    for (QString& line : s.addressLines)
        line = receiptPrintedText(line);
    s.phone = printed(s.phone);
    s.email = printed(s.email);
    s.gstin = printed(s.gstin);
    s.receiptHeader = printed(s.receiptHeader);
    s.receiptFooter = printed(s.receiptFooter);
    doc.billNo = receiptPrintedText(doc.billNo);
    doc.cashierName = receiptPrintedText(doc.cashierName);
    for (ReceiptLine& line : doc.lines) {
        line.name = receiptPrintedText(line.name);
        line.hsn = printed(line.hsn);
    }
    for (ReceiptPayment& p : doc.payments) {
        // The stored keys contain no rupee sign and come through unchanged, so
        // receiptMethodLabel() still recognises them.
        p.method = receiptPrintedText(p.method);
        p.reference = printed(p.reference);
    }
    doc.placeOfSupply = printed(doc.placeOfSupply);
    doc.buyerName = printed(doc.buyerName);
    doc.buyerPhone = printed(doc.buyerPhone);
    doc.buyerGstin = printed(doc.buyerGstin);
    doc.customerPoRef = printed(doc.customerPoRef);
    return doc;
}

} // namespace

QList<RItem> receiptLayout(const ReceiptDoc& bill, bool printBarcode, int width, bool logo)
{
    // Must come before anything is measured. Amounts formatted later need no such step, as
    // receiptMoney() leaves the sign out.
    const ReceiptDoc doc = printedForm(bill);
    const int w = width;
    const bool registered = doc.seller.gstin.has_value();
    Lines out(w);

    if (logo && doc.seller.logoPath)
        out.items.append(RLogo{});
    shopBlock(out, doc.seller, w);
    out.rule(u'=');
    out.centred(registered ? QStringLiteral("TAX INVOICE") : QStringLiteral("INVOICE"), true);
    if (doc.reprintedAt)
        out.centred(QStringLiteral("** REPRINT ") + receiptDateTime(*doc.reprintedAt) + QStringLiteral(" **"));
    // The date and time take 16 characters, so at width 32 a bill number of up to 9 shares the
    // line; a longer one pushes them to the next.
    out.pair(QStringLiteral("Bill: ") + doc.billNo, receiptDateTime(doc.issuedAt));
    out.plain(QStringLiteral("Cashier: ") + doc.cashierName);
    buyerBlock(out, doc);
    if (registered && doc.placeOfSupply)
        out.plain(QStringLiteral("Place of supply: ") + *doc.placeOfSupply);
    out.rule(u'-');

    itemLines(out, doc, registered, w);
    out.rule(u'-');
    out.pair(
        QStringLiteral("Items ") + QString::number(doc.lines.size()), QStringLiteral("Qty ") + QString::number(doc.quantity()));
    if (doc.discountMinor > 0) {
        out.pair(QStringLiteral("Gross"), receiptMoney(doc.grossMinor));
        out.pair(QStringLiteral("Discount"), u'-' + receiptMoney(doc.discountMinor));
    }
    taxLines(out, doc, registered);
    out.rule(u'=');

    const QString amount = QStringLiteral("Rs. ") + receiptMoney(doc.totalMinor);
    // "TOTAL" and one space take 6 of the w / 2 big characters. At width 32 that leaves 10: "Rs.
    // 999.00" prints big, while "Rs. 1,000.00" falls back to normal bold.
    if (amount.size() + 6 > w / 2)
        out.pair(QStringLiteral("TOTAL"), amount, true);
    else
        out.text(leftRight(QStringLiteral("TOTAL"), amount, w / 2).front(), RAlign::left, true, true);
    out.plain(doc.amountInWords());
    if (doc.pricesIncludeTax && doc.taxMinor > 0)
        out.plain(QStringLiteral("Prices include GST of ") + receiptMoney(doc.taxMinor) + u'.');
    // With a single rate the tax lines have already named it, so the table would add nothing.
    if (registered && doc.taxRows.size() >= 2)
        gstTable(out, doc, w);
    out.rule(u'-');

    for (const ReceiptPayment& p : doc.payments) {
        out.pair(QStringLiteral("Paid by ") + receiptMethodLabel(p.method), receiptMoney(p.amountMinor));
        if (p.reference && !p.reference->isEmpty())
            out.indented(QStringLiteral("  Ref: ") + *p.reference);
    }
    // A value here implies that cash was tendered, which is what allows cashTenderedMinor to be
    // dereferenced below.
    if (const auto change = doc.changeMinor()) {
        out.pair(QStringLiteral("Cash given"), receiptMoney(*doc.cashTenderedMinor));
        out.pair(QStringLiteral("Change"), receiptMoney(*change), true);
    }
    if (doc.onAccountMinor > 0) {
        QString line = QStringLiteral("On account: Rs. ") + receiptMoney(doc.onAccountMinor);
        // The due date is optional even with an amount on account; the line then ends after the
        // amount.
        if (doc.dueDate)
            line += QStringLiteral(", due ") + receiptDate(*doc.dueDate);
        out.bold(line);
    }
    if (present(doc.seller.receiptFooter)) {
        out.rule(u'-');
        out.centred(*doc.seller.receiptFooter);
    }
    if (printBarcode) {
        // The number is repeated as text under the bars, so it can be read without a scanner.
        out.items.append(RBarcode{doc.billNo});
        out.centred(doc.billNo);
    }
    return out.items;
}

} // namespace pos
