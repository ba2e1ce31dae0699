#pragma once

#include "features/catalog/catalog_table.h"
#include "features/catalog/product_line_search.h"
#include "widgets/form/editable_line.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QVBoxLayout;

namespace pos {

class ProviderContainer;

// Adds products of the till's catalog to an order form's lines by name, SKU
// or a scanned barcode, and edits their quantities and, where the form
// prices lines itself, their prices. The form owns `lines` and reads them
// when it saves; the editor changes them in place and calls onChanged after
// every change, typed or not.
class ProductLinesEditor : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QList<EditableLine>* lines = nullptr;
        std::function<void()> onChanged{};
        std::optional<QString> priceLabel{}; // none: no price column
    };

    // Follows catalogProvider for as long as the editor lives.
    ProductLinesEditor(ProviderContainer& container, Params params, QWidget* parent = nullptr);
    // Over a fixed list of products (the catalog as given).
    ProductLinesEditor(QList<Product> products, Params params, QWidget* parent = nullptr);

    // A large catalog is indexed off the screen's thread: until it is in,
    // the editor offers what it offered before (nothing at first).
    void setProducts(QList<Product> products);
    // The products offered for the search text now.
    QList<Product> options() const;
    // Adds one of the product: to its line when there is one, else a new line.
    void choose(const Product& product);

    // The rate as the line shows it: 1800 bps is "18.0", 1250 "12.5".
    static QString rateText(qint64 taxRateBps);
    // The quantity after one more pick of a line's product.
    static QString pickedAgain(const EditableLine& line);

    QLineEdit* searchField() const { return m_search; }
    int pickerGeneration() const { return m_generation; }

private:
    explicit ProductLinesEditor(Params params, QWidget* parent);
    void showOptions();
    void chooseOption(int row);
    void rebuildRows();
    void removeLine(int index);
    void changed();

    Params m_params;
    CatalogTable<ProductLineSearch> m_index;
    QList<qsizetype> m_offered;
    int m_generation = 0;
    QWidget* m_picker;
    QLineEdit* m_search;
    QListWidget* m_options;
    QVBoxLayout* m_rowsColumn;
    QWidget* m_rows = nullptr;
};

} // namespace pos
