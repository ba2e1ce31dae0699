/*
 * Draws a receipt document as an A4 invoice PDF. InvoiceBuilder first turns the document into a
 * flat list of blocks, each with a measured height and a function that paints it at a given top.
 * renderA4InvoicePdf() then spreads the blocks over pages and paints only once all pages are
 * known, since each footer names the page count. Measuring and painting use the same fonts on the
 * same PDF device, so the heights hold. buildA4InvoicePdf() runs that work on a pool and awaits
 * the bytes.
 */
#include "hardware/printer/a4_invoice_pdf.h"

#include "features/receipts/receipt_formats.h"
#include "hardware/printer/code128.h"
#include "hardware/printer/receipt_pdf.h"
#include "utils/work_pool.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace pos {

namespace {

// A piece of the flowing invoice: its height and how to draw it at a top.
struct Block {
    double height = 0;
    // Must stay within the height above, which is all that page breaking knows about the block. It
    // may run more than once, as the repeated table header does.
    std::function<void(QPainter&, double x, double y)> paint;
    bool tableRow = false; // the item table's header repeats before it on a new page
    bool keepWithNext = false; // never left alone at a page's foot
};

struct Fonts {
    // Not owned. Text is measured against this device, so it must be the one painted on and must
    // outlive all copies of Fonts, including those held by paint functions.
    QPaintDevice* device;

    QFont font(double size, bool bold) const
    {
        QFont f;
        // Tried in this order; the widths depend on which family is present, so columns are
        // measured and not fixed in advance.
        f.setFamilies({QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans")});
        f.setStyleHint(QFont::Helvetica);
        f.setPointSizeF(size);
        f.setBold(bold);
        return f;
    }
    QFontMetricsF metrics(double size, bool bold) const { return QFontMetricsF(font(size, bold), device); }
    double lineHeight(double size, bool bold) const { return metrics(size, bold).height(); }
    double width(const QString& text, double size, bool bold) const { return metrics(size, bold).horizontalAdvance(text); }
    // Height of text wrapped into `w`.
    double wrapped(const QString& text, double w, double size, bool bold) const
    {
        // The rectangle is far taller than any real text, so only the width limits the wrapping.
        return metrics(size, bold).boundingRect(QRectF(0, 0, w, 1e6), Qt::TextWordWrap, text).height();
    }
};

// A column of left-, centre- or right-aligned lines with space between some.
struct Line {
    QString text;
    double size = 9;
    bool bold = false;
    double spaceBefore = 0;
};

struct Column {
    std::vector<Line> lines;

    double height(const Fonts& f) const
    {
        double h = 0;
        for (const Line& l : lines) {
            // Must add up the same steps as paint() below, or the next block would overlap this
            // one.
            h += l.spaceBefore + f.lineHeight(l.size, l.bold);
        }
        return h;
    }
    double width(const Fonts& f) const
    {
        double w = 0;
        for (const Line& l : lines) {
            w = std::max(w, f.width(l.text, l.size, l.bold));
        }
        return w;
    }
    void paint(QPainter& p, const Fonts& f, double x, double y, double w, Qt::Alignment align) const
    {
        for (const Line& l : lines) {
            y += l.spaceBefore;
            const double h = f.lineHeight(l.size, l.bold);
            p.setFont(f.font(l.size, l.bold));
            // Each line stays on one line and is not wrapped; a long one needs a wide enough `w`
            // from the caller.
            p.drawText(QRectF(x, y, w, h), int(align | Qt::AlignVCenter | Qt::TextSingleLine), l.text);
            y += h;
        }
    }
};

const QColor kTableBorder(158, 158, 158);
const QColor kBoxBorder(117, 117, 117);
const QColor kHeaderFill(238, 238, 238);

// A bordered table: fixed column widths, cells padded 5 pt, 8 pt text.
struct Table {
    // These lists run in parallel with the cells of a row: row() reads the width and alignment at
    // each cell's index, so none may be shorter than the row.
    std::vector<double> widths;
    std::vector<Qt::Alignment> headerAlign;
    std::vector<Qt::Alignment> bodyAlign;
    std::vector<QString> header;
    bool headerFill = true;

    static constexpr double pad = 5;
    static constexpr double size = 8;

    Block row(const Fonts& f, const std::vector<QString>& cells, bool isHeader) const
    {
        double h = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            // The tallest cell sets the height of the row. Header cells are measured bold because
            // they are drawn bold.
            h = std::max(h, f.wrapped(cells[i], widths[i] - 2 * pad, size, isHeader));
        }
        // Padding counts above and below: a tallest cell of 20 pt makes a row of 30 pt.
        h += 2 * pad;
        Block b;
        b.height = h;
        // Lets the page breaking tell item rows from the header, which must not get a second
        // header placed above itself.
        b.tableRow = !isHeader;
        // The paint function runs after the Table that made it is gone, so it carries its own
        // copy.
        const Table table = *this;
        b.paint = [table, f, cells, isHeader, h](QPainter& p, double x, double y) {
            p.save();
            if (isHeader && table.headerFill) {
                double total = 0;
                for (double w : table.widths)
                    total += w;
                p.fillRect(QRectF(x, y, total, h), kHeaderFill);
            }
            p.setPen(QPen(kTableBorder, 0.4));
            p.setFont(f.font(size, isHeader));
            double cx = x;
            for (size_t i = 0; i < cells.size(); ++i) {
                const double w = table.widths[i];
                p.setBrush(Qt::NoBrush);
                p.drawRect(QRectF(cx, y, w, h));
                p.save();
                p.setPen(Qt::black);
                const Qt::Alignment a = isHeader ? table.headerAlign[i] : table.bodyAlign[i];
                // The text box is smaller than the cell by the padding on all sides and has the
                // width used for measuring, so the text wraps as it was measured.
                p.drawText(QRectF(cx + pad, y + pad, w - 2 * pad, h - 2 * pad), int(a | Qt::TextWordWrap), cells[i]);
                p.restore();
                cx += w;
            }
            p.restore();
        };
        return b;
    }
};

// Gaps are blocks of their own, so they count towards the height of the page like any content.
Block space(double h)
{
    return Block{h, [](QPainter&, double, double) {}, false};
}

// Builds the blocks from top to bottom. It keeps a reference to the document, which must outlive
// it, while the paint functions hold copies of the values they need and never use the builder.
class InvoiceBuilder {
public:
    InvoiceBuilder(const ReceiptDoc& doc, bool printBarcode, const QImage& logo, QPaintDevice* device, double width) :
        m_doc(doc), m_barcode(printBarcode), m_logo(logo), m_f{device}, m_w(width)
    {
    }

    // `tableHeader` is filled as a side result of building the item table; page breaking needs it
    // apart from the flow to repeat it.
    std::vector<Block> blocks(Block& tableHeader)
    {
        std::vector<Block> out;
        out.push_back(headerRow());
        // A header text of spaces alone counts as none, and its gap is left out with it.
        if (m_doc.seller.receiptHeader && !m_doc.seller.receiptHeader->trimmed().isEmpty()) {
            out.push_back(space(6));
            out.push_back(paragraph(pdfSafe(*m_doc.seller.receiptHeader), 9, false));
        }
        out.push_back(space(10));
        // Any one of these brings up the box; without them both the box and its gap are omitted.
        if (m_doc.buyerName || m_doc.buyerPhone || m_doc.buyerGstin) {
            out.push_back(buyerBox());
            out.push_back(space(10));
        }
        itemTable(out, tableHeader);
        out.push_back(space(8));
        out.push_back(summaryRow());
        out.push_back(space(14));
        out.push_back(closingRow());
        return out;
    }

private:
    Block paragraph(const QString& text, double size, bool bold) const
    {
        const Fonts f = m_f;
        const double w = m_w;
        Block b;
        // Measured once and passed on as `h`, so the text is drawn in exactly the space reserved
        // for it.
        b.height = f.wrapped(text, w, size, bold);
        b.paint = [f, w, text, size, bold, h = b.height](QPainter& p, double x, double y) {
            p.setFont(f.font(size, bold));
            p.drawText(QRectF(x, y, w, h), int(Qt::AlignLeft | Qt::TextWordWrap), text);
        };
        return b;
    }

    Block headerRow() const
    {
        const ReceiptSeller& s = m_doc.seller;
        Column shop;
        shop.lines.push_back({pdfSafe(s.name), 15, true});
        // A branch named exactly like the seller is not printed a second time.
        if (s.branchName && *s.branchName != s.name)
            shop.lines.push_back({pdfSafe(*s.branchName), 9, false});
        for (const QString& line : s.addressLines)
            shop.lines.push_back({pdfSafe(line), 9, false});
        QStringList contact;
        if (s.phone)
            contact << QStringLiteral("Phone ") + *s.phone;
        if (s.email)
            contact << *s.email;
        // Phone and email share one line; with only one of them there is no separator.
        if (!contact.isEmpty())
            shop.lines.push_back({pdfSafe(contact.join(QStringLiteral("   "))), 9, false});
        if (s.gstin)
            shop.lines.push_back({QStringLiteral("GSTIN: ") + pdfSafe(*s.gstin), 9, true});

        Column invoice;
        // The seller's GSTIN decides the title, and the place of supply below is printed only
        // together with it.
        invoice.lines.push_back({s.gstin ? QStringLiteral("TAX INVOICE") : QStringLiteral("INVOICE"), 16, true});
        if (m_doc.reprintedAt)
            invoice.lines.push_back({QStringLiteral("REPRINT ") + receiptDateTime(*m_doc.reprintedAt), 9, true});
        invoice.lines.push_back({QStringLiteral("Invoice no: ") + pdfSafe(m_doc.billNo), 9, true, 4});
        invoice.lines.push_back({QStringLiteral("Date: ") + receiptDateTime(m_doc.issuedAt), 9, false});
        if (s.gstin && m_doc.placeOfSupply)
            invoice.lines.push_back({QStringLiteral("Place of supply: ") + pdfSafe(*m_doc.placeOfSupply), 9, false});
        invoice.lines.push_back({QStringLiteral("Cashier: ") + pdfSafe(m_doc.cashierName), 9, false});

        const Fonts f = m_f;
        const double w = m_w;
        const QImage logo = m_logo;
        QSizeF logoSize;
        // The logo fits in a third of the width by 48 pt with its proportions kept. With 172 pt
        // available, an image of 200 by 100 becomes 96 by 48. A smaller image is enlarged to the
        // same limits.
        if (!logo.isNull())
            logoSize = QSizeF(logo.size()).scaled(QSizeF(w / 3, 48), Qt::KeepAspectRatio);
        // The invoice column takes the width of its longest line; the logo and shop details get
        // what is left.
        const double invoiceW = invoice.width(f);
        Block b;
        // Without a logo, logoSize is an invalid size with height -1, so it never decides the
        // maximum.
        b.height = std::max({shop.height(f), invoice.height(f), logoSize.height()});
        b.paint = [=](QPainter& p, double x, double y) {
            double left = x;
            if (!logo.isNull()) {
                p.drawImage(QRectF(x, y, logoSize.width(), logoSize.height()), logo);
                // The shop text starts 10 pt after the logo, or at the left edge when there is
                // none.
                left += logoSize.width() + 10;
            }
            shop.paint(p, f, left, y, x + w - invoiceW - left, Qt::AlignLeft);
            invoice.paint(p, f, x + w - invoiceW, y, invoiceW, Qt::AlignRight);
        };
        return b;
    }

    Block buyerBox() const
    {
        Column c;
        c.lines.push_back({QStringLiteral("Bill to"), 8, false});
        // A buyer known only by phone or GSTIN leaves this line blank, but it still takes its
        // height.
        c.lines.push_back({pdfSafe(m_doc.buyerName.value_or(QString())), 9, true});
        if (m_doc.buyerPhone)
            c.lines.push_back({QStringLiteral("Phone ") + pdfSafe(*m_doc.buyerPhone), 9, false});
        // A sale on account names the tax status even without a GSTIN, as "Unregistered"; other
        // sales leave the line out.
        if (m_doc.buyerGstin || m_doc.onAccountMinor > 0)
            c.lines.push_back(
                {QStringLiteral("GSTIN: ") + pdfSafe(m_doc.buyerGstin.value_or(QStringLiteral("Unregistered"))), 9, false});
        if (m_doc.customerPoRef)
            c.lines.push_back({QStringLiteral("Your order: ") + pdfSafe(*m_doc.customerPoRef), 9, false});
        const Fonts f = m_f;
        const double w = m_w;
        Block b;
        // 6 pt inside the border at the top and 6 at the bottom, matching the offsets used for
        // painting.
        b.height = c.height(f) + 12;
        b.paint = [=, h = b.height](QPainter& p, double x, double y) {
            p.save();
            p.setPen(QPen(kBoxBorder, 0.5));
            p.drawRect(QRectF(x, y, w, h));
            p.restore();
            c.paint(p, f, x + 6, y + 6, w - 12, Qt::AlignLeft);
        };
        return b;
    }

    void itemTable(std::vector<Block>& out, Block& header) const
    {
        Table t;
        t.header = {QStringLiteral("#"), QStringLiteral("Item"), QStringLiteral("HSN"), QStringLiteral("Qty"),
            QStringLiteral("Rate"), QStringLiteral("Disc."), QStringLiteral("Taxable"), QStringLiteral("GST %"),
            QStringLiteral("GST"), QStringLiteral("Amount")};
        std::vector<std::vector<QString>> rows;
        int n = 0;
        for (const ReceiptLine& l : m_doc.lines) {
            // The cells must follow the order of the header. A discount below 1 leaves its cell
            // empty, and the amount is the taxable value plus tax: 10000 and 1800 give 11800
            // before formatting.
            rows.push_back({QString::number(++n), pdfSafe(l.name), l.hsn.value_or(QString()), QString::number(l.quantity),
                receiptMoney(l.unitPriceMinor), l.discountMinor >= 1 ? receiptMoney(l.discountMinor) : QString(),
                receiptMoney(l.taxableMinor), receiptRate(l.rateBps), receiptMoney(l.taxMinor),
                receiptMoney(l.taxableMinor + l.taxMinor)});
        }
        // The 0 belongs to the item name, whose width is known only after the number columns have
        // been measured.
        t.widths = {18, 0, 42};
        double fixed = 18 + 42;
        for (int col = 3; col < 10; ++col) {
            double w = m_f.width(t.header[size_t(col)], Table::size, true);
            for (const auto& r : rows)
                w = std::max(w, m_f.width(r[size_t(col)], Table::size, false));
            // A widest text of 27.3 pt gives 28 + 10 + 1 = 39. That leaves 29 inside the padding,
            // so a number does not wrap from rounding.
            t.widths.push_back(std::ceil(w) + 2 * Table::pad + 1);
            fixed += t.widths.back();
        }
        // The item name takes the rest of the page width, but at least 40 pt: with 400 pt fixed
        // out of 515 it gets 115. Longer names wrap and make their row taller.
        t.widths[1] = std::max(40.0, m_w - fixed);
        const Qt::Alignment numeric = Qt::AlignRight | Qt::AlignVCenter;
        t.headerAlign
            = {Qt::AlignHCenter | Qt::AlignVCenter, Qt::AlignHCenter | Qt::AlignVCenter, Qt::AlignHCenter | Qt::AlignVCenter};
        t.bodyAlign = {Qt::AlignLeft | Qt::AlignTop, Qt::AlignLeft | Qt::AlignTop, Qt::AlignLeft | Qt::AlignTop};
        for (int col = 3; col < 10; ++col) {
            t.headerAlign.push_back(numeric);
            t.bodyAlign.push_back(numeric);
        }
        // The header handed back for later pages does not carry keepWithNext; only the copy in the
        // flow does.
        header = t.row(m_f, t.header, true);
        Block first = header;
        // Without rows there is nothing to keep the header with, and it must not pull the gap
        // after the table along.
        first.keepWithNext = !rows.empty();
        out.push_back(first);
        for (const auto& r : rows)
            out.push_back(t.row(m_f, r, false));
    }

    Block summaryRow() const
    {
        const Fonts f = m_f;
        const ReceiptDoc& d = m_doc;
        const double totalsW = 210;
        // With a page width of 515 pt the left side gets 285, after 210 for the totals and a gap
        // of 20.
        const double leftW = m_w - totalsW - 20;

        // Left column: a list of sub-blocks drawn one under another.
        std::vector<Block> left;
        Column words;
        words.lines.push_back({QStringLiteral("Amount in words"), 8, false});
        words.lines.push_back({pdfSafe(d.amountInWords()), 9, true});
        left.push_back(Block{words.height(f),
            [words, f, leftW](QPainter& p, double x, double y) { words.paint(p, f, x, y, leftW, Qt::AlignLeft); }});
        // The breakdown by rate needs both the seller's GSTIN and at least one tax row.
        if (d.seller.gstin && !d.taxRows.isEmpty()) {
            left.push_back(space(8));
            Table gst;
            gst.header = {QStringLiteral("GST rate"), QStringLiteral("Taxable value"), QStringLiteral("GST")};
            // The last column takes what remains, so the three add up to the full left width.
            gst.widths = {leftW / 3, leftW / 3, leftW - 2 * (leftW / 3)};
            gst.headerFill = false;
            gst.headerAlign
                = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter};
            gst.bodyAlign = gst.headerAlign;
            left.push_back(gst.row(f, gst.header, true));
            // These rows are drawn inside the summary block, so page breaking never sees them: the
            // summary stays whole and no item header is repeated for them.
            for (const TaxRow& r : d.taxRows)
                left.push_back(
                    gst.row(f, {receiptRate(r.rateBps), receiptMoney(r.taxableMinor), receiptMoney(r.taxMinor)}, false));
        }
        Column paid;
        for (const ReceiptPayment& pay : d.payments) {
            QString text
                = QStringLiteral("Paid by ") + receiptMethodLabel(pay.method) + QStringLiteral(": Rs. ") + receiptMoney(pay.amountMinor);
            if (pay.reference && !pay.reference->isEmpty())
                text += QStringLiteral(" (ref ") + *pay.reference + QLatin1Char(')');
            paid.lines.push_back({pdfSafe(text), 9, false});
        }
        // The part left on account follows the payments in bold, with the due date when there is
        // one.
        if (d.onAccountMinor > 0) {
            QString text = QStringLiteral("On account: Rs. ") + receiptMoney(d.onAccountMinor);
            if (d.dueDate)
                text += QStringLiteral(", due ") + receiptDate(*d.dueDate);
            paid.lines.push_back({text, 9, true});
        }
        left.push_back(space(8));
        // Without payments or an amount on account this block has height 0 and paints nothing.
        left.push_back(Block{
            paid.height(f), [paid, f, leftW](QPainter& p, double x, double y) { paid.paint(p, f, x, y, leftW, Qt::AlignLeft); }});
        double leftH = 0;
        for (const Block& b : left)
            leftH += b.height;

        // Totals column: label and a 90 pt amount box per row.
        struct Total {
            QString label;
            QString amount;
            bool bold = false;
            // A row that draws a line across the column instead of text.
            bool rule = false;
        };
        std::vector<Total> totals;
        // Gross and discount come as a pair and only when there is a discount, which is shown as a
        // negative amount.
        if (d.discountMinor > 0) {
            totals.push_back({QStringLiteral("Gross"), receiptMoney(d.grossMinor)});
            totals.push_back({QStringLiteral("Discount"), receiptMoney(-d.discountMinor)});
        }
        totals.push_back({QStringLiteral("Taxable value"), receiptMoney(d.taxableMinor)});
        // A rate is named beside the tax only when the whole bill has a single one; with several,
        // the label stands alone.
        const std::optional<int> single = d.taxRows.size() == 1 ? std::optional<int>(d.taxRows.front().rateBps) : std::nullopt;
        if (d.interState) {
            totals.push_back({QStringLiteral("IGST") + (single ? QStringLiteral(" @ ") + receiptRate(*single) : QString()),
                receiptMoney(d.taxMinor)});
        } else {
            const QString suffix = single ? QStringLiteral(" @ ") + receiptHalfRate(*single) : QString();
            // Half rounded down, with SGST taking the rest, so both always add up to the tax: 101
            // splits into 50 and 51.
            const qint64 cgst = d.taxMinor / 2;
            totals.push_back({QStringLiteral("CGST") + suffix, receiptMoney(cgst)});
            totals.push_back({QStringLiteral("SGST") + suffix, receiptMoney(d.taxMinor - cgst)});
        }
        totals.push_back({QString(), QString(), false, true});
        totals.push_back({QStringLiteral("Total (Rs.)"), receiptMoney(d.totalMinor), true});
        const double rowH = f.lineHeight(9, false);
        double totalsH = 0;
        // Must match the steps in the paint loop below, 16 for a line and rowH for a text row, or
        // the block's height would be wrong.
        for (const Total& t : totals)
            totalsH += t.rule ? 16 : rowH;

        Block b;
        // Both sides start at the same top, so the longer one sets the height.
        b.height = std::max(leftH, totalsH);
        const double w = m_w;
        b.paint = [=](QPainter& p, double x, double y) {
            double ly = y;
            for (const Block& sub : left) {
                sub.paint(p, x, ly);
                ly += sub.height;
            }
            const double tx = x + w - totalsW;
            double ty = y;
            for (const Total& t : totals) {
                if (t.rule) {
                    p.save();
                    p.setPen(QPen(Qt::black, 0.5));
                    // Drawn 8 pt down, in the middle of its 16 pt row.
                    p.drawLine(QPointF(tx, ty + 8), QPointF(tx + totalsW, ty + 8));
                    p.restore();
                    ty += 16;
                    continue;
                }
                p.setFont(f.font(9, t.bold));
                // The label gets 120 of the 210 pt and the amount the right-hand 90, so the
                // amounts line up at the page edge.
                p.drawText(QRectF(tx, ty, totalsW - 90, rowH), int(Qt::AlignLeft | Qt::AlignVCenter), t.label);
                p.drawText(QRectF(tx + totalsW - 90, ty, 90, rowH), int(Qt::AlignRight | Qt::AlignVCenter), t.amount);
                ty += rowH;
            }
        };
        return b;
    }

    Block closingRow() const
    {
        const Fonts f = m_f;
        const ReceiptDoc& d = m_doc;
        Column sign;
        sign.lines.push_back({QStringLiteral("For ") + pdfSafe(d.seller.name), 9, false});
        // The 30 pt above this line leave room for a signature.
        sign.lines.push_back({QStringLiteral("Authorised signatory"), 8, false, 30});
        const double signW = sign.width(f);
        std::optional<QString> footer;
        if (d.seller.receiptFooter && !d.seller.receiptFooter->trimmed().isEmpty())
            footer = pdfSafe(*d.seller.receiptFooter);
        // The footer text wraps beside the signature column with a gap of 20 pt, so a long seller
        // name narrows it.
        const double leftW = m_w - signW - 20;
        const double footerH = footer ? f.wrapped(*footer, leftW, 9, false) : 0;
        const double hrt = f.lineHeight(8, false);
        // The barcode takes 30 pt, or 36 below a footer text because of the gap; without a barcode
        // nothing is reserved.
        const double barcodeH = m_barcode ? (footer ? 6 : 0) + 30 : 0;
        const double leftH = footerH + barcodeH;
        const double signH = sign.height(f);
        const bool barcode = m_barcode;
        const QString billNo = d.billNo;
        const double w = m_w;
        Block b;
        b.height = std::max(leftH, signH);
        b.paint = [=, h = b.height](QPainter& p, double x, double y) {
            // Entries sit on the row's bottom.
            double ly = y + h - leftH;
            if (footer) {
                p.setFont(f.font(9, false));
                p.drawText(QRectF(x, ly, leftW, footerH), int(Qt::AlignLeft | Qt::TextWordWrap), *footer);
                // The same 6 pt that barcodeH counted. Without a barcode nothing is drawn after
                // it.
                ly += footerH + 6;
            }
            if (barcode) {
                // The bars and the number under them share the 30 pt: a text line of 10 leaves 20
                // for the bars. The bars encode the bill number as it is, while the printed text
                // goes through pdfSafe().
                drawCode128(p, QRectF(x, ly, 150, 30 - hrt), billNo);
                p.setFont(f.font(8, false));
                p.drawText(QRectF(x, ly + 30 - hrt, 150, hrt), int(Qt::AlignHCenter | Qt::AlignVCenter), pdfSafe(billNo));
            }
            // The signature also sits on the bottom of the row, level with the end of the footer
            // or barcode.
            sign.paint(p, f, x + w - signW, y + h - signH, signW, Qt::AlignHCenter);
        };
        return b;
    }

    // A reference, not a copy: the caller keeps the document alive while the blocks are built.
    const ReceiptDoc& m_doc;
    bool m_barcode;
    QImage m_logo;
    Fonts m_f;
    double m_w;
};

} // namespace

QByteArray renderA4InvoicePdf(const ReceiptDoc& doc, bool printBarcode, const std::optional<QByteArray>& logo)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer and painter live in an inner scope, because the PDF is finished when painting
        // ends; the buffer is read only after that.
        QPdfWriter writer(&buffer);
        // Painter units are points.
        writer.setResolution(72);
        writer.setCreator(QStringLiteral("vantrel"));
        writer.setTitle(QStringLiteral("Invoice ") + doc.billNo);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(14, 12, 14, 12), QPageLayout::Millimeter));
        // The page inside its margins. Painting starts at the corner of this area, so the blocks
        // are placed from 0, 0.
        const QRectF area = writer.pageLayout().paintRectPoints();
        const Fonts f{&writer};
        const double footerH = f.lineHeight(8, false);
        // The page footer sits on the bottom margin's edge; content stops above it.
        const double contentH = area.height() - footerH - 6;

        Block tableHeader;
        // Logo bytes that cannot be decoded give a null image, and the invoice is drawn without a
        // logo.
        InvoiceBuilder builder(doc, printBarcode, logo ? QImage::fromData(*logo) : QImage(), &writer, area.width());
        // The pages below point into this list, so it must not change or go away before painting
        // is done.
        const std::vector<Block> blocks = builder.blocks(tableHeader);

        // Pages of (top, block); a table row that moves to a new page takes
        // the header with it.
        std::vector<std::vector<std::pair<double, const Block*>>> pages(1);
        double y = 0;
        for (size_t i = 0; i < blocks.size(); ++i) {
            const Block& b = blocks[i];
            // With 700 pt of content height and 660 used, a header of 20 would fit, but with its
            // first row of 25 it needs 45. That reaches 705, so both start the next page.
            const double need = b.height + (b.keepWithNext && i + 1 < blocks.size() ? blocks[i + 1].height : 0);
            // A block at the top of a page is placed there even when it is too tall, so no empty
            // page is made for it.
            if (y > 0 && y + need > contentH) {
                pages.emplace_back();
                y = 0;
                if (b.tableRow) {
                    // The repeated header takes up space like any block, and the row goes directly
                    // below it.
                    pages.back().emplace_back(0, &tableHeader);
                    y = tableHeader.height;
                }
            }
            pages.back().emplace_back(y, &b);
            y += b.height;
        }

        QPainter painter(&writer);
        const int count = int(pages.size());
        for (int n = 0; n < count; ++n) {
            // The writer already starts with a first page, so a new one is asked for only from the
            // second on.
            if (n > 0)
                writer.newPage();
            for (const auto& [top, block] : pages[size_t(n)])
                block->paint(painter, 0, top);
            painter.setFont(f.font(8, false));
            // One strip at the foot of the page holds both texts, the note on the left and the
            // page number on the right.
            const QRectF foot(0, area.height() - footerH, area.width(), footerH);
            painter.drawText(
                foot, int(Qt::AlignLeft | Qt::AlignVCenter), QStringLiteral("This is a computer-generated invoice."));
            painter.drawText(foot, int(Qt::AlignRight | Qt::AlignVCenter), QStringLiteral("Page %1 of %2").arg(n + 1).arg(count));
        }
    }
    return buffer.data();
}

QCoro::Task<QByteArray> buildA4InvoicePdf(ReceiptDoc doc, bool printBarcode, std::optional<QByteArray> logo)
{
    // The document and logo are moved into the function, so the work on the pool uses nothing of
    // the caller's.
    auto render
        = [doc = std::move(doc), printBarcode, logo = std::move(logo)] { return renderA4InvoicePdf(doc, printBarcode, logo); };
    QCoro::Task<QByteArray> task = WorkPool::interactive().run(std::move(render));
    const QByteArray bytes = co_await std::move(task);
    co_return bytes;
}

} // namespace pos
