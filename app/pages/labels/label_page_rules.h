#pragma once

#include "core/providers/async_state.h"
#include "features/catalog/list_filter_index.h"
#include "features/labels/label_cart_line.h"
#include "features/labels/label_request.h"
#include "hardware/printer/label_job.h"
#include "hardware/printer/label_printer_setup.h"
#include "hardware/printer/printing_gateway.h"
#include "models/product.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>
#include <vector>

namespace pos {

// One line of the label list with the catalog product it names, if the
// till still has it.
struct LabelEntry {
    LabelCartLine line;
    std::optional<Product> product;
};

// The rules of the barcode labels page, apart from its widgets.
namespace labelpage {

// The catalog made ready for the page once per catalog change: the search
// texts lower-cased and joined (the products page's index), and the
// products by variant id, SKU and barcode, so neither a keystroke, a scan
// nor a change of the label list walks 100,000 products.
class LabelSearch {
public:
    LabelSearch() = default;
    explicit LabelSearch(QList<Product> catalog);

    // Products whose name, SKU or one of whose barcodes contains the text
    // (trimmed, any case), in catalog order; the first `limit` (all: -1).
    QList<Product> matching(const QString& text, int limit = -1) const;
    // The same hits as positions, found from `previous` (a result of this
    // search) when the text grew; nothing searched for a blank text.
    ListHits search(const QString& text, int limit, const ListHits& previous = {}) const;
    QList<Product> productsOf(const ListHits& hits) const;
    // What Enter or a scan adds: the one exact match by SKU or barcode, else
    // the one product the text is contained in; none when not exactly one.
    std::optional<Product> submitted(const QString& text) const;
    const Product* byId(const QString& variantId) const;
    // The list's lines with their products.
    QList<LabelEntry> entriesOf(const QList<LabelCartLine>& lines) const;

    const QList<Product>& catalog() const { return m_catalog; }

private:
    QList<Product> m_catalog;
    ListFilterIndex m_index;
    QHash<QString, qsizetype> m_byId;
    QHash<QString, QList<qsizetype>> m_bySku; // lower-cased
    QHash<QString, QList<qsizetype>> m_byBarcode; // trimmed, upper-cased
};

inline constexpr int kMaxJobCopies = 2000;
inline constexpr int kSearchHits = 6;

// "1 label", "3 labels".
QString counted(int n, const QString& word);

QList<LabelEntry> entriesOf(const QList<LabelCartLine>& lines, const QList<Product>& catalog);
// Present, with a primary barcode that is not empty.
bool printable(const std::optional<Product>& product);

// Products whose name, SKU or one of whose barcodes contains the text
// (trimmed, any case), in catalog order.
QList<Product> matching(const QList<Product>& catalog, const QString& text);
// What Enter or a scan adds: the one exact match by SKU or barcode, else
// the one product the text is contained in; none when not exactly one.
std::optional<Product> submitted(const QList<Product>& catalog, const QString& text);

LabelLine labelLineOf(const Product& product, int copies, bool showPrice);
// The printable entries as one job; none without one.
std::optional<LabelJob> jobOf(const QList<LabelEntry>& entries, const QString& title, const LabelSize& size, bool showPrice);
// The cart lines the job was made of, in its order.
QList<LabelCartLine> printedLinesOf(const QList<LabelEntry>& entries);

QString listHeading(const QList<LabelCartLine>& lines);
int copiesOf(const QList<LabelCartLine>& lines);
bool tooManyLabels(const QList<LabelCartLine>& lines);
QString printLabel(int copies);
bool mayPrint(const std::optional<LabelJob>& job, bool printing);
// "Sent 3 labels for 2 products to the printer", with the offline suffix
// when the reports wait for the connection.
QString sentMessage(const LabelJob& job, bool reported);

// "<SKU>  ·  <barcode>  ·  <stock> in stock", or the variant id of a
// product the till no longer has.
QString lineSubtitle(const LabelEntry& entry);
// Why the line cannot print; none when it can.
std::optional<QString> lineNote(const LabelEntry& entry);
// The request's title in the current list, else "a delivery".
QString sourceOf(const QString& requestId, const QList<LabelRequest>& requests);
// The entry the preview shows: the selected one, else the last; none for an
// empty list.
std::optional<LabelEntry> previewEntry(const QList<LabelEntry>& entries, const std::optional<QString>& selected);
// "Use stock on hand": the copies to set per line key.
QList<QPair<QString, int>> stockCopies(const QList<LabelEntry>& entries);
// The printed request lines grouped by request, in order of first
// appearance: request id to (variant id, copies). Hand-added lines are not
// reported.
QList<QPair<QString, QList<QPair<QString, int>>>> reportsOf(const QList<LabelCartLine>& printed);

// What the printer line under the preview shows.
struct PrinterLine {
    enum class Kind { loading, failed, dialogOnly, noneFound, notConnected, picked };
    Kind kind = Kind::loading;
    QString text;
    // The drop-down's printers, non-file printers first.
    std::vector<PrinterDevice> printers;
    std::optional<PrinterDevice> picked;
    bool pickable = false;
};
PrinterLine printerLineOf(const AsyncState<PrinterStatus>& status, const LabelPrinterSetup& setup);
// A printer's name in the drop-down.
QString printerEntryText(const PrinterDevice& printer);

} // namespace labelpage

} // namespace pos
