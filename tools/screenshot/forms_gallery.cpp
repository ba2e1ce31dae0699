/*
 * Builds sample pages of form controls, tones, icons, a date range dialog and label size editors,
 * each under a name. The builders take no arguments and return a new widget without a parent that
 * owns its contents through Qt's parent links. A static map joins names to builders; one public
 * function lists its keys and the other looks up a name and runs its builder. Sample values are
 * written out in the code, and several are invalid or incomplete so that the controls' error and
 * edge states appear.
 */
#include "forms_gallery.h"

#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "theme/tone_colors.h"
#include "widgets/controls/filter_box.h"
#include "widgets/controls/option_picker.h"
#include "widgets/controls/tinted_frame.h"
#include "widgets/controls/tinted_pill.h"
#include "widgets/dialogs/date_range_dialog.h"
#include "widgets/form/form_error.h"
#include "widgets/form/form_field.h"
#include "widgets/form/label_size_fields.h"
#include "widgets/form/method_dropdown.h"
#include "widgets/form/money_field.h"
#include "widgets/form/product_lines_editor.h"
#include "widgets/form/state_dropdown.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace pos {

namespace {

// A business customer's form, as a back-office dialog lays it out.
QWidget* formPieces()
{
    auto* out = new QWidget;
    auto* column = new QVBoxLayout(out);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    auto* name = new QLineEdit(QStringLiteral("Sharma Traders"));
    column->addWidget(new FormField(labelled(QStringLiteral("Business name"), QStringLiteral("As on the GST bill")), name));
    auto* limit = new FormField(labelled(QStringLiteral("Credit limit")), new MoneyField(2500000));
    column->addWidget(limit);
    auto* opening = new FormField(labelled(QStringLiteral("Opening balance")), new MoneyField());
    // The error is set by hand, not produced by validation. The text that goes with it, 12.345,
    // has three decimals where rupees and paise allow two.
    opening->setError(QStringLiteral("Enter rupees and paise, like 1200.50."));
    // The cast is unchecked and holds only while the control in this field is a QLineEdit.
    static_cast<QLineEdit*>(opening->control())->setText(QStringLiteral("12.345"));
    column->addWidget(opening);
    auto* method = new OptionPicker<QString>(
        {{QStringLiteral("cash"), QStringLiteral("Cash")}, {QStringLiteral("upi"), QStringLiteral("UPI")}}, QStringLiteral("upi"),
        {});
    column->addWidget(new FormField(labelled(QStringLiteral("Method")), method));
    auto* filters = new QWidget;
    auto* filterRow = new QHBoxLayout(filters);
    filterRow->setContentsMargins(0, 0, 0, 0);
    // This filter has no choice made, while the next one has B2B selected, so both states stand
    // side by side.
    filterRow->addWidget(new FilterBox(QStringLiteral("All Status"), {QStringLiteral("Active")}, std::nullopt, {}));
    filterRow->addWidget(new FilterBox(QStringLiteral("All Types"), {QStringLiteral("B2B")}, QStringLiteral("B2B"), {}));
    column->addWidget(filters);
    auto* error = new FormError;
    error->setMessage(QStringLiteral("This needs a connection to the server. Try again when online."));
    column->addWidget(error);
    column->addStretch(1);
    return out;
}

// The tax rate is in basis points, hundredths of a percent: 500 is 5%, 1800 is 18% and 1250 is
// 12.5%.
Product sampleProduct(const QString& id, const QString& name, const QString& sku, qint64 bps)
{
    Product p;
    p.variantId = id;
    p.name = name;
    p.sku = sku;
    p.taxRateBps = bps;
    return p;
}

// A purchase order's supplier and lines: the GSTIN decides the state, the
// lines carry a cost column.
QWidget* orderForm()
{
    auto* out = new QWidget;
    auto* scroll = new QScrollArea;
    // Makes the body follow the width of the view; a body taller than the view scrolls.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* outer = new QVBoxLayout(out);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    auto* body = new QWidget;
    scroll->setWidget(body);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);
    const QString gstin = QStringLiteral("27AAPFU1037C1Z1");
    column->addWidget(new FormField(labelled(QStringLiteral("GSTIN")), new QLineEdit(gstin)));
    // The dropdown gets the same GSTIN as the field above. A GSTIN starts with the state's code,
    // and 27 is Maharashtra, so the number and the given value Karnataka disagree.
    column->addWidget(new StateDropdown(QStringLiteral("Karnataka"), {}, gstin, QStringLiteral("State")));
    // Karnatak is not the spelling used above, and with an empty GSTIN there is no number to
    // settle the state.
    column->addWidget(new StateDropdown(QStringLiteral("Karnatak"), {}, QString(), QStringLiteral("Ship to state")));
    column->addWidget(new MethodDropdown(QStringLiteral("upi"),
        {{QStringLiteral("cash"), QStringLiteral("Cash")}, {QStringLiteral("upi"), QStringLiteral("UPI")},
            {QStringLiteral("bank"), QStringLiteral("Bank transfer")}},
        {}));
    // The editor is given a pointer to this list, so the list has to outlive the function, which
    // is why it is static. Each call assigns it afresh, and that also resets the lines under an
    // editor made by an earlier call.
    static QList<EditableLine> lines;
    // The three lines differ in how complete they are: the first has quantity 12 and cost 420.00,
    // the second quantity 0 and no cost, and the third leaves both at the defaults of
    // EditableLine.
    lines = {EditableLine{sampleProduct(QStringLiteral("v1"), QStringLiteral("Basmati Rice Premium Long Grain 5 kg"),
                              QStringLiteral("RICE-5"), 500),
                 QStringLiteral("12"), QStringLiteral("420.00")},
        EditableLine{sampleProduct(QStringLiteral("v2"), QStringLiteral("Neem Soap"), QStringLiteral("SOAP-N"), 1800),
            QStringLiteral("0"), QString()},
        EditableLine{sampleProduct(QStringLiteral("v3"), QStringLiteral("Hair Oil 200 ml"), QStringLiteral("OIL-H"), 1250)}};
    column->addWidget(new ProductLinesEditor(QList<Product>{}, {.lines = &lines, .priceLabel = QStringLiteral("Cost")}));
    auto* error = new FormError;
    error->setMessage(QStringLiteral("The server did not accept it."));
    column->addWidget(error);
    column->addStretch(1);
    return out;
}

// Shows each listed tone as a tinted frame with its name in the frame's own ink and a pill in the
// same tone, two to a row.
QWidget* tones()
{
    auto* out = new QWidget;
    auto* grid = new QGridLayout(out);
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setSpacing(12);
    const std::pair<Tone, const char*> all[]
        = {{Tone::neutral, "Neutral"}, {Tone::info, "Info"}, {Tone::success, "Success"}, {Tone::attention, "Attention"},
            {Tone::danger, "Danger"}, {Tone::brand, "Brand"}, {Tone::warning, "Warning"}, {Tone::accent, "Accent"}};
    int at = 0;
    for (const auto& [tone, name] : all) {
        auto* frame = new TintedFrame(tone);
        auto* row = new QHBoxLayout(frame);
        auto* text = new QLabel(QString::fromLatin1(name));
        AppTextStyles::bodyStrong().withColor(frame->ink()).applyTo(text);
        row->addWidget(text, 1);
        row->addWidget(new TintedPill(QString::fromLatin1(name), toneColor(tone, BrandColors::defaults())));
        // Fills the grid row by row: Brand is at index 5, so it lands in row 2, column 1, counting
        // from 0.
        grid->addWidget(frame, at / 2, at % 2);
        ++at;
    }
    // A row below the last used one takes the spare height, which keeps the frames at the top.
    // With eight tones, rows 0 to 3 are filled and row 5 stretches.
    grid->setRowStretch(at / 2 + 1, 1);
    return out;
}

// Every icon of the one set at the sizes the screens use.
QWidget* icons()
{
    auto* out = new QWidget;
    auto* grid = new QGridLayout(out);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setSpacing(6);
    // The loop runs from 0 to this value inclusive, so discard must remain the last icon and the
    // values must have no gaps. An icon added after it would not be drawn.
    const int last = int(AppIcon::discard);
    const int perRow = 8;
    for (int i = 0; i <= last; ++i) {
        auto* cell = new QWidget;
        auto* row = new QHBoxLayout(cell);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        for (const int size : {16, 20, 24}) {
            auto* label = new QLabel;
            label->setPixmap(tinted(appIcon(AppIcon(i)), QColor(0x0F, 0x17, 0x2A), size));
            row->addWidget(label, 0, Qt::AlignBottom);
        }
        row->addStretch(1);
        // With eight cells to a row, icon 10 goes to row 1, column 2.
        grid->addWidget(cell, i / perRow, i % perRow);
    }
    grid->setRowStretch(last / perRow + 1, 1);
    return out;
}

QWidget* dateRangeDialog()
{
    // A fixed date instead of the clock's, so the range handed to the dialog is the same on
    // whatever day the picture is taken.
    const QDate today(2026, 3, 7);
    // The result of between is dereferenced without a check, so the start must not be later than
    // the end; here they are 1 and 7 March.
    auto* dialog = new DateRangeDialog(*DateRange::between(QDate(2026, 3, 1), today), today, QDate(2024, 1, 1), today);
    // Drawn in the page, not as a window of its own.
    dialog->setWindowFlags(Qt::Widget);
    auto* out = new QWidget;
    auto* column = new QVBoxLayout(out);
    column->addWidget(dialog, 0, Qt::AlignCenter);
    dialog->setFixedWidth(460);
    return out;
}

// The size editor on a custom size, two across and too wide a row, beside
// a preset.
QWidget* labelSizeFields()
{
    auto* out = new QWidget;
    auto* row = new QHBoxLayout(out);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(24);
    // Two labels of 55 mm with a gap of 2.5 mm make a row of 112.5 mm. The second editor gets an
    // unchanged LabelSize.
    LabelSize custom;
    custom.widthMm = 55;
    custom.heightMm = 40;
    custom.across = 2;
    custom.acrossGapMm = 2.5;
    for (const LabelSize& size : {custom, LabelSize{}}) {
        // Every accepted edit comes back as the new size, as a parent does.
        auto shown = std::make_shared<QPointer<LabelSizeFields>>();
        // The callback is needed to construct the editor, so it cannot capture the editor itself.
        // It captures a shared holder instead, which is filled once the editor exists.
        auto* editor = new LabelSizeFields(size, [shown](const LabelSize& next) {
            // The holder is null until it is filled, and QPointer clears it again when the editor
            // is destroyed; a call at either time does nothing.
            if (*shown) {
                (*shown)->setSize(next);
            }
        });
        *shown = editor;
        row->addWidget(editor, 1, Qt::AlignTop);
    }
    return out;
}

// Built on the first call and shared from then on. The builders are only stored here and do not
// run until a name is requested.
const std::map<QString, std::function<QWidget*()>>& formsMakers()
{
    static const std::map<QString, std::function<QWidget*()>> all{
        {QStringLiteral("form-pieces"), formPieces},
        {QStringLiteral("order-form"), orderForm},
        {QStringLiteral("tones"), tones},
        {QStringLiteral("icons"), icons},
        {QStringLiteral("date-range-dialog"), dateRangeDialog},
        {QStringLiteral("label-size-fields"), labelSizeFields},
    };
    return all;
}

} // namespace

// Lists the map's keys in sorted order, so date-range-dialog comes first and tones last.
QStringList formsGalleryNames()
{
    QStringList names;
    for (const auto& [name, make] : formsMakers()) {
        names << name;
    }
    return names;
}

// Gives null for an unknown name; otherwise each call runs the builder again and hands the new
// widget to the caller.
QWidget* makeFormsGalleryWidget(const QString& name)
{
    const auto it = formsMakers().find(name);
    return it == formsMakers().end() ? nullptr : it->second();
}

} // namespace pos
