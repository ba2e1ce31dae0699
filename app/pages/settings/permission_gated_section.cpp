/*
 * Builds its child widget through the given factory once the permission is known, and deletes and
 * rebuilds it whenever the permission flips.
 */
#include "pages/settings/permission_gated_section.h"

#include "features/settings/settings_providers.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/seams/binding.h"

#include <QVBoxLayout>

namespace pos {

PermissionGatedSection::PermissionGatedSection(ProviderContainer& container, Make make, QWidget* parent) :
    QWidget(parent), m_make(std::move(make))
{
    bareColumn(this);
    bindState(this, container, canEditBackendSettingsProvider, [this](const bool& editable) {
        // m_editable starts false, so without the m_content test a first value of false would
        // build nothing.
        if (!m_content || editable != m_editable) {
            remake(editable);
        }
    });
}

void PermissionGatedSection::remake(bool editable)
{
    m_editable = editable;
    if (m_content) {
        delete m_content;
    }
    m_content = m_make(editable);
    layout()->addWidget(m_content);
}

} // namespace pos
