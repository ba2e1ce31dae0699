/*
 * Builds a bill's shop block from the stored terminal row. Names and logo come from the row
 * itself; address, contacts, GSTIN and receipt texts come from the branch JSON, parsed first so
 * that a failure leaves no half-filled block. Most optional texts pass through cleaned(), so later
 * code can test for presence alone.
 */
#include "features/receipts/receipt_seller.h"

#include "models/transfer/branch_details.h"

namespace pos {

namespace {

std::optional<QString> cleaned(const std::optional<QString>& value)
{
    if (!value)
        return std::nullopt;
    const QString text = value->trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

ReceiptSeller ReceiptSeller::fromTerminal(const std::optional<TerminalConfig>& terminal)
{
    ReceiptSeller seller;
    if (!terminal)
        return seller;

    const BranchDetails branch = BranchDetails::fromJsonString(terminal->branchJson);
    // A null or empty legal name falls back to the tenant name; neither is trimmed here.
    seller.name = terminal->legalName && !terminal->legalName->isEmpty() ? *terminal->legalName : terminal->tenantName;
    seller.branchName = cleaned(terminal->branchName);

    if (const auto line = cleaned(branch.addressLine))
        seller.addressLines << *line;
    if (const auto line = cleaned(branch.addressLine2))
        seller.addressLines << *line;
    // Joined from the parts present, so a city without a pincode prints no stray dash.
    QStringList cityLine;
    if (const auto city = cleaned(branch.city))
        cityLine << *city;
    if (const auto pincode = cleaned(branch.pincode))
        cityLine << *pincode;
    if (!cityLine.isEmpty())
        seller.addressLines << cityLine.join(QStringLiteral(" - "));
    if (const auto state = cleaned(branch.state))
        seller.addressLines << *state;

    seller.phone = cleaned(branch.phone);
    seller.email = cleaned(branch.email);
    if (const auto gstin = cleaned(branch.gstin))
        seller.gstin = gstin->toUpper();
    // The state is kept apart from the address lines, which hold it too but at no fixed position.
    seller.stateName = cleaned(branch.state);
    seller.receiptHeader = cleaned(branch.receiptHeader);
    seller.receiptFooter = cleaned(branch.receiptFooter);
    seller.logoPath = terminal->logoPath;
    return seller;
}

} // namespace pos
