/*
 * Works out, from plain values, what the page shows, prints and reports afterwards. LabelSearch
 * holds the catalog and indexes it by position, so the indexes stay right only while that list is
 * unchanged. Cart lines become entries through entriesOf(), and the entries feed the job, the
 * notes, the preview and the stock copies, with printable() deciding which of them are printed.
 * After printing, printedLinesOf() gives the lines that reportsOf() groups by request.
 */
#include "pages/labels/label_page_rules.h"

#include "hardware/printer/printer_choice.h"
#include "utils/barcode_variants.h"

#include <QHash>
#include <algorithm>

namespace pos::labelpage {

namespace {

const QString kLabelsDot = QStringLiteral("  ·  ");

} // namespace

// Adds a plain "s" for every number but 1, so 0 gives "0 labels". A word with an irregular plural
// does not fit.
QString counted(int n, const QString& word)
{
    return QString::number(n) + QLatin1Char(' ') + word + (n == 1 ? QString() : QStringLiteral("s"));
}

// The index is built from m_catalog, as the parameter has already been moved from. This relies on
// m_catalog being declared before m_index, since members are initialised in that order.
LabelSearch::LabelSearch(QList<Product> catalog) : m_catalog(std::move(catalog)), m_index(m_catalog)
{
    m_byId.reserve(m_catalog.size());
    m_bySku.reserve(m_catalog.size());
    m_byBarcode.reserve(m_catalog.size());
    for (qsizetype i = 0; i < m_catalog.size(); ++i) {
        // Read through at(): the list is shared with the catalog's own.
        const Product& p = m_catalog.at(i);
        // insert() replaces an earlier entry, so of two products with the same variant id the
        // later one is found.
        m_byId.insert(p.variantId, i);
        // Several products may share a SKU. All positions are kept, so submitted() can tell that a
        // match is not unique.
        m_bySku[p.sku.toLower()].append(i);
        const auto file = [this, i](const QString& code) {
            QList<qsizetype>& at = m_byBarcode[code.trimmed().toUpper()];
            // Positions arrive in rising order, so a look at the last one is enough to file a
            // product once per code. If product 4 repeats its primary barcode in `barcodes`, the
            // code holds [4], not [4, 4].
            if (at.isEmpty() || at.last() != i) {
                at.append(i);
            }
        };
        if (p.barcode) {
            file(*p.barcode);
        }
        for (const QString& code : p.barcodes) {
            file(code);
        }
    }
}

QList<Product> LabelSearch::matching(const QString& text, int limit) const { return productsOf(search(text, limit)); }

ListHits LabelSearch::search(const QString& text, int limit, const ListHits& previous) const
{
    // Returns before the index is asked, so a blank text gives no hits even with the limit -1.
    if (text.trimmed().isEmpty()) {
        return {};
    }
    ListFilter filter;
    filter.query = text;
    return m_index.search(filter, limit, previous);
}

QList<Product> LabelSearch::productsOf(const ListHits& hits) const
{
    QList<Product> out;
    out.reserve(hits.rows.size());
    for (const int row : hits.rows) {
        // Positions past the end are dropped, so hits from a longer catalog cannot read beyond
        // this one. The remaining ones could still name other products, so hits belong to the
        // search that made them.
        if (row < m_catalog.size()) {
            out.append(m_catalog[row]);
        }
    }
    return out;
}

// Exact codes go first, and the contained search runs only when there are none. So the SKU "a1"
// gives its own product even if another product has the SKU "a12".
std::optional<Product> LabelSearch::submitted(const QString& text) const
{
    const QString q = text.trimmed().toLower();
    if (q.isEmpty()) {
        return std::nullopt;
    }
    QList<qsizetype> exact = m_bySku.value(q);
    for (const QString& variant : barcodeVariants(q)) {
        exact += m_byBarcode.value(variant);
    }
    // One product can turn up by SKU and by barcode, or by several variants of a barcode. Sorting
    // brings equal positions together so that unique() can drop them: [7, 7] becomes one match,
    // while [7, 2, 7] becomes [2, 7] and stays ambiguous.
    std::sort(exact.begin(), exact.end());
    exact.erase(std::unique(exact.begin(), exact.end()), exact.end());
    if (exact.size() == 1) {
        return m_catalog[exact.front()];
    }
    // Products sharing an exact code end the search here; no guess is made between them.
    if (!exact.isEmpty()) {
        return std::nullopt;
    }
    // Two are enough to know it is not one.
    const QList<Product> contained = matching(q, 2);
    if (contained.size() != 1) {
        return std::nullopt;
    }
    return contained.front();
}

// The pointer leads into m_catalog, so use it only while this LabelSearch lives and is not
// assigned anew.
const Product* LabelSearch::byId(const QString& variantId) const
{
    const auto it = m_byId.constFind(variantId);
    return it == m_byId.constEnd() ? nullptr : &m_catalog[*it];
}

QList<LabelEntry> LabelSearch::entriesOf(const QList<LabelCartLine>& lines) const
{
    QList<LabelEntry> out;
    out.reserve(lines.size());
    for (const LabelCartLine& line : lines) {
        // A line whose product is gone still gets an entry, without a product. The result
        // therefore matches the lines one to one, in order.
        LabelEntry entry{line, std::nullopt};
        if (const Product* p = byId(line.variantId)) {
            entry.product = *p;
        }
        out.append(std::move(entry));
    }
    return out;
}

// Indexes the whole catalog for this single call, as do the free matching() and submitted(). For
// repeated lookups keep a LabelSearch.
QList<LabelEntry> entriesOf(const QList<LabelCartLine>& lines, const QList<Product>& catalog)
{
    return LabelSearch(catalog).entriesOf(lines);
}

// Only the primary barcode counts. A product with codes in `barcodes` alone is indexed for scans
// but cannot be printed.
bool printable(const std::optional<Product>& product) { return product && product->barcode && !product->barcode->isEmpty(); }

QList<Product> matching(const QList<Product>& catalog, const QString& text) { return LabelSearch(catalog).matching(text); }

std::optional<Product> submitted(const QList<Product>& catalog, const QString& text)
{
    return LabelSearch(catalog).submitted(text);
}

LabelLine labelLineOf(const Product& product, int copies, bool showPrice)
{
    LabelLine line;
    line.name = product.name;
    line.barcode = product.barcode.value_or(QString());
    line.copies = copies;
    // Otherwise the price keeps its default from LabelLine.
    if (showPrice) {
        line.price = product.price;
    }
    return line;
}

std::optional<LabelJob> jobOf(const QList<LabelEntry>& entries, const QString& title, const LabelSize& size, bool showPrice)
{
    LabelJob job;
    job.title = title;
    job.size = size;
    for (const LabelEntry& e : entries) {
        // This must be the same test as in printedLinesOf(). If they differed, lines could leave
        // the list and be reported without having been printed.
        if (printable(e.product)) {
            job.lines.append(labelLineOf(*e.product, e.line.copies, showPrice));
        }
    }
    // With nothing printable there is no job at all, and mayPrint() then says no.
    if (job.lines.isEmpty()) {
        return std::nullopt;
    }
    return job;
}

QList<LabelCartLine> printedLinesOf(const QList<LabelEntry>& entries)
{
    QList<LabelCartLine> out;
    for (const LabelEntry& e : entries) {
        if (printable(e.product)) {
            out.append(e.line);
        }
    }
    return out;
}

int copiesOf(const QList<LabelCartLine>& lines)
{
    int sum = 0;
    for (const LabelCartLine& l : lines) {
        sum += l.copies;
    }
    return sum;
}

QString listHeading(const QList<LabelCartLine>& lines)
{
    const QString heading = QStringLiteral("Labels to print");
    if (lines.isEmpty()) {
        return heading;
    }
    return heading + kLabelsDot + counted(int(lines.size()), QStringLiteral("product")) + QStringLiteral(", ")
        + counted(copiesOf(lines), QStringLiteral("label"));
}

// Counts the lines that cannot print as well, whereas mayPrint() asks the job. Exactly 2000 labels
// are still allowed, 2001 are not.
bool tooManyLabels(const QList<LabelCartLine>& lines) { return copiesOf(lines) > kMaxJobCopies; }

QString printLabel(int copies) { return QStringLiteral("Print ") + counted(copies, QStringLiteral("label")); }

bool mayPrint(const std::optional<LabelJob>& job, bool printing) { return job && job->copies() <= kMaxJobCopies && !printing; }

QString sentMessage(const LabelJob& job, bool reported)
{
    QString text = QStringLiteral("Sent ") + counted(job.copies(), QStringLiteral("label"));
    // A single product is not mentioned: one line of 3 copies gives "Sent 3 labels to the
    // printer".
    if (job.lines.size() > 1) {
        text += QStringLiteral(" for ") + QString::number(job.lines.size()) + QStringLiteral(" products");
    }
    text += QStringLiteral(" to the printer");
    if (!reported) {
        text += QStringLiteral(". The server will be told when the till is back online.");
    }
    return text;
}

QString lineSubtitle(const LabelEntry& entry)
{
    if (!entry.product) {
        return entry.line.variantId;
    }
    const Product& p = *entry.product;
    const QString barcode = p.barcode && !p.barcode->isEmpty() ? *p.barcode : QStringLiteral("no shop label yet");
    return p.sku + kLabelsDot + barcode + kLabelsDot + QString::number(p.stock) + QStringLiteral(" in stock");
}

std::optional<QString> lineNote(const LabelEntry& entry)
{
    if (!entry.product) {
        return QStringLiteral("No longer on this till. Remove it from the list.");
    }
    if (!printable(entry.product)) {
        return QStringLiteral(
            "No shop label barcode on this till yet. Wait for the next sync, or ask a manager to check it in the portal.");
    }
    return std::nullopt;
}

QString sourceOf(const QString& requestId, const QList<LabelRequest>& requests)
{
    for (const LabelRequest& r : requests) {
        if (r.id == requestId) {
            return r.sourceRef;
        }
    }
    return QStringLiteral("a delivery");
}

std::optional<LabelEntry> previewEntry(const QList<LabelEntry>& entries, const std::optional<QString>& selected)
{
    // A key that no line has any more falls through to the last entry, so the preview does not go
    // empty while the list has lines.
    if (selected) {
        for (const LabelEntry& e : entries) {
            if (e.line.key() == *selected) {
                return e;
            }
        }
    }
    if (entries.isEmpty()) {
        return std::nullopt;
    }
    return entries.back();
}

QList<QPair<QString, int>> stockCopies(const QList<LabelEntry>& entries)
{
    QList<QPair<QString, int>> out;
    for (const LabelEntry& e : entries) {
        if (e.product && e.product->stock > 0) {
            // The stock is capped while still 64 bits wide and only then narrowed, so a huge stock
            // cannot wrap around. Products with zero or negative stock get no pair at all, rather
            // than 0 copies.
            out.append({e.line.key(), int(std::min<qint64>(e.product->stock, LabelCartLine::kMaxCopies))});
        }
    }
    return out;
}

// Lines A×2 for r1, B×1 by hand, C×1 for r2 and D×3 for r1 give r1 with (A, 2) and (D, 3), then r2
// with (C, 1).
QList<QPair<QString, QList<QPair<QString, int>>>> reportsOf(const QList<LabelCartLine>& printed)
{
    QList<QPair<QString, QList<QPair<QString, int>>>> out;
    for (const LabelCartLine& line : printed) {
        if (!line.requestId) {
            continue;
        }
        auto it = std::find_if(out.begin(), out.end(), [&line](const auto& r) { return r.first == *line.requestId; });
        if (it == out.end()) {
            out.append({*line.requestId, {}});
            // append() may have moved the storage, so the iterator is taken afresh.
            it = out.end() - 1;
        }
        it->second.append({line.variantId, line.copies});
    }
    return out;
}

PrinterLine printerLineOf(const AsyncState<PrinterStatus>& status, const LabelPrinterSetup& setup)
{
    PrinterLine line;
    // Checked before the value, so a failed look shows as failed even if the state also carries a
    // value.
    if (status.hasError()) {
        line.kind = PrinterLine::Kind::failed;
        line.text = QStringLiteral("Could not look for printers.");
        return line;
    }
    if (!status.value) {
        return line;
    }
    const PrinterStatus& s = *status.value;
    if (!s.listed) {
        line.kind = PrinterLine::Kind::dialogOnly;
        line.text = QStringLiteral("Uses this device's print dialog.");
        return line;
    }
    if (s.printers.empty()) {
        line.kind = PrinterLine::Kind::noneFound;
        line.text = QStringLiteral("No printer found.");
        return line;
    }
    const bool system = setup.connection == LabelConnection::system;
    // Only a system connection goes by the stored printer id. Any other takes the first printer,
    // which exists because an empty list has returned above, so notConnected can only arise for a
    // system connection.
    line.picked = system ? pickLabelPrinter(s.printers, setup.printerId) : std::optional<PrinterDevice>(s.printers.front());
    if (!line.picked) {
        line.kind = PrinterLine::Kind::notConnected;
        line.text = setup.printerId.isEmpty()
            ? QStringLiteral("Only file printers found. Connect the label printer, or pick one in Printer settings.")
            : setup.describe() + QStringLiteral(" is not connected.");
        return line;
    }
    line.kind = PrinterLine::Kind::picked;
    line.pickable = system;
    // Two passes keep the listed order within each group: P, a file printer F, then Q come out as
    // P, Q, F.
    std::copy_if(s.printers.begin(), s.printers.end(), std::back_inserter(line.printers),
        [](const PrinterDevice& p) { return !isFilePrinter(p.name); });
    std::copy_if(s.printers.begin(), s.printers.end(), std::back_inserter(line.printers),
        [](const PrinterDevice& p) { return isFilePrinter(p.name); });
    return line;
}

QString printerEntryText(const PrinterDevice& printer)
{
    return isFilePrinter(printer.name) ? printer.name + QStringLiteral(" (saves a file)") : printer.name;
}

} // namespace pos::labelpage
