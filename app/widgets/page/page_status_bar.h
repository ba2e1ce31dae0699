#pragma once

#include "widgets/page/status_bar_line.h"

#include <QFrame>
#include <QIcon>
#include <optional>

class QLabel;

namespace pos {

class ElidedLabel;

// The bar along the bottom of a page: what the page holds and its money
// total, and on a wide page the till's connection and sync state and the
// program's version.
class PageStatusBar : public QFrame {
    Q_OBJECT
public:
    // The version defaults to the running program's.
    PageStatusBar(const QIcon& icon, const QString& label, double totalRupees, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setTotal(double totalRupees);
    // None until the sync state is known; then the bar shows it as it is.
    void setSync(const std::optional<StatusBarSync>& sync);
    void setVersion(const QString& version);

    // From this bar width the connection, sync and version texts show.
    static constexpr int wideFrom = 900;
    static bool showsSyncPart(int width) { return width >= wideFrom; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    QIcon m_icon;
    std::optional<StatusBarSync> m_sync;
    QString m_version;
    ElidedLabel* m_label;
    ElidedLabel* m_total;
    QWidget* m_syncPart;
    QLabel* m_dot;
    QLabel* m_connection;
    QLabel* m_globe;
    QLabel* m_syncText;
    QLabel* m_versionLabel;
    QLabel* m_iconLabel;
};

} // namespace pos
