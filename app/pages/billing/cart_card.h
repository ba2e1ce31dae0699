#pragma once

#include "core/db/catalog_list.h"
#include "core/providers/async_state.h"
#include "features/cart_state/cart_item.h"
#include "hardware/scanner/double_read_guard.h"
#include "pages/billing/cart_rules.h"
#include "utils/newest_wins.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace pos {

namespace detail {
struct CartLookupQueue;
}

class ActionRunner;
class CartActionBar;
class CartController;
class CatalogSearchIndex;
struct CatalogHits;
class CartLinesModel;
class CartLinesView;
struct ScanKeyboard;
class HardwareLog;
class ProviderContainer;
class SearchField;
class ScanListener;

// The left card of the billing screen and the one place where a code enters
// the bill: a scan, a typed barcode or SKU with Enter, or a picked search
// result. It shows the bill as a table and changes it only through the cart
// controller.
class CartCard final : public QWidget {
    Q_OBJECT
public:
    explicit CartCard(ProviderContainer& container, QWidget* parent = nullptr);
    ~CartCard() override;

    // A finished scanner burst (the scan listener's way in). Ignored while a
    // dialog, a menu or another page lies over the card.
    void scanned(const QString& code);

    // The body's pages, for tests and for the look.
    enum class Body { results, emptyCart, lines };
    Body body() const;

signals:
    // A code's lookup has ended: added, refused, or left in the search.
    void codeHandled(const QString& code);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The common end of the scanner, Enter and the scanner check.
    void submit(const QString& code, bool fromScanner);
    void fieldSubmitted(const QString& text);
    void queryChanged(const QString& text);
    void useIndex(std::shared_ptr<const CatalogSearchIndex> index);
    // Brings the selected line (the one just added) into view.
    void showSelectedLine();
    void addTapped(const CatalogEntry& entry);
    void setQty(const QString& variantId, int qty);
    void openLineMenu(const QString& variantId, const QPoint& globalPos);
    void discountLine(const QString& variantId);
    void checkScanner();
    void resetSearch();
    // Leaves the code in the field so its results show, selected, so the
    // next code typed or scanned replaces it.
    void keepInSearch(const QString& code);
    void toast(const QString& text);
    bool onTop() const;
    void refreshBody();
    void refreshLines();
    void refreshResults();
    // Shows the hits found so far; rows are made once and used again.
    void showHits();
    // How many result rows the card's body has room for.
    qsizetype rowsOnScreen() const;

    ProviderContainer& m_container;
    std::shared_ptr<CartController> m_cart;
    std::shared_ptr<HardwareLog> m_log;
    std::shared_ptr<ScanKeyboard> m_keyboard;
    // A burst the scanner ended with Enter while the field had the focus,
    // until the field hears that Enter (the same key press).
    std::optional<QString> m_burstEnter;
    // The catalog as loaded now; empty while it loads.
    std::shared_ptr<const CatalogSearchIndex> m_index;
    ActionRunner* m_runner;
    // Codes are looked up one at a time, in the order they came.
    std::shared_ptr<detail::CartLookupQueue> m_lookups;
    // Counted so an ending lookup leaves alone a field typed into, or a
    // code entered, since its own code.
    quint64 m_submits = 0;
    quint64 m_edits = 0;
    QString m_query;
    // The current query's hits, narrowed key by key; a search finished on a
    // worker for an older query or catalog is dropped.
    std::shared_ptr<const CatalogHits> m_hits;
    NewestWins m_searching{this, WorkPool::interactive()};
    QList<CatalogEntry> m_shown;
    struct ResultRow;
    std::vector<ResultRow> m_rows;
    DoubleReadGuard m_doubleRead;

    SearchField* m_search = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_resultsScroll = nullptr;
    QWidget* m_resultsList = nullptr;
    QVBoxLayout* m_resultsRows = nullptr;
    QLabel* m_noMatch = nullptr;
    CartLinesModel* m_lines = nullptr;
    CartLinesView* m_linesView = nullptr;
    CartActionBar* m_actions = nullptr;
    ScanListener* m_scanListener = nullptr;
};

} // namespace pos
