/*
 * Builds list and page pieces filled with made-up business accounts, as parentless widgets for the
 * caller to place and render. listMakers ties each name to its builder, and both public functions
 * read that one map, so the names listed and the names accepted cannot drift apart. The builders
 * share accountsTable, which puts the sample accounts into a model owned by a widget the builder
 * passes in. Callbacks are empty throughout, since the pieces are looked at and not used.
 */
#include "list_gallery.h"

#include "theme/app_icons.h"
#include "utils/clock.h"
#include "widgets/cards/app_card.h"
#include "widgets/controls/header_button.h"
#include "widgets/controls/search_field.h"
#include "widgets/list/back_office_list.h"
#include "widgets/list/filter_chips.h"
#include "widgets/list/pager.h"
#include "widgets/list/record_table.h"
#include "widgets/list/state_pane.h"
#include "widgets/page/back_office_frame.h"
#include "widgets/page/detail_card.h"
#include "widgets/page/key_value_row.h"
#include "widgets/page/page_header_card.h"
#include "widgets/seams/list_model.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <map>

namespace pos {

namespace {

// A detail card's action, styled as the pages style theirs.
QPushButton* actionButton(const QString& text)
{
    auto* button = new QPushButton(text);
    // The style sheet picks the button's look by this property, so it is set before the button is
    // first shown.
    button->setProperty("role", "headerSecondary");
    return button;
}

// A sample row. dueMinor counts hundredths, so 1234567 stands for ₹12,345.67; without a value the
// money cell stays blank, which differs from a due of 0.
struct Account {
    QString id;
    QString name;
    QString gstin;
    std::optional<qint64> dueMinor;
    QString dueNote;
    QString status;
    bool operator==(const Account&) const = default;
};

// Derives varied rows from the index alone, so each run gives the same picture.
QList<Account> sampleAccounts()
{
    const QStringList names{"Asha Traders", "Bharat Kirana Stores", "Chetan & Sons Wholesale", "Deccan Foods", "Eastern Agencies",
        "Farooq General Merchants", "Ganesh Provision Centre", "Himalaya Distributors", "Indus Supermart", "Jai Hind Stores",
        "Kaveri Enterprises", "Lakshmi Traders", "Mahalaxmi Kirana", "Navrang Agencies", "Om Sai Wholesale", "Prakash Stores"};
    QList<Account> out;
    for (int i = 0; i < names.size(); ++i) {
        Account a;
        a.id = QString::number(i);
        a.name = names[i];
        // Index 1 gives 1000 + 37 = 1037 and the last digit 1, so "27AAPFU1037C1Z1". The detail
        // card in listAndDetail repeats this value by hand.
        a.gstin = QStringLiteral("27AAPFU%1C1Z%2").arg(1000 + i * 37).arg(i % 10);
        // Rows 3, 7, 11 and 15 have neither an amount nor a note, to show the blank cell.
        if (i % 4 != 3) {
            // The remainder keeps amounts below 9000000: row 8 gives 9876536 and so 876536. Row 0
            // has a due of 0, not a blank. The products of these sixteen rows fit an int.
            a.dueMinor = qint64(i * 1234567 % 9000000);
            a.dueNote = i % 3 == 0 ? QStringLiteral("Due in 5 days") : QStringLiteral("30 days credit");
        }
        // Tested in this order: rows 1, 6 and 11 are overdue, rows 2 and 9 on hold, the rest
        // active.
        a.status = i % 5 == 1 ? QStringLiteral("Overdue") : i % 7 == 2 ? QStringLiteral("On hold") : QStringLiteral("Active");
        out << a;
    }
    return out;
}

// Returns an invalid colour for a status without a tone of its own, such as "On hold";
// accountsTable turns that into an empty value.
QColor toneOf(const QString& status)
{
    if (status == QLatin1String("Overdue")) {
        return QColor(0xEF, 0x44, 0x44);
    }
    return status == QLatin1String("Active") ? QColor(0x10, 0xB9, 0x81) : QColor();
}

// The model lives as long as the widget showing it.
RecordTable* accountsTable(QWidget* owner, int selected = -1)
{
    std::vector<ListColumn<Account>> columns;
    columns.emplace_back(QStringLiteral("Business"), [](const Account& a) { return QVariant(a.name); });
    // back() is the column added just before, so each with() has to follow its own emplace_back.
    columns.back().with(RecordRole::subtitle, [](const Account& a) { return QVariant(a.gstin); });
    columns.emplace_back(QStringLiteral("Due"), [](const Account& a) { return a.dueMinor ? QVariant(*a.dueMinor) : QVariant(); });
    columns.back().with(RecordRole::subtitle, [](const Account& a) { return QVariant(a.dueNote); });
    columns.emplace_back(QStringLiteral("Status"), [](const Account& a) { return QVariant(a.status); });
    columns.back().with(RecordRole::tone, [](const Account& a) {
        const QColor c = toneOf(a.status);
        return c.isValid() ? QVariant(c) : QVariant();
    });
    // The third argument makes owner the model's parent. The id function gives the key that tells
    // rows apart.
    auto* model = new ListModel<Account, QString>(
        std::move(columns), [](const Account& a) { return a.id; }, owner);
    model->setItems(sampleAccounts());
    // These cells match the model's columns by position: business, due, status. Adding or moving a
    // column means changing both lists.
    auto* table = new RecordTable(model, {.columns = {{CellKind::title}, {CellKind::money, 150}, {CellKind::pill, 110}}});
    table->showSelected(selected);
    return table;
}

// The "All" chip carries no value, and "active" is the one chosen at the start. The chips do not
// filter the sample rows.
QWidget* filters()
{
    auto* out = new QWidget;
    auto* column = new QVBoxLayout(out);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    SearchField::Params search;
    search.hint = QStringLiteral("Search by name, phone or GSTIN");
    search.clock = &SystemClock::instance();
    search.onSearch = [](const QString&) {};
    column->addWidget(new SearchField(search));
    column->addWidget(new FilterChips(
        {{std::nullopt, QStringLiteral("All")}, {QStringLiteral("active"), QStringLiteral("Active")},
            {QStringLiteral("overdue"), QStringLiteral("Overdue")}, {QStringLiteral("hold"), QStringLiteral("On hold")}},
        QStringLiteral("active"), {}));
    return out;
}

QWidget* statePanes()
{
    auto* out = new QWidget;
    auto* grid = new QGridLayout(out);
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setSpacing(16);
    const PaneWords words{QStringLiteral("Business customers"), QStringLiteral("No business customers yet")};
    // The states are told apart by flags: no value and no error is loading, an error is a failure,
    // offline marks the error as a lost connection, and refreshing goes with a value already
    // there.
    PaneFacts failed;
    failed.error = UserError{QStringLiteral("The server is busy. Try again in a minute."),
        QStringLiteral("GET /terminal/customer-accounts\nHTTP 503")};
    PaneFacts offline;
    offline.error = UserError{QStringLiteral("This needs a connection to the server. Try again when online."), {}};
    offline.offline = true;
    PaneFacts empty;
    empty.hasValue = true;
    empty.empty = true;
    PaneFacts refreshing;
    refreshing.hasValue = true;
    refreshing.refreshing = true;
    const QList<std::pair<QString, PaneFacts>> states{{"Loading", PaneFacts{}}, {"Offline", offline}, {"Failed", failed},
        {"Empty", empty}, {"Content, read again", refreshing}, {"Content", PaneFacts{.hasValue = true}}};
    for (int i = 0; i < states.size(); ++i) {
        auto* cell = new QWidget;
        auto* column = new QVBoxLayout(cell);
        column->setContentsMargins(0, 0, 0, 0);
        auto* caption = new QLabel(states[i].first);
        column->addWidget(caption);
        // Each pane gets its own table, because a widget can have just one parent. The model
        // belongs to the cell, which outlives the pane inside it.
        auto* pane = new StatePane({.words = words, .content = accountsTable(cell), .onRetry = [] {}});
        pane->setFacts(states[i].second);
        column->addWidget(new AppCard(pane, {4, 4, 4, 4}), 1);
        // Fills two columns row by row: state 3, "Empty", lands in row 1, column 1.
        grid->addWidget(cell, i / 2, i % 2);
    }
    return out;
}

QWidget* recordTable()
{
    auto* out = new QWidget;
    auto* column = new QVBoxLayout(out);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    column->addWidget(filters());
    auto* card = new QWidget;
    auto* inside = new QVBoxLayout(card);
    inside->setContentsMargins(0, 0, 0, 8);
    // Row 2 is "Chetan & Sons Wholesale", an account on hold, so a selected row and a pill without
    // a tone are seen together.
    auto* table = accountsTable(out, 2);
    table->horizontalHeader()->show();
    inside->addWidget(table, 1);
    inside->addWidget(new Pager(4, 20, [](int) {}), 0, Qt::AlignHCenter);
    column->addWidget(new AppCard(card, {4, 4, 4, 4}), 1);
    return out;
}

QWidget* listAndDetail()
{
    // Made first because it owns the table's model, although the frame is laid into it last.
    auto* holder = new QWidget;
    auto* header = new PageHeaderCard(appIcon(AppIcon::people), QStringLiteral("Business customers"),
        QStringLiteral("Accounts, credit and payments of your business buyers"),
        {new HeaderButton(appIcon(AppIcon::add), QStringLiteral("Add business customer"), true, [] {})});
    // Row 1 is selected to match the detail card, which shows the same account.
    auto* list = new BackOfficeList(
        {QStringLiteral("Business customers"), QStringLiteral("No business customers yet")}, accountsTable(holder, 1), [] {});
    // Without a value the pane would stay in its loading state and hide the table.
    list->pane()->setFacts(PaneFacts{.hasValue = true});
    // These texts are typed by hand. GSTIN and outstanding amount agree with row 1 of
    // sampleAccounts, so a change there has to be repeated here.
    auto* detail = new DetailCard({.title = QStringLiteral("Bharat Kirana Stores"),
        .children = {new KeyValueRow(QStringLiteral("GSTIN"), QStringLiteral("27AAPFU1037C1Z1")),
            new KeyValueRow(QStringLiteral("Phone"), QStringLiteral("+91 98200 00002")),
            new KeyValueRow(QStringLiteral("Address"),
                QStringLiteral("Shop 4, Ground Floor, Laxmi Complex, Station Road, Near the Old Bus Stand, Pune 411001")),
            new KeyValueRow(QStringLiteral("Credit days"), QStringLiteral("30")),
            new KeyValueRow(QStringLiteral("Outstanding"), QStringLiteral("₹12,345.67"), true)},
        .actions = {actionButton(QStringLiteral("Edit")), actionButton(QStringLiteral("Record payment"))}});
    auto* frame = new BackOfficeFrame({.header = header, .filters = filters(), .list = list, .detail = detail});
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    return holder;
}

const std::map<QString, std::function<QWidget*()>>& listMakers()
{
    // Built on the first call and kept. The map sorts by name, so listGalleryNames gives
    // "list-and-detail" first and "state-pane" last.
    static const std::map<QString, std::function<QWidget*()>> all{
        {QStringLiteral("state-pane"), statePanes},
        {QStringLiteral("record-table"), recordTable},
        {QStringLiteral("list-and-detail"), listAndDetail},
    };
    return all;
}

} // namespace

QStringList listGalleryNames()
{
    QStringList names;
    for (const auto& [name, make] : listMakers()) {
        names << name;
    }
    return names;
}

QWidget* makeListGalleryWidget(const QString& name)
{
    const auto it = listMakers().find(name);
    // Makes a new widget on each call; it has no parent, so the caller takes it over.
    return it == listMakers().end() ? nullptr : it->second();
}

} // namespace pos
