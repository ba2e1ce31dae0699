/*
 * Lays out a printer settings card and keeps its loading, content and result states. The
 * constructor builds a loading line and a content column, and showLoaded() switches between them.
 * Callers fill the column through addPart(), addAction() and addBelow(), which rely on the order
 * the constructor set up. say() and clearResult() change the stored result, then showResult()
 * rebuilds its widget from that state and hands it to fillSlot(). failureOf() turns an exception
 * into a message and detail that fit say().
 */
#include "widgets/settings/printer_panel_frame.h"

#include "hardware/printer/no_printer_exception.h"
#include "hardware/printer/print_failed_exception.h"
#include "theme/app_colors.h"
#include "theme/text_style.h"
#include "widgets/cards/app_card.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/dialogs/problem_details.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos {

PrinterPanelFrame::PrinterPanelFrame(const Params& params, QWidget* parent) : QWidget(parent), m_name(params.name)
{
    setObjectName(m_name + QStringLiteral("Panel"));
    auto* inner = new QWidget;
    auto* outer = bareColumn(inner, 0);

    m_loading = greyLine(params.loadingText, m_name + QStringLiteral("Loading"));
    outer->addWidget(m_loading);

    m_content = new QWidget;
    m_column = bareColumn(m_content, 14);
    auto* title = new QLabel(params.title);
    AppTextStyles::cardTitle().applyTo(title);
    m_status = greyLine(QString(), m_name + QStringLiteral("Status"));
    auto* heading = new QVBoxLayout;
    heading->setSpacing(4);
    heading->addWidget(title);
    heading->addWidget(m_status);
    m_column->addLayout(heading);

    m_save = new BusyButton(QStringLiteral("Save printer"), true);
    m_save->setObjectName(params.saveName);
    m_save->setBusyLabel(QStringLiteral("Working…"));
    m_save->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_save->setMinimumWidth(150);
    m_actions = new QHBoxLayout;
    m_actions->setSpacing(10);
    m_actions->addStretch(1);
    m_actions->addWidget(m_save);
    m_column->addLayout(m_actions);
    outer->addWidget(m_content, 1);

    // In no layout and without a parent at this point: it shows up on the card only once the
    // caller places resultSlot().
    m_resultSlot = makeSlot(m_name + QStringLiteral("ResultSlot"));
    m_resultSlot->hide();

    auto* card = new AppCard(inner, QMargins(20, 20, 20, 20));
    auto* layout = bareColumn(this);
    layout->addWidget(card);
}

// The heading is entry 0 of the column, so the first part is inserted at 1 and the second at 2,
// each pushing the actions row down by one.
void PrinterPanelFrame::addPart(QWidget* part, int stretch)
{
    // After the heading and the parts added before, above the actions.
    m_column->insertWidget(1 + m_parts, part, stretch);
    ++m_parts;
}

// Leaves m_parts alone: were this part counted, the next addPart() would insert below the actions
// row.
void PrinterPanelFrame::addBelow(QWidget* part) { m_column->addWidget(part); }

// The row starts as stretch and Save, so the first action goes in at 2 - 2 = 0 and the second at 3
// - 2 = 1. Actions therefore read left to right in the order they were added.
QPushButton* PrinterPanelFrame::addAction(const QString& text, AppIcon icon, const QString& name)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setProperty("role", "headerSecondary");
    button->setIcon(tintedIcon(appIcon(icon), AppColors::text(), 18));
    button->setIconSize(QSize(18, 18));
    button->setMinimumHeight(44);
    button->setAutoDefault(false);
    // Before the stretch that keeps Save at the right.
    m_actions->insertWidget(m_actions->count() - 2, button);
    return button;
}

// While loading, the status passed in is ignored and the label keeps its earlier text.
void PrinterPanelFrame::showLoaded(bool loaded, const QString& status)
{
    m_loading->setVisible(!loaded);
    m_content->setVisible(loaded);
    if (loaded) {
        m_status->setText(status);
    }
}

void PrinterPanelFrame::say(const QString& message, bool ok, const QString& detail)
{
    m_message = message;
    m_ok = ok;
    // An empty detail is stored as no value, so showResult() adds no fold for it.
    m_detail = detail.isEmpty() ? std::nullopt : std::optional<QString>(detail);
    showResult();
}

// m_ok keeps the value of the last say(), so messageOk() has meaning only while message() holds a
// text.
void PrinterPanelFrame::clearResult()
{
    m_message.reset();
    m_detail.reset();
    showResult();
}

void PrinterPanelFrame::showResult()
{
    // Stays null when there is no message, which makes fillSlot() empty and hide the slot.
    QWidget* next = nullptr;
    if (m_message) {
        next = new QWidget;
        next->setObjectName(m_name + QStringLiteral("Result"));
        auto* column = bareColumn(next, 6);
        auto* text = new QLabel(*m_message);
        text->setObjectName(m_name + QStringLiteral("Message"));
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        AppTextStyles::body().withSize(13).withColor(m_ok ? AppColors::positive() : AppColors::negative()).applyTo(text);
        column->addWidget(text);
        if (m_detail) {
            column->addWidget(new ProblemDetails(*m_detail));
        }
    }
    fillSlot(m_resultSlot, m_result, next);
}

QLabel* PrinterPanelFrame::greyLine(const QString& text, const QString& name)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    if (!name.isEmpty()) {
        label->setObjectName(name);
    }
    AppTextStyles::muted().withSize(13).applyTo(label);
    return label;
}

QWidget* PrinterPanelFrame::makeSlot(const QString& name)
{
    auto* slot = new QWidget;
    if (!name.isEmpty()) {
        slot->setObjectName(name);
    }
    bareColumn(slot, 0);
    return slot;
}

// The slot must have a box layout, as those from makeSlot() do, because the cast is unchecked. The
// old widget is read before `current` is overwritten; being a QPointer, it reads as null if that
// widget was destroyed elsewhere.
void PrinterPanelFrame::fillSlot(QWidget* slot, QPointer<QWidget>& current, QWidget* next)
{
    auto* column = static_cast<QBoxLayout*>(slot->layout());
    QWidget* old = current;
    current = next;
    swapWidget(column, old, next);
    slot->setVisible(next != nullptr);
}

// Needs a non-null failure, since rethrowing a null one is undefined. For other exceptions the
// what() text becomes the detail and `otherwise` the message.
PrinterPanelFrame::Failure PrinterPanelFrame::failureOf(std::exception_ptr failure, const QString& otherwise)
{
    try {
        std::rethrow_exception(failure);
    } catch (const NoPrinterException& e) {
        return {e.message(), e.detail()};
    } catch (const PrintFailedException& e) {
        return {e.message(), e.detail()};
    } catch (const std::exception& e) {
        return {otherwise, QString::fromUtf8(e.what())};
    } catch (...) {
        return {otherwise, QStringLiteral("Unknown failure")};
    }
}

} // namespace pos
