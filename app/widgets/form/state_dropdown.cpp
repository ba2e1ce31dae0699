/*
 * Decides which state a form shows: the GSTIN's if it gives one, otherwise the form's own choice.
 * view() works this out without touching a widget, and refresh() applies the result to the picker
 * and the note, at construction and after each setValue() or setGstin(). A choice in the picker
 * only calls onChanged; m_value changes when the form sets it back.
 */
#include "widgets/form/state_dropdown.h"

#include "theme/app_colors.h"
#include "theme/text_style.h"
#include "utils/gst_states.h"
#include "widgets/controls/dropdown.h"
#include "widgets/form/form_field.h"

#include <QLabel>
#include <QVBoxLayout>

namespace pos {

StateDropdown::View StateDropdown::view(const std::optional<QString>& value, const QString& gstin)
{
    View v;
    // The GSTIN wins over a chosen state. The choice stays in m_value, so it shows again once the
    // GSTIN gives no state.
    if (const std::optional<QString> fromGstin = stateForGstin(gstin)) {
        v.shown = fromGstin;
        v.locked = true;
        v.note = QStringLiteral("From the GSTIN");
        return v;
    }
    const QString chosen = value.value_or(QString());
    if (gstStateNamesSorted().contains(chosen)) {
        v.shown = chosen;
    } else if (!chosen.isEmpty()) {
        // An unknown name is quoted in the note and not shown in the picker. An empty one gets
        // neither.
        v.note = QStringLiteral("\"") + chosen + QStringLiteral("\" is not a state: choose one");
    }
    return v;
}

StateDropdown::StateDropdown(const std::optional<QString>& value, std::function<void(const QString&)> onChanged,
    const QString& gstin, const QString& label, QWidget* parent) :
    QWidget(parent),
    m_value(value),
    m_onChanged(std::move(onChanged)),
    m_gstin(gstin),
    m_label(label),
    m_column(new QVBoxLayout(this)),
    m_note(new QLabel(this))
{
    setObjectName(QStringLiteral("stateDropdown"));
    m_column->setContentsMargins(0, 0, 0, 10);
    m_column->setSpacing(4);
    m_note->setObjectName(QStringLiteral("stateNote"));
    m_note->setWordWrap(true);
    AppTextStyles::muted().withSize(12).applyTo(m_note);
    m_column->addWidget(m_note);
    refresh();
}

void StateDropdown::setValue(const std::optional<QString>& value)
{
    m_value = value;
    refresh();
}

void StateDropdown::setGstin(const QString& gstin)
{
    m_gstin = gstin;
    refresh();
}

void StateDropdown::refresh()
{
    const View v = view(m_value, m_gstin);
    // Empty while the picker is unlocked, so a change of the chosen state alone keeps the same
    // picker.
    const std::optional<QString> gstinState = v.locked ? v.shown : std::nullopt;
    // A new picker whenever the GSTIN's state changes: nothing of the last
    // one's choice carries over.
    if (!m_picker || gstinState != m_pickerFor) {
        // The picker's parent is taken, so that the label around it goes too.
        QWidget* old = m_picker ? m_picker->parentWidget() : nullptr;
        m_picker = new Dropdown(Dropdown::Look::field);
        m_picker->setObjectName(QStringLiteral("state-") + m_label + u'-' + gstinState.value_or(QString()));
        m_picker->setMenuMatchesWidth(true);
        m_picker->setEntries(gstStateNamesSorted());
        m_picker->setOnChosen([this](int index) {
            // The entries come from this same sorted list, so the index fits it. An index outside
            // the list gives an empty name, which is not reported.
            const QString name = gstStateNamesSorted().value(index);
            if (!name.isEmpty() && m_onChanged) {
                m_onChanged(name);
            }
        });
        auto* field = new FormField(labelled(m_label), m_picker, this);
        m_column->insertWidget(0, field);
        if (old) {
            // Deletion waits for the event loop, so the old field is hidden at once to keep two
            // from showing.
            old->hide();
            old->deleteLater();
        }
        m_pickerFor = gstinState;
    }
    m_picker->setShownText(v.shown.value_or(QString()));
    m_picker->setEnabled(!v.locked);
    m_note->setText(v.note.value_or(QString()));
    m_note->setVisible(v.note.has_value());
}

} // namespace pos
