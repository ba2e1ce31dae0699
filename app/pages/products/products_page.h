#pragma once

#include "features/catalog/catalog_figures.h"
#include "hardware/scanner/double_read_guard.h"
#include "models/product.h"
#include "widgets/list/catalog_rows.h"
#include "widgets/seams/steps_per_turn.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <memory>

class QVBoxLayout;

namespace pos {

class ActionRunner;
class CategoryBreakdownCard;
class ListFilterNotifier;
class ProductOverviewCard;
class ProductTableCard;
class ProviderContainer;
class WideOrStacked;
struct ScanKeyboard;

// What "Add to bill" came to, as the page tells the cashier.
struct AddToBillOutcome {
    QString message;
    bool added = false; // the bar offers "Open Billing"
};

class CartController;

// One unit of the product onto the bill; a shortfall or a product gone from
// the catalog is told, not thrown, and leaves the bill as it was.
QCoro::Task<AddToBillOutcome> addProductToBill(std::shared_ptr<CartController> cart, QString variantId);
// The same for a scanned code, found as billing finds it (barcode, its
// scanner variants, then SKU); a code that names nothing is told.
QCoro::Task<AddToBillOutcome> addCodeToBill(std::shared_ptr<CartController> cart, QString code);

// The products route: the till's own catalog, searched and filtered, a
// page at a time, with counts and a category breakdown of the whole
// catalog. Works offline; the filter outlives the page.
class ProductsPage final : public QWidget {
    Q_OBJECT
public:
    explicit ProductsPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~ProductsPage() override;

    bool isSideBySide() const;
    // Made a turn after the first frame.
    ProductTableCard* tableCard() const { return m_table; }
    // Every part made and showing the latest figures.
    bool isWhole() const;

private:
    void showFigures();
    void addToBill(const Product& product);
    void scanned(const QString& code);
    void showAdded(const AddToBillOutcome& outcome);
    void printLabel(const Product& product);
    void makeTable();
    void makeBody();
    void placeSideCard(QWidget* card);
    void arrangeSide(bool wide);

    ProviderContainer& m_container;
    std::shared_ptr<ListFilterNotifier> m_filterNotifier;
    CatalogRows<ProductFigures> m_rows;

    QVBoxLayout* m_column = nullptr;
    ProductTableCard* m_table = nullptr;
    ProductOverviewCard* m_overview = nullptr;
    CategoryBreakdownCard* m_breakdown = nullptr;
    QVBoxLayout* m_sideColumn = nullptr;
    WideOrStacked* m_body = nullptr;
    StepsPerTurn m_building{this}; // the parts after the first frame
    // Adds run one after another, in the order tapped or scanned.
    ActionRunner* m_adding;
    std::shared_ptr<ScanKeyboard> m_keyboard;
    DoubleReadGuard m_doubleRead;
};

} // namespace pos
