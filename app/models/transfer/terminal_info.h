/*
 * Holds the terminal's identity, tenant, branch and selling settings as plain values, filled in
 * one go by fromJson. The members with an initializer repeat the defaults that fromJson uses for
 * absent keys, so both places must change together.
 */
#pragma once

#include "models/transfer/branch_details.h"
#include "models/transfer/pos_branding.h"
#include "models/transfer/till_modules.h"
#include "utils/json_fwd.h"

#include <QString>
#include <optional>

namespace pos {

// The terminal as the backend describes it: GET "/terminal/me" and pairing.
struct TerminalInfo {
    QString terminalId;
    QString code;
    QString name;
    QString tenantId;
    QString tenantName;
    std::optional<QString> legalName;
    QString branchId;
    QString branchName;
    QString branchCode;
    QString currency;
    QString timezone;
    BranchDetails branch;
    bool pricesIncludeTax = true;
    qint64 lastInvoiceSeq = 0;
    bool wholesale = false;
    TillModules modules;
    PosBranding branding;

    static TerminalInfo fromJson(const Json& json);
};

} // namespace pos
