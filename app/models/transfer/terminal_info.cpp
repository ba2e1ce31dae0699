/*
 * Builds a TerminalInfo from one JSON object, reading the flat fields here and handing the nested
 * "branch", "modules" and "branding" objects to their own fromJson. When the reader gives no such
 * object, the member keeps its default-constructed value.
 */
#include "models/transfer/terminal_info.h"

#include "utils/invoice_number.h"
#include "utils/json_reader.h"

namespace pos {

TerminalInfo TerminalInfo::fromJson(const Json& json)
{
    const detail::JsonReader r(json, "TerminalInfo");
    TerminalInfo t;
    t.terminalId = r.text("terminal_id");
    t.code = r.text("code");
    t.name = r.text("name");
    t.tenantId = r.text("tenant_id");
    t.tenantName = r.text("tenant_name");
    t.legalName = r.optText("legal_name");
    t.branchId = r.text("branch_id");
    t.branchName = r.text("branch_name");
    t.branchCode = r.text("branch_code");
    t.currency = r.text("currency");
    t.timezone = r.text("timezone");
    if (const Json* branch = r.optObject("branch")) {
        t.branch = BranchDetails::fromJson(*branch);
    }
    t.pricesIncludeTax = r.optBoolean("prices_include_tax").value_or(true);
    // An absent count becomes 0 and passes the check. Both ends belong to the range: 0 and
    // kMaxInvoiceCounter are accepted, -1 and kMaxInvoiceCounter + 1 are not.
    t.lastInvoiceSeq = r.optNumber("last_invoice_seq").value_or(0);
    // The till continues this count in its invoice numbers.
    if (t.lastInvoiceSeq < 0 || t.lastInvoiceSeq > kMaxInvoiceCounter) {
        r.fail("last_invoice_seq", "is out of range");
    }
    t.wholesale = r.optBoolean("wholesale").value_or(false);
    if (const Json* modules = r.optObject("modules")) {
        t.modules = TillModules::fromJson(*modules);
    }
    if (const Json* branding = r.optObject("branding")) {
        t.branding = PosBranding::fromJson(*branding);
    }
    r.optText("portal_url"); // checked, not kept
    return t;
}

} // namespace pos
