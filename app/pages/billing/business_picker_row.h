#pragma once

#include "core/db/tables/business_accounts.h"

#include <QFrame>

namespace pos {

// One account in the picker's list, named "account-<id>"; a click picks it.
class BusinessPickerRow final : public QFrame {
    Q_OBJECT
public:
    explicit BusinessPickerRow(const BusinessAccountRow& account, QWidget* parent = nullptr);

    const QString& accountId() const { return m_id; }

signals:
    void picked(const QString& accountId);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_id;
};

} // namespace pos
