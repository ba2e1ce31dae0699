/*
 * Copies the settings and lays the terminal's row over the copy, first the business name from the
 * row's own fields, then the rest from its branch JSON.
 */
#include "features/settings/with_branch_details.h"

#include "models/transfer/branch_details.h"

namespace pos {

AppSettings withBranchDetails(const AppSettings& settings, const std::optional<TerminalConfig>& row)
{
    if (!row) {
        return settings;
    }
    AppSettings out = settings;
    // A legal name that is absent or empty falls through to the tenant name; if that is empty too,
    // the name already in the settings stays.
    if (row->legalName && !row->legalName->isEmpty()) {
        out.business.name = *row->legalName;
    } else if (!row->tenantName.isEmpty()) {
        out.business.name = row->tenantName;
    }
    BranchDetails branch;
    try {
        branch = BranchDetails::fromJsonString(row->branchJson);
    } catch (const std::exception&) {
        // Unreadable details change nothing but the name: what the screen
        // showed stays rather than turning blank.
        return out;
    }
    // Once the JSON has parsed, a field it lacks is blanked rather than kept.
    out.business.gstin = branch.gstin.value_or(QString());
    out.business.phone = branch.phone.value_or(QString());
    out.business.email = branch.email.value_or(QString());
    out.business.address = branch.oneLineAddress();
    out.invoice.receiptHeader = branch.receiptHeader.value_or(QString());
    out.invoice.receiptFooter = branch.receiptFooter.value_or(QString());
    return out;
}

} // namespace pos
