#pragma once

#include "core/providers/async_state.h"
#include "features/catalog/catalog_table.h"
#include "features/labels/label_cart_line.h"
#include "features/labels/label_request.h"
#include "hardware/printer/label_job.h"
#include "hardware/printer/label_printer_setup.h"
#include "hardware/printer/printing_gateway.h"
#include "models/product.h"
#include "pages/labels/label_page_rules.h"

#include <QHash>
#include <QWidget>
#include <optional>

class QBoxLayout;
class QCheckBox;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace pos {

class ActionRunner;
class AppCard;
class BusyButton;
class ElidedLabel;
class LabelCartNotifier;
class LabelLineTile;
class ProviderContainer;
class SearchField;

// The labels route: the cashier builds the label list from label requests,
// a search or a scan, sees one label as it will print, and prints the whole
// list in one run. Printed lines leave the list and the backend hears what
// was printed for its requests.
class BarcodeLabelsPage final : public QWidget {
    Q_OBJECT
public:
    // From this width the list and the preview stand side by side.
    static constexpr int kSideBySideFrom = 900;

    explicit BarcodeLabelsPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~BarcodeLabelsPage() override;

    static bool sideBySide(int width) { return width >= kSideBySideFrom; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void followSession(bool allowed);
    void buildGate();
    void buildContent();
    QWidget* listCard();
    QWidget* previewCard();
    void arrange();

    void showHits();
    void submit(const QString& text);
    // A scanner's code read outside the search field.
    void scanned(const QString& code);
    void add(const Product& product);
    void followCatalog();
    void followLines(QList<LabelCartLine> lines);
    void showList();
    void showPreview();
    void showPrinter();
    void showPrintButton();

    void useStockOnHand();
    void changeSize();
    void pickPrinter(const QString& printerId);
    void print();

    LabelPrinterSetup setup() const;

    ProviderContainer& m_container;
    std::shared_ptr<LabelCartNotifier> m_cart;
    std::optional<bool> m_allowed;

    // What the page follows.
    CatalogTable<labelpage::LabelSearch> m_catalog;
    QList<LabelCartLine> m_lines;
    // The lines with their products, made again when either changes.
    QList<LabelEntry> m_entries;
    QList<LabelRequest> m_requests;
    std::optional<LabelPrinterSetup> m_setup;
    AsyncState<PrinterStatus> m_status;
    QString m_storeName;

    // The page's own state.
    QString m_query;
    ListHits m_queryHits; // of m_query, in m_catalog
    QList<Product> m_hitProducts;
    bool m_showPrice = true;
    bool m_printing = false;
    std::optional<QString> m_selected;

    QVBoxLayout* m_pageColumn;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QBoxLayout* m_cardsRow = nullptr;
    AppCard* m_listCard = nullptr;
    AppCard* m_previewCard = nullptr;
    SearchField* m_search = nullptr;
    QWidget* m_hits = nullptr;
    QVBoxLayout* m_hitsColumn = nullptr;
    // Made once, filled again for each query's hits.
    QList<QWidget*> m_hitRows;
    QLabel* m_heading = nullptr;
    QToolButton* m_useStock = nullptr;
    QToolButton* m_clear = nullptr;
    QVBoxLayout* m_tilesColumn = nullptr;
    QHash<QString, LabelLineTile*> m_tiles;
    QWidget* m_empty = nullptr;
    QLabel* m_tooMany = nullptr;
    ElidedLabel* m_sizeText = nullptr;
    QCheckBox* m_priceBox = nullptr;
    QVBoxLayout* m_previewSlot = nullptr;
    QWidget* m_preview = nullptr;
    // What the preview shows, to leave it be when that is unchanged.
    struct PreviewFace {
        QString storeName;
        LabelSize size;
        LabelLine line;
        bool operator==(const PreviewFace&) const = default;
    };
    std::optional<PreviewFace> m_previewFace;
    QVBoxLayout* m_printerSlot = nullptr;
    QWidget* m_printerLine = nullptr;
    BusyButton* m_print = nullptr;
    // Where the print button stands: the preview card when side by side,
    // else a bar under the scrolling page, so it never leaves a low screen.
    QVBoxLayout* m_printHome = nullptr;
    QWidget* m_printBar = nullptr;
    QVBoxLayout* m_printBarLayout = nullptr;
    ActionRunner* m_printRun;
    ActionRunner* m_sizing;
    ActionRunner* m_saving;
};

} // namespace pos
